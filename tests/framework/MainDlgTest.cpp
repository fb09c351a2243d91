// The module's main dialog: the editor fills its client area at every size and follows its visibility,
// Enter and Escape never close it, the data moves between the position data and the editor; the base's tab
// selection and preset documents.
#include <sys/stat.h>

#include <memory>
#include <string>

#include "FrameworkTestEnv.h"
#include "env/Folders.h"
#include "env/OrvanTabCtrl.h"
#include "env/Registry.h"
#include "framework/DlgQuvoApp.h"
#include "framework/QuvoDlg.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/ui/uiplat.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/EditorIds.h"
#include "resources/MainDialogIds.h"

namespace {

class MainDlg : public fwtest::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    ui::ResetForTests();
    winplat::SetMessageBoxEcho(false);
    winplat::ClearMessageBoxLog();
    ModuleLoad();
    ASSERT_TRUE(host_.Make(900, 700));
  }
  void TearDown() override {
    dlg_.reset();
    host_.DestroyWindow();
    ModuleUnload();
    ui::ResetForTests();
  }

  // The dialog as the host gets it: made without a parent, then put into the host window.
  CQuvoDlg& Make() {
    dlg_ = std::make_unique<CQuvoDlg>();
    EXPECT_TRUE(dlg_->Create(IDD_QUVO_MAIN, nullptr));
    dlg_->SetParent(&host_);
    return *dlg_;
  }
  HWND Editor() const { return dlg_->GetEditor().GetSafeHwnd(); }
  // The editor's rectangle in the dialog's client coordinates.
  CRect EditorRect() const {
    CRect rect;
    ::GetWindowRect(Editor(), &rect);
    ::MapWindowPoints(nullptr, dlg_->GetSafeHwnd(), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
  }
  bool EditorVisibleFlag() const { return (::GetWindowLong(Editor(), GWL_STYLE) & WS_VISIBLE) != 0; }
  std::string EditorText() {
    CString text;
    dlg_->GetEditor().GetDocumentCtrl().GetWindowText(text);
    return text.str();
  }

  fwtest::CHostWindow host_;
  std::unique_ptr<CQuvoDlg> dlg_;
};

TEST_F(MainDlg, TheEditorFillsTheClientAreaAtEverySize) {
  CQuvoDlg& dlg = Make();
  ASSERT_NE(Editor(), nullptr);
  EXPECT_EQ(::GetParent(dlg.GetSafeHwnd()), host_.GetSafeHwnd());
  EXPECT_EQ(::GetParent(Editor()), dlg.GetSafeHwnd());
  // The size after initialisation is the template's.
  CRect window;
  dlg.GetWindowRect(&window);
  int width = 0, height = 0;
  dlg.GetInitialSize(width, height);
  EXPECT_EQ(width, window.Width());
  EXPECT_EQ(height, window.Height());
  EXPECT_GT(width, 0);

  for (const CSize size : {CSize(800, 600), CSize(400, 300), CSize(801, 1)}) {
    dlg.MoveWindow(0, 0, size.cx, size.cy);
    EXPECT_EQ(EditorRect(), CRect(0, 0, size.cx, size.cy)) << size.cx << "x" << size.cy;
  }
  // Minimised to nothing: the editor keeps its place.
  dlg.MoveWindow(0, 0, 0, 0);
  EXPECT_EQ(EditorRect(), CRect(0, 0, 801, 1));
}

TEST_F(MainDlg, TheEditorIsShownAndHiddenWithTheDialog) {
  CQuvoDlg& dlg = Make();
  EXPECT_FALSE(EditorVisibleFlag()) << "nothing is shown before the host shows the dialog";
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(EditorVisibleFlag());
  EXPECT_TRUE(::IsWindowVisible(dlg.GetEditor().GetDocumentCtrl().GetSafeHwnd()));
  dlg.ShowWindow(SW_HIDE);
  EXPECT_FALSE(EditorVisibleFlag());
  dlg.ShowWindow(SW_SHOW);
  EXPECT_TRUE(EditorVisibleFlag());
}

TEST_F(MainDlg, OkAndCancelLeaveTheDialogOpen) {
  CQuvoDlg& dlg = Make();
  dlg.ShowWindow(SW_SHOW);
  for (const int command : {IDOK, IDCANCEL}) {
    dlg.SendMessage(WM_COMMAND, MAKEWPARAM(command, BN_CLICKED), 0);
    ui::PumpMessages();
    EXPECT_TRUE(::IsWindow(dlg.GetSafeHwnd())) << command;
    EXPECT_TRUE(::IsWindowVisible(dlg.GetSafeHwnd())) << command;
    EXPECT_TRUE(::IsWindowVisible(Editor())) << command;
  }
}

TEST_F(MainDlg, UpdateDataAllMovesTheTextBetweenTheEditorAndThePosition) {
  CQuvoDlg& dlg = Make();
  dlg.ShowWindow(SW_SHOW);
  fwtest::CopyExampleProject(Host("proj"));
  HQXDOC doc = QXDOM_OpenDoc(Win("proj/Beam.qxx"));
  ASSERT_NE(doc, nullptr);
  CQuvoData& data = dlg.GetData();
  EXPECT_EQ(data.m_pDlg, &dlg);
  data.m_hDoc = doc;
  data.ReadDoc(doc);

  // Load: the editor shows the text, calculated.
  EXPECT_TRUE(dlg.UpdateDataAll(FALSE));
  EXPECT_NE(EditorText().find("l = 5,0 = 5.00 [m]"), std::string::npos) << EditorText();

  // Save: the editor's text goes into the document part, whatever was there.
  dlg.GetEditor().GetDocumentCtrl().SetWindowText("nur noch das");
  data.m_subData.m_rtfText.Clear();
  EXPECT_EQ(dlg.UpdateDataAll(TRUE), 1);
  ASSERT_EQ(data.m_subData.m_rtfText.GetBlockCount(), 1);
  const std::string stored = data.m_subData.m_rtfText.GetBlock(0);
  EXPECT_NE(stored.find("nur noch das"), std::string::npos) << stored;
  EXPECT_EQ(stored.find("Deckentr"), std::string::npos);
  QXDOM_CloseDoc(doc);
}

// The editor's message boxes, hints and questions alike, carry the application's title while the module is
// loaded; the unload gives the caption back.
TEST_F(MainDlg, EditorBoxesCarryTheApplicationsTitle) {
  CQuvoDlg& dlg = Make();
  dlg.ShowWindow(SW_SHOW);
  CQuvoSubDlg& editor = dlg.GetEditor();
  editor.GetDocumentCtrl().SetWindowText("Text");
  const struct {
    const char* rule;
    UINT entry;  // of the context menu
    int answer;
    const char* text;
  } boxes[] = {
      {"a hint: nothing marked to save", 103, IDOK, "Bitte zun\xE4" "chst den gew\xFCnschten Bereich markieren!"},
      {"a question: delete everything", 105, IDNO, "Soll der gesamte Text wirklich gel\xF6scht werden?"},
  };
  for (const auto& b : boxes) {
    SCOPED_TRACE(b.rule);
    winplat::ClearMessageBoxLog();
    editor.GetDocumentCtrl().SetSel(0, 0);
    winplat::PushMessageBoxAnswer(b.answer);
    ui::PushMenuChoice(b.entry);
    MSG msg{};
    msg.hwnd = editor.GetDocumentCtrl().GetSafeHwnd();
    msg.message = WM_RBUTTONDOWN;
    editor.PreTranslateMessage(&msg);
    const auto log = winplat::GetMessageBoxLog();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0].text, b.text);
    EXPECT_EQ(log[0].caption, "QX-Quvo");
  }
  EXPECT_EQ(EditorText(), "Text");
  dlg_.reset();
  ModuleUnload();
  EXPECT_EQ(AfxGetAppName(), nullptr);
  ModuleLoad();
}

// The dialog with the beam of the example project, in the host window: the calculated text, the toolbars
// and the editor up to the host's client edges.
TEST_F(MainDlg, PictureOfTheDialogWithThePosition) {
  CQuvoDlg& dlg = Make();
  CRect client;
  host_.GetClientRect(&client);
  dlg.MoveWindow(client);
  dlg.ShowWindow(SW_SHOW);
  fwtest::CopyExampleProject(Host("proj"));
  HQXDOC doc = QXDOM_OpenDoc(Win("proj/Beam.qxx"));
  ASSERT_NE(doc, nullptr);
  dlg.GetData().m_hDoc = doc;
  dlg.GetData().ReadDoc(doc);
  dlg.UpdateDataAll(FALSE);

  const ui::Rendering r = ui::RenderWindow(host_.GetSafeHwnd());
  EXPECT_TRUE(ui::SavePng(r, std::string(FRAMEWORK_ARTIFACT_DIR) + "/main_dialog_beam.png"));
  for (const char* text : {"Deckentr\xE4ger", "l = 5,0 = 5.00 [m]", "Standard", "100 %"})
    EXPECT_NE(r.FindText(text), nullptr) << text;
  EXPECT_EQ(EditorRect(), client);
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(Editor(), IDC_QUVO_BUTTON1000))) << "the editor is not restricted";
  // The document area reaches the host's bottom right corner (white page, not the dialog's face).
  CRect frame;
  host_.GetWindowRect(&frame);
  CPoint corner(client.right - 30, client.bottom - 30);
  host_.ClientToScreen(&corner);
  EXPECT_EQ(r.PixelAt(corner.x - frame.left, corner.y - frame.top), RGB(255, 255, 255));
  QXDOM_CloseDoc(doc);
}

// A main dialog that counts the tab changes it hears of.
class CTabCountingDlg : public CMainDlgBase {
 public:
  void OnTabChanged() override { ++changes; }
  int changes = 0;
};

TEST_F(MainDlg, SelectTabChangesOnlyWhenNeededAndAlwaysForTabZero) {
  CTabCtrl plain;
  ASSERT_TRUE(plain.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 30), &host_, 1));
  for (const char* caption : {"Eins", "Zwei", "Drei"}) plain.InsertItem(plain.GetItemCount(), caption);
  COrvanTabCtrl pages;
  ASSERT_TRUE(pages.Create(WS_CHILD | WS_VISIBLE, CRect(0, 40, 300, 70), &host_, 2));
  pages.AddPage(5, "F\xFCnf");
  pages.AddPage(7, "Sieben");
  pages.AddPage(9, "Neun");

  struct Case {
    const char* rule;
    CTabCtrl* ctrl;
    int before;    // selected tab index before
    int tab;       // the argument
    int after;     // selected tab index after
    int changes;   // hook calls
  } cases[] = {
      {"another tab of a plain control is chosen by index", &plain, 0, 2, 2, 1},
      {"the selected tab of a plain control changes nothing", &plain, 1, 1, 1, 0},
      {"tab 0 always runs through", &plain, 0, 0, 0, 1},
      {"tab 0 is chosen from another tab", &plain, 2, 0, 0, 1},
      {"a page tab control chooses by page id", &pages, 0, 9, 2, 1},
      {"the selected page changes nothing", &pages, 1, 7, 1, 0},
      {"page id 0 names no page: the hook still runs", &pages, 1, 0, 1, 1},
      {"an unknown page id changes the selection of nothing but calls the hook", &pages, 0, 8, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    c.ctrl->SetCurSel(c.before);
    CTabCountingDlg dlg;
    dlg.SelectTab(c.tab, c.ctrl);
    EXPECT_EQ(c.ctrl->GetCurSel(), c.after);
    EXPECT_EQ(dlg.changes, c.changes);
  }
  CTabCountingDlg dlg;
  dlg.SelectTab(0, nullptr);
  EXPECT_EQ(dlg.changes, 0) << "no control, nothing to select";
  const std::unique_ptr<CObject> made(CRuntimeClass::CreateObject("CQuvoDlg"));
  ASSERT_NE(made, nullptr) << "the main dialog is made by its run-time class";
  EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(CMainDlgBase)));
}

// Writes the presets folder value ("VorlagenDir"); null deletes the key.
void SetPresetFolder(const char* folder) {
  CRegistry reg;
  ASSERT_TRUE(reg.Connect(HKEY_CURRENT_USER));
  if (!folder) {
    reg.DeleteKey("software\\Orvan\\INI\\start");
    return;
  }
  ASSERT_TRUE(reg.CreateKey("software\\Orvan\\INI\\start"));
  ASSERT_TRUE(reg.SetStringValue("VorlagenDir", folder));
}

TEST_F(MainDlg, PresetFilePathFollowsTheSettingOrTheDataFolder) {
  const CString data = GetDataFolder();
  struct Case {
    const char* rule;
    const char* setting;  // null: no key
    const char* prog;
    const char* module;
    CString expected;
  } cases[] = {
      {"the folder of the setting", "C:\\Vorlagen\\Firma", "Quvo", "", "C:\\Vorlagen\\Firma\\QX-Quvo Vorbelegung.qxx"},
      {"a module code follows the program code", "C:\\V", "Durchl", "B2", "C:\\V\\QX-Durchl_B2 Vorbelegung.qxx"},
      {"an empty setting means the data folder", "", "Quvo", "", data + "\\Vorlagen\\QX-Quvo Vorbelegung.qxx"},
      {"no setting means the data folder", nullptr, "Quvo", "X", data + "\\Vorlagen\\QX-Quvo_X Vorbelegung.qxx"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    SetPresetFolder(c.setting);
    EXPECT_EQ(CMainDlgBase::GetPresetFilePath(c.prog, c.module), c.expected);
  }
}

TEST_F(MainDlg, PositionFromPresetIsAWritableCopy) {
  dir_.MakeFolder("presets");
  dir_.MakeFolder("proj");
  SetPresetFolder(Win("presets"));
  fwtest::WritePosition(Win("presets/QX-Quvo Vorbelegung.qxx"), "Quvo", "", "2.10");
  ASSERT_EQ(chmod(Host("presets/QX-Quvo Vorbelegung.qxx").c_str(), 0444), 0);

  HQXDOC doc = CMainDlgBase::CreatePositionFromPreset("Quvo", "", Win("proj/P7.qxx"));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(QXDOM_GetString(QXDOM_GetRootElement(doc), "progname"), CString("Quvo"));
  struct stat st {};
  ASSERT_EQ(stat(Host("proj/P7.qxx").c_str(), &st), 0);
  EXPECT_NE(st.st_mode & S_IWUSR, 0u) << "the copy is writable";
  EXPECT_TRUE(QXDOM_SaveDoc(doc));
  QXDOM_CloseDoc(doc);

  // Without a preset nothing is opened, not even an older file of that name.
  dir_.Write("proj/P8.qxx", "<root progname=\"Alt\"/>");
  EXPECT_EQ(CMainDlgBase::CreatePositionFromPreset("Quvo", "Fehlt", Win("proj/P8.qxx")), nullptr);
  EXPECT_EQ(dir_.Read("proj/P8.qxx"), "<root progname=\"Alt\"/>");
}

}  // namespace
