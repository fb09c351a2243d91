// Internal state of the window layer: the handle tables, windows, classes, the queue, timers and the
// per-control data. Code never keeps a Window pointer across a call that may run a window procedure: it
// looks the handle up again (a destroyed window is freed only when no message is being handled).
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/uidesktop.h"
#include "platform/ui/uiplat.h"
#include "platform/win/winplat_resources.h"

namespace ui::detail {

// The table of the resource templates of one kind (dialogs, menus, accelerators, toolbars, images); a pending
// source (winplat::SetPendingResources) fills it before any use.
template <class Template>
std::vector<Template>& TemplateTable() {
  winplat::LoadPendingResources();
  static auto* t = new std::vector<Template>();
  return *t;
}

enum HandleKind : uint8_t {
  kWindowHandle = 1,
  kGdiHandle = 2,
  kDcHandle = 3,
  kMenuHandle = 4,
  kAccelHandle = 5,
  kImageListHandle = 6,
  kCursorHandle = 7,
  kGlobalHandle = 8,
  kTreeItemHandle = 9,
};

void* EncodeHandle(HandleKind kind, uint32_t index, uint32_t gen);
bool DecodeHandle(const void* h, HandleKind kind, uint32_t& index, uint32_t& gen);

// Objects behind checked handles: an unknown, stale or wrongly typed handle gives nullptr.
template <class T>
class HandleTable {
 public:
  explicit HandleTable(HandleKind kind) : m_kind(kind) {}
  void* Add(std::unique_ptr<T> obj) {
    uint32_t index;
    if (!m_free.empty()) {
      index = m_free.back();
      m_free.pop_back();
    } else {
      index = static_cast<uint32_t>(m_slots.size());
      m_slots.emplace_back();
    }
    Slot& s = m_slots[index];
    ++s.gen;
    s.obj = std::move(obj);
    ++m_count;
    return EncodeHandle(m_kind, index, s.gen);
  }
  T* Get(const void* h) const {
    uint32_t index, gen;
    if (!DecodeHandle(h, m_kind, index, gen) || index >= m_slots.size()) return nullptr;
    const Slot& s = m_slots[index];
    return s.gen == gen ? s.obj.get() : nullptr;
  }
  std::unique_ptr<T> Remove(const void* h) {
    uint32_t index, gen;
    if (!DecodeHandle(h, m_kind, index, gen) || index >= m_slots.size()) return nullptr;
    Slot& s = m_slots[index];
    if (s.gen != gen || !s.obj) return nullptr;
    std::unique_ptr<T> obj = std::move(s.obj);
    m_free.push_back(index);
    --m_count;
    return obj;
  }
  int Count() const { return m_count; }
  // Handles of every live object, in slot order.
  std::vector<void*> Handles() const {
    std::vector<void*> out;
    for (uint32_t i = 0; i < m_slots.size(); ++i)
      if (m_slots[i].obj) out.push_back(EncodeHandle(m_kind, i, m_slots[i].gen));
    return out;
  }

 private:
  struct Slot {
    uint32_t gen = 0;
    std::unique_ptr<T> obj;
  };
  HandleKind m_kind;
  std::vector<Slot> m_slots;
  std::vector<uint32_t> m_free;
  int m_count = 0;
};

// State a control class keeps per window.
struct ControlData {
  virtual ~ControlData() = default;
};

struct ScrollBarState {
  int nMin = 0, nMax = 100;
  UINT nPage = 0;
  int nPos = 0, nTrackPos = 0;
  bool visible = false;
  bool enabled = true;
};

struct Window {
  HWND self = nullptr;
  std::string className;  // as registered
  WNDPROC proc = nullptr;
  WNDPROC classProc = nullptr;
  UINT classStyle = 0;
  HBRUSH classBackground = nullptr;
  HCURSOR classCursor = nullptr;
  HWND parent = nullptr;
  HWND owner = nullptr;
  std::vector<HWND> children;  // creation order: painted first to last, tab order
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG_PTR id = 0;
  LONG_PTR userData = 0;
  RECT rect{};  // child: in the parent's client coordinates; top-level: screen coordinates
  std::string text;
  HFONT font = nullptr;
  HMENU menu = nullptr;
  bool destroying = false;
  bool minimized = false, maximized = false;
  bool redraw = true;
  bool hasInvalid = false;
  bool eraseNeeded = false;
  bool painting = false;  // between BeginPaint and EndPaint
  RECT invalid{};
  std::vector<LONG_PTR> extra;
  std::map<std::string, HANDLE> props;
  // Dialog manager.
  bool isDialog = false;
  int templateId = 0;  // the dialog template's id (0 for none or a named one)
  DLGPROC dlgProc = nullptr;
  LONG_PTR dlgResult = 0;
  LONG_PTR dlgUser = 0;
  bool dialogEnded = false;
  INT_PTR endResult = 0;
  int defId = IDOK;
  int baseX = 6, baseY = 13;
  HWND lastFocus = nullptr;
  ScrollBarState hscroll, vscroll;
  std::unique_ptr<ControlData> data;
};

struct ClassInfo {
  std::string name;
  WNDCLASS wc{};
  std::string menuName;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT elapse;
  ULONGLONG due;
  TIMERPROC proc;
};

struct State {
  HandleTable<Window> windows{kWindowHandle};
  std::vector<std::unique_ptr<Window>> graveyard;
  std::map<std::string, ClassInfo> classes;  // key: upper-case name
  std::deque<MSG> queue;
  std::vector<Timer> timers;
  HWND focus = nullptr, capture = nullptr, active = nullptr;
  BYTE keys[256] = {};
  HCURSOR cursor = nullptr;
  POINT cursorPos{0, 0};
  int sendDepth = 0;
  int dispatchDepth = 0;
  bool quit = false;
  int quitCode = 0;
  std::string lastError;
  MSG current{};
  ui::PreTranslateHook preTranslate = nullptr;
  ui::CreateHook createHook = nullptr;
  ui::DestroyHook destroyHook = nullptr;
  ui::Backend* backend = nullptr;
  ui::Desktop* desktop = nullptr;
  std::deque<ui::ModalScript> modalScripts;
  std::vector<std::string> modalFailures;
  std::vector<HWND> modalStack;
  std::deque<std::pair<UINT, std::string>> menuChoices;  // id, or path when the text is not empty
  std::vector<ui::MenuItemView> lastMenu;
  POINT lastMenuPoint{0, 0};
  bool classesRegistered = false;
  unsigned long beeps = 0;
};

State& S();
Window* W(HWND h);

// The control data of a window of a control class, made on first use; none for another kind of data.
template <class T>
T* Data(HWND h) {
  Window* w = W(h);
  if (!w) return nullptr;
  if (!w->data) w->data = std::make_unique<T>();
  return dynamic_cast<T*>(w->data.get());
}
void SetError(DWORD code, const std::string& text);
// Frees destroyed windows when no message is being handled.
void CollectGarbage();
void RegisterBuiltinClasses();
std::string UpperName(const std::string& name);
bool IsClass(HWND h, const char* name);
// Lowest-level send: calls the window procedure (no recursion guard).
LRESULT CallProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
// WM_COMMAND and WM_NOTIFY to the parent of a control.
LRESULT NotifyParentCommand(HWND ctl, UINT code);
LRESULT NotifyParent(HWND ctl, UINT code, NMHDR* hdr);
RECT ClientRectOf(const Window& w);      // client area in the window's own coordinates (0,0 = client origin)
RECT NonClientInsets(const Window& w);   // left, top, right, bottom widths of the frame
POINT ClientOriginOnScreen(HWND h);
POINT WindowOriginOnScreen(HWND h);
void NotifyBackend(HWND h);
// Timers due now, earliest first; removes nothing.
bool NextDueTimer(Timer& out);
HWND TopLevelOf(HWND h);
// Dialog helpers.
void InitDialogFocus(HWND dlg);
int DialogBaseUnits(HFONT font, int& baseX, int& baseY);
// Clipboard and menus, cleared by ResetForTests.
void ResetClipboard();
void ResetMenus();
void ResetSysColors();
void ResetGdiRenderState();
// Window procedures of the built-in classes.
LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboBoxProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TreeProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ListViewProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TabProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ToolbarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT TooltipProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ProgressProc(HWND, UINT, WPARAM, LPARAM);
LRESULT UpDownProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT HeaderProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogClassProc(HWND, UINT, WPARAM, LPARAM);
// Drawing helpers shared by the controls.
HFONT WindowFont(HWND h);  // the window's font, the default GUI font when it has none
void FillSolid(HDC dc, const RECT& r, COLORREF c);
void DrawTextIn(HDC dc, const std::string& text, RECT r, UINT format, COLORREF color, HFONT font);
void DrawScrollBarsNonClient(HWND h, HDC dc);
LRESULT DefOnNcLButtonDown(HWND h, WPARAM hit, LPARAM lp);
int TextWidth(HFONT font, const std::string& text);
int FontHeight(HFONT font);

}  // namespace ui::detail
