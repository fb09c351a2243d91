#include "platform/plotvane/PlotWindow.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/plotvane/Model2D.h"
#include "platform/plotvane/Model3D.h"
#include "platform/plotvane/Render2D.h"
#include "platform/plotvane/Render3D.h"
#include "platform/plotvane/RenderFiles.h"
#include "platform/ui/wingdi.h"

namespace plotvane {

namespace {

constexpr int kStateSlot = 0;        // the window's extra bytes: the state pointer
constexpr int kDragThreshold = 3;    // pixels the mouse must move before a press becomes a drag
constexpr double kHitPixels = 4;     // how near a click must be to an element

struct State2D {
  Model2D model;
  bool pressed = false;
  POINT down{};
  int32_t object = -1;  // hit at the press
};

struct State3D {
  Model3D model;
};

template <class State>
State* StateOf(HWND hwnd, const char* className) {
  if (!hwnd || !IsWindow(hwnd)) return nullptr;
  char name[32] = {};
  if (!GetClassName(hwnd, name, sizeof name) || std::strcmp(name, className) != 0) return nullptr;
  return reinterpret_cast<State*>(GetWindowLongPtr(hwnd, kStateSlot));
}

POINT ClientSize(HWND hwnd) {
  RECT r{};
  GetClientRect(hwnd, &r);
  return {r.right - r.left, r.bottom - r.top};
}

// Renders through a cairo image into a bitmap and copies it to the paint DC.
template <class Model>
void Paint(HWND hwnd, const Model& model) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  const POINT size = ClientSize(hwnd);
  std::vector<uint32_t> bits = dc ? RenderImage(model, size.x, size.y) : std::vector<uint32_t>();
  if (!bits.empty()) {
    for (uint32_t& p : bits) p |= 0xFF000000;  // opaque
    HBITMAP bitmap = CreateBitmap(size.x, size.y, 1, 32, bits.data());
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(dc, 0, 0, size.x, size.y, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
    DeleteObject(bitmap);
  }
  EndPaint(hwnd, &ps);
}

void Notify(HWND hwnd, NMPLOTVANE& nm, UINT code) {
  nm.hdr.hwndFrom = hwnd;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd));
  nm.hdr.code = code;
  if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// The context menu of the items ("a\b": b in the submenu a); the chosen id goes to the parent as event 7.
void ShowMenu(HWND hwnd, const std::vector<MenuItem>& items, LPARAM lp) {
  if (items.empty()) return;
  HMENU root = CreateContextMenu(items);
  POINT at{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  if (at.x == -1 && at.y == -1) {  // from the keyboard: the middle of the window
    const POINT size = ClientSize(hwnd);
    at = {size.x / 2, size.y / 2};
    ClientToScreen(hwnd, &at);
  }
  const int chosen = TrackPopupMenu(root, TPM_RETURNCMD | TPM_NONOTIFY, at.x, at.y, 0, hwnd, nullptr);
  DestroyMenu(root);
  if (chosen != 0 && IsWindow(hwnd)) {
    NMPLOTVANE nm{};
    nm.command = chosen;
    Notify(hwnd, nm, kEventMenuCommand);
  }
}

bool Movable(const Model2D& model, int32_t id) {
  for (const Element2D& e : model.Elements())
    if (e.objectId == id && e.objectMode == 3) return true;
  return false;
}

// ---- 2D window ----

LRESULT OnNcCreate2D(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  SetWindowLongPtr(hwnd, kStateSlot, reinterpret_cast<LONG_PTR>(new State2D));
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT OnNcDestroy2D(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  delete reinterpret_cast<State2D*>(GetWindowLongPtr(hwnd, kStateSlot));
  SetWindowLongPtr(hwnd, kStateSlot, 0);
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT OnLButtonDown2D(HWND hwnd, State2D& s, LPARAM lp) {
  const POINT size = ClientSize(hwnd);
  const WorldToDevice map = MappingOf(s.model, size.x, size.y);
  s.down = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  const PointD w = map.ToWorld(s.down.x, s.down.y);
  s.object = s.model.HitTest(w.x, w.y, kHitPixels / map.scale);
  s.pressed = true;
  SetCapture(hwnd);
  NMPLOTVANE nm{};
  nm.objectId = s.object;
  nm.x = w.x;
  nm.y = w.y;
  nm.b1 = s.object >= 0 ? TRUE : FALSE;
  nm.b2 = (GetKeyState(VK_SHIFT) & 0x8000) ? TRUE : FALSE;
  Notify(hwnd, nm, kEventSelect);
  return 0;
}

LRESULT OnLButtonUp2D(HWND hwnd, State2D& s, LPARAM lp) {
  if (!s.pressed) return 0;
  s.pressed = false;
  if (GetCapture() == hwnd) ReleaseCapture();
  const POINT up{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
  if (s.object < 0 || (std::abs(up.x - s.down.x) < kDragThreshold && std::abs(up.y - s.down.y) < kDragThreshold) ||
      !Movable(s.model, s.object))
    return 0;
  const POINT size = ClientSize(hwnd);
  const WorldToDevice map = MappingOf(s.model, size.x, size.y);
  const PointD from = map.ToWorld(s.down.x, s.down.y), to = map.ToWorld(up.x, up.y);
  NMPLOTVANE nm{};
  nm.objectId = s.object;
  nm.x = to.x;
  nm.y = to.y;
  nm.dx = to.x - from.x;
  nm.dy = to.y - from.y;
  s.model.MoveObject(s.object, nm.dx, nm.dy);
  InvalidateRect(hwnd, nullptr, FALSE);
  Notify(hwnd, nm, kEventDrag);
  return 0;
}

LRESULT Proc2D(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) return OnNcCreate2D(hwnd, msg, wp, lp);
  if (msg == WM_NCDESTROY) return OnNcDestroy2D(hwnd, msg, wp, lp);
  State2D* s = reinterpret_cast<State2D*>(GetWindowLongPtr(hwnd, kStateSlot));
  if (!s) return DefWindowProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_PAINT: Paint(hwnd, s->model); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_LBUTTONDOWN: return OnLButtonDown2D(hwnd, *s, lp);
    case WM_LBUTTONUP: return OnLButtonUp2D(hwnd, *s, lp);
    case WM_CAPTURECHANGED: s->pressed = false; return 0;
    case WM_CONTEXTMENU: ShowMenu(hwnd, s->model.MenuItems(), lp); return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// ---- 3D window ----

LRESULT Proc3D(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    SetWindowLongPtr(hwnd, kStateSlot, reinterpret_cast<LONG_PTR>(new State3D));
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  if (msg == WM_NCDESTROY) {
    delete reinterpret_cast<State3D*>(GetWindowLongPtr(hwnd, kStateSlot));
    SetWindowLongPtr(hwnd, kStateSlot, 0);
    return DefWindowProc(hwnd, msg, wp, lp);
  }
  State3D* s = reinterpret_cast<State3D*>(GetWindowLongPtr(hwnd, kStateSlot));
  if (!s) return DefWindowProc(hwnd, msg, wp, lp);
  switch (msg) {
    case WM_PAINT: Paint(hwnd, s->model); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_SIZE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_CONTEXTMENU: ShowMenu(hwnd, s->model.MenuItems(), lp); return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

void RegisterOne(const char* name, WNDPROC proc) {
  WNDCLASS existing{};
  if (GetClassInfo(nullptr, name, &existing)) return;
  WNDCLASS wc{};
  wc.lpfnWndProc = proc;
  wc.cbWndExtra = sizeof(LONG_PTR);
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

void RegisterWindowClasses() {
  RegisterOne(kClassName2D, Proc2D);
  RegisterOne(kClassName3D, Proc3D);
}

Model2D* ModelOf2D(HWND hwnd) {
  State2D* s = StateOf<State2D>(hwnd, kClassName2D);
  return s ? &s->model : nullptr;
}

Model3D* ModelOf3D(HWND hwnd) {
  State3D* s = StateOf<State3D>(hwnd, kClassName3D);
  return s ? &s->model : nullptr;
}

}  // namespace plotvane
