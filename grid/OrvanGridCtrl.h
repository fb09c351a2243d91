// The typed grid of the dialogs: cell types with typed values (numbers with factors, values with units and
// formulas), enabling rules, layout by column weights, Tab through the editable cells and on to the next
// control, context menus per cell range, and the hooks derived grids override.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include "formula/Double.h"
#include "grid/GridCellTypes.h"
#include "grid/GridCtrl.h"

class COrvanGridCtrl : public CGridCtrl {
  DECLARE_DYNCREATE(COrvanGridCtrl)
 public:
  enum preDefCellType {
    typeText = 0,
    typeInt = 1,
    typeDouble = 2,
    typeCheck = 3,
    typeCombo = 4,
    typeComboList = 5,
    typeButton = 6,
    typeCDouble = 7,
    typeHeaderRow = 8,
    typeRadio = 9,
    typeRich = 10,
  };
  struct cellInfo {
    int row = -1, col = -1;
    preDefCellType type = typeDouble;
    CString scanFormat, displayFormat;
    double factor = 1.0;
    std::unique_ptr<CDouble> value;
  };
  struct menuItem {
    CCellRange range;
    CString text;
    int id = 0;
    int flags = 0;
  };

  COrvanGridCtrl();
  ~COrvanGridCtrl() override;

  // Set-up and layout.
  void Setup(int rows, int cols, int fixedRows, int fixedCols);
  // Widths from the column weights; with a style, the base grid's sizing to the cells' contents. (A using
  // declaration would bring the base's default argument along and make the call without one ambiguous.)
  void AutoSizeColumns();
  void AutoSizeColumns(UINT nAutoSizeStyle) { CGridCtrl::AutoSizeColumns(nAutoSizeStyle); }
  void SetColumnWeight(int col, int weight);
  void SetColumnVisible(int col, BOOL visible, BOOL relayout = TRUE);
  BOOL IsColumnVisible(int col) const;
  void ShowRow(int row, BOOL show);
  BOOL SetRowCount(int rows);
  void AddRow() { SetRowCount(m_nSetupRows + 1); }
  void RemoveBottomRow() { SetRowCount(m_nSetupRows - 1); }
  void Redraw(BOOL bErase = TRUE);
  // The column-group header: a grid above this one with one cell per group of columns. Switched on before
  // Setup, which creates it; AutoSizeColumns lays it out from the group texts.
  void EnableColumnGroupHeader(BOOL enable) { m_bGroupHeader = enable; }
  BOOL IsColumnGroupHeaderEnabled() const { return m_bGroupHeader; }
  CGridCtrl& GetColumnGroupHeader() { return m_groupHeader; }
  // A non-empty group text starts a new group at the column; the index must lie within the set-up columns.
  void SetGroupText(int col, LPCTSTR text);
  CString GetGroupText(int col) const;
  // The text of a header cell (0, col); the index must lie within the header's columns.
  void SetGroupHeaderText(int col, LPCTSTR text);
  // 0 when the header is off; else the fixed-row height, or without fixed rows the first shown row's height.
  int GetGroupHeaderHeight() const;
  // Other typed grids that lose their marked row and focus cell when a cell of this grid is selected.
  void AddLinkedGrid(COrvanGridCtrl* grid);
  void RemoveAllLinkedGrids() { m_linkedGrids.clear(); }
  // Mark the row of the cell being selected (either switch on is enough).
  void SetMarkSelectedRow(BOOL on) { m_bMarkSelectedRow = on; }
  void SetMarkSelectedRowFlag(BOOL on) { m_cMarkSelectedRow = on ? 1 : 0; }
  BOOL IsActive() const { return m_bActive; }
  void SetFocusToCell(int row, int col);
  void SetStartAtEnd(BOOL b) { m_bStartAtEnd = b; }
  void SetTabNavigation(BOOL b) { SetTabHook(b != FALSE); }
  void MarkRow(int row);
  int GetMarkedRow() const { return m_nMarkedRow; }
  using CGridCtrl::GetFocusCell;
  BOOL GetFocusCell(int& row, int& col) const;

  // Context menu.
  void AddMenuItem(const CCellRange& range, LPCTSTR text, int id, int flags = MF_STRING);
  void AddMenuItem(LPCTSTR text, int id, int flags = MF_STRING);
  void ClearMenuItems() { m_menuItems.clear(); }
  // The row menu: "Zeile löschen" (1), "Zeile kopieren" (2), "Zeile einfügen" (3), "Zeile duplizieren" (4),
  // "Leerzeile einfügen" (5) for rows 1 .. row count - 1 and columns 0 .. lastCol (all for a negative value).
  void SetRowMenu(int lastCol);
  const std::vector<menuItem>& GetMenuItems() const { return m_menuItems; }

  // Cell types and values.
  int SetCellType(int row, int col, int type);
  int GetCellType(int row, int col) const;
  CString GetCellText(int row, int col);
  CString SetCellText(int row, int col, LPCTSTR text);
  int GetCellInt(int row, int col);
  int SetCellInt(int row, int col, int value);
  double GetCellDouble(int row, int col);
  double SetCellDouble(int row, int col, double value);
  CDouble GetCellCDouble(int row, int col);
  CDouble SetCellCDouble(int row, int col, const CDouble& value);
  BOOL GetCheck(int row, int col);
  BOOL SetCheck(int row, int col, BOOL checked);
  BOOL GetRadio(int row, int col);
  BOOL SetRadio(int row, int col, BOOL checked);
  int GetComboIndex(int row, int col);
  int SetComboIndex(int row, int col, int index);
  CString GetComboText(int row, int col);
  CString SetComboText(int row, int col, LPCTSTR text);
  void SetComboItems(int row, int col, const CStringArray& items);
  int GetComboItems(int row, int col, CStringArray& items);
  CString GetButtonText(int row, int col);
  CString SetButtonText(int row, int col, LPCTSTR text);
  CString GetRichText(int row, int col);
  CString SetRichText(int row, int col, LPCTSTR text);
  void SetHeaderRow(int row, int col, LPCTSTR text);
  void SetHeaderText(int row, int col, LPCTSTR text);
  void SetCellFormat(int row, int col, LPCTSTR scan, LPCTSTR display, double factor = 1.0);
  void SetTypedCell(int row, int col, int type, LPCTSTR displayFormat = "");
  void SetCellAlignment(int row, int col, int alignment);
  void SetCellColours(int row, int col, COLORREF text, COLORREF back);
  void SetCellTextColour(int row, int col, COLORREF text);
  void SetCellFontStyle(int row, int col, BOOL underline, BOOL italic, BOOL bold);
  BOOL IsCellEditable(int row, int col) const;
  using CGridCtrl::IsCellEditable;
  BOOL IsCellReadOnly(int row, int col) const { return !IsCellEditable(row, col); }
  BOOL IsCellEmpty(int row, int col) const;
  void SetCellReadOnly(int row, int col, BOOL readOnly);
  void SetColumnReadOnly(int col, BOOL readOnly);
  void EnableCell(int row, int col, BOOL enable, BOOL clear = FALSE);
  void EnableColumn(int col, BOOL enable);
  void EnableRow(int row, BOOL enable);
  void EnableGrid(BOOL enable);

  // Exchange with the caller's variables.
  CString ReadText(int row, int col, CString& v, BOOL onlyIfEditable = FALSE);
  int ReadInt(int row, int col, int& v, BOOL onlyIfEditable = FALSE);
  double ReadDouble(int row, int col, double& v, BOOL onlyIfEditable = FALSE);
  int ReadCheck(int row, int col, int& v, BOOL onlyIfEditable = FALSE);
  CDouble ReadCDouble(int row, int col, CDouble& v, BOOL onlyIfEditable = FALSE);
  int ReadRadio(int row, int col, int& v, BOOL onlyIfEditable = FALSE);
  int ReadComboIndex(int row, int col, int& v, BOOL onlyIfEditable = FALSE);
  CString ReadComboText(int row, int col, CString& v, BOOL onlyIfEditable = FALSE);
  void WriteText(int row, int col, const CString& v, BOOL clearIfNotEditable = FALSE);
  void WriteInt(int row, int col, int v, BOOL clearIfNotEditable = FALSE);
  void WriteComboText(int row, int col, const CString& v, BOOL clearIfNotEditable = FALSE);
  void WriteRadio(int row, int col, int v, BOOL clearIfNotEditable = FALSE);
  void WriteComboIndex(int row, int col, int v, BOOL clearIfNotEditable = FALSE);
  // Whether the cell's value differs from the given one (never for a non-editable cell with onlyIfEditable).
  BOOL IntValueDiffers(int row, int col, int value, BOOL onlyIfEditable = FALSE);
  BOOL TextValueDiffers(int row, int col, const CString& value, BOOL onlyIfEditable = FALSE);
  BOOL CDoubleValueDiffers(int row, int col, const CDouble& value, BOOL onlyIfEditable = FALSE);
  void SetCellFont(int row, int col, LPCTSTR face, BOOL italic, BOOL underline, int height, int weight);
  void SetSymbolText(int row, int col, LPCTSTR text, BOOL symbol, BOOL header = FALSE);
  void WriteDouble(int row, int col, double v, BOOL clearIfNotEditable = FALSE);
  void WriteCheck(int row, int col, int v, BOOL clearIfNotEditable = FALSE);
  void WriteCDouble(int row, int col, const CDouble& v, BOOL clearIfNotEditable = FALSE);

  // Hooks.
  virtual void InitGrid() {}
  virtual void OnCellValueChanged(int, int, int) {}
  virtual void OnBeginEditCell(int row, int col, int type);
  virtual void OnCellClicked(int, int) {}
  virtual void OnInitRow(int) {}
  virtual void OnMenuCommand(int, int, int) {}
  void OnCheckChanged(int, int) override {}
  void OnComboSelChanged(int, int, int) override {}
  void OnButtonClicked(int, int) override {}
  void OnKeyDownDone(int, int, UINT) override {}
  CString GetTitleTipText(int, int) override { return CString(); }
  void OnCellSelecting(int row, int col) override;
  void OnEditCell(int nRow, int nCol, CPoint point, UINT nChar) override;
  void OnEndEditCell(int nRow, int nCol, CString str) override;
  bool OnTabKey(int row, int col, bool shift) override;
  void OnRButtonUp(UINT nFlags, CPoint point) override;
  void OnDraw(CDC* pDC) override;

  // First and last editable shown cell; FALSE (with the first shown cell) when none is editable.
  BOOL FindFirstEditable(CCellID& cell);
  BOOL FindLastEditable(CCellID& cell);

 protected:
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnSetFocus(CWnd* pOldWnd);
  afx_msg void OnKillFocus(CWnd* pNewWnd);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  DECLARE_MESSAGE_MAP()

 protected:
  cellInfo* Info(int row, int col) const;
  // The check or radio cell of that type at the cell; none for another type.
  CGridCellCheck* BoxCell(int row, int col, int type) const;
  static int Key(int row, int col) { return (row << 16) + col; }
  CString FormatValue(const cellInfo& info, double value) const;
  bool ScanValue(const cellInfo& info, CString text, double& value) const;
  void SetUnderlined(int row, int col, BOOL underline);
  void CreateGroupHeader();
  void LayoutGroupHeader();
  void InsertVariable(int row, int col, const CString& name);

  std::map<int, std::unique_ptr<cellInfo>> m_cells;
  std::vector<menuItem> m_menuItems;
  int m_nSetupRows = -1, m_nSetupCols = -1, m_nSetupFixedRows = -1, m_nSetupFixedCols = -1;
  int m_nMarkedRow = -1;
  std::vector<int> m_weights, m_visible, m_rowHeights;
  BOOL m_bSetup = FALSE;
  BOOL m_bInEndEdit = FALSE;
  BOOL m_bActive = FALSE;
  BOOL m_bStartAtEnd = FALSE;
  BOOL m_bMouseClick = FALSE;
  BOOL m_bGroupHeader = FALSE;
  BOOL m_bMarkSelectedRow = FALSE;
  BYTE m_cMarkSelectedRow = 0;
  CGridCtrl m_groupHeader;
  CStringArray m_groupTexts;
  CRect m_rectWindow{0, 0, 0, 0};  // the grid's window in parent coordinates when the header was made
  std::vector<COrvanGridCtrl*> m_linkedGrids;
};
