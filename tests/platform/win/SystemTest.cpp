#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <latch>
#include <string>
#include <thread>

#include "platform/win/windows.h"
#include "platform/win/winplat.h"
#include "platform/win/winplat_resources.h"
#include "tests/platform/win/testdir.h"

// Found by name through the self module (the test program exports its symbols).
extern "C" __attribute__((visibility("default"))) int QuvoSelfModuleProbe(int x) { return x * 2; }

TEST(WinModules, SelfModuleNamesResolveToThisImage) {
  winplat::RegisterSelfModule("DlgQuvo.dll");
  HMODULE self = LoadLibrary("C:\\Tragon\\bin\\dlgquvo.DLL");
  ASSERT_NE(self, nullptr);
  EXPECT_EQ(self, GetModuleHandle("DLGQUVO"));
  EXPECT_EQ(self, winplat::GetSelfModuleHandle());
  auto probe = reinterpret_cast<int (*)(int)>(GetProcAddress(self, "QuvoSelfModuleProbe"));
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe(21), 42);
  EXPECT_EQ(GetProcAddress(self, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_EQ(GetProcAddress(self, reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(3))), nullptr);  // an ordinal
  EXPECT_TRUE(FreeLibrary(self));
  EXPECT_EQ(GetModuleHandle("DlgQuvo.dll"), self);  // the self module never unloads
}

TEST(WinModules, LibrariesLoadByWindowsNameAndFailWithModNotFound) {
  const std::string folder = winplat::ToWindowsPath(QUVO_TEST_PLUGIN_DIR);
  HMODULE h = LoadLibrary((folder + "\\QuvoTestPlugin.dll").c_str());
  ASSERT_NE(h, nullptr) << winplat::GetLastLoaderMessage();
  EXPECT_EQ(LoadLibrary((folder + "\\QuvoTestPlugin").c_str()), h);  // ".dll" is implied; same module
  EXPECT_EQ(GetModuleHandle("quvotestplugin.dll"), h);
  auto answer = reinterpret_cast<int (*)()>(GetProcAddress(h, "QuvoPluginAnswer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  char name[MAX_PATH];
  DWORD n = GetModuleFileName(h, name, sizeof name);
  EXPECT_EQ(std::string(name, n), folder + "\\libQuvoTestPlugin.so");
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_FALSE(FreeLibrary(h));
  EXPECT_EQ(GetModuleHandle("QuvoTestPlugin.dll"), nullptr);

  for (const char* missing : {"Velt.dll", "C:\\nowhere\\NimbReg.dll"}) {
    EXPECT_EQ(LoadLibrary(missing), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND)) << missing;
  }
}

namespace {
int g_attached = 0;
BOOL AttachProbe() { return ++g_attached > 0; }
BOOL AttachFails() { return FALSE; }
}  // namespace

// A library the program holds itself: attached once on its first load, counted like a file library; a
// failing attach and a library hidden for a test fail the load.
TEST(WinModules, BuiltinLibrariesAttachOnFirstLoad) {
  winplat::RegisterBuiltinLibrary("QuvoBuiltinProbe.DLL", &AttachProbe);
  HMODULE h = LoadLibrary("quvobuiltinprobe.dll");
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(LoadLibrary("C:\\Windows\\System32\\QuvoBuiltinProbe.dll"), h);
  EXPECT_EQ(g_attached, 1);
  EXPECT_EQ(GetModuleHandle("QUVOBUILTINPROBE"), h);
  EXPECT_EQ(GetProcAddress(h, "QuvoSelfModuleProbe"), nullptr);
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_TRUE(FreeLibrary(h));
  EXPECT_EQ(GetModuleHandle("QuvoBuiltinProbe.dll"), nullptr);
  winplat::SetLibraryMissingForTests("QuvoBuiltinProbe.dll", true);
  EXPECT_EQ(LoadLibrary("QuvoBuiltinProbe.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  winplat::SetLibraryMissingForTests("QuvoBuiltinProbe.dll", false);
  winplat::RegisterBuiltinLibrary("QuvoBuiltinProbe.dll", &AttachFails);
  EXPECT_EQ(LoadLibrary("QuvoBuiltinProbe.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
}

TEST(WinModules, MainModuleFileNameAndItsTestOverride) {
  char buf[MAX_PATH];
  DWORD n = GetModuleFileName(nullptr, buf, sizeof buf);
  ASSERT_GT(n, 0u);
  EXPECT_EQ(winplat::ToHostPath(buf), std::filesystem::canonical("/proc/self/exe").string());
  winplat::SetMainModulePathForTests("C:\\Programme\\Orvan\\bin\\tragon2005.exe");
  n = GetModuleFileName(nullptr, buf, sizeof buf);
  EXPECT_STREQ(buf, "C:\\Programme\\Orvan\\bin\\tragon2005.exe");
  EXPECT_EQ(GetModuleHandle("tragon2005.exe"), GetModuleHandle(nullptr));
  char small[8];
  EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), sizeof small);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_STREQ(small, "C:\\Prog");
}

TEST(WinMessageBoxes, ScriptedAnswersAndDefaultButtonsAreRecorded) {
  winplat::SetMessageBoxEcho(false);
  winplat::PushMessageBoxAnswer(IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Speichern?", "Quvo", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "Fehler", nullptr, MB_OK), IDOK);
  struct Case {
    UINT type;
    int answer;
  } defaults[] = {
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL}, {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNO, IDYES},                       {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},       {MB_RETRYCANCEL | MB_DEFBUTTON2, IDCANCEL},
  };
  for (const Case& c : defaults) EXPECT_EQ(MessageBox(nullptr, "x", "y", c.type), c.answer) << c.type;
  auto log = winplat::GetMessageBoxLog();
  ASSERT_EQ(log.size(), 8u);
  EXPECT_EQ(log[0].text, "Speichern?");
  EXPECT_EQ(log[0].caption, "Quvo");
  EXPECT_EQ(log[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
  EXPECT_EQ(log[1].caption, "Error");
  winplat::ClearMessageBoxLog();
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
}

TEST(WinMessageBoxes, TheLogKeepsOnlyTheMostRecentBoxes) {
  winplat::SetMessageBoxEcho(false);
  for (int i = 0; i < 1500; ++i) MessageBox(nullptr, std::to_string(i).c_str(), "Quvo", MB_OK);
  auto log = winplat::GetMessageBoxLog();
  ASSERT_EQ(log.size(), 1000u);
  EXPECT_EQ(log.front().text, "500");
  EXPECT_EQ(log.back().text, "1499");
}

namespace {
// What the box on screen showed (see OnScreen).
std::string g_shown;
int OnScreen(HWND, const std::string& text, const std::string&, UINT) {
  g_shown = text;
  return IDOK;
}
}  // namespace

TEST(WinMessageBoxes, TheBoxOnScreenNamesFilesByTheirHostPaths) {
  setenv("QUVO_DRIVE_Q", "/mnt/data/", 1);
  const winplat::MessageBoxPresenter before = winplat::SetMessageBoxPresenter(OnScreen);
  const char* text = "Der Baustein kann nicht in der Datei Q:\\tmp\\Baustein.qxx gespeichert werden:\nZugriff verweigert";
  EXPECT_EQ(MessageBox(nullptr, text, "QX-Quvo", MB_OK), IDOK);
  winplat::SetMessageBoxPresenter(before);
  EXPECT_EQ(g_shown, "Der Baustein kann nicht in der Datei /mnt/data/tmp/Baustein.qxx gespeichert werden:\n"
                     "Zugriff verweigert");
  EXPECT_EQ(winplat::GetMessageBoxLog().back().text, text) << "the log keeps the text as the program gave it";
  unsetenv("QUVO_DRIVE_Q");
}

TEST(WinClock, FakeClockDrivesTimeTicksAndSleep) {
  winplat::SetClockForTests(1078061130250LL);  // 2004-02-29 13:25:30.250 UTC
  SYSTEMTIME st;
  GetSystemTime(&st);
  EXPECT_EQ(st.wYear, 2004);
  EXPECT_EQ(st.wMonth, 2);
  EXPECT_EQ(st.wDay, 29);
  EXPECT_EQ(st.wHour, 13);
  EXPECT_EQ(st.wMinute, 25);
  EXPECT_EQ(st.wSecond, 30);
  EXPECT_EQ(st.wMilliseconds, 250);
  ULONGLONG t0 = GetTickCount64();
  Sleep(200);  // returns at once, the clock moves
  EXPECT_EQ(GetTickCount64() - t0, 200u);
  GetSystemTime(&st);
  EXPECT_EQ(st.wMilliseconds, 450);
  winplat::AdvanceClockForTests(86400000);
  GetSystemTime(&st);
  EXPECT_EQ(st.wMonth, 3);
  EXPECT_EQ(st.wDay, 1);
  winplat::ResetClockForTests();
  GetSystemTime(&st);
  EXPECT_GE(st.wYear, 2024);
}

TEST(WinClock, FileTimeConversions) {
  SYSTEMTIME st = {1601, 1, 0, 1, 0, 0, 0, 0};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  EXPECT_EQ(ft.dwLowDateTime, 0u);
  EXPECT_EQ(ft.dwHighDateTime, 0u);
  SYSTEMTIME bad = {2023, 2, 0, 29, 0, 0, 0, 0};
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &ft));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SYSTEMTIME unix0 = {1970, 1, 0, 1, 0, 0, 0, 0};
  ASSERT_TRUE(SystemTimeToFileTime(&unix0, &ft));
  EXPECT_EQ((static_cast<ULONGLONG>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime, 116444736000000000ULL);
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &back));
  EXPECT_EQ(back.wDayOfWeek, 4);  // a Thursday
  setenv("TZ", "UTC", 1);
  tzset();
  FILETIME local;
  ASSERT_TRUE(FileTimeToLocalFileTime(&ft, &local));
  EXPECT_EQ(CompareFileTime(&local, &ft), 0);
  FILETIME later = ft;
  later.dwLowDateTime += 1;
  EXPECT_EQ(CompareFileTime(&ft, &later), -1);
}

TEST(WinEnvironment, VariablesExpandAndMatchIgnoringCase) {
  ASSERT_TRUE(SetEnvironmentVariable("QUVO_TEST_VAR", "Größe"));
  char buf[64];
  EXPECT_EQ(GetEnvironmentVariable("quvo_test_var", buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "Größe");
  EXPECT_EQ(std::string(std::getenv("QUVO_TEST_VAR")), U8(u8"Größe"));  // UTF-8 in the host environment
  EXPECT_EQ(GetEnvironmentVariable("QUVO_TEST_VAR", buf, 3), 6u);
  EXPECT_EQ(ExpandEnvironmentStrings("a %QUVO_TEST_VAR% %NOT_SET_ANYWHERE% 100%", buf, sizeof buf),
            std::strlen("a Größe %NOT_SET_ANYWHERE% 100%") + 1);
  EXPECT_STREQ(buf, "a Größe %NOT_SET_ANYWHERE% 100%");
  ASSERT_TRUE(SetEnvironmentVariable("QUVO_TEST_VAR", nullptr));
  EXPECT_EQ(GetEnvironmentVariable("QUVO_TEST_VAR", buf, sizeof buf), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ENVVAR_NOT_FOUND));

  DWORD size = sizeof buf;
  ASSERT_TRUE(GetComputerName(buf, &size));
  EXPECT_EQ(size, std::strlen(buf));
  EXPECT_LE(size, static_cast<DWORD>(MAX_COMPUTERNAME_LENGTH));
  size = 1;
  EXPECT_FALSE(GetUserName(buf, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_GT(size, 1u);
  ASSERT_TRUE(GetUserName(buf, &size));
  EXPECT_EQ(size, std::strlen(buf) + 1);
}

TEST(WinSpecialFolders, DefaultsFollowHomeAndEnvironmentAndTestOverrides) {
  TempDir dir;
  setenv("HOME", dir.Host().c_str(), 1);
  unsetenv("XDG_CONFIG_HOME");
  unsetenv("QUVO_FOLDER_APPDATA");
  char path[MAX_PATH];
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA, nullptr, 0, path), S_FALSE);  // does not exist yet
  EXPECT_EQ(std::string(path), dir.Win(".config"));
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, 0, path), S_OK);
  EXPECT_TRUE(std::filesystem::is_directory(dir.Host(".config")));

  setenv("QUVO_FOLDER_COMMON_APPDATA", dir.Host().c_str(), 1);
  EXPECT_EQ(SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, path), S_OK);
  EXPECT_EQ(std::string(path), dir.Win());
  winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, "C:\\ProgramData\\");
  EXPECT_TRUE(SUCCEEDED(SHGetFolderPath(nullptr, CSIDL_COMMON_APPDATA, nullptr, 0, path)));
  EXPECT_STREQ(path, "C:\\ProgramData");
  winplat::ClearSpecialFoldersForTests();
  unsetenv("QUVO_FOLDER_COMMON_APPDATA");
  EXPECT_EQ(SHGetFolderPath(nullptr, 0x7777, nullptr, 0, path), E_INVALIDARG);
  EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, TRUE));
  EXPECT_EQ(std::string(path), dir.Win("Documents"));
}

TEST(WinMessages, SystemTextsAndInserts) {
  const DWORD german = MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT);
  const DWORD userDefault = MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT);
  struct Case {
    DWORD code;
    DWORD language;
    const char* text;
    const char* rule;
  } cases[] = {
      {2, winplat::kEnglish, "The system cannot find the file specified.\r\n", "English when asked for"},
      {3, winplat::kEnglish, "The system cannot find the path specified.\r\n", "English when asked for"},
      {5, winplat::kEnglish, "Access is denied.\r\n", "English when asked for"},
      {87, winplat::kEnglish, "The parameter is incorrect.\r\n", "English when asked for"},
      {193, winplat::kEnglish, "%1 is not a valid Win32 application.\r\n", "English when asked for"},
      {998, winplat::kEnglish, "Invalid access to memory location.\r\n", "a registry function's code"},
      {1021, winplat::kEnglish, "Cannot create a stable subkey under a volatile parent key.\r\n",
       "a registry function's code"},
      {1064, winplat::kEnglish, "An exception occurred in the service when handling the control request.\r\n",
       "a registry function's code"},
      {5, 0, "Zugriff verweigert\r\n", "the user's language is the interface's: access denied"},
      {5, userDefault, "Zugriff verweigert\r\n", "the user's default language"},
      {5, german, "Zugriff verweigert\r\n", "German asked for"},
      {2, 0, "Das System kann die angegebene Datei nicht finden.\r\n", "file not found"},
      {3, 0, "Das System kann den angegebenen Pfad nicht finden.\r\n", "path not found"},
      {112, 0, "Nicht genügend Speicherplatz auf dem Datenträger.\r\n", "disk full"},
      {183, 0, "Eine Datei kann nicht erstellt werden, wenn sie bereits vorhanden ist.\r\n", "exists already"},
      {80, 0, "Die Datei ist vorhanden.\r\n", "file exists"},
      {19, 0, "Der Datenträger ist schreibgeschützt.\r\n", "read-only medium"},
      {206, 0, "Der Dateiname oder die Erweiterung ist zu lang.\r\n", "name too long"},
      {32, 0, "Der Prozess kann nicht auf die Datei zugreifen, da sie von einem anderen Prozess verwendet wird.\r\n",
       "file in use"},
      {998, 0, "Invalid access to memory location.\r\n", "a code without a German text gives the English one"},
  };
  char buf[256];
  for (const Case& c : cases) {
    DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code, c.language,
                            buf, sizeof buf, nullptr);
    EXPECT_EQ(std::string(buf, n), c.text) << c.rule;
  }
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 0x12345, 0, buf, sizeof buf, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MR_MID_NOT_FOUND));
  EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 2, 0, buf, 10, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

  const DWORD_PTR args[] = {reinterpret_cast<DWORD_PTR>("x.qxx"), 42};
  DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, "%1 hat %2!d! Fehler%%%n", 0, 0,
                          buf, sizeof buf, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(args)));
  EXPECT_EQ(std::string(buf, n), "x.qxx hat 42 Fehler%\r\n");
  // 'l' means 32 bits, as on Windows; "ls" takes the narrow text.
  const DWORD_PTR wide[] = {static_cast<DWORD>(-5), 0xFFFFFFFFu, reinterpret_cast<DWORD_PTR>("P1")};
  n = FormatMessage(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, "%1!ld! %2!lx! %3!ls!", 0, 0, buf,
                    sizeof buf, reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(wide)));
  EXPECT_EQ(std::string(buf, n), "-5 ffffffff P1");
  LPSTR allocated = nullptr;
  n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                    5, 0, reinterpret_cast<LPSTR>(&allocated), 0, nullptr);
  ASSERT_NE(allocated, nullptr);
  EXPECT_STREQ(allocated, "Zugriff verweigert\r\n");
  LocalFree(allocated);
}

TEST(WinStrings, LoadStringAndSmallHelpers) {
  winplat::StringResource table[] = {{101, "Lastübernahme"}, {102, ""}};
  winplat::RegisterStringTable(table, 2);
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  EXPECT_EQ(LoadString(nullptr, 101, buf, sizeof buf), 7);
  EXPECT_STREQ(buf, "Lastübe");
  EXPECT_EQ(LoadString(nullptr, 999, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  winplat::ClearStringResources();
  EXPECT_EQ(LoadString(nullptr, 101, buf, sizeof buf), 0);

  struct Case {
    int a, b, c, result;
  } muldiv[] = {{10, 3, 4, 8}, {-10, 3, 4, -8}, {5, 1, 2, 3}, {-5, 1, 2, -3}, {1, 1, 0, -1}, {0x40000000, 4, 1, -1}};
  for (const Case& c : muldiv) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.result) << c.a << "*" << c.b << "/" << c.c;
  char dst[4];
  EXPECT_STREQ(lstrcpyn(dst, "abcdef", sizeof dst), "abc");
  EXPECT_EQ(lstrlen(nullptr), 0);
  EXPECT_EQ(lstrcmpi("ÄRGER", "ärger"), 0);
  EXPECT_EQ(lstrcmp("a", "b"), -1);
}

TEST(WinResources, CustomResourcesByIdOrNameAndType) {
  const auto id = [](int n) { return reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(n)); };
  const std::string rtf("{\\rtf1}\0x", 9);  // bytes, not text: the zero byte is kept
  winplat::RegisterCustomResource(0, "Sample", 0, "RTF", "old");
  winplat::RegisterCustomResource(0, "SAMPLE", 0, "rtf", rtf);  // replaces it
  winplat::RegisterCustomResource(7, "", 10, "", "seven");
  struct Case {
    const char* rule;
    LPCSTR name;
    LPCSTR type;
    bool found;
    std::string bytes;
  } cases[] = {
      {"name and type without regard to case", "sample", "Rtf", true, rtf},
      {"an id and a numbered type", id(7), id(10), true, "seven"},
      {"#number is the id", "#7", "#10", true, "seven"},
      {"the id's text is not the id", "7", id(10), false, ""},
      {"another type", "SAMPLE", "TXT", false, ""},
      {"an empty name", "", "RTF", false, ""},
      {"no name", nullptr, "RTF", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    SetLastError(0);
    HRSRC found = FindResource(nullptr, c.name, c.type);
    if (!c.found) {
      EXPECT_EQ(found, nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
      continue;
    }
    ASSERT_NE(found, nullptr);
    const char* data = static_cast<const char*>(LockResource(LoadResource(nullptr, found)));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(std::string(data, SizeofResource(nullptr, found)), c.bytes);
  }
  // A handle stays usable after the table was emptied; handles that are none give nothing.
  HRSRC kept = FindResource(nullptr, "#7", "#10");
  winplat::ClearCustomResources();
  EXPECT_EQ(FindResource(nullptr, "#7", "#10"), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, kept), 5u);
  int other = 0;
  EXPECT_EQ(LoadResource(nullptr, reinterpret_cast<HRSRC>(&other)), nullptr);
  EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
  EXPECT_EQ(LockResource(nullptr), nullptr);
}

namespace {

// A source of one string and one custom resource, counting its runs; the string comes last, after a wait, so
// that a thread that does not wait for the source finds the tables half filled.
std::atomic<int> g_sourceRuns{0};
int g_sourceDelayMs = 0;
void StringSource() {
  ++g_sourceRuns;
  winplat::RegisterCustomResource(0, "FROMSOURCE", 0, "TXT", "bytes");
  std::this_thread::sleep_for(std::chrono::milliseconds(g_sourceDelayMs));
  winplat::RegisterStringResource(500, "aus der Quelle");
}
void OtherSource() { winplat::RegisterStringResource(500, "aus der anderen Quelle"); }

std::string String500() {
  char buf[64];
  return LoadString(nullptr, 500, buf, sizeof buf) > 0 ? buf : "";
}

// The bytes of the source's custom resource; empty when there is none.
std::string CustomBytes() {
  HRSRC found = FindResource(nullptr, "FromSource", "TXT");
  return found ? std::string(static_cast<const char*>(LockResource(LoadResource(nullptr, found))),
                             SizeofResource(nullptr, found))
               : "";
}

}  // namespace

// A pending source runs once, at the first use of a table, before that use: lookups find what it registers,
// registrations and clears come after it as if it had run when it was set.
TEST(WinResources, PendingSourceRunsOnceBeforeTheFirstUseOfATable) {
  struct Case {
    const char* rule;
    void (*use)();
    std::string string500;  // afterwards
    std::string custom;     // the bytes of the source's custom resource afterwards, empty when gone
  } cases[] = {
      {"LoadString finds the source's string", [] { String500(); }, "aus der Quelle", "bytes"},
      {"FindResource finds the source's resource",
       [] { EXPECT_NE(FindResource(nullptr, "FromSource", "TXT"), nullptr); }, "aus der Quelle", "bytes"},
      {"a string registered later replaces the source's",
       [] { winplat::RegisterStringResource(500, "später"); }, "später", "bytes"},
      {"a table registered later replaces the source's",
       [] {
         const winplat::StringResource later[] = {{500, "später"}};
         winplat::RegisterStringTable(later, 1);
       },
       "später", "bytes"},
      {"a custom resource registered later comes after the source's",
       [] { winplat::RegisterCustomResource(0, "FROMSOURCE", 0, "TXT", "später"); }, "aus der Quelle", "später"},
      {"a clear of the strings empties them", [] { winplat::ClearStringResources(); }, "", "bytes"},
      {"a clear of the custom resources empties them", [] { winplat::ClearCustomResources(); },
       "aus der Quelle", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    winplat::ClearStringResources();
    winplat::ClearCustomResources();
    const int before = g_sourceRuns;
    winplat::SetPendingResources(&StringSource);
    winplat::SetPendingResources(&StringSource);  // still pending: nothing to do
    EXPECT_EQ(g_sourceRuns, before);
    c.use();
    EXPECT_EQ(g_sourceRuns, before + 1);
    EXPECT_EQ(String500(), c.string500);
    EXPECT_EQ(CustomBytes(), c.custom);
    EXPECT_EQ(g_sourceRuns, before + 1) << "runs once";
  }

  // Another source set while one is pending: the pending one runs first.
  winplat::SetPendingResources(&StringSource);
  const int before = g_sourceRuns;
  winplat::SetPendingResources(&OtherSource);
  EXPECT_EQ(g_sourceRuns, before + 1);
  EXPECT_EQ(String500(), "aus der anderen Quelle");
  winplat::ClearCustomResources();
}

// Two threads asking at once: the source runs once, and the one that did not run it waits until it is done.
TEST(WinResources, PendingSourceRunsOnceForTwoThreadsAskingAtOnce) {
  winplat::ClearStringResources();
  g_sourceDelayMs = 50;
  const int before = g_sourceRuns;
  winplat::SetPendingResources(&StringSource);
  std::latch start(2);
  std::string found[2];
  std::thread threads[2];
  for (int i = 0; i < 2; ++i)
    threads[i] = std::thread([&, i] {
      start.arrive_and_wait();
      found[i] = String500();
    });
  for (std::thread& t : threads) t.join();
  g_sourceDelayMs = 0;
  EXPECT_EQ(g_sourceRuns, before + 1);
  EXPECT_EQ(found[0], "aus der Quelle");
  EXPECT_EQ(found[1], "aus der Quelle");
  winplat::ClearCustomResources();
}

// A source in a library unloaded while the source is pending still runs at the first use of a table.
TEST(WinResources, PendingSourceOfAnUnloadedLibraryStillRuns) {
  winplat::ClearStringResources();
  HMODULE plugin = LoadLibrary((winplat::ToWindowsPath(QUVO_TEST_PLUGIN_DIR) + "\\QuvoTestPlugin.dll").c_str());
  ASSERT_NE(plugin, nullptr) << winplat::GetLastLoaderMessage();
  auto setRegister = reinterpret_cast<void (*)(void (*)())>(GetProcAddress(plugin, "QuvoPluginSetRegister"));
  auto source = reinterpret_cast<void (*)()>(GetProcAddress(plugin, "QuvoPluginResourceSource"));
  ASSERT_TRUE(setRegister && source);
  setRegister([] { winplat::RegisterStringResource(500, "aus der Bibliothek"); });
  winplat::SetPendingResources(source);
  EXPECT_TRUE(FreeLibrary(plugin));
  EXPECT_EQ(String500(), "aus der Bibliothek");
}

TEST(WinEvents, ManualAndAutoResetAndWaitingOnMany) {
  HANDLE manual = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  HANDLE autoReset = CreateEvent(nullptr, FALSE, TRUE, nullptr);
  HANDLE both[] = {manual, autoReset};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_OBJECT_0 + 1));
  EXPECT_EQ(WaitForSingleObject(autoReset, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // reset by the wait
  SetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ResetEvent(manual);
  EXPECT_EQ(WaitForSingleObject(manual, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  CloseHandle(manual);
  CloseHandle(autoReset);
  EXPECT_FALSE(SetEvent(manual));
}
