// The rich-text layout: wrapping, indents and tabs, scripts, hidden text, tables, incremental layout, hit
// testing, line and page moves, pictures and painting, checked as relations between positions and pixels.
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/richedit/RichEditor.h"
#include "platform/richedit/RtfReader.h"
#include "platform/ui/richeditctrl/richlayout.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

using ui::RichCaret;
using ui::RichLayout;
using ui::RichPaintOptions;

constexpr COLORREF kFormula = RGB(7, 13, 255);

richedit::RichDocument Rtf(const std::string& rtf) {
  richedit::RichCharFormat base;
  base.face = "Arial";
  return richedit::ReadRtf(rtf, base, richedit::kAlignLeft);
}

// A document and its layout in a formatting rectangle starting at (10, 5).
struct Laid {
  richedit::RichDocument doc;
  RichLayout layout;
  explicit Laid(const std::string& rtf, int lineTwips = 0, int width = 400) : doc(Rtf(rtf)) {
    layout.SetDocument(&doc);
    layout.SetFormatRect(RECT{10, 5, 10 + width, 600});
    layout.SetLineWidth(lineTwips);
  }
};

std::string Words(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "word" + std::to_string(i % 10) + " ";
  return s;
}

// A window that paints a layout, to render it.
struct View {
  RichLayout* layout = nullptr;
  RichPaintOptions options;
  POINT scroll{0, 0};
  RECT update{0, 0, 0, 0};  // empty: the whole client area
  COLORREF underneath = RGB(255, 0, 255);
};
View g_view;

LRESULT CALLBACK ViewProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT c;
    GetClientRect(h, &c);
    HBRUSH b = CreateSolidBrush(g_view.underneath);
    FillRect(dc, &c, b);
    DeleteObject(b);
    const RECT u = g_view.update.right > g_view.update.left ? g_view.update : c;
    g_view.layout->Paint(dc, u, g_view.scroll, g_view.options);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

class RichLayoutTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    WNDCLASS wc{};
    wc.lpfnWndProc = ViewProc;
    wc.lpszClassName = "RichLayoutView";
    RegisterClass(&wc);
    g_view = View();
  }
  ui::Rendering Render(RichLayout& layout, int w, int h, const std::string& artifact = std::string()) {
    g_view.layout = &layout;
    HWND v = CreateWindowEx(0, "RichLayoutView", "", WS_VISIBLE, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(v, nullptr);
    ui::Rendering r = ui::RenderWindow(v);
    if (!artifact.empty()) {
      EXPECT_TRUE(ui::SavePng(r, std::string(UI_ARTIFACT_DIR) + "/" + artifact));
    }
    DestroyWindow(v);
    return r;
  }
  // Bytes of a PNG of one colour, as the layer writes it.
  std::string PngOf(COLORREF color, int w, int h) {
    RichLayout none;
    richedit::RichDocument empty;
    none.SetDocument(&empty);
    g_view.options.background = color;
    ui::Rendering r = Render(none, w, h);
    g_view.options = RichPaintOptions();
    const std::string path = std::string(UI_ARTIFACT_DIR) + "/richlayout-source.png";
    EXPECT_TRUE(ui::SavePng(r, path));
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
};

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

void Put16(std::string& s, unsigned v) {
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned v) {
  Put16(s, v & 0xFFFF);
  Put16(s, v >> 16);
}

// A packed 24-bit bitmap of one colour, bottom-up.
std::string Dib(COLORREF color, int w, int h) {
  std::string s;
  Put32(s, 40);
  Put32(s, static_cast<unsigned>(w));
  Put32(s, static_cast<unsigned>(h));
  Put16(s, 1);
  Put16(s, 24);
  for (int i = 0; i < 6; ++i) Put32(s, 0);
  const int stride = (w * 3 + 3) / 4 * 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < stride; ++x) {
      const int c = x % 3;
      s += static_cast<char>(x >= w * 3 ? 0 : c == 0 ? GetBValue(color) : c == 1 ? GetGValue(color) : GetRValue(color));
    }
  return s;
}

// A metafile holding one StretchDIB record with a bitmap.
std::string Wmf(const std::string& dib) {
  std::string s;
  Put16(s, 1);
  Put16(s, 9);
  Put16(s, 0x300);
  Put32(s, 0);
  Put16(s, 0);
  Put32(s, 0);
  Put16(s, 0);
  const std::string params(22, '\0');
  Put32(s, static_cast<unsigned>((6 + params.size() + dib.size()) / 2));
  Put16(s, 0x0F43);
  s += params + dib;
  Put32(s, 3);
  Put16(s, 0);
  return s;
}

// An enhanced metafile: a header record, one StretchDIBits record and the end record.
std::string Emf(const std::string& dib) {
  std::string s;
  Put32(s, 1);
  Put32(s, 16);
  Put32(s, 0);
  Put32(s, 0);
  const unsigned info = 40, fixed = 80;
  Put32(s, 81);
  Put32(s, static_cast<unsigned>(fixed + dib.size()));
  s += std::string(40, '\0');
  Put32(s, fixed);
  Put32(s, info);
  Put32(s, fixed + info);
  Put32(s, static_cast<unsigned>(dib.size() - info));
  s += std::string(fixed - 64, '\0');
  s += dib;
  Put32(s, 14);
  Put32(s, 20);
  s += std::string(12, '\0');
  return s;
}

TEST_F(RichLayoutTest, LinesWrapAtTheWidthAndAtSpaces) {
  const std::string rtf = "{\\rtf1\\f0\\fs20 " + Words(60) + "}";
  Laid wide(rtf, 9086), narrow(rtf, 4000), window(rtf, 0, 200);
  EXPECT_GT(narrow.layout.LineCount(), wide.layout.LineCount());
  EXPECT_GT(wide.layout.LineCount(), 1u);
  EXPECT_GT(window.layout.LineCount(), narrow.layout.LineCount());  // 200 pixels are 3000 twips
  // Every line but the last ends after a space and fits the width; its end is before that space.
  for (Laid* l : {&wide, &narrow, &window}) {
    const std::u32string text = l->doc.paragraphs[0].runs[0].text;
    for (size_t line = 0; line + 1 < l->layout.LineCount(); ++line) {
      const size_t next = l->layout.LineStart(line + 1);
      EXPECT_EQ(text[next - 1], U' ');
      EXPECT_EQ(l->layout.LineEnd(line), next - 1);
      const RichCaret end = l->layout.Caret(l->layout.LineEnd(line));
      EXPECT_LE(end.x, 10 + (l == &window ? 200 : (l == &wide ? 9086 : 4000) / 15) + 1);
      EXPECT_EQ(end.y, l->layout.LineTop(line));
    }
  }
  // A word longer than the line breaks by characters.
  Laid longWord("{\\rtf1 " + std::string(200, 'x') + "}", 1500);
  EXPECT_GT(longWord.layout.LineCount(), 3u);
  for (size_t line = 0; line < longWord.layout.LineCount(); ++line)
    EXPECT_LT(longWord.layout.LineStart(line), longWord.layout.LineEnd(line));
}

TEST_F(RichLayoutTest, ZoomScalesHeightsAndWidths) {
  const std::string rtf = "{\\rtf1\\fs24 " + Words(30) + "\\par\\fs40 big\\par\\sb240 after}";
  Laid single(rtf, 9086), twice(rtf, 9086);
  twice.layout.SetZoom(2, 1);
  ASSERT_EQ(single.layout.LineCount(), twice.layout.LineCount());
  const int lines = static_cast<int>(single.layout.LineCount());
  EXPECT_NEAR(twice.layout.TotalHeight(), 2 * single.layout.TotalHeight(), 2 * lines);
  const RichCaret a = single.layout.Caret(5), b = twice.layout.Caret(5);
  EXPECT_NEAR(b.x - 10, 2 * (a.x - 10), 3);
  EXPECT_NEAR(b.height, 2 * a.height, 2);
  twice.layout.SetZoom(0, 0);  // back to 100 %
  EXPECT_EQ(twice.layout.TotalHeight(), single.layout.TotalHeight());
}

TEST_F(RichLayoutTest, AClickOnACharactersPointGivesThatCharacter) {
  Laid l(R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}{\f2 Times New Roman;}}\f0\fs20 Die Last )"
         R"({\f1 s} = \b 12,5\b0  kN/m\super 2\nosupersub  und \sub x\nosupersub\par\qc\fs32 zentriert \i kursiv\par)"
         R"(\pard\qj )" + Words(25) + R"(\par\trowd\trgaph108\cellx2000\cellx4000\pard\intbl eins\cell zwei zwei\cell\row)"
         R"(\pard\ri1000\fi-300\li600 )" + Words(12) + "}",
         0, 420);
  const size_t length = l.doc.Length();
  int checked = 0;
  for (size_t pos = 0; pos + 1 < length; ++pos) {
    const RichCaret c = l.layout.Caret(pos), next = l.layout.Caret(pos + 1);
    if (next.y != c.y || next.x - c.x < 3) continue;  // marks, line ends and narrow characters
    EXPECT_EQ(l.layout.PositionAt(POINT{c.x + 1, c.y + c.height / 2}), pos) << pos;
    EXPECT_EQ(l.layout.PositionAt(POINT{next.x - 1, c.y + c.height / 2}), pos + 1) << pos;
    ++checked;
  }
  EXPECT_GT(checked, 200);
  // Above the text the first line, below it the end.
  EXPECT_EQ(l.layout.PositionAt(POINT{0, -50}), 0u);
  EXPECT_EQ(l.layout.PositionAt(POINT{1000, 100000}), length);
}

TEST_F(RichLayoutTest, HiddenTextTakesNoRoomAndIsNotDrawn) {
  Laid shown(R"({\rtf1 ab XYZ cd})"), hidden(R"({\rtf1 ab {\v XYZ }cd})");
  EXPECT_EQ(hidden.layout.Caret(3).x, hidden.layout.Caret(7).x);
  EXPECT_EQ(hidden.layout.Caret(7).x, shown.layout.Caret(3).x);
  EXPECT_GT(hidden.layout.Caret(9).x, hidden.layout.Caret(7).x);
  ui::Rendering r = Render(hidden.layout, 300, 60);
  EXPECT_EQ(r.FindText("XYZ"), nullptr);
  ASSERT_NE(r.FindText("cd"), nullptr);
  // Hidden text makes no line taller.
  Laid small(R"({\rtf1\fs20 x})"), withHidden(R"({\rtf1\fs20 x{\v\fs80 big}})");
  EXPECT_EQ(withHidden.layout.LineHeight(0), small.layout.LineHeight(0));
}

TEST_F(RichLayoutTest, ScriptsAreSmallerAndRaisedOrLowered) {
  Laid l(R"({\rtf1\fs40 X\super Z\nosupersub\sub Y\nosupersub\up10 U\up0\dn10 D})");
  ui::Rendering r = Render(l.layout, 300, 80);
  const ui::Primitive *x = r.FindText("X"), *z = r.FindText("Z"), *y = r.FindText("Y"), *u = r.FindText("U"),
                      *d = r.FindText("D");
  ASSERT_TRUE(x && z && y && u && d);
  EXPECT_LT(z->height, x->height);
  EXPECT_LT(y->height, x->height);
  EXPECT_LT(z->bounds.top, x->bounds.top);
  EXPECT_GT(y->bounds.bottom, x->bounds.bottom);
  EXPECT_EQ(u->height, x->height);
  EXPECT_LT(u->bounds.top, x->bounds.top);
  EXPECT_GT(d->bounds.bottom, x->bounds.bottom);
  EXPECT_NEAR(z->bounds.left, x->bounds.right, 1);
}

TEST_F(RichLayoutTest, ParagraphFormatsPlaceTheLines) {
  struct Case {
    const char* rule;
    std::string rtf;
    std::function<void(RichLayout&)> check;
  };
  const int left = 10, right = 10 + 9086 / 15;
  const Case cases[] = {
      {"right alignment ends the line at the right edge", R"({\rtf1\qr abc})",
       [&](RichLayout& l) { EXPECT_NEAR(l.Caret(3).x, right, 1); }},
      {"centred text has equal room on both sides", R"({\rtf1\qc abc})",
       [&](RichLayout& l) { EXPECT_NEAR(l.Caret(0).x - left, right - l.Caret(3).x, 1); }},
      {"right indent moves the right edge", R"({\rtf1\qr\ri1500 abc})",
       [&](RichLayout& l) { EXPECT_NEAR(l.Caret(3).x, right - 100, 1); }},
      {"left and first-line indents", "{\\rtf1\\li1500\\fi-750 " + Words(200) + "}",
       [&](RichLayout& l) {
         EXPECT_EQ(l.Caret(0).x, left + 50);
         EXPECT_EQ(l.Caret(l.LineStart(1)).x, left + 100);
       }},
      {"justified lines but the last reach the right edge", "{\\rtf1\\qj " + Words(200) + "}",
       [&](RichLayout& l) {
         EXPECT_NEAR(l.Caret(l.LineEnd(0)).x, right, 1);
         EXPECT_LT(l.Caret(l.LineEnd(l.LineCount() - 1)).x, right - 20);
       }},
      {"a tab goes to the next stop", R"({\rtf1\tx2880 a\tab b})",
       [&](RichLayout& l) { EXPECT_EQ(l.Caret(2).x, left + 192); }},
      {"without stops tabs go every half inch", R"({\rtf1 a\tab b\tab c})",
       [&](RichLayout& l) {
         EXPECT_EQ(l.Caret(2).x, left + 48);
         EXPECT_EQ(l.Caret(4).x, left + 96);
       }},
      {"stops in any order", R"({\rtf1\tx2880\tx1440 a\tab b})",
       [&](RichLayout& l) { EXPECT_EQ(l.Caret(2).x, left + 96); }},
      {"stops past the last given one are the default ones", R"({\rtf1\tx300 a\tab b\tab c})",
       [&](RichLayout& l) {
         EXPECT_EQ(l.Caret(2).x, left + 20);
         EXPECT_EQ(l.Caret(4).x, left + 48);
       }},
      {"space before moves the paragraph down", R"({\rtf1 a\par\sb300 b})",
       [&](RichLayout& l) { EXPECT_EQ(l.Caret(2).y, l.Caret(0).y + l.LineHeight(0) + 20); }},
      {"space after moves the next paragraph down", R"({\rtf1\sa450 a\par\sa0 b})",
       [&](RichLayout& l) { EXPECT_EQ(l.Caret(2).y, l.Caret(0).y + l.LineHeight(0) + 30); }},
      {"exact line spacing fixes the height", R"({\rtf1\sl-600\fs60 a\par b})",
       [&](RichLayout& l) { EXPECT_EQ(l.LineHeight(0), 40); }},
      {"at-least spacing raises a small line", R"({\rtf1\sl600 a})",
       [&](RichLayout& l) { EXPECT_EQ(l.LineHeight(0), 40); }},
      {"at-least spacing keeps a taller line", R"({\rtf1\sl100\fs60 a})",
       [&](RichLayout& l) { EXPECT_GT(l.LineHeight(0), 30); }},
      {"double spacing doubles the line", R"({\rtf1 a\par\sl480\slmult1 b})",
       [&](RichLayout& l) { EXPECT_NEAR(l.LineHeight(1), 2 * l.LineHeight(0), 1); }},
      {"a line break starts a line in the paragraph", R"({\rtf1 ab\line cd})",
       [&](RichLayout& l) {
         EXPECT_EQ(l.LineCount(), 2u);
         EXPECT_EQ(l.LineStart(1), 3u);
         EXPECT_EQ(l.LineEnd(0), 2u);
         EXPECT_EQ(l.Caret(3).x, left);
       }},
      {"an empty paragraph has a line of its mark's height", R"({\rtf1\fs20 a\par\fs60\par b})",
       [&](RichLayout& l) { EXPECT_GT(l.LineHeight(1), l.LineHeight(0) * 2); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Laid l(c.rtf, 9086, 700);
    c.check(l.layout);
  }
}

TEST_F(RichLayoutTest, NumbersStandInTheHangingIndentAndCountOn) {
  richedit::RichDocument doc = Rtf(R"({\rtf1 one\par two\par three\par plain\par again})");
  for (size_t i : {0u, 1u, 2u, 4u}) {
    doc.paragraphs[i].numbering = richedit::kNumberingArabic;
    doc.paragraphs[i].leftIndent = 720;
    doc.paragraphs[i].firstIndent = -360;
  }
  doc.paragraphs[1].numbering = richedit::kNumberingArabic;
  RichLayout l;
  l.SetDocument(&doc);
  l.SetFormatRect(RECT{10, 5, 410, 600});
  const std::string d = l.Describe();
  EXPECT_NE(d.find("#1."), std::string::npos);
  EXPECT_NE(d.find("#2."), std::string::npos);
  EXPECT_NE(d.find("#3."), std::string::npos);
  EXPECT_EQ(d.find("#4."), std::string::npos);  // the plain paragraph ends the list
  EXPECT_EQ(l.Caret(0).x, 10 + 48);              // the text at the left indent, the number before it
  ui::Rendering r = Render(l, 300, 120);
  const ui::Primitive* two = r.FindText("2.");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->bounds.left, 10 + 24);
  struct Kind {
    int kind, style;
    const char* text;
  };
  const Kind kinds[] = {{richedit::kNumberingLower, richedit::kNumberParen, "#c)"},
                        {richedit::kNumberingUpperRoman, richedit::kNumberParens, "#(III)"},
                        {richedit::kNumberingUpper, richedit::kNumberPlain, "#C\n"},
                        {richedit::kNumberingBullet, richedit::kNumberPeriod, "#\xE2\x80\xA2"}};
  for (const Kind& k : kinds) {
    for (size_t i : {0u, 1u, 2u}) {
      doc.paragraphs[i].numbering = k.kind;
      doc.paragraphs[i].numberingStyle = k.style;
    }
    l.Layout();
    EXPECT_NE(l.Describe().find(k.text), std::string::npos) << k.text;
  }
}

TEST_F(RichLayoutTest, TableCellsStandSideBySideAtTheirEdges) {
  Laid l(R"({\rtf1\fs20 before\par\trowd\trgaph75\trleft0\cellx1500\cellx4500\cellx6000\pard\intbl a\cell )" + Words(20) +
         R"(\cell c\cell\row\trowd\trgaph75\trrh900\cellx1500\cellx4500\cellx6000\pard\intbl d\cell e\cell f\cell\row)"
         R"(\pard after})");
  // Positions: "before" 0-5, mark 6; cells start at 7, 9 and after the words.
  const size_t a = 7, b = 9, c = b + Words(20).size() + 1;
  const RichCaret ca = l.layout.Caret(a), cb = l.layout.Caret(b), cc = l.layout.Caret(c);
  EXPECT_EQ(ca.x, 10 + 5);
  EXPECT_EQ(cb.x, 10 + 100 + 5);
  EXPECT_EQ(cc.x, 10 + 300 + 5);
  EXPECT_EQ(ca.y, cb.y);
  EXPECT_EQ(cb.y, cc.y);
  // The row is as high as its tallest cell: the second row starts below the wrapped middle cell.
  const size_t d = c + 2;
  const RichCaret cd = l.layout.Caret(d);
  const size_t lastOfB = l.layout.LineOf(c - 1);
  EXPECT_GE(cd.y, l.layout.LineTop(lastOfB) + l.layout.LineHeight(lastOfB));
  EXPECT_GT(l.layout.LineCount(), 8u);
  // The second row is at least its given height.
  const RichCaret after = l.layout.Caret(l.doc.Length() - 5);
  EXPECT_GE(after.y - cd.y, 60);
  // Down from a cell's last line goes to the row below at the same x; up from there comes back.
  EXPECT_EQ(l.layout.LineOf(l.layout.LineMove(b, 1, cb.x)), l.layout.LineOf(b) + 1);
  EXPECT_EQ(l.layout.LineMove(a, 1, ca.x), d);
  EXPECT_EQ(l.layout.LineMove(d, -1, ca.x), a);
  EXPECT_EQ(l.layout.LineOf(l.layout.LineMove(a, -1, ca.x)), 0u);
  // A click in a cell gives a position in it.
  EXPECT_EQ(l.layout.PositionAt(POINT{cc.x + 1, cc.y + 2}), c);
  EXPECT_EQ(l.layout.PositionAt(POINT{cb.x + 1, cb.y + 2}), b);
  ui::Rendering r = Render(l.layout, 500, 300);
  const ui::Primitive *pa = r.FindText("a"), *pc = r.FindText("c"), *pf = r.FindText("f");
  ASSERT_TRUE(pa && pc && pf);
  EXPECT_LT(pa->bounds.right, pc->bounds.left);
  EXPECT_EQ(r.PixelAt(10 + 100, cd.y + 5), RGB(192, 192, 192));  // a grid line at the cell's edge
}

// Every edit leaves the incremental layout equal to a full one of the edited document.
TEST_F(RichLayoutTest, TheIncrementalLayoutEqualsTheFullOne) {
  using Para = richedit::RichParagraph;
  struct Edit {
    const char* what;
    std::function<void(std::vector<Para>&)> apply;
    size_t first, removed, inserted;
  };
  auto type = [](size_t para, const std::u32string& t) {
    return [=](std::vector<Para>& ps) { ps[para].runs.back().text += t; };
  };
  const Edit edits[] = {
      {"a character typed", type(1, U"x"), 1, 1, 1},
      {"a paragraph made to wrap", type(2, richedit::DecodeCp1252(Words(40))), 2, 1, 1},
      {"a paragraph inserted", [](std::vector<Para>& ps) { ps.insert(ps.begin() + 3, ps[0]); }, 3, 0, 1},
      {"two paragraphs joined", [](std::vector<Para>& ps) {
         ps[0].runs.insert(ps[0].runs.end(), ps[1].runs.begin(), ps[1].runs.end());
         ps.erase(ps.begin() + 1);
       }, 0, 2, 1},
      {"text typed in a cell", [](std::vector<Para>& ps) {
         for (Para& p : ps)
           if (p.inTable) {
             p.runs.back().text += richedit::DecodeCp1252(Words(30));
             break;
           }
       }, 0, 0, 0},  // `first` found below
      {"numbering switched on in the middle of a list", [](std::vector<Para>& ps) {
         ps[ps.size() - 3].numbering = richedit::kNumberingArabic;
       }, 0, 0, 0},
      {"the last paragraph's text deleted", [](std::vector<Para>& ps) { ps.back().runs.back().text.clear(); }, 0, 0, 0},
      {"a whole row removed", [](std::vector<Para>& ps) {
         size_t i = 0;
         while (!ps[i].inTable) ++i;
         size_t j = i;
         while (!ps[j].rowEnd) ++j;
         ps.erase(ps.begin() + static_cast<std::ptrdiff_t>(i), ps.begin() + static_cast<std::ptrdiff_t>(j + 1));
       }, 0, 0, 0},
      {"every paragraph replaced", [](std::vector<Para>& ps) { ps.resize(2); }, 0, 0, 0},
  };
  std::string rtf = R"({\rtf1\fs20 first line\par second\par third\par\trowd\trgaph70\cellx2000\cellx5000\pard\intbl c1\cell c2)"
                    R"(\par c2b\cell\row\trowd\trgaph70\cellx2000\cellx5000\pard\intbl d1\cell d2\cell\row\pard after)";
  for (int i = 0; i < 6; ++i) rtf += "\\par item " + std::to_string(i);
  rtf += "}";
  Laid l(rtf, 6000);
  for (size_t i = l.doc.paragraphs.size() - 6; i < l.doc.paragraphs.size(); ++i)
    if (i != l.doc.paragraphs.size() - 3) l.doc.paragraphs[i].numbering = richedit::kNumberingArabic;
  l.layout.Layout();
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.what);
    std::vector<Para> before = l.doc.paragraphs;
    e.apply(l.doc.paragraphs);
    size_t first = e.first, removed = e.removed, inserted = e.inserted;
    if (removed == 0 && inserted == 0) {
      // The report of a general edit: from the first paragraph that differs to the last one.
      auto& after = l.doc.paragraphs;
      first = 0;
      auto same = [](const Para& x, const Para& y) {
        if (!x.SameLayout(y) || x.cellEnd != y.cellEnd || x.rowEnd != y.rowEnd || x.row != y.row ||
            x.numbering != y.numbering || x.runs.size() != y.runs.size())
          return false;
        for (size_t r = 0; r < x.runs.size(); ++r)
          if (x.runs[r].text != y.runs[r].text || x.runs[r].format != y.runs[r].format) return false;
        return true;
      };
      while (first < before.size() && first < after.size() && same(before[first], after[first])) ++first;
      size_t tail = 0;
      while (tail < before.size() - first && tail < after.size() - first &&
             same(before[before.size() - 1 - tail], after[after.size() - 1 - tail]))
        ++tail;
      removed = before.size() - first - tail;
      inserted = after.size() - first - tail;
    }
    l.layout.Update(first, removed, inserted);
    const std::string incremental = l.layout.Describe();
    RichLayout full;
    full.SetDocument(&l.doc);
    full.SetFormatRect(RECT{10, 5, 410, 600});
    full.SetLineWidth(6000);
    EXPECT_EQ(incremental, full.Describe());
    EXPECT_EQ(l.layout.TotalHeight(), full.TotalHeight());
  }
}

// The editing engine's change reports, edit after edit, keep the layout equal to a full one.
TEST_F(RichLayoutTest, TheEditorsChangeReportsKeepTheLayoutWhole) {
  std::string rtf = R"({\rtf1\fs20 Titel\par\trowd\trgaph70\cellx2000\cellx5000\pard\intbl a\par a2\cell b\cell\row\pard )";
  for (int i = 0; i < 8; ++i) rtf += "Zeile " + std::to_string(i) + "\\par ";
  rtf += "Ende}";
  richedit::RichEditor ed(Rtf(rtf));
  RichLayout layout;
  layout.SetDocument(&ed.Document());
  layout.SetFormatRect(RECT{10, 5, 300, 600});
  layout.Layout();
  ed.SetChangeListener([&](const richedit::RichChange& c) { layout.Update(c.first, c.removed, c.inserted); });
  richedit::RichParaFormat numbered;
  numbered.numbering = richedit::kNumberingArabic;
  richedit::RichCharFormat big;
  big.size = 48;
  struct Step {
    const char* what;
    std::function<void()> edit;
  };
  const Step steps[] = {
      {"typing at the end", [&] { ed.SetSelection(ed.Length(), ed.Length()); for (char32_t c : std::u32string(U"x y z")) ed.Type(c); }},
      {"a character typed in a cell's second paragraph", [&] { ed.SetSelection(9, 9); ed.Type('k'); }},
      {"Enter in the middle of a line", [&] { ed.SetSelection(24, 24); ed.Type('\r'); }},
      {"typing in a cell until it wraps", [&] { ed.SetSelection(7, 7); ed.ReplaceSelectionText(richedit::DecodeCp1252(Words(12))); }},
      {"numbering from the third line on", [&] { ed.SetParaFormat(ed.ParagraphStart(5), ed.ParagraphStart(9), numbered, richedit::kParaNumbering); }},
      {"a numbered line joined to the one before", [&] { ed.SetSelection(ed.ParagraphStart(7), ed.ParagraphStart(7)); ed.DeleteBackward(); }},
      {"a range across paragraphs deleted", [&] { ed.SetSelection(ed.ParagraphStart(6) + 2, ed.ParagraphStart(8) + 1); ed.DeleteForward(); }},
      {"a bigger font on a paragraph", [&] { ed.SetCharFormat(ed.ParagraphStart(4), ed.ParagraphEnd(4), big, richedit::kCharSize); }},
      {"undo", [&] { ed.Undo(); }},
      {"undo again", [&] { ed.Undo(); }},
      {"redo", [&] { ed.Redo(); }},
      {"a piece with a table pasted", [&] {
         ed.SetSelection(3, 3);
         ed.ReplaceSelection(Rtf(R"({\rtf1 p\par\trowd\cellx900\pard\intbl q\cell\row\pard r})"));
       }},
      {"everything replaced", [&] { ed.SetDocument(Rtf(R"({\rtf1 neu\par text})")); }},
  };
  std::string before = layout.Describe();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.edit();
    EXPECT_NE(layout.Describe(), before);  // the edit changed the layout
    before = layout.Describe();
    RichLayout full;
    full.SetDocument(&ed.Document());
    full.SetFormatRect(RECT{10, 5, 300, 600});
    EXPECT_EQ(layout.Describe(), full.Describe());
  }
}

TEST_F(RichLayoutTest, LinesAndPagesMoveKeepingTheColumn) {
  Laid l("{\\rtf1\\fs20 " + Words(300) + "}", 4000);
  const size_t lines = l.layout.LineCount();
  ASSERT_GT(lines, 20u);
  const size_t start = l.layout.LineStart(5) + 7;
  const int x = l.layout.Caret(start).x;
  const size_t down = l.layout.LineMove(start, 1, x);
  EXPECT_EQ(l.layout.LineOf(down), 6u);
  EXPECT_NEAR(l.layout.Caret(down).x, x, 8);
  EXPECT_EQ(l.layout.LineOf(l.layout.LineMove(start, -1, x)), 4u);
  EXPECT_EQ(l.layout.LineMove(start, -100, x), l.layout.LineMove(l.layout.LineStart(0), 0, x));
  EXPECT_EQ(l.layout.LineOf(l.layout.LineMove(start, 1000, x)), lines - 1);
  const int lineHeight = l.layout.LineHeight(0);
  const size_t page = l.layout.PageMove(start, 1, 10 * lineHeight, x);
  EXPECT_EQ(l.layout.LineOf(page), 15u);
  EXPECT_EQ(l.layout.LineOf(l.layout.PageMove(page, -1, 10 * lineHeight, x)), 5u);
  EXPECT_EQ(l.layout.FirstVisibleLine(0), 0u);
  EXPECT_EQ(l.layout.FirstVisibleLine(l.layout.LineTop(9) - 5), 9u);
  EXPECT_EQ(l.layout.LineTop(lines - 1) + l.layout.LineHeight(lines - 1) - 5, l.layout.TotalHeight());
}

TEST_F(RichLayoutTest, PicturesHaveTheirGoalSizeAndShowTheirImage) {
  const COLORREF red = RGB(220, 20, 20);
  const std::string dib = Dib(red, 4, 3);
  struct Case {
    const char* kind;
    std::string group;
    bool image;
  };
  const Case cases[] = {
      {"png", "{\\pict\\pngblip\\picw8\\pich6\\picwgoal900\\pichgoal600 " + Hex(PngOf(red, 8, 6)) + "}", true},
      {"dib", "{\\pict\\dibitmap0\\picw4\\pich3\\picwgoal900\\pichgoal600 " + Hex(dib) + "}", true},
      {"wmf", "{\\pict\\wmetafile8\\picw100\\pich100\\picwgoal900\\pichgoal600 " + Hex(Wmf(dib)) + "}", true},
      {"emf", "{\\pict\\emfblip\\picw100\\pich100\\picwgoal900\\pichgoal600 " + Hex(Emf(dib)) + "}", true},
      {"device bitmap", "{\\pict\\wbitmap0\\picw2\\pich2\\wbmbitspixel24\\wbmwidthbytes6\\picwgoal900\\pichgoal600 " +
                            Hex(std::string("\x14\x14\xdc\x14\x14\xdc\x14\x14\xdc\x14\x14\xdc", 12)) + "}",
       true},
      {"binary data", "{\\pict\\dibitmap0\\picwgoal900\\pichgoal600\\bin" + std::to_string(dib.size()) + " " + dib + "}",
       true},
      {"scaled", "{\\pict\\dibitmap0\\picwgoal450\\pichgoal300\\picscalex200\\picscaley200 " + Hex(dib) + "}", true},
      {"object with a result", "{\\object\\objemb\\objw900\\objh600{\\*\\objdata 0102}{\\result{\\pict\\dibitmap0 " + Hex(dib) + "}}}",
       true},
      {"jpeg frame", "{\\pict\\jpegblip\\picwgoal900\\pichgoal600 ffd8ffe0}", false},
      {"metafile without bitmap", "{\\pict\\wmetafile8\\picwgoal900\\pichgoal600 010009000003}", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    std::unique_ptr<ui::RichPicture> p = ui::ReadRichPicture(c.group, true);
    EXPECT_EQ(p->widthTwips, 900);
    EXPECT_EQ(p->heightTwips, 600);
    EXPECT_EQ(p->image != nullptr, c.image);
    Laid l("{\\rtf1\\fs20 ab\\par x}");
    l.doc.paragraphs[0].runs.push_back(richedit::RichRun{l.doc.paragraphs[0].runs[0].format, U"\uFFFC", c.group});
    l.layout.Layout();
    const RichCaret at = l.layout.Caret(2), after = l.layout.Caret(3);
    EXPECT_EQ(after.x - at.x, 60);
    EXPECT_GE(at.height, 40);
    ui::Rendering r = Render(l.layout, 200, 80);
    const COLORREF centre = r.PixelAt(at.x + 30, at.y + at.height - 20);
    if (c.image) {
      EXPECT_EQ(centre, red);
    } else {
      EXPECT_EQ(r.PixelAt(at.x, at.y + at.height - 20), RGB(128, 128, 128));  // the frame
    }
    // Selected, the item is shown inverted.
    g_view.options.selMin = 2;
    g_view.options.selMax = 3;
    ui::Rendering selected = Render(l.layout, 200, 80);
    g_view.options = RichPaintOptions();
    if (c.image) {
      EXPECT_EQ(selected.PixelAt(at.x + 30, at.y + at.height - 20), RGB(255, 255, 255) - red);
    }
  }
}

TEST_F(RichLayoutTest, HostilePictureDataGivesAFrame) {
  const std::string dib = Dib(RGB(1, 2, 3), 4, 3);
  std::string huge = dib;
  huge[4] = huge[5] = huge[6] = '\x7f';  // width beyond the limit
  std::string shortRows = dib.substr(0, 50);
  std::string badHeader = dib;
  badHeader[0] = '\x05';
  std::string paletteBeyond = dib;
  paletteBeyond[14] = 8;                    // 8 bits with 2^31 colours used
  paletteBeyond[32 + 3] = '\x7f';
  std::string wmfLoop = Wmf(dib);
  wmfLoop[18] = wmfLoop[19] = wmfLoop[20] = wmfLoop[21] = '\0';  // a record of size 0
  std::string emfHuge = Emf(dib);
  emfHuge[16 + 48] = '\xff';  // the bitmap's offset far outside its record
  const std::string groups[] = {
      "{\\pict\\dibitmap0 " + Hex(huge) + "}",
      "{\\pict\\dibitmap0 " + Hex(badHeader) + "}",
      "{\\pict\\dibitmap0 " + Hex(paletteBeyond) + "}",
      "{\\pict\\wmetafile8 " + Hex(wmfLoop) + "}",
      "{\\pict\\emfblip " + Hex(emfHuge) + "}",
      "{\\pict\\pngblip 89504e470d0a1a0a0000000d49484452ffffffffffffffff}",
      "{\\pict\\pngblip 89504e470d0a1a0a0000000d494844520000000400000004080200000000}",
      "{\\pict\\wbitmap0\\picw100000\\pich100000\\wbmbitspixel24 00}",
      "{\\pict\\wbitmap0\\picw4\\pich4\\wbmbitspixel7 0000}",
      "{\\pict\\dibitmap0\\bin999999999 ab}",
      "{\\pict\\picwgoal-5\\pichgoal99999999999\\picscalex-3 {\\*\\blipuid 00}}",
      "{\\pict",
      "{\\object}",
  };
  for (const std::string& g : groups) {
    std::unique_ptr<ui::RichPicture> p = ui::ReadRichPicture(g, true);
    EXPECT_GE(p->widthTwips, 0) << g.substr(0, 40);
    EXPECT_LE(p->heightTwips, 100000) << g.substr(0, 40);
  }
  // Short rows decode as far as they go.
  EXPECT_NE(ui::ReadRichPicture("{\\pict\\dibitmap0 " + Hex(shortRows) + "}", true)->image, nullptr);
}

TEST_F(RichLayoutTest, PaintingStaysInsideTheUpdateRectangle) {
  Laid l("{\\rtf1\\fs24 " + Words(120) + "}", 0, 300);
  g_view.update = RECT{40, 30, 200, 80};
  g_view.options.background = RGB(255, 255, 255);
  ui::Rendering r = Render(l.layout, 320, 200);
  for (int y = 0; y < 200; y += 3)
    for (int x = 0; x < 320; x += 3) {
      const bool inside = x >= 40 && x < 200 && y >= 30 && y < 80;
      if (!inside) {
        ASSERT_EQ(r.PixelAt(x, y), RGB(255, 0, 255)) << x << "," << y;
      }
    }
  int ink = 0;
  for (int y = 30; y < 80; ++y)
    for (int x = 40; x < 200; ++x) ink += r.PixelAt(x, y) != RGB(255, 255, 255);
  EXPECT_GT(ink, 100);
  // Scrolled, the text moves up by the offset.
  g_view.update = RECT{0, 0, 0, 0};
  g_view.scroll = POINT{0, l.layout.LineTop(3) - 5};
  ui::Rendering scrolled = Render(l.layout, 320, 200);
  const std::vector<std::string> texts = scrolled.Texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(scrolled.primitives.size() < r.primitives.size() + 100, true);
  const ui::Primitive* first = nullptr;
  for (const ui::Primitive& p : scrolled.primitives)
    if (p.kind == ui::Primitive::Text && (!first || p.bounds.top < first->bounds.top)) first = &p;
  ASSERT_NE(first, nullptr);
  EXPECT_LE(first->bounds.top, 5);
}

TEST_F(RichLayoutTest, SelectionAndCaretArePainted) {
  Laid l(R"({\rtf1\fs24 abc def\par ghi})");
  g_view.options.selMin = 4;
  g_view.options.selMax = 9;  // "def", the mark and "g"
  g_view.options.caret = true;
  g_view.options.caretPos = 1;
  ui::Rendering r = Render(l.layout, 300, 80);
  const RichCaret d = l.layout.Caret(4), a = l.layout.Caret(0), mark = l.layout.Caret(7), caret = l.layout.Caret(1);
  EXPECT_EQ(r.PixelAt(d.x + 1, d.y + 1), g_view.options.highlight);
  EXPECT_EQ(r.PixelAt(mark.x + 1, mark.y + 1), g_view.options.highlight);
  EXPECT_EQ(r.PixelAt(a.x + 1, a.y + 1), RGB(255, 255, 255));
  EXPECT_EQ(r.PixelAt(caret.x, caret.y + caret.height / 2), RGB(0, 0, 0));
  const ui::Primitive* def = r.FindText("def");
  ASSERT_NE(def, nullptr);
  EXPECT_EQ(def->color, g_view.options.highlightText);
  g_view.options.invertSelection = true;
  g_view.options.caret = false;
  ui::Rendering inverted = Render(l.layout, 300, 80);
  EXPECT_EQ(inverted.PixelAt(d.x + 1, d.y + 1), RGB(0, 0, 0));  // white inverted
  EXPECT_EQ(inverted.FindText("def")->color, RGB(0, 0, 0));
}

// A page as the editor shows it, kept as an artifact: formula lines, a table, scripts, a wavy-underlined
// error, a picture, a numbered list.
TEST_F(RichLayoutTest, APageOfACalculationRenders) {
  const std::string dib = Dib(RGB(40, 160, 60), 6, 4);
  Laid l(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f1\fcharset2 Symbol;}}{\colortbl ;\red7\green13\blue255;\red255\green0\blue0;})"
         R"(\pard\sa120\fs28\b Pos. 1 Einfeldtr\'e4ger\b0\fs20\par)"
         R"(\cf1 q = 12,5 kN/m\cf0\par\cf1 l = 4,50 m\cf0\par)"
         R"(\cf1 M = q * l\super 2\nosupersub  / 8 = 31,64 kNm\cf0\par)"
         R"(\cf1 {\f1 s}\sub Rd\nosupersub  = 235 / 1,1 = 213,6 N/mm\super 2\nosupersub\cf0\par)"
         R"(\cf1\ulwave W = M / x\ulnone\cf0  (x ist unbekannt)\par)"
         R"(\trowd\trgaph70\cellx2000\cellx4000\cellx6000\pard\intbl Last\cell g [kN/m]\cell q [kN/m]\cell\row)"
         R"(\trowd\trgaph70\cellx2000\cellx4000\cellx6000\pard\intbl Dach\cell\cf1 3,20\cf0\cell\cf1 1,50\cf0\cell\row)"
         R"(\pard\qj )" + Words(30) + R"(\par Lastfall Eigengewicht\par Lastfall Schnee\par Bild: \par})",
         0, 520);
  l.doc.paragraphs.back().runs.push_back(richedit::RichRun{
      l.doc.paragraphs.back().runs.back().format, U"\uFFFC", "{\\pict\\dibitmap0\\picwgoal1200\\pichgoal800 " + Hex(dib) + "}"});
  for (size_t i : {l.doc.paragraphs.size() - 4, l.doc.paragraphs.size() - 3}) {
    l.doc.paragraphs[i].numbering = richedit::kNumberingArabic;
    l.doc.paragraphs[i].leftIndent = 360;
    l.doc.paragraphs[i].firstIndent = -360;
  }
  // The table's header row with borders and shading.
  for (richedit::RichParagraph& p : l.doc.paragraphs)
    if (p.rowEnd) {
      p.row.cells.resize(3);
      for (richedit::RichCellFormat& c : p.row.cells) {
        c.top.on = c.left.on = c.bottom.on = c.right.on = true;
        c.shaded = true;
        c.shading = RGB(230, 230, 200);
      }
      break;
    }
  l.layout.Layout();
  ui::Rendering r = Render(l.layout, 540, 500, "richlayout.png");
  const ui::Primitive* q = r.FindText("q = 12,5");
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->color, kFormula);
  const ui::Primitive* sigma = nullptr;
  for (const ui::Primitive& p : r.primitives)
    if (p.kind == ui::Primitive::Text && p.face == "Symbol") sigma = &p;
  ASSERT_NE(sigma, nullptr);
  EXPECT_EQ(sigma->text, "s");
  // The wavy line under the error: pixels of the formula colour below the text's baseline.
  const ui::Primitive* w = r.FindText("W = M / x");
  ASSERT_NE(w, nullptr);
  int wavy = 0;
  for (int y = w->bounds.bottom - 6; y < w->bounds.bottom + 3; ++y)
    for (int x = w->bounds.left; x < w->bounds.right; ++x) wavy += r.PixelAt(x, y) == kFormula;
  EXPECT_GT(wavy, (w->bounds.right - w->bounds.left) / 2);
  const RichCaret pic = l.layout.Caret(l.doc.Length() - 1);
  EXPECT_EQ(r.PixelAt(pic.x + 40, pic.y + pic.height - 25), RGB(40, 160, 60));
  EXPECT_EQ(r.PixelAt(pic.x, pic.y + pic.height - 25), RGB(40, 160, 60));  // a stretched picture's edge is sharp
  ASSERT_NE(r.FindText("1."), nullptr);
  ASSERT_NE(r.FindText("2."), nullptr);
  const ui::Primitive* last = r.FindText("Last");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(r.PixelAt(last->bounds.left - 3, last->bounds.top + 2), RGB(230, 230, 200));  // shaded
  EXPECT_EQ(r.PixelAt(10, last->bounds.top + 2), RGB(0, 0, 0));                          // the left border
}

}  // namespace
