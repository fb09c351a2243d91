// The suite settings: start-up log, defaults, persistence, access operations and support files.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "env/RegSettings.h"
#include "env/BrowseForFolder.h"
#include "resources/ResourceIds.h"
#include "env/SettingsKeys.h"
#include "platform/qxdom/qxdom.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/pathmap.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_clock.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"
#include "platform/win/winplat_registry.h"
#include "tests/support/RegistryFile.h"
#include "tests/support/SaveFailures.h"
#include "tests/support/TempDir.h"

namespace {

using quvotest::ReadHostFile;

// A text file with its line ends as "\n" (text mode may write "\r\n").
std::string ReadTextFile(const std::string& hostPath) {
  std::string text = ReadHostFile(hostPath);
  std::string out;
  for (char c : text)
    if (c != '\r') out += c;
  return out;
}

// A clean installation per test: temporary folder with bin\tragon2005.exe as the host program, a
// common data folder with "orvan", a documents folder, and a registry file of its own.
class SettingsEnv : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* sub : {"/install/bin", "/install/pi", "/common/orvan", "/docs", "/out"})
      std::filesystem::create_directories(host + sub);
    winplat::SetMainModulePathForTests((root + "\\install\\bin\\tragon2005.exe").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, (root + "\\common").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_PERSONAL, (root + "\\docs").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_WINDOWS, (root + "\\windows").c_str());
    winplat::SetMessageBoxEcho(false);
  }

  // Stores a text (REG_SZ with its zero) or a number (REG_DWORD) under rootKey\key, creating the key.
  static void StoreValue(HKEY rootKey, const char* key, const char* name, const char* text) {
    Store(rootKey, key, name, REG_SZ, reinterpret_cast<const BYTE*>(text), static_cast<DWORD>(strlen(text) + 1));
  }
  static void StoreValue(HKEY rootKey, const char* key, const char* name, DWORD number) {
    Store(rootKey, key, name, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  }
  static void Store(HKEY rootKey, const char* key, const char* name, DWORD type, const BYTE* data, DWORD size) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyEx(rootKey, key, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr), ERROR_SUCCESS) << key;
    EXPECT_EQ(RegSetValueEx(h, name, 0, type, data, size), ERROR_SUCCESS) << name;
    RegCloseKey(h);
  }

  // Reads a value as text from a fresh load of the registry file.
  static bool RegText(HKEY rootKey, const char* key, const char* value, std::string& text) {
    HKEY h = nullptr;
    if (RegOpenKeyEx(rootKey, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    char buffer[512] = {0};
    DWORD size = sizeof buffer - 1, type = 0;
    const LONG rc = RegQueryValueEx(h, value, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(h);
    if (rc != ERROR_SUCCESS) return false;
    text = type == REG_DWORD ? std::to_string(*reinterpret_cast<DWORD*>(buffer)) : std::string(buffer);
    return true;
  }
  static bool KeyExists(HKEY rootKey, const char* key) {
    HKEY h = nullptr;
    if (RegOpenKeyEx(rootKey, key, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  }

  quvotest::TempDir dir{"settingstest"};
  quvotest::RegistryFile registry{dir.Host("registry.reg")};
  std::string host = dir.Host(), root = dir.Win();
};

TEST_F(SettingsEnv, CleanStartWritesTheLogLinesAndKeepsEveryDefault) {
  winplat::SetClockForTests(1706943909042LL);  // 03.02.2024 07:05:09.042 UTC
  CRegSettings settings;

  const std::string log = ReadTextFile(host + "/install/startup.log");
  EXPECT_EQ(log,
            "[03.02.2024 / 07:05:09:0042] CRegSettings():29\n"
            "[03.02.2024 / 07:05:09:0042] CRegSettings():50\n"
            "[03.02.2024 / 07:05:09:0042] CRegSettings():66\n"
            "[03.02.2024 / 07:05:09:0042] CRegSettings():86\n"
            "[03.02.2024 / 07:05:09:0042] CRegSettings():121\n");

  struct Text {
    const char* member;
    CString actual;
    std::string expected;
  } texts[] = {
      {"project folder", settings.m_strProjectDir, "C:"},
      {"base key", settings.m_strBaseKey, kSettingsBaseKey},
      {"viewer", settings.m_strLister, root + "\\install\\bin\\tevodoc.exe"},
      {"default viewer", settings.m_strDefaultLister, root + "\\install\\bin\\tevodoc.exe"},
      {"template", settings.m_strVorlage, root + "\\common\\orvan\\Standard Vorlage.rtf"},
      {"last project", settings.m_strLastProject, ""},
      {"user", settings.m_strUserName, "unbekannt"},
      {"user materials", settings.m_strUserMatDoc, "user.material.dat"},
      {"design code", settings.m_strDefaultNorm, "DIN"},
      {"customer 0", settings.m_strCustomer[0], ""},
      {"customer 4", settings.m_strCustomer[4], ""},
  };
  for (const Text& t : texts) EXPECT_EQ(std::string(t.actual), t.expected) << t.member;

  struct Number {
    const char* member;
    long actual, expected;
  } numbers[] = {
      {"projects", long(settings.m_arrProjectLRU.GetSize()), 0},
      {"rect left", settings.m_rcMainWin.left, 0},
      {"rect top", settings.m_rcMainWin.top, 0},
      {"rect right", settings.m_rcMainWin.right, 0},
      {"rect bottom", settings.m_rcMainWin.bottom, 0},
      {"main splitter", settings.m_nMainSplitterPos, 200},
      {"left splitter", settings.m_nLeftSplitterPos, 540},
      {"left top splitter", settings.m_nLeftTopSplitterPos, 210},
      {"display flags", settings.m_nDispFlags, 127},
      {"animation", settings.m_nAnimFlag, 0},
      {"position-list columns", settings.m_nPosListCol, 31},
      {"pre-text", settings.m_nCreatePosWithVText, 0},
      {"save flag", settings.m_nSave, 0},
      {"info screen", settings.m_bShowInfoScreen, 1},
  };
  for (const Number& n : numbers) EXPECT_EQ(n.actual, n.expected) << n.member;
  EXPECT_DOUBLE_EQ(settings.m_dProgVersion, 2.42);

  // Nothing changed: no key was made and the store has no file.
  EXPECT_FALSE(std::filesystem::exists(host + "/registry.reg"));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kStartProgramKey));
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kSettingsBaseKey));
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
}

// A layout stored without the left top splitter position is set back, the left splitter to horizontal; a
// missing orientation already reads as horizontal and is not written.
TEST_F(SettingsEnv, ALayoutWithoutTheLeftTopSplitterIsSetBack) {
  const std::string file = host + "/registry.reg";
  struct Case {
    const char* rule;
    const char* vertical;  // stored "bLeftSplitterVertical", nullptr: none
    const char* after;     // after the start, nullptr: none
  } cases[] = {
      {"a vertical splitter becomes horizontal", "1", "0"},
      {"a horizontal one stays", "0", "0"},
      {"none stays none", nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    RegDeleteTree(HKEY_CURRENT_USER, kSettingsBaseKey);
    StoreValue(HKEY_CURRENT_USER, kSettingsBaseKey, "mainSplitterPos", DWORD{333});
    if (c.vertical) StoreValue(HKEY_CURRENT_USER, kSettingsBaseKey, "bLeftSplitterVertical", c.vertical);
    const std::string before = ReadTextFile(file);
    CRegSettings settings;
    EXPECT_EQ(settings.m_nMainSplitterPos, 200);
    EXPECT_EQ(settings.m_nLeftTopSplitterPos, 210);
    std::string text;
    EXPECT_EQ(RegText(HKEY_CURRENT_USER, kSettingsBaseKey, "bLeftSplitterVertical", text), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(text, c.after);
    }
    if (!c.vertical || std::string(c.vertical) == "0") {
      EXPECT_EQ(ReadTextFile(file), before);
    }
  }
}

// A first start writes no settings file, nor does starting again with nothing to change (same inode, time and
// size); a changed setting writes it, setting the same value again does not, and a change that cannot be saved
// keeps the old file and is told.
TEST_F(SettingsEnv, OnlyAChangeWritesTheSettingsFile) {
  const std::string file = dir.Host("registry.reg");
  const auto stamp = [&] {
    struct stat st {};
    EXPECT_EQ(stat(file.c_str(), &st), 0);
    return std::tuple(st.st_ino, st.st_mtim.tv_sec, st.st_mtim.tv_nsec, st.st_size);
  };
  { CRegSettings first; }
  EXPECT_FALSE(std::filesystem::exists(file));
  CRegSettings settings;
  EXPECT_TRUE(settings.SetInt("Quvo", "iZoom", 150));
  const auto written = stamp();
  {
    winplat::ResetRegistryForTests(nullptr);  // as the next process sees the file
    CRegSettings again;
    CRegSettings another;
    EXPECT_EQ(stamp(), written);
  }
  EXPECT_TRUE(settings.SetInt("Quvo", "iZoom", 150));
  EXPECT_EQ(stamp(), written);
  EXPECT_TRUE(settings.SetInt("Quvo", "iZoom", 120));
  EXPECT_NE(stamp(), written);

  long zoom = 150;
  quvotest::ExpectSavesFailCleanly(
      {{"a changed setting", file, 0, [&] { return settings.SetInt("Quvo", "iZoom", ++zoom); }, true}});
  const auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Die Einstellungen können nicht in '" + file +
                               "' gespeichert werden: Nicht genügend Speicherplatz auf dem Datenträger.");
}

TEST_F(SettingsEnv, StoredValuesReplaceTheDefaults) {
  StoreValue(HKEY_CURRENT_USER, kStartProgramKey, "Name", "Müller");
  StoreValue(HKEY_CURRENT_USER, kStartProgramKey, "defaultNorm", "");
  StoreValue(HKEY_CURRENT_USER, kStartProgramKey, "CreatePosWithVText", DWORD{1});
  // The export library's stored texts lie below the key the settings name for it.
  StoreValue(HKEY_CURRENT_USER, kRtfxStoredTextsKey, "Customer1", "Ingenieurbüro Muster");
  {
    HQXDOC pi = QXDOM_CreateDoc("");
    QXDOM_SetDouble(QXDOM_GetRootElement(pi), "progVersion", 2.5);
    ASSERT_TRUE(QXDOM_SaveDocAs(pi, (root + "\\install\\pi\\Halmund.pi").c_str()));
    QXDOM_CloseDoc(pi);
  }
  CRegSettings settings;
  EXPECT_EQ(std::string(settings.m_strUserName), "Müller");
  EXPECT_EQ(std::string(settings.m_strDefaultNorm), "DIN");  // an empty stored code reads as DIN
  EXPECT_EQ(settings.m_nCreatePosWithVText, 1);
  EXPECT_EQ(std::string(settings.m_strCustomer[1]), "Ingenieurbüro Muster");
  EXPECT_DOUBLE_EQ(settings.m_dProgVersion, 2.5);
}

TEST_F(SettingsEnv, ChangedSettingsPersistAcrossStoreLoads) {
  {
    CRegSettings settings;
    EXPECT_TRUE(settings.SetInt("Quvo", "iZoom", 150));
    EXPECT_TRUE(settings.SetDouble("", "dFactor", 1.35));
    EXPECT_TRUE(settings.SetString("Quvo", "sScript", "C:\\Skripte\\a.vbs"));
    settings.m_strUserName = "Meier";
    settings.m_nDispFlags = 5;
    settings.m_nLeftTopSplitterPos = 333;
    settings.m_strLister = "C:\\Programme\\viewer.exe";
    settings.m_strCustomer[2] = "Zeile 3";
    settings.AddRecentProject("C:\\Projekte\\A");
    settings.AddRecentProject("C:\\Projekte\\B");
    settings.m_nSave = 1;  // the destructor writes back
  }
  winplat::ResetRegistryForTests(nullptr);  // a fresh load of the file, as another process sees it
  CRegSettings settings;
  long zoom = 0;
  EXPECT_TRUE(settings.GetInt("Quvo", "iZoom", zoom, 100));
  EXPECT_EQ(zoom, 150);
  double factor = 0;
  EXPECT_TRUE(settings.GetDouble("", "dFactor", factor, 1.0));
  EXPECT_DOUBLE_EQ(factor, 1.35);
  CString script;
  EXPECT_TRUE(settings.GetString("Quvo", "sScript", script, ""));
  EXPECT_EQ(std::string(script), "C:\\Skripte\\a.vbs");
  EXPECT_EQ(std::string(settings.m_strUserName), "Meier");
  EXPECT_EQ(settings.m_nDispFlags, 5);
  EXPECT_EQ(settings.m_nLeftTopSplitterPos, 333);
  EXPECT_EQ(std::string(settings.m_strLister), "C:\\Programme\\viewer.exe");
  EXPECT_EQ(std::string(settings.m_strCustomer[2]), "Zeile 3");
  CStringArray projects;
  settings.GetRecentProjects(projects);
  ASSERT_EQ(projects.GetSize(), 2);
  EXPECT_EQ(std::string(projects[0]), "C:\\Projekte\\B");
  std::string text;
  ASSERT_TRUE(RegText(HKEY_CURRENT_USER, (std::string(kSettingsBaseKey) + "\\Quvo").c_str(), "iZoom", text));
  EXPECT_EQ(text, "150");  // integer settings are stored as text
}

TEST_F(SettingsEnv, ASettingChangedByAnotherProcessIsReadHere) {
  pid_t pid = fork();
  ASSERT_NE(pid, -1);
  if (pid == 0) {
    bool ok;
    {
      CRegSettings settings;
      ok = settings.SetInt("Quvo", "iZoom", 175) != FALSE;
    }
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  CRegSettings settings;
  long zoom = 0;
  EXPECT_TRUE(settings.GetInt("Quvo", "iZoom", zoom, 100));
  EXPECT_EQ(zoom, 175);
}

TEST_F(SettingsEnv, AccessOperationsOnMissingOrBadValues) {
  CRegSettings settings;
  for (auto [name, value] : {std::pair{"sText", "abc"}, std::pair{"sHuge", "99999999999999999999999"},
                             std::pair{"sLead", "  42xyz"}})
    StoreValue(HKEY_CURRENT_USER, kSettingsBaseKey, name, value);
  struct Case {
    const char* subKey;
    const char* name;
    BOOL read;
    long value;
  } cases[] = {
      {"Missing", "x", FALSE, 7},      // a missing key gives the default
      {"", "missing", FALSE, 7},
      {"", "sText", FALSE, 7},         // no number: the default stays
      {"", "sLead", TRUE, 42},         // "%ld" reads the leading number
      {"", "sHuge", TRUE, LONG_MAX},   // clamped instead of overflowing
  };
  for (const Case& c : cases) {
    long value = -1;
    EXPECT_EQ(settings.GetInt(c.subKey, c.name, value, 7), c.read) << c.name;
    EXPECT_EQ(value, c.value) << c.name;
  }
  int small = 0;
  settings.GetInt("", "sHuge", small, 1);
  EXPECT_EQ(small, INT_MAX);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, (std::string(kSettingsBaseKey) + "\\Missing").c_str()));  // reading creates nothing
  CString text;
  EXPECT_FALSE(settings.GetString("", "none", text, "dflt"));
  EXPECT_EQ(std::string(text), "dflt");

  // A key the store cannot make: the key is reported and the value is not stored.
  const std::string tooLong(300, 'k');
  EXPECT_FALSE(settings.SetInt(tooLong.c_str(), "iWert", 3));
  EXPECT_FALSE(settings.SetString(("Neu\\" + tooLong).c_str(), "sWert", "x"));
  const auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  const std::string base = kSettingsBaseKey;
  EXPECT_EQ(boxes[0].text, "Fehler beim Anlegen des Registry-Schlüssels 'iWert' in '" + base + "\\" + tooLong + "'");
  EXPECT_EQ(boxes[0].type & 0xF, static_cast<UINT>(MB_OK));
  EXPECT_EQ(boxes[1].text, "Fehler beim Anlegen des Registry-Schlüssels 'sWert' in '" + base + "\\Neu\\" + tooLong + "'");
  std::string stored;
  EXPECT_FALSE(RegText(HKEY_CURRENT_USER, kSettingsBaseKey, "iWert", stored));
}

// A store whose file cannot be written (a home that cannot be written, a folder in the file's place, a
// write refused): starting changes nothing, so it says nothing; the first setting that cannot be stored is
// told once with the file and the reason, and nothing is stored.
TEST_F(SettingsEnv, AStoreThatCannotBeWrittenIsToldOnceWithItsFileAndReason) {
  dir.Write("home-is-a-file", "");
  std::filesystem::create_directories(host + "/folder.reg");
  dir.Write("refused.reg", "REGEDIT4\n");
  struct Case {
    const char* rule;
    std::string file;
    const char* reason;
  } cases[] = {
      {"its folder cannot be made", host + "/home-is-a-file/.config/quvo/registry.reg",
       "Das System kann den angegebenen Pfad nicht finden."},
      {"a folder in the file's place", host + "/folder.reg", "Zugriff verweigert"},
      {"writing the file is refused", host + "/refused.reg", "Zugriff verweigert"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    winplat::ResetRegistryForTests(c.file.c_str());
    winplat::ClearMessageBoxLog();
    winplat::FailOpenForTests(dir.Win("refused.reg").c_str(), ERROR_ACCESS_DENIED, -1, 1);
    CRegSettings settings;
    EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
    EXPECT_FALSE(settings.SetInt("Quvo", "iZoom", 150));
    EXPECT_FALSE(settings.SetInt("", "iOther", 1));
    EXPECT_FALSE(settings.SetString("", "sText", "x"));
    winplat::ClearOpenFailuresForTests();
    const auto boxes = winplat::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Die Einstellungen können nicht in '" + c.file + "' gespeichert werden: " + c.reason);
    long zoom = 0;
    EXPECT_FALSE(settings.GetInt("Quvo", "iZoom", zoom, 0));
  }
}

TEST_F(SettingsEnv, ExpandRegistryPlaceholder) {
  StoreValue(HKEY_LOCAL_MACHINE, "SOFTWARE\\Orvan\\Plugins", "Path", "D:\\Plug");
  StoreValue(HKEY_CURRENT_USER, "Software\\Orvan\\User", "Dir", "C:\\U");
  CRegSettings settings;
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"[$HLM\\SOFTWARE\\Orvan\\Plugins\\Path]\\tool.exe", "D:\\Plug\\tool.exe"},
      {"[$HLM\\SOFTWARE\\Orvan\\Plugins\\Missing]\\tool.exe", "\\tool.exe"},  // a missing value leaves the rest
      {"x[$HCU\\Software\\Orvan\\User\\Dir]y", "xC:\\Uy"},
      {"[$Software\\Orvan\\User\\Dir]", "C:\\U"},                             // current user without prefix
      {"[$hlm\\SOFTWARE\\Orvan\\Plugins\\Path]", ""},  // the prefixes are exact: a current-user key "hlm\..."
      {"[$Software\\Orvan\\User\\Dir][$Software\\Orvan\\User\\Dir]", "C:\\U[$Software\\Orvan\\User\\Dir]"},
      {"no placeholder", "no placeholder"},
      {"[$HLM\\open", "[$HLM\\open"},                                         // not closed: unchanged
  };
  for (const Case& c : cases) {
    CString text(c.in);
    const CString returned = settings.ExpandRegistryPlaceholder(text);
    EXPECT_EQ(std::string(text), c.out) << c.in;
    EXPECT_EQ(std::string(returned), c.out) << c.in;
    EXPECT_EQ(std::string(settings.ExpandRegistryPlaceholder(static_cast<LPCTSTR>(c.in))), c.out) << c.in;
  }
}

TEST_F(SettingsEnv, RecentProjectsAndProjectPaths) {
  CRegSettings settings;
  settings.AddRecentProject("C:\\P\\Alpha");
  settings.AddRecentProject("C:\\P\\Beta");
  settings.AddRecentProject("c:\\p\\ALPHA");
  CStringArray projects;
  settings.GetRecentProjects(projects);
  ASSERT_EQ(projects.GetSize(), 2);
  EXPECT_EQ(std::string(projects[0]), "c:\\p\\ALPHA");
  EXPECT_EQ(std::string(projects[1]), "C:\\P\\Beta");

  settings.m_strProjectDir = "C:\\Projekte";
  CString path("Haus\\Pos1.qxx");
  settings.MakeProjectPath(path);
  EXPECT_EQ(std::string(path), "C:\\Projekte\\Haus\\Pos1.qxx");
  struct Case {
    const char* folder;
    const char* in;
    BOOL relative;
    const char* out;
  } cases[] = {
      {"C:\\Projekte", "c:\\projekte\\Haus\\Pos1.qxx", TRUE, "Haus\\Pos1.qxx"},
      {"C:\\Projekte\\", "C:\\Projekte\\Pos1.qxx", TRUE, "Pos1.qxx"},
      {"C:\\Projekte", "C:\\Projekte2\\Pos1.qxx", FALSE, "C:\\Projekte2\\Pos1.qxx"},  // a sibling is outside
      {"C:\\Projekte", "D:\\Pos1.qxx", FALSE, "D:\\Pos1.qxx"},
      {"C:\\Projekte", "C:\\Projekte", FALSE, "C:\\Projekte"},
  };
  for (const Case& c : cases) {
    settings.m_strProjectDir = c.folder;
    CString p(c.in);
    EXPECT_EQ(settings.MakeProjectRelative(p), c.relative) << c.in;
    EXPECT_EQ(std::string(p), c.out) << c.in;
  }
}

TEST_F(SettingsEnv, ProjectDirFallsBackToTheMachineThenTheDocumentsFolder) {
  CRegSettings settings;
  settings.m_strProjectDir = (root + "\\out").c_str();
  EXPECT_EQ(std::string(settings.GetProjectDir()), root + "\\out");

  // Neither exists: the user is asked for the folder; cancelling gives the documents folder.
  ui::ResetForTests();
  ui::ModalScript cancel;
  cancel.expect = "Ordner suchen";
  cancel.Do([](HWND dlg) {
         char title[256];
         GetDlgItemText(dlg, IDC_BROWSE_TITLE, title, sizeof(title));
         EXPECT_STREQ("Wählen Sie bitte das Verzeichnis, unter dem Ihre Projekte abgelegt werden sollen", title);
       })
      .Click(IDCANCEL);
  ui::PushModalScript(cancel);
  settings.m_strProjectDir = (root + "\\gone").c_str();
  EXPECT_EQ(std::string(settings.GetProjectDir()), root + "\\docs");
  EXPECT_EQ(std::string(settings.m_strProjectDir), root + "\\docs");
  // The folder the user chooses becomes the project folder.
  ui::ModalScript choose;
  choose.Do([&](HWND dlg) { SendMessage(dlg, BFFM_SETSELECTION, TRUE, reinterpret_cast<LPARAM>((root + "\\out").c_str())); })
      .Click(IDOK);
  ui::PushModalScript(choose);
  settings.m_strProjectDir = (root + "\\gone").c_str();
  EXPECT_EQ(std::string(settings.GetProjectDir()), root + "\\out");
  EXPECT_TRUE(ui::TakeModalFailures().empty());
  ui::ResetForTests();

  const std::string machine = root + "\\install";
  StoreValue(HKEY_LOCAL_MACHINE, kStartProgramKey, "ProjectDir", machine.c_str());
  settings.m_strProjectDir = (root + "\\gone").c_str();
  EXPECT_EQ(std::string(settings.GetProjectDir()), machine);
}

TEST_F(SettingsEnv, CollectSupportFiles) {
  std::filesystem::create_directories(host + "/install/bin/sub");
  std::ofstream(host + "/install/bin/sub/data.txt") << "12345";
  CRegSettings settings;
  ASSERT_TRUE(settings.SetInt("", kAddInfoValue, 0));
  CStringArray files;
  settings.CollectSupportFiles(files, (root + "\\out").c_str());
  ASSERT_EQ(files.GetSize(), 3);
  EXPECT_EQ(std::string(files[0]), root + "\\common\\orvan\\Standard Vorlage.rtf");
  EXPECT_EQ(std::string(files[1]), "user.material.dat");
  EXPECT_EQ(std::string(files[2]), root + "\\install\\userProfil.nbw");
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());

  ASSERT_TRUE(settings.SetInt("", kAddInfoValue, 1));
  files.RemoveAll();
  settings.CollectSupportFiles(files, (root + "\\out").c_str());
  ASSERT_EQ(files.GetSize(), 7);
  EXPECT_EQ(std::string(files[3]), root + "\\out\\localMachine.reg");
  EXPECT_EQ(std::string(files[4]), root + "\\out\\currentUser.reg");
  EXPECT_EQ(std::string(files[5]), root + "\\windows\\orvan.ini");
  EXPECT_EQ(std::string(files[6]), root + "\\out\\version.dat");
  ASSERT_EQ(winplat::GetMessageBoxLog().size(), 1u);
  EXPECT_EQ(winplat::GetMessageBoxLog()[0].text,
            "Es werden zunächst einige Systeminformationen ermittelt.\nDies kann einen Moment dauern.");

  const std::string user = ReadHostFile(host + "/out/currentUser.reg");
  EXPECT_EQ(user.rfind("REGEDIT4", 0), 0u);
  EXPECT_NE(user.find("bAddInfo"), std::string::npos);
  const std::string listing = ReadTextFile(host + "/out/version.dat");
  const std::string installRoot = root + "\\install";
  EXPECT_EQ(listing.rfind(installRoot + "\n", 0), 0u) << listing;
  const size_t sub = listing.find(installRoot + "\\bin\\sub\n");
  ASSERT_NE(sub, std::string::npos) << listing;
  // "\t%-18s%9s %s": a tab, the time in 18 characters, the size right-aligned in 9, the name.
  const std::string line = listing.substr(sub + installRoot.size() + 9);
  ASSERT_GE(line.size(), 38u);
  EXPECT_EQ(line[0], '\t');
  EXPECT_EQ(line.substr(18, 1), " ");  // "dd/mm/yy hh:mm:ss" is 17 characters, padded to 18
  EXPECT_EQ(line.substr(19, 9), "        5");
  EXPECT_EQ(line.substr(28, 10), " data.txt\n");
}

TEST_F(SettingsEnv, ProcessWideObjectFollowsTheLoadSequence) {
  EXPECT_EQ(GetRegSettings(), nullptr);
  CRegSettings& settings = CreateRegSettings();
  EXPECT_EQ(GetRegSettings(), &settings);
  EXPECT_EQ(&CreateRegSettings(), &settings);  // built once
  DestroyRegSettings();
  EXPECT_EQ(GetRegSettings(), nullptr);
}

}  // namespace
