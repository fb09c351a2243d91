// The standard controls: buttons, static texts, edits, list boxes, combo boxes (with their edit child),
// scroll bars and progress bars. Each draws itself through its device context.
#include <algorithm>
#include <cstring>

#include "platform/ui/detail/gdi.h"
#include "platform/win/codepage.h"

namespace uiimpl {

// Returns the text color to paint with and, through brush, the background brush. It first sends
// the WM_CTLCOLOR* message to the parent with the device context in wParam and the control in
// lParam, so the parent can set colors on the context and return a brush. If there is no parent or
// it returns null, DefWindowProc of the control itself is asked with the same message. The color
// is read from the context after that, so the parent's SetTextColor takes effect.
static COLORREF CtlColor(HWND h, HDC dc, UINT msg, HBRUSH* brush) {
  Window* w = W(h);
  HBRUSH b = nullptr;
  if (w && w->parent) b = reinterpret_cast<HBRUSH>(SendMessage(w->parent, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  if (!b) b = reinterpret_cast<HBRUSH>(DefWindowProc(h, msg, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(h)));
  if (brush) *brush = b;
  return GetTextColor(dc);
}

// ---- Button ----

struct ButtonData : ControlData {
  // Check state: clicks on auto buttons cycle it through 0, 1 and 2, and BM_SETCHECK stores the
  // low two bits of wParam; painting treats any non-zero value as checked.
  UINT check = 0;
  // True from a mouse press or Space press until release, capture loss or focus loss; it draws the
  // button pushed and gates whether a release counts as a click.
  bool pushed = false;
  bool focused = false;
  // Bitmap set by BM_SETIMAGE, drawn only for push-like buttons with BS_BITMAP; BM_SETIMAGE hands
  // the previous handle back to the caller without deleting it.
  HANDLE image = nullptr;
};

// Only the bits under BS_TYPEMASK, so modifier styles such as BS_PUSHLIKE, BS_BITMAP, BS_LEFTTEXT
// and BS_NOTIFY never change the type seen here.
static UINT BType(Window* w) { return w->style & BS_TYPEMASK; }

// Runs the effect of one click: auto types update their own check state first, then the button is
// repainted and BN_CLICKED is raised, so a parent reading BM_GETCHECK in its handler already sees
// the new state. Plain check boxes, radio buttons and push buttons only repaint and notify.
static void ButtonClicked(HWND h) {
  Window* w = W(h);
  if (!w) return;
  ButtonData* d = Data<ButtonData>(h);
  switch (BType(w)) {
    // Toggles between 0 and 1; a state of 2 set through BM_SETCHECK becomes 0.
    case BS_AUTOCHECKBOX: d->check = d->check ? 0 : 1; break;
    // Cycles 0, 1, 2, 0.
    case BS_AUTO3STATE: d->check = (d->check + 1) % 3; break;
    case BS_AUTORADIOBUTTON: {
      d->check = 1;
      // Uncheck the other auto radio buttons of the group.
      HWND parent = w->parent;
      if (Window* p = W(parent)) {
        auto& kids = p->children;
        auto pos = std::find(kids.begin(), kids.end(), h);
        if (pos != kids.end()) {
          // s walks back to the nearest sibling with WS_GROUP (or index 0) and stays at i if the
          // clicked button has WS_GROUP itself; e walks forward to the next WS_GROUP sibling,
          // exclusive. Example: children A(WS_GROUP), B, C, D(WS_GROUP), click on C at i = 2: s
          // goes 2, 1, 0 and stops at A, e stops at 3, so A and B are cleared and D keeps its
          // state.
          size_t i = static_cast<size_t>(pos - kids.begin()), s = i, e = i + 1;
          while (s > 0 && !(W(kids[s])->style & WS_GROUP)) --s;
          while (e < kids.size() && !(W(kids[e])->style & WS_GROUP)) ++e;
          for (size_t k = s; k < e; ++k) {
            if (kids[k] == h) continue;
            Window* o = W(kids[k]);
            // Only auto radio buttons of the Button class in the range are unchecked; plain radio
            // buttons, check boxes and other controls in the group keep their state.
            if (o && IsClass(kids[k], "Button") && BType(o) == BS_AUTORADIOBUTTON) {
              Data<ButtonData>(kids[k])->check = 0;
              InvalidateRect(kids[k], nullptr, TRUE);
            }
          }
        }
      }
      break;
    }
  }
  InvalidateRect(h, nullptr, TRUE);
  NotifyParentCommand(h, BN_CLICKED);
}

// Draws one of four looks chosen by type: owner-drawn, group box, push-like, or check box and
// radio button with a label.
static void PaintButton(HWND h, HDC dc) {
  Window* w = W(h);
  ButtonData* d = Data<ButtonData>(h);
  RECT r = ClientRectOf(*w);
  const bool disabled = (w->style & WS_DISABLED) != 0;
  HFONT font = WindowFont(h);
  const UINT type = BType(w);
  // Owner-drawn buttons draw nothing here; the parent receives WM_DRAWITEM with the whole client
  // rectangle and the pushed, disabled and focus states.
  if (type == BS_OWNERDRAW) {
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(w->id);
    dis.itemAction = ODA_DRAWENTIRE;
    dis.itemState = (d->pushed ? ODS_SELECTED : 0) | (disabled ? ODS_DISABLED : 0) | (GetFocus() == h ? ODS_FOCUS : 0);
    dis.hwndItem = h;
    dis.hDC = dc;
    dis.rcItem = r;
    if (w->parent) SendMessage(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
    return;
  }
  const COLORREF text = GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT);
  if (type == BS_GROUPBOX) {
    // The etched frame starts half a font height down so its top line runs through the middle of
    // the caption. The caption area is then filled with the button face color to cut a gap into
    // the line. Example: font height 16 and text width 40 give a frame from r.top + 8, and a gap
    // from r.left + 8 to r.left + 52 with the text 2 pixels further in.
    const int th = FontHeight(font);
    RECT frame{r.left, r.top + th / 2, r.right, r.bottom};
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    if (!w->text.empty()) {
      const int tw = TextWidth(font, w->text) + 4;
      RECT tr{r.left + 8, r.top, r.left + 8 + tw, r.top + th};
      FillSolid(dc, tr, GetSysColor(COLOR_BTNFACE));
      DrawTextIn(dc, w->text, RECT{tr.left + 2, tr.top, tr.right, tr.bottom}, DT_SINGLELINE | DT_LEFT, text, font);
    }
    return;
  }
  // Check boxes and radio buttons with BS_PUSHLIKE take this branch too, and then a non-zero check
  // state draws them pressed.
  if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || (w->style & BS_PUSHLIKE)) {
    RECT b = r;
    // The default button gets a one-pixel window-frame border, and the face is drawn one pixel
    // inside it.
    if (type == BS_DEFPUSHBUTTON) {
      HBRUSH fr = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
      FrameRect(dc, &b, fr);
      DeleteObject(fr);
      InflateRect(&b, -1, -1);
    }
    DrawFrameControl(dc, &b, DFC_BUTTON, DFCS_BUTTONPUSH | ((d->pushed || d->check) ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0));
    if (d->image && (w->style & BS_BITMAP)) {
      BITMAP bm{};
      GetObject(d->image, sizeof(bm), &bm);
      HDC mem = CreateCompatibleDC(dc);
      HGDIOBJ old = SelectObject(mem, d->image);
      // The bitmap is centred by the client size. Example: client 80 by 24 and a 16 by 16 bitmap
      // give position (32, 4).
      BitBlt(dc, (r.right - bm.bmWidth) / 2, (r.bottom - bm.bmHeight) / 2, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
      SelectObject(mem, old);
      DeleteDC(mem);
    } else {
      RECT tr = r;
      // Text of a pressed button moves one pixel right and down.
      if (d->pushed) OffsetRect(&tr, 1, 1);
      DrawTextIn(dc, w->text, tr, DT_SINGLELINE | DT_CENTER | DT_VCENTER, text, font);
    }
    if (GetFocus() == h) {
      RECT f = r;
      InflateRect(&f, -4, -4);
      DrawFocusRect(dc, &f);
    }
    return;
  }
  // Check boxes and radio buttons.
  const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
  const bool left = (w->style & BS_LEFTTEXT) != 0;
  // The box is 13 pixels wide, on the left, or on the right with BS_LEFTTEXT; the label keeps 17
  // pixels free on that side, the box plus a 4-pixel gap.
  RECT box{left ? r.right - 13 : r.left, r.top, left ? r.right : r.left + 13, r.bottom};
  UINT st = (radio ? DFCS_BUTTONRADIO : DFCS_BUTTONCHECK) | (d->check ? DFCS_CHECKED : 0) | (disabled ? DFCS_INACTIVE : 0) |
            (d->pushed ? DFCS_PUSHED : 0);
  DrawFrameControl(dc, &box, DFC_BUTTON, st);
  RECT tr{left ? r.left : r.left + 17, r.top, left ? r.right - 17 : r.right, r.bottom};
  DrawTextIn(dc, w->text, tr, DT_SINGLELINE | DT_VCENTER | DT_LEFT, text, font);
}

LRESULT ButtonProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ButtonData* d = Data<ButtonData>(h);
  const UINT type = BType(w);
  switch (msg) {
    // Tells the dialog manager how to treat the button: group boxes as static, default and other
    // push buttons for Enter handling, radio buttons for arrow-key groups.
    case WM_GETDLGCODE:
      if (type == BS_GROUPBOX) return DLGC_STATIC;
      if (type == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (type == BS_PUSHBUTTON || type == BS_OWNERDRAW) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      return DLGC_BUTTON;
    // A double click is handled as a second press, so two fast clicks give two BN_CLICKED. Capture
    // makes the release arrive here even when the mouse leaves the button.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (type == BS_GROUPBOX) return 0;
      SetFocus(h);
      SetCapture(h);
      if ((d = Data<ButtonData>(h))) d->pushed = true;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      // A release with no press first, or after capture loss already reset the press, does
      // nothing.
      if (!d->pushed) return 0;
      d->pushed = false;
      if (GetCapture() == h) ReleaseCapture();
      InvalidateRect(h, nullptr, TRUE);
      RECT c = ClientRectOf(*w);
      POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      // The click counts only when the release is inside the client area; dragging off and
      // releasing outside cancels it.
      if (PtInRect(&c, p)) ButtonClicked(h);
      return 0;
    }
    // Losing capture mid-press cancels the press without a click.
    case WM_CAPTURECHANGED:
      if (d->pushed) {
        d->pushed = false;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    // Space pressed and then released while focused gives one click; focus loss in between clears
    // pushed in WM_KILLFOCUS, so the release clicks nothing.
    case WM_KEYDOWN:
      if (wp == VK_SPACE) {
        d->pushed = true;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    case WM_KEYUP:
      if (wp == VK_SPACE && d->pushed) {
        d->pushed = false;
        ButtonClicked(h);
      }
      return 0;
    // Characters are swallowed so Space does nothing further after its key messages.
    case WM_CHAR:
      return 0;
    case BM_CLICK:
      // BM_CLICK on a disabled button does nothing; otherwise it clicks without showing the pushed
      // look.
      if (IsWindowEnabled(h)) ButtonClicked(h);
      return 0;
    case BM_GETCHECK: return d->check;
    case BM_SETCHECK:
      // Push buttons ignore BM_SETCHECK; other types store the low two bits with no click and no
      // notification.
      if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) {
        d->check = static_cast<UINT>(wp) & 3;
        InvalidateRect(h, nullptr, TRUE);
      }
      return 0;
    // Combines the check bits with BST_PUSHED and BST_FOCUS from the current press and focus.
    case BM_GETSTATE: return d->check | (d->pushed ? BST_PUSHED : 0) | (GetFocus() == h ? BST_FOCUS : 0);
    case BM_SETSTATE:
      d->pushed = wp != 0;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case BM_SETSTYLE:
      // Only the type bits are replaced; the other style bits stay. A non-zero lParam repaints.
      w->style = (w->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wp) & BS_TYPEMASK);
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    case BM_SETIMAGE: {
      HANDLE old = d->image;
      d->image = reinterpret_cast<HANDLE>(lp);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case BM_GETIMAGE: return reinterpret_cast<LRESULT>(d->image);
    case WM_SETFOCUS:
      InvalidateRect(h, nullptr, TRUE);
      if (w->style & BS_NOTIFY) NotifyParentCommand(h, BN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      if (d->pushed) d->pushed = false;
      InvalidateRect(h, nullptr, TRUE);
      if (w->style & BS_NOTIFY) NotifyParentCommand(h, BN_KILLFOCUS);
      return 0;
    // Background erasing is left out; WM_PAINT covers the client area itself.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      // Push and owner-drawn buttons cover their own area, so only the other types fill the
      // parent's WM_CTLCOLORBTN brush first.
      if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON && type != BS_OWNERDRAW) {
        HBRUSH b = nullptr;
        CtlColor(h, dc, WM_CTLCOLORBTN, &b);
        RECT c = ClientRectOf(*W(h));
        if (b) FillRect(dc, &c, b);
      }
      // The window is looked up again after the parent has handled WM_CTLCOLORBTN, and painting is
      // skipped if it is gone.
      if (W(h)) PaintButton(h, dc);
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

// ---- Static ----

struct StaticData : ControlData {
  // Bitmap or icon handle for SS_BITMAP and SS_ICON; both set messages share this one slot.
  HANDLE image = nullptr;
};

LRESULT StaticProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  StaticData* d = Data<StaticData>(h);
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_STATIC;
    // Without SS_NOTIFY the static is transparent to hit testing, so mouse input goes to the
    // window underneath and the click cases below are not reached.
    case WM_NCHITTEST: return (w->style & SS_NOTIFY) ? HTCLIENT : HTTRANSPARENT;
    case WM_LBUTTONDOWN:
      if (w->style & SS_NOTIFY) NotifyParentCommand(h, STN_CLICKED);
      return 0;
    case WM_LBUTTONDBLCLK:
      if (w->style & SS_NOTIFY) NotifyParentCommand(h, STN_DBLCLK);
      return 0;
    case STM_SETIMAGE:
    case STM_SETICON: {
      HANDLE old = d->image;
      // STM_SETICON carries the handle in wParam and STM_SETIMAGE in lParam; each returns the
      // previous handle.
      d->image = reinterpret_cast<HANDLE>(msg == STM_SETICON ? wp : lp);
      InvalidateRect(h, nullptr, TRUE);
      return reinterpret_cast<LRESULT>(old);
    }
    case STM_GETIMAGE:
    case STM_GETICON: return reinterpret_cast<LRESULT>(d->image);
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      HBRUSH b = nullptr;
      CtlColor(h, dc, WM_CTLCOLORSTATIC, &b);
      // Disabled statics draw gray text, others use the color the parent left in the context
      // through CtlColor; w is looked up again after the parent's handler and painting stops if
      // the window is gone.
      const COLORREF text = (w = W(h)) && (w->style & WS_DISABLED) ? GetSysColor(COLOR_GRAYTEXT) : GetTextColor(dc);
      if (!w) return 0;
      RECT c = ClientRectOf(*w);
      const UINT type = w->style & SS_TYPEMASK;
      if (type == SS_ETCHEDHORZ) {
        RECT e{c.left, c.top, c.right, c.top + 2};
        DrawEdge(dc, &e, EDGE_ETCHED, BF_TOP);
      } else if (type == SS_ETCHEDVERT) {
        DrawEdge(dc, &c, EDGE_ETCHED, BF_LEFT);
      } else if (type == SS_ETCHEDFRAME) {
        DrawEdge(dc, &c, EDGE_ETCHED, BF_RECT);
      } else if (type >= SS_BLACKRECT && type <= SS_WHITEFRAME) {
        // The six types from SS_BLACKRECT to SS_WHITEFRAME run black, gray, white twice, so (type
        // - SS_BLACKRECT) % 3 picks the color. The first three are filled, the last three framed.
        // Example: SS_GRAYFRAME is SS_BLACKRECT + 4, index 1, so a COLOR_BTNSHADOW frame.
        const int idx[] = {COLOR_WINDOWFRAME, COLOR_BTNSHADOW, COLOR_WINDOW};
        HBRUSH br = CreateSolidBrush(GetSysColor(idx[(type - SS_BLACKRECT) % 3]));
        if (type <= SS_WHITERECT) FillRect(dc, &c, br); else FrameRect(dc, &c, br);
        DeleteObject(br);
      } else if (type == SS_BITMAP && d->image) {
        HDC mem = CreateCompatibleDC(dc);
        HGDIOBJ old = SelectObject(mem, d->image);
        BITMAP bm{};
        GetObject(d->image, sizeof(bm), &bm);
        BitBlt(dc, 0, 0, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
        SelectObject(mem, old);
        DeleteDC(mem);
      } else if (type == SS_ICON) {
        if (d->image) DrawIcon(dc, 0, 0, static_cast<HICON>(d->image));
      } else if (type == SS_OWNERDRAW) {
        DRAWITEMSTRUCT dis{};
        dis.CtlType = ODT_STATIC;
        dis.CtlID = static_cast<UINT>(w->id);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.hwndItem = h;
        dis.hDC = dc;
        dis.rcItem = c;
        SendMessage(w->parent, WM_DRAWITEM, static_cast<WPARAM>(w->id), reinterpret_cast<LPARAM>(&dis));
      } else {
        // Text types fill the parent's brush and build the DrawText format from the style:
        // alignment from the type, word wrap unless SS_LEFTNOWORDWRAP or SS_SIMPLE, and
        // single-line vertical centring with SS_CENTERIMAGE.
        if (b) FillRect(dc, &c, b);
        UINT fmt = type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
        if (type == SS_LEFTNOWORDWRAP || type == SS_SIMPLE) fmt |= DT_SINGLELINE; else fmt |= DT_WORDBREAK;
        if (w->style & SS_NOPREFIX) fmt |= DT_NOPREFIX;
        if (w->style & SS_CENTERIMAGE) fmt |= DT_SINGLELINE | DT_VCENTER;
        // SS_WORDELLIPSIS is the mask of both ellipsis bits, so comparing the masked value picks
        // exactly one of end or path ellipsis.
        if ((w->style & SS_WORDELLIPSIS) == SS_ENDELLIPSIS) fmt |= DT_END_ELLIPSIS | DT_SINGLELINE;
        if ((w->style & SS_WORDELLIPSIS) == SS_PATHELLIPSIS) fmt |= DT_PATH_ELLIPSIS | DT_SINGLELINE;
        DrawTextIn(dc, w->text, c, fmt, text, WindowFont(h));
      }
      // The sunken border is drawn last, over whatever the type painted.
      if (w->style & SS_SUNKEN) DrawEdge(dc, &c, BDR_SUNKENOUTER, BF_RECT);
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

// ---- Edit ----

struct EditData : ControlData {
  // Anchor and caret of the selection, in either order; keys move selEnd, and code that needs a
  // range orders the two with min and max.
  int selStart = 0, selEnd = 0;
  // Maximum text length in characters; EM_LIMITTEXT with 0 sets 0x7FFFFFFE.
  int limit = 30000;
  // Set by every change that goes through EditChanged, cleared by WM_SETTEXT and set or cleared by
  // EM_SETMODIFY.
  bool modified = false;
  // Character shown for each character of text; 0 means none, but ES_PASSWORD without one still
  // masks with '*'.
  char password = 0;
  // The whole text before the last replacement, one level deep; EM_UNDO swaps it with the current
  // text, so a second undo restores the change.
  std::string undo;
};

// Each user change repaints, marks the text modified and raises EN_UPDATE then EN_CHANGE, in that
// order.
static void EditChanged(HWND h) {
  if (Window* w = W(h)) InvalidateRect(h, nullptr, TRUE), (void)w;
  Data<EditData>(h)->modified = true;
  NotifyParentCommand(h, EN_UPDATE);
  NotifyParentCommand(h, EN_CHANGE);
}

// Replaces the current selection with in after filtering by style and cutting to the length limit,
// then collapses the caret after the inserted text.
static void ReplaceSel(HWND h, const std::string& in, bool notify) {
  Window* w = W(h);
  EditData* d = Data<EditData>(h);
  std::string s = in;
  // ES_NUMBER keeps only digits, single-line edits drop CR and LF (so "12\r\n34" becomes "1234"),
  // and ES_UPPERCASE converts through code page 1252.
  if (w->style & ES_NUMBER) s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c < '0' || c > '9'; }), s.end());
  if (!(w->style & ES_MULTILINE)) s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }), s.end());
  if (w->style & ES_UPPERCASE) s = winplat::ToUpperCp1252(s);
  int a = std::min(d->selStart, d->selEnd), b = std::max(d->selStart, d->selEnd);
  a = std::clamp(a, 0, static_cast<int>(w->text.size()));
  b = std::clamp(b, 0, static_cast<int>(w->text.size()));
  // Room is the limit minus the text that stays after the selection is removed. Example: limit 10,
  // text of 8 with 2 selected gives room 4, so inserting "abcdef" keeps "abcd" and raises
  // EN_MAXTEXT.
  const int room = d->limit - (static_cast<int>(w->text.size()) - (b - a));
  if (static_cast<int>(s.size()) > room) {
    // A negative room, when the text is already over a lowered limit, inserts nothing.
    s.resize(static_cast<size_t>(std::max(room, 0)));
    if (notify) NotifyParentCommand(h, EN_MAXTEXT);
    // The parent's EN_MAXTEXT handler runs before the text changes, so the window is looked up
    // again and nothing is replaced if it is gone.
    w = W(h);
    if (!w) return;
  }
  // The snapshot is taken before every replacement, deletions included, so undo reverts only the
  // latest one.
  d->undo = w->text;
  w->text.replace(static_cast<size_t>(a), static_cast<size_t>(b - a), s);
  d->selStart = d->selEnd = a + static_cast<int>(s.size());
  if (notify) EditChanged(h);
}

LRESULT EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  EditData* d = Data<EditData>(h);
  // Length taken at entry; cases that change the text use it as the length before the change.
  const int len = static_cast<int>(w->text.size());
  switch (msg) {
    case WM_GETDLGCODE: {
      // Edits want characters and arrows and support select-on-focus; a multi-line edit with
      // ES_WANTRETURN also claims the Return key from the dialog.
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      if ((w->style & ES_MULTILINE)) {
        const MSG* m = reinterpret_cast<const MSG*>(lp);
        if (w->style & ES_WANTRETURN) code |= (m && m->wParam == VK_RETURN) ? DLGC_WANTALLKEYS : 0;
        if (m && m->wParam == VK_ESCAPE) return code;
        code |= DLGC_WANTALLKEYS & ((w->style & ES_WANTRETURN) ? 0 : 0);
      }
      return code;
    }
    // Single-line edits keep only the text before the first CR or LF, so "a\r\nb" becomes "a". The
    // selection goes to 0, modified is cleared, and no EN_CHANGE and no undo snapshot are made.
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(lp);
      std::string s = t ? t : "";
      if (!(w->style & ES_MULTILINE)) {
        size_t nl = s.find_first_of("\r\n");
        if (nl != std::string::npos) s.resize(nl);
      }
      w->text = s;
      d->selStart = d->selEnd = 0;
      d->modified = false;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETSEL:
      // Start and end are written ordered to the optional out pointers and also packed into the
      // result as low and high word.
      if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(std::min(d->selStart, d->selEnd));
      if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(std::max(d->selStart, d->selEnd));
      return MAKELRESULT(std::min(d->selStart, d->selEnd), std::max(d->selStart, d->selEnd));
    case EM_SETSEL: {
      // A start of -1 removes the selection and puts the caret at the end. An end below 0 or past
      // the text means the end, so (0, -1) selects all. Example: text of 5 and (7, 2) give start 5
      // and end 2.
      int a = static_cast<int>(static_cast<LONG_PTR>(wp)), b = static_cast<int>(lp);
      if (a < 0) {
        d->selStart = d->selEnd = len;
      } else {
        if (b < 0 || b > len) b = len;
        d->selStart = std::min(a, len);
        d->selEnd = b;
      }
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case EM_REPLACESEL: ReplaceSel(h, lp ? reinterpret_cast<const char*>(lp) : "", true); return 0;
    // A limit of 0 means the largest length.
    case EM_LIMITTEXT: d->limit = wp ? static_cast<int>(wp) : 0x7FFFFFFE; return 0;
    case EM_GETLIMITTEXT: return d->limit;
    case EM_GETMODIFY: return d->modified;
    case EM_SETMODIFY: d->modified = wp != 0; return 0;
    case EM_SETREADONLY:
      if (wp) w->style |= ES_READONLY; else w->style &= ~ES_READONLY;
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case EM_SETPASSWORDCHAR: d->password = static_cast<char>(wp); return 0;
    // True when an undo snapshot exists or the text has been modified.
    case EM_CANUNDO: return !d->undo.empty() || d->modified;
    case EM_UNDO: {
      // Swaps text and snapshot; the selection indexes stay as they were, and the swap counts as a
      // change with EN_UPDATE and EN_CHANGE.
      std::string cur = w->text;
      w->text = d->undo;
      d->undo = cur;
      EditChanged(h);
      return TRUE;
    }
    case EM_EMPTYUNDOBUFFER: d->undo.clear(); return 0;
    // One more than the number of line feeds, so empty text has one line.
    case EM_GETLINECOUNT: return 1 + std::count(w->text.begin(), w->text.end(), '\n');
    case EM_LINEINDEX: {
      int line = static_cast<int>(static_cast<LONG_PTR>(wp));
      // Line -1 means the line holding selStart.
      if (line < 0) line = static_cast<int>(std::count(w->text.begin(), w->text.begin() + std::min(d->selStart, len), '\n'));
      int pos = 0;
      for (int k = 0; k < line; ++k) {
        size_t nl = w->text.find('\n', static_cast<size_t>(pos));
        if (nl == std::string::npos) return -1;
        pos = static_cast<int>(nl) + 1;
      }
      return pos;
    }
    case EM_LINEFROMCHAR: {
      int pos = static_cast<int>(static_cast<LONG_PTR>(wp));
      if (pos < 0) pos = d->selStart;
      return std::count(w->text.begin(), w->text.begin() + std::clamp(pos, 0, len), '\n');
    }
    case EM_LINELENGTH: {
      // wParam is a character index, and the result is the length of the line that holds it,
      // without a trailing CR. Example "ab\r\ncd": at 5 the previous line feed is at 3, so the
      // line spans 4 to 6 and gives 2; at 2 there is none, the line ends at 3 and drops the CR at
      // 2, giving 2.
      int pos = std::clamp(static_cast<int>(static_cast<LONG_PTR>(wp)), 0, len);
      size_t s = w->text.rfind('\n', static_cast<size_t>(pos > 0 ? pos - 1 : 0));
      s = (s == std::string::npos || static_cast<int>(s) >= pos) ? 0 : s + 1;
      size_t e = w->text.find('\n', s);
      if (e == std::string::npos) e = w->text.size();
      if (e > s && w->text[e - 1] == '\r') --e;
      return static_cast<LRESULT>(e - s);
    }
    case EM_GETLINE: {
      int line = static_cast<int>(wp);
      size_t s = 0;
      for (int k = 0; k < line; ++k) {
        s = w->text.find('\n', s);
        if (s == std::string::npos) return 0;
        ++s;
      }
      size_t e = w->text.find('\n', s);
      std::string l = w->text.substr(s, e == std::string::npos ? std::string::npos : e - s);
      if (!l.empty() && l.back() == '\r') l.pop_back();
      char* buf = reinterpret_cast<char*>(lp);
      // Following the Win32 convention, the first WORD of the buffer holds its capacity. The line
      // then overwrites it without a terminating zero, and the count copied is returned; a line
      // past the end gives 0.
      const WORD cap = buf ? *reinterpret_cast<WORD*>(buf) : 0;
      const size_t n = std::min(l.size(), static_cast<size_t>(cap));
      if (buf) memcpy(buf, l.data(), n);
      return static_cast<LRESULT>(n);
    }
    // No scrolling is tracked, so the first visible line is always 0 and scrolling the caret into
    // view always succeeds.
    case EM_GETFIRSTVISIBLELINE: return 0;
    case EM_SCROLLCARET: return TRUE;
    case WM_CHAR: {
      // Read-only edits ignore every character, including the Ctrl shortcuts below.
      if (w->style & ES_READONLY) return 0;
      const unsigned char c = static_cast<unsigned char>(wp);
      if (c == 8) {
        // Backspace with no selection first extends it one character back, so a caret at 3 deletes
        // character 2; at 0 it deletes nothing.
        if (d->selStart == d->selEnd && d->selStart > 0) --d->selStart;
        ReplaceSel(h, "", true);
      } else if (c == '\r') {
        // Enter inserts CR LF in multi-line edits and is ignored in single-line ones.
        if (w->style & ES_MULTILINE) ReplaceSel(h, "\r\n", true);
      } else if (c >= 32 || c == '\t') {
        // Tab is ignored in single-line edits; ES_NUMBER edits ignore non-digits.
        if (c == '\t' && !(w->style & ES_MULTILINE)) return 0;
        if ((w->style & ES_NUMBER) && (c < '0' || c > '9')) return 0;
        ReplaceSel(h, std::string(1, static_cast<char>(c)), true);
      } else if (c == 1) {
        d->selStart = 0;
        d->selEnd = len;
      } else if (c == 3) {
        SendMessage(h, WM_COPY, 0, 0);
      } else if (c == 22) {
        SendMessage(h, WM_PASTE, 0, 0);
      } else if (c == 24) {
        SendMessage(h, WM_CUT, 0, 0);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      const bool shift = GetKeyState(VK_SHIFT) < 0;
      // Keys move the caret end from selEnd by one character or to either end. Without Shift the
      // anchor follows, collapsing the selection; with Shift it stays, extending it.
      int caret = d->selEnd;
      switch (wp) {
        case VK_LEFT: caret = std::max(0, caret - 1); break;
        case VK_RIGHT: caret = std::min(len, caret + 1); break;
        case VK_HOME: caret = 0; break;
        case VK_END: caret = len; break;
        case VK_DELETE:
          if (w->style & ES_READONLY) return 0;
          // Delete with no selection extends it one character forward; at the end of the text it
          // deletes nothing.
          if (d->selStart == d->selEnd && d->selEnd < len) ++d->selEnd;
          ReplaceSel(h, "", true);
          return 0;
        default: return 0;
      }
      d->selEnd = caret;
      if (!shift) d->selStart = caret;
      InvalidateRect(h, nullptr, FALSE);
      return 0;
    }
    case WM_COPY:
    case WM_CUT: {
      int a = std::min(d->selStart, d->selEnd), b = std::max(d->selStart, d->selEnd);
      // Nothing is copied or cut for an empty selection or from a password edit.
      if (a == b || (w->style & ES_PASSWORD)) return 0;
      std::string t = w->text.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
      if (OpenClipboard(h)) {
        EmptyClipboard();
        // The text goes to the clipboard as CF_TEXT with its terminating zero; after
        // SetClipboardData the clipboard owns the memory handle.
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, t.size() + 1);
        memcpy(GlobalLock(g), t.c_str(), t.size() + 1);
        GlobalUnlock(g);
        SetClipboardData(CF_TEXT, g);
        CloseClipboard();
      }
      // Cut removes the selection only when the edit is not read-only, but the copy is still made.
      if (msg == WM_CUT && !(w->style & ES_READONLY)) ReplaceSel(h, "", true);
      return 0;
    }
    case WM_PASTE: {
      if (w->style & ES_READONLY) return 0;
      std::string t;
      if (OpenClipboard(h)) {
        if (HGLOBAL g = GetClipboardData(CF_TEXT)) {
          const char* p = static_cast<const char*>(GlobalLock(g));
          // Reads up to the first zero or the end of the block, and pastes through ReplaceSel, so
          // style filters and the limit apply.
          t.assign(p, strnlen(p, GlobalSize(g)));
          GlobalUnlock(g);
        }
        CloseClipboard();
      }
      if (!t.empty()) ReplaceSel(h, t, true);
      return 0;
    }
    case WM_CLEAR:
      if (!(w->style & ES_READONLY)) ReplaceSel(h, "", true);
      return 0;
    case WM_UNDO: return SendMessage(h, EM_UNDO, 0, 0);
    case WM_LBUTTONDOWN:
      // A click only takes focus; the caret does not move to the mouse position.
      SetFocus(h);
      return 0;
    case WM_SETFOCUS:
      InvalidateRect(h, nullptr, FALSE);
      NotifyParentCommand(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, FALSE);
      NotifyParentCommand(h, EN_KILLFOCUS);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      const bool ro = (w->style & (ES_READONLY | WS_DISABLED)) != 0;
      HBRUSH b = nullptr;
      // Read-only or disabled edits ask the parent with WM_CTLCOLORSTATIC, others with
      // WM_CTLCOLOREDIT; w is looked up again after the parent's handler.
      CtlColor(h, dc, ro ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT, &b);
      w = W(h);
      if (!w) return 0;
      RECT c = ClientRectOf(*w);
      if (b) FillRect(dc, &c, b);
      if (!(w->exStyle & WS_EX_CLIENTEDGE) && (w->style & WS_BORDER) == 0 && w->parent && W(w->parent) && W(w->parent)->isDialog) {
      }
      std::string t = w->text;
      // Masked text keeps the length and shows one mask character for each character.
      if ((w->style & ES_PASSWORD) || d->password) t.assign(t.size(), d->password ? d->password : '*');
      // Text is inset 2 pixels left and right and 1 pixel from the top, in system window-text
      // color, or gray when disabled.
      RECT tr{c.left + 2, c.top + 1, c.right - 2, c.bottom};
      const UINT align = (w->style & ES_CENTER) ? DT_CENTER : (w->style & ES_RIGHT) ? DT_RIGHT : DT_LEFT;
      DrawTextIn(dc, t, tr, DT_NOPREFIX | align | ((w->style & ES_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE),
                 GetSysColor((w->style & WS_DISABLED) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT), WindowFont(h));
      EndPaint(h, &ps);
      return 0;
    }
    case WM_CREATE: {
      // Dialog edits with a border get the sunken client edge.
      if ((w->style & WS_BORDER) && !(w->style & WS_CHILD) == false) {
        // The test holds for any child edit with WS_BORDER, which then draws the client edge
        // instead of the plain border.
        w->style &= ~WS_BORDER;
        w->exStyle |= WS_EX_CLIENTEDGE;
      }
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

// ---- List box ----

struct ListItem {
  std::string text;
  // Application value set with LB_SETITEMDATA and returned by LB_GETITEMDATA.
  LPARAM data = 0;
  // Per-item selection flag; single-selection lists keep at most one set, multi-selection lists
  // any number.
  bool selected = false;
};
struct ListData : ControlData {
  std::vector<ListItem> items;
  // Index of the current item, -1 for none; it moves with insertions and deletions before it.
  int cur = -1;
  // Index of the first item painted.
  int top = 0;
  // Row height in pixels; 0 means the font height.
  int itemHeight = 0;
};

// Searches for s with case folded through code page 1252, as a prefix or an exact match. The
// search starts after start and wraps around, so with 4 items and start 2 the order is 3, 0, 1, 2;
// a negative start searches 0 to 3. A null string or an empty list gives LB_ERR.
static int ListFind(const std::vector<ListItem>& items, int start, const char* s, bool exact) {
  if (!s) return LB_ERR;
  const int n = static_cast<int>(items.size());
  const std::string key = winplat::ToUpperCp1252(s);
  for (int k = 1; k <= n; ++k) {
    int i = (start + k + n) % n;
    if (start < 0) i = k - 1;
    std::string t = winplat::ToUpperCp1252(items[static_cast<size_t>(i)].text);
    if (exact ? t == key : t.compare(0, key.size(), key) == 0) return i;
  }
  return LB_ERR;
}

// Sorted insertion goes before the first item that compares greater without case, so equal texts
// keep insertion order. Example: "a" and "c" with "b" added gives index 1. Unsorted insertion at
// an index outside 0..n appends.
static int ListInsert(ListData* d, int at, const char* s, bool sorted) {
  ListItem it;
  it.text = s ? s : "";
  int n = static_cast<int>(d->items.size());
  if (sorted) {
    at = 0;
    while (at < n && winplat::CompareNoCaseCp1252(d->items[static_cast<size_t>(at)].text, it.text) <= 0) ++at;
  } else if (at < 0 || at > n) {
    at = n;
  }
  d->items.insert(d->items.begin() + at, it);
  // The current index moves up when the insertion lands at or before it, so the same item stays
  // current.
  if (d->cur >= at) ++d->cur;
  return at;
}

// The list messages shared by list boxes and combo boxes (the combo messages map onto them).
static LRESULT ListMessage(HWND h, ListData* d, UINT msg, WPARAM wp, LPARAM lp, bool sorted, bool multi) {
  const int n = static_cast<int>(d->items.size());
  // wParam is read as a signed index, so (WPARAM)-1 arrives as -1.
  const int i = static_cast<int>(static_cast<LONG_PTR>(wp));
  switch (msg) {
    case LB_ADDSTRING: return ListInsert(d, -1, reinterpret_cast<const char*>(lp), sorted);
    // LB_INSERTSTRING never sorts, even with LBS_SORT; -1 appends.
    case LB_INSERTSTRING: return ListInsert(d, i, reinterpret_cast<const char*>(lp), false);
    case LB_DELETESTRING:
      if (i < 0 || i >= n) return LB_ERR;
      d->items.erase(d->items.begin() + i);
      // Deleting the current item leaves no current item; items after it shift down one. The
      // result is the remaining count.
      if (d->cur == i) d->cur = -1; else if (d->cur > i) --d->cur;
      return n - 1;
    case LB_RESETCONTENT: d->items.clear(); d->cur = -1; d->top = 0; return 0;
    case LB_GETCOUNT: return n;
    case LB_GETCURSEL:
      if (multi) return d->cur;
      return d->cur;
    case LB_SETCURSEL:
      // An index of -1 or one out of range clears the whole selection and returns LB_ERR; a valid
      // one becomes the only selected item.
      if (i < -1 || i >= n) {
        d->cur = -1;
        for (auto& it : d->items) it.selected = false;
        return LB_ERR;
      }
      d->cur = i;
      for (int k = 0; k < n; ++k) d->items[static_cast<size_t>(k)].selected = k == i;
      return i < 0 ? LB_ERR : i;
    case LB_GETTEXT:
      if (i < 0 || i >= n) return LB_ERR;
      // LB_GETTEXT copies the text with its terminating zero and returns the length without it.
      if (lp) strcpy(reinterpret_cast<char*>(lp), d->items[static_cast<size_t>(i)].text.c_str());
      return static_cast<LRESULT>(d->items[static_cast<size_t>(i)].text.size());
    case LB_GETTEXTLEN: return (i < 0 || i >= n) ? LB_ERR : static_cast<LRESULT>(d->items[static_cast<size_t>(i)].text.size());
    case LB_GETITEMDATA: return (i < 0 || i >= n) ? LB_ERR : d->items[static_cast<size_t>(i)].data;
    case LB_SETITEMDATA:
      if (i < 0 || i >= n) return LB_ERR;
      d->items[static_cast<size_t>(i)].data = lp;
      return 0;
    case LB_FINDSTRING: return ListFind(d->items, i, reinterpret_cast<const char*>(lp), false);
    case LB_FINDSTRINGEXACT: return ListFind(d->items, i, reinterpret_cast<const char*>(lp), true);
    case LB_SELECTSTRING: {
      int k = ListFind(d->items, i, reinterpret_cast<const char*>(lp), false);
      // Selects the first prefix match after wParam through LB_SETCURSEL and returns its index, or
      // LB_ERR.
      if (k >= 0) ListMessage(h, d, LB_SETCURSEL, static_cast<WPARAM>(k), 0, sorted, multi);
      return k;
    }
    case LB_GETSEL: return (i < 0 || i >= n) ? LB_ERR : d->items[static_cast<size_t>(i)].selected;
    case LB_SETSEL: {
      // The item index comes in lParam and the selected flag in wParam; -1 applies to every item.
      // A valid index also becomes the current item.
      const int idx = static_cast<int>(lp);
      for (int k = 0; k < n; ++k)
        if (idx == -1 || k == idx) d->items[static_cast<size_t>(k)].selected = wp != 0;
      if (idx >= 0 && idx < n) d->cur = idx;
      return 0;
    }
    case LB_GETSELCOUNT: return std::count_if(d->items.begin(), d->items.end(), [](const ListItem& x) { return x.selected; });
    case LB_GETSELITEMS: {
      int* out = reinterpret_cast<int*>(lp);
      int k = 0;
      // wParam is the array capacity; selected indexes are written in ascending order and their
      // count returned.
      for (int j = 0; j < n && k < i; ++j)
        if (d->items[static_cast<size_t>(j)].selected) out[k++] = j;
      return k;
    }
    case LB_GETTOPINDEX: return d->top;
    // Clamped to 0..n-1, and to 0 for an empty list.
    case LB_SETTOPINDEX: d->top = std::clamp(i, 0, std::max(0, n - 1)); return 0;
    case LB_GETCARETINDEX: return d->cur;
    // An invalid index keeps the current one.
    case LB_SETCARETINDEX: d->cur = (i >= 0 && i < n) ? i : d->cur; return 0;
    case LB_GETITEMHEIGHT: return d->itemHeight ? d->itemHeight : FontHeight(WindowFont(h));
    case LB_SETITEMHEIGHT: d->itemHeight = static_cast<int>(lp); return 0;
  }
  return LB_ERR;
}

static int ItemHeight(HWND h, ListData* d) { return d->itemHeight ? d->itemHeight : FontHeight(WindowFont(h)); }

// Applies a user click or key on item i. LBS_MULTIPLESEL toggles the item on every click;
// LBS_EXTENDEDSEL toggles only while Ctrl is held and otherwise selects just the item;
// single-selection lists select just the item. LBN_SELCHANGE is raised with LBS_NOTIFY even when
// the selection did not change.
static void ListSelectByUser(HWND h, ListData* d, int i) {
  Window* w = W(h);
  const bool multi = (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  if (i < 0 || i >= static_cast<int>(d->items.size())) return;
  if (multi && (w->style & LBS_MULTIPLESEL || GetKeyState(VK_CONTROL) < 0)) {
    d->items[static_cast<size_t>(i)].selected = !d->items[static_cast<size_t>(i)].selected;
    d->cur = i;
  } else {
    ListMessage(h, d, LB_SETCURSEL, static_cast<WPARAM>(i), 0, false, multi);
  }
  InvalidateRect(h, nullptr, TRUE);
  if (w->style & LBS_NOTIFY) NotifyParentCommand(h, LBN_SELCHANGE);
}

static void PaintList(HWND h, HDC dc, ListData* d, RECT c, bool focus) {
  const int ih = ItemHeight(h, d);
  HFONT font = WindowFont(h);
  // Rows are drawn from top until one starts at or below the bottom. Example: row height 16 and
  // client height 50 give rows at 0, 16, 32 and 48, the last one cut.
  for (int i = d->top, y = c.top; i < static_cast<int>(d->items.size()) && y < c.bottom; ++i, y += ih) {
    RECT r{c.left, y, c.right, y + ih};
    const bool sel = d->items[static_cast<size_t>(i)].selected;
    if (sel) FillSolid(dc, r, GetSysColor(COLOR_HIGHLIGHT));
    DrawTextIn(dc, d->items[static_cast<size_t>(i)].text, RECT{r.left + 2, r.top, r.right, r.bottom},
               DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER, GetSysColor(sel ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), font);
    // The focus rectangle marks the current item only while the control has focus.
    if (focus && i == d->cur) DrawFocusRect(dc, &r);
  }
}

LRESULT ListBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ListData* d = Data<ListData>(h);
  const bool multi = (w->style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0;
  // List messages in that range, except the two handled below, go to ListMessage with the LBS_SORT
  // flag and repaint, getters included.
  if (msg >= LB_ADDSTRING && msg <= LB_ITEMFROMPOINT && msg != LB_GETITEMRECT && msg != LB_ITEMFROMPOINT) {
    LRESULT r = ListMessage(h, d, msg, wp, lp, (w->style & LBS_SORT) != 0, multi);
    InvalidateRect(h, nullptr, TRUE);
    return r;
  }
  switch (msg) {
    case LB_GETITEMRECT: {
      int i = static_cast<int>(wp);
      if (i < 0 || i >= static_cast<int>(d->items.size()) || !lp) return LB_ERR;
      const int ih = ItemHeight(h, d);
      RECT c = ClientRectOf(*w);
      *reinterpret_cast<RECT*>(lp) = RECT{0, (i - d->top) * ih, c.right, (i - d->top + 1) * ih};
      return 0;
    }
    case LB_ITEMFROMPOINT: {
      const int ih = ItemHeight(h, d);
      // Row index from y and the top index. Past the last item the result is the last index with
      // high word 1. Example: 3 items, height 16, y 100 gives row 6, so index 2 with high word 1;
      // an empty list gives 0 with high word 1.
      int i = d->top + GET_Y_LPARAM(lp) / std::max(ih, 1);
      const bool outside = i >= static_cast<int>(d->items.size());
      return MAKELRESULT(outside ? std::max(0, static_cast<int>(d->items.size()) - 1) : i, outside ? 1 : 0);
    }
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(h);
      const int ih = ItemHeight(h, d);
      // Clicks below the last item only take focus. A double click does not change the selection
      // and raises LBN_DBLCLK only with LBS_NOTIFY.
      const int i = d->top + GET_Y_LPARAM(lp) / std::max(ih, 1);
      if (i < static_cast<int>(d->items.size())) {
        if (msg == WM_LBUTTONDOWN) ListSelectByUser(h, d, i);
        else if (W(h) && (W(h)->style & LBS_NOTIFY)) NotifyParentCommand(h, LBN_DBLCLK);
      }
      return 0;
    }
    case WM_KEYDOWN: {
      int i = d->cur;
      const int n = static_cast<int>(d->items.size());
      switch (wp) {
        // Moves from the current item; with none current, Down gives 0 and Up gives max(0, -2) =
        // 0. An empty list or no change does nothing.
        case VK_UP: i = std::max(0, i - 1); break;
        case VK_DOWN: i = std::min(n - 1, i + 1); break;
        case VK_HOME: i = 0; break;
        case VK_END: i = n - 1; break;
        default: return 0;
      }
      if (n > 0 && i != d->cur) ListSelectByUser(h, d, i);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(h, nullptr, TRUE);
      if (w->style & LBS_NOTIFY) NotifyParentCommand(h, msg == WM_SETFOCUS ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      HBRUSH b = nullptr;
      CtlColor(h, dc, WM_CTLCOLORLISTBOX, &b);
      if ((w = W(h))) {
        RECT c = ClientRectOf(*w);
        if (b) FillRect(dc, &c, b);
        PaintList(h, dc, d, c, GetFocus() == h);
      }
      EndPaint(h, &ps);
      return 0;
    }
    case WM_CREATE:
      // Bordered list boxes swap WS_BORDER for the sunken client edge.
      if (w->style & WS_BORDER) {
        w->style &= ~WS_BORDER;
        w->exStyle |= WS_EX_CLIENTEDGE;
      }
      return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

// ---- Combo box ----

struct ComboData : ListData {
  // Edit child, created for every type but CBS_DROPDOWNLIST; null otherwise, and many cases below
  // branch on that.
  HWND edit = nullptr;
  // Whether the list part is shown; changed only through CB_SHOWDROPDOWN, which also raises the
  // notifications.
  bool dropped = false;
  // Last value from CB_LIMITTEXT, also passed to the edit child as its limit.
  int limit = 0;
};

// The low two style bits give the type: CBS_SIMPLE, CBS_DROPDOWN or CBS_DROPDOWNLIST.
static UINT ComboType(Window* w) { return w->style & 3; }

// Copies the current item's text into the edit child; with no valid current item the edit keeps
// its text.
static void ComboSyncEdit(HWND, ComboData* d) {
  if (d->edit && W(d->edit) && d->cur >= 0 && d->cur < static_cast<int>(d->items.size()))
    SetWindowText(d->edit, d->items[static_cast<size_t>(d->cur)].text.c_str());
}

// An invalid index or the item already current does nothing, so CBN_SELCHANGE comes only with a
// real change.
static void ComboUserSelect(HWND h, ComboData* d, int i) {
  if (i < 0 || i >= static_cast<int>(d->items.size()) || i == d->cur) return;
  d->cur = i;
  for (size_t k = 0; k < d->items.size(); ++k) d->items[k].selected = static_cast<int>(k) == i;
  ComboSyncEdit(h, d);
  InvalidateRect(h, nullptr, TRUE);
  NotifyParentCommand(h, CBN_SELCHANGE);
}

static LRESULT ComboEditSubclass(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  // The edit child: forwards arrow keys to the combo box and reports its changes as the combo box's.
  HWND combo = GetParent(h);
  if (msg == WM_KEYDOWN && (wp == VK_UP || wp == VK_DOWN) && combo) return SendMessage(combo, msg, wp, lp);
  // Focus leaving the combo box altogether closes its list.
  if (msg == WM_KILLFOCUS && combo && reinterpret_cast<HWND>(wp) != combo && SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0))
    SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  // All other messages run the plain edit procedure; the combo box's WM_COMMAND turns the edit's
  // EN_ notifications into CBN_ ones.
  return EditProc(h, msg, wp, lp);
}

LRESULT ComboBoxProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ComboData* d = Data<ComboData>(h);
  const bool sorted = (w->style & CBS_SORT) != 0;
  // Runs a list message with the combo box's sort flag, never as a multi-selection list, and
  // repaints.
  auto mapped = [&](UINT lb) {
    LRESULT r = ListMessage(h, d, lb, wp, lp, sorted, false);
    InvalidateRect(h, nullptr, TRUE);
    return r;
  };
  switch (msg) {
    case WM_CREATE: {
      if (ComboType(w) != CBS_DROPDOWNLIST) {
        RECT c = ClientRectOf(*w);
        // The field is the font height plus 6, capped by the client height. The edit sits 1 pixel
        // in and leaves 18 pixels for the button. Example: font height 13 and client 120 by 100
        // give a field of 19 and an edit of 102 by 17 at (1, 1).
        const int eh = std::min<int>(c.bottom, FontHeight(WindowFont(h)) + 6);
        d->edit = CreateWindowEx(0, "Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 1, 1, c.right - 18, eh - 2, h,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_COMBO_EDIT)), nullptr, nullptr);
        // The subclass is set after CreateWindowEx returns, so the edit's creation messages go to
        // the plain edit procedure.
        if (Window* e = W(d->edit)) e->proc = ComboEditSubclass;
      }
      return 0;
    }
    case CB_ADDSTRING: return mapped(LB_ADDSTRING);
    case CB_INSERTSTRING: return mapped(LB_INSERTSTRING);
    case CB_DELETESTRING: return mapped(LB_DELETESTRING);
    case CB_RESETCONTENT: {
      LRESULT r = mapped(LB_RESETCONTENT);
      if (d->edit) SetWindowText(d->edit, "");
      return r;
    }
    case CB_GETCOUNT: return mapped(LB_GETCOUNT);
    // Read directly, without going through the list messages or repainting.
    case CB_GETCURSEL: return d->cur;
    case CB_SETCURSEL: {
      LRESULT r = mapped(LB_SETCURSEL);
      // The edit child shows the newly current item's text, or becomes empty when the selection
      // was cleared.
      if (d->edit) SetWindowText(d->edit, d->cur >= 0 ? d->items[static_cast<size_t>(d->cur)].text.c_str() : "");
      return r;
    }
    case CB_GETLBTEXT: return mapped(LB_GETTEXT);
    case CB_GETLBTEXTLEN: return mapped(LB_GETTEXTLEN);
    case CB_GETITEMDATA: return mapped(LB_GETITEMDATA);
    case CB_SETITEMDATA: return mapped(LB_SETITEMDATA);
    case CB_FINDSTRING: return mapped(LB_FINDSTRING);
    case CB_FINDSTRINGEXACT: return mapped(LB_FINDSTRINGEXACT);
    case CB_SELECTSTRING: {
      LRESULT r = mapped(LB_SELECTSTRING);
      ComboSyncEdit(h, d);
      return r;
    }
    // The item height is always the font height plus 2; setting it is accepted and ignored.
    case CB_GETITEMHEIGHT: return FontHeight(WindowFont(h)) + 2;
    case CB_SETITEMHEIGHT: return 0;
    case CB_LIMITTEXT:
      d->limit = static_cast<int>(wp);
      if (d->edit) SendMessage(d->edit, EM_LIMITTEXT, wp, 0);
      return TRUE;
    // lParam packs start in the low word and end in the high word; the end is sign-extended, so
    // 0xFFFF means -1, the end of the text. Combo boxes without an edit return CB_ERR.
    case CB_SETEDITSEL: return d->edit ? (SendMessage(d->edit, EM_SETSEL, LOWORD(lp), static_cast<SHORT>(HIWORD(lp))), TRUE) : CB_ERR;
    case CB_GETEDITSEL: return d->edit ? SendMessage(d->edit, EM_GETSEL, wp, lp) : CB_ERR;
    case CB_SHOWDROPDOWN:
      // CBN_DROPDOWN or CBN_CLOSEUP is raised only when the dropped state changes.
      if ((wp != 0) != d->dropped) {
        d->dropped = wp != 0;
        NotifyParentCommand(h, d->dropped ? CBN_DROPDOWN : CBN_CLOSEUP);
      }
      return TRUE;
    case CB_GETDROPPEDSTATE: return d->dropped;
    case CB_GETDROPPEDCONTROLRECT:
      if (lp) GetWindowRect(h, reinterpret_cast<RECT*>(lp));
      return TRUE;
    case CB_GETDROPPEDWIDTH: return ClientRectOf(*w).right;
    case CB_SETDROPPEDWIDTH: return ClientRectOf(*w).right;
    case WM_SETTEXT:
      // With an edit child the text goes to it. Otherwise only an exact, case-insensitive match to
      // an item is accepted and becomes current, without changing the item's selected flag and
      // without a notification; no match gives CB_ERR.
      if (d->edit) return SendMessage(d->edit, WM_SETTEXT, wp, lp);
      {
        int k = ListFind(d->items, -1, reinterpret_cast<const char*>(lp), true);
        if (k < 0) return CB_ERR;
        d->cur = k;
        InvalidateRect(h, nullptr, TRUE);
        return TRUE;
      }
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: {
      // Without an edit the text is the current item's. At most wParam - 1 characters are copied
      // plus a zero. Example: wParam 4 and "Hello" give "Hel" and 3.
      if (d->edit) return SendMessage(d->edit, msg, wp, lp);
      std::string t = d->cur >= 0 && d->cur < static_cast<int>(d->items.size()) ? d->items[static_cast<size_t>(d->cur)].text : "";
      if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(t.size());
      char* buf = reinterpret_cast<char*>(lp);
      if (!buf || wp == 0) return 0;
      size_t n = std::min(t.size(), static_cast<size_t>(wp) - 1);
      memcpy(buf, t.data(), n);
      buf[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_SETFONT:
      if (d->edit) SendMessage(d->edit, WM_SETFONT, wp, lp);
      return DefWindowProc(h, msg, wp, lp);
    case WM_COMMAND:
      // Notifications from the edit child are re-raised as the combo box's CBN_ codes; other codes
      // and commands from other windows are dropped.
      if (reinterpret_cast<HWND>(lp) == d->edit && d->edit) {
        if (HIWORD(wp) == EN_CHANGE) NotifyParentCommand(h, CBN_EDITCHANGE);
        else if (HIWORD(wp) == EN_UPDATE) NotifyParentCommand(h, CBN_EDITUPDATE);
        else if (HIWORD(wp) == EN_SETFOCUS) NotifyParentCommand(h, CBN_SETFOCUS);
        else if (HIWORD(wp) == EN_KILLFOCUS) NotifyParentCommand(h, CBN_KILLFOCUS);
      }
      return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFOCUS:
      if (d->edit && W(d->edit)) {
        // Focus moves on into the edit with all its text selected; the edit's EN_SETFOCUS then
        // becomes CBN_SETFOCUS, so the combo box raises it only when there is no edit.
        SetFocus(d->edit);
        SendMessage(d->edit, EM_SETSEL, 0, -1);
      } else {
        NotifyParentCommand(h, CBN_SETFOCUS);
      }
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_KILLFOCUS:
      if (d->edit && reinterpret_cast<HWND>(wp) == d->edit) return 0;  // the focus moves into its edit child
      // Losing focus to anything but its own edit closes the list.
      if (d->dropped) SendMessage(h, CB_SHOWDROPDOWN, FALSE, 0);
      if (!d->edit) NotifyParentCommand(h, CBN_KILLFOCUS);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
      // A click toggles the list; combo boxes without an edit take focus themselves first.
      if (!d->edit) SetFocus(h);
      SendMessage(h, CB_SHOWDROPDOWN, !d->dropped, 0);
      return 0;
    case WM_KEYDOWN: {
      const int n = static_cast<int>(d->items.size());
      // Up and Down move the current item one step, with a clamp at both ends; with none current,
      // Down selects 0. F4 toggles the list.
      if (wp == VK_DOWN && n) ComboUserSelect(h, d, std::min(n - 1, d->cur + 1));
      else if (wp == VK_UP && n) ComboUserSelect(h, d, std::max(0, d->cur - 1));
      else if (wp == VK_F4) SendMessage(h, CB_SHOWDROPDOWN, !d->dropped, 0);
      return 0;
    }
    case WM_CHAR:
      if (d->edit && W(d->edit)) return SendMessage(d->edit, WM_CHAR, wp, lp);  // typing goes to the edit child
      // Without an edit, typing selects the next item after the current one that starts with the
      // character. Example: "Apple", "Avocado", "Banana" with 0 current and 'a' selects 1.
      if (!d->edit && wp >= 32) {
        char s[2] = {static_cast<char>(wp), 0};
        int k = ListFind(d->items, d->cur, s, false);
        if (k >= 0) ComboUserSelect(h, d, k);
      }
      return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      if ((w = W(h))) {
        RECT c = ClientRectOf(*w);
        // The field uses the same height formula as the edit child created in WM_CREATE.
        const int eh = std::min<int>(c.bottom, FontHeight(WindowFont(h)) + 6);
        RECT field{c.left, c.top, c.right, c.top + eh};
        FillSolid(dc, field, GetSysColor((w->style & WS_DISABLED) ? COLOR_BTNFACE : COLOR_WINDOW));
        DrawEdge(dc, &field, EDGE_SUNKEN, BF_RECT);
        RECT btn{field.right - 18, field.top + 2, field.right - 2, field.bottom - 2};
        DrawFrameControl(dc, &btn, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | (d->dropped ? DFCS_PUSHED : 0));
        // Only combo boxes without an edit draw the current item's text, highlighted while
        // focused.
        if (!d->edit && d->cur >= 0 && d->cur < static_cast<int>(d->items.size())) {
          RECT tr{field.left + 4, field.top, btn.left - 2, field.bottom};
          const bool focus = GetFocus() == h;
          if (focus) FillSolid(dc, RECT{tr.left - 1, tr.top + 3, tr.right, tr.bottom - 3}, GetSysColor(COLOR_HIGHLIGHT));
          DrawTextIn(dc, d->items[static_cast<size_t>(d->cur)].text, tr, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX,
                     GetSysColor(focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT), WindowFont(h));
        }
        // The list is drawn inside the combo box's own client area below the field, when dropped
        // or always for CBS_SIMPLE, with no focus rectangle.
        if (d->dropped || ComboType(w) == CBS_SIMPLE) {
          RECT list{c.left, field.bottom, c.right, c.bottom};
          FillSolid(dc, list, GetSysColor(COLOR_WINDOW));
          HBRUSH fr = CreateSolidBrush(GetSysColor(COLOR_WINDOWFRAME));
          FrameRect(dc, &list, fr);
          DeleteObject(fr);
          InflateRect(&list, -1, -1);
          PaintList(h, dc, d, list, false);
        }
      }
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

// ---- Scroll bars ----

static ScrollBarState* Bar(HWND h, int bar) {
  Window* w = W(h);
  if (!w) return nullptr;
  if (bar == SB_HORZ) return &w->hscroll;
  if (bar == SB_VERT) return &w->vscroll;
  // A ScrollBar control keeps its state in vscroll for both orientations; SB_CTL on other windows
  // has no state.
  if (bar == SB_CTL && IsClass(h, "ScrollBar")) return &w->vscroll;
  return nullptr;
}

LRESULT ScrollBarProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  const bool vert = (w->style & SBS_VERT) != 0;
  switch (msg) {
    case SBM_SETPOS: return SetScrollPos(h, SB_CTL, static_cast<int>(wp), static_cast<BOOL>(lp));
    case SBM_GETPOS: return GetScrollPos(h, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: SetScrollRange(h, SB_CTL, static_cast<int>(wp), static_cast<int>(lp), msg == SBM_SETRANGEREDRAW); return 0;
    case SBM_GETRANGE: GetScrollRange(h, SB_CTL, reinterpret_cast<LPINT>(wp), reinterpret_cast<LPINT>(lp)); return 0;
    case SBM_SETSCROLLINFO: return SetScrollInfo(h, SB_CTL, reinterpret_cast<LPCSCROLLINFO>(lp), static_cast<BOOL>(wp));
    case SBM_GETSCROLLINFO: return GetScrollInfo(h, SB_CTL, reinterpret_cast<LPSCROLLINFO>(lp));
    // Only ESB_DISABLE_BOTH disables; other values, including partial disables, count as enabled.
    case SBM_ENABLE_ARROWS: w->vscroll.enabled = wp != ESB_DISABLE_BOTH; return TRUE;
    case WM_LBUTTONDOWN: {
      RECT c = ClientRectOf(*w);
      const int len = vert ? c.bottom : c.right, pos = vert ? GET_Y_LPARAM(lp) : GET_X_LPARAM(lp);
      const int a = vert ? c.right : c.bottom;
      // a is the bar's thickness and the size of each arrow. Presses on the first arrow give
      // SB_LINEUP, on the last SB_LINEDOWN, and the rest split at the middle into page up and page
      // down. Example: vertical, 16 wide and 200 high: y 10 line up, y 190 line down, y 60 page
      // up, y 150 page down.
      UINT code = pos < a ? SB_LINEUP : pos >= len - a ? SB_LINEDOWN : pos < len / 2 ? SB_PAGEUP : SB_PAGEDOWN;
      if (w->parent) {
        // Each press sends the scroll code and then SB_ENDSCROLL to the parent with the control in
        // lParam.
        SendMessage(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, code, reinterpret_cast<LPARAM>(h));
        SendMessage(w->parent, vert ? WM_VSCROLL : WM_HSCROLL, SB_ENDSCROLL, reinterpret_cast<LPARAM>(h));
      }
      return 0;
    }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c = ClientRectOf(*w);
      // Only the background and the two arrow buttons are drawn; no thumb.
      FillSolid(dc, c, GetSysColor(COLOR_SCROLLBAR));
      const int a = vert ? c.right : c.bottom;
      RECT b1 = vert ? RECT{0, 0, c.right, a} : RECT{0, 0, a, c.bottom};
      RECT b2 = vert ? RECT{0, c.bottom - a, c.right, c.bottom} : RECT{c.right - a, 0, c.right, c.bottom};
      DrawFrameControl(dc, &b1, DFC_SCROLL, vert ? DFCS_SCROLLUP : DFCS_SCROLLLEFT);
      DrawFrameControl(dc, &b2, DFC_SCROLL, vert ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT);
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

// ---- Progress bar ----

struct ProgressData : ControlData {
  // Range 0 to 100, position 0, step 10 until changed.
  int lo = 0, hi = 100, pos = 0, step = 10;
  // CLR_DEFAULT means the system highlight and button face colors, chosen at paint time.
  COLORREF bar = CLR_DEFAULT, bk = CLR_DEFAULT;
};

LRESULT ProgressProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  ProgressData* d = Data<ProgressData>(h);
  // Clamps into the range, whichever bound is larger.
  auto clampPos = [d](int p) { return std::clamp(p, std::min(d->lo, d->hi), std::max(d->lo, d->hi)); };
  switch (msg) {
    case PBM_SETRANGE: {
      // The previous range is returned packed as low and high word.
      LRESULT old = MAKELRESULT(d->lo, d->hi);
      // PBM_SETRANGE carries two unsigned 16-bit bounds in lParam; PBM_SETRANGE32 takes full ints
      // from wParam and lParam.
      d->lo = LOWORD(lp);
      d->hi = HIWORD(lp);
      d->pos = clampPos(d->pos);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case PBM_SETRANGE32: {
      LRESULT old = MAKELRESULT(d->lo, d->hi);
      d->lo = static_cast<int>(wp);
      d->hi = static_cast<int>(lp);
      d->pos = clampPos(d->pos);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case PBM_GETRANGE:
      if (lp) *reinterpret_cast<PBRANGE*>(lp) = PBRANGE{d->lo, d->hi};
      // A non-zero wParam asks for the low bound, else the high one; a PBRANGE in lParam gets
      // both.
      return wp ? d->lo : d->hi;
    case PBM_SETPOS: {
      int old = d->pos;
      d->pos = clampPos(static_cast<int>(wp));
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case PBM_DELTAPOS: {
      int old = d->pos;
      d->pos = clampPos(d->pos + static_cast<int>(wp));
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case PBM_SETSTEP: {
      int old = d->step;
      // The new step is used by later PBM_STEPIT calls; nothing is repainted.
      d->step = static_cast<int>(wp);
      return old;
    }
    case PBM_STEPIT: {
      int old = d->pos;
      // Example: range 0 to 100, position 95, step 10 gives 105, which wraps to 5. A negative step
      // below lo stops at lo.
      d->pos += d->step;
      if (d->pos > d->hi) d->pos = d->lo + (d->pos - d->hi);  // wraps around past the upper bound
      if (d->pos < d->lo) d->pos = d->lo;
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case PBM_GETPOS: return d->pos;
    case PBM_SETBARCOLOR: { COLORREF o = d->bar; d->bar = static_cast<COLORREF>(lp); return o; }
    case PBM_SETBKCOLOR: { COLORREF o = d->bk; d->bk = static_cast<COLORREF>(lp); return o; }
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(h, &ps);
      RECT c = ClientRectOf(*w);
      FillSolid(dc, c, d->bk == CLR_DEFAULT ? GetSysColor(COLOR_BTNFACE) : d->bk);
      const int range = d->hi - d->lo;
      // The filled length is proportional to the position, with 64-bit arithmetic for the product.
      // Example: width 200, range 0 to 100, position 25 gives 50 pixels; vertical bars fill from
      // the bottom. A range of 0 or less, or a position at or below lo, draws no bar.
      if (range > 0 && d->pos > d->lo) {
        const bool vert = (w->style & PBS_VERTICAL) != 0;
        const int len = vert ? c.bottom : c.right;
        const int fill = static_cast<int>(static_cast<long long>(len) * (d->pos - d->lo) / range);
        RECT f = vert ? RECT{0, c.bottom - fill, c.right, c.bottom} : RECT{0, 0, fill, c.bottom};
        FillSolid(dc, f, d->bar == CLR_DEFAULT ? GetSysColor(COLOR_HIGHLIGHT) : d->bar);
      }
      EndPaint(h, &ps);
      return 0;
    }
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace uiimpl

using namespace uiimpl;

// Applies the fields named in fMask, then clamps the position to nMin..nMax - (nPage - 1).
// Example: 0 to 99 with page 10 gives at most 90, so 95 becomes 90; page 0 allows 99. A maximum
// below the minimum pins the position at the minimum.
int SetScrollInfo(HWND h, int bar, LPCSCROLLINFO si, BOOL redraw) {
  ScrollBarState* s = Bar(h, bar);
  if (!s || !si) return 0;
  if (si->fMask & SIF_RANGE) {
    s->nMin = si->nMin;
    s->nMax = si->nMax;
  }
  if (si->fMask & SIF_PAGE) s->nPage = si->nPage;
  if (si->fMask & SIF_POS) s->nPos = si->nPos;
  const int maxPos = s->nMax - std::max<int>(static_cast<int>(s->nPage) - 1, 0);
  s->nPos = std::clamp(s->nPos, s->nMin, std::max(s->nMin, maxPos));
  if (bar != SB_CTL) {
    Window* w = W(h);
    // A window's own bar is needed when the range is positive and the page fits in it. Example: 0
    // to 99 with page 100 is not needed, so the bar is removed, or only disabled with
    // SIF_DISABLENOSCROLL.
    const bool needed = s->nMax > s->nMin && (s->nPage == 0 || static_cast<int>(s->nPage) <= s->nMax - s->nMin);
    const DWORD flag = bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL;
    const bool had = (w->style & flag) != 0;
    if (si->fMask & SIF_DISABLENOSCROLL) {
      w->style |= flag;
      s->enabled = needed;
    } else if (needed) {
      w->style |= flag;
    } else {
      w->style &= ~flag;
    }
    if (had != ((w->style & flag) != 0)) {
      RECT c = ClientRectOf(*w);
      // When the bar appears or disappears the window gets WM_SIZE with the client size measured
      // after the style change, so it can lay out again.
      SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
    }
  }
  if (redraw) InvalidateRect(h, nullptr, TRUE);
  // Returns the position after clamping.
  return s->nPos;
}

BOOL GetScrollInfo(HWND h, int bar, LPSCROLLINFO si) {
  ScrollBarState* s = Bar(h, bar);
  if (!s || !si) return FALSE;
  // Copies only the fields named in fMask, including the tracking position.
  if (si->fMask & SIF_RANGE) {
    si->nMin = s->nMin;
    si->nMax = s->nMax;
  }
  if (si->fMask & SIF_PAGE) si->nPage = s->nPage;
  if (si->fMask & SIF_POS) si->nPos = s->nPos;
  if (si->fMask & SIF_TRACKPOS) si->nTrackPos = s->nTrackPos;
  return TRUE;
}

int SetScrollPos(HWND h, int bar, int pos, BOOL redraw) {
  ScrollBarState* s = Bar(h, bar);
  if (!s) return 0;
  // Returns the previous position; the new one is clamped by SetScrollInfo and may differ from
  // pos.
  int old = s->nPos;
  SCROLLINFO si{sizeof(si), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(h, bar, &si, redraw);
  return old;
}
int GetScrollPos(HWND h, int bar) {
  ScrollBarState* s = Bar(h, bar);
  return s ? s->nPos : 0;
}
BOOL SetScrollRange(HWND h, int bar, int lo, int hi, BOOL redraw) {
  // Changing the range clamps the current position into it again.
  SCROLLINFO si{sizeof(si), SIF_RANGE, lo, hi, 0, 0, 0};
  return Bar(h, bar) ? (SetScrollInfo(h, bar, &si, redraw), TRUE) : FALSE;
}
BOOL GetScrollRange(HWND h, int bar, LPINT lo, LPINT hi) {
  ScrollBarState* s = Bar(h, bar);
  if (!s) return FALSE;
  if (lo) *lo = s->nMin;
  if (hi) *hi = s->nMax;
  return TRUE;
}
BOOL ShowScrollBar(HWND h, int bar, BOOL show) {
  Window* w = W(h);
  if (!w) return FALSE;
  DWORD flags = bar == SB_BOTH ? (WS_HSCROLL | WS_VSCROLL) : bar == SB_VERT ? WS_VSCROLL : bar == SB_HORZ ? WS_HSCROLL : 0;
  // SB_CTL shows or hides the control window itself; for the other values the style bits change
  // and WM_SIZE is always sent, even when nothing changed.
  if (bar == SB_CTL) return ShowWindow(h, show ? SW_SHOW : SW_HIDE), TRUE;
  if (show) w->style |= flags; else w->style &= ~flags;
  RECT c = ClientRectOf(*w);
  SendMessage(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(c.right, c.bottom));
  return TRUE;
}
BOOL EnableScrollBar(HWND h, UINT bar, UINT arrows) {
  // SB_BOTH does horizontal then vertical and stops if horizontal fails; only ESB_DISABLE_BOTH
  // marks a bar disabled.
  if (bar == SB_BOTH) return EnableScrollBar(h, SB_HORZ, arrows) && EnableScrollBar(h, SB_VERT, arrows);
  ScrollBarState* s = Bar(h, static_cast<int>(bar));
  if (!s) return FALSE;
  s->enabled = arrows != ESB_DISABLE_BOTH;
  return TRUE;
}
