// The interactive session of the host, headless: a position opened in the frame window with the module's
// dialog in it, edited and calculated with keys that go through the module first, saved with Ctrl+S, closed
// with each answer to the question about unsaved changes; a failed save keeps the file, a newer file is
// refused, a new position is made beside nothing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/OutputViewing.h"
#include "framework/ProgDB.h"
#include "host/EditSession.h"
#include "platform/qxdom/qxdom.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/uiplat.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/shlobj.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"
#include "tests/host/SourceFile.h"
#include "tests/support/RegistryFile.h"
#include "tests/support/SaveFailures.h"
#include "tests/support/TempDir.h"

namespace {

// The document part's text as a position file stores it; empty when the file has none.
std::string StoredText(const std::string& hostPath) {
  HQXDOC doc = QXDOM_OpenDoc(winplat::ToWindowsPath(hostPath).c_str());
  HQXELEM part = QXDOM_FindFirstChild(QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "input"), "Quvo");
  std::string text(QXDOM_GetBinDataLength(part, "rtfData"), '\0');
  QXDOM_GetBinData(part, "rtfData", text.data());
  QXDOM_CloseDoc(doc);
  return text;
}

// A private installation (bin/tragon2005 beside the module library, pi/ with the program description) and a
// project folder with a copy of the example beam.
class EditSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::ResetForTests();
    std::filesystem::create_directories(dir_.Host("bin"));
    dir_.Write("bin/tragon2005", "");
    dir_.Write("pi/Quvo.pi", quvotest::ReadHostFile(SourceFile("pi/Quvo.pi")));
    std::filesystem::create_symlink(QUVO_MODULE_LIBRARY, dir_.Host("bin/libDlgQuvo.so"));
    winplat::SetMainModulePathForTests(winplat::ToWindowsPath(dir_.Host("bin/tragon2005")).c_str());
    winplat::SetMessageBoxEcho(false);
    dir_.Write("proj/Beam.qxx", quvotest::ReadHostFile(SourceFile("examples/project/Beam.qxx")));
    beam_ = dir_.Host("proj/Beam.qxx");
  }
  void TearDown() override { ui::ResetForTests(); }

  // A key at the focus window, MK_CONTROL / MK_SHIFT held, through the session's loop.
  void Key(EditSession& s, UINT vk, UINT modifiers = 0) {
    if (modifiers & MK_SHIFT) ui::SetKeyDown(VK_SHIFT, true);
    if (modifiers & MK_CONTROL) ui::SetKeyDown(VK_CONTROL, true);
    ui::SetKeyDown(vk, true);
    ::PostMessage(::GetFocus(), WM_KEYDOWN, vk, 1);
    s.Pump(false);
    ui::SetKeyDown(vk, false);
    ::PostMessage(::GetFocus(), WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    s.Pump(false);
    if (modifiers & MK_SHIFT) ui::SetKeyDown(VK_SHIFT, false);
    if (modifiers & MK_CONTROL) ui::SetKeyDown(VK_CONTROL, false);
  }
  void Type(EditSession& s, const std::string& text) {
    for (unsigned char c : text) {
      ::PostMessage(::GetFocus(), WM_CHAR, c, 1);
      s.Pump(false);
    }
  }
  // A new formula line at the end of the text, marked (F9) and calculated (F5).
  void AddFormula(EditSession& s, const std::string& line) {
    Key(s, VK_END, MK_CONTROL);
    Key(s, VK_RETURN);
    Type(s, line);
    Key(s, VK_HOME, MK_SHIFT);
    Key(s, VK_F9);
    Key(s, VK_F5);
  }
  static std::string WindowText(HWND hwnd) {
    char text[256] = {0};
    ::GetWindowText(hwnd, text, sizeof text);
    return text;
  }

  quvotest::TempDir dir_{"quvo-edit"};
  std::string beam_;
};

TEST_F(EditSessionTest, APositionIsEditedCalculatedAndSavedWithTheKeys) {
  CProgDB table;
  EditSession s(table);
  std::string why;
  ASSERT_TRUE(s.Open(beam_, &why)) << why;
  EXPECT_EQ(WindowText(s.Frame()), "Beam.qxx - tragon2005");
  EXPECT_TRUE(::IsWindowVisible(s.Frame()));
  ASSERT_NE(s.Dialog(), nullptr);
  EXPECT_TRUE(::IsChild(s.Frame(), s.Dialog())) << "the dialog lives in the frame's client window";
  EXPECT_NE(::GetParent(s.Dialog()), s.Frame());
  EXPECT_TRUE(::IsChild(s.Dialog(), ::GetFocus())) << "the focus is in the text";
  // The dialog fills the client area, also after the frame was resized.
  ::MoveWindow(s.Frame(), 0, 0, 800, 600, TRUE);
  RECT frame, dialog;
  ::GetClientRect(s.Frame(), &frame);
  ::GetWindowRect(s.Dialog(), &dialog);
  EXPECT_EQ(dialog.right - dialog.left, frame.right);
  EXPECT_EQ(dialog.bottom - dialog.top, frame.bottom);
  EXPECT_FALSE(s.IsModified()) << "opening (which calculates) changes nothing to save";

  const std::string before = quvotest::ReadHostFile(beam_);
  AddFormula(s, "x = 2*l = 0 [m]");
  EXPECT_TRUE(s.IsModified());
  // The frame shows the calculated line in the formula colour as the text's last line.
  Key(s, VK_END);
  const ui::Rendering r = ui::RenderWindow(s.Frame());
  EXPECT_TRUE(ui::SavePng(r, std::string(HOST_ARTIFACT_DIR) + "/edit_session_after_f5.png"));
  const ui::Primitive* line = r.FindText("x = 2*l = 10");
  const ui::Primitive* last = r.FindText("Auflagerkr\xE4" "fte werden");
  ASSERT_TRUE(line && last) << ::testing::PrintToString(r.Texts());
  EXPECT_EQ(line->color, RGB(7, 13, 255));
  EXPECT_GT(line->bounds.top, last->bounds.top);
  EXPECT_EQ(quvotest::ReadHostFile(beam_), before) << "nothing is saved before Ctrl+S";

  Key(s, 'S', MK_CONTROL);
  EXPECT_FALSE(s.IsModified());
  const std::string stored = StoredText(beam_);
  EXPECT_NE(stored.find("x = 2*l = 10 [m]"), std::string::npos) << stored;
  EXPECT_NE(stored.find("A = Ag + Aq = 54.02 [kN]"), std::string::npos) << stored;
  // The saved file is a position the calculating mode takes.
  EXPECT_NE(table.FindEntryForFile(winplat::ToWindowsPath(dir_.Host("proj/Beam.qxx")).c_str()), nullptr);

  // Closing without changes asks nothing.
  ::PostMessage(s.Frame(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(s.Pump(false));
  EXPECT_FALSE(s.IsOpen());
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
}

// Opening a position and closing it unchanged leaves the settings alone: the zoom the box shows is the one the
// setting reads, so no settings file is made, and no lock file is left behind.
TEST_F(EditSessionTest, OpeningAndClosingWithoutAChangeWritesNoSettings) {
  quvotest::RegistryFile registry(dir_.Host("cfg/registry.reg"));
  CProgDB table;
  EditSession s(table);
  std::string why;
  ASSERT_TRUE(s.Open(beam_, &why)) << why;
  ::PostMessage(s.Frame(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(s.Pump(false));
  EXPECT_FALSE(dir_.Exists("cfg/registry.reg"));
  EXPECT_FALSE(dir_.Exists("cfg/registry.reg.lock"));
}

// A settings store and a program description that are there but over the limits of their kinds are said in
// a message each when the window is up, naming the file and the limit; the position is edited all the same.
TEST_F(EditSessionTest, UnreadSettingsAndProgramDescriptionsAreSaidInAMessage) {
  const auto sparse = [&](const std::string& relative, winplat::FileKind kind) {
    dir_.Write(relative, "");
    std::filesystem::resize_file(dir_.Host(relative), winplat::LimitOf(kind).maxBytes + 1);
    return dir_.Host(relative);
  };
  quvotest::RegistryFile registry(sparse("cfg/registry.reg", winplat::FileKind::kSettings));
  const std::string description = sparse("pi/Large.pi", winplat::FileKind::kProgramDescription);
  winplat::ClearMessageBoxLog();
  CProgDB table;
  EditSession s(table);
  std::string why;
  ASSERT_TRUE(s.Open(beam_, &why)) << why;
  const auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  // In the editor's language, the files by their paths as the boxes show them.
  EXPECT_EQ(boxes[0].text, "Der Einstellungsspeicher " + winplat::ToWindowsPath(registry.Path()) +
                               " kann nicht gelesen werden: die Datei ist gr\xF6\xDF" "er als die 16 MB, die das "
                               "System von einem Einstellungsspeicher liest. Es gelten die Voreinstellungen.");
  EXPECT_EQ(boxes[1].text, "Die Programmbeschreibung " + winplat::ToWindowsPath(description) +
                               " kann nicht gelesen werden: die Datei ist gr\xF6\xDF" "er als die 1 MB, die das "
                               "System von einer Programmbeschreibung liest. Ihr Programm ist dieser Installation "
                               "unbekannt.");
  for (const auto& box : boxes) EXPECT_EQ(box.caption, "QX-Quvo");
}

// The close box with unsaved changes: Yes saves and closes, No closes and keeps the file, Cancel stays.
TEST_F(EditSessionTest, ClosingWithChangesAsksAndDoesWhatTheAnswerSays) {
  const struct {
    const char* rule;
    int answer;
    bool closes;
    bool saved;
  } cases[] = {
      {"Yes saves, then closes", IDYES, true, true},
      {"No discards the changes and closes", IDNO, true, false},
      {"Cancel keeps the window and the changes", IDCANCEL, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    dir_.Write("proj/Beam.qxx", quvotest::ReadHostFile(SourceFile("examples/project/Beam.qxx")));
    const std::string before = quvotest::ReadHostFile(beam_);
    winplat::ClearMessageBoxLog();
    CProgDB table;
    EditSession s(table);
    std::string why;
    ASSERT_TRUE(s.Open(beam_, &why)) << why;
    AddFormula(s, "y = 3*l = 0 [m]");
    winplat::PushMessageBoxAnswer(c.answer);
    ::PostMessage(s.Frame(), WM_CLOSE, 0, 0);
    EXPECT_EQ(s.Pump(false), !c.closes);
    const auto boxes = winplat::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNOCANCEL | MB_ICONQUESTION));
    EXPECT_EQ(boxes[0].caption, "QX-Quvo") << "the application's title";
    EXPECT_NE(boxes[0].text.find("Beam.qxx"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(StoredText(beam_).find("y = 3*l = 15 [m]") != std::string::npos, c.saved);
    if (!c.saved) {
      EXPECT_EQ(quvotest::ReadHostFile(beam_), before);
    }
    if (!c.closes) {
      EXPECT_TRUE(s.IsModified());
    }
  }
}

// A save that fails shows its message, naming the file and the system's reason, keeps every byte of the old
// file and leaves the changes unsaved; the question on closing then saves again, and a failing save there
// keeps the window open.
TEST_F(EditSessionTest, AFailedSaveKeepsTheOldFileAndTheWindow) {
  CProgDB table;
  EditSession s(table);
  std::string why;
  ASSERT_TRUE(s.Open(beam_, &why)) << why;
  AddFormula(s, "z = l/2 = 0 [m]");
  quvotest::ExpectSavesFailCleanly({{"Ctrl+S", beam_, 0, [&s] { return s.Save() ? TRUE : FALSE; }, true}});
  auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK | MB_ICONERROR));
  EXPECT_EQ(boxes[0].caption, "QX-Quvo") << "the application's title";
  const std::string text = "Die Position '" + winplat::ToWindowsPath(beam_) + "' konnte nicht gespeichert werden:\n";
  EXPECT_EQ(boxes[0].text, text + winplat::SystemErrorText(ERROR_DISK_FULL) + "\nDie Datei ist unver\xE4ndert.");
  EXPECT_EQ(winplat::HostPathsInText(boxes[0].text).find("'" + beam_ + "'"), 13u) << "shown by its host path";

  // A position the user may not write: the reason is the system's.
  AddFormula(s, "v = l/4 = 0 [m]");
  std::filesystem::permissions(beam_, std::filesystem::perms::owner_write | std::filesystem::perms::group_write |
                                          std::filesystem::perms::others_write,
                               std::filesystem::perm_options::remove);
  winplat::ClearMessageBoxLog();
  EXPECT_FALSE(s.Save());
  std::filesystem::permissions(beam_, std::filesystem::perms::owner_write, std::filesystem::perm_options::add);
  boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, text + "Zugriff verweigert\nDie Datei ist unver\xE4ndert.");

  AddFormula(s, "w = l/5 = 0 [m]");
  winplat::FailOpenForTests(winplat::ToWindowsPath(dir_.Host("proj/Beam.qxx")).c_str(), ERROR_DISK_FULL, -1, 0);
  winplat::PushMessageBoxAnswer(IDYES);
  ::PostMessage(s.Frame(), WM_CLOSE, 0, 0);
  EXPECT_TRUE(s.Pump(false)) << "the window stays when the save failed";
  winplat::ClearOpenFailuresForTests();
  EXPECT_EQ(StoredText(beam_).find("w = l/5"), std::string::npos);
  EXPECT_TRUE(s.IsModified());
}

// A DOCX conversion the editor started without waiting for it ends before the session does: closing the
// window waits for LibreOffice (named on standard error) and the file is in place when the session is over,
// also when one of its files cannot be written.
TEST_F(EditSessionTest, AConversionStartedFromTheEditorIsWaitedForAtTheEnd) {
  // A LibreOffice that takes its time, then writes what it was asked for into its output folder.
  dir_.Write("office/soffice", "#!/bin/sh\nsleep 1\nfor a; do case $a in --outdir) o=1;; *) [ \"$o\" = 1 ] && out=$a; o=;; esac; "
                               "done\nf=${a##*/}; echo converted > \"$out/${f%.*}.docx\"\n");
  std::filesystem::permissions(dir_.Host("office/soffice"), std::filesystem::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir_.Host("office") + ":" + path).c_str(), 1);
  dir_.MakeFolder("tmp");
  setenv("TMPDIR", dir_.Host("tmp").c_str(), 1);
  dir_.Write("proj/Beam.rtf", "{\\rtf1 x}");
  dir_.Write("proj/Gone/Beam.rtf", "{\\rtf1 x}");

  const int savedErr = ::dup(2);
  const int errFile = ::open(dir_.Host("err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ::dup2(errFile, 2);
  int status = -1;
  {
    CProgDB table;
    EditSession s(table);
    std::string why;
    ASSERT_TRUE(s.Open(beam_, &why)) << why;
    ConvertRtfToDocx(winplat::ToWindowsPath(dir_.Host("proj/Beam.rtf")).c_str());
    ConvertRtfToDocx(winplat::ToWindowsPath(dir_.Host("proj/Gone/Beam.rtf")).c_str());
    std::filesystem::remove_all(dir_.Host("proj/Gone"));  // its converted file has no place to go
    ::PostMessage(s.Frame(), WM_CLOSE, 0, 0);
    status = s.Run();
    EXPECT_EQ(dir_.Exists("proj/Beam.docx") ? dir_.Read("proj/Beam.docx") : "", "converted\n");
  }
  std::fflush(stderr);
  ::dup2(savedErr, 2);
  ::close(savedErr);
  ::close(errFile);
  setenv("PATH", path.c_str(), 1);
  EXPECT_EQ(status, 1) << "a file not written is no clean end";
  const std::string err = dir_.Read("err.txt");
  const std::string docx = dir_.Host("proj/Beam.docx"), lost = dir_.Host("proj/Gone/Beam.docx");
  for (const std::string& line :
       {"tragon2005: " + docx + ": waiting for LibreOffice to finish writing it\n",
        "tragon2005: " + lost + ": waiting for LibreOffice to finish writing it\n", "tragon2005: " + docx + ": written\n",
        "tragon2005: " + lost + ": was not written: The system cannot find the path specified.\n"})
    EXPECT_NE(err.find(line), std::string::npos) << line << err;
  EXPECT_TRUE(std::filesystem::is_empty(dir_.Host("tmp")));
}

// The desktop took the window away: the unsaved changes go to a new file beside the position, named on standard
// error; the position and earlier copies keep their bytes, and a copy that cannot be written leaves nothing.
TEST_F(EditSessionTest, AWindowTakenAwayLeavesTheUnsavedChangesInACopy) {
  const struct {
    const char* rule;
    bool changed;
    bool earlierCopy;
    bool copyFails;
    const char* copy;  // the file written, "" for none
    const char* said;
  } cases[] = {
      {"the changes go to a copy", true, false, false, "Beam (gerettet).qxx", "the unsaved changes are in "},
      {"an earlier copy is not overwritten", true, true, false, "Beam (gerettet 2).qxx",
       "the unsaved changes are in "},
      {"without changes nothing is written", false, false, false, "", "there were no unsaved changes"},
      {"a copy that cannot be written leaves no file", true, false, true, "", "the unsaved changes are lost: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    std::filesystem::remove_all(dir_.Host("proj"));
    dir_.Write("proj/Beam.qxx", quvotest::ReadHostFile(SourceFile("examples/project/Beam.qxx")));
    if (c.earlierCopy) dir_.Write("proj/Beam (gerettet).qxx", "earlier");
    const std::string before = quvotest::ReadHostFile(beam_);
    CProgDB table;
    EditSession s(table);
    std::string why;
    ASSERT_TRUE(s.Open(beam_, &why)) << why;
    if (c.changed) AddFormula(s, "r = 4*l = 0 [m]");
    if (c.copyFails)
      winplat::FailOpenForTests(winplat::ToWindowsPath(dir_.Host("proj/Beam (gerettet).qxx")).c_str(),
                                ERROR_DISK_FULL, -1, 0);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(s.Rescue("a window was destroyed from outside"), 1);
    const std::string said = ::testing::internal::GetCapturedStderr();
    winplat::ClearOpenFailuresForTests();
    EXPECT_EQ(said.find("tragon2005: " + beam_ + ": a window was destroyed from outside; " + c.said), 0u) << said;
    EXPECT_EQ(quvotest::ReadHostFile(beam_), before);
    if (c.earlierCopy) {
      EXPECT_EQ(dir_.Read("proj/Beam (gerettet).qxx"), "earlier");
    }
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.Host("proj")))
      files.push_back(entry.path().filename().string());
    EXPECT_EQ(files.size(), 1u + c.earlierCopy + (*c.copy != 0)) << ::testing::PrintToString(files);
    if (*c.copy) {
      const std::string copy = dir_.Host(std::string("proj/") + c.copy);
      EXPECT_NE(said.find(copy + "; Beam.qxx is unchanged"), std::string::npos) << said;
      EXPECT_NE(StoredText(copy).find("r = 4*l = 20 [m]"), std::string::npos) << StoredText(copy);
    }
  }
}

// What is refused opens no window and changes no file.
TEST_F(EditSessionTest, NewerFilesAndExistingNamesAreRefused) {
  {
    HQXDOC doc = QXDOM_OpenDoc(winplat::ToWindowsPath(dir_.Host("proj/Beam.qxx")).c_str());
    QXDOM_SetString(QXDOM_GetRootElement(doc), "version", "99.00");
    ASSERT_TRUE(QXDOM_SaveDoc(doc));
    QXDOM_CloseDoc(doc);
  }
  const std::string newer = quvotest::ReadHostFile(beam_);
  dir_.Write("proj/Old.qxx", "schon da");
  const struct {
    const char* rule;
    bool make;
    std::string file;
    std::string why;
    DWORD openError = ERROR_SUCCESS;  // every open of the file fails with it
  } cases[] = {
      {"a file of a newer version is not opened (it would be written back)", false, beam_,
       "written by version 99.00 of the program, this installation has "},
      {"--new never overwrites", true, dir_.Host("proj/Old.qxx"), "exists already; --new does not overwrite a position"},
      {"--new in a folder that does not exist names it", true, dir_.Host("gone/New.qxx"),
       "cannot be made: the folder " + dir_.Host("gone") + " does not exist"},
      {"a missing file", false, dir_.Host("proj/Gone.qxx"), "no such file"},
      {"a file without permission to read it is said as such, in the program's language", false,
       dir_.Host("proj/Old.qxx"),
       "cannot be read as a position file: " +
           winplat::ReadFailureReason(winplat::FileKind::kPosition, ERROR_ACCESS_DENIED, winplat::kEnglish),
       ERROR_ACCESS_DENIED},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    CProgDB table;
    EditSession s(table);
    std::string why;
    if (c.openError != ERROR_SUCCESS)
      winplat::FailOpenForTests(winplat::ToWindowsPath(c.file).c_str(), c.openError, -1);
    EXPECT_FALSE(c.make ? s.New(c.file, &why) : s.Open(c.file, &why));
    winplat::ClearOpenFailuresForTests();
    EXPECT_EQ(why.find(c.why), 0u) << why;
    if (c.openError != ERROR_SUCCESS) {
      EXPECT_EQ(why, c.why);
    }
    EXPECT_FALSE(s.IsOpen());
    EXPECT_EQ(s.Frame(), nullptr);
  }
  EXPECT_EQ(quvotest::ReadHostFile(beam_), newer);
  EXPECT_EQ(dir_.Read("proj/Old.qxx"), "schon da");
  EXPECT_FALSE(dir_.Exists("proj/Gone.qxx"));
}

// --new: an empty position of the calculation sheet program, saved at once, edited like any other.
TEST_F(EditSessionTest, ANewPositionIsMadeEmptyAndEdited) {
  const std::string file = dir_.Host("proj/Neu.qxx");
  CProgDB table;
  EditSession s(table);
  std::string why;
  ASSERT_TRUE(s.New(file, &why)) << why;
  EXPECT_EQ(WindowText(s.Frame()), "Neu.qxx - tragon2005");
  ASSERT_TRUE(dir_.Exists("proj/Neu.qxx"));
  CProgDB::CProgEntry* entry = table.FindEntryForFile(winplat::ToWindowsPath(dir_.Host("proj/Neu.qxx")).c_str());
  ASSERT_NE(entry, nullptr) << "the new file names its program";
  EXPECT_EQ(entry->shortProgName, CString("Quvo"));
  EXPECT_FALSE(s.IsModified());

  AddFormula(s, "a = 2*3 = 0 [m]");
  Key(s, 'S', MK_CONTROL);
  EXPECT_NE(StoredText(file).find("a = 2*3 = 6 [m]"), std::string::npos) << StoredText(file);
}

// The build's installation holds what the editor's commands read: in a new position's editor, "Als Baustein
// speichern" (context menu entry 103) makes the named building block from the installed template.
TEST_F(EditSessionTest, TheInstalledTemplatesServeTheEditorsCommands) {
  winplat::SetMainModulePathForTests(winplat::ToWindowsPath(QUVO_HOST_PROGRAM).c_str());
  winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, winplat::ToWindowsPath(dir_.Host("common")).c_str());
  CProgDB table;
  EditSession s(table);
  std::string why;
  ASSERT_TRUE(s.New(dir_.Host("proj/Neu.qxx"), &why)) << why;
  Type(s, "b = 30");
  Key(s, VK_HOME, MK_SHIFT);
  ui::PushModalScript(ui::ModalScript().SetText(kFileDlgName, "Baustein").Click(IDOK));
  ui::PushMenuChoice(103);
  ::PostMessage(::GetFocus(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
  s.Pump(false);
  ASSERT_TRUE(dir_.Exists("proj/Baustein.qxx"));
  EXPECT_NE(StoredText(dir_.Host("proj/Baustein.qxx")).find("b = 30"), std::string::npos);
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
}

}  // namespace
