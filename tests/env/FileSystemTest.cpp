#include "env/FileSystem.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "EnvTestSupport.h"
#include "env/Folders.h"
#include "tests/support/StringLists.h"

namespace {

using quvotest::ToVector;

// Takes a new list from a CFileSystem operation and deletes it.
std::vector<std::string> Take(CStringList* list) {
  std::vector<std::string> result = ToVector(*list);
  delete list;
  return result;
}

TEST(FileSystemPathTest, JoinAndSplitPaths) {
  struct Join {
    const char* folder;
    const char* name;
    const char* expected;
  };
  const Join joins[] = {
      {"C:\\a", "b.txt", "C:\\a\\b.txt"}, {"C:\\a\\", "b.txt", "C:\\a\\b.txt"}, {"", "b.txt", "b.txt"}};
  for (const Join& j : joins) EXPECT_STREQ(j.expected, CFileSystem::JoinPath(j.folder, j.name));

  EXPECT_STREQ("C:\\a\\", CFileSystem::GetFolder("C:\\a\\b.txt", TRUE));
  EXPECT_STREQ("\\a\\", CFileSystem::GetFolder("C:\\a\\b.txt", FALSE));
  EXPECT_STREQ("", CFileSystem::GetFolder("b.txt", TRUE));
  EXPECT_STREQ("b.txt", CFileSystem::GetFileName("C:\\a\\b.txt"));
  EXPECT_STREQ("b", CFileSystem::GetFileTitle("C:\\a\\b.txt"));
  EXPECT_STREQ("archive.tar", CFileSystem::GetFileTitle("archive.tar.gz"));
  EXPECT_STREQ("noext", CFileSystem::GetFileTitle("C:\\x.y\\noext"));
  EXPECT_STREQ("C:\\", CFileSystem::GetDrive("C:\\a\\b"));
  EXPECT_STREQ("C:", CFileSystem::GetDrive("C:a"));
  EXPECT_STREQ("", CFileSystem::GetDrive("\\a\\b"));
  EXPECT_STREQ("ab", CFileSystem::AppendChar("a", 'b'));
}

TEST(FileSystemPathTest, ExtensionsComeFromTheFileName) {
  struct Case {
    const char* path;
    const char* extension;
  };
  const Case cases[] = {
      {"pos.QXX", "qxx"},   {"C:\\p\\pos.tmp.rtf", "rtf"}, {"name.", ""},           {".profile", ""},
      {"noext", ""},        {"C:\\dir.x\\file", ""},       {"C:\\dir.x\\.hidden", ""}, {"", ""},
      {"C:\\a\\b.Ulvx", "ulvx"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.extension, GetFileExtension(c.path)) << c.path;
}

TEST(FileSystemPathTest, ChangeExtensionReplacesOnlyTheFileNamesExtension) {
  struct Case {
    const char* path;
    const char* extension;
    const char* expected;
  };
  const Case cases[] = {
      {"a.txt", ".rtf", "a.rtf"},
      {"a.txt", "rtf", "a.rtf"},
      {"C:\\P\\Pos1.QXX", "rtf", "C:\\P\\Pos1.rtf"},
      {"a", "rtf", "a.rtf"},
      {"a.", "rtf", "a.rtf"},
      {"C:\\dir.x\\file", "rtf", "C:\\dir.x\\file.rtf"},
      {".profile", "bak", ".profile.bak"},
      {"a.b.c", "d", "a.b.d"},
      {"a.txt", "", "a."},
      {"a.", "", "a."},
      {"a", "", "a"},
  };
  for (const Case& c : cases) EXPECT_STREQ(c.expected, CFileSystem::ChangeExtension(c.path, c.extension)) << c.path;
}

TEST(FileSystemPathTest, SortStringListWithAndWithoutCase) {
  CStringList list;
  for (const char* text : {"gamma", "Beta", "alpha"}) list.AddTail(text);
  SortStringList(list, FALSE);
  EXPECT_EQ((std::vector<std::string>{"alpha", "Beta", "gamma"}), ToVector(list));
  SortStringList(list, TRUE);
  EXPECT_EQ((std::vector<std::string>{"Beta", "alpha", "gamma"}), ToVector(list));
  CStringList empty;
  SortStringList(empty, TRUE);
  EXPECT_EQ(0, empty.GetCount());
}

class FileSystemTest : public envtest::EnvTest {
 protected:
  CFileSystem m_fs;
};

TEST_F(FileSystemTest, ListsFilesByPatternAndMask) {
  m_temp.Write("d\\b.txt", "b");
  m_temp.Write("d\\A.TXT", "a");
  m_temp.Write("d\\c.rtf", "c");
  m_temp.Write("d\\sub\\deep.txt", "x");
  m_temp.Write("d\\sub\\more\\deeper.txt", "y");
  const CString d = m_temp.Win("d");
  EXPECT_EQ((std::vector<std::string>{std::string(d) + "\\A.TXT", std::string(d) + "\\b.txt"}),
            Take(m_fs.ListFiles(d + "\\*.txt", kFileMask)));
  EXPECT_EQ((std::vector<std::string>{std::string(d) + "\\sub"}), Take(m_fs.ListFiles(d + "\\*.*", kFolderMask)));
  EXPECT_EQ(4u, Take(m_fs.ListFilesRecursive(d + "\\*.txt", kFileMask, TRUE)).size());
  EXPECT_EQ((std::vector<std::string>{"sub"}), Take(m_fs.ListSubFolders(d, FALSE)));
  EXPECT_TRUE(Take(m_fs.ListFiles(m_temp.Win("missing\\*.*"), 0)).empty());

  CString name;
  std::vector<std::string> found;
  for (BOOL more = m_fs.FindFile(name, d + "\\*.*", kFileMask); more; more = m_fs.FindFile(name, "", kFileMask))
    found.emplace_back(static_cast<LPCTSTR>(name));
  EXPECT_EQ((std::vector<std::string>{"A.TXT", "b.txt", "c.rtf", ""}), found);  // the folder gives ""
  CString* match = m_fs.FindNextMatch(d + "\\*.rtf", kFileMask);
  ASSERT_NE(nullptr, match);
  EXPECT_STREQ("c.rtf", *match);
  delete match;
  EXPECT_EQ(nullptr, m_fs.FindNextMatch("", kFileMask));
}

TEST_F(FileSystemTest, ExistenceAndStatus) {
  m_temp.Write("f.txt", "12345");
  const CString file = m_temp.Win("f.txt");
  EXPECT_TRUE(CFileSystem::FileExists(file));
  EXPECT_TRUE(CFileSystem::PathExists(m_temp.Win()));
  EXPECT_FALSE(CFileSystem::FileExists(m_temp.Win("missing")));
  EXPECT_TRUE(CFileSystem::FolderExists(m_temp.Win()));
  EXPECT_TRUE(CFileSystem::FolderExists(m_temp.Win() + "\\"));
  EXPECT_FALSE(CFileSystem::FolderExists(m_temp.Win("missing")));
  DWORD size = 0;
  EXPECT_TRUE(CFileSystem::GetFileSize(file, size));
  EXPECT_EQ(5u, size);

  CTime time(2020, 5, 17, 10, 30, 0);
  EXPECT_TRUE(CFileSystem::SetModifiedTime(file, time));
  CTime back;
  EXPECT_TRUE(CFileSystem::GetModifiedTime(file, back));
  EXPECT_EQ(time.GetTime(), back.GetTime());
  EXPECT_FALSE(CFileSystem::GetModifiedTime(m_temp.Win("missing"), back));

  EXPECT_TRUE(CFileSystem::SetReadOnly(file, TRUE));
  BYTE attribute = 0;
  EXPECT_TRUE(CFileSystem::GetAttribute(file, attribute));
  EXPECT_NE(0, attribute & FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(CFileSystem::SetReadOnly(file, FALSE));
  EXPECT_TRUE(CFileSystem::GetAttribute(file, attribute));
  EXPECT_EQ(0, attribute & FILE_ATTRIBUTE_READONLY);
  EXPECT_FALSE(CFileSystem::SetReadOnly(m_temp.Win("missing"), TRUE));
}

TEST_F(FileSystemTest, WriteProtectionTestLeavesNothingBehind) {
  m_temp.MakeFolder("w");
  EXPECT_FALSE(CFileSystem::IsFolderWriteProtected(m_temp.Win("w")));
  EXPECT_TRUE(std::filesystem::is_empty(m_temp.Host("w")));
  // A file of the test name that is already there is kept untouched.
  m_temp.Write("w\\xxxxtest.999", "someone's data");
  EXPECT_FALSE(CFileSystem::IsFolderWriteProtected(m_temp.Win("w")));
  EXPECT_EQ("someone's data", m_temp.Read("w\\xxxxtest.999"));
  EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(m_temp.Host("w")), {}));
  EXPECT_TRUE(CFileSystem::IsFolderWriteProtected(m_temp.Win("missing")));
}

TEST_F(FileSystemTest, DeleteTreeWithoutContentsFailsOnANonEmptyFolder) {
  m_temp.Write("t\\a.txt", "a");
  m_temp.Write("t\\.hidden", "h");
  m_temp.Write("t\\sub\\b.txt", "b");
  m_temp.MakeFolder("t\\sub\\empty");
  EXPECT_FALSE(m_fs.DeleteTree(m_temp.Win("t"), FALSE));
  EXPECT_TRUE(m_temp.Exists("t\\sub\\b.txt"));
  EXPECT_TRUE(m_fs.DeleteTree(m_temp.Win("t") + "\\", TRUE));
  EXPECT_FALSE(m_temp.Exists("t"));
  m_temp.MakeFolder("e");
  EXPECT_TRUE(m_fs.DeleteTree(m_temp.Win("e"), FALSE));
  EXPECT_FALSE(m_fs.DeleteTree(m_temp.Win("e"), FALSE));
}

class FileSystemLinkTest : public FileSystemTest {
 protected:
  void SetUp() override {
    FileSystemTest::SetUp();
    m_temp.Write("outside\\keep.txt", "precious");
    m_temp.Write("outside\\deep\\keep2.txt", "precious too");
    m_temp.Write("tree\\own.txt", "own");
    m_temp.Write("tree\\sub\\own2.txt", "own2");
    std::filesystem::create_directory_symlink(m_temp.Host("outside"), m_temp.Host("tree/sub/dirlink"));
    std::filesystem::create_symlink(m_temp.Host("outside/keep.txt"), m_temp.Host("tree/filelink.txt"));
  }
  void ExpectOutsideIntact() {
    EXPECT_EQ("precious", m_temp.Read("outside\\keep.txt"));
    EXPECT_EQ("precious too", m_temp.Read("outside\\deep\\keep2.txt"));
  }
};

TEST_F(FileSystemLinkTest, DeleteTreeRemovesLinksNotTheirTargets) {
  EXPECT_TRUE(m_fs.DeleteTree(m_temp.Win("tree"), TRUE));
  EXPECT_FALSE(m_temp.Exists("tree"));
  ExpectOutsideIntact();
}

TEST_F(FileSystemLinkTest, DeleteTreeOfALinkedFolderRemovesOnlyTheLink) {
  EXPECT_TRUE(m_fs.DeleteTree(m_temp.Win("tree\\sub\\dirlink"), TRUE));
  EXPECT_FALSE(m_temp.Exists("tree\\sub\\dirlink"));
  ExpectOutsideIntact();
}

TEST_F(FileSystemLinkTest, CopyTreeSkipsLinks) {
  m_temp.MakeFolder("copy");
  EXPECT_TRUE(m_fs.CopyTree(m_temp.Win("copy"), m_temp.Win("tree")));
  EXPECT_EQ("own", m_temp.Read("copy\\own.txt"));
  EXPECT_EQ("own2", m_temp.Read("copy\\sub\\own2.txt"));
  EXPECT_FALSE(m_temp.Exists("copy\\filelink.txt"));
  EXPECT_FALSE(m_temp.Exists("copy\\sub\\dirlink"));
  ExpectOutsideIntact();
}

TEST_F(FileSystemLinkTest, ListingAndSizeStayInsideTheTree) {
  std::vector<std::string> files = Take(m_fs.ListFilesRecursive(m_temp.Win("tree\\*.txt"), kFileMask, TRUE));
  for (const std::string& file : files) EXPECT_EQ(std::string::npos, file.find("keep")) << file;
  EXPECT_EQ(3u, files.size());  // own, own2 and the file link itself
  EXPECT_EQ(7u, m_fs.GetFolderSize(m_temp.Win("tree"), TRUE));
  EXPECT_EQ(3u, m_fs.GetFolderSize(m_temp.Win("tree"), FALSE));
}

TEST_F(FileSystemTest, CopyTreeRefusesATargetInsideTheSource) {
  m_temp.Write("src\\a.txt", "a");
  m_temp.MakeFolder("src\\inner");
  EXPECT_FALSE(m_fs.CopyTree(m_temp.Win("src\\inner"), m_temp.Win("src")));
  EXPECT_FALSE(m_fs.CopyTree(m_temp.Win("src"), m_temp.Win("src")));
  EXPECT_FALSE(m_temp.Exists("src\\inner\\a.txt"));
}

TEST_F(FileSystemTest, CopyCompareRenameAndDelete) {
  m_temp.Write("a\\one.txt", "same");
  m_temp.Write("a\\sub\\two.txt", "content");
  m_temp.MakeFolder("b");
  ASSERT_TRUE(m_fs.CopyTree(m_temp.Win("b"), m_temp.Win("a")));
  EXPECT_TRUE(CFileSystem::CompareFiles(m_temp.Win("a\\one.txt"), m_temp.Win("b\\one.txt"), 3));
  EXPECT_TRUE(m_fs.CompareFileSets(m_temp.Win("a\\*.txt"), m_temp.Win("b\\*.txt"), TRUE, TRUE, kFileMask));
  m_temp.Write("b\\sub\\two.txt", "CONTENT");
  EXPECT_FALSE(CFileSystem::CompareFiles(m_temp.Win("a\\sub\\two.txt"), m_temp.Win("b\\sub\\two.txt"), 0));
  EXPECT_FALSE(m_fs.CompareFileSets(m_temp.Win("a\\*.txt"), m_temp.Win("b\\*.txt"), TRUE, TRUE, kFileMask));
  EXPECT_TRUE(m_fs.CompareFileSets(m_temp.Win("a\\*.txt"), m_temp.Win("b\\*.txt"), TRUE, FALSE, kFileMask));
  m_temp.Write("b\\extra.txt", "");
  EXPECT_FALSE(m_fs.CompareFileSets(m_temp.Win("a\\*.txt"), m_temp.Win("b\\*.txt"), FALSE, FALSE, kFileMask));
  EXPECT_TRUE(m_fs.CompareFileSets(m_temp.Win("a\\*.txt"), m_temp.Win("a\\*.txt"), TRUE, TRUE, kFileMask));

  const CString from = m_temp.Win("a\\one.txt");
  EXPECT_TRUE(CFileSystem::RenameFile(from, from));
  EXPECT_FALSE(CFileSystem::RenameFile(from, m_temp.Win("b\\extra.txt")));
  EXPECT_FALSE(CFileSystem::RenameFile(m_temp.Win("missing"), m_temp.Win("x")));
  EXPECT_TRUE(CFileSystem::RenameFile(from, m_temp.Win("a\\renamed.txt")));
  EXPECT_EQ("same", m_temp.Read("a\\renamed.txt"));
  EXPECT_TRUE(CFileSystem::RenamePath(m_temp.Win("a\\sub"), m_temp.Win("a\\moved")));
  EXPECT_TRUE(m_temp.Exists("a\\moved\\two.txt"));

  EXPECT_TRUE(m_fs.CopyFiles(m_temp.Win("a\\*.txt"), m_temp.Win("b\\sub"), FALSE, kFileMask));
  EXPECT_EQ("same", m_temp.Read("b\\sub\\renamed.txt"));
  EXPECT_TRUE(m_fs.DeleteFiles(m_temp.Win("b\\sub\\*.txt"), kFileMask));
  EXPECT_FALSE(m_temp.Exists("b\\sub\\renamed.txt"));
  EXPECT_TRUE(CFileSystem::DeleteFile(m_temp.Win("b\\extra.txt")));
  EXPECT_FALSE(CFileSystem::DeleteFile(m_temp.Win("b\\extra.txt")));
  EXPECT_TRUE(CFileSystem::CopyFileIfExists(m_temp.Win("a\\renamed.txt"), m_temp.Win("c.txt")));
  EXPECT_FALSE(CFileSystem::CopyFileIfExists(m_temp.Win("missing"), m_temp.Win("d.txt")));
}

TEST_F(FileSystemTest, CopyFileKeepStatusKeepsTimesAndRefusesItself) {
  m_temp.Write("src.bin", std::string(70000, 'k') + "end");
  const CString source = m_temp.Win("src.bin");
  CTime time(2019, 1, 2, 3, 4, 5);
  ASSERT_TRUE(CFileSystem::SetModifiedTime(source, time));
  ASSERT_TRUE(CopyFileKeepStatus(m_temp.Win("dst.bin"), source));
  EXPECT_EQ(m_temp.Read("src.bin"), m_temp.Read("dst.bin"));
  CTime copied;
  ASSERT_TRUE(CFileSystem::GetModifiedTime(m_temp.Win("dst.bin"), copied));
  EXPECT_EQ(time.GetTime(), copied.GetTime());
  EXPECT_FALSE(CopyFileKeepStatus(source, source));
  EXPECT_FALSE(CopyFileKeepStatus(m_temp.Win("SRC.BIN"), source));
  EXPECT_EQ(70003u, m_temp.Read("src.bin").size());
  EXPECT_FALSE(CopyFileKeepStatus(m_temp.Win("x.bin"), m_temp.Win("missing.bin")));
}

// Copies and comparisons take a file only as far as its size says: one that reads longer (a link to a file of
// the proc file system, whose size is 0 however much it reads) is neither copied nor the same as another.
TEST_F(FileSystemTest, CopiesAndComparisonsTakeNoFileThatReadsLongerThanItsSize) {
  ASSERT_EQ(symlink("/proc/self/status", m_temp.Host("status.txt").c_str()), 0);
  ASSERT_EQ(symlink("/proc/self/status", m_temp.Host("status2.txt").c_str()), 0);
  const CString status = m_temp.Win("status.txt");
  EXPECT_FALSE(CopyFileKeepStatus(m_temp.Win("kept.txt"), status));
  EXPECT_FALSE(::CopyFile(status, m_temp.Win("copied.txt"), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  EXPECT_FALSE(CFileSystem::CompareFiles(status, m_temp.Win("status2.txt"), 0));
  for (const char* copy : {"kept.txt", "copied.txt"}) {
    EXPECT_TRUE(!m_temp.Exists(copy) || m_temp.Read(copy).empty()) << copy;
  }
}

TEST_F(FileSystemTest, FolderCreationAndCurrentDirectory) {
  const CString deep = m_temp.Win("n1\\n2\\n3");
  EXPECT_TRUE(CFileSystem::CreateFolderPath(deep));
  EXPECT_TRUE(m_temp.Exists("n1\\n2\\n3"));
  EXPECT_FALSE(CFileSystem::CreateFolderPath(deep + "\\"));  // the deepest level already exists
  EXPECT_TRUE(CFileSystem::CreateFolderPath("C:\\"));
  EXPECT_TRUE(CFileSystem::CreateFolder(m_temp.Win("single")));

  ASSERT_TRUE(CFileSystem::SetCurrentDir(m_temp.Win() + "\\"));
  EXPECT_STREQ(m_temp.Win(), GetCurrentDir());
  EXPECT_STREQ(deep, CFileSystem::GetCurrentDir(deep));
  EXPECT_STREQ(m_temp.Win(), GetCurrentDir());  // left as it was
  EXPECT_TRUE(CFileSystem::GetCurrentDir(m_temp.Win("missing")).IsEmpty());
  EXPECT_STREQ(m_temp.Win(), CFileSystem::GetCurrentDir(""));
  EXPECT_STREQ("c:\\", CFileSystem::GetCurrentDriveRoot());
  EXPECT_TRUE(CFileSystem::SetCurrentDrive('c'));
  EXPECT_STREQ(m_temp.Win(), GetCurrentDir());  // already the current drive
  EXPECT_FALSE(CFileSystem::SetCurrentDrive('['));

  std::vector<std::string> drives = Take(CFileSystem::ListDrives());
  EXPECT_NE(drives.end(), std::find(drives.begin(), drives.end(), "c:\\"));
  EXPECT_TRUE(CFileSystem::IsDriveRoot("C:\\"));
  EXPECT_FALSE(CFileSystem::IsDriveRoot(m_temp.Win()));
  EXPECT_GT(CFileSystem::GetDiskTotalBytes("C:\\"), 0);
  EXPECT_EQ(-1, CFileSystem::GetDiskFreeBytes("Q:\\"));
}

}  // namespace
