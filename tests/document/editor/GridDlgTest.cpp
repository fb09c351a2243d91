// The table dialog: the table drawn in the graph, borders dragged and columns changed through the graph's
// mouse events and context menu, width and count changes, table templates saved and loaded (hostile ones
// ignored), and the rows handed back on OK.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/QuvoSubData.h"
#include "document/editor/QuvoGridDlg.h"
#include "platform/plotvane/Model2D.h"
#include "platform/plotvane/PlotWindow.h"
#include "platform/plotvane/Render2D.h"
#include "platform/qxdom/qxdom.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/uiplat.h"
#include "platform/win/shlobj.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/FindDialogIds.h"
#include "tests/document/editor/DialogPictures.h"
#include "tests/support/TempDir.h"

namespace {

using CRow = CQuvoGridDlg::CRow;
using Edges = std::vector<std::vector<int>>;

// The edges are the cells' right edges, in twips, measured from the table's left side. The texts
// are "c0", "c1", and so on. A start of -1 also gives an end of -1; any other start gets end start
// + 10.
CRow Row(const std::vector<int>& edges, int start = -1) {
  CRow row;
  row.cellCount = static_cast<int>(edges.size());
  for (size_t i = 0; i < edges.size(); ++i) {
    row.cellEdges.Add(edges[i]);
    row.cellTexts.Add(CString("c") + std::to_string(i).c_str());
  }
  row.start = start;
  row.end = start < 0 ? -1 : start + 10;
  return row;
}

// Replaces all rows of the dialog with rows built from the given edges.
void SetRows(CQuvoGridDlg& dlg, const Edges& rows) {
  dlg.m_rows.RemoveAll();
  for (const std::vector<int>& edges : rows) dlg.m_rows.Add(Row(edges));
}

// "1000,2000" per row, "x" behind a row marked for removal; the cell count must match the edges.
std::vector<std::string> Show(const CQuvoGridDlg& dlg) {
  std::vector<std::string> out;
  for (INT_PTR r = 0; r < dlg.m_rows.GetSize(); ++r) {
    const CRow& row = dlg.m_rows[r];
    std::string s;
    for (INT_PTR i = 0; i < row.cellEdges.GetSize(); ++i) s += (i ? "," : "") + std::to_string(row.cellEdges[i]);
    // An inconsistent row gets " count cells/texts" appended, so it can never equal an expected
    // string made of edges alone.
    if (row.cellCount != row.cellEdges.GetSize() || row.cellTexts.GetSize() != row.cellEdges.GetSize())
      s += " count " + std::to_string(row.cellCount) + "/" + std::to_string(row.cellTexts.GetSize());
    out.push_back(s + (row.deleted ? "x" : ""));
  }
  return out;
}

std::vector<std::string> Texts(const CRow& row) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < row.cellTexts.GetSize(); ++i) out.push_back(row.cellTexts[i].str());
  return out;
}

// Takes the logged message box texts and clears the log, so each call sees only the boxes shown
// since the previous call.
std::vector<std::string> Boxes() {
  std::vector<std::string> out;
  for (const winplat::MessageBoxRecord& r : winplat::GetMessageBoxLog()) out.push_back(r.text);
  winplat::ClearMessageBoxLog();
  return out;
}

class COwnerWnd : public CWnd {
 public:
  BOOL Make() {
    return CreateEx(0, AfxRegisterWndClass(0), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 900, 600, nullptr,
                    nullptr);
  }
};

class GridDlgTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::ResetForTests();
    winplat::SetMessageBoxEcho(false);
    winplat::ClearMessageBoxLog();
    // Points the main module path and the common application data folder into the temporary
    // directory, and creates the template folder there, so that saved and loaded templates live in
    // that directory.
    winplat::SetMainModulePathForTests(dir_.Win("bin\\tragon2005.exe").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, dir_.Win("common").c_str());
    dir_.MakeFolder("common/orvan/vorlagen/Tabellenvorlagen");
    ASSERT_TRUE(owner_.Make());
  }
  void TearDown() override {
    EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
    owner_.DestroyWindow();
    ui::ResetForTests();
  }
  // Runs the dialog on the rows; the steps see it open and the last one closes it.
  INT_PTR Run(CQuvoGridDlg& dlg, ui::ModalScript script) {
    // Each run checks for the caption "Tabelle".
    script.expect = "Tabelle";
    ui::PushModalScript(script);
    return dlg.DoModal();
  }
  // The plot control's model, whose elements the tests count by object id.
  static plotvane::Model2D& Graph(HWND dialog) {
    return *plotvane::ModelOf2D(GetDlgItem(dialog, IDC_QUVO_GRID_PLOT));
  }
  // Reads at most 255 characters of the control's text.
  static std::string Text(HWND dialog, int id) {
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
  // The client point of a world point of the graph.
  static POINT At(HWND dialog, double wx, double wy) {
    HWND graph = GetDlgItem(dialog, IDC_QUVO_GRID_PLOT);
    RECT r;
    GetClientRect(graph, &r);
    // The mapping depends on the graph's current client size, so it is computed fresh on each
    // call; rounding gives the nearest pixel.
    const plotvane::PointD p = plotvane::MappingOf(Graph(dialog), r.right, r.bottom).ToDevice(wx, wy);
    return {static_cast<LONG>(std::lround(p.x)), static_cast<LONG>(std::lround(p.y))};
  }
  // Pixels per world unit. The world unit here is the centimetre, as the drag's conversion dx /
  // 2.54 * 1440 to twips shows.
  static double Scale(HWND dialog) {
    HWND graph = GetDlgItem(dialog, IDC_QUVO_GRID_PLOT);
    RECT r;
    GetClientRect(graph, &r);
    return plotvane::MappingOf(Graph(dialog), r.right, r.bottom).scale;
  }

  quvotest::TempDir dir_{"quvo-griddlg"};
  COwnerWnd owner_;
};

// The default table template of a new table: 2 rows of 7 columns.
TEST_F(GridDlgTest, TheDefaultTemplateIsDrawnAsTwoRowsOfSevenColumns) {
  CQuvoGridDlg dlg(&owner_);
  const CTableProp defaults;
  int edge = 0;
  std::vector<int> edges;
  // The template stores column widths, and the rows store cumulative right edges, so each edge is
  // the sum of the widths up to it.
  for (INT_PTR i = 0; i < defaults.m_colWidths.GetSize(); ++i) edges.push_back(edge += defaults.m_colWidths[i]);
  SetRows(dlg, {edges, edges});
  const INT_PTR result = Run(dlg, ui::ModalScript().Do([&](HWND d) {
    EXPECT_EQ(Text(d, IDC_QUVO_GRID_ROWS), "2");
    EXPECT_EQ(Text(d, IDC_QUVO_GRID_COLUMNS), "7");
    EXPECT_EQ(Text(d, IDC_QUVO_GRID_WIDTH_LABEL), "Aktuell: 15.9 cm ändern auf:");
    EXPECT_EQ(Text(d, IDC_QUVO_GRID_WIDTH), "16");
    EXPECT_EQ(Text(d, IDC_QUVO_GRID_MODE), "Alle gleichmäßig");
    // Objects: 1..7 the columns, 8..13 the movable borders, 14..17 the frame, 18 the grid lines.
    std::map<int, int> elements, movable;
    int dimensions = 0;
    for (const plotvane::Element2D& e : Graph(d).Elements()) {
      ++elements[e.objectId];
      // objectMode 3 marks the movable elements; each border has six of them.
      if (e.objectMode == 3) ++movable[e.objectId];
      if (e.kind == plotvane::Element2D::Kind::Dimension) ++dimensions;
    }
    EXPECT_EQ(dimensions, 8);  // one per column and the whole width
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(elements[k], 3) << "column " << k;  // mark, circle, rectangle
    for (int k = 8; k <= 13; ++k) EXPECT_EQ(movable[k], 6) << "border " << k;  // handle and double arrow
    for (int k = 14; k <= 17; ++k) EXPECT_EQ(elements[k], 1) << "frame " << k;
    EXPECT_EQ(elements[18], 1 + 6);  // one row line, six column lines
    const ui::Rendering r = dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, 
        d, "griddlg", {"Gesamtbreite", "Aktuell: 15.9 cm", "Anzahl Zeilen:", "Als Vorlage speichern", "Einfügen"});
    // The graph shows the black frame of the table.
    HWND graph = GetDlgItem(d, IDC_QUVO_GRID_PLOT);
    RECT g;
    GetWindowRect(graph, &g);
    // Maps the graph's screen rectangle into dialog coordinates, so it can be scanned in the
    // dialog's rendering.
    MapWindowPoints(nullptr, d, reinterpret_cast<POINT*>(&g), 2);
    int dark = 0;
    for (int y = g.top; y < g.bottom; ++y)
      for (int x = g.left; x < g.right; ++x) dark += r.PixelAt(x, y) == RGB(0, 0, 0);
    // Counts black pixels inside the graph.
    EXPECT_GT(dark, 200);
  }).Click(IDOK));
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(dlg.m_rows.GetSize(), 2);
}

// The user drags a border handle, selects a column and chooses from the graph's context menu.
TEST_F(GridDlgTest, BordersAndColumnsChangeThroughTheGraph) {
  CQuvoGridDlg dlg(&owner_);
  // Three columns of 1440 twips (2.54 cm) each, so the table is 7.62 cm wide and the first border
  // lies at 2.54 cm.
  SetRows(dlg, {{1440, 2880, 4320}, {1440, 2880, 4320}});
  int moved = 0;
  Run(dlg, ui::ModalScript()
               .Do([&](HWND d) {
                 HWND graph = GetDlgItem(d, IDC_QUVO_GRID_PLOT);
                 // The border of column 1 (object 4) at x = 2.54 cm: its handle below the table.
                 const double h = 7.62 * 0.125;
                 const POINT from = At(d, 2.54, -0.25 * h);
                 const int pixels = 20;
                 // Posted rather than sent, so all four reach the graph in order once the queue is
                 // pumped.
                 PostMessage(graph, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
                 PostMessage(graph, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + pixels / 2, from.y));
                 PostMessage(graph, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + pixels, from.y));
                 PostMessage(graph, WM_LBUTTONUP, 0, MAKELPARAM(from.x + pixels, from.y));
                 // The drag in centimetres for 20 pixels, converted below to twips at 1440 per
                 // 2.54 cm and rounded.
                 const double dx = pixels / Scale(d);
                 ui::PumpMessages();
                 moved = static_cast<int>(dx / 2.54 * 1440 + 0.5);
                 EXPECT_EQ(dlg.m_iSelected, 4);
               })
               .Do([&](HWND d) {
                 EXPECT_GT(moved, 0);
                 // The border moved by the same amount in both rows.
                 const std::string edge = std::to_string(1440 + moved);
                 EXPECT_EQ(Show(dlg), (std::vector<std::string>{edge + ",2880,4320", edge + ",2880,4320"}));
                 // Column 1: a click inside it, then its context menu.
                 HWND graph = GetDlgItem(d, IDC_QUVO_GRID_PLOT);
                 // Inside column 1, halfway to its border.
                 const POINT in = At(d, 1.27, 0.5);
                 ui::Click(graph, in.x, in.y);
                 EXPECT_EQ(dlg.m_iSelected, 1);
                 // Queued before the right click, so the menu that click opens takes this choice.
                 // Its entries can be read afterwards through LastTrackedMenu.
                 ui::PushMenuChoice(1 + 3000);
                 ui::RightClick(graph, in.x, in.y);
                 ui::PumpMessages();
                 std::vector<std::string> entries;
                 for (const ui::MenuItemView& m : ui::LastTrackedMenu()) entries.push_back(m.text);
                 EXPECT_EQ(entries, (std::vector<std::string>{"Spalte löschen", "Spalte einfügen LINKS",
                                                              "Spalte einfügen RECHTS"}));
                 // A column was added at the left of column 1. With e = 1440 + moved, the new
                 // first edge is e - e / 2, the left half rounded up, and the three old edges
                 // follow.
                 EXPECT_EQ(Show(dlg)[0], std::to_string(1440 + moved - (1440 + moved) / 2) + "," + edge + ",2880,4320");
                 EXPECT_EQ(Text(d, IDC_QUVO_GRID_COLUMNS), "4");
                 EXPECT_EQ(Texts(dlg.m_rows[1]), (std::vector<std::string>{"c0", "", "c1", "c2"}));
               })
               .Click(IDCANCEL));
}

// One table operation on fresh rows: its return value and the rows afterwards.
struct OpCase {
  const char* rule;
  Edges rows;
  std::function<BOOL(CQuvoGridDlg&)> op;
  BOOL done;
  std::vector<std::string> after;
};

// Width 2.54 cm is 1440 twips. "All evenly" scales every row by 1440/2000 = 0.72, so 1000 becomes
// 720 and 500 becomes 360. "First column" shifts every edge by 1440 - 2000 = -560, so 1000 becomes
// 440. "Last column" moves only the last edge, to 1440. A new column is 1 cm = 567 twips wide, so
// 3000 is followed by 3567 and 4134. MoveBorder counts edges from 0; DeleteColumn and InsertColumn
// count columns from 1.
TEST_F(GridDlgTest, TableOperations) {
  auto move = [](int edge, int twips) { return [=](CQuvoGridDlg& d) { return d.MoveBorder(edge, twips); }; };
  auto del = [](int column) { return [=](CQuvoGridDlg& d) { return d.DeleteColumn(column); }; };
  auto ins = [](int column, BOOL right) { return [=](CQuvoGridDlg& d) { return d.InsertColumn(column, right); }; };
  auto width = [](double cm, int mode) { return [=](CQuvoGridDlg& d) { return d.ChangeTotalWidth(cm, mode); }; };
  auto counts = [](int rows, int cols) { return [=](CQuvoGridDlg& d) { return d.ChangeCounts(rows, cols); }; };
  const int even = CQuvoGridDlg::MODE_EVEN, first = CQuvoGridDlg::MODE_FIRST, last = CQuvoGridDlg::MODE_LAST;
  const OpCase cases[] = {
      {"drag: the edge moves in every row", {{1000, 2000, 3000}, {1000, 2000, 3000}}, move(0, 300), TRUE,
       {"1300,2000,3000", "1300,2000,3000"}},
      {"drag: past the right neighbour is ignored", {{1000, 2000, 3000}}, move(0, 1001), FALSE, {"1000,2000,3000"}},
      {"drag: the first edge below 0 is ignored", {{1000, 2000, 3000}}, move(0, -1001), FALSE, {"1000,2000,3000"}},
      {"drag: valid in the first row only, applied to none", {{1000, 2000, 3000}, {1000, 1100, 3000}}, move(0, 300),
       FALSE, {"1000,2000,3000", "1000,1100,3000"}},
      {"drag: a row without the border is skipped", {{1000, 2000, 3000}, {1500}}, move(0, 300), TRUE,
       {"1300,2000,3000", "1500"}},
      {"drag: the last edge is no border", {{1000, 2000}}, move(1, 100), FALSE, {"1000,2000"}},
      {"delete column 1: column 2 starts at the left edge", {{1000, 2000, 3000}}, del(1), TRUE, {"2000,3000"}},
      {"delete the last column: the table narrows", {{1000, 2000, 3000}}, del(3), TRUE, {"1000,2000"}},
      {"the only column is never deleted", {{1000}}, del(1), FALSE, {"1000"}},
      {"delete: a row with fewer cells is skipped", {{1000, 2000, 3000}, {1500}}, del(3), TRUE, {"1000,2000", "1500"}},
      {"insert left of 1000: two halves of 500", {{1000, 2000}}, ins(1, FALSE), TRUE, {"500,1000,2000"}},
      {"insert left of 1001: the new left column takes 501", {{1001}}, ins(1, FALSE), TRUE, {"501,1001"}},
      {"insert right: the new half on the right", {{1000, 2000}}, ins(2, TRUE), TRUE, {"1000,1500,2000"}},
      {"insert: a row with fewer cells is skipped", {{1000, 2000}, {700}}, ins(2, FALSE), TRUE,
       {"1000,1500,2000", "700"}},
      {"width, all evenly: every row by the first row's width", {{1000, 2000}, {500, 1000}}, width(2.54, even), TRUE,
       {"720,1440", "360,720"}},
      {"width, first column: every edge moves", {{1000, 2000}}, width(2.54, first), TRUE, {"440,1440"}},
      {"width, last column: the last edge moves", {{1000, 2000}}, width(2.54, last), TRUE, {"1000,1440"}},
      {"width, first column too narrow: refused, earlier rows keep the change", {{1000, 2000}, {600, 2000}},
       width(2.54, first), FALSE, {"440,1440", "600,2000"}},
      {"width, last column too narrow: refused", {{1900, 2000}}, width(2.54, last), FALSE, {"1900,2000"}},
      {"width, last column of a one-column table: nothing", {{2000}}, width(2.54, last), FALSE, {"2000"}},
      {"width of a table 0 wide, all evenly: nothing", {{0, 0}}, width(2.54, even), FALSE, {"0,0"}},
      {"width of 0.1 cm or less: nothing", {{1000, 2000}}, width(0.1, even), FALSE, {"1000,2000"}},
      {"width beyond any page: nothing", {{1000, 2000}}, width(1e12, even), FALSE, {"1000,2000"}},
      {"fewer rows: the surplus marked for removal", {{1000}, {1000}, {1000}}, counts(1, 0), TRUE,
       {"1000", "1000x", "1000x"}},
      {"more rows: copies of the last row", {{1000}, {1000, 2000}}, counts(3, 0), TRUE,
       {"1000", "1000,2000", "1000,2000"}},
      {"more columns: 1 cm each behind the last edge", {{1000, 2000, 3000}}, counts(0, 5), TRUE,
       {"1000,2000,3000,3567,4134"}},
      {"columns wanted: each row's own count", {{1000, 2000, 3000}, {1000}}, counts(0, 2), TRUE,
       {"1000,2000", "1000,1567"}},
      {"negative counts: nothing", {{1000}}, counts(-1, 2), FALSE, {"1000"}},
      {"absurd counts: nothing", {{1000}}, counts(1000000, 0), FALSE, {"1000"}},
      {"more than 63 columns: nothing", {{1000}}, counts(0, 64), FALSE, {"1000"}},
      {"a table without rows: nothing", {}, counts(2, 2), FALSE, {}},
  };
  // Each case runs on a new dialog, so no row survives from the case before.
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.rule);
    CQuvoGridDlg dlg(&owner_);
    SetRows(dlg, c.rows);
    EXPECT_EQ(c.op(dlg), c.done);
    EXPECT_EQ(Show(dlg), c.after);
  }
  // Only the two refused "too narrow" width cases show a box, one each, in case order.
  EXPECT_EQ(Boxes(), (std::vector<std::string>{"Die erste Spalte ist zu schmal für die gewünschte Änderung",
                                               "Die letzte Spalte ist zu schmal für die gewünschte Änderung"}));
}

// Rows marked for removal keep their texts and come back; rows added here and then marked never reach the
// caller, the others keep their order.
TEST_F(GridDlgTest, RowsHandedBackOnOk) {
  CQuvoGridDlg dlg(&owner_);
  // Two rows with starts 0 and 50; rows added in the dialog get start -1.
  dlg.m_rows.Add(Row({1000, 2000}, 0));
  dlg.m_rows.Add(Row({1000, 2000}, 50));
  // Setting 5 adds three rows, and setting 1 marks four rows for removal. Setting 3 then unmarks
  // the first two of those again. OK drops the two still marked, which were both added here.
  Run(dlg, ui::ModalScript()
               .SetText(IDC_QUVO_GRID_ROWS, "5")
               .Click(IDC_QUVO_GRID_APPLY_COUNTS)
               .SetText(IDC_QUVO_GRID_ROWS, "1")
               .Click(IDC_QUVO_GRID_APPLY_COUNTS)
               .Do([&](HWND d) {
                 EXPECT_EQ(Text(d, IDC_QUVO_GRID_ROWS), "1");
                 EXPECT_EQ(Show(dlg), (std::vector<std::string>{"1000,2000", "1000,2000x", "1000,2000x", "1000,2000x",
                                                                "1000,2000x"}));
               })
               .SetText(IDC_QUVO_GRID_ROWS, "3")
               .Click(IDC_QUVO_GRID_APPLY_COUNTS)
               .Click(IDOK));
  // Five rows before OK, three after.
  ASSERT_EQ(dlg.m_rows.GetSize(), 3);
  EXPECT_EQ(dlg.m_rows[1].start, 50);
  EXPECT_FALSE(dlg.m_rows[1].deleted);
  EXPECT_EQ(Texts(dlg.m_rows[1]), (std::vector<std::string>{"c0", "c1"}));  // back with its texts
  EXPECT_EQ(dlg.m_rows[2].start, -1);
  // Each cell of an added row holds a single space.
  EXPECT_EQ(Texts(dlg.m_rows[2]), (std::vector<std::string>{" ", " "}));
}

// The template of a three-column table is saved and loaded into a table of another layout.
TEST_F(GridDlgTest, TemplateSavedAndLoaded) {
  const std::string file = dir_.Win("common\\orvan\\vorlagen\\Tabellenvorlagen\\drei.ttp");
  // The file dialog runs inside the table dialog: scripts in the order the dialogs open.
  CQuvoGridDlg save(&owner_);
  // With edges 2000, 5000 and 6000, the stored widths are their differences (2000, 3000, 1000),
  // and nWidth is the last edge.
  SetRows(save, {{2000, 5000, 6000}, {2000, 5000, 6000}, {2000, 5000, 6000}});
  ui::PushModalScript(ui::ModalScript{"Tabelle", {}}.Click(IDC_QUVO_GRID_SAVE).Click(IDCANCEL));
  ui::PushModalScript(ui::ModalScript().SetText(kFileDlgName, "drei").Click(IDOK));
  save.DoModal();
  HQXDOC doc = QXDOM_OpenDoc(file.c_str());
  ASSERT_NE(doc, nullptr);
  HQXELEM table = QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "table");
  ASSERT_NE(table, nullptr);
  std::vector<int> stored;
  for (const char* a : {"nCol", "nRow", "nWidth", "colWidth_0", "colWidth_1", "colWidth_2", "numOfDefaultText"})
    stored.push_back(QXDOM_GetInt(table, a));
  // nRow counts the three rows. numOfDefaultText is 0, so no cell texts were saved.
  EXPECT_EQ(stored, (std::vector<int>{3, 3, 6000, 2000, 3000, 1000, 0}));
  QXDOM_CloseDoc(doc);

  // Saving over it asks first; No keeps the file.
  const std::string before = quvotest::ReadHostFile(dir_.Host("common/orvan/vorlagen/Tabellenvorlagen/drei.ttp"));
  CQuvoGridDlg again(&owner_);
  SetRows(again, {{100, 200}});
  // The answer to the overwrite question.
  winplat::PushMessageBoxAnswer(IDNO);
  ui::PushModalScript(ui::ModalScript{"Tabelle", {}}.Click(IDC_QUVO_GRID_SAVE).Click(IDCANCEL));
  ui::PushModalScript(ui::ModalScript().SetText(kFileDlgName, "drei").Click(IDOK));
  again.DoModal();
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Die angegebene Datei existiert bereits. Überschreiben?"});
  // The file is byte for byte the one saved before.
  EXPECT_EQ(quvotest::ReadHostFile(dir_.Host("common/orvan/vorlagen/Tabellenvorlagen/drei.ttp")), before);

  CQuvoGridDlg load(&owner_);
  // Rows of one and two cells, with the second cell's text emptied.
  SetRows(load, {{500}, {500, 900}});
  load.m_rows[1].cellTexts[1] = "";
  ui::PushModalScript(ui::ModalScript{"Tabelle", {}}
                          .Click(IDC_QUVO_GRID_LOAD)
                          .Do([](HWND d) { EXPECT_EQ(Text(d, IDC_QUVO_GRID_COLUMNS), "3"); })
                          .Click(IDOK));
  ui::PushModalScript(ui::ModalScript().SetText(kFileDlgName, "drei").Click(IDOK));
  load.DoModal();
  // Each row takes the template's edges, and the row count stays at 2 although the template holds
  // 3 rows.
  EXPECT_EQ(Show(load), (std::vector<std::string>{"2000,5000,6000", "2000,5000,6000"}));
  // "c0" is kept. The emptied text and the added third one both come back as a single space.
  EXPECT_EQ(Texts(load.m_rows[1]), (std::vector<std::string>{"c0", " ", " "}));
}

// A template that is no sound table is ignored, in a file as in a stored document part.
TEST_F(GridDlgTest, HostileTemplatesChangeNothing) {
  struct Case {
    const char* rule;
    std::function<void(HQXELEM)> fill;  // the "table" element; null: the file is the bytes below
    const char* bytes;
  } cases[] = {
      {"not XML", nullptr, "nCol=3 colWidth_0=100"},
      {"truncated", nullptr, "<?xml version=\"1.0\"?><root><table nCol=\"1\" nRow=\"1\" colWidth_0=\"1"},
      {"no table element", [](HQXELEM) {}, nullptr},
      {"no column", [](HQXELEM t) { QXDOM_SetInt(t, "nCol", 0); }, nullptr},
      {"64 columns",
       [](HQXELEM t) {
         // 64 columns, one more than ChangeCounts accepts.
         QXDOM_SetInt(t, "nCol", 64);
         for (int i = 0; i < 64; ++i) QXDOM_SetInt(t, ("colWidth_" + std::to_string(i)).c_str(), 100);
       },
       nullptr},
      {"a width of 0", [](HQXELEM t) { QXDOM_SetInt(t, "colWidth_1", 0); }, nullptr},
      {"a negative width", [](HQXELEM t) { QXDOM_SetInt(t, "colWidth_0", -100); }, nullptr},
      {"a missing width", [](HQXELEM t) { QXDOM_DeleteAttr(t, "colWidth_1"); }, nullptr},
      {"widths beyond any page", [](HQXELEM t) { QXDOM_SetInt(t, "colWidth_0", 2000000000); }, nullptr},
      {"no row", [](HQXELEM t) { QXDOM_SetInt(t, "nRow", 0); }, nullptr},
      {"absurd rows", [](HQXELEM t) { QXDOM_SetInt(t, "nRow", 2000000000); }, nullptr},
      {"absurd text count", [](HQXELEM t) { QXDOM_SetInt(t, "numOfDefaultText", 2000000000); }, nullptr},
      {"negative text count", [](HQXELEM t) { QXDOM_SetInt(t, "numOfDefaultText", -1); }, nullptr},
  };
  const std::string host = dir_.Host("common/orvan/vorlagen/Tabellenvorlagen/bad.ttp");
  const std::string win = dir_.Win("common\\orvan\\vorlagen\\Tabellenvorlagen\\bad.ttp");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // A sound two-column table, then the fault.
    auto sound = [](HQXELEM t) {
      QXDOM_SetInt(t, "nCol", 2);
      QXDOM_SetInt(t, "nRow", 2);
      // nWidth matches the sum of the two widths, 100 + 200.
      QXDOM_SetInt(t, "nWidth", 300);
      QXDOM_SetInt(t, "colWidth_0", 100);
      QXDOM_SetInt(t, "colWidth_1", 200);
      QXDOM_SetInt(t, "numOfDefaultText", 0);
    };
    // For the XML cases, the faulty element is written to the file and is also tried as a stored
    // part's "tableProp".
    if (c.fill) {
      HQXDOC doc = QXDOM_CreateDoc("bad");
      // That case writes the element as "other", so the file has no "table" element.
      const bool withTable = std::string(c.rule) != "no table element";
      HQXELEM t = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), withTable ? "table" : "other");
      sound(t);
      c.fill(t);
      ASSERT_TRUE(QXDOM_SaveDocAs(doc, win.c_str()));
      QXDOM_CloseDoc(doc);

      // The same element as a stored document part's template keeps the defaults.
      HQXDOC stored = QXDOM_CreateDoc("part");
      HQXELEM part = QXDOM_AddChildElement(QXDOM_GetRootElement(stored), "Quvo");
      HQXELEM prop = QXDOM_AddChildElement(part, "tableProp");
      sound(prop);
      c.fill(prop);
      CQuvoSubData data;
      data.LoadFromDom(part);
      // 7 columns is the default template's count, as the first test of this file shows. The
      // faulty template must leave it in place.
      if (withTable) {
        EXPECT_EQ(data.m_tableProp.m_nCol, 7);
        EXPECT_EQ(data.m_tableProp.m_colWidths.GetSize(), 7);
      }
      QXDOM_CloseDoc(stored);
    } else {
      // Raw bytes for the two cases that are not well-formed XML.
      quvotest::WriteHostFile(host, c.bytes);
    }
    CQuvoGridDlg dlg(&owner_);
    // A single two-column row, so an ignored template leaves the edges 500,900.
    SetRows(dlg, {{500, 900}});
    ui::PushModalScript(ui::ModalScript{"Tabelle", {}}.Click(IDC_QUVO_GRID_LOAD).Click(IDOK));
    ui::PushModalScript(ui::ModalScript().SetText(kFileDlgName, "bad").Click(IDOK));
    dlg.DoModal();
    EXPECT_EQ(Show(dlg), std::vector<std::string>{"500,900"});
    // The column count stays the one the rows had before loading.
    EXPECT_EQ(dlg.m_nColumns, 2);
  }
}

}  // namespace
