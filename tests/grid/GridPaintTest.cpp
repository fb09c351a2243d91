// Painting: the background areas, grid lines, hidden rows, redraw switching, system colours, the window font,
// scroll bars that come and go with the content, and single-cell redraws.
#include "GridTestSupport.h"

namespace gridtest {
namespace {

class PaintTest : public GridTest {
 protected:
  // A 4 x 3 grid of 60 x 20 cells, 180 by 80 pixels in all, with double buffering turned off.
  CGridCtrl* Small() {
    CGridCtrl* g = MakeGrid(4, 3);
    for (int c = 0; c < 3; ++c) g->SetColumnWidth(c, 60);
    for (int r = 0; r < 4; ++r) g->SetRowHeight(r, 20);
    g->SetDoubleBuffering(FALSE);
    return g;
  }
  // Counts grey grid lines at most one pixel thick across the chosen direction: at most one pixel
  // high for horizontal lines, one pixel wide for vertical ones.
  static int Lines(const ui::Rendering& pic, bool horizontal) {
    int n = 0;
    for (const ui::Primitive& p : pic.primitives)
      if (p.kind == ui::Primitive::Line && p.color == RGB(192, 192, 192) &&
          (horizontal ? p.bounds.bottom - p.bounds.top <= 1 : p.bounds.right - p.bounds.left <= 1))
        ++n;
    return n;
  }
};

TEST_F(PaintTest, AreasOutsideTheCellsShowTheGridBackgroundAndLinesStopAtTheCells) {
  CGridCtrl* g = Small();
  // Different colours for the grid background and the default cell, so a single pixel shows which
  // of the two painted it.
  g->SetGridBkColor(RGB(10, 200, 30));
  g->GetDefaultCell(FALSE, FALSE)->SetBackColour(RGB(250, 250, 200));
  struct Case { int style; bool horizontal, vertical; };
  for (const Case& c : {Case{GVL_NONE, false, false}, Case{GVL_HORZ, true, false}, Case{GVL_VERT, false, true},
                        Case{GVL_BOTH, true, true}}) {
    g->SetGridLines(c.style);
    ui::Rendering pic = ui::RenderWindow(g->GetSafeHwnd());
    EXPECT_EQ(Lines(pic, true) > 0, c.horizontal) << c.style;
    EXPECT_EQ(Lines(pic, false) > 0, c.vertical) << c.style;
    for (const ui::Primitive& p : pic.primitives)
      if (p.kind == ui::Primitive::Line && p.color == RGB(192, 192, 192)) {
        // Grid lines reach at most one pixel beyond the cells' total width and height.
        EXPECT_LE(p.bounds.right, g->GetTotalWidth() + 1) << c.style;
        EXPECT_LE(p.bounds.bottom, g->GetTotalHeight() + 1) << c.style;
      }
    // Right of and below the cells: the grid background; inside an unselected cell: the default background.
    EXPECT_EQ(pic.PixelAt(g->GetTotalWidth() + 10, 5), RGB(10, 200, 30));
    EXPECT_EQ(pic.PixelAt(5, g->GetTotalHeight() + 10), RGB(10, 200, 30));
    CRect cell;
    ASSERT_TRUE(g->GetCellRect(2, 2, &cell));
    // A point just inside the top-right corner of cell (2,2), clear of its lines, shows the
    // default cell background.
    EXPECT_EQ(pic.PixelAt(cell.right - 2, cell.top + 2), RGB(250, 250, 200));
  }
}

TEST_F(PaintTest, AHiddenRowIsNeverDrawnEvenWithTheFocus) {
  CGridCtrl* g = Small();
  // Row 2 gets the focus before it is hidden, so hiding wins over the focus.
  g->SetFocusCell(2, 1);
  g->SetRowHeight(2, 0);
  ui::Rendering pic = ui::RenderWindow(g->GetSafeHwnd());
  EXPECT_EQ(pic.FindText("r2c1"), nullptr);
  EXPECT_NE(pic.FindText("r3c1"), nullptr);
}

TEST_F(PaintTest, WithRedrawOffNothingIsPaintedAndSwitchingItOnRepaints) {
  CGridCtrl* g = Small();
  g->SetRedraw(FALSE);
  g->InsertRow("new");
  ui::Rendering pic = ui::RenderWindow(g->GetSafeHwnd());
  // While redraw is off, the new row and all the others produce no text at all.
  EXPECT_TRUE(pic.Texts().empty());
  // The second TRUE asks for a repaint as redraw is switched back on.
  g->SetRedraw(TRUE, TRUE);
  pic = ui::RenderWindow(g->GetSafeHwnd());
  EXPECT_NE(pic.FindText("new"), nullptr);
}

TEST_F(PaintTest, ASystemColourChangeReachesOnlyDefaultCellsShowingSystemColours) {
  CGridCtrl* g = Small();
  // The fixed default cell gets its own background before the system colours change.
  g->GetDefaultCell(TRUE, FALSE)->SetBackColour(RGB(1, 2, 3));
  INT which[] = {COLOR_WINDOW, COLOR_WINDOWTEXT};
  COLORREF old[] = {::GetSysColor(COLOR_WINDOW), ::GetSysColor(COLOR_WINDOWTEXT)};
  COLORREF now[] = {RGB(240, 240, 200), RGB(0, 0, 90)};
  ::SetSysColors(2, which, now);
  g->SendMessage(WM_SYSCOLORCHANGE, 0, 0);
  ::SetSysColors(2, which, old);
  EXPECT_EQ(g->GetDefaultCell(FALSE, FALSE)->GetBackColour(), RGB(240, 240, 200));
  EXPECT_EQ(g->GetDefaultCell(FALSE, FALSE)->GetTextColour(), RGB(0, 0, 90));
  // The fixed default cell keeps its own background but takes the new system text colour.
  EXPECT_EQ(g->GetDefaultCell(TRUE, FALSE)->GetBackColour(), RGB(1, 2, 3));
  EXPECT_EQ(g->GetDefaultCell(TRUE, FALSE)->GetTextColour(), RGB(0, 0, 90));
}

TEST_F(PaintTest, TheWindowFontGoesToTheDefaultCells) {
  CGridCtrl* g = Small();
  CFont big;
  // 160 tenths of a point: 16-point Arial.
  ASSERT_TRUE(big.CreatePointFont(160, "Arial"));
  g->SetFont(&big);
  LOGFONT want{};
  big.GetLogFont(&want);
  // Checks all four default cells: fixed row or not, fixed column or not.
  for (BOOL fr : {FALSE, TRUE})
    for (BOOL fc : {FALSE, TRUE}) {
      LOGFONT got{};
      ASSERT_NE(g->GetDefaultCell(fr, fc)->GetFontObject(), nullptr);
      g->GetDefaultCell(fr, fc)->GetFontObject()->GetLogFont(&got);
      EXPECT_EQ(got.lfHeight, want.lfHeight);
      EXPECT_STREQ(got.lfFaceName, "Arial");
    }
  // WM_GETFONT returns the handle of the unfixed default cell's font.
  EXPECT_EQ(reinterpret_cast<HFONT>(g->SendMessage(WM_GETFONT, 0, 0)),
            static_cast<HFONT>(g->GetDefaultCell(FALSE, FALSE)->GetFontObject()->GetSafeHandle()));
}

TEST_F(PaintTest, ScrollBarsFollowTheContent) {
  CGridCtrl* g = Small();
  auto style = [&] { return static_cast<DWORD>(::GetWindowLong(g->GetSafeHwnd(), GWL_STYLE)); };
  // The 180-pixel grid fits in the client area, so there is no horizontal scroll bar.
  EXPECT_FALSE(style() & WS_HSCROLL);
  // 20 columns of 60 pixels make 1200, wider than the client area.
  g->SetColumnCount(20);
  for (int c = 0; c < 20; ++c) g->SetColumnWidth(c, 60);
  EXPECT_TRUE(style() & WS_HSCROLL);
  EXPECT_GT(g->GetScrollMaximum(SB_HORZ), 0);
  g->SetRowCount(200);
  EXPECT_TRUE(style() & WS_VSCROLL);
  EXPECT_GT(g->GetScrollMaximum(SB_VERT), 0);
  // Two columns fit again: the bar disappears and its maximum drops to 0.
  g->SetColumnCount(2);
  EXPECT_FALSE(style() & WS_HSCROLL);
  EXPECT_EQ(g->GetScrollMaximum(SB_HORZ), 0);
}

TEST_F(PaintTest, RedrawingACellIntoAContextDrawsItWithItsLines) {
  CGridCtrl* g = Small();
  g->SetItemText(1, 1, "one");
  std::vector<ui::Primitive> prims;
  // A PDF printer context that also records what is drawn into prims.
  CPdfPrinterDC dc(std::string(GRID_ARTIFACT_DIR) + "/redraw_cell.pdf", 400, 300, 96, &prims);
  ASSERT_TRUE(dc.IsOpen());
  ASSERT_EQ(dc.StartDoc(nullptr), 1);
  dc.StartPage();
  EXPECT_TRUE(g->RedrawCell(1, 1, &dc));
  dc.EndPage();
  dc.EndDoc();
  bool text = false;
  int lines = 0;
  for (const ui::Primitive& p : prims) {
    text = text || (p.kind == ui::Primitive::Text && p.text == "one");
    lines += p.kind == ui::Primitive::Line && p.color == RGB(192, 192, 192);
  }
  EXPECT_TRUE(text);
  // Redrawing one cell draws exactly two grey grid lines.
  EXPECT_EQ(lines, 2);
  // Row 99 does not exist, so nothing is drawn.
  EXPECT_FALSE(g->RedrawCell(99, 1, &dc));
  EXPECT_TRUE(g->RedrawRow(1));
  EXPECT_TRUE(g->RedrawColumn(1));
  EXPECT_FALSE(g->RedrawRow(-1));
  g->SetRedraw(FALSE);
  // With redraw off the cell is not redrawn.
  EXPECT_FALSE(g->RedrawCell(1, 1));
}

TEST_F(PaintTest, ACellImageMovesTheTextRightAndWidensTheCell) {
  CGridCtrl* g = Small();
  g->SetColumnWidth(1, 120);
  g->SetItemText(1, 1, "img");
  CDC* dc = g->GetDC();
  const CSize plain = g->GetCell(1, 1)->GetCellExtent(dc);
  ui::Rendering before = ui::RenderWindow(g->GetSafeHwnd());
  CImageList images;
  // A 16 x 16 list with one image.
  ASSERT_TRUE(images.Create(16, 16, ILC_COLOR24, 1, 1));
  ASSERT_TRUE(::ImageList_SetImageCount(images.GetSafeHandle(), 1));
  g->SetImageList(&images);
  ASSERT_TRUE(g->SetItemImage(1, 1, 0));
  const CSize withImage = g->GetCell(1, 1)->GetCellExtent(dc);
  g->ReleaseDC(dc);
  // The image widens the cell by 16 pixels for the image plus 1.
  EXPECT_EQ(withImage.cx, plain.cx + 17);
  EXPECT_GE(withImage.cy, 17);
  ui::Rendering after = ui::RenderWindow(g->GetSafeHwnd());
  ASSERT_NE(before.FindText("img"), nullptr);
  ASSERT_NE(after.FindText("img"), nullptr);
  // The text moves right by the cell margin plus the same 17 pixels.
  EXPECT_EQ(after.FindText("img")->bounds.left - before.FindText("img")->bounds.left,
            static_cast<int>(g->GetCell(1, 1)->GetMargin()) + 17);
  // An image the list does not hold changes nothing.
  g->SetItemImage(1, 1, 5);
  // Index 5 is not in the one-image list, so the text stays where it was without an image.
  EXPECT_EQ(ui::RenderWindow(g->GetSafeHwnd()).FindText("img")->bounds.left, before.FindText("img")->bounds.left);
  g->SetImageList(nullptr);
}

TEST_F(PaintTest, FillingTheClientAndPointsInCells) {
  // An empty grid without rows, columns or fixed cells.
  CGridCtrl* g = MakeGrid(0, 0, 0, 0, false);
  // Filling adds one fixed row and one fixed column, plus enough cells to cover the client area;
  // their total width equals the client width.
  g->FillClientWithCells();
  EXPECT_EQ(g->GetFixedRowCount(), 1);
  EXPECT_EQ(g->GetFixedColumnCount(), 1);
  EXPECT_GT(g->GetRowCount(), 5);
  EXPECT_GT(g->GetColumnCount(), 2);
  CRect client;
  g->GetClientRect(&client);
  EXPECT_EQ(g->GetTotalWidth(), client.Width());
  CPoint origin;
  ASSERT_TRUE(g->GetCellOrigin(2, 1, &origin));
  // The point is returned relative to the cell's origin: 7 and 3 pixels in.
  EXPECT_EQ(g->GetPointInCell(2, 1, CPoint(origin.x + 7, origin.y + 3)), CPoint(7, 3));
  // For a cell that does not exist the result is (0,0).
  EXPECT_EQ(g->GetPointInCell(9999, 1, CPoint(50, 50)), CPoint(0, 0));
}

}  // namespace
}  // namespace gridtest
