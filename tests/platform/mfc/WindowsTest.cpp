// The window classes over the headless window layer: message maps, command and notification routing with
// reflection, command-update requests, modal dialogs with data exchange, object maps and run-time names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/AfxCmn.h"

namespace {

// Dialog 700 has two edits, 101 and 102, checkbox 103, a radio group starting at 104, tree 106,
// button 107, and OK and Cancel; CInputDlg binds its members to these IDs.
const char* kRc = R"(
700 DIALOGEX 0, 0, 200, 120
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Eingabe"
FONT 8, "MS Sans Serif"
BEGIN
    EDITTEXT        101,10,10,80,12
    EDITTEXT        102,10,26,80,12
    AUTOCHECKBOX    "Fett",103,10,42,60,10
    AUTORADIOBUTTON "A",104,10,56,30,10,WS_GROUP | WS_TABSTOP
    AUTORADIOBUTTON "B",105,45,56,30,10
    CONTROL         "",106,"SysTreeView32",TVS_HASBUTTONS | WS_BORDER,100,10,90,60
    PUSHBUTTON      "Mehr",107,100,80,40,14
    DEFPUSHBUTTON   "OK",IDOK,10,100,50,14
    PUSHBUTTON      "Abbrechen",IDCANCEL,70,100,50,14
END
)";

class WindowsTest : public testing::Test {
 protected:
  // Each test starts from an empty window layer with the dialog resource registered, so
  // Create(700) and DoModal find the template.
  void SetUp() override {
    ui::ResetForTests();
    ui::ResourceSet set;
    std::string err;
    ASSERT_TRUE(ui::ParseResourceScript(kRc, set, err)) << err;
    ui::RegisterResourceSet(set);
  }
  void TearDown() override {
    // A modal run that could not follow its script is recorded; any record left here means a test
    // ended with an unchecked failure.
    EXPECT_TRUE(ui::TakeModalFailures().empty());
    ui::ResetForTests();
  }
};

// A tree control that takes its own selection notifications and lets the parent see clicks.
class CReflectTree : public CTreeCtrl {
 public:
  std::vector<std::string> log;

 protected:
  // Bound with ON_NOTIFY_REFLECT, which ends the routing: the dialog's own TVN_SELCHANGED entry
  // never runs.
  afx_msg void OnSelChanged(NMHDR*, LRESULT* result) {
    log.push_back("tree:selchanged");
    *result = 0;
  }
  // Bound with ON_NOTIFY_REFLECT_EX, where the returned value decides whether the parent's handler
  // runs after this one.
  afx_msg BOOL OnClick(NMHDR*, LRESULT*) {
    log.push_back("tree:click");
    return FALSE;  // the parent may handle it too
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CReflectTree, CTreeCtrl)
  ON_NOTIFY_REFLECT(TVN_SELCHANGED, OnSelChanged)
  ON_NOTIFY_REFLECT_EX(NM_CLICK, OnClick)
END_MESSAGE_MAP()

class CInputDlg : public CDialog {
 public:
  CInputDlg() : CDialog(700) {}
  CString m_name = "Träger";
  int m_count = 3;
  int m_bold = 1;
  // Index 1 in the radio group that starts at 104, so "B" (105) shows selected.
  int m_kind = 1;
  CReflectTree m_tree;
  std::vector<std::string> log;
  BOOL m_moreEnabled = FALSE;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    // Must come first: it attaches m_tree to control 106, so reflected notifications reach
    // CReflectTree and OnInitDialog can fill the tree.
    DDX_Control(pDX, 106, m_tree);
    DDX_Text(pDX, 101, m_name);
    DDX_Text(pDX, 102, m_count);
    DDX_Check(pDX, 103, m_bold);
    DDX_Radio(pDX, 104, m_kind);
  }
  BOOL OnInitDialog() override {
    // The base call runs the data exchange into the controls, which attaches the tree before items
    // are inserted.
    CDialog::OnInitDialog();
    HTREEITEM a = m_tree.InsertItem("Stahl");
    m_tree.InsertItem("Holz");
    // "HEA" is a child of "Stahl", so "Holz" is the root's next sibling.
    m_tree.InsertItem("HEA", a);
    return TRUE;
  }
  afx_msg void OnMore() { log.push_back("more"); }
  // m_moreEnabled drives the enabled state of both button 107 and a menu item with the same ID.
  afx_msg void OnUpdateMore(CCmdUI* ui) { ui->Enable(m_moreEnabled); }
  afx_msg void OnTreeClick(NMHDR*, LRESULT*) { log.push_back("dlg:click"); }
  afx_msg void OnTreeSel(NMHDR*, LRESULT*) { log.push_back("dlg:selchanged"); }
  afx_msg void OnTimer(UINT_PTR id) { log.push_back("timer " + std::to_string(id)); }
  // wnd is the window the right click happened in, which tells a click on the tree apart.
  afx_msg void OnContextMenu(CWnd* wnd, CPoint) { log.push_back(wnd == &m_tree ? "context:tree" : "context"); }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CInputDlg, CDialog)
  ON_BN_CLICKED(107, OnMore)
  ON_UPDATE_COMMAND_UI(107, OnUpdateMore)
  ON_NOTIFY(NM_CLICK, 106, OnTreeClick)
  ON_NOTIFY(TVN_SELCHANGED, 106, OnTreeSel)
  ON_WM_TIMER()
  ON_WM_CONTEXTMENU()
END_MESSAGE_MAP()

TEST_F(WindowsTest, ModalDialogExchangesDataBothWaysAndOkValidates) {
  CInputDlg dlg;
  std::string shownName;
  ui::ModalScript script;
  script.Do([&](HWND h) {
    char buf[64];
    GetDlgItemText(h, 101, buf, sizeof(buf));
    shownName = buf;
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(h, 103));
    EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(h, 105));
  });
  // Clicking 103 clears the checkbox and clicking 104 selects "A", so OK stores 0 into both
  // members.
  script.SetText(101, "Stütze").SetText(102, "12").Click(103).Click(104).Click(IDOK);
  ui::PushModalScript(script);
  EXPECT_EQ(IDOK, dlg.DoModal());
  EXPECT_EQ("Träger", shownName);
  EXPECT_STREQ("Stütze", dlg.m_name);
  EXPECT_EQ(12, dlg.m_count);
  EXPECT_EQ(0, dlg.m_bold);
  EXPECT_EQ(0, dlg.m_kind);
  // Ending the modal dialog destroys its window, and the tree's with it.
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  EXPECT_EQ(nullptr, dlg.m_tree.m_hWnd);
}

TEST_F(WindowsTest, BadNumberKeepsTheDialogOpenAndCancelKeepsTheValues) {
  CInputDlg dlg;
  ui::ModalScript script;
  // The text is not a number, so OK fails validation and the dialog stays open until Cancel.
  script.SetText(102, "zwölf").Click(IDOK).Do([](HWND h) { EXPECT_TRUE(IsWindowVisible(h)); }).Click(IDCANCEL);
  ui::PushModalScript(script);
  EXPECT_EQ(IDCANCEL, dlg.DoModal());
  // Cancel skips the exchange back, so the member keeps its first value.
  EXPECT_EQ(3, dlg.m_count);
}

TEST_F(WindowsTest, ModalDialogWithoutScriptFailsInsteadOfHanging) {
  CInputDlg dlg;
  // With no script queued the run returns -1 at once, recording a failure and leaving no window
  // behind.
  EXPECT_EQ(-1, dlg.DoModal());
  // Taking the failures empties the list, so TearDown's check still holds.
  EXPECT_EQ(1u, ui::TakeModalFailures().size());
  EXPECT_EQ(0, ui::WindowCount());
}

TEST_F(WindowsTest, CommandsNotificationsReflectionAndTimersReachTheirHandlers) {
  CInputDlg dlg;
  ASSERT_TRUE(dlg.Create(700));
  dlg.ShowWindow(SW_SHOW);
  ui::ClickCenter(::GetDlgItem(dlg, 107));
  // Pumping delivers the click, so "more" is logged before anything else.
  ui::PumpMessages();
  // Selecting a tree item: the reflected handler ends the routing; a click goes to both.
  // The right click reaches the dialog as a context menu from the tree.
  HTREEITEM holz = dlg.m_tree.GetNextSiblingItem(dlg.m_tree.GetRootItem());
  RECT r;
  // TRUE asks for the rect of the item's text, so the click lands on the label.
  ASSERT_TRUE(dlg.m_tree.GetItemRect(holz, &r, TRUE));
  ui::Click(dlg.m_tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  ui::AdvanceClock(0);  // the test clock
  dlg.SetTimer(7, 100);
  // 150 ms covers one 100 ms period, so timer 7 fires once.
  ui::AdvanceClock(150);
  ui::RightClick(dlg.m_tree, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
  // The selection left no dialog entry because its reflection ended the routing, while the click
  // was logged by both.
  EXPECT_EQ((std::vector<std::string>{"more", "dlg:click", "timer 7", "context:tree"}), dlg.log);
  EXPECT_EQ((std::vector<std::string>{"tree:selchanged", "tree:click"}), dlg.m_tree.log);
  EXPECT_EQ(holz, dlg.m_tree.GetSelectedItem());
}

TEST_F(WindowsTest, ReflectExFalseLetsTheParentHandleTheNotificationToo) {
  CInputDlg dlg;
  ASSERT_TRUE(dlg.Create(700));
  NMHDR nm{dlg.m_tree.m_hWnd, 106, NM_CLICK};
  ::SendMessage(dlg, WM_NOTIFY, 106, reinterpret_cast<LPARAM>(&nm));
  EXPECT_EQ((std::vector<std::string>{"dlg:click"}), dlg.log);
  EXPECT_EQ((std::vector<std::string>{"tree:click"}), dlg.m_tree.log);
}

TEST_F(WindowsTest, CommandUpdateEnablesControlsAndMenuItems) {
  CInputDlg dlg;
  ASSERT_TRUE(dlg.Create(700));
  // FALSE keeps controls without an update handler as they are; only 107 has one.
  dlg.UpdateDialogControls(&dlg, FALSE);
  EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(dlg, 107)));
  dlg.m_moreEnabled = TRUE;
  dlg.UpdateDialogControls(&dlg, FALSE);
  EXPECT_TRUE(::IsWindowEnabled(::GetDlgItem(dlg, 107)));

  dlg.m_moreEnabled = FALSE;
  CMenu menu;
  ASSERT_TRUE(menu.CreatePopupMenu());
  menu.AppendMenu(MF_STRING, 107, "Mehr");
  menu.AppendMenu(MF_SEPARATOR);
  menu.AppendMenu(MF_STRING, 108, "Anderes");
  ui::PushMenuChoice(0);
  // Tracking with the dialog as owner asks for an update of each item before the scripted choice
  // is taken.
  menu.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &dlg);
  EXPECT_TRUE(menu.GetMenuState(107, MF_BYCOMMAND) & MF_GRAYED);
  // 108 has no update handler in the dialog, so it stays enabled.
  EXPECT_FALSE(menu.GetMenuState(108, MF_BYCOMMAND) & MF_GRAYED);
}

TEST_F(WindowsTest, ObjectMapsGiveTheOwnerOrATemporaryThatDiesWithItsWindow) {
  CInputDlg dlg;
  ASSERT_TRUE(dlg.Create(700));
  EXPECT_EQ(&dlg, CWnd::FromHandle(dlg.m_hWnd));
  // The tree was attached by DDX_Control, so its own object comes back.
  EXPECT_EQ(&dlg.m_tree, dlg.GetDlgItem(106));
  CWnd* edit = dlg.GetDlgItem(101);
  ASSERT_NE(nullptr, edit);
  // The edit has no object of its own; a temporary is made, and the same one is handed out again
  // while the window lives.
  EXPECT_EQ(edit, dlg.GetDlgItem(101));
  // A temporary is never entered in the permanent map.
  EXPECT_EQ(nullptr, CWnd::FromHandlePermanent(edit->m_hWnd));
  // A handle that belongs to no window gives null, not a temporary.
  EXPECT_EQ(nullptr, CWnd::FromHandle(reinterpret_cast<HWND>(0x7777)));
  dlg.DestroyWindow();
  EXPECT_EQ(nullptr, dlg.m_hWnd);
  // Destroying the dialog also detaches the child's object from its window.
  EXPECT_EQ(nullptr, dlg.m_tree.m_hWnd);
  // The object can make a new window after the old one is gone.
  ASSERT_TRUE(dlg.Create(700));
  EXPECT_TRUE(::IsWindow(dlg.m_hWnd));
}

TEST_F(WindowsTest, ObjectDestroyedBeforeItsWindowTakesTheWindowWithIt) {
  HWND h = nullptr;
  {
    CInputDlg dlg;
    ASSERT_TRUE(dlg.Create(700));
    h = dlg.m_hWnd;
  }
  // The CInputDlg destructor destroyed the window it still held.
  EXPECT_FALSE(::IsWindow(h));
  EXPECT_EQ(0, ui::WindowCount());
}

TEST_F(WindowsTest, RunTimeClassNamesAreExact) {
  const std::pair<CRuntimeClass*, const char*> cases[] = {
      {RUNTIME_CLASS(CWnd), "CWnd"},           {RUNTIME_CLASS(CDialog), "CDialog"},
      {RUNTIME_CLASS(CTabCtrl), "CTabCtrl"},   {RUNTIME_CLASS(CTreeCtrl), "CTreeCtrl"},
      {RUNTIME_CLASS(CListCtrl), "CListCtrl"}, {RUNTIME_CLASS(CProgressCtrl), "CProgressCtrl"},
      {RUNTIME_CLASS(CComboBox), "CComboBox"}, {RUNTIME_CLASS(CButton), "CButton"},
      {RUNTIME_CLASS(CFont), "CFont"},         {RUNTIME_CLASS(CPaintDC), "CPaintDC"},
  };
  for (const auto& [cls, name] : cases) EXPECT_STREQ(name, cls->m_lpszClassName);
  EXPECT_TRUE(RUNTIME_CLASS(CTabCtrl)->IsDerivedFrom(RUNTIME_CLASS(CWnd)));
  CTabCtrl tab;
  // CTabCtrl derives through CWnd, so it is also a CCmdTarget.
  EXPECT_TRUE(tab.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
}

// A window painted through CPaintDC and an off-screen context copied onto it.
class CSwatch : public CWnd {
 protected:
  // Double-buffered as the grid paints: a memory context of the clip box's size whose window origin is the
  // clip box's corner, copied back with BitBlt.
  afx_msg void OnPaint() {
    // CPaintDC begins painting here and ends it when destroyed, so the clip box is the area that
    // needs paint.
    CPaintDC dc(this);
    CRect clip;
    dc.GetClipBox(&clip);
    CDC mem;
    mem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, clip.Width(), clip.Height());
    CBitmap* old = mem.SelectObject(&bmp);
    // The bitmap's (0,0) now stands for the clip box's corner, so drawing can use window
    // coordinates as they are.
    mem.SetWindowOrg(clip.left, clip.top);
    mem.FillSolidRect(clip, RGB(255, 255, 255));
    // The square covers pixels 10 to 29 on both axes.
    mem.FillSolidRect(10, 10, 20, 20, RGB(0, 0, 255));
    dc.BitBlt(clip.left, clip.top, clip.Width(), clip.Height(), &mem, clip.left, clip.top, SRCCOPY);
    // The bitmap is selected out of mem before bmp, declared after mem, is destroyed first at the
    // end of the handler.
    mem.SelectObject(old);
    CFont font;
    // The size is in tenths of a point: 100 is 10 points.
    font.CreatePointFont(100, "Arial");
    CFont* oldFont = dc.SelectObject(&font);
    dc.SetBkMode(TRANSPARENT);
    dc.TextOut(40, 10, CString("Muster"));
    // The old font goes back before the local font is destroyed.
    dc.SelectObject(oldFont);
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CSwatch, CWnd)
  ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(WindowsTest, PaintThroughDeviceContextClassesWithAnOffScreenBitmap) {
  CSwatch w;
  ASSERT_TRUE(w.CreateEx(0, nullptr, "Muster", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, nullptr, nullptr));
  ui::Rendering r = ui::RenderWindow(w);
  EXPECT_EQ(RGB(0, 0, 255), r.PixelAt(20, 20));
  // (29,29) is the last pixel of the square and (31,31) lies outside it.
  EXPECT_EQ(RGB(0, 0, 255), r.PixelAt(29, 29));
  EXPECT_EQ(RGB(255, 255, 255), r.PixelAt(31, 31));
  EXPECT_EQ(RGB(255, 255, 255), r.PixelAt(5, 5));
  const ui::Primitive* text = r.FindText("Muster");
  ASSERT_NE(nullptr, text);
  // The layer draws "Arial" in the face it resolves that name to.
  EXPECT_EQ("Liberation Sans", ui::ResolveFace(text->face));
  EXPECT_GE(text->bounds.left, 40);
}

}  // namespace
