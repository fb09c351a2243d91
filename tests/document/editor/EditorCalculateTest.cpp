// The editor's calculation: F5 through the progress dialog, the load takeovers of hidden commands, the
// takeover protocol and the commands built on the calculation.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/editor/OleRichEditCtrl.h"
#include "document/editor/QuvoDlgFormula.h"
#include "platform/qxscript/qxscript.h"
#include "resources/ResourceIds.h"
#include "tests/document/editor/EditorTestSupport.h"

namespace {

using editortest::EditorTest;
using editortest::Sheet;

// A plain text as RTF text (backslashes and braces escaped).
std::string Escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '{' || c == '}') out += '\\';
    out += c;
  }
  return out;
}

std::vector<std::string> Commands(const CQuvoRichEditCtrl& ctrl) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < ctrl.GetHiddenCommands().GetSize(); ++i) out.push_back(ctrl.GetHiddenCommands()[i].str());
  return out;
}

class EditorCalculateTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    MakeSource("Pos 1.qxx", {{"Auflager", "A_y", 12.5, "kN"}});
  }

  void AddVariable() { m_owner.varDef.Add(CVarDef::CreateEntry(CVarDef::TYPE_VARIABLE)); }
};

TEST_F(EditorCalculateTest, F5CalculatesThroughTheProgressDialogAndKeepsTheSelection) {
  Load(Sheet({"Vorwerte", "\\cf2 a = 2*3 = 0.00\\cf0 ", "$FC2$x = 1$FC0$ ende"}));
  Ctrl().SetSel(2, 5);
  m_editor.Calculate();
  EXPECT_EQ(Text(), "Vorwerte\r\na = 2*3 = 6.00\r\nx = 1 ende");
  EXPECT_EQ(Selection(), "2-5");
  // The markers' run has the formula colour: the next calculation evaluates it.
  const std::string rtf = Rtf();
  EXPECT_NE(rtf.find("x = 1"), std::string::npos);
  EXPECT_EQ(rtf.find("$FC"), std::string::npos);
  EXPECT_NE(m_owner.scope.FindVariable("x"), nullptr);
  // The document part holds the calculated text.
  ASSERT_EQ(m_part.m_rtfText.GetBlockCount(), 1);
  EXPECT_NE(std::string(m_part.m_rtfText.GetBlock(0)).find("6.00"), std::string::npos);
  // The progress dialog ran to its end with the host disabled, and is gone with the host enabled again.
  ASSERT_FALSE(m_spy.percentages.empty());
  EXPECT_EQ(m_spy.percentages.back(), "100%");
  EXPECT_TRUE(m_spy.ownerDisabledWhileCalculating);
  EXPECT_TRUE(m_host.IsWindowEnabled());
  EXPECT_EQ(::FindWindow(nullptr, "Berechne aktuelles Dokument"), nullptr);
}

TEST_F(EditorCalculateTest, F5KeepsTheSelectionAtItsCharactersWhenResultsChangeTheirLength) {
  // The selection runs from behind `from` to behind `to` (first occurrences in the text before F5); typing X
  // after F5 replaces it.
  struct Case {
    const char* rule;
    std::vector<std::string> lines;
    const char* from;
    const char* to;
    const char* typed;
  } cases[] = {
      {"the caret behind a result that grew, on its line", {"\\cf2 y = 4*25 = 0\\cf0  end"}, "= 0 e", "= 0 e",
       "y = 4*25 = 100 eXnd"},
      {"the caret right behind the result stays behind it", {"\\cf2 y = 4*25 = 0\\cf0  end"}, "= 0", "= 0",
       "y = 4*25 = 100X end"},
      {"the caret on a line below", {"\\cf2 y = 4*25 = 0\\cf0 ", "abcdef"}, "abc", "abc", "abcXdef"},
      {"a result that shrank", {"\\cf2 z = 1+1 = 12345\\cf0 ", "abcdef"}, "abc", "abc", "abcXdef"},
      {"a selection over a changed result", {"\\cf2 y = 4*25 = 0\\cf0  end", "abcdef"}, "y = 4", "= 0 e",
       "y = 4Xnd"},
      {"between two results close together",
       {"\\cf2 a = 100 = 0\\cf0 ; \\cf2 b = 2000 = 0\\cf0 ; cd"}, "; b", "; b", "a = 100 = 100; bX = 2000 = 2000; cd"},
      {"behind two results close together", {"\\cf2 a = 100 = 0\\cf0 ; \\cf2 b = 2000 = 0\\cf0 ; cd"}, "; c",
       "; c", "b = 2000 = 2000; cXd"},
      {"an error mark before the caret", {"\\cf2 u = v = 0\\cf0 ", "abcdef"}, "abc", "abc", "abcXdef"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    Load(Sheet(c.lines));
    CString text;
    Ctrl().GetTextRange(0, -1, text);  // one character for each paragraph mark, as the selection counts
    const int from = text.Find(c.from), to = text.Find(c.to);
    ASSERT_TRUE(from >= 0 && to >= 0) << text.str();
    Ctrl().SetSel(from + static_cast<long>(std::strlen(c.from)), to + static_cast<long>(std::strlen(c.to)));
    m_editor.Calculate();
    Ctrl().ReplaceSel("X");
    EXPECT_NE(Text().find(c.typed), std::string::npos) << Text();
  }
}

TEST_F(EditorCalculateTest, F5WithoutAProgressDialogCalculatesAndLeavesTheHostEnabled) {
  // Without the bar's window class the progress dialog cannot be created.
  WNDCLASS bar{};
  ASSERT_TRUE(::GetClassInfo(nullptr, PROGRESS_CLASS, &bar));
  const std::string barName = bar.lpszClassName;
  ASSERT_TRUE(::UnregisterClass(PROGRESS_CLASS, nullptr));
  Load(Sheet({"\\cf2 a = 2*3 = 0.00\\cf0 "}));
  m_editor.Calculate();
  bar.lpszClassName = barName.c_str();
  ASSERT_NE(::RegisterClass(&bar), 0);
  EXPECT_EQ(Text(), "a = 2*3 = 6.00");
  EXPECT_TRUE(m_spy.percentages.empty());
  EXPECT_FALSE(m_spy.ownerDisabledWhileCalculating);
  EXPECT_TRUE(m_host.IsWindowEnabled());
}

TEST_F(EditorCalculateTest, HiddenLoadTakeoverCommandsBecomeImportedValuesOnlyFromTheProjectFolder) {
  // A valid position outside the project folder, one named like a folder, and a folder holding a position.
  MakeSource((std::filesystem::path(m_dir.Host()) / "outside.qxx").string(), {{"A", "A", 99.0, "kN"}});
  std::filesystem::create_directory(m_project / "Ordner.qxx");
  std::filesystem::create_directory(m_project / "sub");
  MakeSource((m_project / "sub" / "Pos 3.qxx").string(), {{"A", "A", 98.0, "kN"}});
  const std::string absolute = m_dir.Host() + "/outside";
  const std::string drive = m_dir.Win("outside");
  struct Case {
    const char* rule;
    std::string command;  // the hidden text
    std::vector<std::string> commands;
    std::vector<std::string> imports;
  } cases[] = {
      {"LT of path and name", "$C_LT(\"Pos 1\\Auflager\",\"A_y\")", {"LT|Pos 1\\Auflager|A_y"},
       {"Pos 1\\Auflager|A_y|12.5|kN"}},
      {"lower-case lt with two arguments", "$C_lt(\"Pos 1\\Auflager\", \"A_y\")", {"lt|Pos 1\\Auflager|A_y"},
       {"Pos 1\\Auflager|A_y|12.5|kN"}},
      {"blanks around the arguments are trimmed", "$C_LT(\" Pos 1\\Auflager \",\" A_y\")",
       {"LT| Pos 1\\Auflager | A_y"}, {"Pos 1\\Auflager|A_y|12.5|kN"}},
      {"LT with one argument", "$C_LT(\"Pos 1\\Auflager\")", {"LT|Pos 1\\Auflager"}, {}},
      {"LT with three arguments", "$C_LT(\"Pos 1\\Auflager\",\"A_y\",\"x\")", {"LT|Pos 1\\Auflager|A_y|x"}, {}},
      {"another command", "$C_LX(\"Pos 1\\Auflager\",\"A_y\")", {"LX|Pos 1\\Auflager|A_y"}, {}},
      {"a name of 32 characters is no command", "$C_LT" + std::string(30, 'T') + "(\"Pos 1\\Auflager\",\"A_y\")",
       {}, {}},
      {"a missing source is merged with value 0 and its message", "$C_LT(\"Fehlt\\A\",\"A\")", {"LT|Fehlt\\A|A"},
       {"Fehlt\\A|A|0|!"}},
      {"a parent folder is a missing file", "$C_LT(\"..\\outside\\A\",\"A\")", {"LT|..\\outside\\A|A"},
       {"..\\outside\\A|A|0|!"}},
      {"a slash path is a missing file", "$C_LT(\"../outside\\A\",\"A\")", {"LT|../outside\\A|A"},
       {"../outside\\A|A|0|!"}},
      {"an absolute path is a missing file", "$C_LT(\"" + absolute + "\\A\",\"A\")", {"LT|" + absolute + "\\A|A"},
       {absolute + "\\A|A|0|!"}},
      {"a drive path is a missing file", "$C_LT(\"" + drive + "\\A\",\"A\")", {"LT|" + drive + "\\A|A"},
       {drive + "\\A|A|0|!"}},
      {"a folder named like a position is a missing file", "$C_LT(\"Ordner\\A\",\"A\")", {"LT|Ordner\\A|A"},
       {"Ordner\\A|A|0|!"}},
      {"a folder as file part is a missing file", "$C_LT(\"sub\\Pos 3\\A\",\"A\")", {"LT|sub\\Pos 3\\A|A"},
       {"sub\\Pos 3\\A|A|0|!"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    m_owner.varDef.RemoveAll();
    AddVariable();
    Load(Sheet({"Text {\\v " + Escaped(c.command) + "}"}));
    m_editor.Calculate();
    EXPECT_EQ(Commands(Ctrl()), c.commands);
    EXPECT_EQ(Imports(), c.imports);
    if (c.imports.empty()) {
      EXPECT_EQ(Kinds(), std::vector<std::string>{"V"});
    } else {
      const std::string path = c.imports[0].substr(0, c.imports[0].find('|'));
      EXPECT_EQ(Kinds(), (std::vector<std::string>{"V", "H:Lastübernahmen", "I:" + path}));
    }
  }
}

TEST_F(EditorCalculateTest, ASecondF5OverwritesTheImportedValueThatTheNextOneCalculatesWith) {
  AddVariable();
  Load(Sheet({"{\\v $C_LT(\"Pos 1\\\\Auflager\",\"A_y\")}\\cf2 B = A_y*2 = 0.00\\cf0 "}));
  m_editor.Calculate();
  EXPECT_EQ(Imports(), std::vector<std::string>{"Pos 1\\Auflager|A_y|12.5|kN"});
  MakeSource("Pos 1.qxx", {{"Auflager", "A_y", 20.0, "kN"}});
  // The takeover follows the calculation: each F5 calculates with the value the one before took over.
  const char* const results[] = {"B = A_y*2 = 25.00", "B = A_y*2 = 40.00"};
  for (const char* result : results) {
    m_editor.Calculate();
    EXPECT_EQ(Kinds(), (std::vector<std::string>{"V", "H:Lastübernahmen", "I:Pos 1\\Auflager"}));
    EXPECT_EQ(Imports(), std::vector<std::string>{"Pos 1\\Auflager|A_y|20|kN"});
    EXPECT_NE(Text().find(result), std::string::npos) << Text();
  }
}

TEST_F(EditorCalculateTest, TakeoverProtocolFollowsTheSettingsAndEscapesSourceTexts) {
  CImportData::ImpVal plain;
  plain.varPath = "Pos 1\\Auflager";
  plain.varName = "A_y";
  plain.unit = "kN";
  CImportData::ImpVal hostile;  // texts that are RTF syntax, and a bar that would split the command
  hostile.varPath = "Q{1}\\B|x";
  hostile.varName = "N\\1";
  hostile.unit = "k}N";
  MergeImpValIntoVarDef(m_owner.varDef, plain);
  MergeImpValIntoVarDef(m_owner.varDef, hostile);
  struct Case {
    const char* rule;
    const char* ltHide;
    const char* ltCmd;
    bool hidden;      // "/*" ... "*/" around the table
    bool command;     // the command of the plain value is in the text
    bool visible;     // ... and shown (not hidden text)
  } cases[] = {
      {"defaults: neither marks nor commands", nullptr, nullptr, false, false, false},
      {"ltHide hides the protocol from the output", "1", "0", true, false, false},
      {"ltCmd adds the command as hidden text", "0", "1", false, true, false},
      {"with both the command stays plain text inside the hidden part", "1", "1", true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    SetQuvoSetting("ltHide", c.ltHide);
    SetQuvoSetting("ltCmd", c.ltCmd);
    Ctrl().ResetToTemplate();
    m_editor.InsertTakeoverProtocol();
    const std::string text = Text();
    EXPECT_EQ(text.rfind("/*", 0) == 0, c.hidden) << text;
    EXPECT_EQ(text.find("*/") != std::string::npos, c.hidden) << text;
    EXPECT_EQ(text.find("$C_") != std::string::npos, c.command) << text;
    EXPECT_NE(text.find("Pos 1 - Auflager"), std::string::npos) << text;
    // The source texts arrive as text: one row per value, five cells each.
    EXPECT_NE(text.find("Q{1} - B|x"), std::string::npos) << text;
    EXPECT_NE(text.find("N\\1"), std::string::npos) << text;
    EXPECT_NE(text.find("[k}N]"), std::string::npos) << text;
    COleRichEditCtrl::CRtfTableRowArray rows;
    ASSERT_EQ(COleRichEditCtrl::ParseRtfTable(Rtf().c_str(), rows), 2);
    EXPECT_EQ(rows[1].cellCount, 5);
    if (c.command) {
      ui::Rendering r = ui::RenderWindow(Ctrl().GetSafeHwnd());
      EXPECT_EQ(r.FindText("$C_LT") != nullptr, c.visible);
    }
    // The next calculation takes the command over; the value without a command is left alone.
    m_editor.Calculate();
    EXPECT_EQ(Commands(Ctrl()), c.command ? std::vector<std::string>{"LT|Pos 1\\Auflager|A_y"}
                                          : std::vector<std::string>{});
    EXPECT_EQ(Imports(), (std::vector<std::string>{c.command ? "Pos 1\\Auflager|A_y|12.5|kN" : "Pos 1\\Auflager|A_y|0|kN",
                                                   "Q{1}\\B|x|N\\1|0|k}N"}));
  }
  SetQuvoSetting("ltHide", nullptr);
  SetQuvoSetting("ltCmd", nullptr);
}

// The protocol inserted on a bullet line in the formula colour (Stichpunkte, F9, a word, Return): its rows
// calculate the names the screen shows, and so does a formula behind the list.
TEST_F(EditorCalculateTest, TakeoverProtocolOnABulletLineCalculatesTheNamesShown) {
  CImportData::ImpVal imported;
  imported.varPath = "Pos 1\\Auflager";
  imported.varName = "A_y";
  imported.Refresh();
  MergeImpValIntoVarDef(m_owner.varDef, imported);
  Load(Sheet({"Lasten:"}));
  const auto toEnd = [this] {
    long start = 0, end = 0;
    Ctrl().SetSel(0, -1);
    Ctrl().GetSel(start, end);
    Ctrl().SetSel(end, end);
    return end;
  };
  toEnd();
  Ctrl().ReplaceSel("\r");
  Command(ID_QUVO_BULLETS);
  Command(ID_QUVO_FORMULA_KEY);
  Ctrl().ReplaceSel("Auflager");
  Ctrl().ReplaceSel("\r");
  m_editor.InsertTakeoverProtocol();
  const long at = toEnd();
  Ctrl().ReplaceSel("x = A_y*2 = 0.00");
  Ctrl().SetSel(at, -1);
  Ctrl().SetFormulaMark(TRUE);
  m_editor.Calculate();
  const std::string text = Text();
  EXPECT_NE(text.find("A_y\r\n==\r\n12.50"), std::string::npos) << text;  // cells end their lines
  EXPECT_NE(text.find("x = A_y*2 = 25.00"), std::string::npos) << text;
  EXPECT_EQ(text.find("nicht definiert"), std::string::npos) << text;
}

// "Setze Bereich für SUMME" on formula lines: the markers stand outside the formulas, also where the selection
// begins or ends inside one, and the sum adds the formulas of the range.
TEST_F(EditorCalculateTest, SumRangeOverFormulaLinesLeavesTheFormulasWhole) {
  const struct {
    const char* rule;
    const char* from;    // the selection starts at this text
    const char* behind;  // ... and ends behind this one
    const char* second;  // the second line afterwards
  } cases[] = {
      {"whole lines", "g1", "Putz", "g2 = 2 = 2.00 [kN] Putz/*S-*/"},
      {"from inside the first formula to inside the last", "1 = 0", "2 = 0", "g2 = 2 = 2.00 [kN]/*S-*/ Putz"},
      {"the formulas alone", "g1", "[kN] Putz", "g2 = 2 = 2.00 [kN]/*S-*/ Putz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Load(Sheet({"Lasten", "\\cf2 g1 = 1 = 0.00 [kN]", "g2 = 2 = 0.00 [kN]\\cf0  Putz",
                "\\cf2 gk = SUMME = 0.00 [kN]\\cf0 "}));
    CString text;
    Ctrl().GetTextRange(0, -1, text);
    const std::string all = text.str();
    const std::string behind = c.behind;
    const size_t last = all.find(behind) + (behind == "[kN] Putz" ? 4 : behind.size());
    Ctrl().SetSel(static_cast<long>(all.find(c.from)), static_cast<long>(last));
    Ctrl().MarkSumRange();
    m_editor.Calculate();
    EXPECT_EQ(Text(), "Lasten\r\n/*S+*/g1 = 1 = 1.00 [kN]\r\n" + std::string(c.second) + "\r\ngk = SUMME = 3.00 [kN]");
  }
}

TEST_F(EditorCalculateTest, TakeoverProtocolWithoutImportsSaysSoAndInsertsNothing) {
  Load(Sheet({"Text"}));
  m_editor.InsertTakeoverProtocol();
  EXPECT_EQ(Text(), "Text");
  ASSERT_EQ(Boxes().size(), 1u);
}

// The load takeover as the engineer does it: a value of another position through the value-transfer
// dialog, the protocol inserted, F5.
TEST_F(EditorCalculateTest, ValueTransferProtocolAndF5GiveOneImportedValueAndItsResult) {
  SetQuvoSetting("ltCmd", "1");
  CImportData::ImpVal chosen;
  chosen.varPath = "Pos 1\\Auflager";
  chosen.varName = "A_y";
  chosen.Refresh();
  m_owner.transfer = {chosen};
  Load(Sheet({"Auflagerkraft:", ""}));
  Command(ID_QUVO_TAKEOVER);
  EXPECT_EQ(m_owner.trail, "DU");
  EXPECT_EQ(Imports(), std::vector<std::string>{"Pos 1\\Auflager|A_y|12.5|kN"});
  Ctrl().SetSel(15, 15);  // the empty paragraph behind the text
  m_editor.InsertTakeoverProtocol();
  m_editor.Calculate();
  EXPECT_NE(Text().find("12.50"), std::string::npos) << Text();
  EXPECT_EQ(Imports(), std::vector<std::string>{"Pos 1\\Auflager|A_y|12.5|kN"});
  m_editor.Calculate();
  EXPECT_EQ(Imports(), std::vector<std::string>{"Pos 1\\Auflager|A_y|12.5|kN"});
  EXPECT_NE(Text().find("12.50"), std::string::npos) << Text();
  Ctrl().SetSel(0, 0);
  Picture("editor_takeover_protocol", {"Pos 1 - Auflager", "A_y", "12.50", "[kN]"});
  // A cancelled dialog neither refreshes nor calculates.
  m_owner.answer = FALSE;
  m_owner.trail.clear();
  m_spy.percentages.clear();
  Command(ID_QUVO_TAKEOVER);
  EXPECT_EQ(m_owner.trail, "D");
  EXPECT_TRUE(m_spy.percentages.empty());
  SetQuvoSetting("ltCmd", nullptr);
}

TEST_F(EditorCalculateTest, WriteAndOpenOutputCommandsGoThroughTheOwner) {
  m_owner.positionDoc = m_doc;
  Load(Sheet({"\\cf2 a = 2*3 = 0.00\\cf0 "}));
  Command(ID_QUVO_WRITE_CALCULATE);
  EXPECT_EQ(m_owner.trail, "W");
  EXPECT_EQ(Text(), "a = 2*3 = 6.00");
  m_owner.trail.clear();
  Command(ID_QUVO_CALC_OPEN_OUTPUT);
  EXPECT_EQ(m_owner.trail, "O");
  m_owner.trail.clear();
  m_editor.m_bRestricted = TRUE;
  Command(ID_QUVO_CALC_OPEN_OUTPUT);
  EXPECT_EQ(m_owner.trail, "");
}

// Shift+F5 writes the entered input value into its formula and calculates: the caret and the selection stay at
// their characters, as after F5, so typing afterwards goes where it was (not to the document's start).
TEST_F(EditorCalculateTest, ShiftF5KeepsTheSelectionAtItsCharacters) {
  m_owner.positionDoc = m_doc;
  Load(Sheet({"\\cf2 l = 5 = 0.00 [m]\\cf0 ", "Ende"}));
  CQuvoSubData::CVariableDef input;
  input.varName = "l";
  input.val = 5;
  m_part.m_inputValues.Add(input);
  CString text;
  Ctrl().GetTextRange(0, -1, text);
  const long end = text.Find("Ende");
  ASSERT_GT(end, 0);
  Ctrl().SetSel(end + 1, end + 3);
  ui::PushModalScript(ui::ModalScript{"#" + std::to_string(IDD_QUVO_INPUTVAL), {}}
                          .Do([this](HWND) { m_part.m_inputValues[0].val = 12.25; })
                          .Close(IDOK));
  Command(ID_QUVO_WRITE_CALCULATE);
  EXPECT_EQ(ui::PendingModalScripts(), 0);
  EXPECT_EQ(Text(), "l = 12.25 = 12.25 [m]\r\nEnde");
  EXPECT_EQ(Ctrl().GetSelText(), "nd");
  Ctrl().ReplaceSel("x");
  EXPECT_EQ(Text(), "l = 12.25 = 12.25 [m]\r\nExe");
}

TEST_F(EditorCalculateTest, FormulaOverviewEvaluatesWithoutChangingTheDocumentOrTheModuleVariables) {
  CImportData::ImpVal imported;
  imported.varPath = "Pos 1\\Auflager";
  imported.varName = "A_y";
  imported.value = 12.5;
  MergeImpValIntoVarDef(m_owner.varDef, imported);
  const std::string sheet = Sheet({"\\cf2 a = A_y*2 = 0.00\\cf0 "});
  Load(sheet);
  m_part.m_rtfText.AppendCopy(sheet.c_str(), static_cast<int>(sheet.size()) + 1);
  m_owner.scope.SetVariable("stale", "", "", 1.0);
  // The overview shows the formula with the result of the pass.
  std::string row;
  ui::PushModalScript(ui::ModalScript{"#" + std::to_string(IDD_QUVO_FORMULA), {}}
                          .Do([&row](HWND dialog) {
                            ui::SavePng(ui::RenderWindow(dialog),
                                        std::string(DOCUMENT_ARTIFACT_DIR) + "/editor_formula_overview.png");
                            auto* overview = static_cast<CQuvoDlgFormula*>(CWnd::FromHandlePermanent(dialog));
                            CFormulaGrid& grid = overview->GetGrid();
                            EXPECT_EQ(grid.GetRowCount(), 2);  // the header and the one formula
                            for (int col : {CFormulaGrid::COL_NAME, CFormulaGrid::COL_EXPRESSION, CFormulaGrid::COL_RESULT})
                              row += grid.GetItemText(1, col).str() + "|";
                          })
                          .Close(IDCANCEL));
  Command(ID_QUVO_OVERVIEW);
  EXPECT_EQ(ui::PendingModalScripts(), 0);
  EXPECT_EQ(row, "a|A_y*2|25|");
  EXPECT_EQ(Text(), "a = A_y*2 = 0.00");
  // The module's variables are those it held before: the pass saw neither the stale one nor left its own.
  ASSERT_NE(m_owner.scope.FindVariable("stale"), nullptr);
  EXPECT_EQ(m_owner.scope.FindVariable("stale")->value, 1.0);
  EXPECT_EQ(m_owner.scope.GetVariableCount(), 1);
}

// The value menu lists the variables of the last calculation; a formula overview closed with Abbrechen (or OK)
// leaves them there.
TEST_F(EditorCalculateTest, FormulaOverviewLeavesTheValueMenuAsTheCalculationLeftIt) {
  Load(Sheet({"\\cf2 a = 2*3 = 0.00 [m]", "b = a*2 = 0.00\\cf0 "}));
  m_editor.Calculate();
  const auto valueMenu = [this] {
    ui::PushMenuChoice(0);
    EXPECT_TRUE(RightButton(Ctrl().GetSafeHwnd()));
    std::vector<std::string> entries;
    for (const ui::MenuItemView& item : ui::LastTrackedMenu())
      if (item.text == "Wertübernahme")
        for (const ui::MenuItemView& entry : item.children) entries.push_back(entry.text);
    return entries;
  };
  const std::vector<std::string> calculated = valueMenu();
  // The single-value import, the separator, a and b.
  ASSERT_EQ(calculated.size(), 4u) << testing::PrintToString(calculated);
  for (const int button : {IDCANCEL, IDOK}) {
    ui::PushModalScript(ui::ModalScript{"#" + std::to_string(IDD_QUVO_FORMULA), {}}.Close(button));
    Command(ID_QUVO_OVERVIEW);
    EXPECT_EQ(ui::PendingModalScripts(), 0);
    EXPECT_EQ(valueMenu(), calculated) << button;
  }
}

// A script that does not load whole is said on F5 once for each change of the script; OK opens the script
// editor at the error and calculates again with the edited script, Cancel keeps it as it is.
TEST_F(EditorCalculateTest, F5SaysAFailingScriptOnceAndOffersToEditItAtTheError) {
  const std::string ok = "Function Ok(x)\r\n  Ok = y + x\r\nEnd Function\r\n";
  struct Edit {
    std::string text, error;
    int line, column;
  };
  std::vector<Edit> edits;
  std::string reply;
  qxscript::SetMacroEditor([&](const CString& text, const CString& error, int line, int column) {
    edits.push_back({text.str(), error.str(), line, column});
    return CString(reply.c_str());
  });
  const std::string failing = "Execute \"y = 5\"\r\n" + ok;
  m_part.m_sScript = failing.c_str();
  m_part.LoadMacros(TRUE);
  Load(Sheet({"\\cf2 a = @Ok(1) = 0.00\\cf0 "}));
  Boxes();

  winplat::PushMessageBoxAnswer(IDCANCEL);
  Command(ID_QUVO_CALCULATE);
  std::vector<std::string> boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Skript nicht geladen (Dokumentskript, Zeile 1, Spalte 1): Im Skript nicht zul"),
            std::string::npos)
      << boxes[0];
  EXPECT_NE(boxes[0].find("an der Fehlerstelle bearbeiten?"), std::string::npos) << boxes[0];
  EXPECT_TRUE(edits.empty());
  EXPECT_EQ(m_part.m_sScript, failing.c_str());
  EXPECT_NE(Text().find("a = @Ok(1) = 1.00"), std::string::npos) << Text();

  // The same script calculated again: nothing more is said.
  Command(ID_QUVO_CALCULATE);
  EXPECT_TRUE(Boxes().empty());

  // Changed, it is said again; OK edits it at the error, and the edited script is calculated.
  const std::string changed = "' changed\r\n" + failing;
  m_part.m_sScript = changed.c_str();
  m_part.LoadMacros(TRUE);
  reply = "y = 5\r\n" + ok;
  winplat::PushMessageBoxAnswer(IDOK);
  Command(ID_QUVO_CALCULATE);
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Zeile 2, Spalte 1"), std::string::npos) << boxes[0];
  ASSERT_EQ(edits.size(), 1u);
  EXPECT_EQ(edits[0].text, changed);
  EXPECT_EQ(edits[0].line, 2);
  EXPECT_EQ(edits[0].column, 1);
  EXPECT_NE(edits[0].error.find("Execute"), std::string::npos) << edits[0].error;
  EXPECT_EQ(m_part.m_sScript, reply.c_str());
  EXPECT_TRUE(m_part.m_scriptFailures.empty());
  EXPECT_NE(Text().find("a = @Ok(1) = 6.00"), std::string::npos) << Text();
  qxscript::SetMacroEditor(nullptr);
}

// The value menu after two calculations, the second reading the marks as the control writes them ("\'e4",
// the diameter sign "\f1\'c6\f0"): the units read from the marks keep every character.
TEST_F(EditorCalculateTest, ValueMenuShowsTheUnitsOfMarksWhole) {
  Load(Sheet({"\\cf2 asv = @druckeas(6;10) = 0.00 [cm2]", "n = @checkmax(asv/4) = 0.00\\cf0 "}));
  m_editor.Calculate();
  m_editor.Calculate();
  Ctrl().SetSel(0, 0);
  ui::PushMenuChoice(0);
  ASSERT_TRUE(RightButton(Ctrl().GetSafeHwnd()));
  std::vector<std::string> entries;
  for (const ui::MenuItemView& item : ui::LastTrackedMenu())
    if (item.text == "Wertübernahme")
      for (const ui::MenuItemView& entry : item.children) entries.push_back(entry.text);
  const auto has = [&entries](const std::string& start, const std::string& end) {
    for (const std::string& e : entries)
      if (e.rfind(start, 0) == 0 && e.size() >= end.size() && e.compare(e.size() - end.size(), end.size(), end) == 0)
        return true;
    return false;
  };
  EXPECT_TRUE(has("asv\t(asv=4.71239 ", " gewählt: 6 Ø 10)")) << testing::PrintToString(entries);
  EXPECT_TRUE(has("n\t(n=", " <1.00 Nicht erfüllt!)")) << testing::PrintToString(entries);
}

TEST_F(EditorCalculateTest, FormulaOverviewShowsTheExpressionsAsWrittenWhenTheyCallFunctions) {
  const std::string sheet = Sheet({"\\cf2 a = @max(2;3) = 0.00 [m]", "\\f1 s\\f0  = 2 = 0.00",
                                   "n = @checkmax(\\f1 s\\f0 /4) = 0.00", "b = a*2 = 0.00\\cf0 "});
  Load(sheet);
  m_part.m_rtfText.AppendCopy(sheet.c_str(), static_cast<int>(sheet.size()) + 1);
  std::vector<std::string> rows;
  ui::PushModalScript(ui::ModalScript{"#" + std::to_string(IDD_QUVO_FORMULA), {}}
                          .Do([&rows](HWND dialog) {
                            auto* overview = static_cast<CQuvoDlgFormula*>(CWnd::FromHandlePermanent(dialog));
                            CFormulaGrid& grid = overview->GetGrid();
                            for (int r = 1; r < grid.GetRowCount(); ++r) {
                              std::string row;
                              for (int col : {CFormulaGrid::COL_NAME, CFormulaGrid::COL_EXPRESSION,
                                              CFormulaGrid::COL_RESULT})
                                row += grid.GetItemText(r, col).str() + "|";
                              rows.push_back(row);
                            }
                          })
                          .Close(IDCANCEL));
  Command(ID_QUVO_OVERVIEW);
  EXPECT_EQ(ui::PendingModalScripts(), 0);
  EXPECT_EQ(rows, (std::vector<std::string>{"a|@max(2;3)|3|", "sigma|2|2|", "n|@checkmax(sigma/4)|0.5|",
                                            "b|a*2|6|"}));
}

}  // namespace
