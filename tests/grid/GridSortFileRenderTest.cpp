// Sorting by a column, saving to a text file and loading it back, and the rendered grid.
#include <cstdlib>
#include <fstream>

#include "GridTestSupport.h"
#include "tests/support/TempDir.h"

namespace gridtest {
namespace {

// Collects the texts of one column from the first non-fixed row to the last, top to bottom.
std::vector<std::string> Column(CGridCtrl* g, int col) {
  std::vector<std::string> out;
  for (int r = g->GetFixedRowCount(); r < g->GetRowCount(); ++r) out.push_back(g->GetItemText(r, col).GetString());
  return out;
}

TEST_F(GridTest, SortingComparesTextsOrNumbersInEitherDirection) {
  struct Case {
    const char* name;
    PFNLVCOMPARE compare;
    BOOL ascending;
    std::vector<std::string> want;
  };
  // Compared as texts, "10" < "100" < "9" character by character; compared as numbers, 9 < 10 <
  // 100.
  const Case cases[] = {
      {"text ascending", CGridCtrl::CompareCellTexts, TRUE, {"10", "100", "9"}},
      {"text descending", CGridCtrl::CompareCellTexts, FALSE, {"9", "100", "10"}},
      {"numbers ascending", CGridCtrl::CompareCellNumbers, TRUE, {"9", "10", "100"}},
      {"numbers descending", CGridCtrl::CompareCellNumbers, FALSE, {"100", "10", "9"}},
  };
  for (const Case& c : cases) {
    CGridCtrl* g = MakeGrid(4, 3);
    const char* vals[] = {"10", "9", "100"};
    for (int r = 0; r < 3; ++r) {
      g->SetItemText(r + 1, 1, vals[r]);
      // Column 2 repeats the value after "row", so the check below shows that whole rows moved
      // together.
      g->SetItemText(r + 1, 2, (std::string("row") + vals[r]).c_str());
    }
    // A focus set before sorting must be gone afterwards, with no selection left.
    ClickCell(2, 2);
    ASSERT_TRUE(g->SortItems(c.compare, 1, c.ascending));
    EXPECT_EQ(Column(g, 1), c.want) << c.name;
    for (int r = 1; r < 4; ++r) EXPECT_EQ(Text(r, 2), "row" + Text(r, 1)) << c.name;  // whole rows move
    EXPECT_FALSE(g->IsValid(g->GetFocusCell())) << c.name;
    EXPECT_EQ(g->GetSelectedCount(), 0) << c.name;
    EXPECT_EQ(Text(0, 1), "r0c1") << c.name;  // the heading row stays
  }
}

TEST_F(GridTest, HeadingClicksSortAndFlipTheDirection) {
  CGridCtrl* g = MakeGrid(6, 3);
  g->SetHeaderSort(TRUE);
  const char* vals[] = {"d", "b", "e", "a", "c"};
  for (int r = 0; r < 5; ++r) g->SetItemText(r + 1, 1, vals[r]);
  // With header sorting on, the first heading click sorts ascending and a second click on the same
  // column flips to descending.
  ClickCell(0, 1);
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  ClickCell(0, 1);
  EXPECT_EQ(Column(g, 1), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
  EXPECT_FALSE(g->GetSortAscending());
  // Clicking another column starts ascending again and makes that column the sort column.
  ClickCell(0, 2);
  EXPECT_TRUE(g->GetSortAscending());
  EXPECT_EQ(g->GetSortColumn(), 2);
}

TEST_F(GridTest, SortingManyEqualAndOrderedRowsKeepsEveryRow) {
  // One fixed row, no fixed column and no preset texts; rows 1 to 2000 are sorted.
  CGridCtrl* g = MakeGrid(2001, 2, 1, 0, false);
  // Every third row gets "same", giving 2000 / 3 = 666 equal keys among the numbered texts.
  for (int r = 1; r < 2001; ++r) g->SetItemText(r, 0, r % 3 == 0 ? "same" : std::to_string(r).c_str());
  ASSERT_TRUE(g->SortItems(CGridCtrl::CompareCellTexts, 0, TRUE));
  std::vector<std::string> col = Column(g, 0);
  EXPECT_TRUE(std::is_sorted(col.begin(), col.end()));
  EXPECT_EQ(std::count(col.begin(), col.end(), "same"), 666);
}

TEST_F(GridTest, SavedGridLoadsBackWithTheSameTexts) {
  quvotest::TempDir dir("grid");
  CGridCtrl* g = MakeGrid(4, 3, 1, 0);
  g->SetItemText(2, 1, "");
  g->SetItemText(3, 2, "semi;colon");
  std::string file = dir.Win("grid.csv");  // the system's paths are Windows paths
  // The fixed heading row is saved like any other row: lines end in CR LF, an empty cell gives an
  // empty field, and the semicolon needs no quoting with a comma separator.
  ASSERT_TRUE(g->Save(file.c_str(), ','));
  EXPECT_EQ(dir.Read("grid.csv"), "r0c0,r0c1,r0c2\r\nr1c0,r1c1,r1c2\r\nr2c0,,r2c2\r\nr3c0,r3c1,semi;colon\r\n");
  CGridCtrl loaded;
  // A separate grid, id 101, loads the file and ends up with no fixed rows.
  ASSERT_TRUE(loaded.Create(CRect(0, 0, 300, 200), &owner, 101));
  ASSERT_TRUE(loaded.Load(file.c_str(), ','));
  ASSERT_EQ(loaded.GetRowCount(), 4);
  ASSERT_EQ(loaded.GetColumnCount(), 3);
  EXPECT_EQ(loaded.GetFixedRowCount(), 0);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(loaded.GetItemText(r, c), g->GetItemText(r, c)) << r << "," << c;
}

TEST_F(GridTest, LoadingReadsALastLineWithoutLineEndAndAMissingFileChangesNothing) {
  quvotest::TempDir dir("grid");
  // The file has three non-empty lines; the blank one is skipped, and the last has no line end.
  dir.Write("t.txt", "A;B\n1;2\n\n3;4");
  CGridCtrl* g = MakeGrid(3, 3);
  ASSERT_TRUE(g->Load(dir.Win("t.txt").c_str(), ';'));
  EXPECT_EQ(g->GetRowCount(), 3);
  EXPECT_EQ(Text(2, 0), "3");
  EXPECT_EQ(Text(2, 1), "4");
  // A missing file returns FALSE and leaves the earlier load in place: still three rows, with "B"
  // at (0,1).
  EXPECT_FALSE(g->Load(dir.Win("missing.txt").c_str(), ';'));
  EXPECT_EQ(g->GetRowCount(), 3);
  EXPECT_EQ(Text(0, 1), "B");
}

TEST_F(GridTest, AFileWithAMillionColumnsLoadsWhatTheGridHoldsAndSaysSo) {
  quvotest::TempDir dir("grid");
  std::string line;
  line.reserve(2000000);
  // One line of a million fields is 1 + 999999 * 2 = 1999999 characters, within the reserved two
  // million.
  for (int i = 0; i < 1000000; ++i) line += i ? ",c" : "c";
  dir.Write("wide.csv", line + "\n" + line + "\n");
  CGridCtrl* g = MakeGrid(2, 2);
  // Load reports FALSE yet keeps what fits: 0x7FFF columns and both rows, with the last kept
  // column, 0x7FFE, holding its "c".
  EXPECT_FALSE(g->Load(dir.Win("wide.csv").c_str(), ','));
  EXPECT_EQ(g->GetColumnCount(), 0x7FFF);
  EXPECT_EQ(g->GetRowCount(), 2);
  EXPECT_EQ(Text(1, 0x7FFE), "c");
}

// Whether a rectangle of the picture holds ink: a pixel far from the background colour (text is smoothed).
bool HasInk(const ui::Rendering& pic, CRect r, COLORREF background) {
  // Both loops include r.right and r.bottom. The distance sums the three channel differences, from
  // 0 to 765; against white, a grey of (180,180,180) gives 3 * 75 = 225, over 200, so it counts as
  // ink.
  for (int y = r.top; y <= r.bottom; ++y)
    for (int x = r.left; x <= r.right; ++x) {
      COLORREF p = pic.PixelAt(x, y);
      int d = std::abs(GetRValue(p) - GetRValue(background)) + std::abs(GetGValue(p) - GetGValue(background)) +
              std::abs(GetBValue(p) - GetBValue(background));
      if (d > 200) return true;
    }
  return false;
}

TEST_F(GridTest, TheRenderedGridShowsItsTextsHeadingsSelectionAndFocusFrame) {
  CGridCtrl* g = MakeGrid(6, 4);
  for (int c = 0; c < 4; ++c) g->SetColumnWidth(c, 80);
  for (int r = 0; r < 6; ++r) g->SetRowHeight(r, 22);
  g->SetItemText(0, 1, "Name");
  g->SetItemText(2, 2, "Beam 1");
  g->SetItemText(4, 2, "");
  // Shift selects (3,1) to (3,3); the Ctrl-click then adds (2,2) and moves the focus there.
  ClickCell(3, 1);
  ClickCell(3, 3, MK_SHIFT);
  ClickCell(2, 2, MK_CONTROL);
  CRect name, sel, focus, empty;
  ASSERT_TRUE(g->GetCellRect(0, 1, &name));
  ASSERT_TRUE(g->GetCellRect(2, 2, &focus));
  ASSERT_TRUE(g->GetCellRect(3, 1, &sel));
  ASSERT_TRUE(g->GetCellRect(4, 2, &empty));

  // Through the off-screen buffer: the pixels.
  ui::Rendering pic = ui::RenderWindow(g->GetSafeHwnd());
  ASSERT_TRUE(ui::SavePng(pic, std::string(GRID_ARTIFACT_DIR) + "/grid.png"));
  // Near the bottom left of a selected cell, inside its edges, the fill is the system highlight
  // colour.
  EXPECT_EQ(pic.PixelAt(sel.left + 3, sel.bottom - 2), ::GetSysColor(COLOR_HIGHLIGHT));
  // The focus cell is selected too (Ctrl-click): highlighted, framed in the highlight text colour.
  EXPECT_EQ(pic.PixelAt(focus.left + 1, (focus.top + focus.bottom) / 2), ::GetSysColor(COLOR_HIGHLIGHTTEXT));
  EXPECT_EQ(pic.PixelAt(focus.right - 1, (focus.top + focus.bottom) / 2), ::GetSysColor(COLOR_HIGHLIGHTTEXT));
  // Headings are filled with the button face colour.
  EXPECT_EQ(pic.PixelAt(name.left + 3, name.bottom - 3), ::GetSysColor(COLOR_BTNFACE));
  EXPECT_EQ(pic.PixelAt(focus.left + 6, focus.top + 4), ::GetSysColor(COLOR_HIGHLIGHT));
  CRect inner = empty;
  // Shrinking by 2 keeps the check two pixels clear of the cell's edges.
  inner.DeflateRect(2, 2);
  EXPECT_FALSE(HasInk(pic, inner, ::GetSysColor(COLOR_WINDOW)));  // an empty cell shows no ink
  inner = focus;
  inner.DeflateRect(4, 4);
  EXPECT_TRUE(HasInk(pic, inner, ::GetSysColor(COLOR_HIGHLIGHT)));  // its text does
  EXPECT_TRUE(HasInk(pic, CRect(sel.left + 2, sel.top + 2, sel.right - 2, sel.bottom - 2),
                     ::GetSysColor(COLOR_HIGHLIGHT)));

  // Focused but not selected: the cell's own background and a frame in its text colour.
  g->SetSelectedRange(-1, -1, -1, -1);
  ASSERT_EQ(g->GetFocusCell(), CCellID(2, 2));
  pic = ui::RenderWindow(g->GetSafeHwnd());
  // The frame's left edge is black, the cell's text colour, while the inside shows the plain
  // window colour.
  EXPECT_EQ(pic.PixelAt(focus.left + 1, (focus.top + focus.bottom) / 2), RGB(0, 0, 0));
  EXPECT_EQ(pic.PixelAt(focus.left + 6, focus.top + 4), ::GetSysColor(COLOR_WINDOW));

  // Drawn directly: the texts and where they lie.
  g->SetDoubleBuffering(FALSE);
  pic = ui::RenderWindow(g->GetSafeHwnd());
  struct Want { const char* text; CRect cell; };
  for (const Want& w : {Want{"Name", name}, Want{"Beam 1", focus}, Want{"r3c1", sel}}) {
    const ui::Primitive* t = pic.FindText(w.text);
    ASSERT_NE(t, nullptr) << w.text;
    // One pixel right of the text's left edge, at mid-height, must fall inside the expected cell.
    EXPECT_TRUE(w.cell.PtInRect(CPoint(t->bounds.left + 1, (t->bounds.top + t->bounds.bottom) / 2))) << w.text;
  }
  EXPECT_NE(pic.FindText("r5c3"), nullptr);
}

TEST_F(GridTest, PaintingTouchesOnlyTheVisibleCells) {
  CGridCtrl* g = MakeGrid(2000, 20);
  g->SetDoubleBuffering(FALSE);
  ui::Rendering pic = ui::RenderWindow(g->GetSafeHwnd());
  CCellRange vis = g->GetVisibleCellRange();
  size_t texts = pic.Texts().size();
  // The visible range widened by one row and one column is the most texts the paint may draw.
  size_t shown = static_cast<size_t>((vis.GetMaxRow() - vis.GetMinRow() + 2) * (vis.GetMaxCol() - vis.GetMinCol() + 2));
  EXPECT_GT(texts, 20u);
  EXPECT_LE(texts, shown);
  // The far corner cell lies outside the 400 by 300 window and must not be drawn.
  EXPECT_EQ(pic.FindText("r1999c19"), nullptr);
}

}  // namespace
}  // namespace gridtest
