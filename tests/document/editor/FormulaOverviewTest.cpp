// The formula overview: the grid of every formula with its export and input ticks, filled from a formula
// pass over a small sheet and written back into the document part's lists; the dialog through its script.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/editor/QuvoDlgFormula.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "tests/document/EngineTestSupport.h"
#include "tests/document/editor/DialogPictures.h"

namespace {

using Defs = CFormulaGrid::CVariableDefList;

// Rows 1..5 of the grid: l = 5, M = 10*l, the nameless check l*2, a second M, and x with three decimals.
const char kSheet[] =
    "\\cf1 l = 5\\par\r\nM = 10*l = 0 [kNm]\\par\r\nl*2 = 0\\par\r\nM = l*3 = 0\\par\r\nx = 1234.5678 = 0.000\\cf0";
// Grid row numbers of the five formulas. Row 0 is the header, so formula i of formulas_ sits in
// row i + 1.
enum Row { ROW_L = 1, ROW_M1 = 2, ROW_CHECK = 3, ROW_M2 = 4, ROW_X = 5 };

struct Def {
  const char* desc;
  const char* name;
  const char* unit;
};

// Every entry gets the value 99.0. An entry left unwritten then shows as 99.0000, while one
// rebuilt from a formula shows that formula's result.
Defs MakeDefs(const std::vector<Def>& defs) {
  Defs out;
  for (const Def& d : defs) {
    CQuvoSubData::CVariableDef v;
    v.desc = d.desc;
    v.varName = d.name;
    v.unit = d.unit;
    v.val = 99.0;
    out.Add(v);
  }
  return out;
}

// "desc|name|unit|value" per entry.
std::vector<std::string> Show(const Defs& defs) {
  // The value is printed with four decimals. Row x's result text carries three decimals
  // (1234.568), which prints as 1234.5680, while its cell shows 1234.57.
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < defs.GetSize(); ++i) {
    CString v;
    v.Format("%s|%s|%s|%.4f", defs[i].desc.GetString(), defs[i].varName.GetString(), defs[i].unit.GetString(),
             defs[i].val);
    out.push_back(v.str());
  }
  return out;
}

// A visible top-level window for the grid and the dialog to be created on.
class COwnerWnd : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 500, nullptr,
                    nullptr);
  }
};

class FormulaOverview : public testing::Test {
 protected:
  // Each test starts from a reset UI, an owner window, and the five formulas of one direct pass
  // over kSheet.
  void SetUp() override {
    ui::ResetForTests();
    ASSERT_TRUE(owner_.Make());
    formulas_.Copy(enginetest::RunDirectPass(enginetest::Doc(kSheet), 0).formulas);
    // One formula per line of kSheet.
    ASSERT_EQ(formulas_.GetSize(), 5);
  }
  void TearDown() override {
    EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
    ui::ResetForTests();
  }
  // A fresh grid on the formulas and the lists, filled.
  CFormulaGrid& Grid() {
    // Replacing grid_ destroys the previous grid, so each call fills the cells from the lists as
    // they are at that moment.
    grid_ = std::make_unique<CFormulaGrid>();
    EXPECT_TRUE(grid_->Create(CRect(0, 0, 780, 300), &owner_, 100));
    // The three list pointers must be set before InitGrid. Exchange(FALSE) then fills the cells
    // and ticks from them, and a later Exchange(TRUE) rebuilds exports_ and inputs_ from the
    // ticked rows.
    grid_->m_pFormulas = &formulas_;
    grid_->m_pExportValues = &exports_;
    grid_->m_pInputValues = &inputs_;
    grid_->InitGrid();
    grid_->Exchange(FALSE);
    return *grid_;
  }
  // The user's tick: the cell gets the focus and Space toggles it.
  static void Toggle(CFormulaGrid& grid, int row, int col) {
    grid.SetFocusToCell(row, col);
    ui::KeyPress(VK_SPACE);
    // Pumps so the toggle's messages are handled before the caller checks the cell.
    ui::PumpMessages();
  }

  COwnerWnd owner_;
  CFormulaList formulas_;
  // The lists that Exchange(TRUE) rewrites.
  Defs exports_, inputs_;
  std::unique_ptr<CFormulaGrid> grid_;
};

// 6 rows: the header plus five formulas. A row shows the Export tick when its name matches an
// export entry and the Input tick when it matches an input entry. Its description and unit are
// editable only while it is named and ticked. The results are 5, 10*5 = 50, 5*2 = 10 and 5*3 = 15.
TEST_F(FormulaOverview, RowsShowNameExpressionResultAndTheTicksOfTheLists) {
  exports_ = MakeDefs({{"Moment", "M", "kNm"}});
  inputs_ = MakeDefs({{"Spannweite", "l", "m"}});
  CFormulaGrid& g = Grid();
  ASSERT_EQ(g.GetRowCount(), 6);
  ASSERT_EQ(g.GetColumnCount(), 7);
  std::vector<std::string> headers;
  for (int c = 0; c < 7; ++c) headers.push_back(g.GetItemText(0, c).str());
  EXPECT_EQ(headers, (std::vector<std::string>{"Bezeichnung", "Variable", "Ausdruck", "Ergebnis", "Einheit", "Export",
                                               "Eingabe"}));
  struct Expect {
    int row;
    const char* desc;
    const char* name;
    const char* result;
    BOOL exported, input, textsEditable, exportEditable;
  };
  const Expect rows[] = {
      {ROW_L, "Spannweite", "l", "5", FALSE, TRUE, TRUE, TRUE},
      {ROW_M1, "Moment", "M", "50", TRUE, FALSE, TRUE, TRUE},
      {ROW_CHECK, "", "", "10", FALSE, FALSE, FALSE, FALSE},     // no name: no export tick
      {ROW_M2, "Moment", "M", "15", TRUE, FALSE, TRUE, TRUE},    // one name, two formulas: both ticked
      {ROW_X, "", "x", "1234.57", FALSE, FALSE, FALSE, TRUE},
  };
  for (const Expect& e : rows) {
    SCOPED_TRACE(e.row);
    EXPECT_EQ(g.GetItemText(e.row, CFormulaGrid::COL_DESC), e.desc);
    EXPECT_EQ(g.GetItemText(e.row, CFormulaGrid::COL_NAME), e.name);
    // The expression cell shows the formula's text unchanged.
    EXPECT_EQ(g.GetItemText(e.row, CFormulaGrid::COL_EXPRESSION), formulas_[e.row - 1].expression);
    EXPECT_EQ(g.GetItemText(e.row, CFormulaGrid::COL_RESULT), e.result);
    EXPECT_EQ(g.GetCheck(e.row, CFormulaGrid::COL_EXPORT), e.exported);
    EXPECT_EQ(g.GetCheck(e.row, CFormulaGrid::COL_INPUT), e.input);
    EXPECT_EQ(g.IsCellEditable(e.row, CFormulaGrid::COL_DESC), e.textsEditable);
    EXPECT_EQ(g.IsCellEditable(e.row, CFormulaGrid::COL_UNIT), e.textsEditable);
    EXPECT_EQ(g.IsCellEditable(e.row, CFormulaGrid::COL_EXPORT), e.exportEditable);
    // The input tick can always be changed, even on the nameless row.
    EXPECT_TRUE(g.IsCellEditable(e.row, CFormulaGrid::COL_INPUT));
    for (int c : {CFormulaGrid::COL_NAME, CFormulaGrid::COL_EXPRESSION, CFormulaGrid::COL_RESULT})
      EXPECT_FALSE(g.IsCellEditable(e.row, c));
  }
}

// The result cell shows the leading number of the result text, or 0 if there is none. The input
// value written on OK is that same number, as atof of the shown text checks.
TEST_F(FormulaOverview, TheResultIsTheResultTextsLeadingNumber) {
  const std::pair<const char*, const char*> cases[] = {
      {"", "0"},              // an empty result shows 0
      {"12.5 [kN]", "12.5"},  // the unit behind the number is not read
      {"-1.5e2", "-150"},     // sign and exponent
      {"abc", "0"},           // no number at the start
      {"#.##", "0"},          // a result placeholder left by an error
      {"nan", "0"},           // not a finite number
  };
  for (const auto& [result, shown] : cases) {
    SCOPED_TRACE(result);
    formulas_[ROW_X - 1].result = result;
    // Ticks row x as an input, so Exchange(TRUE) writes exactly one value.
    inputs_ = MakeDefs({{"x", "x", ""}});
    CFormulaGrid& g = Grid();
    EXPECT_EQ(g.GetItemText(ROW_X, CFormulaGrid::COL_RESULT), shown);
    g.Exchange(TRUE);
    ASSERT_EQ(inputs_.GetSize(), 1);
    EXPECT_EQ(inputs_[0].val, atof(shown));
  }
}

// One set of lists, the user's toggles in the grid, and the lists expected after Exchange(TRUE).
struct WriteCase {
  const char* rule;
  std::vector<Def> exports, inputs;                // the lists before
  std::vector<std::pair<int, int>> toggles;        // cells ticked or unticked by the user
  std::vector<std::string> exportsOut, inputsOut;  // the lists after OK
};

// Row x's input tick writes the value from its result text (1234.568), not the 1234.57 of the
// cell. A stored export named "m" matches no formula, because "M" differs in case. An empty stored
// name never ticks the nameless check row. A row ticked in both lists gives both entries the input
// entry's texts.
TEST_F(FormulaOverview, OkRebuildsBothListsFromTheTickedRows) {
  const WriteCase cases[] = {
      {"an export value without a matching formula is dropped", {{"Last", "q", "kN"}}, {}, {}, {}, {}},
      {"two formulas of one name are both exported",
       {{"Moment", "M", "kNm"}}, {}, {},
       {"Moment|M|kNm|50.0000", "Moment|M|kNm|15.0000"}, {}},
      {"a row ticked twice gives one export and one input with the input's texts",
       {{"A", "x", "m"}}, {{"B", "x", "cm"}}, {},
       {"B|x|cm|1234.5680"}, {"B|x|cm|1234.5680"}},
      {"the value is the result text's, not the rounded cell", {}, {}, {{ROW_X, CFormulaGrid::COL_INPUT}}, {},
       {"|x||1234.5680"}},
      {"unticking the last check drops the row", {{"Länge", "l", "m"}}, {}, {{ROW_L, CFormulaGrid::COL_EXPORT}},
       {}, {}},
      {"names match with case", {{"klein", "m", ""}}, {}, {}, {}, {}},
      {"a stored value without a name ticks no nameless formula", {{"leer", "", ""}}, {{"leer", "", ""}}, {}, {},
       {}},
      {"a nameless formula: its export tick does not move, its input tick writes nothing", {}, {},
       {{ROW_CHECK, CFormulaGrid::COL_EXPORT}, {ROW_CHECK, CFormulaGrid::COL_INPUT}}, {}, {}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.rule);
    exports_ = MakeDefs(c.exports);
    inputs_ = MakeDefs(c.inputs);
    CFormulaGrid& g = Grid();
    // Ticks are toggled in the listed order before the lists are written back.
    for (const auto& [row, col] : c.toggles) Toggle(g, row, col);
    g.Exchange(TRUE);
    EXPECT_EQ(Show(exports_), c.exportsOut);
    EXPECT_EQ(Show(inputs_), c.inputsOut);
  }
}

// Unticking one of two ticks keeps the row's texts editable. Unticking both locks them but leaves
// the text in the cell. Only rows still ticked, and named, reach the lists.
TEST_F(FormulaOverview, TicksSwitchTheTextsAndUntickedTextsAreNotWritten) {
  exports_ = MakeDefs({{"Länge", "l", "m"}});
  CFormulaGrid& g = Grid();
  Toggle(g, ROW_L, CFormulaGrid::COL_INPUT);  // ticked twice
  Toggle(g, ROW_L, CFormulaGrid::COL_EXPORT);
  EXPECT_TRUE(g.IsCellEditable(ROW_L, CFormulaGrid::COL_DESC));  // the input tick still holds
  Toggle(g, ROW_L, CFormulaGrid::COL_INPUT);
  EXPECT_FALSE(g.IsCellEditable(ROW_L, CFormulaGrid::COL_DESC));
  EXPECT_FALSE(g.IsCellEditable(ROW_L, CFormulaGrid::COL_UNIT));
  EXPECT_EQ(g.GetItemText(ROW_L, CFormulaGrid::COL_DESC), "Länge");  // the text stays in the row

  Toggle(g, ROW_CHECK, CFormulaGrid::COL_INPUT);  // a nameless row's texts stay read-only
  EXPECT_TRUE(g.GetCheck(ROW_CHECK, CFormulaGrid::COL_INPUT));
  EXPECT_FALSE(g.IsCellEditable(ROW_CHECK, CFormulaGrid::COL_DESC));

  Toggle(g, ROW_X, CFormulaGrid::COL_EXPORT);
  ASSERT_TRUE(g.IsCellEditable(ROW_X, CFormulaGrid::COL_DESC));
  g.SetItemText(ROW_X, CFormulaGrid::COL_DESC, "Höhe");
  g.SetItemText(ROW_X, CFormulaGrid::COL_UNIT, "cm");
  // Row l is no longer ticked, and row check has no name, so only row x is written.
  g.Exchange(TRUE);
  EXPECT_EQ(Show(exports_), std::vector<std::string>{"Höhe|x|cm|1234.5680"});
  EXPECT_EQ(Show(inputs_), std::vector<std::string>{});
}

// M = 10*l carries "[kNm]" in kSheet, and the second M formula has no unit. A ticked row whose
// unit is empty takes its formula's unit. The second M therefore exports an empty unit, and a unit
// already stored is kept on both rows.
TEST_F(FormulaOverview, ATickedRowWithoutUnitTakesTheFormulasUnit) {
  const WriteCase cases[] = {
      {"an export tick", {}, {}, {{ROW_M1, CFormulaGrid::COL_EXPORT}}, {"|M|kNm|50.0000"}, {}},
      {"an input tick", {}, {}, {{ROW_M1, CFormulaGrid::COL_INPUT}}, {}, {"|M|kNm|50.0000"}},
      {"a stored value without unit", {{"Moment", "M", ""}}, {}, {}, {"Moment|M|kNm|50.0000", "Moment|M||15.0000"}, {}},
      {"a stored unit stays", {{"Moment", "M", "Nm"}}, {}, {}, {"Moment|M|Nm|50.0000", "Moment|M|Nm|15.0000"}, {}},
      {"a formula without unit leaves it empty", {}, {}, {{ROW_L, CFormulaGrid::COL_INPUT}}, {}, {"|l||5.0000"}},
  };
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.rule);
    exports_ = MakeDefs(c.exports);
    inputs_ = MakeDefs(c.inputs);
    CFormulaGrid& g = Grid();
    for (const auto& [row, col] : c.toggles) Toggle(g, row, col);
    g.Exchange(TRUE);
    EXPECT_EQ(Show(exports_), c.exportsOut);
    EXPECT_EQ(Show(inputs_), c.inputsOut);
  }
  // The engineer can change the unit taken.
  exports_.RemoveAll();
  inputs_.RemoveAll();
  CFormulaGrid& g = Grid();
  Toggle(g, ROW_M1, CFormulaGrid::COL_EXPORT);
  // The formula's unit is filled into the cell as soon as the row is ticked, where it can still be
  // edited.
  EXPECT_EQ(g.GetItemText(ROW_M1, CFormulaGrid::COL_UNIT), "kNm");
  g.SetItemText(ROW_M1, CFormulaGrid::COL_UNIT, "MNm");
  g.Exchange(TRUE);
  EXPECT_EQ(Show(exports_), std::vector<std::string>{"|M|MNm|50.0000"});
}

// Cancel runs first, so the OK pass starts from the unchanged exports_ that both passes share.
TEST_F(FormulaOverview, DialogWritesTheTicksOnOkAndNothingOnCancel) {
  exports_ = MakeDefs({{"Moment", "M", "kNm"}});
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Abbrechen");
    // A new dialog for each pass, filled through SetLists from the same three lists.
    CQuvoDlgFormula dlg(&owner_);
    dlg.SetLists(&formulas_, &exports_, &inputs_);
    ui::ModalScript script;
    script.expect = "Übersicht Formeln";
    script.Do([&](HWND h) {
      CFormulaGrid& g = dlg.GetGrid();
      EXPECT_EQ(g.GetSafeHwnd(), ::GetDlgItem(h, IDC_QUVO_FORMULA_GRID));
      EXPECT_TRUE(g.GetCheck(ROW_M1, CFormulaGrid::COL_EXPORT));
      // Ticks x as an input and unticks the second M, so OK writes one export and one input.
      Toggle(g, ROW_X, CFormulaGrid::COL_INPUT);
      Toggle(g, ROW_M2, CFormulaGrid::COL_EXPORT);
      g.SetDoubleBuffering(FALSE);  // paint straight into the picture, so that its texts are recorded
      if (ok)
        dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, h, "formula_overview",
            {"Bezeichnung", "Variable", "Ausdruck", "Ergebnis",
                                                               "Einheit", "Export", "Eingabe", "Moment", "10*l",
                                                               "1234.57", "OK", "Abbrechen"});
    });
    script.Click(ok ? IDOK : IDCANCEL);
    ui::PushModalScript(script);
    EXPECT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
    // Cancel leaves the entry with its value of 99.0. OK rewrites it with the first M's result of
    // 50 and drops the second M.
    EXPECT_EQ(Show(exports_), ok ? std::vector<std::string>{"Moment|M|kNm|50.0000"}
                                 : std::vector<std::string>{"Moment|M|kNm|99.0000"});
    EXPECT_EQ(Show(inputs_), ok ? std::vector<std::string>{"|x||1234.5680"} : std::vector<std::string>{});
  }
}

}  // namespace
