// The small dialogs and controls of the suite environment, driven through messages as a user drives them:
// the progress dialog, proportional layout, tree paths, the folder browser, the menu creator, the font cache,
// the page tab control and the information box. Rendered pictures are kept in the build folder.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "env/BrowseForFolder.h"
#include "env/FontCache.h"
#include "env/MenuCreator.h"
#include "env/OrvanTabCtrl.h"
#include "env/ProgressDlg.h"
#include "env/ResizeCtrl.h"
#include "env/ShortInfoDlg.h"
#include "env/TreePaths.h"
#include "resources/SuiteResources.h"
#include "tests/env/EnvTestSupport.h"

namespace {

std::string Artifact(const char* name) { return std::string(ENV_ARTIFACT_DIR) + "/" + name; }

std::string Text(HWND h) {
  char buf[512] = {0};
  ::GetWindowText(h, buf, sizeof(buf));
  return buf;
}

// A control's rectangle in the coordinates of a rendering of the top-level window.
RECT InWindow(HWND top, HWND control) {
  RECT w, c;
  ::GetWindowRect(top, &w);
  ::GetWindowRect(control, &c);
  ::OffsetRect(&c, -w.left, -w.top);
  return c;
}

bool Inside(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right + 1 &&
         inner.bottom <= outer.bottom + 1;
}

// Clicks a tree item as a user does (made visible first); right click optional.
void ClickTreeItem(HWND tree, HTREEITEM item, bool right = false) {
  ::SendMessage(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
  RECT r;
  memcpy(&r, &item, sizeof(item));  // the message takes the item in the rectangle
  ASSERT_TRUE(::SendMessage(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
  const int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
  if (right) ui::RightClick(tree, x, y);
  else ui::Click(tree, x, y);
  ui::PumpMessages();
}

// A top-level window of the class library without frame, so its client area is its window.
class CHostWnd : public CWnd {
 public:
  BOOL Make(int cx, int cy) { return CreateEx(0, nullptr, "Host", WS_POPUP | WS_VISIBLE, 0, 0, cx, cy, nullptr, nullptr); }
  CResizeCtrl m_resize;

 protected:
  afx_msg void OnSize(UINT, int cx, int cy) { m_resize.Resize(RECT{0, 0, cx, cy}); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CHostWnd, CWnd)
  ON_WM_SIZE()
END_MESSAGE_MAP()

class UiEnvTest : public envtest::EnvTest {
 protected:
  void SetUp() override {
    envtest::EnvTest::SetUp();
    ui::ResetForTests();
  }
  void TearDown() override {
    EXPECT_TRUE(ui::TakeModalFailures().empty());
    ui::ResetForTests();
  }
};

// ---- Resources ----

TEST_F(UiEnvTest, SuiteResourcesParseAndCarryTheNamedDialogsAndStrings) {
  std::string error;
  ASSERT_TRUE(suiteres::RegisterSuiteResources(&error)) << error;
  for (int id : {IDD_PROGRESS, IDD_SHORTINFO, IDD_IMPVAL_WARNING, IDD_BROWSE_FOLDER})
    EXPECT_NE(nullptr, ui::FindDialogTemplate(MAKEINTRESOURCE(id))) << id;
  const ui::DialogTemplate* warning = ui::FindDialogTemplate(MAKEINTRESOURCE(IDD_IMPVAL_WARNING));
  EXPECT_EQ("Wertübernahme", warning->caption);
  EXPECT_EQ(300, warning->cx);
  char buf[64];
  ASSERT_GT(::LoadString(nullptr, IDS_CALC_DOCUMENT, buf, sizeof(buf)), 0);
  EXPECT_STREQ("Berechne aktuelles Dokument", buf);
  EXPECT_EQ(0, ::LoadString(nullptr, IDS_PROGRESS_CAPTION, buf, sizeof(buf)));
}

// ---- Progress dialog ----

TEST_F(UiEnvTest, ProgressStepsShowPercentagesAndWrapPastTheUpperBound) {
  CHostWnd owner;
  ASSERT_TRUE(owner.Make(400, 300));
  CProgressDlg dlg(IDS_CALC_DOCUMENT);
  ASSERT_TRUE(dlg.Create(&owner));
  EXPECT_FALSE(owner.IsWindowEnabled());
  EXPECT_EQ("Berechne aktuelles Dokument", Text(dlg));
  EXPECT_EQ(" 0 %", Text(::GetDlgItem(dlg, IDC_PROGRESS_PERCENT)));
  dlg.SetRange(0, 4);
  dlg.SetStep(1);
  std::vector<std::string> shown;
  std::vector<int> previous;
  for (int i = 0; i < 5; ++i) {
    previous.push_back(dlg.StepIt());
    shown.push_back(Text(::GetDlgItem(dlg, IDC_PROGRESS_PERCENT)));
  }
  EXPECT_EQ((std::vector<std::string>{"25%", "50%", "75%", "100%", "25%"}), shown);
  EXPECT_EQ((std::vector<int>{0, 1, 2, 3, 4}), previous);
  EXPECT_LT(dlg.m_Progress.GetPos(), 4);  // the bar starts again from the beginning
  const int wrapped = dlg.m_Progress.GetPos();
  EXPECT_EQ(wrapped, dlg.SetPos(2));
  EXPECT_EQ("50%", Text(::GetDlgItem(dlg, IDC_PROGRESS_PERCENT)));
  EXPECT_EQ(2, dlg.OffsetPos(1));
  EXPECT_EQ("75%", Text(::GetDlgItem(dlg, IDC_PROGRESS_PERCENT)));
  dlg.DestroyWindow();
  EXPECT_TRUE(owner.IsWindowEnabled());
}

TEST_F(UiEnvTest, ProgressRendersTheBarFilledToItsPercentageAndTheTextsInTheirFields) {
  CProgressDlg dlg;
  ASSERT_TRUE(dlg.Create());
  EXPECT_EQ("", Text(dlg));  // string 505 is not in the table
  dlg.SetRange(0, 100);
  dlg.SetStatus("Position 3 von 8");
  dlg.SetPos(40);
  ui::Rendering r = ui::RenderWindow(dlg);
  ASSERT_TRUE(ui::SavePng(r, Artifact("progress_dialog.png")));
  const ui::Primitive* percent = r.FindText("40%");
  ASSERT_NE(nullptr, percent);
  EXPECT_TRUE(Inside(InWindow(dlg, ::GetDlgItem(dlg, IDC_PROGRESS_PERCENT)), percent->bounds));
  const ui::Primitive* status = r.FindText("Position 3 von 8");
  ASSERT_NE(nullptr, status);
  EXPECT_TRUE(Inside(InWindow(dlg, ::GetDlgItem(dlg, IDC_PROGRESS_STATUS)), status->bounds));
  ASSERT_NE(nullptr, r.FindText("Abbrechen"));

  RECT bar = InWindow(dlg, dlg.m_Progress);
  const int y = (bar.top + bar.bottom) / 2;
  const int inner = bar.right - bar.left - 4;  // inside the border
  const COLORREF filled = r.PixelAt(bar.left + 2 + inner * 10 / 100, y);
  const COLORREF empty = r.PixelAt(bar.left + 2 + inner * 90 / 100, y);
  EXPECT_NE(filled, empty);
  EXPECT_EQ(filled, r.PixelAt(bar.left + 2 + inner * 36 / 100, y));
  EXPECT_EQ(empty, r.PixelAt(bar.left + 2 + inner * 44 / 100, y));
}

TEST_F(UiEnvTest, ProgressCancelSetsTheFlagOnceAndEnterDoesNothing) {
  CProgressDlg dlg;
  ASSERT_TRUE(dlg.Create());
  ui::KeyPress(VK_RETURN);
  EXPECT_FALSE(dlg.CheckCancel());
  ui::ClickCenter(::GetDlgItem(dlg, IDCANCEL));
  EXPECT_TRUE(dlg.CheckCancel());
  EXPECT_FALSE(dlg.CheckCancel());
  EXPECT_TRUE(dlg.IsWindowVisible());
  ui::KeyPress(VK_ESCAPE);
  EXPECT_TRUE(dlg.CheckCancel());
}

TEST_F(UiEnvTest, ProgressKeepsADisabledOwnerDisabledAndSurvivesAFailedCreate) {
  CHostWnd owner;
  ASSERT_TRUE(owner.Make(200, 100));
  owner.EnableWindow(FALSE);
  {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner));
    dlg.DestroyWindow();
    EXPECT_FALSE(owner.IsWindowEnabled());
  }
  owner.EnableWindow(TRUE);
  CProgressDlg broken;
  ui::DialogTemplate t = *ui::FindDialogTemplate(MAKEINTRESOURCE(IDD_PROGRESS));
  t.items.push_back(ui::DialogItemTemplate{"NoSuchClass", "", 1, WS_CHILD, 0, 0, 0, 10, 10});
  ui::RegisterDialogTemplate(t);
  EXPECT_FALSE(broken.Create(&owner));
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_EQ(0, broken.StepIt());
  broken.SetStatus("x");
  EXPECT_FALSE(broken.CheckCancel());
  suiteres::RegisterSuiteResources();
}

TEST_F(UiEnvTest, ProgressDestructorDestroysTheWindowAndEnablesTheOwner) {
  CHostWnd owner;
  ASSERT_TRUE(owner.Make(200, 100));
  HWND h = nullptr;
  {
    CProgressDlg dlg;
    ASSERT_TRUE(dlg.Create(&owner));
    h = dlg.m_hWnd;
  }
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_TRUE(owner.IsWindowEnabled());
}

// ---- Proportional layout ----

TEST_F(UiEnvTest, ResizeKeepsControlsInProportionAfterTheWindowIsResized) {
  struct Case {
    int shares[4];
    int base[4];
    int cx, cy;
    RECT expected;  // left, top, right, bottom in the client area
  } cases[] = {
      {{0, 0, 100, 100}, {0, 0, 0, 0}, 300, 200, {0, 0, 300, 200}},               // fills the client area
      {{0, 0, 100, 100}, {5, 50, -5, -5}, 300, 200, {5, 50, 295, 195}},           // margins
      {{100, 0, 100, 0}, {-20, 0, 0, 20}, 300, 200, {280, 0, 300, 20}},           // top right corner
      {{50, 0, 50, 0}, {0, 0, 10, 10}, 101, 40, {50, 0, 60, 10}},                 // truncation
      {{50, 50, 100, 100}, {-10, -10, 0, 0}, 81, 61, {30, 20, 81, 61}},           // odd sizes
  };
  for (const Case& c : cases) {
    CHostWnd host;
    ASSERT_TRUE(host.Make(50, 50));
    CStatic child;
    ASSERT_TRUE(child.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, &host, 1));
    host.m_resize.Add(child, c.shares[0], c.shares[1], c.shares[2], c.shares[3], c.base[0], c.base[1], c.base[2],
                      c.base[3]);
    host.MoveWindow(0, 0, c.cx, c.cy);
    CRect r;
    child.GetWindowRect(&r);
    host.ScreenToClient(&r);
    EXPECT_EQ(c.expected.left, r.left) << c.cx;
    EXPECT_EQ(c.expected.top, r.top) << c.cx;
    EXPECT_EQ(c.expected.right, r.right) << c.cx;
    EXPECT_EQ(c.expected.bottom, r.bottom) << c.cx;
    host.DestroyWindow();
  }
}

TEST_F(UiEnvTest, ResizeLeavesControlsAloneForAnEmptyClientAreaAndKeepsEntriesPerWindow) {
  CHostWnd host;
  ASSERT_TRUE(host.Make(50, 50));
  CStatic child;
  ASSERT_TRUE(child.Create("", WS_CHILD | WS_VISIBLE, RECT{0, 0, 1, 1}, &host, 1));
  host.m_resize.Add(child, 0, 0, 100, 100, 0, 0, 0, 0);
  host.MoveWindow(0, 0, 200, 100);
  host.MoveWindow(0, 0, 200, 0);  // minimised to nothing
  CRect r;
  child.GetWindowRect(&r);
  EXPECT_EQ(200, r.Width());
  EXPECT_EQ(100, r.Height());

  host.m_resize.Add(child, 1, 2, 3, 4, 5, 6, 7, 8);
  int v[8];
  EXPECT_EQ(2, host.m_resize.GetEntry(child, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));
  EXPECT_EQ(1, v[0]);
  EXPECT_EQ(8, v[7]);
  EXPECT_EQ(2, host.m_resize.SetEntry(child, 0, 0, 100, 100, 1, 1, -1, -1));
  EXPECT_EQ(0, host.m_resize.GetEntry(host, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]));

  RECT rel{9, 9, 9, 9};
  EXPECT_TRUE(GetRelativeRect(host, child, &rel));
  EXPECT_EQ(0, rel.left);
  RECT kept{9, 9, 9, 9};
  EXPECT_FALSE(GetRelativeRect(host, reinterpret_cast<HWND>(0x4242), &kept));
  EXPECT_EQ(9, kept.left);
  EXPECT_EQ(0, GetRelativeWidth(nullptr, child));
}

// ---- Tree paths ----

class TreePathTest : public UiEnvTest {
 protected:
  void SetUp() override {
    UiEnvTest::SetUp();
    ASSERT_TRUE(host.Make(300, 300));
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS, RECT{0, 0, 300, 300}, &host, 1));
  }
  HTREEITEM Insert(const char* path) {
    HTREEITEM item = nullptr;
    EXPECT_EQ(1, InsertTreeItemByPath(item, path, &tree, TVI_LAST, FALSE)) << path;
    return item;
  }
  std::vector<std::string> Paths(HTREEITEM item, BOOL include) {
    CArray<HTREEITEM, HTREEITEM> items;
    CollectTreeItems(item, &tree, items, include);
    std::vector<std::string> out;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
      CString p;
      GetTreeItemPath(p, items[i], &tree);
      out.push_back(p.GetString());
    }
    return out;
  }
  CHostWnd host;
  CTreeCtrl tree;
};

TEST_F(TreePathTest, InsertedPathsReuseTheirLevelsAndAreFound) {
  HTREEITEM hea = Insert("Stahl\\Profile\\HEA");
  EXPECT_EQ(3u, tree.GetCount());
  HTREEITEM heb = Insert("Stahl\\Profile\\HEB");
  EXPECT_EQ(4u, tree.GetCount());
  EXPECT_EQ(tree.GetParentItem(hea), tree.GetParentItem(heb));
  EXPECT_EQ(hea, Insert("Stahl\\Profile\\HEA"));  // an existing path is found, not doubled

  struct Case {
    const char* path;
    BOOL ignoreCase;
    HTREEITEM expected;
  } cases[] = {
      {"Stahl\\Profile\\HEB", FALSE, heb},
      {"stahl\\profile", TRUE, tree.GetParentItem(hea)},
      {"stahl\\profile", FALSE, nullptr},
      {"Stahl\\Profile\\IPE", FALSE, nullptr},
      {"Stahl\\Profile\\HEA\\x", FALSE, nullptr},
  };
  for (const Case& c : cases) {
    HTREEITEM found = reinterpret_cast<HTREEITEM>(1);
    EXPECT_EQ(c.expected ? 1 : 0, FindTreeItemByPath(found, nullptr, c.path, &tree, c.ignoreCase)) << c.path;
    EXPECT_EQ(c.expected, found) << c.path;
  }
  CString path;
  EXPECT_EQ(1, GetTreeItemPath(path, heb, &tree));
  EXPECT_STREQ("Stahl\\Profile\\HEB", path);
  EXPECT_EQ(0, GetTreeItemPath(path, nullptr, &tree));
  EXPECT_TRUE(path.IsEmpty());
}

TEST_F(TreePathTest, OnlyTheFirstOfEqualSiblingsIsSearched) {
  tree.InsertItem("Holz");
  HTREEITEM second = tree.InsertItem("Holz");
  tree.InsertItem("Balken", second);
  HTREEITEM found = nullptr;
  EXPECT_EQ(0, FindTreeItemByPath(found, nullptr, "Holz\\Balken", &tree, FALSE));
  // The item data matches on the first level; leading blanks are dropped.
  tree.SetItemData(second, 77);
  EXPECT_EQ(1, FindTreeItemByPathOrData(found, nullptr, "  x\\Balken", 77, &tree, FALSE));
  EXPECT_EQ(0, FindTreeItemByPathOrData(found, nullptr, "   ", 77, &tree, FALSE));
}

TEST_F(TreePathTest, InsertExSetsDataAndImageAndDeleteRemovesTheSubtree) {
  HTREEITEM item = nullptr;
  ASSERT_EQ(1, InsertTreeItemByPathEx(item, "  Beton\\C20", 5, 3, &tree, TVI_LAST, FALSE));
  EXPECT_EQ(5u, tree.GetItemData(item));
  int image = 0, selected = 0;
  tree.GetItemImage(item, image, selected);
  EXPECT_EQ(3, image);
  EXPECT_EQ(3, selected);
  EXPECT_EQ(0u, tree.GetItemData(tree.GetParentItem(item)));
  EXPECT_EQ(0, InsertTreeItemByPathEx(item, " ", 1, 1, &tree, TVI_LAST, FALSE));
  EXPECT_EQ(1, DeleteTreeItemByPath("Beton", &tree, FALSE));
  EXPECT_EQ(0u, tree.GetCount());
  EXPECT_EQ(0, DeleteTreeItemByPath("Beton", &tree, FALSE));
}

TEST_F(TreePathTest, SelectFallsBackToTheFirstVisibleItem) {
  Insert("A\\B\\C");
  Insert("D");
  HTREEITEM item = nullptr;
  EXPECT_EQ(1, SelectTreeItemByPath(item, "A\\B\\C", &tree, FALSE));
  EXPECT_EQ(item, tree.GetSelectedItem());
  EXPECT_TRUE(tree.GetItemState(tree.GetParentItem(item), TVIS_EXPANDED) & TVIS_EXPANDED);  // made visible
  EXPECT_EQ(0, SelectTreeItemByPath(item, "X", &tree, FALSE));
  EXPECT_EQ(nullptr, item);
  EXPECT_EQ(tree.GetFirstVisibleItem(), tree.GetSelectedItem());
}

TEST_F(TreePathTest, CollectOrdersWithAndWithoutTheItem) {
  for (const char* p : {"A\\B\\C", "A\\B\\D", "A\\E\\F", "G"}) Insert(p);
  HTREEITEM a = nullptr;
  FindTreeItemByPath(a, nullptr, "A", &tree, FALSE);
  EXPECT_EQ((std::vector<std::string>{"A", "A\\B", "A\\B\\C", "A\\B\\D", "A\\E", "A\\E\\F"}), Paths(a, TRUE));
  EXPECT_EQ((std::vector<std::string>{"A\\B", "A\\E", "A\\B\\C", "A\\B\\D", "A\\E\\F"}), Paths(a, FALSE));
  EXPECT_EQ(7u, Paths(nullptr, TRUE).size());

  const CString log = m_temp.Win("tree.log");
  DumpTreeToLog(&tree, log);
  std::ifstream in(m_temp.Host("tree.log"));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  EXPECT_EQ(5u, lines.size());
}

TEST(TreePathsWithoutWindow, GiveZeroAndDoNothing) {
  CTreeCtrl none;
  HTREEITEM item = reinterpret_cast<HTREEITEM>(1);
  CString path("x");
  CArray<HTREEITEM, HTREEITEM> items;
  EXPECT_EQ(0, FindTreeItemByPath(item, nullptr, "A", &none, FALSE));
  EXPECT_EQ(nullptr, item);
  EXPECT_EQ(0, InsertTreeItemByPath(item, "A", &none, TVI_LAST, FALSE));
  EXPECT_EQ(0, SelectTreeItemByPath(item, "A", &none, FALSE));
  EXPECT_EQ(0, DeleteTreeItemByPath("A", &none, FALSE));
  EXPECT_EQ(0, GetTreeItemPath(path, reinterpret_cast<HTREEITEM>(1), &none));
  CollectTreeItems(nullptr, &none, items, TRUE);
  EXPECT_EQ(0, items.GetSize());
  RedrawTree(nullptr);
}

// ---- Menu creator ----

TEST_F(UiEnvTest, MenuCreatorBuildsSubmenusSeparatorsAndChecksFromPaths) {
  CHostWnd host;
  ASSERT_TRUE(host.Make(100, 100));
  CMenuCreator menu;
  menu.AddEntry("A\\B", 1);
  menu.AddEntry("A\\C", 2, FALSE, TRUE);
  menu.AddEntry("A\\-", 0, TRUE, TRUE);
  menu.AddEntry("X", 5);
  menu.AddEntry("X", 6, TRUE);
  menu.AddEntry("", 9);
  ui::PushMenuChoice(2);
  EXPECT_EQ(2u, menu.TrackMenu(40, 50, &host));
  const std::vector<ui::MenuItemView> shown = ui::LastTrackedMenu();
  ASSERT_EQ(2u, shown.size());
  EXPECT_EQ("A", shown[0].text);
  EXPECT_TRUE(shown[0].flags & MF_POPUP);
  ASSERT_EQ(3u, shown[0].children.size());
  EXPECT_EQ("B", shown[0].children[0].text);
  EXPECT_TRUE(shown[0].children[1].flags & MF_CHECKED);
  EXPECT_EQ(UINT(MF_SEPARATOR), shown[0].children[2].flags & MF_SEPARATOR);
  EXPECT_TRUE(shown[0].children[2].flags & MF_CHECKED);
  EXPECT_EQ(5u, shown[1].id);  // the first "X" keeps its id and flags
  EXPECT_FALSE(shown[1].flags & MF_SEPARATOR);
  EXPECT_EQ(40, ui::LastTrackedMenuPoint().x);
  EXPECT_EQ(0u, menu.TrackMenu(0, 0, &host));  // nothing chosen
  menu.RemoveAll();
  EXPECT_EQ(0, menu.GetEntries().GetSize());
}

// ---- Font cache ----

TEST_F(UiEnvTest, DerivedFontsAreCachedAndGivenToControls) {
  CFont* bold = GetDerivedFont("Arial", FALSE, FALSE, -13, FW_BOLD);
  EXPECT_EQ(bold, GetDerivedFont("Arial", FALSE, FALSE, -13, FW_BOLD));
  EXPECT_NE(bold, GetDerivedFont("Arial", TRUE, FALSE, -13, FW_BOLD));

  CHostWnd host;
  ASSERT_TRUE(host.Make(200, 100));
  CStatic label, plain;
  ASSERT_TRUE(label.Create("Titel", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 20}, &host, 1));
  ASSERT_TRUE(plain.Create("Ohne", WS_CHILD | WS_VISIBLE, RECT{0, 30, 100, 50}, &host, 2));
  CFont base;
  base.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  label.SetFont(&base);
  struct Case {
    void (*apply)(CWnd*);
    LONG height, weight;
    BYTE italic;
  } cases[] = {
      {&SetCtrlFontBold, -11, FW_BOLD, 0},
      {&SetCtrlFontItalic, -11, FW_BOLD, 1},
      {&SetCtrlFontNormal, -11, FW_NORMAL, 1},
      {&SetCtrlFontDoubleHeight, -22, FW_NORMAL, 1},
  };
  for (const Case& c : cases) {
    c.apply(&label);
    LOGFONT lf{};
    ASSERT_TRUE(label.GetFont());
    label.GetFont()->GetLogFont(&lf);
    EXPECT_STREQ("Arial", lf.lfFaceName);
    EXPECT_EQ(c.height, lf.lfHeight);
    EXPECT_EQ(c.weight, lf.lfWeight);
    EXPECT_EQ(c.italic, lf.lfItalic);
  }
  label.SetFont(&base);
  const int count = GetDerivedFontCount();
  SetCtrlFontBold(&label);  // already cached by the first case
  SetCtrlFontItalic(&label);
  EXPECT_EQ(count, GetDerivedFontCount());
  HGDIOBJ before = reinterpret_cast<HGDIOBJ>(plain.SendMessage(WM_GETFONT));
  SetCtrlFontBold(&plain);
  EXPECT_EQ(before, reinterpret_cast<HGDIOBJ>(plain.SendMessage(WM_GETFONT)));
}

// ---- Page tab control ----

TEST_F(UiEnvTest, TabPagesAreHiddenAndShownByPageId) {
  CHostWnd host;
  ASSERT_TRUE(host.Make(300, 200));
  COrvanTabCtrl tab;
  ASSERT_TRUE(tab.Create(WS_CHILD | WS_VISIBLE, RECT{0, 0, 300, 200}, &host, 1));
  EXPECT_EQ(0, tab.AddPage(0, "Eingabe"));
  tab.AddPage(1, "Ergebnis");
  tab.AddPage(2, "Grafik");
  tab.SetCurSel(1);
  tab.HidePage(0);
  EXPECT_EQ(2, tab.GetItemCount());
  EXPECT_EQ(3, tab.GetPageCount());
  EXPECT_FALSE(tab.IsPageVisible(0));
  EXPECT_TRUE(tab.IsPageVisible(2));
  EXPECT_FALSE(tab.IsPageVisible(9));
  EXPECT_EQ(-1, tab.GetPage(0).tab);
  EXPECT_EQ(0, tab.GetPage(1).tab);
  EXPECT_EQ(1, tab.GetPage(2).tab);

  // A click on the second tab selects page 2.
  RECT r;
  ASSERT_TRUE(tab.GetItemRect(1, &r));
  ui::Click(tab, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  EXPECT_EQ(2, tab.GetCurPageId());
  EXPECT_EQ(2, tab.SelectPageById(0));  // the hidden page asks for tab -1
  EXPECT_EQ(-1, tab.GetCurSel());
  EXPECT_EQ(-1, tab.SelectPageById(7));
  tab.ShowPage(0);
  EXPECT_EQ(3, tab.GetItemCount());
  EXPECT_EQ(0, tab.GetPage(0).tab);
  EXPECT_EQ(0, tab.FindPageByTab(0));
  EXPECT_EQ(2, tab.FindPageById(2));

  EXPECT_STREQ("COrvanTabCtrl", tab.GetRuntimeClass()->m_lpszClassName);
  CObject* made = CRuntimeClass::CreateObject("COrvanTabCtrl");
  ASSERT_NE(nullptr, made);
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CTabCtrl)));
  delete made;
}

// ---- Information box ----

TEST_F(UiEnvTest, InformationBoxClosesItselfAfterItsTime) {
  ui::AdvanceClock(0);  // the test clock
  CShortInfoDlg dlg;
  dlg.SetText("Position wurde übertragen", 1000);
  bool openBefore = false;
  HWND focusBefore = reinterpret_cast<HWND>(1);
  ui::ModalScript script;
  script.Wait(0)
      .Do([&](HWND h) {
        focusBefore = ::GetFocus();
        EXPECT_EQ("Position wurde übertragen", Text(::GetDlgItem(h, IDC_SHORTINFO_TEXT)));
        ui::Rendering r = ui::RenderWindow(h);
        EXPECT_TRUE(ui::SavePng(r, Artifact("information_box.png")));
        const ui::Primitive* text = r.FindText("Position wurde");
        ASSERT_NE(nullptr, text);
        EXPECT_TRUE(Inside(InWindow(h, ::GetDlgItem(h, IDC_SHORTINFO_TEXT)), text->bounds));
        ASSERT_NE(nullptr, r.FindText("OK"));
      })
      .Wait(999)
      .Do([&](HWND h) { openBefore = ::IsWindowVisible(h); })
      .Wait(1);
  ui::PushModalScript(script);
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_TRUE(openBefore);
  EXPECT_EQ(nullptr, focusBefore);  // no control was given the focus

  CShortInfoDlg early;
  early.SetText("x", 60000);
  ui::ModalScript ok;
  ok.Click(IDOK);
  ui::PushModalScript(ok);
  EXPECT_EQ(IDOK, early.DoModal());
}

// ---- Folder browser ----

HTREEITEM RootItem(HWND tree) {
  return reinterpret_cast<HTREEITEM>(::SendMessage(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0));
}

// Chooses a folder in the folder dialog as a user does: expands the levels from the top by double clicks and
// clicks the folder.
void ChooseFolder(HWND dlg, const CString& winPath) {
  HWND h = ::GetDlgItem(dlg, IDC_BROWSE_TREE);
  CTreeCtrl* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(h));
  HTREEITEM item = tree->GetRootItem();
  std::vector<CString> levels;
  CString rest = winPath;
  if (tree->GetItemText(item) == "Arbeitsplatz") {
    levels.push_back(rest.Left(2));  // the drive
    rest = rest.Mid(3);
  } else {
    CString top = tree->GetItemText(item);
    ASSERT_TRUE(rest.GetLength() > top.GetLength());
    rest = rest.Mid(rest.Find(top) + top.GetLength() + 1);
  }
  while (!rest.IsEmpty()) {
    int cut = rest.Find('\\');
    levels.push_back(cut < 0 ? rest : rest.Left(cut));
    rest = cut < 0 ? CString() : rest.Mid(cut + 1);
  }
  for (const CString& level : levels) {
    if (!(tree->GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED)) {
      ::SendMessage(h, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
      RECT r;
      ASSERT_TRUE(tree->GetItemRect(item, &r, TRUE));
      ui::DoubleClick(h, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
      ui::PumpMessages();
    }
    HTREEITEM next = nullptr;
    for (HTREEITEM c = tree->GetChildItem(item); c; c = tree->GetNextSiblingItem(c))
      if (tree->GetItemText(c).CompareNoCase(level) == 0) next = c;
    ASSERT_NE(nullptr, next) << level.GetString();
    item = next;
  }
  ClickTreeItem(h, item);
}

class CRecordingBrowser : public CBrowseForFolder {
 public:
  using CBrowseForFolder::CBrowseForFolder;
  std::vector<std::string> selections;
  int initialized = 0;

 protected:
  void OnInitialized() override {
    ++initialized;
    SetStatusText("Bitte wählen");
  }
  void OnSelChanged(LPCITEMIDLIST item) override {
    char path[MAX_PATH];
    selections.push_back(SHGetPathFromIDList(item, path) ? path : "(virtuell)");
  }
};

TEST_F(UiEnvTest, FolderBrowserChoosesAFolderOfTheRealFileSystem) {
  std::filesystem::create_directories(m_temp.Host("projekte/Haus A"));
  std::filesystem::create_directories(m_temp.Host("projekte/Brücke"));
  LPITEMIDLIST root = PathToItemIdList(m_temp.Win("projekte"));
  ASSERT_NE(nullptr, root);
  CRecordingBrowser browser(nullptr, root, "Projektordner");
  ILFree(root);
  browser.SetFlags(BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT);
  std::string status;
  ui::ModalScript script;
  script.expect = "Ordner suchen";
  script.Do([&](HWND h) {
        EXPECT_EQ("Projektordner", Text(::GetDlgItem(h, IDC_BROWSE_TITLE)));
        status = Text(::GetDlgItem(h, IDC_BROWSE_STATUS));
        ChooseFolder(h, m_temp.Win("projekte\\Haus A"));
      })
      .Click(IDOK);
  ui::PushModalScript(script);
  ASSERT_TRUE(browser.Browse());
  EXPECT_STREQ(m_temp.Win("projekte\\Haus A"), browser.GetPath());
  EXPECT_EQ(1, browser.initialized);
  EXPECT_EQ("Bitte wählen", status);
  ASSERT_FALSE(browser.selections.empty());
  EXPECT_EQ(std::string(m_temp.Win("projekte\\Haus A")), browser.selections.back());
  browser.SetStatusText("ignored while not shown");

  // Cancel, and the virtual top folder without a file-system path.
  ui::ModalScript cancel;
  cancel.Click(IDCANCEL);
  ui::PushModalScript(cancel);
  EXPECT_FALSE(browser.Browse());
  CBrowseForFolder computer(nullptr, nullptr, "Ordner");
  ui::ModalScript virtualFolder;
  virtualFolder.Do([](HWND h) { ClickTreeItem(::GetDlgItem(h, IDC_BROWSE_TREE), RootItem(::GetDlgItem(h, IDC_BROWSE_TREE))); })
      .Click(IDOK);
  ui::PushModalScript(virtualFolder);
  EXPECT_FALSE(computer.Browse());
}

TEST_F(UiEnvTest, ProjectBrowserAsksBelowItsRootAndReportsABadRoot) {
  std::filesystem::create_directories(m_temp.Host("root/P1"));
  CProjectBrowser browser("Wählen", m_temp.Win("root"));
  EXPECT_EQ(13u, browser.GetFlags());
  ui::ModalScript script;
  script.Do([&](HWND h) {
        HWND tree = ::GetDlgItem(h, IDC_BROWSE_TREE);
        EXPECT_STREQ("root", static_cast<CTreeCtrl*>(CWnd::FromHandle(tree))->GetItemText(RootItem(tree)));
        ChooseFolder(h, m_temp.Win("root\\P1"));
      })
      .Click(IDOK);
  ui::PushModalScript(script);
  ASSERT_TRUE(browser.Browse());
  EXPECT_STREQ(m_temp.Win("root\\P1"), browser.GetPath());

  winplat::ClearMessageBoxLog();
  EXPECT_EQ(nullptr, PathToItemIdList(m_temp.Win("missing")));
  ASSERT_EQ(1u, winplat::GetMessageBoxLog().size());
  EXPECT_EQ("Fehler beim Erzeugen der ItemIDList", winplat::GetMessageBoxLog()[0].text);
}

}  // namespace
