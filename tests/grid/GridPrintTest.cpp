// Printing the grid into a PDF file through the printer context: pages, repeated headings, the footer.
#include <cstdio>
#include <fstream>
#include <sstream>

#include "GridTestSupport.h"

namespace gridtest {
namespace {

// Counts text primitives whose text equals the given string exactly; because one vector gathers
// the primitives of every page, a count equal to the page count means one occurrence per page.
int CountText(const std::vector<ui::Primitive>& prims, const std::string& text) {
  int n = 0;
  for (const ui::Primitive& p : prims) n += p.kind == ui::Primitive::Text && p.text == text;
  return n;
}

// Sixty rows of 20 px need 1200 px, more than the 1123 px page, so the body must break; four 80 px
// columns give 320 px, far narrower than the 794 px paper.
TEST_F(GridTest, APrintedGridRepeatsItsHeadingsAndNumbersItsPages) {
  CGridCtrl* g = MakeGrid(60, 4);
  for (int c = 0; c < 4; ++c) g->SetColumnWidth(c, 80);
  for (int r = 0; r < 60; ++r) g->SetRowHeight(r, 20);
  std::vector<ui::Primitive> prims;
  const std::string pdf = std::string(GRID_ARTIFACT_DIR) + "/grid_print.pdf";
  int pages = 0;
  {
    // The paper is 794 by 1123 device pixels at 96 per inch, and prims receives every drawn
    // primitive; the inner block ends the DC's life before the file is read back below.
    CPdfPrinterDC dc(pdf, 794, 1123, 96, &prims);
    ASSERT_TRUE(dc.IsOpen());
    ASSERT_TRUE(g->Print(&dc));
    pages = ui::PrintedPageCount(dc.GetSafeHdc());
  }
  ASSERT_GE(pages, 2);
  // Each footer "Page p of N" must appear exactly once, for every p from 1 to the page count.
  for (int p = 1; p <= pages; ++p)
    EXPECT_EQ(CountText(prims, "Page " + std::to_string(p) + " of " + std::to_string(pages)), 1) << p;
  EXPECT_EQ(CountText(prims, "r0c2"), pages);  // the heading row on every page
  EXPECT_EQ(CountText(prims, "Owner"), pages);  // the window title in every header
  // Body rows 1 to 59 appear once each, so no row is lost or repeated at a page break, unlike
  // heading row 0.
  for (int r = 1; r < 60; ++r) EXPECT_EQ(CountText(prims, "r" + std::to_string(r) + "c3"), 1) << r;  // once each
  EXPECT_EQ(CountText(prims, "r" + std::to_string(59) + "c0"), 1);
  std::ifstream in(pdf, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  EXPECT_EQ(bytes.str().substr(0, 5), "%PDF-");
  // A grid narrower than the paper is scaled up to the paper width.
  const ui::Primitive* line = nullptr;
  // Keeps the line primitive that reaches furthest to the right.
  for (const ui::Primitive& p : prims)
    if (p.kind == ui::Primitive::Line && (!line || p.bounds.right > line->bounds.right)) line = &p;
  ASSERT_NE(line, nullptr);
  // Unscaled, the grid would end at 320 px; the rightmost line must pass 794 * 3 / 4 = 595 px.
  EXPECT_GT(line->bounds.right, 794 * 3 / 4);
}

// The columns total 50 + 4 * 240 = 1010 px, wider than the 794 px paper, so WYSIWYG printing
// spreads them over a second column page; the rows total 20 + 21 * 100 = 2120 px.
TEST_F(GridTest, WysiwygPrintingPagesWideGridsAcrossAndKeepsTheHeadingsOnEveryPage) {
  CGridCtrl* g = MakeGrid(22, 5);
  g->SetColumnWidth(0, 50);
  for (int c = 1; c < 5; ++c) g->SetColumnWidth(c, 240);
  g->SetRowHeight(0, 20);
  for (int r = 1; r < 22; ++r) g->SetRowHeight(r, 100);
  g->SetWysiwygPrinting(TRUE);
  std::vector<ui::Primitive> prims;
  CPdfPrinterDC dc(std::string(GRID_ARTIFACT_DIR) + "/grid_print_wysiwyg.pdf", 794, 1123, 96, &prims);
  ASSERT_TRUE(g->Print(&dc));
  // The row-heading check below shows two column pages per row page, so six pages means three row
  // pages.
  EXPECT_EQ(ui::PrintedPageCount(dc.GetSafeHdc()), 6);
  EXPECT_EQ(CountText(prims, "Page 6 of 6"), 1);
  EXPECT_EQ(CountText(prims, "r0c0"), 6);  // the corner on every page
  EXPECT_EQ(CountText(prims, "r1c0"), 2);  // a row heading on both column pages of its row page
  // A sum of 6 fits headings 1 and 3 lying on different column pages, each repeated on three row
  // pages.
  EXPECT_EQ(CountText(prims, "r0c1") + CountText(prims, "r0c3"), 6);
  EXPECT_EQ(CountText(prims, "r21c4"), 1);
}

// Each bad input makes printing return FALSE: no DC, a missing folder, and a negative first size
// argument.
TEST_F(GridTest, PrintingIntoNoPrinterOrAnUnwritableFileFails) {
  CGridCtrl* g = MakeGrid(3, 3);
  EXPECT_FALSE(g->Print(static_cast<CDC*>(nullptr)));
  EXPECT_FALSE(g->PrintToPdf("/nonexistent-folder/x.pdf"));
  EXPECT_FALSE(g->PrintToPdf((std::string(GRID_ARTIFACT_DIR) + "/bad.pdf").c_str(), -5, 100, 96));
  CGridCtrl empty;
  // A grid made by the default constructor and never created as a window still prints a file.
  EXPECT_TRUE(empty.PrintToPdf((std::string(GRID_ARTIFACT_DIR) + "/empty.pdf").c_str()));
}

TEST_F(GridTest, ShadedPrintingKeepsTheCellsColoursAndPlainPrintingIsBlackOnWhite) {
  CGridCtrl* g = MakeGrid(4, 3);
  g->SetItemBkColour(1, 1, RGB(200, 230, 255));
  g->SetItemFgColour(1, 1, RGB(160, 0, 0));
  g->SetItemBkColour(2, 1, g->GetDefaultCell(FALSE, FALSE)->GetBackColour());  // the default's colour: no fill
  for (BOOL shaded : {TRUE, FALSE}) {
    g->SetShadedPrinting(shaded);
    std::vector<ui::Primitive> prims;
    CPdfPrinterDC dc(std::string(GRID_ARTIFACT_DIR) + (shaded ? "/grid_shaded.pdf" : "/grid_plain.pdf"), 794, 1123,
                     96, &prims);
    ASSERT_TRUE(g->Print(&dc));
    int cellFills = 0;
    // Starts at 1, a colour that neither expected value matches, so a missing r1c1 text fails the
    // check.
    COLORREF textColour = 1;
    for (const ui::Primitive& p : prims) {
      if (p.kind == ui::Primitive::Fill && p.color == RGB(200, 230, 255)) ++cellFills;
      if (p.kind == ui::Primitive::Text && p.text == "r1c1") textColour = p.color;
    }
    // Only cell (1,1) carries the light blue, so shaded printing fills it exactly once and plain
    // printing not at all.
    EXPECT_EQ(cellFills, shaded ? 1 : 0);
    EXPECT_EQ(textColour, shaded ? RGB(160, 0, 0) : RGB(0, 0, 0));
  }
}

// Print with no argument opens the print dialog; each pushed script drives the next modal dialog
// titled "Drucken".
TEST_F(GridTest, PrintingAsksForThePrinterUnlessADialogIsGiven) {
  CGridCtrl* g = MakeGrid(30, 4);
  const std::string pdf = std::string(GRID_ARTIFACT_DIR) + "/grid_print_dialog.pdf";
  // Removes any earlier output so the Cancel check cannot find a stale file.
  std::remove(pdf.c_str());
  // Cancel prints nothing; OK prints into the chosen file.
  ui::PushModalScript(ui::ModalScript{"Drucken", {}}.Click(IDCANCEL));
  EXPECT_FALSE(g->Print());
  EXPECT_FALSE(std::ifstream(pdf).good());
  ui::PushModalScript(ui::ModalScript{"Drucken", {}}
                              .SetText(CPrintDialog::kFileId, pdf)
                              .SetText(CPrintDialog::kCopiesId, "2")
                              .Check(CPrintDialog::kCollateId, BST_CHECKED)
                              .Click(IDOK));
  EXPECT_TRUE(g->Print());
  std::ifstream in(pdf, std::ios::binary);
  std::string head(5, '\0');
  in.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  // A dialog run by the caller gives its printer and its choices.
  CPrintDialog dlg(FALSE);
  ui::PushModalScript(ui::ModalScript{"Drucken", {}}.SetText(CPrintDialog::kCopiesId, "3").Click(IDOK));
  EXPECT_EQ(dlg.DoModal(), -1);  // no file: OK keeps the dialog open, the script ends with it open
  // Exactly one failure is recorded: the script that ended with the dialog still open.
  EXPECT_EQ(ui::TakeModalFailures().size(), 1u);
  dlg.SetFileName(pdf.c_str());
  ui::PushModalScript(ui::ModalScript{"Drucken", {}}.SetText(CPrintDialog::kCopiesId, "3").Click(IDOK));
  // With the file name set beforehand, OK now closes the dialog.
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(dlg.GetCopies(), 3);
  EXPECT_FALSE(dlg.PrintCollate());
  EXPECT_TRUE(g->Print(&dlg));
  CPrintDialog unset(FALSE);
  // A dialog that was never shown gives Print nothing to print into, so it fails.
  EXPECT_FALSE(g->Print(&unset));
}

}  // namespace
}  // namespace gridtest
