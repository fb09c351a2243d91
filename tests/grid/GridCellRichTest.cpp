// The rich-text cell: the markup's replacements, the RTF document a cell builds from its colours, format and
// the grid's font, the child control rebuilt at every paint, its rendering, and clicks through the child.
#include "GridTestSupport.h"
#include "grid/GridCellRich.h"
#include "grid/OrvanGridCtrl.h"

namespace gridtest {
namespace {

// A typed grid that logs the left-button messages it gets.
class CClickGrid : public COrvanGridCtrl {
 public:
  // One entry per left-button message: "down" or "dbl", then the flags as a decimal number, then
  // the client point as x,y. The click test compares against exactly this text.
  std::vector<std::string> clicks;

 protected:
  // Logs the press first, then passes it on to COrvanGridCtrl so focus and selection handling
  // still run.
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point) {
    clicks.push_back("down " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    COrvanGridCtrl::OnLButtonDown(nFlags, point);
  }
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point) {
    clicks.push_back("dbl " + std::to_string(nFlags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    // The double click is handed to CGridCtrl's handler directly, not to COrvanGridCtrl's.
    CGridCtrl::OnLButtonDblClk(nFlags, point);
  }
  DECLARE_MESSAGE_MAP()
};

// Only WM_LBUTTONDOWN and WM_LBUTTONDBLCLK are routed here; every other message falls through to
// COrvanGridCtrl's map.
BEGIN_MESSAGE_MAP(CClickGrid, COrvanGridCtrl)
  ON_WM_LBUTTONDOWN()
  ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

class RichCellTest : public GridTest {
 protected:
  // Replaces the fixture's grid with a typed grid and returns the raw pointer for typed calls. The
  // window is 400x300 under owner with ID 100, with one fixed row and one fixed column, equal
  // column weights, 24-pixel rows and double buffering off.
  CClickGrid* MakeTyped(int rows, int cols) {
    auto* g = new CClickGrid;
    // The fixture owns the object before Create runs, so it is freed at teardown even if Create
    // fails.
    grid.reset(g);
    EXPECT_TRUE(g->Create(CRect(0, 0, 400, 300), &owner, 100));
    g->Setup(rows, cols, 1, 1);
    for (int c = 0; c < cols; ++c) g->SetColumnWeight(c, 1);
    g->AutoSizeColumns();
    for (int r = 0; r < rows; ++r) g->SetRowHeight(r, 24);
    g->SetDoubleBuffering(FALSE);
    return g;
  }
  // Gives the cell only when its runtime class is COrvanGridCellRich, otherwise nullptr. Callers
  // can therefore assert a cell is rich before using rich-only members.
  COrvanGridCellRich* Rich(int row, int col) {
    CGridCellBase* cell = grid->GetCell(row, col);
    return cell && cell->IsKindOf(RUNTIME_CLASS(COrvanGridCellRich)) ? static_cast<COrvanGridCellRich*>(cell) : nullptr;
  }
  // Counts the direct children of parent whose window class name is "Edit". The tests use this to
  // prove that no in-place editor was opened.
  static int EditWindows(HWND parent) {
    int n = 0;
    for (HWND c = ::GetWindow(parent, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
      char cls[32] = {};
      ::GetClassName(c, cls, sizeof(cls));
      // The comparison adds 1 for a match and 0 otherwise.
      n += std::string(cls) == "Edit";
    }
    return n;
  }
};

// ConvertMarkup replaces each known markup word with its RTF word, left to right. Unknown words
// and plain text pass through unchanged. The table below is checked case by case, and each markup
// is streamed on failure so the failing case is named.
TEST_F(RichCellTest, MarkupWordsBecomeRtfWordsInOrder) {
  struct Case {
    const char* markup;
    const char* rtf;
  };
  // \super and \sub append \fs20, and their 0 forms become \nosupersub\fs16. Font words map to \f0
  // through \f3, and colour words map to colour-table indices. At the very end of the text, \sub0
  // yields \nosupersub\fs0, unlike "\sub0 " followed by more text.
  const Case cases[] = {
      {"\\super x\\super0 y", "\\super \\fs20x\\nosupersub\\fs16 y"},
      {"x\\sub i\\sub0 y", "x\\sub \\fs20i\\nosupersub\\fs16 y"},
      {"\\sub 2", "\\sub \\fs202"},  // a digit joins the size
      {"\\sub  2", "\\sub \\fs20 2"},
      {"\\greek a\\greek0 b", "\\f2 a\\f0 b"},
      {"\\symbol p\\symbol0", "\\f2 p\\f0"},
      {"\\arial A\\arial0\\times T\\times0", "\\f1 A\\f0\\f3 T\\f0"},
      {"\\default x\\default0\\defaultfont y\\defaultfont0", "\\f0 x\\f0\\f0 y\\f0"},
      {"\\defaultsize z\\fs0 w", "\\fs16 z\\fs16 w"},
      {"\\cfred r\\cfgreen g\\cfblue b\\cfblack k\\cfwhite w\\cfdefault d",
       "\\cf5 r\\cf6 g\\cf7 b\\cf3 k\\cf4 w\\cf1 d"},
      {"\\nosupersub x\\sub0", "\\nosupersub\\fs16 x\\nosupersub\\fs0"},
      {"\\SUPER x", "\\SUPER x"},  // case-sensitive
      {"plain text", "plain text"},
  };
  for (const Case& c : cases) EXPECT_EQ(std::string(COrvanGridCellRich::ConvertMarkup(c.markup)), c.rtf) << c.markup;
}

TEST_F(RichCellTest, TheDocumentCarriesTheCellsColoursFontAndAlignment) {
  CClickGrid* g = MakeTyped(3, 3);
  // SetCellType answers the type the cell now has, which must be typeRich here.
  ASSERT_EQ(g->SetCellType(1, 1, COrvanGridCtrl::typeRich), COrvanGridCtrl::typeRich);
  ASSERT_NE(Rich(1, 1), nullptr);
  EXPECT_EQ(g->GetCellType(1, 1), COrvanGridCtrl::typeRich);
  // head, fonts and tail are the fixed parts of the document. Only the face of \f0, the first two
  // real colour entries (text colour as cf1, back colour as cb2), and the alignment word with the
  // text vary below. tail's entries then give black=3, white=4, red=5, green=6, blue=7, matching
  // \cfred -> \cf5.
  const std::string head = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2{\\*\\panose 02020603050405020304}";
  const std::string fonts =
      ";}{\\f1\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Arial;}{\\f2\\froman\\fcharset2\\fprq2{\\*"
      "\\panose 05050102010706020507}Symbol;}{\\f3\\fswiss\\fcharset0\\fprq2{\\*\\panose 020b0604020202020204}Times New "
      "Roman;}}{\\colortbl;\\red";
  const std::string tail =
      ";\\red0\\green0\\blue0;\\red255\\green255\\blue255;\\red255\\green0\\blue0;\\red0\\green255\\blue0;\\red0\\green0\\blue255;}"
      "\\deflang1033\\pard\\tx360\\tx720\\tx1080\\tx1440\\tx1800\\tx2160\\tx2520\\tx2880\\tx3240\\tx3600\\tx3960\\tx4320"
      "\\tx4680\\tx5040\\tx5400\\tx5760\\tx6120\\tx6480\\plain\\f0\\fs16\\cf1\\cb2";
  COrvanGridCellRich* cell = Rich(1, 1);
  // The face is the grid's font's, which the typed grid took from its parent.
  EXPECT_NE(std::string(cell->BuildDocument("a")).find("}MS Sans Serif;}"), std::string::npos);
  // A grid font without a face gives Tahoma; default colours give black on white; no alignment bit gives \ql.
  LOGFONT faceless{};
  // The font has a height but an empty face name, which is what makes BuildDocument fall back to a
  // default face.
  faceless.lfHeight = -11;
  CFont noFace;
  ASSERT_TRUE(noFace.CreateFontIndirect(&faceless));
  g->SetFont(&noFace);
  // DT_LEFT carries no alignment bit, so the document gets \ql.
  cell->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE);
  EXPECT_EQ(std::string(cell->BuildDocument("x\\sub i\\sub0 y")),
            head + "Tahoma" + fonts + "0\\green0\\blue0;\\red255\\green255\\blue255" + tail +
                "\\ql x\\sub \\fs20i\\nosupersub\\fs16 y\\par }");
  // The grid's face, the cell's colours; right wins over centre.
  CFont arial;
  arial.CreatePointFont(80, "Arial");
  g->SetFont(&arial);
  // The text colour RGB(1,2,3) shows as \red1\green2\blue3 in the first entry, and the back colour
  // as the second.
  cell->SetTextColour(RGB(1, 2, 3));
  cell->SetBackColour(RGB(250, 128, 7));
  cell->SetFormat(DT_CENTER | DT_RIGHT);
  EXPECT_EQ(std::string(cell->BuildDocument("a")),
            head + "Arial" + fonts + "1\\green2\\blue3;\\red250\\green128\\blue7" + tail + "\\qr a\\par }");
  cell->SetFormat(DT_CENTER);
  // With DT_CENTER alone, \qc follows \cb2 directly.
  EXPECT_NE(std::string(cell->BuildDocument("a")).find("\\cb2\\qc a\\par }"), std::string::npos);
  // Clears the grid's font before the local CFont objects are destroyed at the end of the test.
  g->SetFont(nullptr);
}

TEST_F(RichCellTest, TheTypedGridsRichTextAccessorsAndHeaderRows) {
  CClickGrid* g = MakeTyped(3, 3);
  EXPECT_EQ(std::string(g->GetRichText(1, 1)), "");  // not a rich-text cell yet
  // SetRichText answers the previous rich text. On a cell that is not yet rich it answers empty
  // and turns the cell into typeRich.
  EXPECT_EQ(std::string(g->SetRichText(1, 1, "A\\sub s")), "");
  EXPECT_EQ(g->GetCellType(1, 1), COrvanGridCtrl::typeRich);
  // The second call answers the markup stored by the first.
  EXPECT_EQ(std::string(g->SetRichText(1, 1, "\\greek s\\greek0 ")), "A\\sub s");
  EXPECT_EQ(std::string(g->GetRichText(1, 1)), "\\greek s\\greek0 ");
  EXPECT_EQ(std::string(g->SetRichText(99, 1, "x")), "");  // outside: nothing
  // SetHeaderRow makes (2,2) a rich cell marked fixed and fixed-row. It takes the colours of
  // GetDefaultCell(TRUE, FALSE) and keeps the markup as its rich text.
  g->SetHeaderRow(2, 2, "M\\sub Ed");
  ASSERT_NE(Rich(2, 2), nullptr);
  CGridCellBase* head = g->GetCell(2, 2);
  EXPECT_EQ(head->GetState() & (GVIS_FIXED | GVIS_FIXEDROW), static_cast<DWORD>(GVIS_FIXED | GVIS_FIXEDROW));
  EXPECT_EQ(head->GetFormat(), 37u);
  EXPECT_EQ(head->GetBackColour(), g->GetDefaultCell(TRUE, FALSE)->GetBackColour());
  EXPECT_EQ(head->GetTextColour(), g->GetDefaultCell(TRUE, FALSE)->GetTextColour());
  EXPECT_EQ(std::string(g->GetRichText(2, 2)), "M\\sub Ed");
}

TEST_F(RichCellTest, EveryPaintRebuildsTheChildWithTheSameDocument) {
  CClickGrid* g = MakeTyped(4, 3);
  g->SetCellType(1, 1, COrvanGridCtrl::typeRich);
  g->SetItemText(1, 1, "\\greek a\\greek0  = x\\super n\\super0 ");
  g->SetCellType(0, 1, COrvanGridCtrl::typeRich);  // a fixed rich cell keeps its control through the grid's paint
  g->SetItemText(0, 1, "h");
  COrvanGridCellRich* cell = Rich(1, 1);
  // The child control is created only by painting, not by setting the type or text.
  EXPECT_FALSE(cell->IsRichControlCreated());
  ui::RenderWindow(g->GetSafeHwnd());
  ASSERT_TRUE(cell->IsRichControlCreated());
  HWND first = cell->GetRichControl().GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(first));
  EXPECT_EQ(::GetParent(first), g->GetSafeHwnd());
  // The child has control ID -1, is read-only and right-aligned, and sits 2 pixels in from the
  // cell's top-left corner.
  EXPECT_EQ(::GetDlgCtrlID(first), -1);
  EXPECT_TRUE(::GetWindowLong(first, GWL_STYLE) & ES_READONLY);
  EXPECT_TRUE(::GetWindowLong(first, GWL_STYLE) & ES_RIGHT);
  CRect cellRect, child;
  g->GetCellRect(1, 1, &cellRect);
  ::GetWindowRect(first, &child);
  g->ScreenToClient(&child);
  EXPECT_EQ(child.TopLeft(), cellRect.TopLeft() + CPoint(2, 2));
  // The document and plain text are kept so the second paint can be compared against them.
  const std::string document = cell->GetLastDocument().GetString();
  const std::string model = ui::RichEditDocument(first)->PlainText();
  // Worked: "\greek a\greek0  = x" becomes "\f2 a\f0  = x". The space after \f0 ends the word, so
  // one space remains: "a = x". "\super n\super0 " adds "n", and \par adds the trailing CR LF.
  EXPECT_EQ(model, "a = xn\r\n");
  const richedit::RichDocument* doc = ui::RichEditDocument(first);
  // The first run is "a" in the Symbol face at the default size 16. The last run is the
  // superscript "n" at size 20, because nothing follows the closing \nosupersub\fs16.
  EXPECT_EQ(doc->paragraphs[0].runs[0].format.face, "Symbol");
  EXPECT_EQ(doc->paragraphs[0].runs[0].format.size, 16);
  EXPECT_EQ(doc->paragraphs[0].runs.back().format.script, 1);
  EXPECT_EQ(doc->paragraphs[0].runs.back().format.size, 20);
  // The cell text itself stays markup; the second paint builds a new child from the same document.
  EXPECT_EQ(Text(1, 1), "\\greek a\\greek0  = x\\super n\\super0 ");
  ui::RenderWindow(g->GetSafeHwnd());
  HWND second = cell->GetRichControl().GetSafeHwnd();
  // The second paint destroyed the first child and built a new window.
  EXPECT_FALSE(::IsWindow(first));
  EXPECT_TRUE(::IsWindow(second));
  EXPECT_EQ(std::string(cell->GetLastDocument().GetString()), document);
  EXPECT_EQ(ui::RichEditDocument(second)->PlainText(), model);
  // The typed grid's paint destroys the controls of the non-fixed rich cells before it draws them.
  int children = 0;
  for (HWND c = ::GetWindow(g->GetSafeHwnd(), GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) ++children;
  // Two children remain: the rebuilt control of (1,1) and the kept control of the fixed cell
  // (0,1).
  EXPECT_EQ(children, 2);
  // Pumping paints settles: the rebuilt controls do not ask the grid to paint again.
  g->Invalidate();
  // The count PumpMessages answers must stay under 50; a control that kept invalidating the grid
  // would not settle.
  EXPECT_LT(ui::PumpMessages(), 50);
}

TEST_F(RichCellTest, TheRenderedRichCellShowsSubscriptsSmallerAndLowerAndAlignsRight) {
  CClickGrid* g = MakeTyped(4, 3);
  g->SetCellType(1, 1, COrvanGridCtrl::typeRich);
  g->SetItemText(1, 1, "x\\sub i\\sub0 y");
  g->SetCellType(2, 1, COrvanGridCtrl::typeRich);
  g->SetItemText(2, 1, "R");
  // Row 2 is right-aligned. Row 3 keeps the default format, so the left-edge check below uses it.
  g->SetItemFormat(2, 1, DT_RIGHT | DT_VCENTER | DT_SINGLELINE);
  g->SetCellType(3, 1, COrvanGridCtrl::typeRich);
  g->SetItemText(3, 1, "\\cfred L");
  ui::Rendering pic = ui::RenderWindow(g->GetSafeHwnd());
  // The rendering is written as a PNG under GRID_ARTIFACT_DIR, and the test fails if writing
  // fails.
  ASSERT_TRUE(ui::SavePng(pic, std::string(GRID_ARTIFACT_DIR) + "/rich_cells.png"));
  HWND child = Rich(1, 1)->GetRichControl().GetSafeHwnd();
  // Answers the first text primitive drawn in window h with exactly this text, or nullptr.
  auto drawnBy = [&](HWND h, const std::string& text) -> const ui::Primitive* {
    for (const ui::Primitive& p : pic.primitives)
      if (p.kind == ui::Primitive::Text && p.window == h && p.text == text) return &p;
    return nullptr;
  };
  const ui::Primitive* x = drawnBy(child, "x");
  const ui::Primitive* i = drawnBy(child, "i");
  const ui::Primitive* y = drawnBy(child, "y");
  ASSERT_TRUE(x && i && y);
  // The subscript "i" is shorter than "x", and its bounds reach lower. "y" is back at the base
  // height, and the three are drawn left to right.
  EXPECT_LT(i->height, x->height);
  EXPECT_GT(i->bounds.bottom, x->bounds.bottom);
  EXPECT_EQ(y->height, x->height);
  EXPECT_GT(i->bounds.left, x->bounds.left);
  EXPECT_GT(y->bounds.left, i->bounds.left);
  EXPECT_EQ(x->face, "MS Sans Serif");  // the grid's font
  // The picture: ink of the subscript below the base text's lowest ink.
  auto inkRows = [&](const ui::Primitive* p) {
    int lowest = -1;
    for (int yy = p->bounds.top; yy < p->bounds.bottom; ++yy)
      for (int xx = p->bounds.left; xx < p->bounds.right; ++xx)
        if (GetRValue(pic.PixelAt(xx, yy)) < 200) lowest = std::max(lowest, yy);
    return lowest;
  };
  EXPECT_GT(inkRows(i), inkRows(x));
  // The right-aligned cell's text ends at the cell's right edge; the left one starts at its left.
  CRect right, left;
  g->GetCellRect(2, 1, &right);
  g->GetCellRect(3, 1, &left);
  const ui::Primitive* r = drawnBy(Rich(2, 1)->GetRichControl().GetSafeHwnd(), "R");
  const ui::Primitive* l = drawnBy(Rich(3, 1)->GetRichControl().GetSafeHwnd(), "L");
  ASSERT_TRUE(r && l);
  // The right-aligned "R" ends within 4 pixels of the cell's right edge, and the left "L" starts
  // within 6 pixels of its left edge.
  EXPECT_GT(r->bounds.right, right.right - 4);
  EXPECT_LT(l->bounds.left, left.left + 6);
  EXPECT_EQ(l->color, RGB(255, 0, 0));
  EXPECT_GE(inkRows(r), r->bounds.top);
  // 6 pixels in from the right-aligned cell's left edge, at mid height, the pixel is still white
  // background.
  EXPECT_EQ(pic.PixelAt(right.left + 6, (right.top + right.bottom) / 2), RGB(255, 255, 255));
}

TEST_F(RichCellTest, ClicksOnTheChildReachTheGridAndOpenNoEditor) {
  CClickGrid* g = MakeTyped(4, 3);
  g->SetCellType(2, 2, COrvanGridCtrl::typeRich);
  g->SetItemText(2, 2, "E = m c\\super 2\\super0 ");
  ui::RenderWindow(g->GetSafeHwnd());
  ::SetFocus(owner.GetSafeHwnd());
  HWND child = Rich(2, 2)->GetRichControl().GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(child));
  // The grid gets the click with the child's own client coordinates.
  ui::Click(child, 5, 4);
  ASSERT_FALSE(g->clicks.empty());
  // The child's client point 5,4 reaches the grid's handler unchanged, with only MK_LBUTTON set.
  EXPECT_EQ(g->clicks.front(), "down " + std::to_string(MK_LBUTTON) + " 5,4");
  EXPECT_EQ(::GetFocus(), g->GetSafeHwnd());
  // Clicking the grid on the rich cell makes it the focus cell; a double click opens no editor.
  const CPoint p = Center(2, 2);
  g->clicks.clear();
  ui::DoubleClick(g->GetSafeHwnd(), p.x, p.y);
  ui::PumpMessages();
  int row = -1, col = -1;
  EXPECT_TRUE(g->GetFocusCell(row, col));
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 2);
  EXPECT_EQ(EditWindows(g->GetSafeHwnd()), 0);
  // The handle is read again because the paints during the double click may have rebuilt the
  // child.
  child = Rich(2, 2)->GetRichControl().GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(child));
  ::SendMessage(child, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(3, 3));
  ui::PumpMessages();
  // The child's double click at 3,3 is logged by the grid with the child's coordinates, and still
  // opens no editor.
  EXPECT_NE(std::find(g->clicks.begin(), g->clicks.end(), "dbl " + std::to_string(MK_LBUTTON) + " 3,3"), g->clicks.end());
  EXPECT_EQ(EditWindows(g->GetSafeHwnd()), 0);
  EXPECT_EQ(Text(2, 2), "E = m c\\super 2\\super0 ");
}

TEST_F(RichCellTest, DestroyingTheCellOrTheGridLeavesNoControlBehind) {
  CClickGrid* g = MakeTyped(3, 3);
  g->SetCellType(1, 1, COrvanGridCtrl::typeRich);
  g->SetItemText(1, 1, "a");
  ui::RenderWindow(g->GetSafeHwnd());
  HWND child = Rich(1, 1)->GetRichControl().GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(child));
  g->SetCellType(1, 1, COrvanGridCtrl::typeText);  // the rich cell is replaced by a text cell
  // Replacing the cell with a text cell destroys its child window at once.
  EXPECT_FALSE(::IsWindow(child));
  g->SetCellType(1, 1, COrvanGridCtrl::typeRich);
  ui::RenderWindow(g->GetSafeHwnd());
  child = Rich(1, 1)->GetRichControl().GetSafeHwnd();
  ASSERT_TRUE(::IsWindow(child));
  // Destroying the grid also destroys the control rebuilt by the second paint.
  grid.reset();
  EXPECT_FALSE(::IsWindow(child));
}

}  // namespace
}  // namespace gridtest
