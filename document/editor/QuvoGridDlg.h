// The table dialog (dialog 11503, "Tabelle"): the rows of a table drawn schematically in the 2D graph, where
// the engineer drags column borders and deletes or inserts columns through the context menu; the total width
// with three ways of distributing a change, the row and column counts, and the column layout saved to and
// loaded from table templates (*.ttp). The caller fills the rows and takes them back after IDOK: rows with
// the removal flag are dropped from the text, rows with the offset -1 are added.
#pragma once

#include "document/TableProp.h"
#include "document/editor/OleRichEditCtrl.h"
#include "platform/mfc/AfxWin.h"
#include "platform/plotvane/CPlotvane2D.h"

class CQuvoGridDlg : public CDialog {
 public:
  using CRow = COleRichEditCtrl::CRtfTableRow;

  // Distribution of a change of the total width (index in combo 1018).
  enum { MODE_EVEN = 0, MODE_FIRST = 1, MODE_LAST = 2 };
  // The narrowest first or last column a width change leaves, in twips.
  static constexpr int kMinColumnWidth = 50;

  explicit CQuvoGridDlg(CWnd* pParent = nullptr);

  // Usable cells of a row: the cell count, bounded by the edges it has.
  static int CellsOf(const CRow& row);
  static int CmToTwips(double cm);
  static double TwipsToCm(int twips);

  // The table operations; each leaves the rows unchanged when it refuses (FALSE).
  // Moves right edge `edge` (0-based) of every row by `twips`; refused when it would pass a neighbouring
  // edge (or 0 for the first) in any row that has the edge and the one behind it; other rows are skipped.
  BOOL MoveBorder(int edge, long long twips);
  // Column `column` (1-based) of every row that has it: deleted (never a row's last column) or split into
  // halves, the new half left or right.
  BOOL DeleteColumn(int column);
  BOOL InsertColumn(int column, BOOL right);
  // The total width in cm distributed by mode; FALSE when refused (a row-dependent refusal shows its message,
  // rows handled before keep their change).
  BOOL ChangeTotalWidth(double cm, int mode);
  // Rows and columns wanted (0: that count stays): surplus rows are marked for removal, missing rows added as
  // copies of the last row with blank texts; each row cut to or extended by 1 cm columns to the count.
  BOOL ChangeCounts(int rows, int columns);
  // The template of the first row's layout with the counts wanted; FALSE when that is no sound table.
  BOOL MakeTemplate(CTableProp& table) const;
  // Every row takes the template's column widths; the counts wanted become the template's.
  void ApplyTemplate(const CTableProp& table);

  COleRichEditCtrl::CRtfTableRowArray m_rows;
  CString m_sWidthLabel;     // control 1016
  double m_dNewWidth = 16.0;  // control 1017, cm
  int m_iMode = MODE_EVEN;    // combo 1018
  CPlotvane2D m_graph;        // control 11522
  int m_nColumns = 0;         // control 11549
  int m_nRows = 0;            // control 11550
  int m_iSelected = 0;        // the graph object last selected

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Rows added here and marked for removal go before the caller sees them.
  void OnOK() override;

  afx_msg void OnApplyWidth();
  afx_msg void OnApplyCounts();
  afx_msg void OnSaveTemplate();
  afx_msg void OnLoadTemplate();
  afx_msg void OnHelp();
  afx_msg void OnGraphDrag(NMHDR* hdr, LRESULT* result);
  afx_msg void OnGraphSelect(NMHDR* hdr, LRESULT* result);
  afx_msg void OnGraphCommand(NMHDR* hdr, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  // The drawing of the rows up to the first one marked for removal; the counts and the width label follow it.
  void Draw();
  // Draw, then the selected object highlighted, with the column commands when it is a column.
  void DrawSelection();
  // The template folder and the "*.ttp" file dialog; an empty path when cancelled.
  CString ChooseTemplateFile(BOOL open);
};
