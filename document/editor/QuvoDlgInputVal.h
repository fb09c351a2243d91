// The input-values dialog (dialog 11622, "Eingabeparameter"): one grid row per input value of the document
// part, its description and its number shown with two decimals and its unit; OK writes back the numbers
// the user changed.
#pragma once

#include <utility>
#include <vector>

#include "document/QuvoSubData.h"
#include "grid/SimpleGrid.h"
#include "platform/mfc/AfxWin.h"

class CQuvoDlgInputVal : public CDialog {
 public:
  explicit CQuvoDlgInputVal(CWnd* pParent = nullptr);

  // The values edited in place on OK; set by the caller before DoModal (none: an empty grid).
  CArray<CQuvoSubData::CVariableDef, const CQuvoSubData::CVariableDef&>* m_pInputValues = nullptr;
  // The unit of the formula of each value's name, shown for a value that has no unit of its own.
  std::vector<CString> m_formulaUnits;

  CSimpleGrid& GetGrid() { return m_grid; }

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;

 private:
  CString ValueText(int index);  // the shown text of a value's cell

  CSimpleGrid m_grid;                                  // control 11622
  std::vector<std::pair<double, CString>> m_shown;     // each value and its text as the dialog opened
};
