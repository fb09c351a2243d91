// The editable cell grid: a child window holding a table of cell objects with fixed heading rows and columns.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <vector>

#include "grid/GridCell.h"
#include "grid/GridDropTarget.h"
#include "grid/TitleTip.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/mfc/AfxOle.h"
#include "platform/mfc/AfxPrint.h"

#define GRIDCTRL_CLASSNAME "MFCGridCtrl"

#ifndef ID_EDIT_COPY
#define ID_EDIT_CUT 0xE123
#define ID_EDIT_COPY 0xE122
#define ID_EDIT_PASTE 0xE125
#define ID_EDIT_SELECT_ALL 0xE12A
#endif

// The timer of a selection drag (the value of WM_LBUTTONDOWN) and its interval.
#define GRID_AUTOSCROLL_TIMER 513
#define GRID_AUTOSCROLL_MS 25

#define GVL_NONE 0
#define GVL_HORZ 1
#define GVL_VERT 2
#define GVL_BOTH 3

#define GVS_HEADER 1
#define GVS_DATA 2
#define GVS_BOTH 3

// Find flags of FindNextItem.
#define GVNI_FOCUSED 0x0001
#define GVNI_SELECTED 0x0002
#define GVNI_DROPHILITED 0x0004
#define GVNI_READONLY 0x0008
#define GVNI_FIXED 0x0010
#define GVNI_MODIFIED 0x0020
#define GVNI_ABOVE 0x0100
#define GVNI_BELOW 0x0200
#define GVNI_TOLEFT 0x0400
#define GVNI_TORIGHT 0x0800
#define GVNI_ALL (GVNI_BELOW | GVNI_TORIGHT | GVNI_TOLEFT)

typedef int (*PFNLVCOMPARE)(LPARAM, LPARAM, LPARAM);
// Fills the item record of a virtual grid cell (row, column and state given).
typedef BOOL (*GRIDCALLBACK)(GV_DISPINFO*, LPARAM);

class CGridCtrl : public CWnd {
  DECLARE_DYNCREATE(CGridCtrl)
 public:
  enum eMouseModes { MOUSE_NOTHING, MOUSE_SELECT_ALL, MOUSE_SELECT_COL, MOUSE_SELECT_ROW, MOUSE_SELECT_CELLS,
                     MOUSE_SCROLLING_CELLS, MOUSE_OVER_ROW_DIVIDE, MOUSE_SIZING_ROW, MOUSE_OVER_COL_DIVIDE,
                     MOUSE_SIZING_COL, MOUSE_PREPARE_EDIT, MOUSE_PREPARE_DRAG, MOUSE_DRAGGING };

  CGridCtrl(int nRows = 0, int nCols = 0, int nFixedRows = 0, int nFixedCols = 0);
  ~CGridCtrl() override;

  using CWnd::Create;
  BOOL Create(const RECT& rect, CWnd* parent, UINT nID, DWORD dwStyle = WS_CHILD | WS_BORDER | WS_TABSTOP | WS_VISIBLE);

  // Structure.
  int GetRowCount() const { return m_nRows; }
  int GetColumnCount() const { return m_nCols; }
  int GetFixedRowCount() const { return m_nFixedRows; }
  int GetFixedColumnCount() const { return m_nFixedCols; }
  BOOL SetRowCount(int nRows = 10);
  BOOL SetColumnCount(int nCols = 10);
  BOOL SetFixedRowCount(int nFixedRows = 1);
  BOOL SetFixedColumnCount(int nFixedCols = 1);
  int InsertColumn(LPCTSTR strHeading, UINT nFormat = DT_CENTER | DT_VCENTER | DT_SINGLELINE, int nColumn = -1);
  int InsertRow(LPCTSTR strHeading, int nRow = -1);
  BOOL DeleteColumn(int nColumn);
  BOOL DeleteRow(int nRow);
  BOOL DeleteNonFixedRows();
  BOOL DeleteAllItems();

  // Attributes.
  void SetGridLines(int nWhichLines = GVL_BOTH);
  int GetGridLines() const { return m_nGridLines; }
  void SetEditable(BOOL bEditable = TRUE) { m_bEditable = bEditable; }
  BOOL IsEditable() const { return m_bEditable; }
  void SetListMode(BOOL bEnableListMode = TRUE);
  BOOL GetListMode() const { return m_bListMode; }
  void SetSingleRowSelection(BOOL b = TRUE) { m_bSingleRowSelection = b; }
  void SetSingleColSelection(BOOL b = TRUE) { m_bSingleColSelection = b; }
  void EnableSelection(BOOL bEnable = TRUE) { ResetSelectedRange(); m_bEnableSelection = bEnable; ResetSelectedRange(); }
  BOOL IsSelectable() const { return m_bEnableSelection; }
  void SetFixedColumnSelection(BOOL b) { m_bFixedColumnSelection = b; }
  void SetFixedRowSelection(BOOL b) { m_bFixedRowSelection = b; }
  void SetHeaderSort(BOOL bSortOnClick = TRUE) { m_bSortOnClick = bSortOnClick; }
  BOOL GetHeaderSort() const { return m_bSortOnClick; }
  void SetHandleTabKey(BOOL b = TRUE) { m_bHandleTabKey = b; }
  void SetTabHook(bool b) { m_bTabHook = b; }
  void SetDoubleBuffering(BOOL b = TRUE) { m_bDoubleBuffer = b; }
  void EnableTitleTips(BOOL b = TRUE) { m_bTitleTips = b; }
  void EnableDragAndDrop(BOOL b = TRUE) { m_bAllowDragAndDrop = b; }
  BOOL GetDragAndDrop() const { return m_bAllowDragAndDrop; }
  void SetRowResize(BOOL b = TRUE) { m_bAllowRowResize = b; }
  void SetColumnResize(BOOL b = TRUE) { m_bAllowColumnResize = b; }
  void SetHiddenColUnhide(BOOL b = TRUE) { m_bHiddenColUnhide = b; }
  void SetHiddenRowUnhide(BOOL b = TRUE) { m_bHiddenRowUnhide = b; }
  void SetColumnHide(BOOL b = TRUE) { m_bAllowColHide = b; }
  void SetRowHide(BOOL b = TRUE) { m_bAllowRowHide = b; }
  void SetTrackFocusCell(BOOL b) { m_bTrackFocusCell = b; }
  BOOL GetTrackFocusCell() const { return m_bTrackFocusCell; }
  void SetFrameFocusCell(BOOL b) { m_bFrameFocus = b; }
  BOOL GetFrameFocusCell() const { return m_bFrameFocus; }
  void SetAutoSizeStyle(int nStyle = GVS_BOTH) { m_nAutoSizeColumnStyle = nStyle; }
  int GetAutoSizeStyle() const { return m_nAutoSizeColumnStyle; }
  void SetEditOnSingleClick(BOOL b) { m_bEditOnSingleClick = b; }
  void SetReturnKeyCode(int nKey) { m_nReturnKeyCode = nKey; }
  void SetRedraw(BOOL bAllowDraw, BOOL bResetScrollBars = FALSE);
  COLORREF GetGridBkColor() const { return m_crGridBkColour; }
  void SetGridBkColor(COLORREF clr) { m_crGridBkColour = clr; }
  COLORREF GetGridLineColor() const { return m_crGridLineColour; }
  void SetGridLineColor(COLORREF clr) { m_crGridLineColour = clr; }
  CImageList* GetImageList() const { return m_pImageList; }
  void SetImageList(CImageList* p) { m_pImageList = p; }

  // Cells.
  CCellRange GetCellRange() const { return CCellRange(0, 0, m_nRows - 1, m_nCols - 1); }
  CGridCellBase* GetCell(int nRow, int nCol) const;
  BOOL SetCell(int nRow, int nCol, CGridCellBase* pCell);
  BOOL SetCellClass(int nRow, int nCol, CRuntimeClass* pRuntimeClass);
  BOOL SetDefaultCellClass(CRuntimeClass* pRuntimeClass);
  CGridDefaultCell* GetDefaultCell(BOOL bFixedRow, BOOL bFixedCol) const;
  BOOL IsCellOfClass(int nRow, int nCol, LPCTSTR szClassName) const;
  BOOL SetItemText(int nRow, int nCol, LPCTSTR str);
  CString GetItemText(int nRow, int nCol) const;
  BOOL SetItemTextFmt(int nRow, int nCol, LPCTSTR szFmt, ...);
  // The format is the string resource nID.
  BOOL SetItemTextFmtID(int nRow, int nCol, UINT nID, ...);
  BOOL SetItemState(int nRow, int nCol, UINT state);
  UINT GetItemState(int nRow, int nCol) const;
  BOOL SetItemData(int nRow, int nCol, LPARAM lParam);
  LPARAM GetItemData(int nRow, int nCol) const;
  BOOL SetItemImage(int nRow, int nCol, int iImage);
  int GetItemImage(int nRow, int nCol) const;
  BOOL SetItemFormat(int nRow, int nCol, UINT nFormat);
  UINT GetItemFormat(int nRow, int nCol) const;
  BOOL SetItemBkColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
  COLORREF GetItemBkColour(int nRow, int nCol) const;
  BOOL SetItemFgColour(int nRow, int nCol, COLORREF cr = CLR_DEFAULT);
  COLORREF GetItemFgColour(int nRow, int nCol) const;
  BOOL SetItemFont(int nRow, int nCol, const LOGFONT* lf);
  const LOGFONT* GetItemFont(int nRow, int nCol);
  BOOL SetItem(const GV_ITEM* pItem);
  BOOL GetItem(GV_ITEM* pItem);
  void SetModified(BOOL bModified = TRUE, int nRow = -1, int nCol = -1);
  BOOL GetModified(int nRow = -1, int nCol = -1) const;
  BOOL IsValid(int nRow, int nCol) const { return nRow >= 0 && nRow < m_nRows && nCol >= 0 && nCol < m_nCols; }
  BOOL IsValid(const CCellID& cell) const { return IsValid(cell.row, cell.col); }
  BOOL IsValid(const CCellRange& range) const;
  BOOL IsCellEditable(int nRow, int nCol) const;
  BOOL IsCellEditable(const CCellID& cell) const { return IsCellEditable(cell.row, cell.col); }
  BOOL IsCellFixed(int nRow, int nCol) const { return nRow < m_nFixedRows || nCol < m_nFixedCols; }
  BOOL IsCellHidden(const CCellID& cell) const;
  BOOL IsCellSelected(int nRow, int nCol) const;
  BOOL IsItemEditing(int nRow, int nCol) const;

  // Geometry and scrolling.
  int GetRowHeight(int nRow) const;
  int GetColumnWidth(int nCol) const;
  BOOL SetRowHeight(int row, int height);
  BOOL SetColumnWidth(int col, int width);
  int GetFixedRowHeight() const;
  int GetFixedColumnWidth() const;
  long GetTotalHeight() const;
  long GetTotalWidth() const;
  CCellID GetTopLeftScrollCell(BOOL bForceRecalculation = FALSE);
  CCellRange GetVisibleCellRange(CRect* pRect = nullptr, BOOL bForceRecalculation = FALSE);
  CCellRange GetFullyVisibleCellRange(BOOL bForceRecalculation = FALSE);
  BOOL GetCellOrigin(int nRow, int nCol, LPPOINT p);
  // The point relative to the cell's origin; (0,0) when the cell has none.
  CPoint GetPointInCell(int nRow, int nCol, CPoint point);
  BOOL GetCellRect(int nRow, int nCol, LPRECT pRect);
  BOOL GetCellRect(const CCellID& cell, LPRECT pRect) { return GetCellRect(cell.row, cell.col, pRect); }
  BOOL GetCellRangeRect(const CCellRange& cellRange, LPRECT lpRect);
  BOOL GetTextRect(int nRow, int nCol, LPRECT pRect);
  CSize GetTextExtent(int nRow, int nCol, LPCTSTR str);
  CCellID GetCellFromPoint(CPoint point, BOOL bAllowFixedCellCheck = TRUE);
  BOOL IsCellVisible(int nRow, int nCol);
  void EnsureVisible(int nRow, int nCol);
  void EnsureVisible(const CCellID& cell) { EnsureVisible(cell.row, cell.col); }
  void ResetScrollBars();
  void EnableScrollBars(int nBar, BOOL bEnable = TRUE);
  int GetScrollPosition(int nBar, BOOL bGetTrackPos = FALSE);
  BOOL SetScrollPosition(int nBar, int nPos, BOOL bRedraw = TRUE);
  BOOL InvalidateCellRect(const CCellID& cell);
  BOOL InvalidateCellRect(const CCellRange& cellRange);
  BOOL RedrawCell(int nRow, int nCol, CDC* pDC = nullptr);
  BOOL RedrawCell(const CCellID& cell, CDC* pDC = nullptr) { return RedrawCell(cell.row, cell.col, pDC); }
  BOOL RedrawRow(int nRow);
  BOOL RedrawColumn(int nCol);
  void Refresh();
  int GetMouseScrollLines() const { return m_nRowsPerWheelNotch; }
  BOOL AutoSizeColumn(int nCol, UINT nAutoSizeStyle = 0, BOOL bResetScroll = TRUE);
  void AutoSizeColumns(UINT nAutoSizeStyle = 0);
  BOOL AutoSizeRow(int nRow, BOOL bResetScroll = TRUE);
  void AutoSizeRows();
  void AutoSize(UINT nAutoSizeStyle = 0);
  void ExpandColumnsToFit(BOOL bExpandFixed = TRUE);
  void ExpandRowsToFit(BOOL bExpandFixed = TRUE);
  void ExpandToFit(BOOL bExpandFixed = TRUE);
  // As many default-sized cells as fill the client area, one fixed row and column, expanded to fit.
  void FillClientWithCells();
  void StretchFinalColumn();
  int GetScrollMaximum(int nBar) const { return nBar == SB_HORZ ? m_nHScrollMax : m_nVScrollMax; }

  // Selection and focus.
  CCellID SetFocusCell(CCellID cell);
  CCellID SetFocusCell(int nRow, int nCol) { return SetFocusCell(CCellID(nRow, nCol)); }
  CCellID GetFocusCell() const { return m_idCurrentCell; }
  void SetSelectedRange(const CCellRange& Range, BOOL bForceRepaint = FALSE, BOOL bSelectCells = TRUE);
  void SetSelectedRange(int nMinRow, int nMinCol, int nMaxRow, int nMaxCol, BOOL bForceRepaint = FALSE,
                        BOOL bSelectCells = TRUE);
  void ResetSelectedRange();
  CCellRange GetSelectedCellRange() const;
  int GetSelectedCount() const { return static_cast<int>(m_SelectedCellMap.size()); }
  void SelectAllCells();
  void SelectCells(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectRows(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void SelectColumns(CCellID currentCell, BOOL bForceRedraw = FALSE, BOOL bSelectCells = TRUE);
  void OnSelecting(const CCellID& currentCell);
  CCellID FindNextItem(CCellID& cell, int nFlags) const;
  BOOL FindNextCell(CCellID start, int rowStep, int colStep, CCellID& next, BOOL bEditableOnly);
  // The keys of the selected-cell map: column in the high 16 bits, row in the low 16 bits.
  std::vector<DWORD> GetSelectedKeys() const;

  // Clipboard, clearing.
  void ClearCells(CCellRange Selection);
  void SetCellTextGuarded(int nRow, int nCol, LPCTSTR text);
  // The selection as CF_TEXT bytes (NUL included); empty when nothing is selected.
  std::string CopySelectionText();
  BOOL PasteTextData(CCellID cell, const std::string& text, BOOL bSelectPastedCells);
  // A new data source (the caller owns it) caching the selection as CF_TEXT; nullptr when nothing is selected.
  virtual COleDataSource* CopySelectionAsText();
  // Pastes the CF_TEXT of the data object from the cell on; FALSE when the cell is not editable or the object
  // offers no text.
  virtual BOOL PasteText(CCellID cell, COleDataObject* pDataObject, BOOL bSelectPastedCells);

  // Drag and drop (only when allowed); the drop target passes its events to the On... handlers.
  virtual void OnBeginDrag();
  virtual DROPEFFECT OnDragEnter(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual DROPEFFECT OnDragOver(COleDataObject* pDataObject, DWORD dwKeyState, CPoint point);
  virtual void OnDragLeave();
  virtual BOOL OnDrop(COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point);
  // The picture of the focus cell (the caller owns it); nullptr when the focus cell is not shown.
  virtual CImageList* CreateDragImage(CPoint* pHotSpot);
  CGridDropTarget& GetDropTarget() { return m_DropTarget; }
  CCellID GetLastDragOverCell() const { return m_LastDragOverCell; }

  // Sorting and text files.
  void SetSortColumn(int nCol);
  int GetSortColumn() const { return m_nSortColumn; }
  BOOL GetSortAscending() const { return m_bAscending; }
  void SetCompareFunction(PFNLVCOMPARE pfnCompare) { m_pfnCompare = pfnCompare; }
  BOOL SortTextItems(int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortItems(int nCol, BOOL bAscending, LPARAM data = 0);
  BOOL SortItems(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data = 0);
  static int CompareCellTexts(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  static int CompareCellNumbers(LPARAM lParam1, LPARAM lParam2, LPARAM lParamSort);
  BOOL Load(LPCTSTR szFileName, TCHAR chSeparator = ',');
  BOOL Save(LPCTSTR szFileName, TCHAR chSeparator = ',');

  // Printing.
  // Prints every page into the context (a printer's): FALSE when the document cannot be started or a page
  // fails.
  BOOL Print(CDC* pDC);
  // Prints through the given print dialog's printer, or asks for one with a print dialog (Cancel prints
  // nothing); FALSE when nothing was printed.
  BOOL Print(CPrintDialog* pPrntDialog = nullptr);
  // Prints into a PDF file on paper of widthPx x heightPx device pixels at dpi.
  BOOL PrintToPdf(LPCTSTR hostPath, int widthPx = 794, int heightPx = 1123, int dpi = 96);
  void SetPrintMargins(int header, int footer, int left, int right, int top, int bottom, int gap);
  void GetPrintMargins(int& header, int& footer, int& left, int& right, int& top, int& bottom, int& gap) const;
  void SetWysiwygPrinting(BOOL b = TRUE) { m_bWysiwygPrinting = b; }
  BOOL GetWysiwygPrinting() const { return m_bWysiwygPrinting; }
  void SetShadedPrinting(BOOL b = TRUE) { m_bShadedPrintOut = b; }
  BOOL GetShadedPrinting() const { return m_bShadedPrintOut; }
  virtual void OnBeginPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnPrint(CDC* pDC, CPrintInfo* pInfo);
  virtual void OnEndPrinting(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeadingRowCells(int nFirstCol, int nEndCol, int nRow, CRect& rect, CDC* pDC, BOOL& bFirst);
  virtual void PrintColumnHeadings(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintHeader(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintFooter(CDC* pDC, CPrintInfo* pInfo);
  virtual void PrintRowHeadings(CDC* pDC, CPrintInfo* pInfo);

  // Virtual mode: no cells are stored; each one is asked for (callback, else GVN_GETDISPINFO to the owner).
  void SetVirtualMode(BOOL bVirtual);
  BOOL GetVirtualMode() const { return m_bVirtualMode; }
  void SetCallbackFunc(GRIDCALLBACK pCallback, LPARAM lParam);

  // Notifications to the owner; the owner's answer.
  LRESULT SendMessageToParent(int nRow, int nCol, int nMessage) const;
  // GVN_ODCACHEHINT with the range about to be read; the empty range (-1) once reading is over.
  LRESULT SendCacheHintToParent(const CCellRange& range) const;

  // Virtual operations derived grids take part through.
  virtual void ClearSelectedCells();
  virtual void OnEditCut();
  virtual void OnEditCopy();
  virtual void OnEditPaste();
  virtual void OnEditSelectAll();
  virtual void OnFixedColumnClick(CCellID& cell);
  virtual void OnFixedRowClick(CCellID& cell);
  virtual void OnCheckChanged(int, int) {}
  virtual void OnComboSelChanged(int, int, int) {}
  virtual void OnButtonClicked(int, int) {}
  virtual void OnCellSelecting(int, int) {}
  virtual void OnKeyDownDone(int, int, UINT) {}
  virtual CString GetTitleTipText(int, int) { return CString(); }
  virtual void OnEditCell(int nRow, int nCol, CPoint point, UINT nChar);
  virtual void OnEndEditCell(int nRow, int nCol, CString str);
  virtual BOOL ValidateEdit(int nRow, int nCol, LPCTSTR str);
  virtual void EndEditing();
  virtual bool OnTabKey(int, int, bool) { return true; }
  virtual void OnDraw(CDC* pDC);
  virtual CGridCellBase* CreateCell(int nRow, int nCol);
  virtual void DestroyCell(int nRow, int nCol);
  afx_msg virtual void OnRButtonUp(UINT nFlags, CPoint point);

  // Message handlers.
  afx_msg void OnPaint();
  afx_msg BOOL OnEraseBkgnd(CDC* pDC);
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnHScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg void OnVScroll(UINT nSBCode, UINT nPos, CScrollBar* pScrollBar);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  afx_msg UINT OnGetDlgCode();
  afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags);
  afx_msg LRESULT OnImeChar(WPARAM wParam, LPARAM lParam);
  afx_msg void OnSysColorChange();
  // The same for a settings change, with the wheel lines read again; bound to no message.
  afx_msg void OnSettingChange(UINT uFlags, LPCTSTR lpszSection);
  afx_msg LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
  afx_msg LRESULT OnGetFont(WPARAM wParam, LPARAM lParam);
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonUp(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  // Not bound to a message: a derived grid that handles WM_RBUTTONDOWN calls it.
  afx_msg void OnRButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnMouseMove(UINT nFlags, CPoint point);
  afx_msg BOOL OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message);
  afx_msg void OnCaptureChanged(CWnd* pWnd);
  afx_msg void OnTimer(UINT_PTR nIDEvent);
  afx_msg void OnUpdateEditCut(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditCopy(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditPaste(CCmdUI* pCmdUI);
  afx_msg void OnUpdateEditSelectAll(CCmdUI* pCmdUI);
  BOOL MouseOverColumnDivider(CPoint point);
  BOOL MouseOverRowDivider(CPoint point);
  // One tick of a selection drag: scrolls towards the mouse and extends the selection to the nearest cell.
  void OnAutoScrollTimer();
  afx_msg void OnEndInPlaceEdit(NMHDR* pNMHDR, LRESULT* pResult);
  afx_msg void OnDestroy();

  int GetMouseMode() const { return m_MouseMode; }
  CTitleTip& GetTitleTip() { return m_TitleTip; }
  CPoint GetPointInCellPublic(const CCellID& cell, CPoint point);

 protected:
  DECLARE_MESSAGE_MAP()

 protected:
  using Row = std::vector<CGridCellBase*>;
  void ResetVirtualOrder() {}
  BOOL SortItemsRange(PFNLVCOMPARE pfnCompare, int nCol, BOOL bAscending, LPARAM data, int low, int high);
  void SetupDefaultCells();
  std::array<CGridDefaultCell*, 4> DefaultCells() {
    return {&m_cellDefault, &m_cellFixedColDef, &m_cellFixedRowDef, &m_cellFixedRowColDef};
  }
  void EraseBkgnd(CDC* pDC);
  void RememberSystemColours();
  void FollowSystemColours();
  void ReadWheelLines();
  void ClearSelectionMaps();
  void ApplyFixedBits();
  int ScrollRows(int nBar, UINT code);
  void ProcessKey(UINT nChar);
  BOOL IsInTextArea(const CCellID& cell, CPoint point);
  void InvertTrackingLine(CPoint point, bool vertical);
  void StartSizingColumn(CPoint point);
  void StartSizingRow(CPoint point);
  static DWORD SelKey(int row, int col) { return (static_cast<DWORD>(col) << 16) | (static_cast<DWORD>(row) & 0xFFFF); }

  COLORREF m_crGridBkColour, m_crGridLineColour;
  BOOL m_bVirtualMode = FALSE;
  int m_nGridLines = GVL_BOTH;
  enum { kHorzBarShown = 1, kVertBarShown = 2 };
  int m_nBarState = 0;  // the bars EnableScrollBars has shown
  COLORREF m_crWindowText = 0, m_crWindowColour = 0;  // the system colours the default cells were given
  BOOL m_bEditable = TRUE;
  BOOL m_bModified = FALSE;
  BOOL m_bAllowDragAndDrop = FALSE;
  BOOL m_bListMode = FALSE;
  BOOL m_bSingleRowSelection = FALSE, m_bSingleColSelection = FALSE;
  BOOL m_bAllowDraw = TRUE;
  BOOL m_bEnableSelection = TRUE;
  BOOL m_bFixedColumnSelection = TRUE, m_bFixedRowSelection = TRUE;
  BOOL m_bSortOnClick = FALSE;
  BOOL m_bHandleTabKey = TRUE;
  BOOL m_bDoubleBuffer = TRUE;
  BOOL m_bTitleTips = TRUE;
  BOOL m_bTrackFocusCell = TRUE, m_bFrameFocus = TRUE;
  int m_nAutoSizeColumnStyle = GVS_BOTH;
  bool m_bTabHook = true;
  int m_nRows = 0, m_nFixedRows = 0, m_nCols = 0, m_nFixedCols = 0;
  std::vector<UINT> m_arRowHeights, m_arColWidths;
  int m_nVScrollMax = 0, m_nHScrollMax = 0;
  int m_nVScrollPos = 0, m_nHScrollPos = 0;
  int m_nReturnKeyCode = VK_TAB;
  BOOL m_bEditOnSingleClick = FALSE;
  CRuntimeClass* m_pRtcDefault;
  CGridDefaultCell m_cellDefault, m_cellFixedColDef, m_cellFixedRowDef, m_cellFixedRowColDef;
  CImageList* m_pImageList = nullptr;
  std::vector<Row> m_RowData;
  int m_MouseMode = MOUSE_NOTHING;
  BOOL m_bLMouseButtonDown = FALSE, m_bRMouseButtonDown = FALSE;
  CPoint m_LeftClickDownPoint, m_LastMousePoint;
  CCellID m_LeftClickDownCell, m_SelectionStartCell, m_idCurrentCell, m_idTopLeftCell;
  int m_nResizeCaptureRange = 3;
  BOOL m_bAllowRowResize = TRUE, m_bAllowColumnResize = TRUE;
  BOOL m_bHiddenColUnhide = TRUE, m_bHiddenRowUnhide = TRUE;
  BOOL m_bAllowColHide = TRUE, m_bAllowRowHide = TRUE;
  int m_nRowsPerWheelNotch = 3;
  std::map<DWORD, CCellID> m_SelectedCellMap, m_PrevSelectedCellMap;
  BOOL m_bAscending = TRUE;
  int m_nSortColumn = -1;
  PFNLVCOMPARE m_pfnCompare = nullptr;

  CTitleTip m_TitleTip;
  CGridDropTarget m_DropTarget;
  CCellID m_LastDragOverCell;
  // The cells a drop on this grid pasted into (a move then keeps them).
  CCellRange m_LastPastedRange;
  BOOL m_bDroppedHere = FALSE;
  GRIDCALLBACK m_pfnCallback = nullptr;
  LPARAM m_lParam = 0;
  CGridCellBase* VirtualCell(int nRow, int nCol) const;

  // Printing layout.
  CSize m_CharSize{0, 0};
  int m_nPageHeight = 0;
  CSize m_LogicalPageSize{0, 0}, m_PaperSize{0, 0};
  int m_nPageWidth = 0;
  int m_nPrintColumn = 0, m_nCurrPrintRow = 0, m_nNumPages = 0, m_nPageMultiplier = 0;
  BOOL m_bWysiwygPrinting = FALSE, m_bShadedPrintOut = TRUE;
  CFont m_PrinterFont;
  int m_nHeaderHeight = 2, m_nFooterHeight = 2, m_nLeftMargin = 4, m_nRightMargin = 4, m_nTopMargin = 1,
      m_nBottomMargin = 1, m_nGap = 1;
  CPoint m_PrintOrigin{0, 0};
  void SetPrintOrigin(CDC* pDC, int x, int y);
  // The first row (or column) of a page when the rows from `first` are paged into `extent` pixels.
  int PageStart(int page, bool rows, int extent) const;

 private:
  // Counts are kept to what 16-bit selection keys and int pixel sums can address.
  static constexpr int kMaxCount = 0x7FFF;
  // Parts of ProcessKey: the clipboard keys, the cell a navigation key moves the focus to, and the move.
  bool ProcessClipboardKey(UINT nChar, bool ctrl, bool shift);
  CCellID StepKeyTarget(UINT nChar, bool shift, CCellID next);
  CCellID PageKeyTarget(bool up, CCellID next);
  CCellID EdgeKeyTarget(bool end, bool ctrl, CCellID next, bool& vStep);
  void MoveFocusByKey(CCellID next, UINT nChar, bool shift, bool hStep, bool vStep);
  // The end of an edit, for the cell's editor and SetCellTextGuarded alike.
  void StoreEditedText(int nRow, int nCol, CGridCellBase* cell, const CString& text);
  // Parts of the mouse handlers.
  bool StartSelectingByMouse(bool ctrl);
  void HoverAt(CPoint point);
};
