// The toolbar control: a row of buttons with images from bitmap strips, separators with a width, check
// buttons, enabled/hidden/pressed states, flat or raised painting, WM_COMMAND to the owner on a click, and a
// tooltip control fed with the mouse messages while TBSTYLE_TOOLTIPS is set.
#include <algorithm>
#include <cstring>

#include "platform/ui/commctrl.h"
#include "platform/ui/detail/controls.h"

namespace ui::detail {

namespace {

constexpr int kTopPad = 2;            // room for the divider line above the buttons
constexpr int kDefaultSepWidth = 8;
constexpr UINT_PTR kLeaveTimer = 1;   // polls the cursor while a button is hot
constexpr UINT kLeavePollMs = 100;

// One toolbar button, built from a TBBUTTON by FromStruct. For a separator, cx carries the width
// and image is 0. str is stored and returned but not drawn.
struct TbButton {
  int image = 0;
  int id = 0;
  BYTE state = TBSTATE_ENABLED;
  BYTE style = TBSTYLE_BUTTON;
  int cx = 0;  // width of a separator or of a button with its own width; 0: the default
  DWORD_PTR data = 0;
  INT_PTR str = 0;
};

// Each toolbar's state: the image size (16x15) and button size (23x22), the image list, the
// tooltip, and the hot and pressed indices, where -1 means none. pressedInside tells whether the
// cursor is still over the pressed button, which decides the sunken look.
struct ToolbarData : ControlData {
  std::vector<TbButton> buttons;
  SIZE bitmap{16, 15};
  SIZE button{23, 22};
  HIMAGELIST images = nullptr;
  // Set only when TB_ADDBITMAP created the list. A list from TB_SETIMAGELIST is never destroyed by
  // the toolbar.
  bool ownImages = false;
  HWND owner = nullptr;  // TB_SETPARENT; the parent when none
  HWND tips = nullptr;
  // Set only for a tooltip made by Tips, which WM_DESTROY then destroys. A tooltip from
  // TB_SETTOOLTIPS is left alone.
  bool ownTips = false;
  int indent = 0;
  int hot = -1;
  int pressed = -1;  // the button the left mouse button went down on
  bool pressedInside = false;
  ~ToolbarData() override {
    if (ownImages && images) ImageList_Destroy(images);
  }
};

bool IsSep(const TbButton& b) { return (b.style & TBSTYLE_SEP) != 0; }
bool Hidden(const TbButton& b) { return (b.state & TBSTATE_HIDDEN) != 0; }
bool Enabled(const TbButton& b) { return (b.state & TBSTATE_ENABLED) != 0; }

int WidthOf(const ToolbarData* d, const TbButton& b) {
  // A hidden item has width 0, so the layout closes up around it.
  if (Hidden(b)) return 0;
  if (IsSep(b)) return b.cx > 0 ? b.cx : kDefaultSepWidth;
  return b.cx > 0 ? b.cx : d->button.cx;
}

// Sums the widths of every earlier item, after the indent, so each call costs O(index). For
// example, with no indent a default button, a separator with cx 0 and another default button make
// the third item {31,2,54,24}.
RECT ItemRect(const ToolbarData* d, int index) {
  int x = d->indent;
  for (int i = 0; i < index; ++i) x += WidthOf(d, d->buttons[static_cast<size_t>(i)]);
  const TbButton& b = d->buttons[static_cast<size_t>(index)];
  return RECT{x, kTopPad, x + WidthOf(d, b), kTopPad + d->button.cy};
}

// The width covers every item, and the height is the button height plus the divider pad.
SIZE MaxSize(const ToolbarData* d) {
  int x = d->indent;
  for (const TbButton& b : d->buttons) x += WidthOf(d, b);
  return SIZE{x, kTopPad + d->button.cy};
}

// With duplicate command ids, the first match wins.
int IndexOfId(const ToolbarData* d, int id) {
  for (size_t i = 0; i < d->buttons.size(); ++i)
    if (d->buttons[i].id == id) return static_cast<int>(i);
  return -1;
}

// The index of the visible button (separators included) under a client point; -1 for none.
int HitTest(const ToolbarData* d, POINT p) {
  for (size_t i = 0; i < d->buttons.size(); ++i) {
    if (Hidden(d->buttons[i])) continue;
    RECT r = ItemRect(d, static_cast<int>(i));
    if (PtInRect(&r, p)) return static_cast<int>(i);
  }
  return -1;
}

// The owner set by TB_SETPARENT is used only while it is still a window; otherwise the parent gets
// the messages.
HWND OwnerOf(HWND h, const ToolbarData* d) { return d->owner && IsWindow(d->owner) ? d->owner : GetParent(h); }

// The tooltip control knows each button by its command id and rectangle; rebuilt after layout changes.
void SyncTools(HWND h, ToolbarData* d) {
  if (!d->tips || !IsWindow(d->tips)) return;
  // Every tool registered for this toolbar is removed, counting down so that each deletion shifts
  // only indices already visited.
  for (LRESULT k = SendMessage(d->tips, TTM_GETTOOLCOUNT, 0, 0) - 1; k >= 0; --k) {
    TOOLINFO ti{};
    ti.cbSize = sizeof(ti);
    if (SendMessage(d->tips, TTM_ENUMTOOLS, static_cast<WPARAM>(k), reinterpret_cast<LPARAM>(&ti)) && ti.hwnd == h)
      SendMessage(d->tips, TTM_DELTOOL, 0, reinterpret_cast<LPARAM>(&ti));
  }
  // Each visible non-separator button becomes one tool, keyed by its command id, over its
  // rectangle, with text to be asked for by callback.
  for (size_t i = 0; i < d->buttons.size(); ++i) {
    const TbButton& b = d->buttons[i];
    if (IsSep(b) || Hidden(b)) continue;
    TOOLINFO t{};
    t.cbSize = sizeof(t);
    t.hwnd = h;
    t.uId = static_cast<UINT_PTR>(b.id);
    t.rect = ItemRect(d, static_cast<int>(i));
    t.lpszText = LPSTR_TEXTCALLBACK;
    SendMessage(d->tips, TTM_ADDTOOL, 0, reinterpret_cast<LPARAM>(&t));
  }
}

// Used after changes to layout or ids. Changes to state alone only invalidate, and the tools keep
// their rectangles.
void Changed(HWND h, ToolbarData* d) {
  SyncTools(h, d);
  InvalidateRect(h, nullptr, TRUE);
}

// The tooltip control of a toolbar with TBSTYLE_TOOLTIPS, made when first needed.
HWND Tips(HWND h, ToolbarData* d) {
  Window* w = W(h);
  if (!w || !(w->style & TBSTYLE_TOOLTIPS)) return nullptr;
  if (d->tips && IsWindow(d->tips)) return d->tips;
  // The tooltip is created lazily with the toolbar as its owner.
  HWND tips = CreateWindowEx(WS_EX_TOPMOST, TOOLTIPS_CLASS, nullptr, WS_POPUP | TTS_ALWAYSTIP, 0, 0, 0, 0, h, nullptr,
                             nullptr, nullptr);
  // Creating a window sends messages, so the data is looked up again. If creation failed, tips
  // stays null and the next call tries again.
  if (!(d = Data<ToolbarData>(h))) return nullptr;
  d->tips = tips;
  d->ownTips = tips != nullptr;
  SyncTools(h, d);
  return tips;
}

// Passes a mouse message on to the tooltip, with the cursor's screen position, so the tooltip can
// time its display. Without TBSTYLE_TOOLTIPS nothing happens.
void Relay(HWND h, ToolbarData* d, UINT msg, WPARAM wp, LPARAM lp) {
  HWND tips = Tips(h, d);
  if (!tips) return;
  MSG m{};
  m.hwnd = h;
  m.message = msg;
  m.wParam = wp;
  m.lParam = lp;
  GetCursorPos(&m.pt);
  SendMessage(tips, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&m));
}

// ---- Images ----

// A disabled image: the shape embossed in the highlight colour with the shadow colour over it.
HBITMAP GreyedCopy(HDC dc, HIMAGELIST il, int image, int cx, int cy) {
  // Renders the image into a 32-bit bitmap and reads its pixels back, to find the dark, opaque
  // parts of the shape.
  HBITMAP src = CreateBitmap(cx, cy, 1, 32, nullptr);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, src);
  ImageList_Draw(il, image, mem, 0, 0, ILD_TRANSPARENT);
  SelectObject(mem, old);
  DeleteDC(mem);
  std::vector<uint32_t> in(static_cast<size_t>(cx) * static_cast<size_t>(cy));
  GetBitmapBits(src, static_cast<LONG>(in.size() * 4), in.data());
  DeleteObject(src);
  auto opaqueDark = [&](int x, int y) {
    if (x < 0 || y < 0 || x >= cx || y >= cy) return false;
    const uint32_t p = in[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)];
    const uint32_t a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    // A pixel counts when its alpha is at least 128 and its weighted brightness (30/59/11) is
    // below 0xC0 scaled by alpha. For example, alpha 200 gives a threshold of 192 * 200 / 255 =
    // 150, so grey 100 counts and white does not.
    return a >= 128 && (r * 30 + g * 59 + b * 11) / 100 < 0xC0 * a / 255;
  };
  auto argb = [](COLORREF c) { return 0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); };
  const uint32_t light = argb(GetSysColor(COLOR_3DHILIGHT)), shadow = argb(GetSysColor(COLOR_3DSHADOW));
  std::vector<uint32_t> out(in.size(), 0);
  for (int y = 0; y < cy; ++y)
    for (int x = 0; x < cx; ++x) {
      uint32_t& o = out[static_cast<size_t>(y) * static_cast<size_t>(cx) + static_cast<size_t>(x)];
      // Dark pixels become the shadow colour. A pixel that is not dark, but whose up-left
      // neighbour is, becomes the highlight, so the shape gets a highlight one pixel down and
      // right. Every other pixel stays fully transparent.
      if (opaqueDark(x, y)) o = shadow;
      else if (opaqueDark(x - 1, y - 1)) o = light;
    }
  return CreateBitmap(cx, cy, 1, 32, out.data());
}

void DrawImage(HDC dc, ToolbarData* d, const TbButton& b, int x, int y) {
  // With no image list, or an index outside it, no image is drawn.
  if (!d->images || b.image < 0 || b.image >= ImageList_GetImageCount(d->images)) return;
  if (Enabled(b)) {
    ImageList_Draw(d->images, b.image, dc, x, y, ILD_TRANSPARENT);
    return;
  }
  // A disabled button builds, blits and frees a greyed bitmap on every paint.
  HBITMAP grey = GreyedCopy(dc, d->images, b.image, d->bitmap.cx, d->bitmap.cy);
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, grey);
  BitBlt(dc, x, y, d->bitmap.cx, d->bitmap.cy, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(grey);
}

// ---- Painting ----

void PaintSeparator(HDC dc, RECT r, bool flat) {
  // Only flat toolbars draw a separator line; raised ones leave an empty gap. The line is 2 pixels
  // wide, centred in the gap.
  if (!flat) return;
  const int x = (r.left + r.right) / 2 - 1;
  RECT line{x, r.top + 1, x + 2, r.bottom - 1};
  DrawEdge(dc, &line, EDGE_ETCHED, BF_LEFT);
}

void PaintButton(HDC dc, ToolbarData* d, int i, RECT r, bool flat) {
  const TbButton& b = d->buttons[static_cast<size_t>(i)];
  const bool enabled = Enabled(b);
  const bool checked = (b.state & TBSTATE_CHECKED) != 0;
  // A button looks pressed when TBSTATE_PRESSED is set, or while it is enabled, held by the mouse,
  // and the cursor is still over it.
  const bool down = (b.state & TBSTATE_PRESSED) || (enabled && d->pressed == i && d->pressedInside);
  const bool hot = enabled && d->hot == i;
  if (checked && !down) {
    // A checked button shows a lighter face, sunken.
    const COLORREF face = GetSysColor(COLOR_BTNFACE), hi = GetSysColor(COLOR_3DHILIGHT);
    FillSolid(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1},
              RGB((GetRValue(face) + GetRValue(hi)) / 2, (GetGValue(face) + GetGValue(hi)) / 2,
                  (GetBValue(face) + GetBValue(hi)) / 2));
  }
  RECT e = r;
  // A raised toolbar always draws a button edge, while a flat one draws it only when the button is
  // hot, pressed or checked.
  if (down || checked) DrawEdge(dc, &e, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT);
  else if (hot || !flat) DrawEdge(dc, &e, flat ? BDR_RAISEDINNER : EDGE_RAISED, BF_RECT);
  const int shift = down || checked ? 1 : 0;
  // The image is centred and, when sunken, moved 1 pixel down and right. For example, a 23x22
  // button and a 16x15 image give an offset of 3,3, or 4,4 when sunken.
  DrawImage(dc, d, b, r.left + (r.right - r.left - d->bitmap.cx) / 2 + shift,
            r.top + (r.bottom - r.top - d->bitmap.cy) / 2 + shift);
}

LRESULT OnPaint(HWND h, ToolbarData* d) {
  return PaintWith(h, [&](HDC dc) {
    Window* w = W(h);
    RECT c = ClientRectOf(*w);
    const bool flat = (w->style & TBSTYLE_FLAT) != 0;
    // TBSTYLE_TRANSPARENT skips the fill, and WM_ERASEBKGND is skipped too, so nothing paints the
    // background.
    if (!(w->style & TBSTYLE_TRANSPARENT)) FillSolid(dc, c, GetSysColor(COLOR_BTNFACE));
    if (!(w->style & CCS_NODIVIDER)) {
      RECT top{c.left, 0, c.right, kTopPad};
      DrawEdge(dc, &top, EDGE_ETCHED, BF_TOP);
    }
    for (size_t i = 0; i < d->buttons.size(); ++i) {
      const TbButton& b = d->buttons[i];
      if (Hidden(b)) continue;
      RECT r = ItemRect(d, static_cast<int>(i));
      // Widths are never negative, so each later item starts further right and the loop can stop
      // at the first one beyond the client area.
      if (r.left >= c.right) break;
      if (IsSep(b)) PaintSeparator(dc, r, flat);
      else PaintButton(dc, d, static_cast<int>(i), r, flat);
    }
  });
}

// ---- Mouse ----

void SetHot(HWND h, ToolbarData* d, int hot) {
  // The timer runs while any button is hot, so the highlight is cleared when the cursor leaves the
  // window without another WM_MOUSEMOVE reaching the toolbar.
  if (hot == d->hot) return;
  d->hot = hot;
  if (hot >= 0) SetTimer(h, kLeaveTimer, kLeavePollMs, nullptr);
  else KillTimer(h, kLeaveTimer);
  InvalidateRect(h, nullptr, TRUE);
}

int ClickableAt(const ToolbarData* d, POINT p) {
  const int i = HitTest(d, p);
  if (i < 0) return -1;
  const TbButton& b = d->buttons[static_cast<size_t>(i)];
  // Separators and disabled buttons never count as clickable.
  return IsSep(b) || !Enabled(b) ? -1 : i;
}

LRESULT OnMouseMove(HWND h, ToolbarData* d, WPARAM wp, LPARAM lp) {
  POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  const int at = ClickableAt(d, p);
  // While a button is held, the toolbar repaints only when the cursor crosses that button's edge.
  if (d->pressed >= 0) {
    const bool inside = at == d->pressed;
    if (inside != d->pressedInside) {
      d->pressedInside = inside;
      InvalidateRect(h, nullptr, TRUE);
    }
  }
  // A raised toolbar keeps its hot button fixed during a press, while a flat one keeps tracking.
  if ((W(h)->style & TBSTYLE_FLAT) || d->pressed < 0) SetHot(h, d, at);
  Relay(h, d, WM_MOUSEMOVE, wp, lp);
  return 0;
}

LRESULT OnLButtonDown(HWND h, ToolbarData* d, WPARAM wp, LPARAM lp) {
  // The tooltip hears the press first. Its handling may run other code, so the data is looked up
  // again.
  Relay(h, d, WM_LBUTTONDOWN, wp, lp);
  if (!(d = Data<ToolbarData>(h))) return 0;
  const int at = ClickableAt(d, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
  if (at < 0) return 0;
  d->pressed = at;
  d->pressedInside = true;
  // The capture makes WM_LBUTTONUP arrive even if the button is released outside the toolbar. A
  // double click is treated the same as a press.
  SetCapture(h);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

// A check button toggles (a button of a check group becomes the checked one of its group).
void Toggle(ToolbarData* d, int i) {
  TbButton& b = d->buttons[static_cast<size_t>(i)];
  if (!(b.style & TBSTYLE_CHECK)) return;
  // A plain check button just flips its checked bit.
  if ((b.style & TBSTYLE_GROUP) == 0) {
    b.state ^= TBSTATE_CHECKED;
    return;
  }
  auto inGroup = [&](size_t k) { return !IsSep(d->buttons[k]) && (d->buttons[k].style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP; };
  // A group is the run of adjacent non-separator buttons with every TBSTYLE_CHECKGROUP bit set.
  // The scan spreads out from i; for example, with buttons 2 to 4 in a group and a click on 3, s =
  // 2 and e = 5. All are unchecked and then i is checked, so clicking an already checked group
  // button leaves it checked.
  size_t s = static_cast<size_t>(i), e = s + 1;
  while (s > 0 && inGroup(s - 1)) --s;
  while (e < d->buttons.size() && inGroup(e)) ++e;
  for (size_t k = s; k < e; ++k) d->buttons[k].state &= static_cast<BYTE>(~TBSTATE_CHECKED);
  b.state |= TBSTATE_CHECKED;
}

LRESULT OnLButtonUp(HWND h, ToolbarData* d, WPARAM wp, LPARAM lp) {
  Relay(h, d, WM_LBUTTONUP, wp, lp);
  if (!(d = Data<ToolbarData>(h)) || d->pressed < 0) return 0;
  const int i = d->pressed;
  // The press is cleared before ReleaseCapture, because that sends WM_CAPTURECHANGED, and its
  // handler then finds nothing to cancel.
  d->pressed = -1;
  d->pressedInside = false;
  if (GetCapture() == h) ReleaseCapture();
  if (!(d = Data<ToolbarData>(h))) return 0;
  InvalidateRect(h, nullptr, TRUE);
  // The command fires only when the button is released over the same clickable button that was
  // pressed. The bound check covers buttons deleted during the press.
  if (i >= static_cast<int>(d->buttons.size()) || ClickableAt(d, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) != i)
    return 0;
  // The toggle happens before WM_COMMAND, so the owner already sees the new checked state.
  Toggle(d, i);
  const int id = d->buttons[static_cast<size_t>(i)].id;
  SendMessage(OwnerOf(h, d), WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(h));
  return 0;
}

LRESULT OnTimer(HWND h, ToolbarData* d, WPARAM id) {
  if (id != kLeaveTimer) return 0;
  POINT p;
  GetCursorPos(&p);
  RECT r;
  GetWindowRect(h, &r);
  // The cursor is compared with the window rectangle in screen coordinates. The hot button is kept
  // while the mouse button is held.
  if (!PtInRect(&r, p) && d->pressed < 0) SetHot(h, d, -1);
  return 0;
}

// ---- Buttons ----

TbButton FromStruct(const TBBUTTON& t) {
  TbButton b;
  b.image = t.iBitmap;
  b.id = t.idCommand;
  b.state = t.fsState;
  b.style = t.fsStyle;
  b.data = t.dwData;
  b.str = t.iString;
  // For a separator, iBitmap is read as its width, where 0 means the default of 8.
  if (IsSep(b)) {
    b.cx = t.iBitmap;
    b.image = 0;
  }
  return b;
}

LRESULT OnInsert(HWND h, ToolbarData* d, int at, const TBBUTTON* t, int n) {
  if (!t || n < 0) return FALSE;
  // A position out of range appends. The n buttons keep their order starting at that position.
  if (at < 0 || at > static_cast<int>(d->buttons.size())) at = static_cast<int>(d->buttons.size());
  for (int k = 0; k < n; ++k) d->buttons.insert(d->buttons.begin() + at + k, FromStruct(t[k]));
  // Insertion shifts indices, so the hot button is cleared and the tools are rebuilt.
  d->hot = -1;
  Changed(h, d);
  return TRUE;
}

LRESULT OnDelete(HWND h, ToolbarData* d, int i) {
  if (i < 0 || i >= static_cast<int>(d->buttons.size())) return FALSE;
  d->buttons.erase(d->buttons.begin() + i);
  d->hot = -1;
  if (d->pressed == i) d->pressed = -1;
  Changed(h, d);
  return TRUE;
}

LRESULT OnGetButton(ToolbarData* d, int i, TBBUTTON* t) {
  if (!t || i < 0 || i >= static_cast<int>(d->buttons.size())) return FALSE;
  const TbButton& b = d->buttons[static_cast<size_t>(i)];
  *t = TBBUTTON{};
  // This is the reverse of FromStruct, so a separator reports its width in iBitmap.
  t->iBitmap = IsSep(b) ? b.cx : b.image;
  t->idCommand = b.id;
  t->fsState = b.state;
  t->fsStyle = b.style;
  t->dwData = b.data;
  t->iString = b.str;
  return TRUE;
}

// Sets (on) or clears a state bit of the button with the command id.
LRESULT SetStateBit(HWND h, ToolbarData* d, int id, BYTE bit, bool on) {
  const int i = IndexOfId(d, id);
  if (i < 0) return FALSE;
  TbButton& b = d->buttons[static_cast<size_t>(i)];
  const BYTE old = b.state;
  // Checking a button of a check group goes through Toggle, so the other buttons of its group are
  // unchecked first.
  if (bit == TBSTATE_CHECKED && on && (b.style & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP) Toggle(d, i);
  b.state = static_cast<BYTE>(on ? (b.state | bit) : (b.state & ~bit));
  // Disabling the hot button clears the hot state, because a disabled button cannot be hot.
  if (bit == TBSTATE_ENABLED && !on && d->hot == i) d->hot = -1;
  // Only a change in the hidden bit alters the layout, so only then are the tools rebuilt.
  if (bit == TBSTATE_HIDDEN && old != b.state) Changed(h, d);
  else InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT IsStateBit(ToolbarData* d, int id, BYTE bit) {
  const int i = IndexOfId(d, id);
  return i >= 0 && (d->buttons[static_cast<size_t>(i)].state & bit) ? TRUE : FALSE;
}

LRESULT OnGetButtonInfo(ToolbarData* d, WPARAM wp, TBBUTTONINFO* bi) {
  if (!bi) return -1;
  // wp is a command id, or an index with TBIF_BYINDEX. Returns the index found, or -1.
  const int i = (bi->dwMask & TBIF_BYINDEX) ? static_cast<int>(wp) : IndexOfId(d, static_cast<int>(wp));
  if (i < 0 || i >= static_cast<int>(d->buttons.size())) return -1;
  const TbButton& b = d->buttons[static_cast<size_t>(i)];
  if (bi->dwMask & TBIF_COMMAND) bi->idCommand = b.id;
  if (bi->dwMask & TBIF_IMAGE) bi->iImage = b.image;
  if (bi->dwMask & TBIF_STATE) bi->fsState = b.state;
  if (bi->dwMask & TBIF_STYLE) bi->fsStyle = b.style;
  if (bi->dwMask & TBIF_LPARAM) bi->lParam = b.data;
  // TBIF_SIZE reports the width actually laid out, including the defaults.
  if (bi->dwMask & TBIF_SIZE) bi->cx = static_cast<WORD>(WidthOf(d, b));
  // No text is stored for buttons, so TBIF_TEXT always yields an empty string.
  if ((bi->dwMask & TBIF_TEXT) && bi->pszText && bi->cchText > 0) bi->pszText[0] = 0;
  return i;
}

LRESULT OnSetButtonInfo(HWND h, ToolbarData* d, WPARAM wp, const TBBUTTONINFO* bi) {
  if (!bi) return FALSE;
  const int i = (bi->dwMask & TBIF_BYINDEX) ? static_cast<int>(wp) : IndexOfId(d, static_cast<int>(wp));
  if (i < 0 || i >= static_cast<int>(d->buttons.size())) return FALSE;
  TbButton& b = d->buttons[static_cast<size_t>(i)];
  if (bi->dwMask & TBIF_COMMAND) b.id = bi->idCommand;
  if (bi->dwMask & TBIF_IMAGE) b.image = bi->iImage;
  if (bi->dwMask & TBIF_STATE) b.state = bi->fsState;
  if (bi->dwMask & TBIF_STYLE) b.style = bi->fsStyle;
  if (bi->dwMask & TBIF_LPARAM) b.data = bi->lParam;
  // For a separator cx is its width, and for a button it overrides the default width; 0 restores
  // the default.
  if (bi->dwMask & TBIF_SIZE) b.cx = bi->cx;
  if (d->hot == i) d->hot = -1;
  Changed(h, d);
  return TRUE;
}

LRESULT OnAddBitmap(HWND h, ToolbarData* d, int count, const TBADDBITMAP* ab) {
  if (!ab) return -1;
  // With an hInst, nID names a bitmap resource that is loaded here and deleted once added. Without
  // one, nID is the caller's HBITMAP, which is not deleted.
  HBITMAP bmp = ab->hInst ? LoadBitmap(nullptr, MAKEINTRESOURCE(ab->nID)) : reinterpret_cast<HBITMAP>(ab->nID);
  if (!bmp) return -1;
  if (!d->images) {
    // The list is created on first use at the current bitmap size, and the toolbar owns it.
    d->images = ImageList_Create(d->bitmap.cx, d->bitmap.cy, ILC_COLOR32, std::max(count, 1), 4);
    d->ownImages = true;
  }
  const int before = ImageList_GetImageCount(d->images);
  int first = ImageList_Add(d->images, bmp, nullptr);
  if (ab->hInst) DeleteObject(bmp);
  if (first < 0) return -1;
  // Exactly `count` images when the strip holds more.
  if (count > 0 && ImageList_GetImageCount(d->images) > before + count)
    ImageList_SetImageCount(d->images, static_cast<UINT>(before + count));
  InvalidateRect(h, nullptr, TRUE);
  // Returns the index of the first image added.
  return first;
}

LRESULT OnSetImageList(HWND h, ToolbarData* d, HIMAGELIST il) {
  // The previous list is returned only if the caller supplied it. An owned list is destroyed and 0
  // is returned.
  HIMAGELIST old = d->ownImages ? nullptr : d->images;
  if (d->ownImages && d->images) ImageList_Destroy(d->images);
  d->images = il;
  d->ownImages = false;
  InvalidateRect(h, nullptr, TRUE);
  return reinterpret_cast<LRESULT>(old);
}

LRESULT OnSetBitmapSize(ToolbarData* d, LPARAM lp) {
  // The size cannot change once the list holds images. A zero component becomes 1.
  if (d->images && ImageList_GetImageCount(d->images) > 0) return FALSE;
  d->bitmap = SIZE{std::max(1, static_cast<int>(LOWORD(lp))), std::max(1, static_cast<int>(HIWORD(lp)))};
  // An empty owned list is discarded so that the next TB_ADDBITMAP creates one at the new size.
  if (d->ownImages && d->images) {
    ImageList_Destroy(d->images);
    d->images = nullptr;
    d->ownImages = false;
  }
  return TRUE;
}

LRESULT OnSetButtonSize(HWND h, ToolbarData* d, LPARAM lp) {
  // A zero component keeps the current value. The tools are rebuilt because every rectangle moves.
  if (LOWORD(lp) > 0) d->button.cx = LOWORD(lp);
  if (HIWORD(lp) > 0) d->button.cy = HIWORD(lp);
  Changed(h, d);
  return TRUE;
}

LRESULT OnGetRect(ToolbarData* d, int i, RECT* r) {
  // A hidden button has no rectangle and gives FALSE.
  if (!r || i < 0 || i >= static_cast<int>(d->buttons.size()) || Hidden(d->buttons[static_cast<size_t>(i)])) return FALSE;
  *r = ItemRect(d, i);
  return TRUE;
}

LRESULT OnAutoSize(HWND h, ToolbarData* d) {
  Window* w = W(h);
  HWND parent = GetParent(h);
  if (!w || !parent || (w->style & CCS_NORESIZE)) return 0;
  RECT pc;
  GetClientRect(parent, &pc);
  const SIZE s = MaxSize(d);
  const int y = (w->style & CCS_NOMOVEY) ? w->rect.top : 0;
  // The toolbar is stretched across the parent's client width at the height from MaxSize, 24 with
  // the default sizes. It goes to the top unless CCS_NOMOVEY keeps its current top.
  SetWindowPos(h, nullptr, 0, y, pc.right, s.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  return 0;
}

LRESULT OnDestroy(HWND h, ToolbarData* d) {
  // Only a tooltip the toolbar created is destroyed. The field is cleared first, so messages sent
  // during the destruction cannot reach it through the toolbar.
  HWND tips = d->ownTips ? d->tips : nullptr;
  d->tips = nullptr;
  if (tips && IsWindow(tips)) DestroyWindow(tips);
  return DefWindowProc(h, WM_DESTROY, 0, 0);
}

// Command and notify messages that arrive at the toolbar go to its owner. This lets the owner
// answer, for example, the tooltip's requests for the text of tools added with LPSTR_TEXTCALLBACK.
LRESULT Forward(HWND h, ToolbarData* d, UINT msg, WPARAM wp, LPARAM lp) {
  HWND owner = OwnerOf(h, d);
  return owner ? SendMessage(owner, msg, wp, lp) : 0;
}

}  // namespace

LRESULT ToolbarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ToolbarData* d = Data<ToolbarData>(h);
  // wp means different things by message: a count for TB_ADDBUTTONS, a position for
  // TB_INSERTBUTTON, an index for TB_DELETEBUTTON, TB_GETBUTTON, TB_GETITEMRECT and TB_SETCMDID,
  // and a command id for most others.
  const int id = static_cast<int>(wp);
  switch (msg) {
    // The size of TBBUTTON is taken as known, so this message is accepted and ignored.
    case TB_BUTTONSTRUCTSIZE: return 0;
    case TB_ADDBUTTONS: return OnInsert(h, d, -1, reinterpret_cast<const TBBUTTON*>(lp), id);
    case TB_INSERTBUTTON: return OnInsert(h, d, id, reinterpret_cast<const TBBUTTON*>(lp), 1);
    case TB_DELETEBUTTON: return OnDelete(h, d, id);
    case TB_GETBUTTON: return OnGetButton(d, id, reinterpret_cast<TBBUTTON*>(lp));
    case TB_BUTTONCOUNT: return static_cast<LRESULT>(d->buttons.size());
    case TB_COMMANDTOINDEX: return IndexOfId(d, id);
    case TB_ENABLEBUTTON: return SetStateBit(h, d, id, TBSTATE_ENABLED, LOWORD(lp) != 0);
    case TB_CHECKBUTTON: return SetStateBit(h, d, id, TBSTATE_CHECKED, LOWORD(lp) != 0);
    case TB_PRESSBUTTON: return SetStateBit(h, d, id, TBSTATE_PRESSED, LOWORD(lp) != 0);
    case TB_HIDEBUTTON: return SetStateBit(h, d, id, TBSTATE_HIDDEN, LOWORD(lp) != 0);
    case TB_INDETERMINATE: return SetStateBit(h, d, id, TBSTATE_INDETERMINATE, LOWORD(lp) != 0);
    case TB_MARKBUTTON: return SetStateBit(h, d, id, TBSTATE_MARKED, LOWORD(lp) != 0);
    case TB_ISBUTTONENABLED: return IsStateBit(d, id, TBSTATE_ENABLED);
    case TB_ISBUTTONCHECKED: return IsStateBit(d, id, TBSTATE_CHECKED);
    case TB_ISBUTTONPRESSED: return IsStateBit(d, id, TBSTATE_PRESSED);
    case TB_ISBUTTONHIDDEN: return IsStateBit(d, id, TBSTATE_HIDDEN);
    case TB_ISBUTTONINDETERMINATE: return IsStateBit(d, id, TBSTATE_INDETERMINATE);
    case TB_SETSTATE: {
      const int i = IndexOfId(d, id);
      if (i < 0) return FALSE;
      // TB_SETSTATE replaces the whole state byte. The tools are rebuilt only if the hidden bit
      // differs between the old and the new state.
      const bool hid = (d->buttons[static_cast<size_t>(i)].state ^ LOWORD(lp)) & TBSTATE_HIDDEN;
      d->buttons[static_cast<size_t>(i)].state = static_cast<BYTE>(LOWORD(lp));
      if (hid) Changed(h, d);
      else InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TB_GETSTATE: {
      const int i = IndexOfId(d, id);
      return i < 0 ? -1 : d->buttons[static_cast<size_t>(i)].state;
    }
    case TB_GETITEMRECT: return OnGetRect(d, id, reinterpret_cast<RECT*>(lp));
    // TB_GETRECT finds the button by command id, while TB_GETITEMRECT takes an index.
    case TB_GETRECT: return OnGetRect(d, IndexOfId(d, id), reinterpret_cast<RECT*>(lp));
    case TB_GETBUTTONINFO: return OnGetButtonInfo(d, wp, reinterpret_cast<TBBUTTONINFO*>(lp));
    case TB_SETBUTTONINFO: return OnSetButtonInfo(h, d, wp, reinterpret_cast<const TBBUTTONINFO*>(lp));
    case TB_SETCMDID:
      if (id < 0 || id >= static_cast<int>(d->buttons.size())) return FALSE;
      d->buttons[static_cast<size_t>(id)].id = static_cast<int>(lp);
      // The tools are keyed by command id, so changing an id rebuilds them.
      SyncTools(h, d);
      return TRUE;
    case TB_CHANGEBITMAP: {
      const int i = IndexOfId(d, id);
      if (i < 0) return FALSE;
      d->buttons[static_cast<size_t>(i)].image = static_cast<int>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case TB_GETBITMAP: {
      const int i = IndexOfId(d, id);
      return i < 0 ? -1 : d->buttons[static_cast<size_t>(i)].image;
    }
    case TB_ADDBITMAP: return OnAddBitmap(h, d, id, reinterpret_cast<const TBADDBITMAP*>(lp));
    case TB_SETIMAGELIST: return OnSetImageList(h, d, reinterpret_cast<HIMAGELIST>(lp));
    case TB_GETIMAGELIST: return reinterpret_cast<LRESULT>(d->images);
    case TB_SETBITMAPSIZE: return OnSetBitmapSize(d, lp);
    case TB_SETBUTTONSIZE: return OnSetButtonSize(h, d, lp);
    case TB_GETBUTTONSIZE: return MAKELONG(d->button.cx, d->button.cy);
    // Accepted without effect; widths come only from TB_SETBUTTONSIZE and TBIF_SIZE.
    case TB_SETBUTTONWIDTH: return TRUE;
    case TB_AUTOSIZE: return OnAutoSize(h, d);
    case TB_GETMAXSIZE:
      if (!lp) return FALSE;
      *reinterpret_cast<SIZE*>(lp) = MaxSize(d);
      return TRUE;
    case TB_SETINDENT: d->indent = id; Changed(h, d); return TRUE;
    case TB_GETROWS: return 1;
    case TB_SETROWS: return 0;
    case TB_GETHOTITEM: return d->hot;
    case TB_SETHOTITEM: {
      const int old = d->hot;
      // An index out of range clears the hot button. Returns the previous hot index.
      SetHot(h, d, id >= 0 && id < static_cast<int>(d->buttons.size()) ? id : -1);
      return old;
    }
    // Toolbar styles live in the low word of the window style; TB_SETSTYLE keeps the high word of
    // window bits.
    case TB_GETSTYLE: return static_cast<LRESULT>(w->style & 0xFFFF);
    case TB_SETSTYLE:
      SetWindowLong(h, GWL_STYLE, static_cast<LONG>((w->style & 0xFFFF0000u) | (static_cast<DWORD>(lp) & 0xFFFF)));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case TB_GETTOOLTIPS: return reinterpret_cast<LRESULT>(Tips(h, d));
    case TB_SETTOOLTIPS:
      // A tooltip supplied by the caller is not owned and is not destroyed with the toolbar.
      d->tips = reinterpret_cast<HWND>(wp);
      d->ownTips = false;
      SyncTools(h, d);
      return 0;
    case TB_SETPARENT: {
      // Returns the owner in effect before the call, which may be the parent.
      HWND old = OwnerOf(h, d);
      d->owner = reinterpret_cast<HWND>(wp);
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_SETFONT: {
      LRESULT r = DefWindowProc(h, msg, wp, lp);
      InvalidateRect(h, nullptr, TRUE);
      return r;
    }
    case WM_GETFONT: return reinterpret_cast<LRESULT>(WindowFont(h));
    case WM_COMMAND:
    case WM_NOTIFY:
    case WM_NOTIFYFORMAT: return Forward(h, d, msg, wp, lp);
    case WM_MOUSEMOVE: return OnMouseMove(h, d, wp, lp);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: return OnLButtonDown(h, d, wp, lp);
    case WM_LBUTTONUP: return OnLButtonUp(h, d, wp, lp);
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      Relay(h, d, msg, wp, lp);
      return DefWindowProc(h, msg, wp, lp);
    case WM_CAPTURECHANGED:
      // lp names the window gaining the capture. Losing it to any other window cancels the press,
      // so a later button-up fires no command.
      if (d->pressed >= 0 && reinterpret_cast<HWND>(lp) != h) {
        d->pressed = -1;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case WM_TIMER: return OnTimer(h, d, wp);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h, d);
    case WM_DESTROY: return OnDestroy(h, d);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace ui::detail
