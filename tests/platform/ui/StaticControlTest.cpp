// The static control: every message it handles, with what it answers and what its parent hears.
#include <algorithm>

#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::ControlCase;

// Fixture for the "Static" window class. The two code-name pairs let each case write what the
// parent heard as text, such as "STN_CLICKED STN_DBLCLK".
class StaticControlTest : public uitest::ControlTest {
 protected:
  StaticControlTest() : ControlTest("Static", {{STN_CLICKED, "STN_CLICKED"}, {STN_DBLCLK, "STN_DBLCLK"}}, {}) {}
};

// Parameters that are left out are zero, so the mouse messages sent through this helper carry the
// point (0,0).
LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }

TEST_F(StaticControlTest, Messages) {
  // Each case gives a rule, the style bits of the static, an action that returns text, the text it
  // must return, and what the parent must have heard. Check runs each case.
  const ControlCase cases[] = {
      {"SS_NOTIFY tells the parent of clicks and double clicks", SS_NOTIFY,
       [](HWND h) { Send(h, WM_LBUTTONDOWN); Send(h, WM_LBUTTONDBLCLK); return Num(Send(h, WM_NCHITTEST)); }, Num(HTCLIENT), "STN_CLICKED STN_DBLCLK"},
      {"without SS_NOTIFY a static is transparent to the mouse and silent", 0,
       [](HWND h) { Send(h, WM_LBUTTONDOWN); Send(h, WM_LBUTTONDBLCLK); return Num(Send(h, WM_NCHITTEST)); }, Num(HTTRANSPARENT), ""},
      {"a static is static to the dialog manager", 0, [](HWND h) { return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_STATIC), ""},
      {"STM_SETIMAGE gives the old image, STM_GETIMAGE the new", SS_BITMAP,
       [](HWND h) {
         // A 4x4 32-bit bitmap made without initial bits. The first STM_SETIMAGE answers "0"
         // because no image was set before, and the handle comparison adds "1", giving "01".
         HBITMAP b = CreateBitmap(4, 4, 1, 32, nullptr);
         std::string s = Num(Send(h, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(b)));
         s += Num(Send(h, STM_GETIMAGE, IMAGE_BITMAP) == reinterpret_cast<LRESULT>(b));
         // The parent is rendered while the static still holds the bitmap, so the image painting
         // path runs.
         ui::RenderWindow(GetParent(h));
         // The static lets go of the bitmap before DeleteObject, so it never holds a handle to a
         // deleted object.
         Send(h, STM_SETIMAGE, IMAGE_BITMAP, 0);
         DeleteObject(b);
         return s;
       },
       "01", ""},
      {"STM_SETICON takes the icon in wp, STM_GETICON gives it", SS_ICON,
       [](HWND h) {
         // A shared system icon, so it is not destroyed afterwards.
         HICON i = LoadIcon(nullptr, IDI_APPLICATION);
         Send(h, STM_SETICON, reinterpret_cast<WPARAM>(i));
         ui::RenderWindow(GetParent(h));
         return Num(Send(h, STM_GETICON) == reinterpret_cast<LRESULT>(i));
       },
       "1", ""},
      {"WM_ERASEBKGND is left to the painting", 0, [](HWND h) { return Num(Send(h, WM_ERASEBKGND)); }, "1", ""},
      {"an owner-drawn static asks its parent to draw it", SS_OWNERDRAW, [](HWND h) { ui::RenderWindow(GetParent(h)); return std::string(); }, "",
       "WM_DRAWITEM"},
  };
  Check(cases);
}

TEST_F(StaticControlTest, PaintingShowsTextsAndDrawsFramesAndLines) {
  // Each text style must paint "Label" somewhere in the parent's rendering. The streamed kind
  // names the failing style.
  const DWORD kinds[] = {SS_LEFT, SS_CENTER, SS_RIGHT, SS_SIMPLE, SS_LEFTNOWORDWRAP, SS_LEFT | SS_SUNKEN, SS_LEFT | SS_ENDELLIPSIS};
  for (DWORD kind : kinds) {
    HWND h = Make(kind, 120, 24, "Label");
    EXPECT_NE(ui::RenderWindow(m_parent).FindText("Label"), nullptr) << kind;
    // Each static is destroyed before the next one is made, so a later search cannot find an
    // earlier static's text.
    DestroyWindow(h);
  }
  // Shape styles draw no window text, so "Label" must be absent, yet at least one primitive must
  // belong to the static's own window.
  const DWORD shapes[] = {SS_ETCHEDHORZ, SS_ETCHEDVERT, SS_ETCHEDFRAME, SS_BLACKRECT, SS_GRAYFRAME, SS_WHITERECT};
  for (DWORD kind : shapes) {
    HWND h = Make(kind, 120, 24, "Label");
    ui::Rendering r = ui::RenderWindow(m_parent);
    EXPECT_EQ(r.FindText("Label"), nullptr) << kind;
    EXPECT_TRUE(std::any_of(r.primitives.begin(), r.primitives.end(), [h](const ui::Primitive& p) { return p.window == h; })) << kind;
    DestroyWindow(h);
  }
}

}  // namespace
