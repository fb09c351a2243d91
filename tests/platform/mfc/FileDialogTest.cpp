// CFileDialog: the '|' filter, the virtual operations called in order from the frame's notifications with
// the object as the child inside the frame, the names it gives while running and afterwards, and a frame
// enlarged by the derived class keeping its size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/AfxCmn.h"
#include "platform/mfc/AfxDlgs.h"
#include "platform/win/fileapi.h"
#include "platform/win/winplat_files.h"
#include "tests/support/TempDir.h"

namespace {

std::string Str(const CString& s) { return std::string(s.GetString()); }

// Picks an entry of the frame's list as the user does.
ui::ModalStep Pick(const char* entry) {
  return [entry](HWND frame) {
    HWND list = GetDlgItem(frame, kFileDlgList);
    const LRESULT i = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry));
    ASSERT_GE(i, 0) << entry;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(kFileDlgList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  };
}

class CRecordingFileDialog : public CFileDialog {
 public:
  using CFileDialog::CFileDialog;
  std::vector<std::string> log;
  int refuse = 0;
  bool childOfFrame = false;

 protected:
  BOOL OnInitDialog() override {
    CFileDialog::OnInitDialog();
    CString caption;
    GetParent()->GetWindowText(caption);
    childOfFrame = (GetStyle() & WS_CHILD) && GetParent()->GetDlgItem(IDOK) != nullptr;
    log.push_back("init:" + Str(caption));
    return TRUE;
  }
  void OnInitDone() override { log.push_back("initdone"); }
  void OnFolderChange() override {
    const CString f = GetFolderPath();
    log.push_back("folder:" + Str(f.Mid(f.ReverseFind('\\') + 1)));
  }
  void OnFileNameChange() override { log.push_back("name:" + Str(GetFileName())); }
  void OnTypeChange() override { log.push_back("type:" + std::to_string(m_ofn.nFilterIndex)); }
  BOOL OnFileNameOK() override {
    log.push_back("ok:" + Str(GetFileName()));
    return refuse-- > 0;
  }
};

class FileDialogTest : public testing::Test {
 protected:
  void SetUp() override {
    ui::ResetForTests();
    for (const char* f : {"a.bas", "b.vbs", "c.txt", "sub\\d.bas"}) m_dir.Write(f, "x");
  }
  void TearDown() override {
    EXPECT_TRUE(ui::TakeModalFailures().empty());
    ui::ResetForTests();
  }
  quvotest::TempDir m_dir{"cfiledlg"};
};

TEST_F(FileDialogTest, VirtualOperationsFollowTheRunAndMayRefuseTheName) {
  CRecordingFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, "VB Skripte|*.bas;*.vbs|Alle|*.*||");
  const std::string dir = m_dir.Win();
  dlg.m_ofn.lpstrInitialDir = dir.c_str();
  dlg.refuse = 1;
  std::string types;
  ui::PushModalScript(ui::ModalScript()
                          .Do([&](HWND f) {
                            HWND t = GetDlgItem(f, kFileDlgType);
                            for (int i = 0; i < SendMessage(t, CB_GETCOUNT, 0, 0); ++i) {
                              char b[64];
                              SendMessage(t, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(b));
                              types += std::string(b) + ";";
                            }
                          })
                          .Do(Pick("a.bas"))
                          .Select(kFileDlgType, 1)
                          .Do(Pick("c.txt"))
                          .Click(IDOK)
                          .Click(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_EQ(types, "VB Skripte;Alle;");
  std::string log;
  for (const std::string& s : dlg.log) log += s + " ";
  const std::string folder = dir.substr(dir.rfind('\\') + 1);
  EXPECT_EQ(log, "init:Öffnen initdone folder:" + folder + " name:a.bas type:2 name:c.txt ok:c.txt ok:c.txt ");
  EXPECT_TRUE(dlg.childOfFrame);
  EXPECT_EQ(dlg.m_hWnd, nullptr);  // the child is gone with the frame
  EXPECT_EQ(Str(dlg.GetPathName()), m_dir.Win("c.txt"));
  EXPECT_EQ(dlg.m_ofn.nFilterIndex, 2u);
}

TEST_F(FileDialogTest, FilterTextBecomesTheTypeList) {
  const struct {
    const char* rule;
    const char* filter;
    std::string types;
  } cases[] = {
      {"pairs ended by ||", "A|*.a|B|*.b;*.c||", "A;B;"},
      {"a list without the final || ends where the text ends", "A|*.a|B|*.b", "A;B;"},
      {"a single | at the end", "A|*.a|", "A;"},
  };
  for (const auto& c : cases) {
    CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, c.filter);
    std::string types;
    ui::PushModalScript(ui::ModalScript().Do([&](HWND f) {
      HWND t = GetDlgItem(f, kFileDlgType);
      for (int i = 0; i < SendMessage(t, CB_GETCOUNT, 0, 0); ++i) {
        char b[64];
        SendMessage(t, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(b));
        types += std::string(b) + ";";
      }
    }).Click(IDCANCEL));
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << c.rule;
    EXPECT_EQ(types, c.types) << c.rule;
  }
}

TEST_F(FileDialogTest, NamesAfterTheRun) {
  struct Case {
    const char* rule;
    BOOL open;
    const char* defExt;
    DWORD flags;
    const char* filter;
    const char* typed;
    INT_PTR result;
    std::string path, name, ext, title, folder;  // below the test folder
  };
  const Case cases[] = {
      {"a macro file chosen by name gets the default extension written as a pattern", TRUE, "*.bas",
       OFN_HIDEREADONLY | OFN_NOCHANGEDIR, "Visual BasicScript Dateien|*.bas;*.vbs||", "meine", IDOK, "meine.bas",
       "meine.bas", "bas", "meine", ""},
      {"a file in a folder below", TRUE, nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, nullptr, "sub\\d.bas", IDOK,
       "sub\\d.bas", "d.bas", "bas", "d", "sub"},
      {"a name without extension and no default", FALSE, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, nullptr,
       "ohne", IDOK, "ohne", "ohne", "", "ohne", ""},
      {"Cancel", TRUE, nullptr, OFN_HIDEREADONLY, nullptr, nullptr, IDCANCEL, "", "", "", "", ""},
  };
  char before[MAX_PATH];
  GetCurrentDirectory(sizeof before, before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    CFileDialog dlg(c.open, c.defExt, nullptr, c.flags, c.filter);
    const std::string dir = m_dir.Win();
    dlg.m_ofn.lpstrInitialDir = dir.c_str();
    ui::ModalScript s;
    if (c.typed) s.SetText(kFileDlgName, c.typed).Click(IDOK);
    else s.Click(IDCANCEL);
    ui::PushModalScript(s);
    ASSERT_EQ(dlg.DoModal(), c.result);
    if (c.result != IDOK) continue;
    auto below = [&](const std::string& rel) { return rel.empty() ? dir : m_dir.Win(rel); };
    EXPECT_EQ(Str(dlg.GetPathName()), below(c.path));
    EXPECT_EQ(Str(dlg.GetFileName()), c.name);
    EXPECT_EQ(Str(dlg.GetFileExt()), c.ext);
    EXPECT_EQ(Str(dlg.GetFileTitle()), c.title);
    EXPECT_EQ(Str(dlg.GetFolderPath()), below(c.folder));
    if (c.flags & OFN_NOCHANGEDIR) {
      char now[MAX_PATH];
      GetCurrentDirectory(sizeof now, now);
      EXPECT_STREQ(now, before);
    }
  }
}

// A preview put into the frame: the frame is enlarged when the object initialises, and the dialog keeps
// that size; the selection is shown in the preview; OK's text is the caller's.
class CPreviewFileDialog : public CFileDialog {
 public:
  CPreviewFileDialog() : CFileDialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "Alle|*.*||") {}
  CEdit m_preview;
  CRect m_formerFrame, m_previewRect;
  std::string m_shown;

 protected:
  BOOL OnInitDialog() override {
    CFileDialog::OnInitDialog();
    CWnd* frame = GetParent();
    frame->GetWindowRect(&m_formerFrame);
    frame->SetWindowPos(nullptr, 0, 0, m_formerFrame.Width() + 100, m_formerFrame.Height() + 500, SWP_NOMOVE | SWP_NOZORDER);
    m_preview.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE | ES_READONLY,
                     CRect(8, m_formerFrame.Height() - 50, 8 + m_formerFrame.Width() + 77, m_formerFrame.Height() - 50 + 510),
                     frame, 4677);
    frame->SetDlgItemText(IDOK, "Importieren");
    return TRUE;
  }
  void OnFileNameChange() override {
    std::string bytes;
    winplat::ReadWholeFile(GetPathName(), winplat::FileKind::kPosition, bytes);
    m_preview.SetWindowText(bytes.c_str());
  }
};

TEST_F(FileDialogTest, FrameEnlargedForAPreviewKeepsItsSize) {
  m_dir.Write("p.qxx", "Vorschau der Datei");
  CPreviewFileDialog dlg;
  const std::string dir = m_dir.Win();
  dlg.m_ofn.lpstrInitialDir = dir.c_str();
  CRect frame, client, preview, cancel;
  std::string shown, ok;
  ui::PushModalScript(ui::ModalScript().Do(Pick("p.qxx")).Do([&](HWND f) {
    GetWindowRect(f, &frame);
    GetClientRect(f, &client);
    HWND p = GetDlgItem(f, 4677);
    GetWindowRect(p, &preview);
    MapWindowPoints(nullptr, f, reinterpret_cast<POINT*>(&preview), 2);
    GetWindowRect(GetDlgItem(f, IDCANCEL), &cancel);
    MapWindowPoints(nullptr, f, reinterpret_cast<POINT*>(&cancel), 2);
    char b[128];
    GetWindowText(p, b, sizeof b);
    shown = b;
    GetDlgItemText(f, IDOK, b, sizeof b);
    ok = b;
    ASSERT_TRUE(ui::RenderWindowToPng(f, std::string(UI_ARTIFACT_DIR) + "/filedialog_preview.png"));
  }).Click(IDCANCEL));
  EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  EXPECT_EQ(frame.Width(), dlg.m_formerFrame.Width() + 100);
  EXPECT_EQ(frame.Height(), dlg.m_formerFrame.Height() + 500);
  EXPECT_EQ(frame.TopLeft(), dlg.m_formerFrame.TopLeft());
  EXPECT_LE(preview.right, client.right);
  EXPECT_LE(preview.bottom, client.bottom);
  EXPECT_GE(preview.top, cancel.bottom);  // placed by the former height, it clears the standard controls
  EXPECT_EQ(shown, "Vorschau der Datei");
  EXPECT_EQ(ok, "Importieren");
}

// A child template whose control the object binds with DDX_Control: the object is the child.
class CTemplateFileDialog : public CFileDialog {
 public:
  CTemplateFileDialog() : CFileDialog(FALSE, "txt", "bericht", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT) {
    m_ofn.Flags |= OFN_ENABLETEMPLATE;
    m_ofn.lpTemplateName = MAKEINTRESOURCE(4800);
  }
  CButton m_check;
  int m_bound = 0;

 protected:
  void DoDataExchange(CDataExchange* pDX) override {
    DDX_Control(pDX, 4801, m_check);
    DDX_Check(pDX, 4801, m_bound);
  }
};

TEST_F(FileDialogTest, ChildTemplateControlsBelongToTheObject) {
  ui::ResourceSet set;
  std::string err;
  ASSERT_TRUE(ui::ParseResourceScript(R"(
4800 DIALOGEX 0, 0, 200, 20
STYLE DS_CONTROL | WS_CHILD
FONT 8, "MS Sans Serif"
BEGIN
    AUTOCHECKBOX    "Mit Ergebnissen",4801,56,4,100,10
END
)",
                                      set, err))
      << err;
  ui::RegisterResourceSet(set);
  CTemplateFileDialog dlg;
  dlg.m_bound = 1;
  const std::string dir = m_dir.Win();
  dlg.m_ofn.lpstrInitialDir = dir.c_str();
  UINT checked = 0;
  bool bound = false;
  ui::PushModalScript(ui::ModalScript().Do([&](HWND f) {
    bound = dlg.m_check.m_hWnd != nullptr && ::GetParent(::GetParent(dlg.m_check.m_hWnd)) == f;
    checked = dlg.m_check.GetCheck();
  }).Click(IDOK));
  ASSERT_EQ(dlg.DoModal(), IDOK);
  EXPECT_TRUE(bound);
  EXPECT_EQ(checked, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(Str(dlg.GetFileName()), "bericht.txt");
}

}  // namespace
