// Control bars of the class library: CControlBar, the toolbar CToolBar and the toolbar control wrapper
// CToolBarCtrl.
//
// A control bar is a child window that its parent lays out with CWnd::RepositionBars: each bar answers
// WM_SIZEPARENT by taking its natural height off the top (CBRS_ALIGN_TOP) or bottom of the rectangle left
// over, stretched to its width. WM_COMMAND and WM_NOTIFY that reach a bar from its children (combo boxes on
// a toolbar, the toolbar's tooltips asking for TTN_NEEDTEXTA/W) go on to the bar's owner (the parent unless
// SetOwner named another) when the bar's own message map does not take them.
//
// CToolBar wraps a "ToolbarWindow32" control: LoadToolBar(id) takes the buttons of the TOOLBAR resource id
// and the bitmap strip of the BITMAP resource with the same id; buttons are 7 pixels wider and taller than
// their images (23x22 for the 16x15 images). Button styles combine the button's TBSTYLE_ bits (low word) and
// its TBSTATE_ bits (high word), the enabled bit turned into TBBS_DISABLED. A separator's image is its width.
// With CBRS_TOOLTIPS in the bar style the control shows tooltips for the buttons; their texts come from the
// owner through TTN_NEEDTEXTA/W (idFrom is the command id).
//
// GetToolBarCtrl() views the same window through the control wrapper (no second object is attached).
#pragma once

#include "platform/mfc/AfxWin.h"
#include "platform/ui/commctrl.h"

// Control-bar ids: the first one is the toolbar's default.
#define AFX_IDW_CONTROLBAR_FIRST 0xE800
#define AFX_IDW_CONTROLBAR_LAST 0xE8FF
#define AFX_IDW_TOOLBAR 0xE800
#define AFX_IDW_STATUS_BAR 0xE801
#define AFX_IDW_PANE_FIRST 0xE900

// Bar styles (SetBarStyle).
#define CBRS_ALIGN_LEFT 0x1000L
#define CBRS_ALIGN_TOP 0x2000L
#define CBRS_ALIGN_RIGHT 0x4000L
#define CBRS_ALIGN_BOTTOM 0x8000L
#define CBRS_ALIGN_ANY 0xF000L
#define CBRS_BORDER_LEFT 0x0100L
#define CBRS_BORDER_TOP 0x0200L
#define CBRS_BORDER_RIGHT 0x0400L
#define CBRS_BORDER_BOTTOM 0x0800L
#define CBRS_BORDER_ANY 0x0F00L
#define CBRS_TOOLTIPS 0x0010L
#define CBRS_FLYBY 0x0020L
#define CBRS_FLOAT_MULTI 0x0040L
#define CBRS_BORDER_3D 0x0080L
#define CBRS_HIDE_INPLACE 0x0008L
#define CBRS_SIZE_DYNAMIC 0x0004L
#define CBRS_SIZE_FIXED 0x0002L
#define CBRS_FLOATING 0x0001L
#define CBRS_GRIPPER 0x00400000L
#define CBRS_ORIENT_HORZ (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)
#define CBRS_ORIENT_VERT (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)
#define CBRS_ORIENT_ANY (CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT)
#define CBRS_ALL 0x0040FFFFL
#define CBRS_NOALIGN 0x00000000L
#define CBRS_LEFT (CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT)
#define CBRS_TOP (CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM)
#define CBRS_RIGHT (CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT)
#define CBRS_BOTTOM (CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP)

// Toolbar button styles (GetButtonStyle/SetButtonStyle/SetButtonInfo).
#define TBBS_BUTTON MAKELONG(TBSTYLE_BUTTON, 0)
#define TBBS_SEPARATOR MAKELONG(TBSTYLE_SEP, 0)
#define TBBS_CHECKBOX MAKELONG(TBSTYLE_CHECK, 0)
#define TBBS_GROUP MAKELONG(TBSTYLE_GROUP, 0)
#define TBBS_CHECKGROUP (TBBS_GROUP | TBBS_CHECKBOX)
#define TBBS_DROPDOWN MAKELONG(TBSTYLE_DROPDOWN, 0)
#define TBBS_AUTOSIZE MAKELONG(TBSTYLE_AUTOSIZE, 0)
#define TBBS_NOPREFIX MAKELONG(TBSTYLE_NOPREFIX, 0)
#define TBBS_CHECKED MAKELONG(0, TBSTATE_CHECKED)
#define TBBS_PRESSED MAKELONG(0, TBSTATE_PRESSED)
#define TBBS_DISABLED MAKELONG(0, TBSTATE_ENABLED)
#define TBBS_INDETERMINATE MAKELONG(0, TBSTATE_INDETERMINATE)
#define TBBS_HIDDEN MAKELONG(0, TBSTATE_HIDDEN)
#define TBBS_WRAPPED MAKELONG(0, TBSTATE_WRAP)
#define TBBS_ELLIPSES MAKELONG(0, TBSTATE_ELLIPSES)
#define TBBS_MARKED MAKELONG(0, TBSTATE_MARKED)

#define ID_SEPARATOR 0

// Sent by CWnd::RepositionBars to every bar: lParam points to this; a bar takes its part off `rect` and
// adds its size to sizeTotal. hDWP is unused (bars move at once).
#define WM_SIZEPARENT 0x0361
struct AFX_SIZEPARENTPARAMS {
  void* hDWP = nullptr;
  RECT rect{};
  SIZE sizeTotal{};
  BOOL bStretch = TRUE;
};

class CToolBarCtrl : public CWnd {
  DECLARE_DYNAMIC(CToolBarCtrl)
 public:
  using CWnd::Create;
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);
  BOOL EnableButton(int nID, BOOL bEnable = TRUE) { return Send(TB_ENABLEBUTTON, nID, MAKELONG(bEnable, 0)); }
  BOOL CheckButton(int nID, BOOL bCheck = TRUE) { return Send(TB_CHECKBUTTON, nID, MAKELONG(bCheck, 0)); }
  BOOL PressButton(int nID, BOOL bPress = TRUE) { return Send(TB_PRESSBUTTON, nID, MAKELONG(bPress, 0)); }
  BOOL HideButton(int nID, BOOL bHide = TRUE) { return Send(TB_HIDEBUTTON, nID, MAKELONG(bHide, 0)); }
  BOOL Indeterminate(int nID, BOOL bIndeterminate = TRUE) {
    return Send(TB_INDETERMINATE, nID, MAKELONG(bIndeterminate, 0));
  }
  BOOL IsButtonEnabled(int nID) const { return Send(TB_ISBUTTONENABLED, nID, 0); }
  BOOL IsButtonChecked(int nID) const { return Send(TB_ISBUTTONCHECKED, nID, 0); }
  BOOL IsButtonPressed(int nID) const { return Send(TB_ISBUTTONPRESSED, nID, 0); }
  BOOL IsButtonHidden(int nID) const { return Send(TB_ISBUTTONHIDDEN, nID, 0); }
  BOOL IsButtonIndeterminate(int nID) const { return Send(TB_ISBUTTONINDETERMINATE, nID, 0); }
  BOOL SetState(int nID, UINT nState) { return Send(TB_SETSTATE, nID, MAKELONG(nState, 0)); }
  int GetState(int nID) const { return static_cast<int>(SendMessage(TB_GETSTATE, static_cast<WPARAM>(nID))); }
  int AddBitmap(int nNumButtons, UINT nBitmapID);
  int AddBitmap(int nNumButtons, CBitmap* pBitmap);
  BOOL AddButtons(int nNumButtons, LPTBBUTTON lpButtons) {
    return Send(TB_ADDBUTTONS, nNumButtons, reinterpret_cast<LPARAM>(lpButtons));
  }
  BOOL InsertButton(int nIndex, LPTBBUTTON lpButton) {
    return Send(TB_INSERTBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton));
  }
  BOOL DeleteButton(int nIndex) { return Send(TB_DELETEBUTTON, nIndex, 0); }
  BOOL GetButton(int nIndex, LPTBBUTTON lpButton) const {
    return Send(TB_GETBUTTON, nIndex, reinterpret_cast<LPARAM>(lpButton));
  }
  int GetButtonCount() const { return static_cast<int>(SendMessage(TB_BUTTONCOUNT)); }
  UINT CommandToIndex(UINT nID) const { return static_cast<UINT>(SendMessage(TB_COMMANDTOINDEX, nID)); }
  BOOL GetItemRect(int nIndex, LPRECT lpRect) const {
    return Send(TB_GETITEMRECT, nIndex, reinterpret_cast<LPARAM>(lpRect));
  }
  BOOL GetRect(int nID, LPRECT lpRect) const { return Send(TB_GETRECT, nID, reinterpret_cast<LPARAM>(lpRect)); }
  BOOL SetButtonSize(CSize size) { return Send(TB_SETBUTTONSIZE, 0, MAKELONG(size.cx, size.cy)); }
  BOOL SetBitmapSize(CSize size) { return Send(TB_SETBITMAPSIZE, 0, MAKELONG(size.cx, size.cy)); }
  CSize GetButtonSize() const;
  void AutoSize() { SendMessage(TB_AUTOSIZE); }
  BOOL SetCmdID(int nIndex, UINT nID) { return Send(TB_SETCMDID, nIndex, static_cast<LPARAM>(nID)); }
  BOOL GetButtonInfo(int nID, TBBUTTONINFO* ptbbi) const {
    return SendMessage(TB_GETBUTTONINFO, static_cast<WPARAM>(nID), reinterpret_cast<LPARAM>(ptbbi)) >= 0;
  }
  BOOL SetButtonInfo(int nID, TBBUTTONINFO* ptbbi) {
    return Send(TB_SETBUTTONINFO, nID, reinterpret_cast<LPARAM>(ptbbi));
  }
  DWORD GetStyle() const { return static_cast<DWORD>(SendMessage(TB_GETSTYLE)); }
  void SetStyle(DWORD dwStyle) { SendMessage(TB_SETSTYLE, 0, static_cast<LPARAM>(dwStyle)); }
  int GetHotItem() const { return static_cast<int>(SendMessage(TB_GETHOTITEM)); }
  int SetHotItem(int nHot) { return static_cast<int>(SendMessage(TB_SETHOTITEM, static_cast<WPARAM>(nHot))); }
  // The toolbar's tooltip control (a temporary object; NULL when it has none).
  CWnd* GetToolTips() const { return CWnd::FromHandle(reinterpret_cast<HWND>(SendMessage(TB_GETTOOLTIPS))); }
  void SetToolTips(CWnd* pTip) { SendMessage(TB_SETTOOLTIPS, reinterpret_cast<WPARAM>(AfxHwndOf(pTip))); }
  void SetOwner(CWnd* pWnd) { SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(AfxHwndOf(pWnd))); }

 private:
  BOOL Send(UINT msg, int w, LPARAM l) const {
    return SendMessage(msg, static_cast<WPARAM>(w), l) != 0;
  }
};

class CControlBar : public CWnd {
  DECLARE_DYNAMIC(CControlBar)
 public:
  CControlBar() = default;
  ~CControlBar() override = default;

  void SetBarStyle(DWORD dwStyle);
  DWORD GetBarStyle() const { return m_dwStyle; }
  // The window that gets the bar's commands and notifications: the one given, else the parent.
  void SetOwner(CWnd* pOwnerWnd);
  CWnd* GetOwner() const;
  // The bar's size for the given length: full length when bStretch, its height (horizontal bars) or width.
  virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
  void SetBorders(int cxLeft = 0, int cyTop = 0, int cxRight = 0, int cyBottom = 0);
  CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 protected:
  DWORD m_dwStyle = 0;  // CBRS_ styles
  HWND m_hWndOwner = nullptr;
  int m_cxLeftBorder = 0, m_cxRightBorder = 0, m_cyTopBorder = 0, m_cyBottomBorder = 0;
  LRESULT OnSizeParent(AFX_SIZEPARENTPARAMS* p);
};

class CToolBar : public CControlBar {
  DECLARE_DYNAMIC(CToolBar)
 public:
  CToolBar() = default;
  ~CToolBar() override;

  using CControlBar::Create;
  BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP, UINT nID = AFX_IDW_TOOLBAR);
  using CControlBar::CreateEx;
  BOOL CreateEx(CWnd* pParentWnd, DWORD dwCtrlStyle = TBSTYLE_FLAT,
                DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect rcBorders = CRect(0, 0, 0, 0),
                UINT nID = AFX_IDW_TOOLBAR);
  // Buttons from the TOOLBAR resource, images from the BITMAP resource of the same id; FALSE when either is
  // missing or the bar has no window.
  BOOL LoadToolBar(UINT nIDResource);
  BOOL LoadBitmap(UINT nIDResource);
  // Replaces the buttons: ids (ID_SEPARATOR for a separator), images numbered in order over the buttons.
  BOOL SetButtons(const UINT* lpIDArray, int nIDCount);
  void SetSizes(SIZE sizeButton, SIZE sizeImage);

  int GetCount() const;
  int CommandToIndex(UINT nIDFind) const;
  UINT GetItemID(int nIndex) const;
  void GetItemRect(int nIndex, LPRECT lpRect) const;
  UINT GetButtonStyle(int nIndex) const;
  void SetButtonStyle(int nIndex, UINT nStyle);
  void GetButtonInfo(int nIndex, UINT& nID, UINT& nStyle, int& iImage) const;
  void SetButtonInfo(int nIndex, UINT nID, UINT nStyle, int iImage);

  CToolBarCtrl& GetToolBarCtrl() const;
  CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;

 private:
  mutable CToolBarCtrl m_ctrl;  // views m_hWnd; never attached
  CSize m_sizeButton{23, 22};
  CSize m_sizeImage{16, 15};
  HBITMAP m_hbmImages = nullptr;
};
