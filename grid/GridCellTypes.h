// Check-box, radio, push-button and drop-down list cells, and the drop-down list they edit with.
#pragma once

#include "grid/GridCell.h"

// A text cell that knows its place in the grid and the rectangle it was last drawn in.
class CGridCellPlaced : public CGridCell {
  DECLARE_DYNAMIC(CGridCellPlaced)
 public:
  void SetCoords(int nRow, int nCol) override {
    m_nRow = nRow;
    m_nCol = nCol;
  }
  int GetRow() const { return m_nRow; }
  int GetCol() const { return m_nCol; }

 protected:
  int m_nRow = -1, m_nCol = -1;
  CRect m_Rect{0, 0, 0, 0};
};

class CGridCellCheck : public CGridCellPlaced {
  DECLARE_DYNCREATE(CGridCellCheck)
 public:
  BOOL SetCheck(BOOL bChecked = TRUE);
  BOOL GetCheck() const { return m_bChecked; }
  BOOL SetDisabled(BOOL bDisabled = TRUE);
  BOOL IsDisabled() const { return m_bDisabled; }
  CRect GetCheckPlacement();

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  BOOL GetTextRect(LPRECT pRect) override;
  CSize GetCellExtent(CDC* pDC) override;
  BOOL IsEditable() const override { return !m_bDisabled; }
  void OnKeyToggle() override;
  void OnClick(CPoint point) override;

 protected:
  virtual UINT BoxStyle() const { return DFCS_BUTTONCHECK; }
  BOOL m_bChecked = FALSE;
  BOOL m_bDisabled = FALSE;
};

class COrvanGridCellRadio : public CGridCellCheck {
  DECLARE_DYNCREATE(COrvanGridCellRadio)

 protected:
  UINT BoxStyle() const override { return DFCS_BUTTONRADIO; }
};

class CGridCellButton : public CGridCellPlaced {
  DECLARE_DYNCREATE(CGridCellButton)
 public:
  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  BOOL GetTextRect(LPRECT pRect) override;
  CSize GetCellExtent(CDC* pDC) override;
  BOOL IsEditable() const override { return TRUE; }
  void OnKeyToggle() override;
  void OnClick(CPoint point) override;
};

class CGridCellCombo : public CGridCellPlaced {
  DECLARE_DYNCREATE(CGridCellCombo)
 public:
  ~CGridCellCombo() override;
  void SetOptions(const CStringArray& options);
  int GetOptions(CStringArray& options) const;
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  DWORD GetStyle() const { return m_dwStyle; }

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  CSize GetCellExtent(CDC* pDC) override;
  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  CWnd* GetEditWnd() const override;

 protected:
  CStringArray m_Strings;
  DWORD m_dwStyle = CBS_DROPDOWN;
};

// The edit part (control id 1001) of an editable drop-down list: passes Ctrl+page and Ctrl+arrow keys and the
// release of Tab, Return and Escape on to the list, and ends the list's edit when it loses the focus.
class CComboEdit : public CEdit {
  DECLARE_DYNAMIC(CComboEdit)
 public:
  BOOL PreTranslateMessage(MSG* pMsg) override;

 protected:
  CWnd* Owner() const;
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  DECLARE_MESSAGE_MAP()
};

// The drop-down list a combo cell opens over itself. It draws in the system colours: the cell's text and
// background colours it is given are not used.
class CInPlaceList : public CComboBox {
  DECLARE_DYNAMIC(CInPlaceList)
 public:
  CInPlaceList(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, COLORREF crFore,
               COLORREF crBack, const CStringArray& items, CString sInitText, UINT nFirstChar);
  void EndEdit();
  int GetCorrectDropWidth();
  int GetVisibleLines() const { return m_nNumLines; }
  // The subclassed edit part; none for a pure list (CBS_DROPDOWNLIST).
  CComboEdit* GetEdit() { return m_edit.GetSafeHwnd() ? &m_edit : nullptr; }
  BOOL m_bSilent = FALSE;  // closes without telling the grid (the cell is going away)

 protected:
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
  afx_msg void OnCloseUp();
  afx_msg void OnDropDown();
  DECLARE_MESSAGE_MAP()

 private:
  // Tab, Return and Escape give the focus back to the grid (Escape restores the initial text first).
  bool LeaveOnKey(UINT nChar);
  CComboEdit m_edit;
  DWORD m_dwStyle = 0;
  int m_nNumLines = 4;
  CString m_sInitText;
  int m_nRow, m_nCol;
  UINT m_nLastChar = 0;
};
