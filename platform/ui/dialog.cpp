// Dialogs: templates in dialog units, the dialog manager (default button, tab order, dialog keys,
// mnemonics), dialog-item helpers and the scripted modal loop that never blocks.
#include <algorithm>
#include <cstring>
#include <map>

#include "platform/ui/detail/gdi.h"
#include "platform/win/codepage.h"

namespace ui::detail {

int DialogBaseUnits(HFONT font, int& baseX, int& baseY) {
  GdiObj* o = Obj(font);
  LOGFONT lf = o && o->type == OBJ_FONT ? o->font : DefaultGuiFont();
  const double w = TextWidthOf(lf, 1.0, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  baseX = static_cast<int>((static_cast<int>(w) / 26 + 1) / 2);
  baseY = MetricsOf(lf, 1.0).height;
  return baseX;
}

static HWND FirstTabStop(HWND dlg) {
  Window* w = W(dlg);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    Window* cw = W(c);
    if (cw && (cw->style & WS_TABSTOP) && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED)) return c;
  }
  return nullptr;
}

void InitDialogFocus(HWND dlg) {
  HWND first = FirstTabStop(dlg);
  if (first) {
    SetFocus(first);
    if (SendMessage(first, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(first, EM_SETSEL, 0, -1);
  }
}

static bool IsPushButton(HWND h, UINT code) {
  (void)h;
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

LRESULT DialogClassProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) { return DefDlgProc(h, msg, wp, lp); }

}  // namespace ui::detail

using namespace ui::detail;

namespace ui {

void RegisterDialogTemplate(const ui::DialogTemplate& t) {
  auto& all = TemplateTable<ui::DialogTemplate>();
  for (auto& x : all)
    if ((t.id && x.id == t.id) || (!t.name.empty() && winplat::EqualsNoCaseCp1252(x.name, t.name))) {
      x = t;
      return;
    }
  all.push_back(t);
}

const ui::DialogTemplate* FindDialogTemplate(LPCSTR idOrName) {
  if (!idOrName) return nullptr;
  for (const auto& x : TemplateTable<ui::DialogTemplate>()) {
    if (IS_INTRESOURCE(idOrName)) {
      if (x.id == static_cast<int>(reinterpret_cast<ULONG_PTR>(idOrName))) return &x;
    } else if (!x.name.empty() && winplat::EqualsNoCaseCp1252(x.name, idOrName)) {
      return &x;
    } else if (idOrName[0] == '#' && x.id == atoi(idOrName + 1)) {
      return &x;
    }
  }
  return nullptr;
}

}  // namespace ui

namespace {

// Every control class must exist before anything is created (unless the template says DS_NOFAILCREATE).
bool ControlClassesExist(LPCDLGTEMPLATE t) {
  if (t->style & DS_NOFAILCREATE) return true;
  for (const auto& it : t->items) {
    WNDCLASS wc;
    if (!GetClassInfo(nullptr, it.className.c_str(), &wc)) {
      SetError(ERROR_CANNOT_FIND_WND_CLASS, "CreateDialog: template " + std::to_string(t->id) +
                                                " names the unknown control class '" + it.className + "' (id " +
                                                std::to_string(it.id) + ")");
      return false;
    }
  }
  return true;
}

// The template's font, kept for the process: dialogs share one per face and size.
HFONT TemplateFont(LPCDLGTEMPLATE t) {
  LOGFONT lf{};
  lf.lfHeight = -MulDiv(t->fontSize > 0 ? t->fontSize : 8, 96, 72);
  lf.lfWeight = FW_NORMAL;
  strncpy(lf.lfFaceName, t->fontFace.empty() ? "MS Sans Serif" : t->fontFace.c_str(), LF_FACESIZE - 1);
  HFONT font = CreateFontIndirect(&lf);
  static std::map<std::string, HFONT> fonts;
  std::string key = std::string(lf.lfFaceName) + "/" + std::to_string(lf.lfHeight);
  if (fonts.count(key)) {
    DeleteObject(font);
    font = fonts[key];
  } else {
    fonts[key] = font;
  }
  return font;
}

// Dialog units of a template in pixels of its font.
struct DialogUnits {
  int bx, by;
  int X(int v) const { return MulDiv(v, bx, 4); }
  int Y(int v) const { return MulDiv(v, by, 8); }
};

// The dialog window's rectangle: the template's client size with the frame around it; DS_CENTER centres a
// top-level dialog on its parent's window (the screen without one).
RECT DialogFrame(LPCDLGTEMPLATE t, HWND parent, DWORD style, const DialogUnits& u) {
  Window tmp;
  tmp.style = style;
  tmp.exStyle = t->exStyle;
  tmp.isDialog = true;
  RECT in = NonClientInsets(tmp);
  int x = u.X(t->x), y = u.Y(t->y);
  const int cx = u.X(t->cx) + in.left + in.right, cy = u.Y(t->cy) + in.top + in.bottom;
  if ((t->style & DS_CENTER) && !(style & WS_CHILD)) {
    RECT pr{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (parent) GetWindowRect(TopLevelOf(parent), &pr);
    x = pr.left + (pr.right - pr.left - cx) / 2;
    y = pr.top + (pr.bottom - pr.top - cy) / 2;
  }
  return RECT{x, y, x + cx, y + cy};
}

// The controls of the template in order; false when the dialog is gone or a control failed (the dialog is
// destroyed then, with the control's error).
bool CreateItems(HWND dlg, LPCDLGTEMPLATE t, HFONT font, const DialogUnits& u, HINSTANCE inst) {
  for (const auto& it : t->items) {
    DWORD cs = it.style | WS_CHILD;
    HWND c = CreateWindowEx(it.exStyle, it.className.c_str(), it.text.c_str(), cs, u.X(it.x), u.Y(it.y), u.X(it.cx),
                            u.Y(it.cy), dlg, reinterpret_cast<HMENU>(static_cast<INT_PTR>(it.id)), inst, nullptr);
    if (!W(dlg)) return false;
    if (!c) {
      if (t->style & DS_NOFAILCREATE) continue;
      std::string err = ui::LastUiError();
      DestroyWindow(dlg);
      SetError(ERROR_CANNOT_FIND_WND_CLASS, err);
      return false;
    }
    SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (it.style & BS_DEFPUSHBUTTON && winplat::EqualsNoCaseCp1252(it.className, "Button") &&
        (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      W(dlg)->defId = it.id;
  }
  return W(dlg) != nullptr;
}

}  // namespace

HWND CreateDialogIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc, LPARAM param) {
  RegisterBuiltinClasses();
  if (!t) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND, "CreateDialog: no template");
    return nullptr;
  }
  if (parent && !W(parent)) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "CreateDialog: unknown parent window");
    return nullptr;
  }
  if (!ControlClassesExist(t)) return nullptr;
  HFONT font = TemplateFont(t);
  DialogUnits u{};
  DialogBaseUnits(font, u.bx, u.by);
  DWORD style = t->style & ~WS_VISIBLE;
  if (!(style & WS_CHILD)) style |= WS_POPUP;
  const RECT r = DialogFrame(t, parent, style, u);
  const int x = r.left, y = r.top, cx = r.right - r.left, cy = r.bottom - r.top;
  // The dialog window itself: its procedure is the dialog manager.
  HWND dlg = CreateWindowEx(t->exStyle, "#32770", t->caption.c_str(), style, x, y, cx, cy, parent, nullptr, inst, nullptr);
  if (!dlg) return nullptr;
  Window* w = W(dlg);
  w->isDialog = true;
  w->templateId = t->id;
  w->dlgProc = proc;
  w->baseX = u.bx;
  w->baseY = u.by;
  w->font = font;
  SetWindowPos(dlg, nullptr, x, y, cx, cy, SWP_NOZORDER | SWP_NOACTIVATE);
  if (!CreateItems(dlg, t, font, u, inst)) return nullptr;
  SendMessage(dlg, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  LRESULT focusDefault = SendMessage(dlg, WM_INITDIALOG, 0, param);
  if (!W(dlg)) return nullptr;
  if (focusDefault) InitDialogFocus(dlg);
  if (t->style & WS_VISIBLE) ShowWindow(dlg, SW_SHOW);
  return W(dlg) ? dlg : nullptr;
}

HWND CreateDialogParam(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  const ui::DialogTemplate* t = ui::FindDialogTemplate(name);
  if (!t) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND, "CreateDialog: no dialog template " +
                                                (IS_INTRESOURCE(name) ? std::to_string(reinterpret_cast<ULONG_PTR>(name))
                                                                      : std::string(name ? name : "")));
    return nullptr;
  }
  ui::DialogTemplate copy = *t;
  return CreateDialogIndirectParam(inst, &copy, parent, proc, param);
}

HWND CreateDialog(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc) {
  return CreateDialogParam(inst, name, parent, proc, 0);
}

INT_PTR DialogBoxIndirectParam(HINSTANCE inst, LPCDLGTEMPLATE t, HWND parent, DLGPROC proc, LPARAM param) {
  HWND owner = parent ? TopLevelOf(parent) : nullptr;
  ui::DialogTemplate copy = t ? *t : ui::DialogTemplate{};
  copy.style &= ~WS_VISIBLE;
  HWND dlg = t ? CreateDialogIndirectParam(inst, &copy, owner, proc, param) : nullptr;
  if (!dlg) return -1;
  INT_PTR r = ui::RunModalLoop(dlg);
  if (W(dlg)) DestroyWindow(dlg);
  return r;
}

INT_PTR DialogBoxParam(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param) {
  const ui::DialogTemplate* t = ui::FindDialogTemplate(name);
  if (!t) {
    SetError(ERROR_RESOURCE_NAME_NOT_FOUND, "DialogBox: no dialog template");
    return -1;
  }
  ui::DialogTemplate copy = *t;
  return DialogBoxIndirectParam(inst, &copy, parent, proc, param);
}

INT_PTR DialogBox(HINSTANCE inst, LPCSTR name, HWND parent, DLGPROC proc) {
  return DialogBoxParam(inst, name, parent, proc, 0);
}

BOOL EndDialog(HWND h, INT_PTR result) {
  Window* w = W(h);
  if (!w || !w->isDialog) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "EndDialog: not a dialog");
    return FALSE;
  }
  w->dialogEnded = true;
  w->endResult = result;
  ShowWindow(h, SW_HIDE);
  return TRUE;
}

namespace {

// The dialog procedure's answer stands for these messages; for others DWL_MSGRESULT holds it.
bool AnswersDirectly(UINT msg) {
  switch (msg) {
    case WM_INITDIALOG: case WM_CTLCOLORMSGBOX: case WM_CTLCOLOREDIT: case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN: case WM_CTLCOLORDLG: case WM_CTLCOLORSTATIC: case WM_CTLCOLORSCROLLBAR:
    case WM_GETDLGCODE:
      return true;
  }
  return false;
}

// Closing a dialog clicks its Cancel button (when it has an enabled one or none).
LRESULT DlgOnClose(HWND h) {
  HWND cancel = GetDlgItem(h, IDCANCEL);
  if (!cancel || IsWindowEnabled(cancel))
    PostMessage(h, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
  return 0;
}

// The default button changes: the old one loses its default style, the new one gets it.
LRESULT DlgOnSetDefId(HWND h, Window* w, WPARAM wp) {
  HWND old = GetDlgItem(h, w->defId);
  w->defId = static_cast<int>(wp);
  if (old && (SendMessage(old, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON))
    SendMessage(old, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  HWND now = GetDlgItem(h, static_cast<int>(wp));
  if (now && (SendMessage(now, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON))
    SendMessage(now, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  return TRUE;
}

// With lp the control in wp gets the focus, else the next (wp: previous) tab stop.
LRESULT DlgOnNextDlgCtl(HWND h, WPARAM wp, LPARAM lp) {
  HWND next = lp ? reinterpret_cast<HWND>(wp) : GetNextDlgTabItem(h, GetFocus(), wp != 0);
  if (next) {
    SetFocus(next);
    if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(next, EM_SETSEL, 0, -1);
  }
  return 0;
}

// The focus goes back to the control that last had it, else to the first tab stop.
LRESULT DlgOnSetFocus(HWND h, Window* w) {
  if (w->lastFocus && W(w->lastFocus) && IsChild(h, w->lastFocus))
    SetFocus(w->lastFocus);
  else
    InitDialogFocus(h);
  return 0;
}

LRESULT DlgOnEraseBackground(HWND h, Window* w, WPARAM wp) {
  HDC dc = reinterpret_cast<HDC>(wp);
  RECT c = ClientRectOf(*w);
  HBRUSH br = reinterpret_cast<HBRUSH>(SendMessage(h, WM_CTLCOLORDLG, wp, reinterpret_cast<LPARAM>(h)));
  if (!br) br = GetSysColorBrush(COLOR_BTNFACE);
  FillRect(dc, &c, br);
  return 1;
}

}  // namespace

LRESULT DefDlgProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  if (!w) return 0;
  if (w->dlgProc) {
    w->dlgResult = 0;
    INT_PTR r = w->dlgProc(h, msg, wp, lp);
    w = W(h);
    if (!w) return r;
    if (r) return AnswersDirectly(msg) ? r : w->dlgResult;
  }
  switch (msg) {
    case WM_INITDIALOG: return TRUE;
    case WM_CLOSE: return DlgOnClose(h);
    case DM_GETDEFID: return MAKELRESULT(w->defId, DC_HASDEFID);
    case DM_SETDEFID: return DlgOnSetDefId(h, w, wp);
    case WM_NEXTDLGCTL: return DlgOnNextDlgCtl(h, wp, lp);
    case WM_SETFOCUS: return DlgOnSetFocus(h, w);
    case WM_ERASEBKGND: return DlgOnEraseBackground(h, w, wp);
  }
  return DefWindowProc(h, msg, wp, lp);
}

static bool SameGroupNext(HWND dlg, HWND from, bool prev, HWND& out);

HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL prev) {
  Window* w = W(dlg);
  if (!w) return nullptr;
  std::vector<HWND> stops;
  for (HWND c : w->children) {
    Window* cw = W(c);
    if (cw && (cw->style & WS_TABSTOP) && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED)) stops.push_back(c);
  }
  if (stops.empty()) return nullptr;
  // A control inside a child window counts as that child.
  HWND top = ctl;
  while (top && W(top) && (W(top)->style & WS_CHILD) && W(top)->parent != dlg) top = W(top)->parent;
  const auto& kids = w->children;
  auto pos = std::find(kids.begin(), kids.end(), top);
  if (pos == kids.end()) return prev ? stops.back() : stops.front();
  const size_t n = kids.size();
  size_t i = static_cast<size_t>(pos - kids.begin());
  for (size_t k = 1; k <= n; ++k) {
    size_t j = prev ? (i + n - k) % n : (i + k) % n;
    if (std::find(stops.begin(), stops.end(), kids[j]) != stops.end()) return kids[j];
  }
  return ctl;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL prev) {
  HWND out = nullptr;
  SameGroupNext(dlg, ctl, prev != FALSE, out);
  return out;
}

static bool SameGroupNext(HWND dlg, HWND from, bool prev, HWND& out) {
  Window* w = W(dlg);
  if (!w) return false;
  const auto& kids = w->children;
  auto pos = std::find(kids.begin(), kids.end(), from);
  if (pos == kids.end()) return false;
  // The group: from the last WS_GROUP at or before the control up to the next WS_GROUP.
  size_t i = static_cast<size_t>(pos - kids.begin());
  size_t start = i;
  while (start > 0 && !(W(kids[start])->style & WS_GROUP)) --start;
  size_t end = i + 1;
  while (end < kids.size() && !(W(kids[end])->style & WS_GROUP)) ++end;
  const size_t n = end - start;
  for (size_t k = 1; k <= n; ++k) {
    size_t j = start + (prev ? (i - start + n - k) % n : (i - start + k) % n);
    Window* cw = W(kids[j]);
    if (cw && (cw->style & WS_VISIBLE) && !(cw->style & WS_DISABLED)) {
      out = kids[j];
      return true;
    }
  }
  out = from;
  return true;
}

static HWND FindMnemonic(HWND dlg, char c) {
  Window* w = W(dlg);
  if (!w) return nullptr;
  const char up = winplat::ToUpperCp1252(c);
  const auto& kids = w->children;
  for (size_t i = 0; i < kids.size(); ++i) {
    Window* cw = W(kids[i]);
    if (!cw || !(cw->style & WS_VISIBLE) || (cw->style & WS_DISABLED)) continue;
    const std::string& t = cw->text;
    for (size_t k = 0; k + 1 < t.size(); ++k) {
      if (t[k] == '&' && t[k + 1] != '&' && winplat::ToUpperCp1252(t[k + 1]) == up) {
        if (IsClass(kids[i], "Static")) {
          for (size_t j = i + 1; j < kids.size(); ++j) {
            Window* nw = W(kids[j]);
            if (nw && (nw->style & WS_TABSTOP) && !(nw->style & WS_DISABLED)) return kids[j];
          }
          return nullptr;
        }
        return kids[i];
      }
      if (t[k] == '&') ++k;
    }
  }
  return nullptr;
}

static void FocusControl(HWND c) {
  SetFocus(c);
  if (SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(c, EM_SETSEL, 0, -1);
}

BOOL IsDialogMessage(HWND dlg, LPMSG m) {
  if (!W(dlg) || !m) return FALSE;
  if (m->hwnd != dlg && !IsChild(dlg, m->hwnd)) return FALSE;
  if (m->message == WM_KEYDOWN) {
    const UINT code = static_cast<UINT>(SendMessage(m->hwnd, WM_GETDLGCODE, m->wParam, reinterpret_cast<LPARAM>(m)));
    if (!W(dlg)) return TRUE;
    switch (m->wParam) {
      case VK_TAB:
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        if (HWND next = GetNextDlgTabItem(dlg, GetFocus(), GetKeyState(VK_SHIFT) < 0)) FocusControl(next);
        return TRUE;
      case VK_LEFT: case VK_UP: case VK_RIGHT: case VK_DOWN:
        if (code & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) break;
        if (HWND next = GetNextDlgGroupItem(dlg, GetFocus(), m->wParam == VK_LEFT || m->wParam == VK_UP)) {
          FocusControl(next);
          if (SendMessage(next, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) SendMessage(next, BM_CLICK, 0, 0);
        }
        return TRUE;
      case VK_RETURN: {
        if (code & DLGC_WANTALLKEYS) break;
        int id = IDOK;
        LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
        if (HIWORD(def) == DC_HASDEFID) id = LOWORD(def);
        HWND focus = GetFocus();
        if (focus && IsPushButton(focus, code) && IsChild(dlg, focus)) id = GetDlgCtrlID(focus);
        HWND btn = GetDlgItem(dlg, id);
        if (!btn || IsWindowEnabled(btn))
          SendMessage(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(btn));
        return TRUE;
      }
      case VK_ESCAPE: {
        if (code & DLGC_WANTALLKEYS) break;
        HWND btn = GetDlgItem(dlg, IDCANCEL);
        if (!btn || IsWindowEnabled(btn))
          SendMessage(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(btn));
        return TRUE;
      }
    }
  } else if (m->message == WM_SYSCHAR) {
    if (HWND c = FindMnemonic(dlg, static_cast<char>(m->wParam))) {
      const UINT code = static_cast<UINT>(SendMessage(c, WM_GETDLGCODE, 0, 0));
      FocusControl(c);
      if (code & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON | DLGC_RADIOBUTTON))
        SendMessage(c, BM_CLICK, 0, 0);
      return TRUE;
    }
  }
  TranslateMessage(m);
  DispatchMessage(m);
  return TRUE;
}

HWND GetDlgItem(HWND dlg, int id) {
  Window* w = W(dlg);
  if (!w) {
    SetError(ERROR_INVALID_WINDOW_HANDLE, "GetDlgItem: unknown window");
    return nullptr;
  }
  for (HWND c : w->children)
    if (Window* cw = W(c); cw && static_cast<int>(cw->id) == id) return c;
  return nullptr;
}

int GetDlgCtrlID(HWND h) {
  Window* w = W(h);
  return w ? static_cast<int>(w->id) : 0;
}

LRESULT SendDlgItemMessage(HWND dlg, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SendMessage(c, msg, wp, lp) : 0;
}

BOOL SetDlgItemText(HWND dlg, int id, LPCSTR s) {
  HWND c = GetDlgItem(dlg, id);
  return c ? SetWindowText(c, s) : FALSE;
}

UINT GetDlgItemText(HWND dlg, int id, LPSTR buf, int n) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) {
    if (buf && n > 0) buf[0] = 0;
    return 0;
  }
  return static_cast<UINT>(GetWindowText(c, buf, n));
}

BOOL SetDlgItemInt(HWND dlg, int id, UINT v, BOOL isSigned) {
  std::string s = isSigned ? std::to_string(static_cast<int>(v)) : std::to_string(v);
  return SetDlgItemText(dlg, id, s.c_str());
}

UINT GetDlgItemInt(HWND dlg, int id, BOOL* ok, BOOL isSigned) {
  char buf[64];
  GetDlgItemText(dlg, id, buf, sizeof(buf));
  char* p = buf;
  while (*p == ' ') ++p;
  char* end = nullptr;
  long long v = strtoll(p, &end, 10);
  while (end && *end == ' ') ++end;
  const bool valid = end != p && end && *end == 0 && (isSigned || v >= 0) && v >= INT32_MIN && v <= UINT32_MAX;
  if (ok) *ok = valid;
  return valid ? static_cast<UINT>(v) : 0;
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND c = GetDlgItem(dlg, id);
  if (!c) return FALSE;
  SendMessage(c, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND c = GetDlgItem(dlg, id);
  return c ? static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  if (!W(dlg)) return FALSE;
  for (int id = first; id <= last; ++id)
    if (HWND c = GetDlgItem(dlg, id)) SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

BOOL MapDialogRect(HWND dlg, LPRECT r) {
  Window* w = W(dlg);
  if (!w || !r) return FALSE;
  r->left = MulDiv(r->left, w->baseX, 4);
  r->right = MulDiv(r->right, w->baseX, 4);
  r->top = MulDiv(r->top, w->baseY, 8);
  r->bottom = MulDiv(r->bottom, w->baseY, 8);
  return TRUE;
}

LONG GetDialogBaseUnits() {
  int bx, by;
  DialogBaseUnits(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)), bx, by);
  return MAKELONG(bx, by);
}

// ---- Modal scripts ----

namespace ui {

ModalScript& ModalScript::Do(ModalStep step) {
  steps.push_back(std::move(step));
  return *this;
}
ModalScript& ModalScript::Click(int id) {
  return Do([id](HWND dlg) {
    if (HWND c = GetDlgItem(dlg, id)) ui::ClickCenter(c);
  });
}
ModalScript& ModalScript::SetText(int id, const std::string& text) {
  return Do([id, text](HWND dlg) {
    if (HWND c = GetDlgItem(dlg, id)) {
      SetFocus(c);
      SetWindowText(c, text.c_str());
      NotifyParentCommand(c, EN_CHANGE);
    }
  });
}
ModalScript& ModalScript::Check(int id, UINT state) {
  return Do([id, state](HWND dlg) {
    if (HWND c = GetDlgItem(dlg, id)) {
      if (static_cast<UINT>(SendMessage(c, BM_GETCHECK, 0, 0)) != state) ui::ClickCenter(c);
    }
  });
}
ModalScript& ModalScript::Select(int id, int index) {
  return Do([id, index](HWND dlg) {
    HWND c = GetDlgItem(dlg, id);
    if (!c) return;
    if (IsClass(c, "ComboBox")) {
      SendMessage(c, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
      NotifyParentCommand(c, CBN_SELCHANGE);
      NotifyParentCommand(c, CBN_SELENDOK);
    } else if (IsClass(c, "ListBox")) {
      SendMessage(c, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
      NotifyParentCommand(c, LBN_SELCHANGE);
    }
  });
}
ModalScript& ModalScript::Key(UINT vk, UINT modifiers) {
  return Do([vk, modifiers](HWND) { ui::KeyPress(vk, modifiers); });
}
ModalScript& ModalScript::ChooseMenu(UINT command) {
  return Do([command](HWND) { ui::PushMenuChoice(command); });
}
ModalScript& ModalScript::Wait(int ms) {
  return Do([ms](HWND) { ui::AdvanceClock(ms); });
}
ModalScript& ModalScript::Close(INT_PTR result) {
  return Do([result](HWND dlg) { EndDialog(dlg, result); });
}

void PushModalScript(ModalScript script) { S().modalScripts.push_back(std::move(script)); }
int PendingModalScripts() { return static_cast<int>(S().modalScripts.size()); }
void ClearModalScripts() { S().modalScripts.clear(); }
std::vector<std::string> TakeModalFailures() {
  std::vector<std::string> out;
  out.swap(S().modalFailures);
  return out;
}

bool IsInModalLoop(HWND dlg) {
  const auto& st = S().modalStack;
  return std::find(st.begin(), st.end(), dlg) != st.end();
}

static std::string DialogName(HWND dlg) {
  Window* w = W(dlg);
  if (!w) return "(destroyed)";
  const std::string text = winplat::Cp1252ToUtf8(w->text);
  return "'" + text + "'";
}

INT_PTR RunModalLoop(HWND dlg) {
  State& s = S();
  Window* w = W(dlg);
  if (!w) return -1;
  w->dialogEnded = false;
  const std::string name = DialogName(dlg);
  HWND owner = w->owner;
  const bool disabledOwner = owner && IsWindowEnabled(owner);
  if (disabledOwner) EnableWindow(owner, FALSE);
  s.modalStack.push_back(dlg);
  ShowWindow(dlg, SW_SHOW);
  PumpMessages();
  INT_PTR result = -1;
  bool failed = false;
  if (W(dlg) && !W(dlg)->dialogEnded && s.desktop && s.modalScripts.empty()) {
    // On the desktop the user answers: the loop runs until the dialog ends (or the program quits).
    s.desktop->RunUntil([dlg] { return !W(dlg) || W(dlg)->dialogEnded; });
    if (W(dlg) && !W(dlg)->dialogEnded) EndDialog(dlg, IDCANCEL);
  } else if (W(dlg) && !W(dlg)->dialogEnded) {
    if (s.modalScripts.empty()) {
      s.modalFailures.push_back("modal dialog " + name + " shown without a script");
      failed = true;
    } else {
      ModalScript script = std::move(s.modalScripts.front());
      s.modalScripts.pop_front();
      if (!script.expect.empty()) {
        // The expected caption may be written in code page 1252 (the narrow strings of the system) or UTF-8; a
        // template id as "#504".
        const std::string raw = W(dlg) ? W(dlg)->text : std::string();
        const std::string caption = winplat::Cp1252ToUtf8(raw);
        const bool matches = script.expect == caption || script.expect == raw || script.expect == "'" + caption + "'" ||
                             script.expect == "'" + raw + "'" ||
                             (W(dlg) && W(dlg)->templateId && script.expect == "#" + std::to_string(W(dlg)->templateId));
        if (!matches) {
          s.modalFailures.push_back("modal dialog " + name + " got the script meant for '" + script.expect + "'");
          failed = true;
        }
      }
      for (size_t i = 0; !failed && i < script.steps.size(); ++i) {
        if (!W(dlg) || W(dlg)->dialogEnded) break;
        script.steps[i](dlg);
        PumpMessages();
      }
      if (!failed && W(dlg) && !W(dlg)->dialogEnded) {
        s.modalFailures.push_back("modal dialog " + name + " still open after its script ended");
        failed = true;
      }
    }
  }
  if (!failed && W(dlg) && W(dlg)->dialogEnded) result = W(dlg)->endResult;
  if (!failed && !W(dlg)) {
    s.modalFailures.push_back("modal dialog " + name + " destroyed without EndDialog");
  }
  auto& st = s.modalStack;
  st.erase(std::remove(st.begin(), st.end(), dlg), st.end());
  if (disabledOwner && W(owner)) EnableWindow(owner, TRUE);
  if (failed && W(dlg)) ShowWindow(dlg, SW_HIDE);
  // The ended dialog hands the activation back to its owner, and the keyboard focus when it had it (the owner
  // puts it where it was); a desktop follows the active window.
  if (W(owner) && IsWindowEnabled(owner) && (!GetActiveWindow() || GetActiveWindow() == dlg)) {
    SetActiveWindow(owner);
    if (!GetFocus() || (W(dlg) && IsChild(dlg, GetFocus()))) SetFocus(owner);
  }
  return failed ? -1 : result;
}

}  // namespace ui
