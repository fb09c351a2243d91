// Cell addresses and ranges, the cell classes of the grid control and the in-place editor.
#pragma once

#include "platform/mfc/AfxCmn.h"

class CGridCtrl;

// Cell state bits.
#define GVIS_FOCUSED 0x0001
#define GVIS_SELECTED 0x0002
#define GVIS_DROPHILITED 0x0004
#define GVIS_READONLY 0x0008
#define GVIS_FIXED 0x0010
#define GVIS_FIXEDROW 0x0020
#define GVIS_FIXEDCOL 0x0040
// The GVIS values are single bits combined in one state word; each Is... test of CGridCellBase
// reads one of them through the virtual GetState.
#define GVIS_MODIFIED 0x0080

// Item-record mask bits.
#define GVIF_TEXT 0x0001
#define GVIF_IMAGE 0x0002
#define GVIF_PARAM 0x0004
#define GVIF_STATE 0x0008
#define GVIF_BKCLR 0x0010
#define GVIF_FGCLR 0x0020
#define GVIF_FORMAT 0x0040
#define GVIF_FONT 0x0080
#define GVIF_MARGIN 0x0100

// Notification codes sent to the owner.
#define GVN_SELCHANGING (-100)
#define GVN_SELCHANGED (-101)
#define GVN_BEGINLABELEDIT (-105)
#define GVN_ENDLABELEDIT (-106)
#define GVN_BEGINDRAG (-109)
#define GVN_ODCACHEHINT (-113)
#define GVN_GETDISPINFO (-150)

#define IDC_INPLACE_CONTROL 8

class CCellID {
 public:
  int row, col;
  // Both coordinates default to -1, so a default-built CCellID is not valid; explicit keeps a lone
  // int from turning into a cell address.
  explicit CCellID(int nRow = -1, int nCol = -1) : row(nRow), col(nCol) {}
  // Checks only that both coordinates are non-negative, not that they lie inside any grid: (5000,
  // 0) passes.
  int IsValid() const { return row >= 0 && col >= 0; }
  bool operator==(const CCellID& o) const { return row == o.row && col == o.col; }
  bool operator!=(const CCellID& o) const { return !(*this == o); }
};

class CCellRange {
 public:
  // All four bounds default to -1, so a default-built range is invalid.
  explicit CCellRange(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
    Set(nMinRow, nMinCol, nMaxRow, nMaxCol);
  }
  void Set(int nMinRow = -1, int nMinCol = -1, int nMaxRow = -1, int nMaxCol = -1) {
    m_nMinRow = nMinRow;
    m_nMinCol = nMinCol;
    m_nMaxRow = nMaxRow;
    m_nMaxCol = nMaxCol;
  }
  // Bounds are inclusive and must be ordered: (2, 1, 4, 3) is valid, (4, 1, 2, 3) is not, and any
  // -1 bound fails.
  int IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= 0 && m_nMaxCol >= 0 && m_nMinRow <= m_nMaxRow &&
           m_nMinCol <= m_nMaxCol;
  }
  // Inclusive on all four sides, and IsValid is not consulted: for the range (2, 1, 4, 3), row 4
  // col 3 is inside and row 5 is not.
  int InRange(int row, int col) const {
    return row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol && col <= m_nMaxCol;
  }
  int InRange(const CCellID& c) const { return InRange(c.row, c.col); }
  CCellID GetTopLeft() const { return CCellID(m_nMinRow, m_nMinCol); }
  int GetMinRow() const { return m_nMinRow; }
  int GetMinCol() const { return m_nMinCol; }
  int GetMaxRow() const { return m_nMaxRow; }
  int GetMaxCol() const { return m_nMaxCol; }
  void SetMinRow(int v) { m_nMinRow = v; }
  void SetMinCol(int v) { m_nMinCol = v; }
  void SetMaxRow(int v) { m_nMaxRow = v; }
  void SetMaxCol(int v) { m_nMaxCol = v; }
  // Row count times column count with inclusive bounds and no validity check: (2, 1, 4, 3) gives 3
  // * 3 = 9, and the unset range of all -1 gives 1 * 1 = 1.
  int Count() const { return (m_nMaxRow - m_nMinRow + 1) * (m_nMaxCol - m_nMinCol + 1); }
  bool operator==(const CCellRange& o) const {
    return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow && m_nMaxCol == o.m_nMaxCol;
  }

 private:
  int m_nMinRow, m_nMinCol, m_nMaxRow, m_nMaxCol;
};

// The item record of record-wise access and of the display-info notification.
struct GV_ITEM {
  // row and col name the cell the record is for; image and colours start at -1 and CLR_DEFAULT,
  // the same no-value markers CGridCell uses.
  int row = 0, col = 0;
  UINT mask = 0;
  UINT nState = 0;
  DWORD nFormat = 0;
  int iImage = -1;
  COLORREF crBkClr = CLR_DEFAULT;
  COLORREF crFgClr = CLR_DEFAULT;
  LPARAM lParam = 0;
  LOGFONT lfFont{};
  UINT nMargin = 0;
  CString strText;
};

// hdr comes first, so a pointer to the record can travel as the NMHDR pointer of a WM_NOTIFY
// message and be cast back by the receiver; the two records below follow the same layout.
struct NM_GRIDVIEW {
  NMHDR hdr;
  int iRow;
  int iColumn;
};

struct GV_DISPINFO {
  NMHDR hdr;
  GV_ITEM item;
};

struct GV_CACHEHINT {
  NMHDR hdr;
  CCellRange range;
};

// The base of every cell: state and the attribute interface; drawing and editing as a text cell.
class CGridCellBase : public CObject {
  DECLARE_DYNAMIC(CGridCellBase)
 public:
  CGridCellBase() = default;
  ~CGridCellBase() override = default;

  // Apart from SetState, the base setters store nothing, so values set on a cell type that does
  // not override them are dropped.
  virtual void SetText(LPCTSTR) {}
  virtual void SetImage(int) {}
  virtual void SetData(LPARAM) {}
  virtual void SetState(DWORD nState) { m_nState = nState; }
  virtual void SetFormat(DWORD) {}
  virtual void SetTextColour(COLORREF) {}
  virtual void SetBackColour(COLORREF) {}
  virtual void SetFont(const LOGFONT*) {}
  virtual void SetMargin(UINT) {}
  virtual void SetGrid(CGridCtrl*) {}
  virtual void SetCoords(int, int) {}

  // With no override, text is empty, image is -1 and data is 0, matching what the no-op setters
  // leave behind.
  virtual LPCTSTR GetText() const { return ""; }
  // Tip text goes through the virtual GetText, so an override of GetText changes the tip as well.
  virtual LPCTSTR GetTipText() const { return GetText(); }
  virtual int GetImage() const { return -1; }
  virtual LPARAM GetData() const { return 0; }
  virtual DWORD GetState() const { return m_nState; }
  // These getters are pure, so CGridCellBase itself cannot be instantiated; CGridCell supplies
  // them.
  virtual DWORD GetFormat() const = 0;
  virtual COLORREF GetTextColour() const = 0;
  virtual COLORREF GetBackColour() const = 0;
  virtual const LOGFONT* GetFont() const = 0;
  virtual CFont* GetFontObject() const = 0;
  virtual UINT GetMargin() const = 0;
  virtual CGridCtrl* GetGrid() const = 0;
  virtual CWnd* GetEditWnd() const { return nullptr; }
  virtual BOOL IsEditing() const { return FALSE; }
  virtual BOOL IsEditable() const;
  virtual BOOL IsDefaultFont() const { return TRUE; }
  virtual CGridCellBase* GetDefaultCell() const;
  // OnKeyToggle and the mouse hooks do nothing here; the check and button cells override
  // OnKeyToggle and OnClick.
  virtual void OnKeyToggle() {}
  virtual void Assign(const CGridCellBase& other);
  virtual void Reset();

  virtual BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE);
  virtual BOOL GetTextRect(LPRECT pRect);
  virtual BOOL GetTipTextRect(LPRECT pRect) { return GetTextRect(pRect); }
  virtual CSize GetTextExtent(LPCTSTR str, CDC* pDC = nullptr);
  virtual CSize GetCellExtent(CDC* pDC);
  virtual BOOL Edit(int, int, CRect, CPoint, UINT, UINT) { return FALSE; }
  virtual BOOL ValidateEdit(LPCTSTR) { return TRUE; }
  virtual void EndEdit() {}
  virtual void OnEndEdit() {}
  virtual BOOL PrintCell(CDC* pDC, int nRow, int nCol, CRect rect);
  virtual void OnMouseEnter() {}
  virtual void OnMouseOver() {}
  virtual void OnMouseLeave() {}
  virtual void OnClick(CPoint) {}
  virtual void OnClickDown(CPoint) {}
  virtual void OnRightClick(CPoint) {}
  virtual void OnDoubleClick(CPoint) {}
  virtual BOOL OnSetCursor() { return FALSE; }

  // Each test goes through the virtual GetState, so a subclass that adds bits there changes the
  // result, as CGridDefaultCell does with GVIS_READONLY.
  BOOL IsFocused() const { return (GetState() & GVIS_FOCUSED) != 0; }
  BOOL IsFixed() const { return (GetState() & GVIS_FIXED) != 0; }
  BOOL IsFixedRow() const { return (GetState() & GVIS_FIXEDROW) != 0; }
  BOOL IsFixedCol() const { return (GetState() & GVIS_FIXEDCOL) != 0; }
  BOOL IsSelected() const { return (GetState() & GVIS_SELECTED) != 0; }
  BOOL IsReadOnly() const { return (GetState() & GVIS_READONLY) != 0; }
  BOOL IsModified() const { return (GetState() & GVIS_MODIFIED) != 0; }
  BOOL IsDropHighlighted() const { return (GetState() & GVIS_DROPHILITED) != 0; }

 protected:
  // Replaced whole by SetState; nothing in the base adds or clears single bits.
  DWORD m_nState = 0;
};

// A text cell with its own attributes; -1 (or CLR_DEFAULT) values take the default cell's.
class CGridCell : public CGridCellBase {
  DECLARE_DYNCREATE(CGridCell)
 public:
  CGridCell();
  ~CGridCell() override;

  // A null pointer stores an empty string instead of being dereferenced.
  void SetText(LPCTSTR szText) override { m_strText = szText ? szText : ""; }
  void SetImage(int nImage) override { m_nImage = nImage; }
  void SetData(LPARAM lParam) override { m_lParam = lParam; }
  void SetFormat(DWORD nFormat) override { m_nFormat = nFormat; }
  void SetTextColour(COLORREF clr) override { m_crFgClr = clr; }
  void SetBackColour(COLORREF clr) override { m_crBkClr = clr; }
  void SetFont(const LOGFONT* plf) override;
  void SetMargin(UINT nMargin) override { m_nMargin = nMargin; }
  void SetGrid(CGridCtrl* pGrid) override { m_pGrid = pGrid; }
  // Coordinates are ignored, so the cell does not learn its own row and column from this call.
  void SetCoords(int, int) override {}

  // The returned pointer points into m_strText and stays usable only until the text next changes.
  LPCTSTR GetText() const override { return m_strText; }
  int GetImage() const override { return m_nImage; }
  LPARAM GetData() const override { return m_lParam; }
  DWORD GetFormat() const override;
  COLORREF GetTextColour() const override { return m_crFgClr; }
  COLORREF GetBackColour() const override { return m_crBkClr; }
  const LOGFONT* GetFont() const override;
  CFont* GetFontObject() const override;
  UINT GetMargin() const override;
  CGridCtrl* GetGrid() const override { return m_pGrid; }
  CWnd* GetEditWnd() const override { return m_pEditWnd; }
  BOOL IsEditing() const override { return m_bEditing; }
  BOOL IsDefaultFont() const override { return m_plfFont == nullptr; }
  void Reset() override;

  BOOL Edit(int nRow, int nCol, CRect rect, CPoint point, UINT nID, UINT nChar) override;
  void EndEdit() override;
  void OnEndEdit() override;

 protected:
  CString m_strText;
  LPARAM m_lParam = 0;
  int m_nImage = -1;
  DWORD m_nFormat = static_cast<DWORD>(-1);
  COLORREF m_crFgClr = CLR_DEFAULT;
  COLORREF m_crBkClr = CLR_DEFAULT;
  // Null means the cell has no font of its own, and IsDefaultFont then reports TRUE.
  LOGFONT* m_plfFont = nullptr;
  UINT m_nMargin = static_cast<UINT>(-1);
  // What IsEditing reports. The combo cell sets it before building its list, and the rich cell
  // sets it at every draw.
  BOOL m_bEditing = FALSE;
  CGridCtrl* m_pGrid = nullptr;
  // Window of the open in-place editor, or null. The combo and rich cells' destructors set the
  // editor's m_bSilent and destroy it, so no end-of-edit notification arrives for a cell that is
  // going away.
  CWnd* m_pEditWnd = nullptr;
};

// The attributes a cell without its own value shows, and the sizes of new rows and columns.
class CGridDefaultCell : public CGridCell {
  DECLARE_DYNCREATE(CGridDefaultCell)
 public:
  CGridDefaultCell();
  ~CGridDefaultCell() override;

  void SetData(LPARAM) override {}
  void SetState(DWORD) override {}
  void SetCoords(int, int) override {}
  // Every state read adds GVIS_READONLY and SetState is a no-op, so IsReadOnly on the default cell
  // is always TRUE.
  DWORD GetState() const override { return m_nState | GVIS_READONLY; }
  void SetFont(const LOGFONT* plf) override;
  const LOGFONT* GetFont() const override { return &m_lfFont; }
  // The const_cast lets a const getter hand out the default cell's own CFont member.
  CFont* GetFontObject() const override { return const_cast<CFont*>(&m_Font); }
  // Unlike CGridCell, format and margin come straight from the members with no fallback, since
  // this cell holds the fallback values.
  DWORD GetFormat() const override { return m_nFormat; }
  UINT GetMargin() const override { return m_nMargin; }
  DWORD GetStyle() const { return m_dwStyle; }
  void SetStyle(DWORD dwStyle) { m_dwStyle = dwStyle; }
  int GetWidth() const { return m_Size.cx; }
  int GetHeight() const { return m_Size.cy; }
  void SetWidth(int nWidth) { m_Size.cx = nWidth; }
  void SetHeight(int nHeight) { m_Size.cy = nHeight; }

 protected:
  // Width and height for new rows and columns until SetWidth or SetHeight changes them: 30 by 10.
  CSize m_Size{30, 10};
  CFont m_Font;
  LOGFONT m_lfFont{};
  DWORD m_dwStyle = 0;
};

// What an in-place editor does when its edit ends: it hides and sends GVN_ENDLABELEDIT with the cell, the
// edited text and the key that ended the edit to its parent, the grid.
void NotifyEndLabelEdit(HWND editor, int row, int col, const CString& text, UINT lastKey);

// The edit control a text cell opens over itself.
class CInPlaceEdit : public CEdit {
  DECLARE_DYNAMIC(CInPlaceEdit)
 public:
  CInPlaceEdit(CWnd* pParent, CRect& rect, DWORD dwStyle, UINT nID, int nRow, int nColumn, CString sInitText,
               UINT nFirstChar);
  void EndEdit();
  UINT GetLastKey() const { return m_nLastChar; }
  BOOL m_bSilent = FALSE;  // closes without telling the grid (the cell is going away)

 protected:
  void PostNcDestroy() override;
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnRButtonUp(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()

 private:
  int m_nRow, m_nColumn;
  CString m_sInitText;
  UINT m_nLastChar = 0;
  BOOL m_bExitOnArrows = FALSE;
  CRect m_Rect;
};
