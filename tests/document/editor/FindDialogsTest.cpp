// The editor's search and replace dialogs driven through their modal scripts on a document control: the
// settings the dialogs start with and store back, "Gesamter Text", asking, replacing all, F3 and Alt+F3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/QuvoSubData.h"
#include "document/editor/QuvoDlgInputVal.h"
#include "document/editor/QuvoDlgReplace.h"
#include "document/editor/QuvoDlgSearch.h"
#include "platform/plotvane/PlotWindow.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "resources/SuiteResources.h"
#include "tests/document/editor/DialogPictures.h"
#include "tests/document/editor/RichEditCtrlTestSupport.h"

namespace {

using richctltest::Sheet;

// The message box text shown when a search runs out of hits; the tests compare the logged boxes
// against it.
const std::string kNotFound = "QX-Quvo: Suchtext nicht gefunden!";
// The question asked before a single replacement while "Nachfragen" is ticked, logged once for
// each hit asked about.
const std::string kAsk = "QX-Quvo: Diesen Text ersetzen?";

// Runs the commands on the base fixture's rich edit control and owner window. data_ is the
// document part whose settings the dialogs read when they open and write back after OK.
class FindDialogs : public richctltest::RichCtrlTest<CQuvoRichEditCtrl> {
 protected:
  // Each test must leave no modal script failure behind. Answers that were queued but never used
  // are dropped, so they cannot answer a later test's question.
  void TearDown() override {
    EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
    winplat::ClearMessageBoxAnswers();
    RichCtrlTest::TearDown();
  }
  // Whether the dialog's control is enabled, and whether it is checked.
  static bool Enabled(HWND dlg, int id) { return ::IsWindowEnabled(::GetDlgItem(dlg, id)) != FALSE; }
  // Only BST_CHECKED counts, so an indeterminate box reads as unticked.
  static bool Checked(HWND dlg, int id) { return ::IsDlgButtonChecked(dlg, id) == BST_CHECKED; }

  // Holds the stored search text, replace text, case and word flags, and direction. Each test sets
  // what it needs, because the commands start their dialogs from these values.
  CQuvoSubData data_;
};

// One run of the search dialog: the settings stored before, the caret, what the script does in the
// dialog, and the selection and stored settings expected afterwards.
struct SearchCase {
  const char* rule;
  int storedDirection;  // in the document part before the command
  // Placed as an empty selection, so a search without whole text starts from this offset.
  long caret;
  bool wholeText;       // "Gesamter Text" left ticked; otherwise unticked
  int clickDirection;   // -1 none, else the radio clicked (0 "Aufwärts", 1 "Abwärts")
  BOOL matchCase, wholeWord;
  const char* text;
  // Given as "start-end" character offsets of the selection the hit leaves.
  const char* selection;  // afterwards
  int direction;          // stored afterwards
};

// On "Ab ab abc AB" (offsets 0..11), upward from 9 the nearest "ab" is the one inside "abc" at
// 6-8, and downward from 5 it is the same one. With case and whole words only "AB" at 10-12
// matches. In each case here, whole text starts at 0 and stores direction 1.
TEST_F(FindDialogs, SearchStartsWithTheStoredSettingsAndStoresWhatRan) {
  const SearchCase cases[] = {
      {"whole text: from the start, direction 1", 0, 11, true, -1, FALSE, FALSE, "ab", "0-2", 1},
      {"whole text overrides a direction chosen", 1, 11, true, 0, FALSE, FALSE, "ab", "0-2", 1},
      {"upward from the caret", 1, 9, false, 0, FALSE, FALSE, "ab", "6-8", 0},
      {"the stored direction stays without a click", 1, 5, false, -1, FALSE, FALSE, "ab", "6-8", 1},
      {"case and whole words", 1, 0, true, -1, TRUE, TRUE, "AB", "10-12", 1},
  };
  // Loaded once for all cases, because searching only moves the selection and never changes the
  // text.
  Load(Sheet({"Ab ab abc AB"}));
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // Reset for each case so that settings stored by the previous case cannot leak into this one.
    // "old" proves that the text box is filled from the stored text.
    data_.m_nDirection = c.storedDirection;
    data_.m_sSearchStr = "old";
    data_.m_bCase = data_.m_bWord = FALSE;
    ctrl_.SetSel(c.caret, c.caret);
    bool upChecked = false, directionEnabled = true;
    // The caption the script expects of the dialog that opens.
    ui::ModalScript script;
    script.expect = "Suchen";
    // Runs before any click, so it sees the dialog exactly as the command opened it.
    script.Do([&](HWND h) {
      upChecked = Checked(h, IDC_QUVO_SEARCH_UP);
      // True if either radio is enabled, so false means both are disabled.
      directionEnabled = Enabled(h, IDC_QUVO_SEARCH_UP) || Enabled(h, IDC_QUVO_SEARCH_DOWN);
      CString shown;
      CWnd::FromHandle(h)->GetDlgItemText(IDC_QUVO_SEARCH_TEXT, shown);
      EXPECT_EQ(shown, "old");
    });
    script.SetText(IDC_QUVO_SEARCH_TEXT, c.text);
    // The box starts ticked, so this click unticks it.
    if (!c.wholeText) script.Click(IDC_QUVO_SEARCH_WHOLE);
    // 1 clicks "Abwärts" and 0 clicks "Aufwärts". While the box is still ticked the click does not
    // change what runs, as the second case shows.
    if (c.clickDirection >= 0) script.Click(c.clickDirection ? IDC_QUVO_SEARCH_DOWN : IDC_QUVO_SEARCH_UP);
    if (c.matchCase) script.Click(IDC_QUVO_SEARCH_CASE);
    if (c.wholeWord) script.Click(IDC_QUVO_SEARCH_WORD);
    script.Click(IDOK);
    // Pushed before the command runs, because the modal dialog takes its script when it opens and
    // the command only returns after the dialog closes.
    ui::PushModalScript(script);
    RunSearchCommand(&owner_, ctrl_, data_);
    // The radio shows the stored direction even though it is disabled.
    EXPECT_EQ(upChecked, c.storedDirection == 0);  // the stored direction at the first showing
    EXPECT_FALSE(directionEnabled);                // "Gesamter Text" is ticked at the start
    EXPECT_EQ(Selection(), c.selection);
    EXPECT_EQ(data_.m_nDirection, c.direction);
    EXPECT_EQ(data_.m_sSearchStr, c.text);
    EXPECT_EQ(data_.m_bCase, c.matchCase);
    EXPECT_EQ(data_.m_bWord, c.wholeWord);
    // Every case finds a hit, so no "not found" box may appear.
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
  }
}

// Enabling is read three ways. At the start && is used, so false means at least one radio is
// disabled. After unticking, && again, so true means both are enabled. After ticking again, ||, so
// false means both are disabled. The Up click and the new text at the end must not survive Cancel.
TEST_F(FindDialogs, WholeTextSwitchesTheDirectionButtonsAndCancelKeepsEverything) {
  Load(Sheet({"Ab ab abc AB"}));
  data_.m_sSearchStr = "abc";
  data_.m_nDirection = 1;
  ctrl_.SetSel(4, 4);
  std::vector<bool> enabled;
  ui::ModalScript script;
  script.Do([&](HWND h) {
          enabled.push_back(Enabled(h, IDC_QUVO_SEARCH_UP) && Enabled(h, IDC_QUVO_SEARCH_DOWN));
          dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, h, "search_dialog",
                                         {"Suchtext", "Groß/Kleinschreibung", "Nur ganze Wörter", "Gesamter Text",
                                          "Aufwärts", "Abwärts", "Hinweis: 'Weitersuchen' mit der Taste F3.",
                                          "Suchen", "Abbrechen"});
        })
      .Click(IDC_QUVO_SEARCH_WHOLE)
      .Do([&](HWND h) { enabled.push_back(Enabled(h, IDC_QUVO_SEARCH_UP) && Enabled(h, IDC_QUVO_SEARCH_DOWN)); })
      .Click(IDC_QUVO_SEARCH_WHOLE)
      .Do([&](HWND h) { enabled.push_back(Enabled(h, IDC_QUVO_SEARCH_UP) || Enabled(h, IDC_QUVO_SEARCH_DOWN)); })
      .Click(IDC_QUVO_SEARCH_UP)
      .SetText(IDC_QUVO_SEARCH_TEXT, "AB")
      .Click(IDCANCEL);
  ui::PushModalScript(script);
  RunSearchCommand(&owner_, ctrl_, data_);
  // The three readings come in the order of the Do steps: ticked, unticked, ticked again.
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
  // Cancel stores neither the typed "AB" nor the Up click, and leaves the caret at 4.
  EXPECT_EQ(data_.m_sSearchStr, "abc");
  EXPECT_EQ(data_.m_nDirection, 1);
  EXPECT_EQ(Selection(), "4-4");
}

// The dialog stores the text "ab" with whole words set. Each F3 after it searches on from the
// current hit with those stored settings.
TEST_F(FindDialogs, SearchAgainGoesOnWithTheStoredSettings) {
  Load(Sheet({"Ab ab abc AB"}));
  // A fresh data_ with "Gesamter Text" ticked by the dialog, so the first hit is at offset 0.
  ui::PushModalScript(ui::ModalScript{}.SetText(IDC_QUVO_SEARCH_TEXT, "ab").Click(IDC_QUVO_SEARCH_WORD).Click(IDOK));
  RunSearchCommand(&owner_, ctrl_, data_);
  EXPECT_EQ(Selection(), "0-2");
  std::vector<std::string> hits;
  for (int i = 0; i < 3; ++i) {
    SearchAgain(ctrl_, data_);
    hits.push_back(Selection());
  }
  EXPECT_EQ(hits, (std::vector<std::string>{"3-5", "10-12", "10-12"}));  // whole words: "abc" is passed over
  // The third F3 has no hit left. It shows one "not found" box, and the selection stays on the
  // last hit.
  EXPECT_EQ(Boxes(), std::vector<std::string>{kNotFound});
}

// One run of the replace dialog on "a x x x", replacing "x" with "Z": the dialog's clicks, the
// queued answers to its questions, and the expected text, boxes and stored direction.
struct ReplaceCase {
  const char* rule;
  long caret;
  std::vector<int> clicks;   // check boxes and radios clicked in the dialog
  std::vector<int> answers;  // to the questions, in order
  const char* text;          // afterwards
  std::vector<std::string> boxes;
  int direction;             // stored afterwards
};

// On "a x x x" the hits are at 2, 4 and 6. With whole text ticked, the hit at 2 is replaced even
// from caret 6. Asking with Yes, No, Yes replaces 2 and 6 and ends with "not found". With whole
// text unticked, Up and all from caret 5 replace 4 and 2 but not 6, and store direction 0.
TEST_F(FindDialogs, ReplaceRunsWithTheDialogsOptionsAndStoresTheTexts) {
  const ReplaceCase cases[] = {
      {"whole text: the first hit from the start", 6, {}, {}, "a Z x x", {}, 1},
      {"all", 4, {IDC_QUVO_REPLACE_ALL}, {}, "a Z Z Z", {}, 1},
      {"all, asking: No passes a hit over", 6, {IDC_QUVO_REPLACE_ALL, IDC_QUVO_REPLACE_ASK}, {IDYES, IDNO, IDYES},
       "a Z x Z", {kAsk, kAsk, kAsk, kNotFound}, 1},
      {"asking, one hit: Cancel replaces nothing", 0, {IDC_QUVO_REPLACE_ASK}, {IDCANCEL}, "a x x x", {kAsk}, 1},
      {"upward from the caret without whole text", 5,
       {IDC_QUVO_SEARCH_WHOLE, IDC_QUVO_SEARCH_UP, IDC_QUVO_REPLACE_ALL}, {}, "a Z Z x", {}, 0},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.rule);
    // Reloaded for each case, because every replacement changes the text.
    Load(Sheet({"a x x x"}));
    // Each case starts with downward stored, so only the Up click can store 0.
    data_.m_nDirection = 1;
    ctrl_.SetSel(c.caret, c.caret);
    // The message boxes take these answers in order as they ask.
    for (int a : c.answers) winplat::PushMessageBoxAnswer(a);
    ui::ModalScript script;
    script.expect = "Ersetzen";
    script.SetText(IDC_QUVO_SEARCH_TEXT, "x").SetText(IDC_QUVO_REPLACE_TEXT, "Z");
    // Clicked in the listed order, so whole text is unticked before Up is clicked.
    for (int id : c.clicks) script.Click(id);
    script.Click(IDOK);
    ui::PushModalScript(script);
    RunReplaceCommand(&owner_, ctrl_, data_);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Boxes(), c.boxes);
    EXPECT_EQ(data_.m_sSearchStr, "x");
    EXPECT_EQ(data_.m_sReplaceStr, "Z");
    EXPECT_EQ(data_.m_nDirection, c.direction);
    // Drops answers this case did not use, so they cannot answer the next case's questions.
    winplat::ClearMessageBoxAnswers();
  }
}

// The dialog opens with the stored texts, the case flag and the Up radio, and Cancel changes
// nothing. Then Alt+F3 with direction 1 and caret 3 finds the hit at 4 and asks. Yes gives "a x yy
// x"; No leaves the text as it is.
TEST_F(FindDialogs, ReplaceDialogShowsTheStoredTextsAndReplaceAgainAsks) {
  Load(Sheet({"a x x x"}));
  data_.m_sSearchStr = "x";
  data_.m_sReplaceStr = "yy";
  data_.m_bCase = TRUE;
  data_.m_nDirection = 0;
  CString shownSearch, shownReplace;
  bool caseTicked = false, upChecked = false, directionEnabled = true;
  ui::ModalScript script;
  script.Do([&](HWND h) {
          CWnd* dlg = CWnd::FromHandle(h);
          dlg->GetDlgItemText(IDC_QUVO_SEARCH_TEXT, shownSearch);
          dlg->GetDlgItemText(IDC_QUVO_REPLACE_TEXT, shownReplace);
          caseTicked = Checked(h, IDC_QUVO_SEARCH_CASE);
          upChecked = Checked(h, IDC_QUVO_SEARCH_UP);
          // Stays disabled because "Gesamter Text" is ticked when the dialog opens, whatever
          // direction is stored.
          directionEnabled = Enabled(h, IDC_QUVO_SEARCH_UP);
          dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, h, "replace_dialog",
                                         {"Suchtext", "Ersetzen mit:", "Groß/Kleinschreibung", "Nur ganze Wörter",
                                          "Gesamter Text", "Nachfragen", "Alle ersetzen", "Aufwärts", "Abwärts",
                                          "Hinweis: 'Nochmal Ersetzen' mit der Taste Alt-F3.", "Abbrechen"});
        })
      .Click(IDCANCEL);
  ui::PushModalScript(script);
  RunReplaceCommand(&owner_, ctrl_, data_);
  EXPECT_EQ(shownSearch, "x");
  EXPECT_EQ(shownReplace, "yy");
  EXPECT_TRUE(caseTicked);
  EXPECT_TRUE(upChecked);
  EXPECT_FALSE(directionEnabled);
  EXPECT_EQ(Text(), "a x x x");

  // Alt+F3 asks for the next hit only, downward from the caret.
  data_.m_nDirection = 1;
  // Downward from 3, the next "x" is the one at offset 4.
  ctrl_.SetSel(3, 3);
  winplat::PushMessageBoxAnswer(IDYES);
  ReplaceAgain(ctrl_, data_);
  EXPECT_EQ(Text(), "a x yy x");
  // Boxes() returns only the boxes since its previous call, so each check sees just the one
  // question asked by that Alt+F3.
  EXPECT_EQ(Boxes(), std::vector<std::string>{kAsk});
  winplat::PushMessageBoxAnswer(IDNO);
  ReplaceAgain(ctrl_, data_);
  EXPECT_EQ(Text(), "a x yy x");
  // Answered No: the question was asked once more and the text is unchanged.
  EXPECT_EQ(Boxes(), std::vector<std::string>{kAsk});
}

// Alt+F3 asks as the replace dialog's "Nachfragen" said: a first replacement without asking is followed
// by more without asking, one that asked by more that ask.
TEST_F(FindDialogs, ReplaceAgainAsksAsTheDialogSaid) {
  const struct {
    const char* rule;
    bool ask;                  // "Nachfragen" ticked in the dialog
    std::vector<int> answers;  // to the questions, in order
    const char* text;          // after the dialog and two Alt+F3
    std::vector<std::string> boxes;
  } cases[] = {
      {"not asking: no question, each Alt+F3 replaces the next hit", false, {}, "a Z Z Z", {}},
      {"asking: every replacement asks first", true, {IDYES, IDNO, IDYES}, "a Z x Z", {kAsk, kAsk, kAsk}},
  };
  // Each case reloads "a x x x"; the dialog writes its own settings into data_ before the two
  // Alt+F3 read them.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Load(Sheet({"a x x x"}));
    // In the asking case there are three answers: one for the dialog's replacement and one for
    // each Alt+F3.
    for (int a : c.answers) winplat::PushMessageBoxAnswer(a);
    ui::ModalScript script;
    script.expect = "Ersetzen";
    script.SetText(IDC_QUVO_SEARCH_TEXT, "x").SetText(IDC_QUVO_REPLACE_TEXT, "Z");
    if (c.ask) script.Click(IDC_QUVO_REPLACE_ASK);
    script.Click(IDOK);
    ui::PushModalScript(script);
    RunReplaceCommand(&owner_, ctrl_, data_);
    // The dialog replaced the first hit from the start, at 2. The two Alt+F3 go on to the hits at
    // 4 and 6.
    ReplaceAgain(ctrl_, data_);
    ReplaceAgain(ctrl_, data_);
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Boxes(), c.boxes);
    winplat::ClearMessageBoxAnswers();
  }
}

using InputValues = CArray<CQuvoSubData::CVariableDef, const CQuvoSubData::CVariableDef&>;

// Four rows: one with a value that rounds on display (12.345 is shown as 12.35) and one with a
// unit that looks like a format string. The test checks that both are kept exactly as they are.
InputValues MakeInputValues() {
  InputValues values;
  const struct {
    const char* desc;
    const char* unit;
    double val;
  } rows[] = {{"Spannweite", "m", 5.0}, {"Last", "kN/m", 12.345}, {"Anteil", "%", 0.5}, {"Faktor", "%d%s", 2.0}};
  for (const auto& r : rows) {
    CQuvoSubData::CVariableDef v;
    v.desc = r.desc;
    v.varName = "v";
    v.unit = r.unit;
    v.val = r.val;
    values.Add(v);
  }
  return values;
}

// The values in row order, for comparing after the dialog has closed.
std::vector<double> Numbers(const InputValues& values) {
  std::vector<double> out;
  for (INT_PTR i = 0; i < values.GetSize(); ++i) out.push_back(values[i].val);
  return out;
}

// Types a number into the value cell of a row as the user does: F2, the text, and the focus elsewhere.
void EditValue(CSimpleGrid& grid, int row, const char* text) {
  // Column 1 holds the value; column 0 holds the label.
  grid.SetFocusToCell(row, 1);
  ui::KeyPress(VK_F2);
  // A failing ASSERT here returns only from this helper; the calling step goes on.
  ASSERT_TRUE(grid.IsItemEditing(row, 1));
  // Typed with a decimal comma; the OK case expects 25.5.
  grid.GetCell(row, 1)->GetEditWnd()->SetWindowText(text);
  // Moving the focus back to the grid ends the edit. Pumping lets the end-of-edit messages reach
  // the grid before the next step.
  grid.SetFocus();
  ui::PumpMessages();
}

// Resets the UI test state before and after each test, and requires that a test leaves no modal
// script failure.
class InputValuesDialog : public testing::Test {
 protected:
  void SetUp() override { ui::ResetForTests(); }
  void TearDown() override {
    EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
    ui::ResetForTests();
  }
};

// Cancel runs first, then OK, each on a fresh copy of the four values. Row 0 is edited to "25,5"
// in both passes, so only the closing button makes the difference.
TEST_F(InputValuesDialog, OkWritesTheEditedValuesInPlaceAndCancelLeavesThem) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok ? "OK" : "Abbrechen");
    InputValues values = MakeInputValues();
    CQuvoDlgInputVal dlg;
    dlg.m_pInputValues = &values;
    std::vector<std::string> shown;
    ui::ModalScript script;
    script.expect = "Eingabeparameter";
    script.Do([&](HWND h) {
      CSimpleGrid& g = dlg.GetGrid();
      ASSERT_EQ(g.GetSafeHwnd(), ::GetDlgItem(h, IDC_QUVO_INPUTVAL_GRID));
      // The label and value cell of every row, as "label value [unit]".
      for (int r = 0; r < g.GetRowCount(); ++r) shown.push_back((g.GetItemText(r, 0) + " " + g.GetItemText(r, 1)).str());
      CRect first, second;
      g.GetCellRect(0, 0, &first);
      g.GetCellRect(0, 1, &second);
      // Column 0 is about three times as wide as column 1, within 4 pixels for rounding.
      EXPECT_NEAR(first.Width(), 3 * second.Width(), 4);  // weights 75 and 25
      // Paints straight into the picture, so that its texts can be recorded.
      g.SetDoubleBuffering(FALSE);
      if (ok) dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, h, "input_values",
          {"Spannweite", "5.00 [m]", "0.50 [%]", "OK", "Abbrechen"});
      EditValue(g, 0, "25,5");
    });
    script.Click(ok ? IDOK : IDCANCEL);
    ui::PushModalScript(script);
    // DoModal returns the id of the button the script clicked.
    EXPECT_EQ(dlg.DoModal(), ok ? IDOK : IDCANCEL);
    EXPECT_EQ(shown, (std::vector<std::string>{"Spannweite 5.00 [m]", "Last 12.35 [kN/m]", "Anteil 0.50 [%]",
                                            "Faktor 2.00 [%d%s]"}));  // a unit is text, never a format
    // A value left alone keeps its digits; only the edited one changes.
    EXPECT_EQ(Numbers(values), ok ? (std::vector<double>{25.5, 12.345, 0.5, 2.0})
                                 : (std::vector<double>{5.0, 12.345, 0.5, 2.0}));
  }
}

// With an empty description, the label cell shows the variable name "l", but OK does not write
// that name into desc.
TEST_F(InputValuesDialog, ARowWithoutDescriptionIsLabelledWithItsVariable) {
  InputValues values;
  CQuvoSubData::CVariableDef value;
  value.varName = "l";
  value.unit = "m";
  value.val = 5.0;
  values.Add(value);
  CQuvoDlgInputVal dlg;
  dlg.m_pInputValues = &values;
  std::string shown;
  ui::PushModalScript(ui::ModalScript{}
                          .Do([&](HWND) {
                            CSimpleGrid& g = dlg.GetGrid();
                            shown = (g.GetItemText(0, 0) + " " + g.GetItemText(0, 1)).str();
                          })
                          .Click(IDOK));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, "l 5.00 [m]");
  EXPECT_EQ(values[0].desc, "");  // the label is no description
}

// A value saved without a unit shows the unit of its formula; its own stays as it was.
TEST_F(InputValuesDialog, AValueWithoutUnitShowsItsFormulasUnit) {
  InputValues values;
  CQuvoSubData::CVariableDef value;
  value.varName = "l";
  value.val = 5.0;
  values.Add(value);
  CQuvoDlgInputVal dlg;
  dlg.m_pInputValues = &values;
  // One unit per value row, used where the value's own unit is empty.
  dlg.m_formulaUnits = {"m"};
  std::string shown;
  ui::PushModalScript(ui::ModalScript{}
                          .Do([&](HWND) { shown = dlg.GetGrid().GetItemText(0, 1).str(); })
                          .Click(IDOK));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(shown, "5.00 [m]");
  // OK does not write the shown unit into the value.
  EXPECT_EQ(values[0].unit, "");
}

// No m_pInputValues is set, so the grid opens with no rows. rows starts at -1, so a step that
// never ran fails the check.
TEST_F(InputValuesDialog, WithoutValuesTheGridIsEmpty) {
  CQuvoDlgInputVal dlg;
  int rows = -1;
  ui::PushModalScript(ui::ModalScript{}.Do([&](HWND) { rows = dlg.GetGrid().GetRowCount(); }).Click(IDOK));
  EXPECT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(rows, 0);
}

// The layouts of the table and database-import dialogs: their texts, controls inside the client area.
TEST(LaterDialogLayouts, TableAndDatabaseImportShowTheirTexts) {
  // This test has no fixture, so it resets the UI state itself and checks for modal failures after
  // the loop.
  ui::ResetForTests();
  // Makes the dialog templates available by their ids.
  ASSERT_TRUE(suiteres::RegisterSuiteResources());
  const COrvanGridCtrl gridClass;  // registers the grid's window class, as the import dialog's grid member will
  plotvane::RegisterWindowClasses();  // the table dialog's graph
  struct Layout {
    UINT id;
    const char* caption;
    const char* picture;
    std::vector<std::string> texts;
  };
  const Layout layouts[] = {
      {IDD_QUVO_GRID, "Tabelle", "table_dialog",
       {"Gesamtbreite", "Aktuell: 16.00 cm ändern auf:", "Spaltenbreiten:", "Gesamtbreite jetzt ändern",
        "Zeilen / Spalten", "Anzahl Zeilen:", "Anzahl Spalten:", "Jetzt ändern", "Als Vorlage speichern",
        "Tabellenvorlage laden", "Einfügen", "Abbrechen"}},
      {IDD_QUVO_MAT, "Datenbank Import", "database_import_dialog",
       {"Für den links gewählten Datenbankeintrag", "OK", "Abbrechen"}},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.caption);
    // A plain CDialog on the template id, so only the template's own controls and texts are shown,
    // with no class code to fill or hide them.
    CDialog dlg(l.id);
    // Starts true so that the check fails if the step never ran.
    bool helpShown = true;
    ui::ModalScript script;
    script.expect = l.caption;
    script.Do([&](HWND h) {
      dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, h, l.picture, l.texts);
      // The import dialog has no such control. GetDlgItem then yields null, and IsWindowVisible
      // returns FALSE for it.
      helpShown = ::IsWindowVisible(::GetDlgItem(h, IDC_QUVO_GRID_HELP)) != FALSE;
    });
    script.Click(IDCANCEL);
    ui::PushModalScript(script);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
    EXPECT_FALSE(helpShown);  // the table dialog's "Hilfe" is hidden; the import dialog has none
  }
  EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
  ui::ResetForTests();
}

}  // namespace
