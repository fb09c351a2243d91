#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <vector>

#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_registry.h"
#include "tests/platform/win/testdir.h"

namespace {

class WinRegistry : public ::testing::Test {
 protected:
  void SetUp() override { Use(dir_.Host("cfg/registry.reg")); }
  void TearDown() override { winplat::ResetRegistryForTests(); }

  void Use(const std::string& file) {
    file_ = file;
    winplat::ResetRegistryForTests(file.c_str());
  }
  // A fresh store on the same file, as another process would see it.
  void Reopen() { winplat::ResetRegistryForTests(file_.c_str()); }
  // Writes the file as another program would and loads it.
  void WriteFileAndReopen(const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(file_).parent_path());
    std::ofstream(file_, std::ios::binary) << text;
    Reopen();
  }

  HKEY Create(const char* path, HKEY root = HKEY_CURRENT_USER) {
    HKEY key = nullptr;
    EXPECT_EQ(RegCreateKeyEx(root, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr), ERROR_SUCCESS);
    return key;
  }
  HKEY OpenKey(const char* path, REGSAM sam = KEY_READ) {
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, sam, &key), ERROR_SUCCESS) << path;
    return key;
  }
  std::string FileText() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  TempDir dir_;
  std::string file_;
};

std::vector<BYTE> Bytes(const char* s, size_t n) { return std::vector<BYTE>(s, s + n); }

// A key line of HKEY_CURRENT_USER with the given number of levels: "[HKEY_CURRENT_USER\first\k\k...]".
std::string Levels(const std::string& first, int levels) {
  std::string line = "[HKEY_CURRENT_USER\\" + first;
  for (int i = 1; i < levels; ++i) line += "\\k";
  return line + "]\n";
}

LONG SetDword(HKEY key, const char* name, DWORD value) {
  return RegSetValueEx(key, name, 0, REG_DWORD, reinterpret_cast<BYTE*>(&value), sizeof value);
}

// The number of values of the key.
DWORD ValueCount(HKEY key) {
  DWORD values = 0;
  EXPECT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  return values;
}

std::vector<BYTE> Query(HKEY key, const char* name, DWORD* type = nullptr) {
  DWORD size = 0;
  if (RegQueryValueEx(key, name, nullptr, type, nullptr, &size) != ERROR_SUCCESS) return {};
  std::vector<BYTE> data(size);
  EXPECT_EQ(RegQueryValueEx(key, name, nullptr, type, data.data(), &size), ERROR_SUCCESS);
  return data;
}

}  // namespace

TEST_F(WinRegistry, ValuesOfEveryTypeSurviveTheFileByteForByte) {
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  } cases[] = {
      {"Text", REG_SZ, Bytes("C:\\Orvan \"q\" Lastübernahme", 27)},
      {"", REG_SZ, Bytes("default", 8)},
      {"NoZero", REG_SZ, Bytes("abc", 3)},
      {"TwoLines", REG_SZ, Bytes("a\r\nb", 5)},
      {"Expand", REG_EXPAND_SZ, Bytes("%TEMP%\\x", 9)},
      {"Multi", REG_MULTI_SZ, Bytes("a\0bc\0", 6)},
      {"Dword", REG_DWORD, Bytes("\x0a\0\0\0", 4)},
      {"ShortDword", REG_DWORD, Bytes("\x01", 1)},
      {"Binary", REG_BINARY, Bytes("\0\x01\xff\x80", 4)},
      {"Empty", REG_BINARY, {}},
      {"Qword", REG_QWORD, Bytes("\x01\x02\x03\x04\x05\x06\x07\x08", 8)},
      {"Odd \\ \" name", REG_NONE, Bytes("z", 1)},
  };
  HKEY key = Create("Software\\Orvan\\WinTest");
  for (const Case& c : cases)
    ASSERT_EQ(RegSetValueEx(key, c.name, 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())), ERROR_SUCCESS)
        << c.name;
  RegCloseKey(key);
  EXPECT_NE(FileText().find("\"Dword\"=dword:0000000a\n"), std::string::npos);
  EXPECT_NE(FileText().find("\"Multi\"=hex(7):61,00,62,63,00,00\n"), std::string::npos);
  EXPECT_EQ(FileText().rfind("REGEDIT4\n", 0), 0u);

  Reopen();
  key = OpenKey("SOFTWARE\\orvan\\WINTEST");
  for (const Case& c : cases) {
    DWORD type = 99;
    EXPECT_EQ(Query(key, c.name, &type), c.data) << c.name;
    EXPECT_EQ(type, c.type) << c.name;
  }
  RegCloseKey(key);
}

TEST_F(WinRegistry, ShortBufferGivesMoreDataWithoutWritingPastIt) {
  HKEY key = Create("Software\\Orvan");
  const char text[] = "0123456789";
  ASSERT_EQ(RegSetValueEx(key, "Path", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text), ERROR_SUCCESS);
  BYTE buf[16];
  std::memset(buf, 0xCC, sizeof buf);
  DWORD size = 4;
  DWORD type = 0;
  EXPECT_EQ(RegQueryValueEx(key, "path", nullptr, &type, buf, &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, sizeof text);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  for (BYTE b : buf) EXPECT_EQ(b, 0xCC);
  size = sizeof buf;
  EXPECT_EQ(RegQueryValueEx(key, "PATH", nullptr, nullptr, buf, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, sizeof text);
  EXPECT_STREQ(reinterpret_cast<char*>(buf), text);
  EXPECT_EQ(buf[sizeof text], 0xCC);
  EXPECT_EQ(RegQueryValueEx(key, "missing", nullptr, nullptr, buf, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueEx(key, "Path", nullptr, nullptr, buf, nullptr), ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(WinRegistry, NamesMatchIgnoringCaseAndKeepTheFirstSpelling) {
  HKEY key = Create("Software\\Orvan\\Quvo");
  SetDword(key, "ZoomFactor", 1);
  SetDword(key, "ZOOMFACTOR", 2);
  DWORD count = 0;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                            nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 1u);
  char name[32];
  DWORD cch = sizeof name;
  ASSERT_EQ(RegEnumValue(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "ZoomFactor");
  EXPECT_EQ(Query(key, "zoomfactor"), Bytes("\x02\0\0\0", 4));
  RegCloseKey(key);
  DWORD disposition = 0;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "SOFTWARE\\ORVAN\\QUVO", 0, nullptr, 0, KEY_READ, nullptr, &key,
                           &disposition),
            ERROR_SUCCESS);
  EXPECT_EQ(disposition, static_cast<DWORD>(REG_OPENED_EXISTING_KEY));
  RegCloseKey(key);
  HKEY parent = OpenKey("software");
  cch = sizeof name;
  ASSERT_EQ(RegEnumKeyEx(parent, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "Orvan");
  RegCloseKey(parent);
}

// A file may name a value twice, also in two sections of the same key: the value keeps the first one's place
// and spelling and takes the last one's data. Every name is found after values before it went.
TEST_F(WinRegistry, ARepeatedValueInTheFileKeepsItsPlaceAndTakesTheLastData) {
  WriteFileAndReopen(
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Rep]\n\"a\"=dword:00000001\n\"Zoom\"=dword:00000002\n"
      "\"b\"=dword:00000003\n\"ZOOM\"=dword:00000004\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\"x\"=\"y\"\n\n"
      "[HKEY_CURRENT_USER\\Software\\Rep]\n\"c\"=dword:00000005\n\"zoom\"=dword:00000006\n\n");
  HKEY key = OpenKey("Software\\Rep", KEY_ALL_ACCESS);
  std::vector<std::string> names;
  char name[32];
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof name;
    if (RegEnumValue(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"a", "Zoom", "b", "c"}));
  EXPECT_EQ(Query(key, "ZoOm"), Bytes("\x06\0\0\0", 4));
  ASSERT_EQ(RegDeleteValue(key, "a"), ERROR_SUCCESS);
  EXPECT_EQ(Query(key, "zoom"), Bytes("\x06\0\0\0", 4));
  EXPECT_EQ(Query(key, "C"), Bytes("\x05\0\0\0", 4));
  EXPECT_EQ(Query(key, "a"), std::vector<BYTE>{});
  RegCloseKey(key);
}

// The last line of a file may be a key line without a line end (found by fuzzing: the reader looked past the
// text for the key's values).
TEST_F(WinRegistry, AKeyLineWithoutLineEndEndsTheFile) {
  struct Case {
    const char* text;
    const char* lastKey;  // the key of the last line
    DWORD values;         // of Software\Last
  } cases[] = {
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Last]", "Software\\Last", 0},
      {"REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Last]\r\n\"v\"=\"1\"\n[HKEY_CURRENT_USER\\Other]", "Other", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFileAndReopen(c.text);
    HKEY key = OpenKey("Software\\Last");
    EXPECT_EQ(ValueCount(key), c.values);
    RegCloseKey(key);
    RegCloseKey(OpenKey(c.lastKey));
  }
}

TEST_F(WinRegistry, EnumerationOrderAndKeyInformation) {
  HKEY key = Create("Software\\Enum");
  for (const char* sub : {"beta", "Alpha", "gamma"}) RegCloseKey(Create(sub, key));
  for (const char* value : {"z", "A", "m"}) RegSetValueEx(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>("long text"), 10);
  std::vector<std::string> keys, values;
  char name[64];
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof name;
    if (RegEnumKeyEx(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    keys.push_back(name);
  }
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof name;
    LONG r = RegEnumValue(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr);
    if (r != ERROR_SUCCESS) {
      EXPECT_EQ(r, ERROR_NO_MORE_ITEMS);
      break;
    }
    values.push_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Alpha", "beta", "gamma"}));  // sorted ignoring case
  EXPECT_EQ(values, (std::vector<std::string>{"z", "A", "m"}));           // in the order first set
  DWORD subKeys, maxSub, valueCount, maxName, maxData, sd;
  FILETIME written;
  ASSERT_EQ(RegQueryInfoKey(key, nullptr, nullptr, nullptr, &subKeys, &maxSub, nullptr, &valueCount, &maxName, &maxData,
                            &sd, &written),
            ERROR_SUCCESS);
  EXPECT_EQ(subKeys, 3u);
  EXPECT_EQ(maxSub, 5u);
  EXPECT_EQ(valueCount, 3u);
  EXPECT_EQ(maxName, 1u);
  EXPECT_EQ(maxData, 10u);
  DWORD cch = 3;
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
  RegCloseKey(key);
}

TEST_F(WinRegistry, KeysOpenDeleteAndRefuseWhatWindowsRefuses) {
  HKEY key = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Missing", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key, nullptr);
  HKEY parent = Create("Software\\Del\\Child");
  RegCloseKey(parent);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Del"), ERROR_ACCESS_DENIED);  // has a sub-key
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "software\\del\\CHILD"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Del"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKey(HKEY_CURRENT_USER, "Software\\Del"), ERROR_FILE_NOT_FOUND);

  key = Create("Software\\ReadOnly");
  RegCloseKey(key);
  key = OpenKey("Software\\ReadOnly", KEY_READ);
  DWORD v = 1;
  EXPECT_EQ(SetDword(key, "x", v), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegQueryValueEx(key, "x", nullptr, nullptr, nullptr, &v), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);

  // A key deleted under an open handle.
  key = Create("Software\\Gone");
  RegDeleteKey(HKEY_CURRENT_USER, "Software\\Gone");
  EXPECT_EQ(SetDword(key, "x", v), ERROR_KEY_DELETED);
  RegCloseKey(key);

  HKEY remote = nullptr;
  EXPECT_EQ(RegConnectRegistry("\\\\elsewhere", HKEY_LOCAL_MACHINE, &remote), ERROR_BAD_NETPATH);
  EXPECT_EQ(RegConnectRegistry(nullptr, HKEY_LOCAL_MACHINE, &remote), ERROR_SUCCESS);
  EXPECT_EQ(remote, HKEY_LOCAL_MACHINE);
  EXPECT_EQ(RegSaveKey(HKEY_CURRENT_USER, "C:\\x.hiv", nullptr), ERROR_PRIVILEGE_NOT_HELD);
  EXPECT_EQ(RegLoadKey(HKEY_USERS, "X", nullptr), ERROR_INVALID_PARAMETER);

  // Keys deeper than 512 levels are not created: the file could not hold them.
  std::string deep;
  for (int i = 0; i < 512; ++i) deep += (i ? "\\k" : "k");
  key = Create(deep.c_str());
  ASSERT_NE(key, nullptr);
  HKEY deeper = nullptr;
  EXPECT_EQ(RegCreateKeyEx(key, "one more", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &deeper, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(deeper, nullptr);
  RegCloseKey(key);
}

TEST_F(WinRegistry, ChangesOfOneProcessAreSeenByTheNext) {
  HKEY key = Create("Software\\Orvan\\WinTest");
  SetDword(key, "Counter", 7);
  RegCloseKey(key);
  pid_t pid = fork();
  if (pid == 0) {
    // A child process adds a value to the same file and ends normally.
    winplat::ResetRegistryForTests(file_.c_str());
    HKEY k = nullptr;
    bool ok = RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Orvan\\WinTest", 0, KEY_ALL_ACCESS, &k) == ERROR_SUCCESS &&
              Query(k, "Counter") == Bytes("\x07\0\0\0", 4) &&
              SetDword(k, "FromChild", 8) == ERROR_SUCCESS;
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_EQ(WEXITSTATUS(status), 0);
  // The store of this process notices the changed file.
  key = OpenKey("Software\\Orvan\\WinTest");
  EXPECT_EQ(Query(key, "FromChild"), Bytes("\x08\0\0\0", 4));
  EXPECT_EQ(Query(key, "Counter"), Bytes("\x07\0\0\0", 4));
  RegCloseKey(key);
}

TEST_F(WinRegistry, GarbageLinesAreSkippedAndTheGoodContentIsKept) {
  const std::string text =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvan]\n\"Good\"=\"yes\"\nthis is not a value\n"
      "\"Bad\"=dword:xyz\n[HKEY_NOWHERE\\x]\n\"Lost\"=\"no\"\n[HKEY_CURRENT_USER\\Software\\Orvan\\Sub]\r\n"
      "\"Long\"=hex:01,02,\\\n  03\r\n@=\"def\"\n";
  WriteFileAndReopen(text);
  HKEY key = OpenKey("Software\\Orvan");
  EXPECT_EQ(Query(key, "Good"), Bytes("yes", 4));
  EXPECT_TRUE(Query(key, "Bad").empty());
  RegCloseKey(key);
  key = OpenKey("Software\\Orvan\\Sub", KEY_ALL_ACCESS);
  EXPECT_EQ(Query(key, "Long"), Bytes("\x01\x02\x03", 3));
  EXPECT_EQ(Query(key, nullptr), Bytes("def", 4));
  EXPECT_EQ(FileText(), text);  // reading never rewrites

  ASSERT_EQ(SetDword(key, "New", 1), ERROR_SUCCESS);
  RegCloseKey(key);
  std::ifstream bak(file_ + ".bak", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(bak), std::istreambuf_iterator<char>()), text);
  Reopen();
  key = OpenKey("Software\\Orvan");
  EXPECT_EQ(Query(key, "Good"), Bytes("yes", 4));
  RegCloseKey(key);
}

// Names the functions cannot ask for (a zero byte, a key name over 255 characters, an empty key name) and keys
// deeper than 512 levels make their line a bad line: nothing of it is loaded, not even the levels above.
TEST_F(WinRegistry, LinesWithNamesNoFunctionCanUseAreSkipped) {
  const std::string longName(256, 'k');
  using namespace std::string_literals;
  const std::string text = "REGEDIT4\n\n[HKEY_CURRENT_USER\\Good]\n\"a\0b\"=\"zero\"\n\"ok\"=\"1\"\n"s +
                           "[HKEY_CURRENT_USER\\Lost\\" + longName + "]\n\"x\"=\"2\"\n" +
                           "[HKEY_CURRENT_USER\\Gone\\\\Empty]\n[HKEY_CURRENT_USER\\Null\0]\n"s +
                           "[HKEY_CURRENT_USER\\Fine\\" + longName.substr(1) + "]\n" + Levels("Deep", 513) +
                           Levels("Fine", 512);
  WriteFileAndReopen(text);

  std::vector<std::string> keys;
  char name[300];
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof name;
    if (RegEnumKeyEx(HKEY_CURRENT_USER, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    keys.push_back(name);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"Fine", "Good"}));
  HKEY key = OpenKey(("Fine\\" + longName.substr(1)).c_str());
  RegCloseKey(key);
  std::string deepest = "Fine";
  for (int i = 1; i < 512; ++i) deepest += "\\k";
  key = OpenKey(deepest.c_str());
  RegCloseKey(key);

  key = OpenKey("Good");
  EXPECT_EQ(ValueCount(key), 1u);
  EXPECT_EQ(Query(key, "ok"), Bytes("1", 2));
  RegCloseKey(key);
}

// The file holds one key or value per line: a name with a line end would split its line and the rest would read
// back as keys and values of its own choosing.
TEST_F(WinRegistry, NamesWithLineEndsAreRefusedAndTheFileKeepsItsLines) {
  HKEY key = Create("Software\\Orvan");
  for (const char* name : {"a\n[HKEY_LOCAL_MACHINE\\Injected]\n\"b", "x\r", "\ny"})
    EXPECT_EQ(SetDword(key, name, 1), ERROR_INVALID_PARAMETER);
  HKEY sub = nullptr;
  for (const char* path : {"k]\n[HKEY_LOCAL_MACHINE\\Injected", "ok\\line\rend"})
    EXPECT_EQ(RegCreateKeyEx(key, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr),
              ERROR_INVALID_PARAMETER);
  EXPECT_EQ(sub, nullptr);
  ASSERT_EQ(SetDword(key, "Kept", 1), ERROR_SUCCESS);
  RegCloseKey(key);
  Reopen();
  EXPECT_EQ(RegOpenKeyEx(HKEY_LOCAL_MACHINE, "Injected", 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Orvan\\ok", 0, KEY_READ, &sub), ERROR_FILE_NOT_FOUND);
  key = OpenKey("Software\\Orvan");
  EXPECT_EQ(ValueCount(key), 1u);
  RegCloseKey(key);
}

TEST_F(WinRegistry, AFailedWriteIsReportedAndUndone) {
  Use(dir_.Host("cfg"));  // a folder where the file should be: cannot be written over
  std::filesystem::create_directories(dir_.Host("cfg"));
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_CANTWRITE);
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\X", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
}

// A store whose file reads longer than its size says (a link to a file of the proc file system) or is larger
// than a settings store may be is taken for empty without reading it, says why it was not read, and is never
// written over: a change fails and says why.
TEST_F(WinRegistry, AFileThatReadsLongerThanItsSizeOrOverTheLimitIsNotRead) {
  ASSERT_EQ(symlink("/proc/self/status", dir_.Host("status.reg").c_str()), 0);
  dir_.Write("large.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Large]\n\"a\"=\"1\"\n\n");
  const uintmax_t large = winplat::LimitOf(winplat::FileKind::kSettings).maxBytes + 1;
  std::filesystem::resize_file(dir_.Host("large.reg"), large);
  const struct {
    const char* file;
    const char* reason;  // in the user's language
    const char* english;
  } cases[] = {
      {"status.reg", "die Datei liest sich l\xE4nger, als ihre Gr\xF6\xDF" "e angibt", "it reads longer than its size says"},
      {"large.reg", "die Datei ist gr\xF6\xDF" "er als die 16 MB, die das System von einem Einstellungsspeicher liest",
       "it is larger than the 16 MB the system reads of a settings store"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Use(dir_.Host(c.file));
    EXPECT_EQ(winplat::RegistryReadError(), c.reason);
    EXPECT_EQ(winplat::RegistryReadError(winplat::kEnglish), c.english);
    HKEY key = nullptr;
    EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Large", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\X", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_CANTWRITE);
    EXPECT_EQ(winplat::RegistryWriteError(), c.reason);
  }
  EXPECT_EQ(std::filesystem::file_size(dir_.Host("large.reg")), large);
  EXPECT_FALSE(dir_.Exists("status.reg.bak"));
  // A store the system refuses to open says why in the language asked for.
  dir_.Write("denied.reg", "REGEDIT4\n\n");
  winplat::FailOpenForTests(winplat::ToWindowsPath(dir_.Host("denied.reg")).c_str(), ERROR_ACCESS_DENIED, -1);
  Use(dir_.Host("denied.reg"));
  EXPECT_EQ(winplat::RegistryReadError(), winplat::ReadFailureReason(winplat::FileKind::kSettings, ERROR_ACCESS_DENIED));
  EXPECT_EQ(winplat::RegistryReadError(winplat::kEnglish), "Access is denied.");
  winplat::ClearOpenFailuresForTests();
  // A store that reads, or has no file yet, has nothing to say.
  Use(dir_.Host("none.reg"));
  EXPECT_EQ(winplat::RegistryReadError(), "");
  dir_.Write("small.reg", "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Small]\n\n");
  Use(dir_.Host("small.reg"));
  EXPECT_EQ(winplat::RegistryReadError(), "");
}

TEST_F(WinRegistry, AMemoryServedFileIsReadAndWrittenWithoutTheDisk) {
  Use(dir_.Host("mem/registry.reg"));
  winplat::SetMemoryFile(file_, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Mem]\n\"a\"=\"1\"\n\n");
  HKEY key = OpenKey("Software\\Mem", KEY_ALL_ACCESS);
  EXPECT_EQ(Query(key, "a"), Bytes("1\0", 2));
  EXPECT_EQ(SetDword(key, "b", 2), ERROR_SUCCESS);
  RegCloseKey(key);
  std::string bytes;
  ASSERT_TRUE(winplat::GetMemoryFile(file_, bytes));
  EXPECT_NE(bytes.find("\"b\"=dword:00000002"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir_.Host("mem")));  // no folder, file or lock file made

  // Bytes replaced from outside are seen at the next call, as a changed file on disk is.
  winplat::SetMemoryFile(file_, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Other]\n\n");
  HKEY gone = nullptr;
  EXPECT_EQ(RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Mem", 0, KEY_READ, &gone), ERROR_FILE_NOT_FOUND);
  RegCloseKey(OpenKey("Software\\Other"));
}

namespace {

// What shows that a file was written: its inode, modification time and size.
struct FileStamp {
  ino_t inode = 0;
  timespec modified{};
  off_t size = 0;
  bool operator==(const FileStamp& o) const {
    return inode == o.inode && modified.tv_sec == o.modified.tv_sec && modified.tv_nsec == o.modified.tv_nsec &&
           size == o.size;
  }
};

FileStamp StampOf(const std::string& file) {
  struct stat st {};
  EXPECT_EQ(stat(file.c_str(), &st), 0) << file;
  return FileStamp{st.st_ino, st.st_mtim, st.st_size};
}

FILETIME WrittenAt(HKEY key) {
  FILETIME written{};
  RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  &written);
  return written;
}

}  // namespace

// A call that leaves the store as it was (the same data and type again, a key that exists, clearing an empty
// key) succeeds without writing the file, touching the key's time or waking a watcher; a real change writes.
// No lock file stays behind either way.
TEST_F(WinRegistry, AWriteThatChangesNothingIsNoChange) {
  const std::string lock = file_ + ".lock";
  HKEY key = Create("Software\\Orvan");
  ASSERT_EQ(SetDword(key, "a", 1), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Text", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2), ERROR_SUCCESS);
  RegCloseKey(Create("Empty", key));
  EXPECT_FALSE(std::filesystem::exists(lock));
  const DWORD one = 1;
  struct Case {
    const char* what;
    std::function<LONG(HKEY)> call;
    bool changes;
  } cases[] = {
      {"the same number", [](HKEY k) { return SetDword(k, "A", 1); }, false},
      {"the same text",
       [](HKEY k) { return RegSetValueEx(k, "text", 0, REG_SZ, reinterpret_cast<const BYTE*>("x"), 2); }, false},
      {"a key that exists",
       [](HKEY k) {
         HKEY sub = nullptr;
         LONG r = RegCreateKeyEx(k, "EMPTY", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr);
         RegCloseKey(sub);
         return r;
       },
       false},
      {"clearing an empty key",
       [](HKEY k) {
         HKEY sub = nullptr;
         RegOpenKeyEx(k, "Empty", 0, KEY_ALL_ACCESS, &sub);
         LONG r = RegDeleteTree(sub, nullptr);
         RegCloseKey(sub);
         return r;
       },
       false},
      {"the same bytes as another type",
       [&](HKEY k) { return RegSetValueEx(k, "a", 0, REG_BINARY, reinterpret_cast<const BYTE*>(&one), 4); }, true},
      {"another number", [](HKEY k) { return SetDword(k, "a", 2); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileStamp before = StampOf(file_);
    const std::string text = FileText();
    const FILETIME written = WrittenAt(key);
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    ASSERT_EQ(RegNotifyChangeKeyValue(key, TRUE, REG_NOTIFY_CHANGE_LAST_SET | REG_NOTIFY_CHANGE_NAME, event, TRUE),
              ERROR_SUCCESS);
    if (c.changes) usleep(10000);  // a later modification time than the file's
    EXPECT_EQ(c.call(key), ERROR_SUCCESS);
    EXPECT_EQ(StampOf(file_) == before, !c.changes);
    EXPECT_EQ(FileText() == text, !c.changes);
    const FILETIME now = WrittenAt(key);
    EXPECT_EQ(std::memcmp(&written, &now, sizeof written) == 0, !c.changes);
    EXPECT_EQ(WaitForSingleObject(event, 0), c.changes ? static_cast<DWORD>(WAIT_OBJECT_0) : WAIT_TIMEOUT);
    EXPECT_FALSE(std::filesystem::exists(lock));
    CloseHandle(event);
  }
  RegCloseKey(key);
}

// Processes that change the same file at once lose none of each other's values: each change takes the lock,
// reads the file anew and writes it, and the lock file it removes behind it is never shared by two holders.
TEST_F(WinRegistry, ProcessesChangingTheFileAtOnceLoseNothing) {
  RegCloseKey(Create("Software\\Shared"));
  constexpr int kProcesses = 4, kValues = 40;
  std::vector<pid_t> children;
  for (int p = 0; p < kProcesses; ++p) {
    const pid_t pid = fork();
    if (pid == 0) {
      winplat::ResetRegistryForTests(file_.c_str());
      HKEY k = nullptr;
      bool ok = RegOpenKeyEx(HKEY_CURRENT_USER, "Software\\Shared", 0, KEY_ALL_ACCESS, &k) == ERROR_SUCCESS;
      for (int v = 0; ok && v < kValues; ++v)
        ok = SetDword(k, ("p" + std::to_string(p) + "v" + std::to_string(v)).c_str(), 1) == ERROR_SUCCESS;
      _exit(ok ? 0 : 1);
    }
    ASSERT_GT(pid, 0);
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  HKEY key = OpenKey("Software\\Shared");
  EXPECT_EQ(ValueCount(key), static_cast<DWORD>(kProcesses * kValues));
  RegCloseKey(key);
  EXPECT_FALSE(std::filesystem::exists(file_ + ".lock"));
}

TEST_F(WinRegistry, ExportGivesTheBranchAsRegedit4) {
  HKEY key = Create("Software\\Orvan\\Quvo");
  SetDword(key, "Zoom", 10);
  RegCloseKey(Create("Software\\Other"));
  RegCloseKey(key);
  EXPECT_EQ(winplat::ExportRegistryBranch(HKEY_CURRENT_USER, "software\\orvan"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Orvan]\n\n"
            "[HKEY_CURRENT_USER\\Software\\Orvan\\Quvo]\n\"Zoom\"=dword:0000000a\n\n");
  EXPECT_EQ(winplat::ExportRegistryBranch(HKEY_CURRENT_USER, "Software\\None"), "REGEDIT4\n\n");
}

TEST_F(WinRegistry, NotificationSignalsTheEventAtTheNextChange) {
  HKEY key = Create("Software\\Watch");
  HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
  ASSERT_EQ(RegNotifyChangeKeyValue(key, TRUE, REG_NOTIFY_CHANGE_LAST_SET, event, TRUE), ERROR_SUCCESS);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  HKEY sub = Create("Deeper", key);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // a new key is no value change
  SetDword(sub, "x", 1);
  EXPECT_EQ(WaitForSingleObject(event, 0), static_cast<DWORD>(WAIT_OBJECT_0));
  RegCloseKey(sub);
  RegCloseKey(key);
  CloseHandle(event);
}

namespace {

// Everything a key holds that its export does not show: the time written and the values by name.
struct KeyState {
  FILETIME written{};
  std::vector<std::vector<BYTE>> values;  // in enumeration order, each queried by its name
  bool operator==(const KeyState& o) const {
    return written.dwLowDateTime == o.written.dwLowDateTime && written.dwHighDateTime == o.written.dwHighDateTime &&
           values == o.values;
  }
};

KeyState StateOf(const char* path) {
  KeyState state;
  HKEY key = nullptr;
  if (RegOpenKeyEx(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) != ERROR_SUCCESS) return state;
  RegQueryInfoKey(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                  &state.written);
  char name[64];
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof name;
    if (RegEnumValue(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    state.values.push_back(Query(key, name));
  }
  RegCloseKey(key);
  return state;
}

// The sub-keys of a key by index, from 0 up.
std::vector<std::string> SubkeysOf(HKEY key) {
  std::vector<std::string> names;
  char name[64];
  for (DWORD i = 0;; ++i) {
    DWORD cch = sizeof name;
    if (RegEnumKeyEx(key, i, name, &cch, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    names.push_back(name);
  }
  return names;
}

}  // namespace

// Each kind of change, made while the file cannot be written: the change fails, tells why, and the tree (values,
// their order and lookup by name, sub-keys, times) and the file stay as they were. The same change then succeeds.
TEST_F(WinRegistry, AChangeThatCannotBeSavedLeavesTreeAndFileAsTheyWere) {
  const DWORD one = 1;
  const BYTE* data = reinterpret_cast<const BYTE*>(&one);
  struct Case {
    const char* what;
    std::function<LONG(HKEY)> change;
  } cases[] = {
      {"set an existing value", [&](HKEY k) { return RegSetValueEx(k, "B", 0, REG_BINARY, data, 2); }},
      {"set a new value", [&](HKEY k) { return RegSetValueEx(k, "d", 0, REG_DWORD, data, 4); }},
      {"delete a value in the middle", [](HKEY k) { return RegDeleteValue(k, "b"); }},
      {"create a key path",
       [](HKEY k) {
         HKEY sub = nullptr;
         LONG r = RegCreateKeyEx(k, "Sub1\\New\\Deeper", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr);
         if (sub) RegCloseKey(sub);
         return r;
       }},
      {"delete a key", [](HKEY k) { return RegDeleteKey(k, "Sub2"); }},
      {"delete a tree", [](HKEY k) { return RegDeleteTree(k, "Sub1"); }},
      {"clear a key", [](HKEY k) { return RegDeleteTree(k, nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Use(dir_.Host(std::string("cfg/") + std::to_string(&c - cases) + ".reg"));
    HKEY key = Create("Software\\Orvan");
    for (const char* name : {"a", "b", "c"})
      ASSERT_EQ(RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(name), 2), ERROR_SUCCESS);
    RegCloseKey(Create("Sub1\\Deep", key));
    RegCloseKey(Create("Sub2", key));
    const std::string file = FileText();
    const std::string tree = winplat::ExportRegistryBranch(HKEY_CURRENT_USER, nullptr);
    const KeyState states[] = {StateOf("Software\\Orvan"), StateOf("Software\\Orvan\\Sub1")};

    winplat::FailOpenForTests(dir_.Win("cfg\\" + std::to_string(&c - cases) + ".reg").c_str(), ERROR_ACCESS_DENIED, 1);
    EXPECT_EQ(c.change(key), ERROR_CANTWRITE);
    winplat::ClearOpenFailuresForTests();
    EXPECT_EQ(winplat::RegistryWriteError(), "Zugriff verweigert");
    EXPECT_EQ(winplat::ExportRegistryBranch(HKEY_CURRENT_USER, nullptr), tree);
    EXPECT_TRUE(StateOf("Software\\Orvan") == states[0]);
    EXPECT_TRUE(StateOf("Software\\Orvan\\Sub1") == states[1]);
    EXPECT_EQ(FileText(), file);

    ASSERT_EQ(c.change(key), ERROR_SUCCESS);
    EXPECT_EQ(winplat::RegistryWriteError(), "");
    const std::string changed = winplat::ExportRegistryBranch(HKEY_CURRENT_USER, nullptr);
    EXPECT_NE(changed, tree);
    RegCloseKey(key);
    Reopen();
    EXPECT_EQ(winplat::ExportRegistryBranch(HKEY_CURRENT_USER, nullptr), changed);
  }
}

// Enumeration by index walks on from the previous index; a change of the sub-keys in between is seen.
TEST_F(WinRegistry, EnumerationByIndexFollowsChangesOfTheSubkeys) {
  HKEY key = Create("Software\\Many");
  std::vector<std::string> expected;
  for (int i = 0; i < 10; ++i) {
    expected.push_back("k" + std::to_string(i));
    RegCloseKey(Create(expected.back().c_str(), key));
  }
  EXPECT_EQ(SubkeysOf(key), expected);

  char name[64];
  auto at = [&](DWORD index) {
    DWORD cch = sizeof name;
    return RegEnumKeyEx(key, index, name, &cch, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS ? std::string(name)
                                                                                                       : std::string();
  };
  EXPECT_EQ(at(4), "k4");
  RegCloseKey(Create("k45", key));  // sorts after k4
  EXPECT_EQ(at(5), "k45");
  EXPECT_EQ(at(6), "k5");
  EXPECT_EQ(RegDeleteKey(key, "k2"), ERROR_SUCCESS);
  EXPECT_EQ(at(6), "k6");
  EXPECT_EQ(at(2), "k3");
  expected = {"k0", "k1", "k3", "k4", "k45", "k5", "k6", "k7", "k8", "k9"};
  EXPECT_EQ(SubkeysOf(key), expected);
  std::vector<std::string> backwards;
  for (DWORD i = 10; i-- > 0;) backwards.push_back(at(i));
  EXPECT_EQ(backwards, std::vector<std::string>(expected.rbegin(), expected.rend()));
  for (DWORD i : {9u, 0u, 7u, 1u, 8u}) EXPECT_EQ(at(i), expected[i]) << i;

  EXPECT_EQ(at(8), "k8");
  winplat::FailOpenForTests(dir_.Win("cfg\\registry.reg").c_str(), ERROR_ACCESS_DENIED, 1);
  HKEY sub = nullptr;
  EXPECT_EQ(RegCreateKeyEx(key, "a", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr), ERROR_CANTWRITE);
  EXPECT_EQ(at(8), "k8");
  EXPECT_EQ(SubkeysOf(key), expected);

  EXPECT_EQ(RegDeleteTree(key, nullptr), ERROR_SUCCESS);
  DWORD cch = sizeof name;
  EXPECT_EQ(RegEnumKeyEx(key, 0, name, &cch, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

// A save killed midway leaves its temporary file behind; the next change removes it once it is stale.
TEST_F(WinRegistry, TemporaryFilesOfKilledSavesAreRemovedByTheNextChange) {
  HKEY key = Create("Software\\Orvan");
  const std::string stale = dir_.Host("cfg/.registry.reg.AbC123");
  const std::string fresh = dir_.Host("cfg/.registry.reg.XyZ789");
  quvotest::WriteHostFile(stale, "REGEDIT4\n\n[HKEY_CURRENT_USER\\Half");
  quvotest::WriteHostFile(fresh, "REGEDIT4\n");
  struct timeval past[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
  ASSERT_EQ(utimes(stale.c_str(), past), 0);
  DWORD v = 1;
  ASSERT_EQ(RegSetValueEx(key, "x", 0, REG_DWORD, reinterpret_cast<BYTE*>(&v), 4), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_FALSE(dir_.Exists("cfg/.registry.reg.AbC123"));
  EXPECT_TRUE(dir_.Exists("cfg/.registry.reg.XyZ789"));  // may belong to a save still writing
}

// Hex data continued over several lines, the ways a file may spell them; what cannot be read is a bad line
// that takes its continuation lines with it.
TEST_F(WinRegistry, ContinuedHexDataReadAsOneLine) {
  struct Case {
    const char* what;
    std::string lines;
    DWORD type;
    std::vector<BYTE> data;  // empty: the value is not there
  } cases[] = {
      {"wrapped as written", "\"v\"=hex:01,02,\\\n  03,\\\r\n\t04\n", REG_BINARY, Bytes("\x01\x02\x03\x04", 4)},
      {"typed", "\"v\"=hex(7):61,\\\n  00,00\n", REG_MULTI_SZ, Bytes("a\0\0", 3)},
      {"a byte split", "\"v\"=hex:0\\\n  1\n", REG_BINARY, Bytes("\x01", 1)},
      {"the type split", "\"v\"=hex(\\\n3):0a\n", REG_BINARY, Bytes("\x0a", 1)},
      {"a backslash kept by a blank line", "\"v\"=hex:01\\\\\n\n,02\n", REG_BINARY, Bytes("\x01\x02", 2)},
      {"default value", "@=hex:ff,\\\n  fe\n", REG_BINARY, Bytes("\xff\xfe", 2)},
      {"bad byte", "\"v\"=hex:01,zz,\\\n  02\n", REG_BINARY, {}},
      {"blank after a comma", "\"v\"=hex:01,\\\n\n", REG_BINARY, {}},
      {"end of the text", "\"v\"=hex:01,\\", REG_BINARY, {}},
  };
  std::filesystem::create_directories(dir_.Host("cfg"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = c.lines[0] == '@' ? "" : "v";
    std::ofstream(file_, std::ios::binary | std::ios::trunc)
        << "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Hex]\n" << c.lines
        << (c.lines.back() == '\\' ? "" : "\"after\"=dword:00000002\n");
    Reopen();
    HKEY key = OpenKey("Software\\Hex");
    DWORD type = 0;
    EXPECT_EQ(Query(key, name.c_str(), &type), c.data);
    if (!c.data.empty()) {
      EXPECT_EQ(type, c.type);
    }
    if (c.lines.back() != '\\') {
      EXPECT_EQ(Query(key, "after"), Bytes("\x02\0\0\0", 4));
    }
    RegCloseKey(key);
  }
}

// Long hex data wrap after the 76th column as regedit writes them, and read back.
TEST_F(WinRegistry, LongHexDataWrapAndReadBack) {
  HKEY key = Create("Software\\Hex");
  std::vector<BYTE> data(30);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<BYTE>(i);
  ASSERT_EQ(RegSetValueEx(key, "Long", 0, REG_BINARY, data.data(), 30), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueEx(key, "Typed", 0, 0x1234, data.data(), 30), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_NE(FileText().find("\"Long\"=hex:00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,\\\n"
                            "  16,17,18,19,1a,1b,1c,1d\n"
                            "\"Typed\"=hex(1234):00,01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,\\\n"
                            "  14,15,16,17,18,19,1a,1b,1c,1d\n"),
            std::string::npos);
  Reopen();
  key = OpenKey("Software\\Hex");
  EXPECT_EQ(Query(key, "long"), data);
  DWORD type = 0;
  EXPECT_EQ(Query(key, "TYPED", &type), data);
  EXPECT_EQ(type, 0x1234u);
  RegCloseKey(key);
}
