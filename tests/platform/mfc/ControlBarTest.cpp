// Control bars: the editor's toolbars loaded from the suite's resources (buttons, separators, images),
// button styles and states through CToolBar and CToolBarCtrl, clicks, combo boxes and tooltip requests
// reaching the owner's message map, RepositionBars stacking the bars, and the bitmap button.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/mfc/AfxBars.h"
#include "platform/mfc/ButtonST.h"

namespace {

// Ids of the editor's resources (the resources' own header lies above this library).
constexpr UINT IDR_QUVO_TOOLBAR1 = 11506, IDR_QUVO_TOOLBAR2 = 11508, IDB_QUVO_BUTTON1000 = 102;
constexpr UINT ID_QUVO_CUT = 11529, ID_QUVO_BOLD = 11503, ID_QUVO_FORMULA = 11525;
constexpr UINT IDC_QUVO_STYLE_COMBO = 11522, IDC_QUVO_HEIGHT_COMBO = 11524, IDC_QUVO_ZOOM_COMBO = 11546;
constexpr UINT ID_QUVO_ALIGN_LEFT = 11506, ID_QUVO_ALIGN_CENTER = 11507, ID_QUVO_CALC_OPEN_OUTPUT = 40044;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The suite's toolbar script with the editor's ids, joined as the build embeds them.
bool RegisterToolbarResources(std::string& err) {
  std::string ids = ReadFile(std::string(QUVO_RESOURCES_DIR) + "/EditorIds.h");
  const std::string script = ReadFile(std::string(QUVO_RESOURCES_DIR) + "/toolbars.rc");
  if (ids.empty() || script.empty()) {
    err = "resources not found in " QUVO_RESOURCES_DIR;
    return false;
  }
  ids.replace(ids.find("#pragma once"), 12, "");
  ui::ResourceSet set;
  if (!ui::ParseResourceScript(ids + "\n" + script, set, err)) return false;
  ui::RegisterResourceSet(set);
  return true;
}

const char* kRc = R"(
900 DIALOGEX 0, 0, 400, 160
STYLE WS_POPUP | WS_VISIBLE
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT        4677,10,60,100,40
END
)";

constexpr UINT kLeftOver = 4677;

// The owner of the bars: writes down the commands, combo-box notifications and tooltip requests it gets.
class CBarOwner : public CDialog {
 public:
  CBarOwner() : CDialog(900) {}
  std::vector<std::string> log;
  CToolBar* bar = nullptr;

 protected:
  afx_msg void OnBold() {
    log.push_back(std::string("bold") + (bar && bar->GetToolBarCtrl().IsButtonChecked(ID_QUVO_BOLD) ? " checked" : ""));
  }
  afx_msg void OnCut() { log.push_back("cut"); }
  afx_msg void OnStyle() { log.push_back("style selchange"); }
  afx_msg BOOL OnToolTip(UINT, NMHDR* nm, LRESULT* result) {
    log.push_back("tip " + std::to_string(nm->idFrom));
    strcpy(reinterpret_cast<TOOLTIPTEXTA*>(nm)->szText, "Ausschneiden");
    *result = 0;
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CBarOwner, CDialog)
  ON_COMMAND(ID_QUVO_BOLD, OnBold)
  ON_COMMAND(ID_QUVO_CUT, OnCut)
  ON_CBN_SELCHANGE(IDC_QUVO_STYLE_COMBO, OnStyle)
  ON_NOTIFY_EX_RANGE(TTN_NEEDTEXTA, 0, 0xFFFF, OnToolTip)
END_MESSAGE_MAP()

class ControlBarTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::ResetForTests();
    ui::AdvanceClock(0);
    std::string err;
    ASSERT_TRUE(RegisterToolbarResources(err)) << err;
    ui::ResourceSet set;
    ASSERT_TRUE(ui::ParseResourceScript(kRc, set, err)) << err;
    ui::RegisterResourceSet(set);
    ASSERT_TRUE(m_owner.Create(900));
  }
  void TearDown() override { ui::ResetForTests(); }
  // A toolbar made as the editor makes it.
  void MakeBar(CToolBar& bar, UINT resource) {
    ASSERT_TRUE(bar.CreateEx(&m_owner, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0),
                             AFX_IDW_CONTROLBAR_FIRST));
    ASSERT_TRUE(bar.LoadToolBar(resource));
    bar.ShowWindow(SW_SHOW);
    bar.SetBarStyle(CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
  }
  static std::string Layout(const CToolBar& bar) {
    std::string out;
    for (int i = 0; i < bar.GetCount(); ++i) {
      out += i ? " " : "";
      out += (bar.GetButtonStyle(i) & TBBS_SEPARATOR) ? std::string("|") : std::to_string(bar.GetItemID(i));
    }
    return out;
  }
  static CRect ItemRect(const CToolBar& bar, UINT id) {
    CRect r;
    bar.GetItemRect(bar.CommandToIndex(id), &r);
    return r;
  }
  CBarOwner m_owner;
};

TEST_F(ControlBarTest, EditorToolbarsFromTheResources) {
  CToolBar first, second;
  MakeBar(first, IDR_QUVO_TOOLBAR1);
  MakeBar(second, IDR_QUVO_TOOLBAR2);
  EXPECT_EQ(Layout(first),
            "| 11529 11535 11536 11537 11538 | 11539 11540 | 11541 11542 | 40011 11545 | 11544 | 11525 11503 11504 "
            "11505 11526 11527 40049 | 40050 | 40033");
  EXPECT_EQ(Layout(second), "| 11522 | 11524 | 11506 11507 11509 11528 | 11530 11531 11532 11533 11534 | 11546 | 40003 "
                            "11547 40044");
  EXPECT_EQ(first.GetItemID(18), ID_QUVO_FORMULA) << "the toggle buttons start at position 18";
  EXPECT_EQ(second.GetItemID(5), ID_QUVO_ALIGN_LEFT) << "and at position 5 of the second bar";
  EXPECT_EQ(ItemRect(first, ID_QUVO_CUT), CRect(8, 2, 31, 24)) << "23x22 buttons for the 16x15 images";
  EXPECT_EQ(first.GetBarStyle(), static_cast<DWORD>(CBRS_ALIGN_TOP | CBRS_TOOLTIPS));
  EXPECT_TRUE(first.GetStyle() & TBSTYLE_FLAT);
  EXPECT_FALSE(first.GetStyle() & CBRS_ALIGN_TOP) << "bar styles stay out of the window style";
  EXPECT_FALSE(first.LoadToolBar(4242)) << "an unknown resource";
}

TEST_F(ControlBarTest, LoadingAnotherToolbarTakesItsSizes) {
  std::string rc = "77 TOOLBAR 24, 20\nBEGIN\n BUTTON 300\n BUTTON 301\nEND\n77 BITMAP 48, 20\nBEGIN\n PALETTE \"r=c00000\"\n";
  for (int y = 0; y < 20; ++y) rc += " \"" + std::string(48, 'r') + "\",\n";
  rc += "END\n";
  ui::ResourceSet set;
  std::string err;
  ASSERT_TRUE(ui::ParseResourceScript(rc, set, err)) << err;
  ui::RegisterResourceSet(set);
  CToolBar bar;
  MakeBar(bar, IDR_QUVO_TOOLBAR1);
  ASSERT_TRUE(bar.LoadToolBar(77));
  m_owner.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, kLeftOver);
  EXPECT_EQ(bar.GetCount(), 2);
  CRect r;
  bar.GetItemRect(1, &r);
  EXPECT_EQ(r, CRect(31, 2, 62, 29)) << "buttons 7 pixels larger than the images: " << r.left << "," << r.top << ","
                                      << r.right << "," << r.bottom;
  ui::Rendering pic = ui::RenderWindow(bar.m_hWnd);
  EXPECT_EQ(pic.PixelAt(r.left + 4, r.bottom - 6), RGB(0xC0, 0, 0)) << "the images drawn in their new size";
}

TEST_F(ControlBarTest, ButtonStylesAndStates) {
  CToolBar bar;
  MakeBar(bar, IDR_QUVO_TOOLBAR1);
  m_owner.bar = &bar;
  const int bold = bar.CommandToIndex(ID_QUVO_BOLD);
  bar.SetButtonStyle(bold, TBBS_CHECKBOX);
  CToolBarCtrl& ctrl = bar.GetToolBarCtrl();
  EXPECT_EQ(ctrl.m_hWnd, bar.m_hWnd);
  EXPECT_EQ(bar.GetButtonStyle(bold), static_cast<UINT>(TBBS_CHECKBOX));
  ctrl.CheckButton(ID_QUVO_BOLD, TRUE);
  EXPECT_EQ(bar.GetButtonStyle(bold), static_cast<UINT>(TBBS_CHECKBOX | TBBS_CHECKED));
  ctrl.EnableButton(ID_QUVO_BOLD, FALSE);
  EXPECT_EQ(bar.GetButtonStyle(bold), static_cast<UINT>(TBBS_CHECKBOX | TBBS_CHECKED | TBBS_DISABLED));
  EXPECT_FALSE(ctrl.IsButtonEnabled(ID_QUVO_BOLD));
  ctrl.EnableButton(ID_QUVO_BOLD, TRUE);
  ctrl.CheckButton(ID_QUVO_BOLD, FALSE);

  CRect r = ItemRect(bar, ID_QUVO_BOLD);
  ui::Click(bar.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
  ui::Click(bar.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
  r = ItemRect(bar, ID_QUVO_CUT);
  ui::Click(bar.m_hWnd, r.CenterPoint().x, r.CenterPoint().y);
  // An accelerator translated against the toolbar reaches the owner too.
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(ID_QUVO_CUT, 1), 0);
  EXPECT_EQ(m_owner.log, (std::vector<std::string>{"bold checked", "bold", "cut", "cut"}));

  UINT id = 0, style = 0;
  int image = 0;
  bar.GetButtonInfo(bold, id, style, image);
  EXPECT_EQ(id, ID_QUVO_BOLD);
  EXPECT_EQ(image, 13) << "images are numbered over the buttons, separators left out";
}

TEST_F(ControlBarTest, ComboOnASeparatorAndTooltipsReachTheOwner) {
  CToolBar bar;
  MakeBar(bar, IDR_QUVO_TOOLBAR2);
  const int index = bar.CommandToIndex(IDC_QUVO_STYLE_COMBO);
  bar.SetButtonInfo(index, IDC_QUVO_STYLE_COMBO, TBBS_SEPARATOR, 90);
  CRect r;
  bar.GetItemRect(index, &r);
  EXPECT_EQ(r.Width(), 90);
  EXPECT_EQ(ItemRect(bar, ID_QUVO_ALIGN_LEFT).left, r.right + 8 + 23 + 8) << "later buttons move right";
  r.top += 2;
  r.bottom += 800;
  CComboBox combo;
  ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_HASSTRINGS, r, &bar, IDC_QUVO_STYLE_COMBO));
  combo.AddString("Standard");
  combo.AddString("\xDC" "berschrift 1");
  bar.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_QUVO_STYLE_COMBO, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo.m_hWnd));

  CRect b = ItemRect(bar, ID_QUVO_ALIGN_CENTER);
  ui::MouseMove(bar.m_hWnd, b.CenterPoint().x, b.CenterPoint().y);
  ui::AdvanceClock(600);
  CWnd* tips = bar.GetToolBarCtrl().GetToolTips();
  ASSERT_NE(tips, nullptr);
  EXPECT_TRUE(tips->IsWindowVisible());
  CString text;
  tips->GetWindowText(text);
  EXPECT_EQ(text, "Ausschneiden");
  EXPECT_EQ(m_owner.log, (std::vector<std::string>{"style selchange", "tip " + std::to_string(ID_QUVO_ALIGN_CENTER)}));
}

TEST_F(ControlBarTest, RepositionBarsStacksTheBarsAtTheTop) {
  CToolBar first, second;
  MakeBar(first, IDR_QUVO_TOOLBAR1);
  MakeBar(second, IDR_QUVO_TOOLBAR2);
  CRect client;
  m_owner.GetClientRect(&client);
  auto rectOf = [&](CWnd& w) {
    CRect r;
    w.GetWindowRect(&r);
    m_owner.ScreenToClient(&r);
    return r;
  };
  CRect query;
  m_owner.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, kLeftOver, CWnd::reposQuery, &query);
  EXPECT_EQ(query, CRect(0, 48, client.right, client.bottom)) << "the query gives what is left";
  EXPECT_EQ(rectOf(first).Height(), 0) << "a query moves nothing";

  m_owner.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, kLeftOver);
  EXPECT_EQ(rectOf(first), CRect(0, 0, client.right, 24));
  EXPECT_EQ(rectOf(second), CRect(0, 24, client.right, 48));
  EXPECT_EQ(rectOf(*m_owner.GetDlgItem(kLeftOver)), CRect(0, 48, client.right, client.bottom));

  second.SetBarStyle(CBRS_ALIGN_BOTTOM | CBRS_TOOLTIPS);
  first.ShowWindow(SW_HIDE);
  CRect border(2, 3, 4, 5);
  m_owner.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, kLeftOver, CWnd::reposExtra, &border);
  EXPECT_EQ(rectOf(second), CRect(0, client.bottom - 24, client.right, client.bottom)) << "a bottom bar";
  EXPECT_EQ(rectOf(*m_owner.GetDlgItem(kLeftOver)), CRect(2, 3, client.right - 4, client.bottom - 24 - 5))
      << "a hidden bar takes no room; reposExtra keeps a border round the rest";
}

TEST_F(ControlBarTest, RenderedToolbarsShowAnImageOnEveryButton) {
  CToolBar first, second;
  MakeBar(first, IDR_QUVO_TOOLBAR1);
  MakeBar(second, IDR_QUVO_TOOLBAR2);
  m_owner.RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, kLeftOver);
  second.GetToolBarCtrl().EnableButton(ID_QUVO_CALC_OPEN_OUTPUT, FALSE);
  first.GetToolBarCtrl().CheckButton(ID_QUVO_BOLD, TRUE);
  first.SetButtonStyle(first.CommandToIndex(ID_QUVO_BOLD), TBBS_CHECKBOX | TBBS_CHECKED);
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  for (CToolBar* bar : {&first, &second}) {
    ui::Rendering pic = ui::RenderWindow(bar->m_hWnd);
    for (int i = 0; i < bar->GetCount(); ++i) {
      const UINT id = bar->GetItemID(i);
      if ((bar->GetButtonStyle(i) & TBBS_SEPARATOR) || id == IDC_QUVO_STYLE_COMBO || id == IDC_QUVO_HEIGHT_COMBO ||
          id == IDC_QUVO_ZOOM_COMBO)
        continue;
      CRect r;
      bar->GetItemRect(i, &r);
      int ink = 0;
      for (int y = r.top + 3; y < r.bottom - 3; ++y)
        for (int x = r.left + 3; x < r.right - 3; ++x) ink += pic.PixelAt(x, y) != face;
      EXPECT_GT(ink, 12) << "button " << id << " shows an image";
    }
  }
  ui::Rendering pic = ui::RenderWindow(m_owner.m_hWnd);
  EXPECT_TRUE(ui::SavePng(pic, std::string(MFC_ARTIFACT_DIR) + "/editor_toolbars.png"));
}

TEST_F(ControlBarTest, BitmapButtonShowsTheImageOfItsState) {
  CButtonST button;
  ASSERT_TRUE(button.Create("", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, CRect(300, 0, 320, 20), &m_owner, 1000));
  EXPECT_FALSE(button.SetBitmaps(4242)) << "no such bitmap";
  ASSERT_TRUE(button.SetBitmaps(IDB_QUVO_BUTTON1000));
  const COLORREF blue = RGB(0, 0, 0xA0);
  auto bluePixels = [&]() {
    ui::Rendering pic = ui::RenderWindow(button.m_hWnd);
    int n = 0;
    for (int y = 0; y < pic.height; ++y)
      for (int x = 0; x < pic.width; ++x) n += pic.PixelAt(x, y) == blue;
    return n;
  };
  EXPECT_GE(bluePixels(), 10) << "the image's title bar";
  ASSERT_TRUE(button.SetBitmaps(IDB_QUVO_BUTTON1000, IDR_QUVO_TOOLBAR2));
  button.EnableWindow(FALSE);
  EXPECT_EQ(button.GetDisabledBitmap(), reinterpret_cast<HBITMAP>(button.SendMessage(BM_GETIMAGE, IMAGE_BITMAP)));
  button.EnableWindow(TRUE);
  EXPECT_EQ(button.GetNormalBitmap(), reinterpret_cast<HBITMAP>(button.SendMessage(BM_GETIMAGE, IMAGE_BITMAP)));
  EXPECT_GE(bluePixels(), 10);
  ui::Click(button.m_hWnd, 10, 10);  // still a button: the click reaches the owner as BN_CLICKED
  EXPECT_TRUE(ui::SavePng(ui::RenderWindow(m_owner.m_hWnd), std::string(MFC_ARTIFACT_DIR) + "/bitmap_button.png"));
}

}  // namespace
