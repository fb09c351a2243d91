// The window classes of the class library over the headless window layer: command targets and message
// maps, CWnd, CDialog with data exchange, CWinApp, CMenu, the device-context classes and the GDI objects.
//
// A CWnd is attached to its window while the window is created (the layer's create hook) and its window
// procedure is replaced by the class library's, which routes every message through the object's message
// map and passes the rest to the window's own procedure. Objects made by FromHandle for windows that no
// object owns are temporary: they are deleted when their window is destroyed.
#pragma once

#include "platform/mfc/afx.h"
#include "platform/ui/uiplat.h"

#define afx_msg
// Expands to nothing, so a statement such as AFX_MANAGE_STATE(AfxGetStaticModuleState()) compiles
// to an empty statement and its argument is never evaluated.
#define AFX_MANAGE_STATE(p)
// Always nullptr. It exists so that calls written for AFX_MANAGE_STATE still compile; the macro
// above discards them.
#define AfxGetStaticModuleState() nullptr

// Reflected messages reach the control that sent them at message + WM_REFLECT_BASE.
#define WM_REFLECT_BASE 0xBC00
// The notification code that ON_COMMAND, ON_COMMAND_EX and ON_COMMAND_RANGE entries store. It is
// compared with the code of a WM_COMMAND, just as ON_CONTROL entries compare their control code.
#define CN_COMMAND 0
// All bits set, so a command-update request can never equal a real WM_COMMAND notification code.
// That code travels in HIWORD(wParam) and is at most 0xFFFF, while this value is 0xFFFFFFFF.
#define CN_UPDATE_COMMAND_UI 0xFFFFFFFFu

class CCmdTarget;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;
class CCmdUI;
class CDataExchange;

// The shape of every map entry's handler. It casts target back to the class that owns the map,
// sets *result when the handler produces a value, and returns TRUE when the message counts as
// handled.
typedef BOOL (*AFX_MSG_THUNK)(CCmdTarget* target, WPARAM wParam, LPARAM lParam, LRESULT* result);

struct AFX_MSGMAP_ENTRY {
  UINT nMessage;  // the message; WM_COMMAND and WM_NOTIFY entries also match code and id range
  // The notification code for WM_COMMAND and WM_NOTIFY entries. Window-message entries store 0
  // here.
  UINT nCode;
  // nID..nLastID is an inclusive id range. Single-id macros store the same id in both fields, and
  // reflected and window-message entries store 0 in both.
  UINT nID;
  UINT nLastID;
  // A null pfn marks the end of the table. END_MESSAGE_MAP appends that terminator, so a lookup
  // walks entries until it finds one.
  AFX_MSG_THUNK pfn;
};

// One map per class, built by BEGIN_MESSAGE_MAP / END_MESSAGE_MAP. A lookup walks the class's own
// entries first and then follows pfnGetBaseMap up the base classes.
struct AFX_MSGMAP {
  // A function rather than a pointer to the base map, because the base's map is a function-local
  // static that only exists once its GetThisMessageMap has run.
  const AFX_MSGMAP* (*pfnGetBaseMap)();
  const AFX_MSGMAP_ENTRY* lpEntries;
};

// Declares the static map getter and the virtual override. It leaves access at private, so members
// written after it are private unless another access specifier follows.
#define DECLARE_MESSAGE_MAP()                          \
 protected:                                            \
  static const AFX_MSGMAP* GetThisMessageMap();        \
  const AFX_MSGMAP* GetMessageMap() const override;    \
                                                       \
 private:

// Opens the function that builds the class's map and the static entry array. ThisClass and
// TheBaseClass are typedefs inside that function, so AFX_MSG_ENTRY lines and END_MESSAGE_MAP only
// compile between BEGIN and END.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                   \
  const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const AFX_MSGMAP* theClass::GetThisMessageMap() {                              \
    typedef theClass ThisClass;                                                  \
    typedef baseClass TheBaseClass;                                              \
    static const AFX_MSGMAP_ENTRY _messageEntries[] = {

// Appends the null-handler terminator and links this map to TheBaseClass::GetThisMessageMap. The
// base class therefore needs an accessible static GetThisMessageMap; CCmdTarget provides the root
// one.
#define END_MESSAGE_MAP()                                                             \
  {0, 0, 0, 0, nullptr}};                                                             \
  static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
  return &messageMap;                                                                 \
  }

// One entry whose handler body sees p_ (the object), w_, l_ and r_ (the result).
#define AFX_MSG_ENTRY(msg, code, id, last, ...)                                                  \
  {static_cast<UINT>(msg), static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(last), \
   [](CCmdTarget* t_, WPARAM w_, LPARAM l_, LRESULT* r_) -> BOOL {                              \
     ThisClass* p_ = static_cast<ThisClass*>(t_);                                                 \
     (void)p_; (void)w_; (void)l_; (void)r_;                                                      \
     __VA_ARGS__                                                                                  \
   }},

// Reads signed coordinates. A point 5 pixels left of the client origin arrives as low word 0xFFFB
// and comes back as x = -5, not 65531.
#define AFX_PT_(l) CPoint(GET_X_LPARAM(l), GET_Y_LPARAM(l))

// The handler's LRESULT becomes the message result, and the entry always reports the message
// handled.
#define ON_MESSAGE(msg, fn) AFX_MSG_ENTRY(msg, 0, 0, 0, *r_ = p_->fn(w_, l_); return TRUE;)
// The handler takes no arguments and returns nothing. The entry returns TRUE regardless, so the
// lookup stops at it.
#define ON_COMMAND(id, fn) AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, p_->fn(); return TRUE;)
// The handler's BOOL becomes the thunk's return, so a FALSE return reports the command as not
// handled.
#define ON_COMMAND_EX(id, fn) AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, id, return p_->fn((UINT)w_);)
// Inclusive range: ON_COMMAND_RANGE(100, 104, fn) matches the five ids 100 through 104. The
// handler gets the thunk's wParam as a UINT.
#define ON_COMMAND_RANGE(id, last, fn) \
  AFX_MSG_ENTRY(WM_COMMAND, CN_COMMAND, id, last, p_->fn((UINT)w_); return TRUE;)
// Reinterprets lParam as the CCmdUI, so whoever sends a CN_UPDATE_COMMAND_UI request must pass its
// CCmdUI object there.
#define ON_UPDATE_COMMAND_UI(id, fn) \
  AFX_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, id, p_->fn(reinterpret_cast<CCmdUI*>(l_)); return TRUE;)
// The range form of the update handler. Like the single-id form, it finds the item to update only
// through the CCmdUI it receives.
#define ON_UPDATE_COMMAND_UI_RANGE(id, last, fn) \
  AFX_MSG_ENTRY(WM_COMMAND, CN_UPDATE_COMMAND_UI, id, last, p_->fn(reinterpret_cast<CCmdUI*>(l_)); return TRUE;)
// code is the control's notification code and id is the control's id. The handler's return is
// ignored and the entry always reports the notification handled.
#define ON_CONTROL(code, id, fn) AFX_MSG_ENTRY(WM_COMMAND, code, id, id, p_->fn(); return TRUE;)
#define ON_CONTROL_RANGE(code, id, last, fn) AFX_MSG_ENTRY(WM_COMMAND, code, id, last, p_->fn((UINT)w_); return TRUE;)
// This and the ON_BN_, ON_EN_, ON_CBN_ and ON_LBN_ forms that follow are ON_CONTROL with a fixed
// notification code. They differ only in the code stored in the entry.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
#define ON_EN_UPDATE(id, fn) ON_CONTROL(EN_UPDATE, id, fn)
#define ON_EN_SETFOCUS(id, fn) ON_CONTROL(EN_SETFOCUS, id, fn)
#define ON_EN_KILLFOCUS(id, fn) ON_CONTROL(EN_KILLFOCUS, id, fn)
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_CBN_EDITCHANGE(id, fn) ON_CONTROL(CBN_EDITCHANGE, id, fn)
#define ON_CBN_DROPDOWN(id, fn) ON_CONTROL(CBN_DROPDOWN, id, fn)
#define ON_CBN_CLOSEUP(id, fn) ON_CONTROL(CBN_CLOSEUP, id, fn)
#define ON_CBN_SELENDOK(id, fn) ON_CONTROL(CBN_SELENDOK, id, fn)
#define ON_CBN_KILLFOCUS(id, fn) ON_CONTROL(CBN_KILLFOCUS, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// Reinterprets lParam as the NMHDR and lets the handler write the notification's result through
// r_. The entry then reports the message handled.
#define ON_NOTIFY(code, id, fn) \
  AFX_MSG_ENTRY(WM_NOTIFY, code, id, id, p_->fn(reinterpret_cast<NMHDR*>(l_), r_); return TRUE;)
// The range form also gets the thunk's wParam as a UINT, ahead of the NMHDR.
#define ON_NOTIFY_RANGE(code, id, last, fn) \
  AFX_MSG_ENTRY(WM_NOTIFY, code, id, last, p_->fn((UINT)w_, reinterpret_cast<NMHDR*>(l_), r_); return TRUE;)
// The handler's BOOL decides whether the notification counts as handled. Its result still goes
// through r_.
#define ON_NOTIFY_EX(code, id, fn) \
  AFX_MSG_ENTRY(WM_NOTIFY, code, id, id, return p_->fn((UINT)w_, reinterpret_cast<NMHDR*>(l_), r_);)
#define ON_NOTIFY_EX_RANGE(code, id, last, fn) \
  AFX_MSG_ENTRY(WM_NOTIFY, code, id, last, return p_->fn((UINT)w_, reinterpret_cast<NMHDR*>(l_), r_);)
// Reflected to the control itself: ON_NOTIFY_REFLECT ends the routing, the _EX forms let the parent
// handle the notification too when they return FALSE.
#define ON_NOTIFY_REFLECT(code, fn) \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, p_->fn(reinterpret_cast<NMHDR*>(l_), r_); return TRUE;)
#define ON_NOTIFY_REFLECT_EX(code, fn) \
  AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_NOTIFY, code, 0, 0, return p_->fn(reinterpret_cast<NMHDR*>(l_), r_);)
// Matches WM_REFLECT_BASE + WM_COMMAND, so a reflected WM_COMMAND (0x0111) arrives as 0xBD11. The
// ids are stored as 0 because ids are compared only for WM_COMMAND and WM_NOTIFY, and this message
// is neither.
#define ON_CONTROL_REFLECT(code, fn) AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, p_->fn(); return TRUE;)
// Returns the handler's BOOL. FALSE leaves the notification unhandled by the control, so the
// parent can handle it as well.
#define ON_CONTROL_REFLECT_EX(code, fn) AFX_MSG_ENTRY(WM_REFLECT_BASE + WM_COMMAND, code, 0, 0, return p_->fn();)

// OnCreate's int becomes the message result. Under the Win32 convention, returning -1 makes window
// creation fail.
#define ON_WM_CREATE() AFX_MSG_ENTRY(WM_CREATE, 0, 0, 0, *r_ = p_->OnCreate(reinterpret_cast<LPCREATESTRUCT>(l_)); return TRUE;)
#define ON_WM_DESTROY() AFX_MSG_ENTRY(WM_DESTROY, 0, 0, 0, p_->OnDestroy(); return TRUE;)
#define ON_WM_SYSCOLORCHANGE() AFX_MSG_ENTRY(WM_SYSCOLORCHANGE, 0, 0, 0, p_->OnSysColorChange(); return TRUE;)
#define ON_WM_CLOSE() AFX_MSG_ENTRY(WM_CLOSE, 0, 0, 0, p_->OnClose(); return TRUE;)
// Width and height come from LOWORD/HIWORD as unsigned values, and w_ carries the sizing type such
// as SIZE_MINIMIZED.
#define ON_WM_SIZE() AFX_MSG_ENTRY(WM_SIZE, 0, 0, 0, p_->OnSize((UINT)w_, LOWORD(l_), HIWORD(l_)); return TRUE;)
// Unlike sizes, positions are read with GET_X_LPARAM/GET_Y_LPARAM, so a window left of or above
// the origin reports negative coordinates.
#define ON_WM_MOVE() AFX_MSG_ENTRY(WM_MOVE, 0, 0, 0, p_->OnMove(GET_X_LPARAM(l_), GET_Y_LPARAM(l_)); return TRUE;)
#define ON_WM_PAINT() AFX_MSG_ENTRY(WM_PAINT, 0, 0, 0, p_->OnPaint(); return TRUE;)
// Wraps wParam's HDC with CDC::FromHandle, which yields a temporary object freed once the
// outermost message returns. A nonzero result tells the system the background is erased.
#define ON_WM_ERASEBKGND() \
  AFX_MSG_ENTRY(WM_ERASEBKGND, 0, 0, 0, *r_ = p_->OnEraseBkgnd(CDC::FromHandle(reinterpret_cast<HDC>(w_))); return TRUE;)
// lParam is the window gaining the capture. It may be NULL, and then the handler gets NULL from
// FromHandle.
#define ON_WM_CAPTURECHANGED() \
  AFX_MSG_ENTRY(WM_CAPTURECHANGED, 0, 0, 0, p_->OnCaptureChanged(CWnd::FromHandle(reinterpret_cast<HWND>(l_))); return TRUE;)
// The handler gets the timer id passed to SetTimer, carried in wParam.
#define ON_WM_TIMER() AFX_MSG_ENTRY(WM_TIMER, 0, 0, 0, p_->OnTimer((UINT_PTR)w_); return TRUE;)
// The point is in screen coordinates. A menu opened from the keyboard sends (-1, -1), which
// AFX_PT_ keeps as -1 because it reads signed values.
#define ON_WM_CONTEXTMENU() \
  AFX_MSG_ENTRY(WM_CONTEXTMENU, 0, 0, 0, p_->OnContextMenu(CWnd::FromHandle(reinterpret_cast<HWND>(w_)), AFX_PT_(l_)); return TRUE;)
// Mouse-button and mouse-move entries pass the key-state flags from wParam and the client point
// from lParam, which may be negative during capture.
#define AFX_MOUSE_ENTRY_(msg, fn) AFX_MSG_ENTRY(msg, 0, 0, 0, p_->fn((UINT)w_, AFX_PT_(l_)); return TRUE;)
#define ON_WM_LBUTTONDOWN() AFX_MOUSE_ENTRY_(WM_LBUTTONDOWN, OnLButtonDown)
#define ON_WM_LBUTTONUP() AFX_MOUSE_ENTRY_(WM_LBUTTONUP, OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() AFX_MOUSE_ENTRY_(WM_LBUTTONDBLCLK, OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() AFX_MOUSE_ENTRY_(WM_RBUTTONDOWN, OnRButtonDown)
#define ON_WM_RBUTTONUP() AFX_MOUSE_ENTRY_(WM_RBUTTONUP, OnRButtonUp)
#define ON_WM_MOUSEMOVE() AFX_MOUSE_ENTRY_(WM_MOUSEMOVE, OnMouseMove)
// The wheel delta is signed and counted in units of WHEEL_DELTA (120), so one notch toward the
// user gives -120. The point is in screen coordinates, and the handler's BOOL becomes the result.
#define ON_WM_MOUSEWHEEL()                                                                              \
  AFX_MSG_ENTRY(WM_MOUSEWHEEL, 0, 0, 0,                                                                 \
                *r_ = p_->OnMouseWheel(LOWORD(w_), GET_WHEEL_DELTA_WPARAM(w_), AFX_PT_(l_)); return TRUE;)
// Key entries pass the key or character code from wParam, the repeat count from LOWORD(lParam) and
// the scan code and flags from HIWORD(lParam).
#define AFX_KEY_ENTRY_(msg, fn) AFX_MSG_ENTRY(msg, 0, 0, 0, p_->fn((UINT)w_, LOWORD(l_), HIWORD(l_)); return TRUE;)
#define ON_WM_KEYDOWN() AFX_KEY_ENTRY_(WM_KEYDOWN, OnKeyDown)
#define ON_WM_KEYUP() AFX_KEY_ENTRY_(WM_KEYUP, OnKeyUp)
#define ON_WM_CHAR() AFX_KEY_ENTRY_(WM_CHAR, OnChar)
// wParam is the window losing the focus; it may be NULL.
#define ON_WM_SETFOCUS() \
  AFX_MSG_ENTRY(WM_SETFOCUS, 0, 0, 0, p_->OnSetFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w_))); return TRUE;)
// wParam is the window receiving the focus; it may be NULL.
#define ON_WM_KILLFOCUS() \
  AFX_MSG_ENTRY(WM_KILLFOCUS, 0, 0, 0, p_->OnKillFocus(CWnd::FromHandle(reinterpret_cast<HWND>(w_))); return TRUE;)
// LOWORD(wParam) is the scroll code and HIWORD(wParam) the 16-bit thumb position. lParam is the
// scroll-bar control, or NULL for the window's own bars.
#define AFX_SCROLL_ENTRY_(msg, fn)                                                                              \
  AFX_MSG_ENTRY(msg, 0, 0, 0,                                                                                   \
                p_->fn(LOWORD(w_), HIWORD(w_), reinterpret_cast<CScrollBar*>(CWnd::FromHandle(reinterpret_cast<HWND>(l_)))); \
                return TRUE;)
#define ON_WM_HSCROLL() AFX_SCROLL_ENTRY_(WM_HSCROLL, OnHScroll)
#define ON_WM_VSCROLL() AFX_SCROLL_ENTRY_(WM_VSCROLL, OnVScroll)
// The handler edits the MINMAXINFO in place to change the tracking and maximized limits.
#define ON_WM_GETMINMAXINFO() \
  AFX_MSG_ENTRY(WM_GETMINMAXINFO, 0, 0, 0, p_->OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(l_)); return TRUE;)
// wParam tells whether the window is being shown or hidden, and lParam the reason, 0 for an
// explicit ShowWindow call.
#define ON_WM_SHOWWINDOW() AFX_MSG_ENTRY(WM_SHOWWINDOW, 0, 0, 0, p_->OnShowWindow((BOOL)w_, (UINT)l_); return TRUE;)
// LOWORD(lParam) is the hit-test code and HIWORD(lParam) the mouse message. A TRUE result tells
// the system the cursor is set and halts further processing.
#define ON_WM_SETCURSOR()                                                                                    \
  AFX_MSG_ENTRY(WM_SETCURSOR, 0, 0, 0,                                                                       \
                *r_ = p_->OnSetCursor(CWnd::FromHandle(reinterpret_cast<HWND>(w_)), LOWORD(l_), HIWORD(l_)); return TRUE;)
// The handler's UINT result tells the dialog manager which keys the control wants, for example
// DLGC_WANTARROWS.
#define ON_WM_GETDLGCODE() AFX_MSG_ENTRY(WM_GETDLGCODE, 0, 0, 0, *r_ = p_->OnGetDlgCode(); return TRUE;)
#define ON_WM_SYSCOMMAND() AFX_MSG_ENTRY(WM_SYSCOMMAND, 0, 0, 0, p_->OnSysCommand((UINT)w_, l_); return TRUE;)
// The result is forced to TRUE after the handler runs, telling the sender that the owner-drawn
// item was drawn.
#define ON_WM_DRAWITEM() \
  AFX_MSG_ENTRY(WM_DRAWITEM, 0, 0, 0, p_->OnDrawItem((int)w_, reinterpret_cast<LPDRAWITEMSTRUCT>(l_)); *r_ = TRUE; return TRUE;)
// The handler fills in the item size in the MEASUREITEMSTRUCT, and the entry reports TRUE.
#define ON_WM_MEASUREITEM() \
  AFX_MSG_ENTRY(WM_MEASUREITEM, 0, 0, 0, p_->OnMeasureItem((int)w_, reinterpret_cast<LPMEASUREITEMSTRUCT>(l_)); *r_ = TRUE; return TRUE;)
// LOWORD(lParam) is the popup's position in its parent menu, and HIWORD(lParam) is nonzero for the
// window menu.
#define ON_WM_INITMENUPOPUP()                                                                         \
  AFX_MSG_ENTRY(WM_INITMENUPOPUP, 0, 0, 0,                                                            \
                p_->OnInitMenuPopup(CMenu::FromHandle(reinterpret_cast<HMENU>(w_)), LOWORD(l_), HIWORD(l_)); return TRUE;)
// The brush the handler returns becomes the message result. kind is the CTLCOLOR_ constant of the
// message, so one handler can tell the control kinds apart.
#define AFX_CTLCOLOR_ENTRY_(msg, kind)                                                                            \
  AFX_MSG_ENTRY(msg, 0, 0, 0,                                                                                     \
                *r_ = reinterpret_cast<LRESULT>(p_->OnCtlColor(CDC::FromHandle(reinterpret_cast<HDC>(w_)),       \
                                                              CWnd::FromHandle(reinterpret_cast<HWND>(l_)), kind)); \
                return TRUE;)
// Expands to seven entries, one per WM_CTLCOLOR* message, all calling the same OnCtlColor with a
// different nCtlColor.
#define ON_WM_CTLCOLOR()                                     \
  AFX_CTLCOLOR_ENTRY_(WM_CTLCOLORMSGBOX, CTLCOLOR_MSGBOX)    \
  AFX_CTLCOLOR_ENTRY_(WM_CTLCOLOREDIT, CTLCOLOR_EDIT)        \
  AFX_CTLCOLOR_ENTRY_(WM_CTLCOLORLISTBOX, CTLCOLOR_LISTBOX)  \
  AFX_CTLCOLOR_ENTRY_(WM_CTLCOLORBTN, CTLCOLOR_BTN)          \
  AFX_CTLCOLOR_ENTRY_(WM_CTLCOLORDLG, CTLCOLOR_DLG)          \
  AFX_CTLCOLOR_ENTRY_(WM_CTLCOLORSCROLLBAR, CTLCOLOR_SCROLLBAR) \
  AFX_CTLCOLOR_ENTRY_(WM_CTLCOLORSTATIC, CTLCOLOR_STATIC)

#ifndef CTLCOLOR_MSGBOX
// Defined here only when the window layer's headers do not supply them. The values 0..6 follow the
// order of the seven ON_WM_CTLCOLOR entries.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
#endif

// ---- Command targets ----
class CCmdTarget : public CObject {
  DECLARE_DYNAMIC(CCmdTarget)
 public:
  // Routes a command (nCode CN_COMMAND or a control notification) or a command-update request
  // (CN_UPDATE_COMMAND_UI, pExtra the CCmdUI) through the message map; TRUE when a handler took it.
  virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, void* pHandlerInfo);
  void BeginWaitCursor();
  void EndWaitCursor();
  // Does nothing, so code that restores the wait cursor after a dialog or message box compiles
  // unchanged.
  void RestoreWaitCursor() {}
  // The first entry of the map chain matching message, code and id (ids only for WM_COMMAND and WM_NOTIFY).
  const AFX_MSGMAP_ENTRY* FindEntry(UINT nMessage, UINT nCode, UINT nID) const;

 protected:
  // The root of every map chain. A class deriving directly from CCmdTarget links to it through
  // END_MESSAGE_MAP's TheBaseClass.
  static const AFX_MSGMAP* GetThisMessageMap();
  // Virtual, so a lookup starts at the most derived class's map. DECLARE_MESSAGE_MAP overrides it
  // in each class that has a map.
  virtual const AFX_MSGMAP* GetMessageMap() const;
};

// The state of a menu item or control that a command-update handler sets.
class CCmdUI {
 public:
  // The command id the request is for, compared with the entries' id range.
  UINT m_nID = 0;
  UINT m_nIndex = 0;
  // The menu holding the item when the request is for a menu item.
  CMenu* m_pMenu = nullptr;
  CWnd* m_pOther = nullptr;  // the control when the request is for a dialog control
  BOOL m_bEnableChanged = FALSE;
  // Virtual, so objects of derived classes that change other kinds of UI can be destroyed through
  // a CCmdUI pointer.
  virtual ~CCmdUI() = default;
  // The setters are virtual so a derived CCmdUI can apply the same state to a different kind of UI
  // element.
  virtual void Enable(BOOL bOn = TRUE);
  virtual void SetCheck(int nCheck = 1);
  virtual void SetRadio(BOOL bOn = TRUE);
  virtual void SetText(LPCTSTR lpszText);
  // Asks the target; FALSE when no handler answered.
  BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

class CWaitCursor {
 public:
  CWaitCursor();
  ~CWaitCursor();
  // Does nothing, like CCmdTarget::RestoreWaitCursor.
  void Restore() {}
};

// ---- GDI objects ----
class CGdiObject : public CObject {
  DECLARE_DYNAMIC(CGdiObject)
 public:
  // The wrapped handle. The Create and Load helpers below all store their result here through
  // Attach.
  HGDIOBJ m_hObject = nullptr;
  CGdiObject() = default;
  ~CGdiObject() override;
  // Copying is deleted so that one GDI handle is never held by two wrappers.
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;
  // Lets a wrapper be passed wherever an HGDIOBJ is expected. The typed conversions in the
  // subclasses cast m_hObject without checking its kind.
  operator HGDIOBJ() const { return m_hObject; }
  HGDIOBJ GetSafeHandle() const { return m_hObject; }
  // Every Create and Load helper passes the API's result straight into Attach, so the helper's
  // BOOL is whatever Attach reports, including for a NULL handle from a failed call.
  BOOL Attach(HGDIOBJ hObject);
  HGDIOBJ Detach();
  BOOL DeleteObject();
  // Copies at most nCount bytes of the object's description. The typed getters pass the size of
  // their own structure.
  int GetObject(int nCount, LPVOID lpObject) const { return ::GetObject(m_hObject, nCount, lpObject); }
  BOOL CreateStockObject(int nIndex);
  static CGdiObject* FromHandle(HGDIOBJ h);
};

class CPen : public CGdiObject {
  DECLARE_DYNAMIC(CPen)
 public:
  CPen() = default;
  // The constructor drops CreatePen's BOOL. Only the two-step form, default constructor then
  // CreatePen, reports a failure.
  CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
  operator HPEN() const { return static_cast<HPEN>(m_hObject); }
  BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor) { return Attach(::CreatePen(nPenStyle, nWidth, crColor)); }
  BOOL CreatePenIndirect(LPLOGPEN lpLogPen) { return Attach(::CreatePenIndirect(lpLogPen)); }
  int GetLogPen(LOGPEN* pLogPen) const { return GetObject(sizeof(LOGPEN), pLogPen); }
  static CPen* FromHandle(HPEN h) { return static_cast<CPen*>(CGdiObject::FromHandle(h)); }
};

class CBrush : public CGdiObject {
  DECLARE_DYNAMIC(CBrush)
 public:
  CBrush() = default;
  explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
  CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
  operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
  BOOL CreateSolidBrush(COLORREF crColor) { return Attach(::CreateSolidBrush(crColor)); }
  BOOL CreateHatchBrush(int nIndex, COLORREF crColor) { return Attach(::CreateHatchBrush(nIndex, crColor)); }
  BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush) { return Attach(::CreateBrushIndirect(lpLogBrush)); }
  // Makes a new solid brush in the system colour as it is now. The brush keeps that colour after
  // the system colours change and is owned like any other created brush.
  BOOL CreateSysColorBrush(int nIndex) { return Attach(::CreateSolidBrush(GetSysColor(nIndex))); }
  int GetLogBrush(LOGBRUSH* pLogBrush) const { return GetObject(sizeof(LOGBRUSH), pLogBrush); }
  static CBrush* FromHandle(HBRUSH h) { return static_cast<CBrush*>(CGdiObject::FromHandle(h)); }
};

class CFont : public CGdiObject {
  DECLARE_DYNAMIC(CFont)
 public:
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
  BOOL CreateFontIndirect(const LOGFONT* lpLogFont) { return Attach(::CreateFontIndirect(lpLogFont)); }
  BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                  BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                  BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
  // Height in tenths of a point at 96 pixels per inch.
  BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
  // Fills a LOGFONT describing the font, for example to create a bold or resized copy.
  int GetLogFont(LOGFONT* pLogFont) const { return GetObject(sizeof(LOGFONT), pLogFont); }
  static CFont* FromHandle(HFONT h) { return static_cast<CFont*>(CGdiObject::FromHandle(h)); }
};

class CBitmap : public CGdiObject {
  DECLARE_DYNAMIC(CBitmap)
 public:
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
  // Loads with a NULL instance, like the menu and cursor loaders, so resource ids are resolved
  // without a module handle.
  BOOL LoadBitmap(UINT nIDResource) { return Attach(::LoadBitmap(nullptr, MAKEINTRESOURCE(nIDResource))); }
  BOOL LoadBitmap(LPCTSTR lpszResourceName) { return Attach(::LoadBitmap(nullptr, lpszResourceName)); }
  BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits) {
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
  }
  BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
  int GetBitmap(BITMAP* pBitMap) const { return GetObject(sizeof(BITMAP), pBitMap); }
  static CBitmap* FromHandle(HBITMAP h) { return static_cast<CBitmap*>(CGdiObject::FromHandle(h)); }
};

class CRgn : public CGdiObject {
  DECLARE_DYNAMIC(CRgn)
 public:
  operator HRGN() const { return static_cast<HRGN>(m_hObject); }
  BOOL CreateRectRgn(int x1, int y1, int x2, int y2) { return Attach(::CreateRectRgn(x1, y1, x2, y2)); }
  BOOL CreateRectRgnIndirect(LPCRECT lpRect) { return Attach(::CreateRectRgnIndirect(lpRect)); }
  int CombineRgn(CRgn* pRgn1, CRgn* pRgn2, int nCombineMode) {
    // A NULL CRgn* becomes a NULL handle, which is allowed where the mode ignores the second
    // source, as RGN_COPY does.
    return ::CombineRgn(static_cast<HRGN>(m_hObject), pRgn1 ? static_cast<HRGN>(pRgn1->m_hObject) : nullptr,
                        pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr, nCombineMode);
  }
  int GetRgnBox(LPRECT lpRect) const { return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect); }
  // Coordinates are in the region's own coordinate space.
  BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
  BOOL PtInRegion(POINT point) const { return PtInRegion(point.x, point.y); }
  static CRgn* FromHandle(HRGN h) { return static_cast<CRgn*>(CGdiObject::FromHandle(h)); }
};

// ---- Device contexts ----
class CDC : public CObject {
  DECLARE_DYNAMIC(CDC)
 public:
  // The handle drawn on. Every inline member of this class passes m_hDC alone, including
  // IsPrinting.
  HDC m_hDC = nullptr;
  HDC m_hAttribDC = nullptr;
  CDC() = default;
  ~CDC() override;
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;
  operator HDC() const { return m_hDC; }
  HDC GetSafeHdc() const { return m_hDC; }
  // For a context no object owns, the object is a temporary freed when the outermost message
  // returns, so the pointer must not be kept beyond that.
  static CDC* FromHandle(HDC hDC);
  BOOL Attach(HDC hDC);
  HDC Detach();
  // An off-screen context that draws into a selected bitmap (CreateCompatibleBitmap of the window's DC).
  BOOL CreateCompatibleDC(CDC* pDC);
  BOOL DeleteDC();
  int SaveDC() { return ::SaveDC(m_hDC); }
  BOOL RestoreDC(int nSavedDC) { return ::RestoreDC(m_hDC, nSavedDC); }
  int GetDeviceCaps(int nIndex) const { return ::GetDeviceCaps(m_hDC, nIndex); }
  // A printer's context (the layer's printer contexts say so in their device capabilities).
  BOOL IsPrinting() const { return m_hDC && ::GetDeviceCaps(m_hDC, TECHNOLOGY) == DT_RASPRINTER; }

  CPen* SelectObject(CPen* pPen);
  CBrush* SelectObject(CBrush* pBrush);
  CFont* SelectObject(CFont* pFont);
  CBitmap* SelectObject(CBitmap* pBitmap);
  // Selecting a region copies it into the clip region instead of replacing an object, so the
  // result is the region kind, such as SIMPLEREGION, not the previous object.
  int SelectObject(CRgn* pRgn);
  CGdiObject* SelectStockObject(int nIndex);
  CFont* GetCurrentFont() const;
  CPen* GetCurrentPen() const;
  CBrush* GetCurrentBrush() const;

  COLORREF SetTextColor(COLORREF crColor) { return ::SetTextColor(m_hDC, crColor); }
  COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
  COLORREF SetBkColor(COLORREF crColor) { return ::SetBkColor(m_hDC, crColor); }
  COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
  int SetBkMode(int nBkMode) { return ::SetBkMode(m_hDC, nBkMode); }
  int GetBkMode() const { return ::GetBkMode(m_hDC); }
  int SetROP2(int nDrawMode) { return ::SetROP2(m_hDC, nDrawMode); }
  UINT SetTextAlign(UINT nFlags) { return ::SetTextAlign(m_hDC, nFlags); }
  COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
  COLORREF SetPixel(int x, int y, COLORREF crColor) { return ::SetPixel(m_hDC, x, y, crColor); }

  int SetMapMode(int nMapMode) { return ::SetMapMode(m_hDC, nMapMode); }
  int GetMapMode() const { return ::GetMapMode(m_hDC); }
  // Returns the previous origin. SetViewportOrg and OffsetViewportOrg return previous values the
  // same way.
  CPoint SetWindowOrg(int x, int y);
  CPoint SetViewportOrg(int x, int y);
  CPoint OffsetViewportOrg(int nWidth, int nHeight);
  CPoint GetViewportOrg() const;
  CPoint GetWindowOrg() const;
  CSize SetWindowExt(int cx, int cy);
  CSize SetViewportExt(int cx, int cy);
  void LPtoDP(LPPOINT lpPoints, int nCount = 1) const { ::LPtoDP(m_hDC, lpPoints, nCount); }
  void DPtoLP(LPPOINT lpPoints, int nCount = 1) const { ::DPtoLP(m_hDC, lpPoints, nCount); }
  // A RECT is laid out as two POINTs, (left, top) then (right, bottom), so a count of 2 converts
  // both corners in place.
  void LPtoDP(LPRECT lpRect) const { ::LPtoDP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }
  void DPtoLP(LPRECT lpRect) const { ::DPtoLP(m_hDC, reinterpret_cast<LPPOINT>(lpRect), 2); }

  int IntersectClipRect(int x1, int y1, int x2, int y2) { return ::IntersectClipRect(m_hDC, x1, y1, x2, y2); }
  int IntersectClipRect(LPCRECT lpRect) { return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  int ExcludeClipRect(int x1, int y1, int x2, int y2) { return ::ExcludeClipRect(m_hDC, x1, y1, x2, y2); }
  // A NULL region passes NULL, which removes the clip region.
  int SelectClipRgn(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr); }
  int GetClipBox(LPRECT lpRect) const { return ::GetClipBox(m_hDC, lpRect); }
  BOOL RectVisible(LPCRECT lpRect) const { return ::RectVisible(m_hDC, lpRect); }

  // Returns the previous current position. Subsequent LineTo calls draw from the new position.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT point) { return MoveTo(point.x, point.y); }
  BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
  BOOL LineTo(POINT point) { return LineTo(point.x, point.y); }
  BOOL Polyline(const POINT* lpPoints, int nCount) { return ::Polyline(m_hDC, lpPoints, nCount); }
  BOOL Polygon(const POINT* lpPoints, int nCount) { return ::Polygon(m_hDC, lpPoints, nCount); }
  BOOL Rectangle(int x1, int y1, int x2, int y2) { return ::Rectangle(m_hDC, x1, y1, x2, y2); }
  BOOL Rectangle(LPCRECT lpRect) { return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  BOOL RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) { return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3); }
  BOOL Ellipse(int x1, int y1, int x2, int y2) { return ::Ellipse(m_hDC, x1, y1, x2, y2); }
  BOOL Ellipse(LPCRECT lpRect) { return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom); }
  BOOL Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
  }
  // pBrush is dereferenced, so it must not be NULL. FrameRect has the same requirement.
  void FillRect(LPCRECT lpRect, CBrush* pBrush) { ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject)); }
  void FrameRect(LPCRECT lpRect, CBrush* pBrush) { ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->m_hObject)); }
  void FillSolidRect(LPCRECT lpRect, COLORREF clr);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF clr);
  void Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight);
  void DrawFocusRect(LPCRECT lpRect) { ::DrawFocusRect(m_hDC, lpRect); }
  void InvertRect(LPCRECT lpRect) { ::InvertRect(m_hDC, lpRect); }
  BOOL DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags) { return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags); }
  BOOL DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState) { return ::DrawFrameControl(m_hDC, lpRect, nType, nState); }
  BOOL DrawIcon(int x, int y, HICON hIcon) { return ::DrawIcon(m_hDC, x, y, hIcon); }
  BOOL PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop) { return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop); }
  BOOL BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop) {
    // A NULL source context passes NULL, which is valid only for raster operations that use no
    // source, such as PATCOPY.
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, dwRop);
  }
  BOOL StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                  int nSrcHeight, DWORD dwRop) {
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC ? pSrcDC->m_hDC : nullptr, xSrc, ySrc, nSrcWidth,
                        nSrcHeight, dwRop);
  }
  BOOL TextOut(int x, int y, LPCTSTR lpszString, int nCount) { return ::TextOut(m_hDC, x, y, lpszString, nCount); }
  // Passes the string's own length, so the text is not cut at a terminator.
  BOOL TextOut(int x, int y, const CString& str) { return TextOut(x, y, str, str.GetLength()); }
  BOOL ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, const int* lpDxWidths) {
    // Draws the whole CString. lpDxWidths, when not NULL, must hold one advance per character.
    return ::ExtTextOut(m_hDC, x, y, nOptions, lpRect, str, static_cast<UINT>(str.GetLength()), lpDxWidths);
  }
  int DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat) {
    return ::DrawText(m_hDC, lpszString, nCount, lpRect, nFormat);
  }
  // Passes GetLength, so the layer does not need to measure the string.
  int DrawText(const CString& str, LPRECT lpRect, UINT nFormat) { return DrawText(str, str.GetLength(), lpRect, nFormat); }
  CSize GetTextExtent(LPCTSTR lpszString, int nCount) const;
  // Measures the whole CString in the font currently selected.
  CSize GetTextExtent(const CString& str) const { return GetTextExtent(str, str.GetLength()); }
  BOOL GetTextMetrics(LPTEXTMETRIC lpMetrics) const { return ::GetTextMetrics(m_hDC, lpMetrics); }

 protected:
  bool m_bTemp = false;
  friend struct AfxDcMaps;
};

class CPaintDC : public CDC {
  DECLARE_DYNAMIC(CPaintDC)
 public:
  // m_ps is the PAINTSTRUCT of this paint, and its rcPaint is the area that needs redrawing.
  explicit CPaintDC(CWnd* pWnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

 protected:
  // The window the context belongs to. The destructor has no other way to name that window.
  HWND m_hWnd = nullptr;
};

class CClientDC : public CDC {
  DECLARE_DYNAMIC(CClientDC)
 public:
  explicit CClientDC(CWnd* pWnd);
  ~CClientDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

class CWindowDC : public CDC {
  DECLARE_DYNAMIC(CWindowDC)
 public:
  explicit CWindowDC(CWnd* pWnd);
  ~CWindowDC() override;

 protected:
  HWND m_hWnd = nullptr;
};

// ---- Menus ----
class CMenu : public CObject {
  DECLARE_DYNAMIC(CMenu)
 public:
  // The wrapped menu handle. It stays nullptr until a Create or Load helper succeeds or Attach is
  // called.
  HMENU m_hMenu = nullptr;
  CMenu() = default;
  ~CMenu() override;
  // Copying is deleted so that one menu handle is never held by two wrappers.
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;
  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  static CMenu* FromHandle(HMENU hMenu);
  BOOL Attach(HMENU hMenu);
  HMENU Detach();
  BOOL CreateMenu() { return Attach(::CreateMenu()); }
  BOOL CreatePopupMenu() { return Attach(::CreatePopupMenu()); }
  BOOL LoadMenu(UINT nIDResource) { return Attach(::LoadMenu(nullptr, MAKEINTRESOURCE(nIDResource))); }
  BOOL LoadMenu(LPCTSTR lpszResourceName) { return Attach(::LoadMenu(nullptr, lpszResourceName)); }
  BOOL DestroyMenu();
  BOOL AppendMenu(UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr) {
    return ::AppendMenu(m_hMenu, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL InsertMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr) {
    return ::InsertMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL ModifyMenu(UINT nPosition, UINT nFlags, UINT_PTR nIDNewItem = 0, LPCTSTR lpszNewItem = nullptr) {
    return ::ModifyMenu(m_hMenu, nPosition, nFlags, nIDNewItem, lpszNewItem);
  }
  BOOL DeleteMenu(UINT nPosition, UINT nFlags) { return ::DeleteMenu(m_hMenu, nPosition, nFlags); }
  BOOL RemoveMenu(UINT nPosition, UINT nFlags) { return ::RemoveMenu(m_hMenu, nPosition, nFlags); }
  // ::GetMenuItemCount returns -1 on failure, which this cast turns into 0xFFFFFFFF. Loops must
  // not compare an unchecked result with their index.
  UINT GetMenuItemCount() const { return static_cast<UINT>(::GetMenuItemCount(m_hMenu)); }
  // Returns (UINT)-1 for an item that opens a submenu, since such an item has no command id.
  UINT GetMenuItemID(int nPos) const { return ::GetMenuItemID(m_hMenu, nPos); }
  UINT GetMenuState(UINT nID, UINT nFlags) const { return ::GetMenuState(m_hMenu, nID, nFlags); }
  int GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const;
  CMenu* GetSubMenu(int nPos) const { return FromHandle(::GetSubMenu(m_hMenu, nPos)); }
  UINT CheckMenuItem(UINT nIDCheckItem, UINT nCheck) { return ::CheckMenuItem(m_hMenu, nIDCheckItem, nCheck); }
  UINT EnableMenuItem(UINT nIDEnableItem, UINT nEnable) {
    // The previous state of the item, or (UINT)-1 when the item does not exist.
    return static_cast<UINT>(::EnableMenuItem(m_hMenu, nIDEnableItem, nEnable));
  }
  BOOL CheckMenuRadioItem(UINT nIDFirst, UINT nIDLast, UINT nIDItem, UINT nFlags) {
    return ::CheckMenuRadioItem(m_hMenu, nIDFirst, nIDLast, nIDItem, nFlags);
  }
  // fByPos FALSE names the item by command id, and TRUE by position.
  BOOL SetDefaultItem(UINT uItem, BOOL fByPos = FALSE) { return ::SetMenuDefaultItem(m_hMenu, uItem, fByPos); }
  BOOL TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect = nullptr);

 protected:
  bool m_bTemp = false;
  friend struct AfxMenuMaps;
};

// ---- Windows ----
// The window of an object that may be NULL.
inline HWND AfxHwndOf(const CWnd* pWnd);

// Wraps one window. Its inline members forward m_hWnd to the window layer unchanged, and pointers
// returned from FromHandle may be temporary objects tied to their window.
class CWnd : public CCmdTarget {
  DECLARE_DYNCREATE(CWnd)
 public:
  // nullptr until the object is attached. The inline wrappers pass it through unchecked, so
  // calling them on an unattached object passes a NULL window.
  HWND m_hWnd = nullptr;
  CWnd();
  ~CWnd() override;
  // Copying is deleted so that one window is never attached to two objects.
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  operator HWND() const { return m_hWnd; }
  HWND GetSafeHwnd() const { return m_hWnd; }
  // The object of a window: its own, or a temporary one (deleted with the window); NULL for no window.
  static CWnd* FromHandle(HWND hWnd);
  static CWnd* FromHandlePermanent(HWND hWnd);
  BOOL Attach(HWND hWndNew);
  HWND Detach();
  // Attaches the object and routes the window's messages through its message map.
  BOOL SubclassWindow(HWND hWnd);
  // Finds the child with id nID of pParent and subclasses it onto this object.
  BOOL SubclassDlgItem(UINT nID, CWnd* pParent);
  HWND UnsubclassWindow();

  virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                      CWnd* pParentWnd, UINT nID, void* pContext = nullptr);
  virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, int x, int y,
                        int nWidth, int nHeight, HWND hWndParent, HMENU nIDorHMenu, LPVOID lpParam = nullptr);
  BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                CWnd* pParentWnd, UINT nID, LPVOID lpParam = nullptr);
  virtual BOOL DestroyWindow();

  // Runs before the window exists. An override may change the class, style or size in cs.
  virtual BOOL PreCreateWindow(CREATESTRUCT& cs);
  virtual void PreSubclassWindow() {}
  // TRUE means the message was translated and is not dispatched. AfxPreTranslateMessage calls this
  // for the target window and its parents up to the first top-level window.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // A notification the parent reflects back to this control; TRUE when the control handled it.
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // The last call made for the window, after it is destroyed. The base does nothing.
  virtual void PostNcDestroy() {}
  // Overridden with DDX_ and DDV_ calls for the class's controls. The base exchanges nothing.
  virtual void DoDataExchange(CDataExchange* pDX) { (void)pDX; }
  // The argument becomes CDataExchange::m_bSaveAndValidate: TRUE moves control values into
  // members, FALSE moves members into the controls.
  BOOL UpdateData(BOOL bSaveAndValidate = TRUE);
  // Runs the command-update handlers of pTarget for every child control that has a command id.
  void UpdateDialogControls(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);

  // const, so const getters such as those of the control wrappers can send queries.
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendMessage(m_hWnd, message, wParam, lParam);
  }
  // Queues the message and returns at once. Any pointer in lParam must still be valid when the
  // message is handled.
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::PostMessage(m_hWnd, message, wParam, lParam);
  }
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0, BOOL bDeep = TRUE);
  // Passes the message now being handled to the window's own procedure. It takes no arguments, so
  // it is only meaningful inside a handler.
  LRESULT Default();

  // Attributes and geometry.
  DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_STYLE)); }
  DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLong(m_hWnd, GWL_EXSTYLE)); }
  BOOL ModifyStyle(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  BOOL ModifyStyleEx(DWORD dwRemove, DWORD dwAdd, UINT nFlags = 0);
  int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
  // Returns the previous id, because SetWindowLong returns the old value of GWL_ID.
  int SetDlgCtrlID(int nID) { return static_cast<int>(::SetWindowLong(m_hWnd, GWL_ID, nID)); }
  // The parent may be a temporary object that lives until its window is destroyed.
  CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
  // A NULL pWndNewParent becomes a NULL window through AfxHwndOf.
  CWnd* SetParent(CWnd* pWndNewParent) { return FromHandle(::SetParent(m_hWnd, AfxHwndOf(pWndNewParent))); }
  CWnd* GetOwner() const;
  CWnd* GetTopLevelParent() const;
  // The window this one's modal or disabled state applies to: the top-level ancestor of the given window, of
  // the application's main window when none is given.
  static CWnd* GetSafeOwner(CWnd* pParent = nullptr, HWND* pWndTop = nullptr);
  CWnd* GetWindow(UINT nCmd) const { return FromHandle(::GetWindow(m_hWnd, nCmd)); }
  // The returned object is the control's own when it is subclassed, otherwise a temporary deleted
  // with the control. It is NULL when no such child exists.
  CWnd* GetDlgItem(int nID) const { return FromHandle(::GetDlgItem(m_hWnd, nID)); }
  CWnd* GetNextDlgTabItem(CWnd* pWndCtl, BOOL bPrevious = FALSE) const {
    return FromHandle(::GetNextDlgTabItem(m_hWnd, AfxHwndOf(pWndCtl), bPrevious));
  }
  BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
  BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
  BOOL IsIconic() const { return ::IsIconic(m_hWnd); }
  // A NULL pWnd passes a NULL window, which is never a child.
  BOOL IsChild(const CWnd* pWnd) const { return ::IsChild(m_hWnd, AfxHwndOf(pWnd)); }
  // Returns the previous visibility, not success.
  BOOL ShowWindow(int nCmdShow) { return ::ShowWindow(m_hWnd, nCmdShow); }
  // Returns nonzero when the window was disabled before the call.
  BOOL EnableWindow(BOOL bEnable = TRUE) { return ::EnableWindow(m_hWnd, bEnable); }
  void MoveWindow(int x, int y, int nWidth, int nHeight, BOOL bRepaint = TRUE) {
    ::MoveWindow(m_hWnd, x, y, nWidth, nHeight, bRepaint);
  }
  void MoveWindow(LPCRECT lpRect, BOOL bRepaint = TRUE) {
    // Converts corners to a size: {10, 20, 110, 70} moves the window to (10, 20) with a width of
    // 100 and a height of 50.
    MoveWindow(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, bRepaint);
  }
  // pWndInsertAfter is the window to place this one behind in z-order. It is ignored when nFlags
  // holds SWP_NOZORDER.
  BOOL SetWindowPos(const CWnd* pWndInsertAfter, int x, int y, int cx, int cy, UINT nFlags);
  void GetWindowRect(LPRECT lpRect) const { ::GetWindowRect(m_hWnd, lpRect); }
  void GetClientRect(LPRECT lpRect) const { ::GetClientRect(m_hWnd, lpRect); }
  void ClientToScreen(LPPOINT lpPoint) const { ::ClientToScreen(m_hWnd, lpPoint); }
  // Converts both corners of the rectangle.
  void ClientToScreen(LPRECT lpRect) const;
  void ScreenToClient(LPPOINT lpPoint) const { ::ScreenToClient(m_hWnd, lpPoint); }
  void ScreenToClient(LPRECT lpRect) const;
  void CenterWindow(CWnd* pAlternateOwner = nullptr);
  // Lays out the control bars among the children (ids nIDFirst..nIDLast other than nIDLeftOver), in child
  // order, each taking its part off the client area (or lpRectClient) through WM_SIZEPARENT; the child
  // nIDLeftOver gets what is left (inside lpRectClient's border when reposExtra). reposQuery moves nothing
  // and gives the left-over rectangle in lpRectParam.
  enum RepositionFlags { reposDefault = 0, reposQuery = 1, reposExtra = 2 };
  void RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlag = reposDefault,
                      LPRECT lpRectParam = nullptr, LPCRECT lpRectClient = nullptr, BOOL bStretch = TRUE);
  void BringWindowToTop() { ::BringWindowToTop(m_hWnd); }

  void SetWindowText(LPCTSTR lpszString) { ::SetWindowText(m_hWnd, lpszString); }
  int GetWindowText(LPTSTR lpszStringBuf, int nMaxCount) const { return ::GetWindowText(m_hWnd, lpszStringBuf, nMaxCount); }
  void GetWindowText(CString& rString) const;
  int GetWindowTextLength() const { return ::GetWindowTextLength(m_hWnd); }
  void SetDlgItemText(int nID, LPCTSTR lpszString) { ::SetDlgItemText(m_hWnd, nID, lpszString); }
  // Returns the text's length and fills rString.
  int GetDlgItemText(int nID, CString& rString) const;
  void SetDlgItemInt(int nID, UINT nValue, BOOL bSigned = TRUE) { ::SetDlgItemInt(m_hWnd, nID, nValue, bSigned); }
  // *lpTrans, when given, becomes FALSE if the text is not a number in range, and the result is
  // then 0.
  UINT GetDlgItemInt(int nID, BOOL* lpTrans = nullptr, BOOL bSigned = TRUE) const {
    return ::GetDlgItemInt(m_hWnd, nID, lpTrans, bSigned);
  }
  void CheckDlgButton(int nIDButton, UINT nCheck) { ::CheckDlgButton(m_hWnd, nIDButton, nCheck); }
  UINT IsDlgButtonChecked(int nIDButton) const { return ::IsDlgButtonChecked(m_hWnd, nIDButton); }
  // Checks nIDCheck and unchecks every other button in nIDFirst..nIDLast.
  void CheckRadioButton(int nIDFirst, int nIDLast, int nIDCheck) { ::CheckRadioButton(m_hWnd, nIDFirst, nIDLast, nIDCheck); }
  LRESULT SendDlgItemMessage(int nID, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return ::SendDlgItemMessage(m_hWnd, nID, message, wParam, lParam);
  }
  // The window keeps the font handle without copying it, so the CFont must outlive the window's
  // use of it.
  void SetFont(CFont* pFont, BOOL bRedraw = TRUE);
  CFont* GetFont() const;
  CMenu* GetMenu() const { return CMenu::FromHandle(::GetMenu(m_hWnd)); }
  // A NULL pMenu removes the window's menu.
  BOOL SetMenu(CMenu* pMenu) { return ::SetMenu(m_hWnd, pMenu ? pMenu->m_hMenu : nullptr); }
  void DrawMenuBar() { ::DrawMenuBar(m_hWnd); }
  // Returns the icon the window had before for that size.
  HICON SetIcon(HICON hIcon, BOOL bBigIcon);

  // Returns the window that had the focus, which may be NULL or a temporary object.
  CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
  static CWnd* GetFocus() { return FromHandle(::GetFocus()); }
  CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
  static CWnd* GetCapture() { return FromHandle(::GetCapture()); }
  CWnd* SetActiveWindow() { return FromHandle(::SetActiveWindow(m_hWnd)); }
  static CWnd* GetActiveWindow() { return FromHandle(::GetActiveWindow()); }
  BOOL SetForegroundWindow() { return ::SetForegroundWindow(m_hWnd); }
  static CWnd* GetDesktopWindow() { return FromHandle(::GetDesktopWindow()); }

  // Marks the whole client area for repainting; the painting happens on the next WM_PAINT.
  void Invalidate(BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, bErase); }
  void InvalidateRect(LPCRECT lpRect, BOOL bErase = TRUE) { ::InvalidateRect(m_hWnd, lpRect, bErase); }
  void ValidateRect(LPCRECT lpRect) { ::ValidateRect(m_hWnd, lpRect); }
  void UpdateWindow() { ::UpdateWindow(m_hWnd); }
  // The default flags invalidate, erase and repaint at once, without waiting for the message
  // queue.
  BOOL RedrawWindow(LPCRECT lpRectUpdate = nullptr, CRgn* prgnUpdate = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  // With FALSE the window stops redrawing after changes. A later SetRedraw(TRUE) usually needs an
  // Invalidate to show what changed.
  void SetRedraw(BOOL bRedraw = TRUE) { ::SendMessage(m_hWnd, WM_SETREDRAW, bRedraw, 0); }
  // Every GetDC must be matched by ReleaseDC on the same window.
  CDC* GetDC();
  int ReleaseDC(CDC* pDC);
  // With no lpfnTimer the timer arrives as WM_TIMER carrying nIDEvent, so an ON_WM_TIMER entry
  // reaches OnTimer. Reusing an id replaces the earlier timer.
  UINT_PTR SetTimer(UINT_PTR nIDEvent, UINT nElapse, TIMERPROC lpfnTimer = nullptr) {
    return ::SetTimer(m_hWnd, nIDEvent, nElapse, lpfnTimer);
  }
  BOOL KillTimer(UINT_PTR nIDEvent) { return ::KillTimer(m_hWnd, nIDEvent); }
  int SetScrollPos(int nBar, int nPos, BOOL bRedraw = TRUE) { return ::SetScrollPos(m_hWnd, nBar, nPos, bRedraw); }
  int GetScrollPos(int nBar) const { return ::GetScrollPos(m_hWnd, nBar); }
  void SetScrollRange(int nBar, int nMinPos, int nMaxPos, BOOL bRedraw = TRUE) {
    ::SetScrollRange(m_hWnd, nBar, nMinPos, nMaxPos, bRedraw);
  }
  BOOL SetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, BOOL bRedraw = TRUE) {
    return ::SetScrollInfo(m_hWnd, nBar, lpScrollInfo, bRedraw) != 0;
  }
  BOOL GetScrollInfo(int nBar, LPSCROLLINFO lpScrollInfo, UINT nMask = SIF_ALL) const;
  void ShowScrollBar(UINT nBar, BOOL bShow = TRUE) { ::ShowScrollBar(m_hWnd, static_cast<int>(nBar), bShow); }
  // Returns the id of the button pressed, such as IDOK.
  int MessageBox(LPCTSTR lpszText, LPCTSTR lpszCaption = nullptr, UINT nType = MB_OK) {
    return ::MessageBox(m_hWnd, lpszText, lpszCaption, nType);
  }

  // Handlers of the message maps; each passes the message on to the window's own procedure.
  afx_msg int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
  // These handlers are not virtual. A map entry calls the version visible in the class whose map
  // holds it, so a derived class's OnSize is reached only if its own map lists ON_WM_SIZE.
  afx_msg void OnDestroy() { Default(); }
  afx_msg void OnClose() { Default(); }
  afx_msg void OnSize(UINT, int, int) { Default(); }
  afx_msg void OnMove(int, int) { Default(); }
  afx_msg void OnPaint() { Default(); }
  // Nonzero from Default means the background was erased; OnEraseBkgnd returns that value as the
  // message result.
  afx_msg BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
  afx_msg void OnTimer(UINT_PTR) { Default(); }
  afx_msg void OnCaptureChanged(CWnd*) { Default(); }
  afx_msg void OnContextMenu(CWnd*, CPoint) { Default(); }
  afx_msg void OnLButtonDown(UINT, CPoint) { Default(); }
  afx_msg void OnLButtonUp(UINT, CPoint) { Default(); }
  afx_msg void OnLButtonDblClk(UINT, CPoint) { Default(); }
  afx_msg void OnRButtonDown(UINT, CPoint) { Default(); }
  afx_msg void OnRButtonUp(UINT, CPoint) { Default(); }
  afx_msg void OnMouseMove(UINT, CPoint) { Default(); }
  afx_msg BOOL OnMouseWheel(UINT, short, CPoint) { return static_cast<BOOL>(Default()); }
  afx_msg void OnKeyDown(UINT, UINT, UINT) { Default(); }
  afx_msg void OnKeyUp(UINT, UINT, UINT) { Default(); }
  afx_msg void OnChar(UINT, UINT, UINT) { Default(); }
  afx_msg void OnSetFocus(CWnd*) { Default(); }
  afx_msg void OnKillFocus(CWnd*) { Default(); }
  afx_msg void OnHScroll(UINT, UINT, CScrollBar*) { Default(); }
  afx_msg void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
  afx_msg void OnGetMinMaxInfo(MINMAXINFO*) { Default(); }
  afx_msg void OnShowWindow(BOOL, UINT) { Default(); }
  afx_msg BOOL OnSetCursor(CWnd*, UINT, UINT) { return static_cast<BOOL>(Default()); }
  // Passes on the own procedure's codes. An override usually ORs flags into Default()'s result.
  afx_msg UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
  afx_msg void OnSysCommand(UINT, LPARAM) { Default(); }
  afx_msg void OnDrawItem(int, LPDRAWITEMSTRUCT) { Default(); }
  afx_msg void OnMeasureItem(int, LPMEASUREITEMSTRUCT) { Default(); }
  afx_msg HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }
  // Runs the command-update handlers for the items of a popup menu about to be shown.
  afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);

 protected:
  WNDPROC m_pfnSuper = nullptr;  // the window's own procedure
  bool m_bTemp = false;
  // The map lookup for window messages. It returns TRUE with *pResult set when an entry handled
  // the message; CDialog overrides it.
  virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // Sends the current notification back to the control that sent it.
  static BOOL ReflectLastMsg(HWND hWndChild, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  // AfxWndProc needs the protected OnWndMsg and m_pfnSuper to dispatch messages and fall back to
  // the window's own procedure.
  friend LRESULT AfxWndProc(HWND, UINT, WPARAM, LPARAM);
  friend struct AfxWndMaps;
};

// Defined after CWnd because it reads m_hWnd. It lets wrappers take a NULL object, as in
// SetParent(nullptr).
inline HWND AfxHwndOf(const CWnd* pWnd) { return pWnd ? pWnd->m_hWnd : nullptr; }
// The procedure of every window routed through message maps. It brackets each message with
// AfxEnterMessage and AfxReleaseTemporaries.
LRESULT AfxWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers a window class of the class library (default procedure) and returns its name.
LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor = nullptr, HBRUSH hbrBackground = nullptr,
                            HICON hIcon = nullptr);
// The object that the next window created is attached to (CDialog uses it around CreateDialogIndirectParam).
void AfxSetPendingWindow(CWnd* pWnd);
// Temporary GDI, device-context and menu objects made inside a message live until the outermost message
// handled by a class-library window returns (AfxWndProc brackets every message with these two).
void AfxEnterMessage();
// Must pair with AfxEnterMessage. With nesting only the outermost call frees, so a temporary made
// during a nested SendMessage survives until the outer message returns.
void AfxReleaseTemporaries();
// Installs the class library's hooks in the window layer (done by the first CWnd; idempotent).
void AfxInitWindowHooks();

// ---- Dialogs and data exchange ----
class CDataExchange {
 public:
  // TRUE reads the controls into the variables and validates them. FALSE writes the variables into
  // the controls.
  BOOL m_bSaveAndValidate;
  // The dialog whose controls the DDX_ functions look up by id.
  CWnd* m_pDlgWnd;
  CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate) : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd) {}
  // Returns the control's window and records it as the last prepared control, the one Fail gives
  // the focus back to.
  HWND PrepareCtrl(int nIDC);
  // Like PrepareCtrl, for a control that is an edit box.
  HWND PrepareEditCtrl(int nIDC);
  // Gives the focus back to the last prepared control and aborts the exchange.
  [[noreturn]] void Fail();

 private:
  // The control Fail refocuses. It is nullptr until the first PrepareCtrl or PrepareEditCtrl call.
  HWND m_hWndLastControl = nullptr;
};

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl);
// Each DDX_ function moves one control's value in the direction m_bSaveAndValidate gives. The
// numeric forms convert between the control's text and the number.
void DDX_Text(CDataExchange* pDX, int nIDC, CString& value);
void DDX_Text(CDataExchange* pDX, int nIDC, int& value);
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value);
void DDX_Text(CDataExchange* pDX, int nIDC, long& value);
void DDX_Text(CDataExchange* pDX, int nIDC, double& value);
void DDX_Check(CDataExchange* pDX, int nIDC, int& value);
void DDX_Radio(CDataExchange* pDX, int nIDC, int& value);
void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value);
void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index);
void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value);
// A validator checks the value most recently exchanged, so it belongs right after that control's
// DDX_ call; on failure, Fail refocuses that control.
void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal);
void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal);
// Limits the string to nChars characters.
void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars);

class CDialog : public CWnd {
  DECLARE_DYNAMIC(CDialog)
 public:
  CDialog();
  explicit CDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  explicit CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);

  // Modeless, from the template of the constructor or the given one.
  using CWnd::Create;
  virtual BOOL Create(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
  virtual BOOL Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
  // Creates the dialog from an in-memory template. The object is attached to the window through
  // the pending-window mechanism rather than the create hook's usual path.
  BOOL CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd = nullptr);
  // Modal: the window layer's modal driver runs the dialog (ui::RunModalLoop); the window is destroyed
  // afterwards. -1 when the template is missing or the modal run failed.
  virtual INT_PTR DoModal();
  void EndDialog(int nResult);
  // Under the Win32 convention, returning TRUE lets the dialog manager put the focus on the first
  // tab stop; return FALSE after setting the focus yourself.
  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // WM_NEXTDLGCTL with wParam 0 and lParam 0 moves to the next tab stop, and PrevDlgCtrl's wParam
  // 1 moves to the previous one.
  void NextDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0); }
  void PrevDlgCtrl() const { ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0); }
  void GotoDlgCtrl(CWnd* pWndCtrl);
  void SetDefID(UINT nID) { ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0); }
  // When a default button exists, HIWORD is DC_HASDEFID and LOWORD is that button's id.
  DWORD GetDefID() const { return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0)); }
  // Converts a rectangle from dialog units to pixels, using the dialog's font.
  void MapDialogRect(LPRECT lpRect) const { ::MapDialogRect(m_hWnd, lpRect); }

  UINT m_nIDHelp = 0;
  LPCTSTR m_lpszTemplateName = nullptr;
  CWnd* m_pParentWnd = nullptr;

 protected:
  BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  DECLARE_MESSAGE_MAP()

 private:
  // Points into m_strTemplateName for named templates, so that string must live as long as the
  // dialog object.
  CString m_strTemplateName;  // keeps a named template's name alive
};

// ---- The application ----
class CWinApp : public CCmdTarget {
  DECLARE_DYNAMIC(CWinApp)
 public:
  explicit CWinApp(LPCTSTR lpszAppName = nullptr);
  ~CWinApp() override;
  virtual BOOL InitInstance() { return TRUE; }
  virtual int ExitInstance() { return 0; }
  // The last stage of AfxPreTranslateMessage, reached after the window chain declined the message.
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  // Pumps the pending messages until the queue is empty or WM_QUIT arrives.
  virtual int Run();
  // Like the other loaders here, it passes a NULL instance.
  HCURSOR LoadCursor(UINT nIDResource) const { return ::LoadCursor(nullptr, MAKEINTRESOURCE(nIDResource)); }
  HCURSOR LoadStandardCursor(LPCTSTR lpszCursorName) const { return ::LoadCursor(nullptr, lpszCursorName); }
  HICON LoadIcon(UINT nIDResource) const { return ::LoadIcon(nullptr, MAKEINTRESOURCE(nIDResource)); }
  HICON LoadStandardIcon(LPCTSTR lpszIconName) const { return ::LoadIcon(nullptr, lpszIconName); }
  void BeginWaitCursor();
  void EndWaitCursor();

  // The window GetSafeOwner falls back on when no parent is given. AfxGetMainWnd returns it.
  CWnd* m_pMainWnd = nullptr;
  LPCTSTR m_pszAppName = nullptr;
  HINSTANCE m_hInstance = nullptr;
  int m_nWaitCursorCount = 0;

 private:
  // Owns a copied application name, which m_pszAppName may point into.
  CString m_strAppName;
};

// The single application object, constructed as a global CWinApp subclass.
CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
// The application's standard pre-translation of a message (the pump's, for a host that runs its own
// loop): the window the message is for and its parents up to the first top-level window may translate it,
// then the application object; TRUE when one did.
BOOL AfxPreTranslateMessage(MSG* pMsg);
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The string resource holding the application's title.
#define AFX_IDS_APP_TITLE 0xE000
