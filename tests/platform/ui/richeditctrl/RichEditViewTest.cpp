// The rich-edit control's view: zoom, the formatting rectangle, the line width of the target device,
// lines and positions, scrolling, and a rendered page of a calculation with formulas, a table, scripts and
// a wavy-underlined error (kept as an artifact).
#include <algorithm>
#include <string>

#include "tests/platform/ui/richeditctrl/RichEditTestSupport.h"

namespace {

using uitest::RichEditControlTest;

POINTL PosOf(HWND h, LONG cp) {
  POINTL p{};
  SendMessage(h, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), cp);
  return p;
}

std::string Words(int n) {
  std::string t;
  for (int i = 0; i < n; ++i) t += "word" + std::to_string(i) + " ";
  return t;
}

TEST_F(RichEditControlTest, ZoomScalesTheTextWithinItsBounds) {
  HWND h = MakeEdit();
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abcdefghij"));
  const LONG plain = PosOf(h, 10).x - PosOf(h, 0).x;
  struct Case {
    const char* rule;
    WPARAM num;
    LPARAM den;
    BOOL accepted;
    int wantNum, wantDen;
  } cases[] = {
      {"one and a half", 150, 100, TRUE, 150, 100},
      {"off", 0, 0, TRUE, 0, 0},
      {"below 1/64 is refused", 1, 100, FALSE, 0, 0},
      {"above 64 is refused", 6500, 100, FALSE, 0, 0},
      {"a negative part is refused", static_cast<WPARAM>(-2), 1, FALSE, 0, 0},
      {"double", 2, 1, TRUE, 2, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(h, EM_SETZOOM, c.num, c.den), c.accepted) << c.rule;
    int num = -1, den = -1;
    EXPECT_TRUE(SendMessage(h, EM_GETZOOM, reinterpret_cast<WPARAM>(&num), reinterpret_cast<LPARAM>(&den)));
    EXPECT_EQ(num, c.wantNum) << c.rule;
    EXPECT_EQ(den, c.wantDen) << c.rule;
  }
  const double ratio = static_cast<double>(PosOf(h, 10).x - PosOf(h, 0).x) / plain;
  EXPECT_GT(ratio, 1.85);
  EXPECT_LT(ratio, 2.15);
  // Ctrl+wheel zooms by 10 % a notch, the wheel alone does not.
  SendMessage(h, EM_SETZOOM, 0, 0);
  SendMessage(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, WHEEL_DELTA), 0);
  int num = 0, den = 0;
  SendMessage(h, EM_GETZOOM, reinterpret_cast<WPARAM>(&num), reinterpret_cast<LPARAM>(&den));
  EXPECT_EQ(num * 100 / den, 110);
  SendMessage(h, WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, -3 * WHEEL_DELTA), 0);
  SendMessage(h, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
  SendMessage(h, EM_GETZOOM, reinterpret_cast<WPARAM>(&num), reinterpret_cast<LPARAM>(&den));
  EXPECT_EQ(num * 100 / den, 80);
}

TEST_F(RichEditControlTest, TheFormattingRectangleAndTheLineWidthShapeTheLines) {
  HWND h = MakeEdit(ES_MULTILINE, 400, 200);
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>((Words(40) + "\r\nend").c_str()));
  RECT r{};
  SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&r));
  r.left = 20;
  r.top = 5;
  SendMessage(h, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&r));
  RECT got{};
  SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.left, 20);
  EXPECT_EQ(got.top, 5);
  EXPECT_EQ(PosOf(h, 0).x, 20);
  EXPECT_EQ(PosOf(h, 0).y, 5);
  // The rectangle keeps its distances from the edges when the window is resized (a rectangle set while the
  // window was small must not keep the lines short, nor scroll a caret near the left edge out of view).
  RECT client{};
  GetClientRect(h, &client);
  const LONG rightGap = client.right - got.right;
  MoveWindow(h, 0, 0, 700, 300, TRUE);
  GetClientRect(h, &client);
  SendMessage(h, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&got));
  EXPECT_EQ(got.left, 20);
  EXPECT_EQ(got.top, 5);
  EXPECT_EQ(client.right - got.right, rightGap);
  MoveWindow(h, 0, 0, 400, 200, TRUE);
  // Wrapping at the window, then at 1 inch and at 6.3 inches of the target device.
  const LRESULT atWindow = SendMessage(h, EM_GETLINECOUNT, 0, 0);
  SendMessage(h, EM_SETTARGETDEVICE, 0, 1440);
  const LRESULT narrow = SendMessage(h, EM_GETLINECOUNT, 0, 0);
  SendMessage(h, EM_SETTARGETDEVICE, 0, 9086);
  const LRESULT wide = SendMessage(h, EM_GETLINECOUNT, 0, 0);
  EXPECT_GT(narrow, atWindow);
  EXPECT_LT(wide, atWindow);
  EXPECT_GE(wide, 3);  // the paragraph wraps at least once, then "end"
  // Lines and their starts agree; the last line is "end".
  const LRESULT lines = SendMessage(h, EM_GETLINECOUNT, 0, 0);
  for (LRESULT line = 0; line < lines; ++line) {
    const LRESULT start = SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(line), 0);
    EXPECT_EQ(SendMessage(h, EM_EXLINEFROMCHAR, 0, start), line);
    EXPECT_EQ(SendMessage(h, EM_LINEFROMCHAR, static_cast<WPARAM>(start), 0), line);
    if (line > 0) {
      EXPECT_GT(PosOf(h, static_cast<LONG>(start)).y, PosOf(h, static_cast<LONG>(start) - 1).y - 1);
    }
  }
  EXPECT_EQ(SendMessage(h, EM_LINELENGTH, static_cast<WPARAM>(SendMessage(h, EM_LINEINDEX, lines - 1, 0)), 0), 3);
  EXPECT_EQ(SendMessage(h, EM_LINEINDEX, static_cast<WPARAM>(lines), 0), -1);
  // Home and End keep to the line the caret is on.
  SetFocus(h);
  const LONG second = static_cast<LONG>(SendMessage(h, EM_LINEINDEX, 1, 0));
  SendMessage(h, EM_SETSEL, second + 2, second + 2);
  ui::KeyPress(VK_HOME);
  EXPECT_EQ(SelectionOf(h), std::to_string(second) + "-" + std::to_string(second));
  // End stops before the space the line wrapped at; Up and Down keep the column.
  ui::KeyPress(VK_END);
  const LONG third = static_cast<LONG>(SendMessage(h, EM_LINEINDEX, 2, 0));
  EXPECT_EQ(SelectionOf(h), std::to_string(third - 1) + "-" + std::to_string(third - 1));
  SendMessage(h, EM_SETSEL, second + 3, second + 3);
  const LONG x = PosOf(h, second + 3).x;
  ui::KeyPress(VK_DOWN);
  ui::KeyPress(VK_DOWN);
  ui::KeyPress(VK_UP);
  CHARRANGE cr{};
  SendMessage(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  EXPECT_EQ(SendMessage(h, EM_EXLINEFROMCHAR, 0, cr.cpMin), 2);
  EXPECT_NEAR(PosOf(h, cr.cpMin).x, x, 6);
}

TEST_F(RichEditControlTest, ScrollingFollowsTheBarsTheWheelAndTheCaret) {
  HWND h = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | WS_VSCROLL, 200, 100);
  std::string text;
  for (int i = 0; i < 60; ++i) text += "line " + std::to_string(i) + "\r\n";
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  auto first = [&] { return SendMessage(h, EM_GETFIRSTVISIBLELINE, 0, 0); };
  EXPECT_EQ(first(), 0);
  SendMessage(h, WM_VSCROLL, SB_PAGEDOWN, 0);
  const LRESULT page = first();
  EXPECT_GT(page, 3);
  SendMessage(h, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(first(), page + 1);
  SendMessage(h, WM_VSCROLL, SB_TOP, 0);
  EXPECT_EQ(first(), 0);
  SendMessage(h, EM_LINESCROLL, 0, 10);
  EXPECT_EQ(first(), 10);
  SendMessage(h, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
  EXPECT_EQ(first(), 13);
  SCROLLINFO si{sizeof(si), SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(h, SB_VERT, &si));
  POINT pos{};
  SendMessage(h, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
  EXPECT_EQ(si.nPos, pos.y);
  EXPECT_GT(pos.y, 0);
  pos.y = 0;
  SendMessage(h, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&pos));
  EXPECT_EQ(first(), 0);
  // The caret set far down is scrolled into view; typing at the end keeps it there.
  SendMessage(h, EM_SETSEL, 0, 0);
  EXPECT_EQ(first(), 0);
  SendMessage(h, EM_SETSEL, 300, 300);
  const LRESULT shown = first();
  EXPECT_GT(shown, 25);  // the caret is on line 38
  SetFocus(h);
  ui::KeyPress(VK_PRIOR);
  EXPECT_LT(SendMessage(h, EM_EXLINEFROMCHAR, 0, -1), 60 - page + 1);
  ui::KeyPress(VK_END, MK_CONTROL);
  ui::TypeText("\r\r\r");
  EXPECT_GT(first(), shown);
  // Without automatic scrolling the view stays where it is unless told to scroll.
  HWND fixed = MakeEdit(ES_MULTILINE, 200, 100);
  SendMessage(fixed, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
  SendMessage(fixed, EM_SETSEL, 300, 300);
  EXPECT_EQ(SendMessage(fixed, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
  SendMessage(fixed, EM_SCROLLCARET, 0, 0);
  EXPECT_EQ(SendMessage(fixed, EM_GETFIRSTVISIBLELINE, 0, 0), shown);
}

TEST_F(RichEditControlTest, ARenderedPageShowsFormulasATableScriptsAndAWavyError) {
  HWND h = MakeEdit(ES_MULTILINE, 520, 300);
  StreamIn(h,
           R"({\rtf1\ansi{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset2 Symbol;}})"
           R"({\colortbl;\red0\green0\blue0;\red7\green13\blue255;\red255\green0\blue0;})"
           R"({\stylesheet{ Normal;}{\s1 heading 1;}})"
           R"(\pard\s1\f0\fs28\b Bending\b0\par)"
           R"(\pard\fs20 M\sub Ed\nosupersub  = \cf2 q * l\super 2\nosupersub  / 8 = 45.0\cf0  kNm\par)"
           R"(\f1 s\f0  = \cf2 M / W = 17.3\cf0  N/mm\super 2\nosupersub\par)"
           R"(\trowd\trgaph28\cellx1500\cellx3000\cellx4500\pard\intbl Load\cell Value\cell Unit\cell\row)"
           R"(\trowd\trgaph28\cellx1500\cellx3000\cellx4500\pard\intbl dead\cell 2.5\cell kN/m\cell\row)"
           R"(\pard\cf3\ulwave #ERR\ulnone\cf0  unknown name\par})");
  SendMessage(h, EM_SETEVENTMASK, 0, ENM_SELCHANGE);
  const ui::Rendering pic = ui::RenderWindow(h);
  ASSERT_TRUE(ui::SavePng(pic, std::string(UI_ARTIFACT_DIR) + "/richedit_page.png"));
  auto text = [&](const char* t) {
    const ui::Primitive* p = pic.FindText(t);
    EXPECT_NE(p, nullptr) << t;
    return p ? *p : ui::Primitive{};
  };
  // The heading is larger and bold; formulas are in the formula colour.
  const ui::Primitive heading = text("Bending"), m = text("M"), ed = text("Ed"), sq = text("2"), result = text("45.0");
  EXPECT_GT(heading.height, m.height);
  EXPECT_GE(heading.weight, FW_BOLD);
  EXPECT_EQ(result.color, RGB(7, 13, 255));
  EXPECT_EQ(text(" kNm").color, GetSysColor(COLOR_WINDOWTEXT));
  // Scripts: smaller, the subscript lower and the superscript higher than the base text.
  EXPECT_LT(ed.height, m.height);
  EXPECT_GT(ed.bounds.bottom, m.bounds.bottom);
  EXPECT_LT(sq.bounds.bottom, text("q * l").bounds.bottom);
  EXPECT_LT(sq.height, m.height);
  // The symbol font's letter is drawn as a Greek letter.
  EXPECT_EQ(text("s").face, "Symbol");
  // The table: cells of a row side by side, rows one below the other, with lines between them.
  const ui::Primitive load = text("Load"), value = text("Value"), g = text("dead"), unit = text("kN/m");
  EXPECT_LT(load.bounds.right, value.bounds.left);
  EXPECT_NEAR(load.bounds.top, value.bounds.top, 1);
  EXPECT_GT(g.bounds.top, load.bounds.bottom - 1);
  EXPECT_GT(unit.bounds.left, value.bounds.right);
  // A vertical line between the first two cells of each row.
  auto lineBetween = [&](const ui::Primitive& a, const ui::Primitive& b) {
    return std::any_of(pic.primitives.begin(), pic.primitives.end(), [&](const ui::Primitive& p) {
      return p.bounds.right - p.bounds.left <= 2 && p.bounds.left >= a.bounds.right && p.bounds.right <= b.bounds.left &&
             p.bounds.top <= a.bounds.top && p.bounds.bottom >= a.bounds.bottom;
    });
  };
  EXPECT_TRUE(lineBetween(load, value));
  EXPECT_TRUE(lineBetween(g, text("2.5")));
  // The error: red text with a wavy red line under it.
  const ui::Primitive err = text("#ERR");
  EXPECT_EQ(err.color, RGB(255, 0, 0));
  const bool wave = std::any_of(pic.primitives.begin(), pic.primitives.end(), [&](const ui::Primitive& p) {
    return (p.kind == ui::Primitive::Line || p.kind == ui::Primitive::Polygon) && p.color == RGB(255, 0, 0) &&
           p.bounds.top >= err.bounds.top + err.height / 2 && p.bounds.left >= err.bounds.left - 1 &&
           p.bounds.right <= err.bounds.right + 2 && p.bounds.bottom - p.bounds.top >= 2;
  });
  EXPECT_TRUE(wave);
  // The picture has ink where the texts are and the window colour elsewhere.
  int ink = 0;
  for (int x = err.bounds.left; x < err.bounds.right; ++x)
    for (int y = err.bounds.top; y < err.bounds.bottom + 4; ++y) ink += pic.PixelAt(x, y) == RGB(255, 0, 0);
  EXPECT_GT(ink, 10);
  EXPECT_EQ(pic.PixelAt(510, 290), GetSysColor(COLOR_WINDOW));
  // Focused with a selection: the selection is highlighted.
  SetFocus(h);
  SendMessage(h, EM_SETSEL, 0, 7);
  const ui::Rendering selected = ui::RenderWindow(h);
  ASSERT_TRUE(ui::SavePng(selected, std::string(UI_ARTIFACT_DIR) + "/richedit_page_selected.png"));
  EXPECT_EQ(selected.PixelAt(heading.bounds.left + 1, heading.bounds.top + 1), GetSysColor(COLOR_HIGHLIGHT));
  SendMessage(h, EM_HIDESELECTION, TRUE, 0);
  const ui::Rendering hidden = ui::RenderWindow(h);
  EXPECT_NE(hidden.PixelAt(heading.bounds.left + 1, heading.bounds.top + 1), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
