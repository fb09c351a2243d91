// The editor's insert commands on a real editor: the insert menu, new and changed tables through the table
// dialog, database values as formula tables that the next calculation defines, the single-value import and
// the building-block list; each command's refusals and cancels leave the text as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "databases/DatabasesStartup.h"
#include "document/RtfScan.h"
#include "document/editor/QuvoGridDlg.h"
#include "document/editor/QuvoMatDlg.h"
#include "env/TreePaths.h"
#include "platform/velt/velt.h"
#include "resources/EditorIds.h"
#include "resources/FindDialogIds.h"
#include "tests/document/editor/EditorTestSupport.h"

namespace editortest {
namespace {

namespace fs = std::filesystem;

// A table row of the sheet: one "\cellx" per edge, one text per cell.
std::string Row(const std::vector<int>& edges, const std::vector<std::string>& texts) {
  // Builds one row in the RTF the control reads: the edges and the texts are separate lists, so
  // the caller keeps their counts equal. For example Row({1500, 3000}, {"r1", "y"}) gives
  // "\trowd\trgaph28\cellx1500\cellx3000\pard\intbl r1\cell y\cell \row ".
  std::string rtf = "\\trowd\\trgaph28";
  for (int e : edges) rtf += "\\cellx" + std::to_string(e);
  rtf += "\\pard\\intbl ";
  for (const std::string& t : texts) rtf += t + "\\cell ";
  return rtf + "\\row ";
}

// The cell edges of every row of an RTF text.
std::vector<std::vector<int>> Edges(const std::string& rtf) {
  // Parses with the editor's own table reader, so the edges are the ones the editor sees. The
  // result has one inner list per parsed row, in row order.
  COleRichEditCtrl::CRtfTableRowArray rows;
  COleRichEditCtrl::ParseRtfTable(rtf.c_str(), rows);
  std::vector<std::vector<int>> out;
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    out.emplace_back();
    for (INT_PTR k = 0; k < rows[r].cellEdges.GetSize(); ++k) out.back().push_back(rows[r].cellEdges[k]);
  }
  return out;
}

// The texts of the first cells of every row, as plain words (without control words).
std::vector<std::string> FirstCells(const std::string& rtf) {
  COleRichEditCtrl::CRtfTableRowArray rows;
  COleRichEditCtrl::ParseRtfTable(rtf.c_str(), rows);
  std::vector<std::string> out;
  for (INT_PTR r = 0; r < rows.GetSize(); ++r) {
    // A row without cells gives an empty word, so the result still has exactly one entry per row.
    std::string cell = rows[r].cellTexts.GetSize() > 0 ? rows[r].cellTexts[0].str() : "";
    std::string word;
    for (size_t i = 0; i < cell.size(); ++i) {
      // A backslash skips the letters and digits of its control word. Every other character that
      // is not a letter or digit is dropped, so "\cf2 x = 2" reads as "x2" and "\b r1" as "r1".
      if (cell[i] == '\\') {
        while (i + 1 < cell.size() && std::isalnum(static_cast<unsigned char>(cell[i + 1]))) ++i;
      } else if (std::isalnum(static_cast<unsigned char>(cell[i]))) {
        word += cell[i];
      }
    }
    out.push_back(word);
  }
  return out;
}

// The control's character position of a place in its window text (a paragraph or cell mark, "\r\n" there,
// is one position).
long Pos(const std::string& text, size_t at) {
  // Counts every character except a '\r' that is directly followed by '\n'. For example, in
  // "vorher\r\nr1" the "r1" is found at 8 but its position is 7.
  long pos = 0;
  for (size_t i = 0; i < at && i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) ++pos;
  return pos;
}

// The control answers a selection's stream-out with this RTF instead (a nested table, as a word processor
// writes it; the control itself keeps no nested tables).
std::string g_selectionRtf;
// Holds the control's own window procedure while SelectionRtfProc is installed. Every message
// other than a selection stream-out is passed on to it.
WNDPROC g_ctrlProc = nullptr;
LRESULT CALLBACK SelectionRtfProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Only stream-outs of the selection are answered here; a stream-out of the whole text still goes
  // to the control.
  if (message == EM_STREAMOUT && (wParam & SFF_SELECTION) != 0) {
    auto* es = reinterpret_cast<EDITSTREAM*>(lParam);
    LONG written = 0;
    // Hands the whole string to the stream callback in a single call and returns the count the
    // callback reports as written.
    es->pfnCallback(es->dwCookie, reinterpret_cast<LPBYTE>(g_selectionRtf.data()),
                    static_cast<LONG>(g_selectionRtf.size()), &written);
    return written;
  }
  return ::CallWindowProc(g_ctrlProc, hwnd, message, wParam, lParam);
}

// Extends the editor fixture with scripts for the table and database dialogs, the installation of
// the shipped databases, and a lookup of calculated values.
class InsertCommandsTest : public EditorTest {
 protected:
  void TearDown() override {
    // Runs in every test, including those that never call InstallDatabases, and runs before the
    // editor fixture's own teardown.
    DatabasesShutdown();
    EditorTest::TearDown();
  }

  // The table dialog, run by the next modal step list: `inside` on the dialog, then OK or Cancel.
  void ScriptTableDialog(const std::function<void(CQuvoGridDlg&)>& inside, bool ok = true) {
    // The script waits for a window titled "Tabelle". It must be pushed before the command that
    // opens the dialog.
    ui::ModalScript script;
    script.expect = "Tabelle";
    script.Do([inside](HWND h) {
      // An ASSERT inside this lambda ends only the lambda, so the script still goes on to click OK
      // or Cancel.
      auto* dlg = dynamic_cast<CQuvoGridDlg*>(CWnd::FromHandlePermanent(h));
      ASSERT_NE(dlg, nullptr);
      inside(*dlg);
    });
    script.Click(ok ? IDOK : IDCANCEL);
    ui::PushModalScript(script);
  }

  // The shipped databases in the installation.
  void InstallDatabases() {
    // std::filesystem::copy_file fails when the target already exists, so this runs at most once
    // per test.
    fs::copy_file(DOCUMENT_SHIPPED_MATERIAL, m_dir.Host("material.dat"));
    fs::copy_file(DOCUMENT_SHIPPED_PROFILES, m_dir.Host("profil.nbw"));
    // The module is registered before DatabasesStartup runs.
    VELT_RegisterModule();
    DatabasesStartup();
  }

  // The database dialog: the entry of `path` chosen and the values of `variables` ticked, then OK or Cancel.
  void ScriptDatabaseDialog(const char* path, const std::vector<std::string>& variables, bool ok = true) {
    ui::ModalScript script;
    script.expect = "Datenbank Import";
    script.Do([path, variables](HWND h) {
      auto* dlg = dynamic_cast<CQuvoMatDlg*>(CWnd::FromHandlePermanent(h));
      ASSERT_NE(dlg, nullptr);
      HTREEITEM item = nullptr;
      // Picks the tree entry by its backslash path; the ASSERT below stops the script when no
      // entry matches.
      FindTreeItemByPath(item, nullptr, path, &dlg->GetTree(), FALSE);
      ASSERT_NE(item, nullptr) << path;
      dlg->GetTree().SelectItem(item);
      // Exactly these ticks: the entry's ticks of an earlier import come back.
      for (int row = 1; row <= dlg->GetItems().GetSize(); ++row)
        dlg->GetGrid().SetCheck(row, CQuvoMatGrid::COL_ACTIVE, FALSE);
      // Grid rows count from 1, so the matching item at index i is ticked in row i + 1. If a name
      // occurs twice, the last match is ticked.
      for (const std::string& v : variables) {
        int row = -1;
        for (int i = 0; i < dlg->GetItems().GetSize(); ++i)
          if (dlg->GetItems()[i].variable == v.c_str()) row = i + 1;
        ASSERT_GT(row, 0) << v;
        dlg->GetGrid().SetCheck(row, CQuvoMatGrid::COL_ACTIVE, TRUE);
      }
    });
    script.Click(ok ? IDOK : IDCANCEL);
    ui::PushModalScript(script);
  }

  double Value(const char* name) {
    const COrvanParser::ParserVariable* v = m_owner.scope.FindVariable(name);
    // Gives -1.0 for a name the scope does not know, so a missing variable never matches the
    // positive values the tests expect.
    return v ? v->value : -1.0;
  }
};

// ---- The insert menu ----

TEST_F(InsertCommandsTest, InsertMenuHasItsEntriesAndEachActs) {
  // The caret goes behind "text". Choice 6 is the page-break entry, so the first command both
  // records the menu and inserts the break.
  Load(Sheet({"text"}));
  Ctrl().SetSel(4, 4);
  ui::PushMenuChoice(6);
  Command(ID_QUVO_INSERT_MENU);
  const std::vector<ui::MenuItemView> menu = ui::LastTrackedMenu();
  std::vector<std::pair<std::string, UINT>> top;
  for (const ui::MenuItemView& item : menu) top.emplace_back(item.text, item.id);
  // Exactly five top entries. The id of "Dokument" is not checked, only its three children.
  ASSERT_EQ(top.size(), 5u);
  EXPECT_EQ(top[0], std::make_pair(std::string("Sonderzeichen"), 1u));
  EXPECT_EQ(top[1], std::make_pair(std::string("Datenbank"), 3u));
  EXPECT_EQ(top[2].first, "Dokument");
  EXPECT_EQ(top[3], std::make_pair(std::string("Übernahmeprotokoll"), 5u));
  EXPECT_EQ(top[4], std::make_pair(std::string("Seitenumbruch"), 6u));
  std::vector<std::pair<std::string, UINT>> documents;
  for (const ui::MenuItemView& item : menu[2].children) documents.emplace_back(item.text, item.id);
  EXPECT_EQ(documents, (std::vector<std::pair<std::string, UINT>>{
                           {"Aktuelles Projekt", 330u}, {"Anwendervorlage", 331u}, {"Bibliothek", 332u}}));
  EXPECT_EQ(Text(), "text[Seitenumbruch]");

  // Choice 1 opens the special-character dialog and leaves it shown.
  ui::PushMenuChoice(1);
  Command(ID_QUVO_INSERT_MENU);
  EXPECT_TRUE(m_editor.m_bSymbolDlgShowing);
  EXPECT_TRUE(m_editor.m_dlgSymbol.IsWindowVisible());

  // The protocol without imported values says so; the database dialog cancelled inserts nothing.
  ui::PushMenuChoice(5);
  // Exactly one message box comes up, and it is the only trace this choice leaves.
  Command(ID_QUVO_INSERT_MENU);
  EXPECT_EQ(Boxes().size(), 1u);
  ui::PushMenuChoice(0);
  // With choice 0 the text must stay exactly as it was after the page break.
  Command(ID_QUVO_INSERT_MENU);
  EXPECT_EQ(Text(), "text[Seitenumbruch]");
}

// What no formula is goes in the text colour, outside any formula run: a caret inside a formula puts it behind
// the formula, which stays whole, and the scan reads neither the marker as its unit nor the formula cut.
TEST_F(InsertCommandsTest, PageBreaksAndProtocolMarkersNeverBecomePartOfAFormula) {
  // Written as an instruction to the protocol: the ltHide setting stays "1" for the whole test
  // unless a case changes it.
  SetQuvoSetting("ltHide", "1");  // the protocol between "/*" and "*/"
  CImportData::ImpVal transfer;
  transfer.varPath = "Pos 1\\Auflager";
  transfer.varName = "A_y";
  transfer.unit = "kN";
  // One imported value in the variable definitions, so the protocol has something to list rather
  // than only the message seen in the menu test.
  MergeImpValIntoVarDef(m_owner.varDef, transfer);
  struct Act {
    const char* name;
    std::function<void()> act;
  };
  // The page break reached two ways, by its own command and through the insert menu. Each is tried
  // at every place below.
  const Act acts[] = {
      {"Ctrl+Enter", [this] { Command(ID_QUVO_PAGE_BREAK); }},
      {"Einfügen > Seitenumbruch",
       [this] {
         ui::PushMenuChoice(6);
         Command(ID_QUVO_INSERT_MENU);
       }},
  };
  const struct {
    const char* rule;
    long caret;
    const char* text;
  } places[] = {
      {"at the end of a formula", 11, "q = 3*3 = 9[Seitenumbruch] Text"},
      {"in the middle of a formula: behind it", 5, "q = 3*3 = 9[Seitenumbruch] Text"},
      {"at the start of a formula", 0, "[Seitenumbruch]q = 3*3 = 9 Text"},
      {"in the text behind a formula", 12, "q = 3*3 = 9 [Seitenumbruch]Text"},
  };
  // The one formula record of the text, read as the calculation reads it.
  const auto formulas = [this] {
    CRtfChunkBuffer buffer;
    const std::string rtf = Rtf();
    // The copy includes the terminating NUL (size + 1).
    buffer.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
    CFormulaList list;
    ScanFormulas(buffer, list, Ctrl().GetFormulaColor());
    std::vector<std::string> out;
    // Each record is written as "plain text|unit". An empty unit shows that no marker after the
    // formula was read as its unit.
    for (const CFormula& f : list) out.push_back(f.plainText.str() + "|" + f.unit.str());
    return out;
  };
  for (const Act& a : acts) {
    for (const auto& p : places) {
      SCOPED_TRACE(std::string(a.name) + ", " + p.rule);
      Load(Sheet({"\\cf2 q = 3*3 = 9\\cf0  Text"}));
      Ctrl().SetSel(p.caret, p.caret);
      a.act();
      EXPECT_EQ(Text(), p.text);
      EXPECT_EQ(formulas(), std::vector<std::string>{"q = 3*3 = 9|"});
    }
  }
  // Tables, and the protocol's markers around its table, asked for at the end and in the middle of a formula.
  InstallDatabases();
  const struct {
    const char* rule;
    std::function<void()> act;
    const char* start;  // of the text afterwards
  } tables[] = {
      {"the hidden protocol", [this] { m_editor.InsertTakeoverProtocol(); }, "q = 3*3 = 9/*"},
      {"the protocol",
       [this] {
         // The visible protocol is asked for with ltHide "0", then the setting goes back to "1" so
         // the later cases again get the hidden form.
         SetQuvoSetting("ltHide", "0");
         m_editor.InsertTakeoverProtocol();
         SetQuvoSetting("ltHide", "1");
       },
       "q = 3*3 = 9"},
      {"database values",
       [this] {
         ScriptDatabaseDialog("Profile\\IPE\\IPE 200", {"h"});
         Command(ID_QUVO_DATABASE_TABLE);
       },
       "q = 3*3 = 9"},
      {"a new table",
       [this] {
         ScriptTableDialog([](CQuvoGridDlg& dlg) { ASSERT_TRUE(dlg.ChangeCounts(2, 2)); });
         Command(ID_QUVO_NEW_TABLE);
       },
       "q = 3*3 = 9"},
  };
  for (const auto& t : tables) {
    for (const long caret : {11L, 5L}) {
      SCOPED_TRACE(std::string(t.rule) + " at " + std::to_string(caret));
      Load(Sheet({"\\cf2 q = 3*3 = 9\\cf0  Text"}));
      Ctrl().SetSel(caret, caret);
      t.act();
      // rfind(start, 0) == 0 is a prefix test: the text must begin with the whole formula,
      // directly followed by what was inserted.
      EXPECT_EQ(Text().rfind(t.start, 0), 0u) << Text();
      const std::vector<std::string> records = formulas();
      // Inserted tables may add formula records of their own. Only the first record must still be
      // the whole formula with no unit.
      ASSERT_FALSE(records.empty());
      EXPECT_EQ(records.front(), "q = 3*3 = 9|");
    }
  }
  // Resets the setting so the next test does not inherit it.
  SetQuvoSetting("ltHide", nullptr);
}

TEST_F(InsertCommandsTest, DocumentFoldersOfTheInsertCommands) {
  // Indices 0 to 2 give the project, user-template and library folders, in the same order as the
  // names in the Dokument submenu.
  EXPECT_EQ(CQuvoSubDlg::DocumentFolder(0).str(), m_dir.Win("proj"));
  EXPECT_EQ(CQuvoSubDlg::DocumentFolder(1).str(), m_dir.Win("Vorlagen\\Anwendervorlagen"));
  EXPECT_EQ(CQuvoSubDlg::DocumentFolder(2).str(), m_dir.Win("Vorlagen\\QX-Quvo Bibliotheken"));
}

// ---- New and changed tables ----

TEST_F(InsertCommandsTest, NewTableOfTheDefaultTemplateHasItsCellEdgesAndCalculatesAround) {
  // The caret at 16 lies behind the formula's paragraph, so the new table stands apart from the
  // formula.
  Load(Sheet({"\\cf2 a = 2*3 = 0.00\\cf0 ", ""}));
  Ctrl().SetSel(16, 16);
  int columns = 0, rows = 0;
  ScriptTableDialog([&](CQuvoGridDlg& dlg) {
    // The lambda only reads the counts and leaves the dialog as it opened, so these are the
    // default template's 7 columns and 2 rows.
    columns = dlg.m_nColumns;
    rows = dlg.m_nRows;
  });
  Command(ID_QUVO_NEW_TABLE);
  EXPECT_EQ(columns, 7);
  EXPECT_EQ(rows, 2);
  const std::vector<int> edges{2835, 3685, 3968, 6916, 7313, 8277, 9014};
  // Both rows carry the template's seven edges.
  EXPECT_EQ(Edges(Rtf()), (std::vector<std::vector<int>>{edges, edges}));
  // Keyboard focus must be back in the control after the dialog closes.
  EXPECT_EQ(Ctrl().GetSafeHwnd(), ::GetFocus());
  m_editor.Calculate();
  EXPECT_EQ(Value("a"), 6.0);
  // The calculation replaces the 0.00 result with 6.00 and leaves the table's two rows in place.
  EXPECT_EQ(Text().substr(0, 14), "a = 2*3 = 6.00");
  EXPECT_EQ(Edges(Rtf()).size(), 2u);
}

// After a new table the caret stands in its first cell, wherever the table went: what is typed goes there.
TEST_F(InsertCommandsTest, TypingAfterANewTableGoesIntoItsFirstCell) {
  const struct {
    const char* rule;
    long at;  // in "abcd"
  } cases[] = {
      {"at the start of a paragraph", 0},
      {"in the middle of a paragraph", 2},
      {"at the end of a paragraph", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Load(Sheet({"abcd", ""}));
    // Each case starts with a fresh sheet and puts the caret at its place in "abcd".
    Ctrl().SetSel(c.at, c.at);
    ScriptTableDialog([](CQuvoGridDlg& dlg) { ASSERT_TRUE(dlg.ChangeCounts(2, 2)); });
    Command(ID_QUVO_NEW_TABLE);
    // A single typed character; FirstCells below expects it in the first cell of the first row,
    // with the second row's first cell still empty.
    Ctrl().SendMessage(WM_CHAR, 'x', 1);
    EXPECT_EQ(FirstCells(Rtf()), (std::vector<std::string>{"x", ""}));
    const std::string text = Text();
    // The text before and behind the caret must both survive. At 0 the first part is empty, and at
    // 4 the second is, and an empty string is always found.
    EXPECT_NE(text.find(std::string("abcd").substr(0, static_cast<size_t>(c.at))), std::string::npos) << text;
    EXPECT_NE(text.find(std::string("abcd").substr(static_cast<size_t>(c.at))), std::string::npos) << text;
  }
}

TEST_F(InsertCommandsTest, NewTableTakesTheDialogsLayoutIntoTheTemplate) {
  Load(Sheet({""}));
  ScriptTableDialog([](CQuvoGridDlg& dlg) {
    dlg.SetDlgItemInt(IDC_QUVO_GRID_ROWS, 3);
    dlg.SetDlgItemInt(IDC_QUVO_GRID_COLUMNS, 2);
    // The typed counts take effect only through the apply command.
    dlg.SendMessage(WM_COMMAND, IDC_QUVO_GRID_APPLY_COUNTS, 0);
    EXPECT_TRUE(dlg.MoveBorder(0, 165));  // the first column 3000 twips
  });
  Command(ID_QUVO_NEW_TABLE);
  // Only the first border moves, so the second edge stays at 3685 and the second column shrinks to
  // 3685 - 3000 = 685.
  const std::vector<int> edges{3000, 3685};
  EXPECT_EQ(Edges(Rtf()), (std::vector<std::vector<int>>{edges, edges, edges}));
  // The layout is also stored in the part's table template.
  const CTableProp& table = m_part.m_tableProp;
  EXPECT_EQ(table.m_nCol, 2);
  EXPECT_EQ(table.m_nRow, 3);
  ASSERT_EQ(table.m_colWidths.GetSize(), 2);
  EXPECT_EQ(table.m_colWidths[0], 3000);
  EXPECT_EQ(table.m_colWidths[1], 685);

  // Cancel: neither text nor template change.
  const std::string before = Rtf();
  // Counts changed in the dialog, then Cancel: neither the text nor the template may change.
  ScriptTableDialog([](CQuvoGridDlg& dlg) { dlg.ChangeCounts(5, 5); }, false);
  Command(ID_QUVO_NEW_TABLE);
  EXPECT_EQ(Rtf(), before);
  EXPECT_EQ(m_part.m_tableProp.m_nCol, 2);
}

TEST_F(InsertCommandsTest, ChangedTableDropsTheDeletedRowAndKeepsTheTextAround) {
  const std::vector<int> edges{1500, 3000};
  // The table holds a formula "x = 2" in its first row and has a paragraph before it and after it.
  Load(Sheet({"vorher", Row(edges, {"r1", "\\cf2 x = 2\\cf0"}) + Row(edges, {"r2", "y"}) + Row(edges, {"r3", "z"}) +
                            "\\pard nachher"}));
  const std::string text = Text();
  // Pos turns the window-text offsets into control positions, so the selection runs from "r1" up
  // to the start of "nachher".
  Ctrl().SetSel(Pos(text, text.find("r1")), Pos(text, text.find("nachher")));
  ScriptTableDialog([](CQuvoGridDlg& dlg) {
    ASSERT_EQ(dlg.m_rows.GetSize(), 3);
    // Only the middle row is marked deleted.
    dlg.m_rows[1].deleted = TRUE;
  });
  Command(ID_QUVO_CHANGE_TABLE);
  EXPECT_EQ(FirstCells(Rtf()), (std::vector<std::string>{"r1", "r3"}));
  const std::string after = Text();
  // The paragraph before the table keeps its text and its paragraph mark.
  EXPECT_EQ(after.substr(0, 8), "vorher\r\n");
  EXPECT_EQ(after.substr(after.size() - 7), "nachher");
  EXPECT_EQ(after.find("r2"), std::string::npos);
  m_editor.Calculate();
  // The formula in a kept row still calculates after the change.
  EXPECT_EQ(Value("x"), 2.0);
}

TEST_F(InsertCommandsTest, RowsAddedToAChangedTableFollowItsLastRowInTheirOrder) {
  const std::vector<int> edges{1500, 3000};
  Load(Sheet({"vorher", Row(edges, {"r1", "x"}) + Row(edges, {"r2", "y"}) + "\\pard nachher"}));
  const std::string text = Text();
  Ctrl().SetSel(Pos(text, text.find("r1")), Pos(text, text.find("nachher")));
  ScriptTableDialog([](CQuvoGridDlg& dlg) {
    for (const char* name : {"n1", "n2", "weg"}) {
      // Each new row is a copy of the second row. Start and end of -1 give it no place in the
      // current text.
      CQuvoGridDlg::CRow row = dlg.m_rows[1];
      row.start = row.end = -1;
      // The leading space is dropped by FirstCells, so the row reads as its name.
      row.cellTexts[0] = CString(" ") + name;
      // The row "weg" is added and marked deleted in one step, so it must never show up.
      row.deleted = CString(name) == "weg";
      dlg.m_rows.Add(row);
    }
  });
  Command(ID_QUVO_CHANGE_TABLE);
  // The two added rows follow r2 in the order they were added, and the deleted "weg" is missing.
  EXPECT_EQ(FirstCells(Rtf()), (std::vector<std::string>{"r1", "r2", "n1", "n2"}));
  const std::string after = Text();
  EXPECT_EQ(after.substr(after.size() - 7), "nachher");
}

// A new table of 2 rows and 3 columns, its first row marked and made 12 cm wide: the dialog reads the row
// with its three columns, and the table keeps its rows and cells, the first row with the new widths.
TEST_F(InsertCommandsTest, ChangedRowOfANewTableKeepsTheTablesRowsAndCells) {
  const struct {
    const char* rule;
    long end;  // of the marked row
  } cases[] = {
      {"the row marked with its row mark", 3},
      {"the row marked up to its last cell's end", 2},
  };
  const std::vector<int> before{2835, 3685, 3968};
  // 12 cm is about 6803 twips (12 / 2.54 × 1440), and the old edges are scaled by 6803 / 3968. For
  // example the first edge 2835 becomes 4860.
  const std::vector<int> after{4860, 6317, 6803};  // 12 cm, every column in proportion
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    Load(Sheet({""}));
    ScriptTableDialog([](CQuvoGridDlg& dlg) { ASSERT_TRUE(dlg.ChangeCounts(2, 3)); });
    Command(ID_QUVO_NEW_TABLE);
    ASSERT_EQ(Edges(Rtf()), (std::vector<std::vector<int>>{before, before}));
    const std::string text = Text();

    // Both selections stay inside the first row: one takes its row mark as well, the other stops
    // at its last cell.
    Ctrl().SetSel(0, c.end);
    std::vector<std::vector<int>> read;
    ScriptTableDialog([&read](CQuvoGridDlg& dlg) {
      for (INT_PTR r = 0; r < dlg.m_rows.GetSize(); ++r) {
        read.emplace_back();
        // Records the edges of every row the dialog took from the selection, before the width is
        // changed.
        for (INT_PTR k = 0; k < dlg.m_rows[r].cellEdges.GetSize(); ++k) read.back().push_back(dlg.m_rows[r].cellEdges[k]);
      }
      dlg.SetDlgItemText(IDC_QUVO_GRID_WIDTH, "12");
      dlg.SendMessage(WM_COMMAND, IDC_QUVO_GRID_APPLY_WIDTH, 0);
    });
    Command(ID_QUVO_CHANGE_TABLE);
    // The dialog reads only the marked row, with its three edges.
    EXPECT_EQ(read, (std::vector<std::vector<int>>{before}));
    // Only the first row gets the new widths; the second row keeps the old ones.
    EXPECT_EQ(Edges(Rtf()), (std::vector<std::vector<int>>{after, before}));
    EXPECT_EQ(Text(), text);  // no cell or paragraph more or less
    EXPECT_EQ(Boxes(), std::vector<std::string>{});
  }
}

TEST_F(InsertCommandsTest, ChangeRefusesASelectionWithoutTableAndANestedTable) {
  const struct {
    const char* rule;
    // A null entry leaves the control's window procedure in place; otherwise SelectionRtfProc
    // answers with the given RTF.
    const char* selectionRtf;  // null: the control's own
    const char* message;
  } cases[] = {
      {"a selection of plain text", nullptr, "Bitte zunächst die zu ändernde Tabelle markieren."},
      {"a nested table", "{\\rtf1\\trowd\\cellx1500\\pard\\intbl a\\nestcell\\nestrow\\cell\\row}",
       "Verschachtelte Tabellen bitte in MS-WORD bearbeiten."},
  };
  Load(Sheet({"nur Text"}));
  const std::string before = Rtf();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    if (c.selectionRtf) {
      g_selectionRtf = c.selectionRtf;
      // Subclasses the control so that the command's stream-out of the selection returns a nested
      // table.
      g_ctrlProc = reinterpret_cast<WNDPROC>(
          ::SetWindowLongPtr(Ctrl().GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SelectionRtfProc)));
    }
    // The whole text is selected, and it contains no table of its own.
    Ctrl().SetSel(0, -1);
    Command(ID_QUVO_CHANGE_TABLE);
    if (c.selectionRtf)
      ::SetWindowLongPtr(Ctrl().GetSafeHwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_ctrlProc));
    const std::vector<winplat::MessageBoxRecord> boxes = winplat::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
    EXPECT_NE(boxes[0].type & MB_ICONINFORMATION, 0u);
    // Clearing the log makes the next case count exactly one box of its own.
    winplat::ClearMessageBoxLog();
    // A refusal leaves the RTF unchanged.
    EXPECT_EQ(Rtf(), before);
  }
}

// ---- Database values ----

TEST_F(InsertCommandsTest, ProfileValuesBecomeFormulasWhoseResultsAreTheProfilesValues) {
  InstallDatabases();
  Load(Sheet({"Querschnitt:", ""}));
  // "Querschnitt:" has 12 characters and its paragraph mark is one more, so position 13 is the
  // start of the empty second paragraph.
  Ctrl().SetSel(13, 13);
  ScriptDatabaseDialog("Profile\\IPE\\IPE 200", {"h", "A"});
  Command(ID_QUVO_DATABASE_TABLE);
  const std::string rtf = Rtf();
  const std::vector<int> edges{4535, 6236, 6633, 7767, 9071};
  // A title row plus one row for each of the two ticked values gives three rows, all with the same
  // five edges.
  EXPECT_EQ(Edges(rtf), (std::vector<std::vector<int>>{edges, edges, edges}));
  COleRichEditCtrl::CRtfTableRowArray rows;
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTable(rtf.c_str(), rows), 3);
  // The first row's first cell carries the bold control word.
  EXPECT_NE(rows[0].cellTexts[0].Find("\\b"), -1) << rows[0].cellTexts[0].str();  // the bold title row
  const std::string text = Text();
  EXPECT_NE(text.find("Querschnittswerte für IPE - IPE 200"), std::string::npos) << text;

  m_editor.Calculate();
  // The values come from calculating the inserted formulas, not from the database read directly.
  EXPECT_NEAR(Value("h"), 200.0, 1e-9);
  EXPECT_NEAR(Value("A"), 28.48, 0.01);
  EXPECT_EQ(m_owner.scope.FindVariable("h")->unit.str(), "mm");

  // One value: one row, the entry's and the value's names in its first cell.
  Ctrl().SetSel(0, 0);
  ScriptDatabaseDialog("Profile\\IPE\\IPE 200", {"s"});
  Command(ID_QUVO_DATABASE_TABLE);
  // With a single value the first cell holds the entry's title followed by " - " and the value's
  // name.
  EXPECT_NE(Text().find("Querschnittswerte für IPE - IPE 200 - "), std::string::npos) << Text();
  m_editor.Calculate();
  EXPECT_NEAR(Value("s"), 5.6, 1e-9);
}

TEST_F(InsertCommandsTest, DatabaseImportWithoutTicksOrCancelledInsertsNothing) {
  InstallDatabases();
  Load(Sheet({"bleibt"}));
  const std::string before = Rtf();
  // No ticks at all, then OK: the text must not change.
  ScriptDatabaseDialog("Profile\\IPE\\IPE 200", {});
  Command(ID_QUVO_DATABASE_TABLE);
  EXPECT_EQ(Rtf(), before);
  // A ticked value, then Cancel: the text must not change either.
  ScriptDatabaseDialog("Profile\\IPE\\IPE 200", {"h"}, false);
  Command(ID_QUVO_DATABASE_TABLE);
  EXPECT_EQ(Rtf(), before);
}

// ---- Single-value import ----

TEST_F(InsertCommandsTest, SingleValueImportNamesTheValueAtTheCaret) {
  // A source file in the project with one value A_y = 12.5 kN under "Auflager".
  MakeSource((m_project / "Pos 1.qxx").string(), {{"Auflager", "A_y", 12.5, "kN"}});
  m_owner.single.varPath = "Pos 1\\Auflager";
  m_owner.single.varName = "A_y";
  // The single-value import is set up before the right click.
  m_owner.single.Refresh();
  Load(Sheet({"F = "}));
  Ctrl().SetSel(4, 4);
  // Choice 400 of the context menu runs the import. The owner's trail records "S", and the value's
  // name goes in at the caret.
  ui::PushMenuChoice(400);
  RightButton(Ctrl().GetSafeHwnd());
  EXPECT_EQ(m_owner.trail, "S");
  EXPECT_EQ(Text(), "F = A_y");
  EXPECT_EQ(Imports(), std::vector<std::string>{"Pos 1\\Auflager|A_y|12.5|kN"});

  // With the owner's answer FALSE, a direct call of the import leaves the text as it is.
  m_owner.answer = FALSE;
  m_editor.ImportSingleValue();
  EXPECT_EQ(Text(), "F = A_y");
}

// ---- The building-block list ----

TEST_F(InsertCommandsTest, BuildingBlockListAndItsLookUp) {
  HQXDOC doc = QXDOM_CreateDoc("");
  HQXELEM root = QXDOM_GetRootElement(doc);
  const struct {
    const char* cat;
    const char* title;
    const char* text;
  } items[] = {{"Lasten", "Schnee", "s = 0.85"}, {"Lasten", "Wind", "w = 0.5"}, {"Texte", "Gruß", "Mit Gruß"}};
  HQXELEM cat = nullptr;
  for (const auto& i : items) {
    // Items that follow each other in the same category share one "cat" element; a change of
    // category opens a new one.
    if (!cat || QXDOM_GetString(cat, "sCat") != i.cat) {
      cat = QXDOM_AddChildElement(root, "cat");
      QXDOM_SetString(cat, "sCat", i.cat);
    }
    HQXELEM item = QXDOM_AddChildElement(cat, "item");
    QXDOM_SetString(item, "title", i.title);
    QXDOM_SetString(item, "text", i.text);
  }
  // Saved where ReadAutoText reads the list from; the document is closed once it is written.
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, m_dir.Win("Vorlagen\\autoText.dat").c_str()));
  QXDOM_CloseDoc(doc);

  CStringArray list;
  m_editor.ReadAutoText(list);
  std::vector<std::string> texts;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) texts.push_back(list[i].str());
  // One menu path per item, in file order, each built as "Einfügen \AutoText\category\title".
  EXPECT_EQ(texts, (std::vector<std::string>{"Einfügen \\AutoText\\Lasten\\Schnee", "Einfügen \\AutoText\\Lasten\\Wind",
                                             "Einfügen \\AutoText\\Texte\\Gruß"}));
  const struct {
    const char* rule;
    const char* path;
    const char* text;
  } cases[] = {
      {"a menu path of the list", "Einfügen \\AutoText\\Lasten\\Wind", "w = 0.5"},
      {"only the last two parts count", "x\\Texte\\Gruß", "Mit Gruß"},
      {"an unknown category", "Einfügen \\AutoText\\Nichts\\Wind", ""},
      {"an unknown name", "Einfügen \\AutoText\\Lasten\\Regen", ""},
      {"no backslash", "Wind", ""},
  };
  // Only the last two backslash parts of a path are looked up. An unknown category, an unknown
  // title or a path without a backslash gives an empty text.
  for (const auto& c : cases) EXPECT_EQ(m_editor.GetAutoText(c.path).str(), c.text) << c.rule;
}

TEST_F(InsertCommandsTest, BuildingBlockListMissingGivesNothing) {
  CStringArray list;
  // With no list file, the list stays empty and every lookup gives an empty text.
  m_editor.ReadAutoText(list);
  EXPECT_EQ(list.GetSize(), 0);
  EXPECT_EQ(m_editor.GetAutoText("Einfügen \\AutoText\\Lasten\\Wind").str(), "");
}

// ---- The font of what is put in behind a Greek letter ----

// A sheet in Times New Roman 12 pt with the symbol font as font 1.
std::string TimesSheet(const std::string& text) {
  // \fs24 is 24 half-points, i.e. 12 pt. Font 1 has charset 2, which SymbolRuns looks for.
  return "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Times New Roman;}"
         "{\\f1\\froman\\fcharset2 Symbol;}}{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}"
         "\\pard\\f0\\fs24 " + text + "}";
}

// The symbol font's runs of a text, each with its height in half-points where that is not 24 ("l:28").
std::string SymbolRuns(const richedit::RichDocument& doc) {
  // Only non-empty runs in the symbol charset count. The height is added only when it differs from
  // 24, so "lll:28" is three glyphs in one run at 14 pt.
  std::string out;
  for (const richedit::RichParagraph& p : doc.paragraphs)
    for (const richedit::RichRun& r : p.runs)
      if (r.format.charset == 2 && !r.text.empty())
        out += (out.empty() ? "" : " ") + richedit::EncodeCp1252(r.text) +
               (r.format.size != 24 ? ":" + std::to_string(r.format.size) : "");
  return out;
}

// The fonts of the other runs, "face half-points" each, in order, once each.
std::string TextFonts(const richedit::RichDocument& doc) {
  std::vector<std::string> fonts;
  for (const richedit::RichParagraph& p : doc.paragraphs)
    for (const richedit::RichRun& r : p.runs) {
      // Each run's font is written as face and half-point height; a run in the symbol font or
      // without text is skipped.
      const std::string font = r.format.face + " " + std::to_string(r.format.size);
      // Keeps each font only the first time it appears, so a text with one font gives a single
      // entry.
      if (r.format.charset != 2 && !r.text.empty() && std::find(fonts.begin(), fonts.end(), font) == fonts.end())
        fonts.push_back(font);
    }
  std::string out;
  for (const std::string& f : fonts) out += (out.empty() ? "" : ", ") + f;
  return out;
}

TEST_F(InsertCommandsTest, WhatIsPutInBehindAGreekLetterIsInTheTextsOwnFontAndHeight) {
  InstallDatabases();
  // Sets symbolH to nothing (the default), and ltHide to "1" so the protocol is written between
  // its markers.
  SetQuvoSetting("symbolH", nullptr);  // glyphs 2 pt larger than the text
  SetQuvoSetting("ltHide", "1");        // the protocol between "/*" and "*/"
  CImportData::ImpVal transfer;
  transfer.varPath = "Pos 1\\Auflager";
  transfer.varName = "A_y";
  transfer.unit = "kN";
  // One imported value, so the protocol case has something to write.
  MergeImpValIntoVarDef(m_owner.varDef, transfer);
  {
    const std::string source = TimesSheet("c = 2");
    HQXDOC doc = QXDOM_CreateDoc("");
    HQXELEM root = QXDOM_GetRootElement(doc);
    QXDOM_SetString(root, "progname", "Quvo");
    QXDOM_SetString(root, "version", "2.1");
    HQXELEM part = QXDOM_AddChildElement(QXDOM_AddChildElement(root, "input"), "Quvo");
    // The stored RTF includes its terminating NUL. The file goes to the project folder, which
    // InsertDocument(0) opens.
    QXDOM_SetBinData(part, "rtfData", static_cast<DWORD>(source.size() + 1), source.c_str(), 1);
    ASSERT_TRUE(QXDOM_SaveDocAs(doc, (m_dir.Win("proj") + "\\Quelle.qxx").c_str()));
    QXDOM_CloseDoc(doc);
  }
  const auto pasteLambda = [this] {
    const std::u16string text = u"\u03bb";
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // Room for the one UTF-16 character plus the terminating NUL. Once SetClipboardData succeeds,
    // the clipboard owns the memory.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(char16_t));
    memcpy(GlobalLock(g), text.c_str(), (text.size() + 1) * sizeof(char16_t));
    GlobalUnlock(g);
    SetClipboardData(CF_UNICODETEXT, g);
    CloseClipboard();
    Command(ID_QUVO_PASTE);
  };
  const auto glyph = [this] {
    // Opens the special-character dialog only when it is not already shown, so repeated calls
    // reuse it.
    if (!m_editor.m_dlgSymbol.IsWindowVisible()) Command(ID_QUVO_SHOW_SYMBOLS);
    ui::ClickCenter(::GetDlgItem(m_editor.m_dlgSymbol.m_hWnd, 11581));  // lambda
    ui::PumpMessages();
  };
  const auto omega = [this] {
    CToolBar& bar = m_editor.GetFirstToolBar();
    CRect r;
    // Finds the symbol font button on the first toolbar and clicks its centre; each click switches
    // the symbol font.
    bar.GetItemRect(bar.CommandToIndex(ID_QUVO_SYMBOLFONT), &r);
    ui::Click(bar.GetSafeHwnd(), r.CenterPoint().x, r.CenterPoint().y);
  };
  struct Case {
    const char* rule;
    // Every case starts with the caret at 2, behind "a " of "a b".
    std::function<void()> act;  // at the caret behind "a " of "a b"
    const char* needle;         // in the text afterwards
    const char* symbolRuns;     // see SymbolRuns; every other run is in Times New Roman 12 pt
  };
  const Case cases[] = {
      {"a typed Greek letter, then Latin letters",
       [&] {
         // WM_UNICHAR with U+03BB types a single Greek letter.
         Ctrl().SendMessage(WM_UNICHAR, 0x03BB, 1);
         ui::TypeText(" = x");
       },
       "a l = xb", "l"},
      {"a pasted single Greek letter, then Latin letters",
       [&] {
         pasteLambda();
         ui::TypeText(" = x/2");
       },
       "a l = x/2b", "l"},
      {"a glyph of the special-character dialog, then Latin letters",
       [&] {
         glyph();
         ui::TypeText(" = x");
       },
       "a l = xb", "l:28"},
      {"three glyphs in a row, the caret put behind each again, keep the text's height, 2 pt larger each",
       [&] {
         for (int i = 0; i < 3; ++i) {
           glyph();
           long start = 0, end = 0;
           Ctrl().GetSel(start, end);
           // Setting the selection again to where it already is stands for a click behind the
           // glyph, before the next glyph is clicked.
           Ctrl().SetSel(start, end);  // as a click behind the glyph puts it
         }
         ui::TypeText("x");
       },
       "a lllxb", "lll:28"},
      {"the symbol font button, then Latin letters once it is off",
       [&] {
         // The button is switched on, one letter is typed, then the button is switched off, so the
         // following "x" must be in the text font.
         omega();
         ui::TypeText("l");
         omega();
         ui::TypeText("x");
       },
       "a lxb", "l"},
      {"a page break behind a Greek letter", [&] { pasteLambda(), Command(ID_QUVO_PAGE_BREAK); },
       "a l[Seitenumbruch]b", "l"},
      {"the takeover protocol behind a Greek letter", [&] { pasteLambda(), m_editor.InsertTakeoverProtocol(); },
       "a l/*", "l"},
      {"database values behind a Greek letter",
       [&] {
         pasteLambda();
         ScriptDatabaseDialog("Profile\\IPE\\IPE 200", {"h"});
         Command(ID_QUVO_DATABASE_TABLE);
       },
       "IPE 200", "l"},
      {"an imported document behind a Greek letter",
       [&] {
         pasteLambda();
         // Picks the source file in the file dialog and confirms with OK.
         ui::PushModalScript(ui::ModalScript().Do(Pick("Quelle.qxx")).Click(IDOK));
         m_editor.InsertDocument(0);
       },
       "a lc = 2", "l"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Each case loads a fresh sheet, gives the control focus and puts the caret back at 2.
    Load(TimesSheet("a b"));
    Ctrl().SetFocus();
    Ctrl().SetSel(2, 2);
    c.act();
    EXPECT_NE(Text().find(c.needle), std::string::npos) << Text();
    const richedit::RichDocument& doc = *ui::RichEditDocument(Ctrl().GetSafeHwnd());
    EXPECT_EQ(SymbolRuns(doc), c.symbolRuns);
    // Every run outside the symbol font must use exactly one font: the text's own face and height.
    EXPECT_EQ(TextFonts(doc), "Times New Roman 24");
    // The dialog is destroyed after each case, so the next glyph opens a fresh one.
    if (m_editor.m_dlgSymbol.GetSafeHwnd()) m_editor.m_dlgSymbol.DestroyWindow();
  }
  // No case may bring up a message box.
  EXPECT_EQ(Boxes(), std::vector<std::string>{});
  // Resets both settings so the next test does not inherit them.
  SetQuvoSetting("ltHide", nullptr);
  SetQuvoSetting("symbolH", nullptr);
}

}  // namespace
}  // namespace editortest
