#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <set>
#include <vector>

#include "platform/win/pathmap.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_files.h"
#include "tests/platform/win/testdir.h"

namespace {

HANDLE Open(const std::string& path, DWORD access, DWORD share, DWORD disposition) {
  return CreateFile(path.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::vector<std::string> List(const std::string& pattern) {
  std::vector<std::string> names;
  WIN32_FIND_DATA fd;
  HANDLE h = FindFirstFile(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  do names.push_back(fd.cFileName);
  while (FindNextFile(h, &fd));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  FindClose(h);
  return names;
}

}  // namespace

TEST(WinFiles, CreateWriteSeekReadAndDispositions) {
  TempDir dir;
  const std::string path = dir.Win("data.bin");
  HANDLE h = Open(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD n = 0;
  ASSERT_TRUE(WriteFile(h, "hello world", 11, &n, nullptr));
  EXPECT_EQ(n, 11u);
  EXPECT_EQ(SetFilePointer(h, 6, nullptr, FILE_BEGIN), 6u);
  char buf[16] = {};
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "world");
  ASSERT_TRUE(ReadFile(h, buf, sizeof buf, &n, nullptr));  // at the end: success with 0 bytes
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(SetFilePointer(h, -6, nullptr, FILE_END), 5u);
  ASSERT_TRUE(SetEndOfFile(h));
  DWORD high = 1;
  EXPECT_EQ(GetFileSize(h, &high), 5u);
  EXPECT_EQ(high, 0u);
  EXPECT_EQ(SetFilePointer(h, -10, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
  ASSERT_TRUE(CloseHandle(h));
  EXPECT_EQ(dir.Read("data.bin"), "hello");

  EXPECT_EQ(Open(path, GENERIC_WRITE, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  h = Open(path, GENERIC_WRITE, 0, OPEN_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(h);
  h = Open(path, GENERIC_WRITE, 0, TRUNCATE_EXISTING);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  EXPECT_EQ(dir.Read("data.bin"), "");

  EXPECT_EQ(Open(dir.Win("missing.bin"), GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(Open(dir.Win("nodir\\x.bin"), GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(Open(dir.Win(), GENERIC_READ, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);  // a folder
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

TEST(WinFiles, ClosedForeignAndWronglyTypedHandlesAreRefused) {
  TempDir dir;
  HANDLE h = Open(dir.Win("a.txt"), GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_TRUE(CloseHandle(h));
  DWORD n;
  char buf[4];
  int local = 0;
  for (HANDLE bad : {h, static_cast<HANDLE>(nullptr), INVALID_HANDLE_VALUE, static_cast<HANDLE>(&local)}) {
    EXPECT_FALSE(ReadFile(bad, buf, sizeof buf, &n, nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(CloseHandle(bad));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  }
  WIN32_FIND_DATA fd;
  HANDLE find = FindFirstFile(dir.Win("*").c_str(), &fd);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(CloseHandle(find));  // find handles close with FindClose
  EXPECT_FALSE(ReadFile(find, buf, sizeof buf, &n, nullptr));
  EXPECT_TRUE(FindClose(find));
  EXPECT_FALSE(FindClose(find));
}

TEST(WinFiles, ShareModesHoldBetweenHandles) {
  TempDir dir;
  const std::string path = dir.Win("log.txt");
  HANDLE locked = Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(locked, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_EQ(winplat::OpenFile(path.c_str(), "a"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  EXPECT_FALSE(DeleteFile(path.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(locked);

  HANDLE reader = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  HANDLE second = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(second, INVALID_HANDLE_VALUE);
  EXPECT_EQ(Open(path, GENERIC_WRITE, FILE_SHARE_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  CloseHandle(second);
  CloseHandle(reader);
  FILE* f = winplat::OpenFile(path.c_str(), "a");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(DeleteFile(path.c_str()));
}

TEST(WinFiles, OpenFailureHookCountsDown) {
  TempDir dir;
  const std::string path = dir.Win("startup.log");
  winplat::FailOpenForTests(path.c_str(), ERROR_SHARING_VIOLATION, 2);
  EXPECT_EQ(winplat::OpenFile(path.c_str(), "a"), nullptr);
  EXPECT_EQ(Open(path, GENERIC_WRITE, 0, OPEN_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  FILE* f = winplat::OpenFile(path.c_str(), "a");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  winplat::FailOpenForTests(path.c_str(), ERROR_ACCESS_DENIED, -1);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(winplat::OpenFile(path.c_str(), "r"), nullptr);
  winplat::ClearOpenFailuresForTests();
  f = winplat::OpenFile(path.c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
}

TEST(WinFiles, ReadOnlyAttributeRefusesWritingAndDeleting) {
  TempDir dir;
  dir.Write("ro.txt", "keep");
  const std::string path = dir.Win("ro.txt");
  ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(GetFileAttributes(path.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_ARCHIVE));
  struct stat st;
  ASSERT_EQ(stat(dir.Host("ro.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0222, 0u);
  // Refused even for a privileged user.
  EXPECT_EQ(Open(path, GENERIC_WRITE, 0, OPEN_EXISTING), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(Open(path, GENERIC_WRITE, 0, CREATE_ALWAYS), INVALID_HANDLE_VALUE);
  EXPECT_EQ(winplat::OpenFile(path.c_str(), "w"), nullptr);
  EXPECT_FALSE(DeleteFile(path.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  dir.Write("other", "new");
  EXPECT_FALSE(CopyFile(dir.Win("other").c_str(), path.c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(dir.Read("ro.txt"), "keep");
  HANDLE h = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_NE(h, INVALID_HANDLE_VALUE);
  CloseHandle(h);
  ASSERT_TRUE(SetFileAttributes(path.c_str(), FILE_ATTRIBUTE_NORMAL));
  EXPECT_EQ(GetFileAttributes(path.c_str()), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(DeleteFile(path.c_str()));
}

TEST(WinFiles, AttributesOfFoldersHiddenNamesAndLinks) {
  TempDir dir;
  std::filesystem::create_directories(dir.Host("sub"));
  dir.Write(".hidden", "");
  dir.Write("plain.txt", "12345");
  std::filesystem::create_directory_symlink(dir.Host("sub"), dir.Host("link"));
  struct Case {
    const char* name;
    DWORD attributes;
  } cases[] = {
      {"sub", FILE_ATTRIBUTE_DIRECTORY},
      {".hidden", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE},
      {"plain.txt", FILE_ATTRIBUTE_ARCHIVE},
      {"link", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileAttributes(dir.Win(c.name).c_str()), c.attributes) << c.name;

  WIN32_FIND_DATA fd;
  HANDLE h = FindFirstFile(dir.Win("LINK").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_STREQ(fd.cFileName, "link");
  EXPECT_EQ(fd.dwReserved0, static_cast<DWORD>(IO_REPARSE_TAG_SYMLINK));
  FindClose(h);
  // A link to a folder is removed as a link.
  EXPECT_TRUE(RemoveDirectory(dir.Win("link").c_str()));
  EXPECT_TRUE(std::filesystem::exists(dir.Host("sub")));

  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesEx(dir.Win("plain.txt").c_str(), GetFileExInfoStandard, &data));
  EXPECT_EQ(data.nFileSizeLow, 5u);
  EXPECT_EQ(GetFileAttributes(dir.Win("none").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(WinFiles, FileTimesAreSetAndReadBack) {
  TempDir dir;
  const std::string path = dir.Win("t.txt");
  HANDLE h = Open(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  SYSTEMTIME st = {2004, 2, 0, 29, 13, 45, 30, 250};
  FILETIME ft;
  ASSERT_TRUE(SystemTimeToFileTime(&st, &ft));
  ASSERT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
  FILETIME got;
  ASSERT_TRUE(GetFileTime(h, nullptr, nullptr, &got));
  EXPECT_EQ(CompareFileTime(&got, &ft), 0);
  CloseHandle(h);
  WIN32_FILE_ATTRIBUTE_DATA data;
  ASSERT_TRUE(GetFileAttributesEx(path.c_str(), GetFileExInfoStandard, &data));
  SYSTEMTIME back;
  ASSERT_TRUE(FileTimeToSystemTime(&data.ftLastWriteTime, &back));
  EXPECT_EQ(back.wYear, 2004);
  EXPECT_EQ(back.wDay, 29);
  EXPECT_EQ(back.wDayOfWeek, 0);  // a Sunday
  EXPECT_EQ(back.wMilliseconds, 250);
  // A handle without write access cannot change times.
  h = Open(path, GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING);
  EXPECT_FALSE(SetFileTime(h, nullptr, nullptr, &ft));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  CloseHandle(h);
}

TEST(WinFiles, MoveCopyAndDelete) {
  TempDir dir;
  dir.Write("a.txt", "A");
  dir.Write("b.txt", "B");
  EXPECT_FALSE(MoveFile(dir.Win("a.txt").c_str(), dir.Win("B.TXT").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  ASSERT_TRUE(MoveFileEx(dir.Win("a.txt").c_str(), dir.Win("b.txt").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(dir.Read("b.txt"), "A");
  EXPECT_FALSE(std::filesystem::exists(dir.Host("a.txt")));
  // A change of case only renames.
  ASSERT_TRUE(MoveFile(dir.Win("b.txt").c_str(), dir.Win("B.txt").c_str()));
  EXPECT_TRUE(std::filesystem::exists(dir.Host("B.txt")));
  EXPECT_FALSE(std::filesystem::exists(dir.Host("b.txt")));

  ASSERT_TRUE(SetFileAttributes(dir.Win("B.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_TRUE(CopyFile(dir.Win("B.txt").c_str(), dir.Win("c.txt").c_str(), TRUE));
  EXPECT_EQ(dir.Read("c.txt"), "A");
  EXPECT_EQ(GetFileAttributes(dir.Win("c.txt").c_str()) & FILE_ATTRIBUTE_READONLY, static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
  EXPECT_EQ(std::filesystem::last_write_time(dir.Host("c.txt")), std::filesystem::last_write_time(dir.Host("B.txt")));
  dir.Write("d.txt", "D");
  EXPECT_FALSE(CopyFile(dir.Win("d.txt").c_str(), dir.Win("c.txt").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_FALSE(CopyFile(dir.Win("missing").c_str(), dir.Win("e.txt").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(DeleteFile(dir.Win("missing").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(WinFiles, FoldersAreCreatedAndRemovedWithWindowsErrors) {
  TempDir dir;
  ASSERT_TRUE(CreateDirectory(dir.Win("New").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectory(dir.Win("NEW").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectory(dir.Win("no\\deeper").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  dir.Write("New/f.txt", "x");
  EXPECT_FALSE(RemoveDirectory(dir.Win("new").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(RemoveDirectory(dir.Win("new\\f.txt").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIRECTORY));
  EXPECT_FALSE(DeleteFile(dir.Win("new").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  ASSERT_TRUE(DeleteFile(dir.Win("new\\F.TXT").c_str()));
  EXPECT_TRUE(RemoveDirectory(dir.Win("new").c_str()));
}

TEST(WinFiles, ListingsAreSortedWithDotEntriesFirst) {
  TempDir dir;
  for (const char* n : {"b.pi", "A.pi", "c.txt", "noext", "a.pi.bak"}) dir.Write(n, "");
  std::filesystem::create_directories(dir.Host("Sub"));
  EXPECT_EQ(List(dir.Win("*.*")),
            (std::vector<std::string>{".", "..", "A.pi", "a.pi.bak", "b.pi", "c.txt", "noext", "Sub"}));
  EXPECT_EQ(List(dir.Win("*.PI")), (std::vector<std::string>{"A.pi", "b.pi"}));
  EXPECT_EQ(List(dir.Win("*.")), (std::vector<std::string>{".", "..", "noext", "Sub"}));

  WIN32_FIND_DATA fd;
  EXPECT_EQ(FindFirstFile(dir.Win("*.xyz").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_EQ(FindFirstFile(dir.Win("missing\\*.*").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // The root has no dot entries.
  std::vector<std::string> root = List("C:\\*");
  ASSERT_FALSE(root.empty());
  EXPECT_NE(root[0], ".");
}

TEST(WinFiles, WildcardRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything.txt", true},       {"*.*", "noext", true},          {"*.*", "a.b.c", true},
      {"*.txt", "A.TXT", true},          {"*.txt", "a.b.txt", true},      {"*.txt", "a.txt.bak", false},
      {"*.txt", "atxt", false},          {"*.", "noext", true},           {"*.", "a.b", false},
      {"a?c", "abc", true},              {"a?c", "ac", false},            {"a?", "a", true},
      {"file?.txt", "file.txt", true},   {"file?.txt", "file1.txt", true}, {"file?.txt", "file12.txt", false},
      {"??.pi", "ab.pi", true},          {"??.pi", "a.pi", true},         {"??.pi", "abc.pi", false},
      {"Halmund.pi", "HALMUND.PI", true}, {"*mund*", "Halmund.pi", true}, {"pos*.qxx", "Pos1.QXX", true},
      {"ä*", "Äpfel", true},             {"*.txt", ".txt", true},         {"x*y", "xay", true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(winplat::MatchFileName(c.pattern, c.name), c.match) << c.pattern << " vs " << c.name;
  // Many stars against a long name that does not match must not take exponential time.
  EXPECT_FALSE(winplat::MatchFileName("*a*a*a*a*a*a*a*a*a*a*a*a*a*a*a*b", std::string(250, 'a').c_str()));
}

TEST(WinFiles, TemporaryFilesArePrivateAndUnique) {
  TempDir dir;
  setenv("TMPDIR", dir.Host().c_str(), 1);
  char buf[MAX_PATH];
  DWORD n = GetTempPath(sizeof buf, buf);
  EXPECT_EQ(std::string(buf, n), dir.Win() + "\\");

  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    std::string p = winplat::MakePrivateTempFile("calc", ".tmp.rtf");
    ASSERT_FALSE(p.empty());
    EXPECT_EQ(p.rfind(dir.Win("calc"), 0), 0u) << p;
    EXPECT_EQ(p.substr(p.size() - 8), ".tmp.rtf");
    struct stat st;
    ASSERT_EQ(stat(winplat::ToHostPath(p.c_str()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    names.insert(p);
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_TRUE(winplat::MakePrivateTempFile("../x").empty());

  char name1[MAX_PATH], name2[MAX_PATH];
  UINT u1 = GetTempFileName(buf, "quvo", 0, name1);
  UINT u2 = GetTempFileName(buf, "quvo", 0, name2);
  ASSERT_NE(u1, 0u);
  ASSERT_NE(u2, 0u);
  EXPECT_STRNE(name1, name2);
  EXPECT_EQ(std::string(name1).rfind(dir.Win("quv"), 0), 0u);
  EXPECT_NE(GetFileAttributes(name1), INVALID_FILE_ATTRIBUTES);
}

TEST(WinFiles, DrivesAndVolumes) {
  EXPECT_EQ(GetDriveType("C:\\"), static_cast<UINT>(DRIVE_FIXED));
  EXPECT_EQ(GetDriveType(nullptr), static_cast<UINT>(DRIVE_FIXED));
  unsetenv("QUVO_DRIVE_Z");
  EXPECT_EQ(GetDriveType("Z:\\"), static_cast<UINT>(DRIVE_NO_ROOT_DIR));
  EXPECT_NE(GetLogicalDrives() & (1u << 2), 0u);
  ULARGE_INTEGER freeBytes, total;
  EXPECT_TRUE(GetDiskFreeSpaceEx("C:\\", &freeBytes, &total, nullptr));
  EXPECT_GT(total.QuadPart, 0u);
  char fsName[32];
  DWORD serial = 0;
  EXPECT_TRUE(GetVolumeInformation("C:\\", nullptr, 0, &serial, nullptr, nullptr, fsName, sizeof fsName));
  EXPECT_FALSE(GetDiskFreeSpaceEx("Z:\\", &freeBytes, nullptr, nullptr));
  UINT before = SetErrorMode(SEM_FAILCRITICALERRORS);
  EXPECT_EQ(SetErrorMode(before), static_cast<UINT>(SEM_FAILCRITICALERRORS));
}
