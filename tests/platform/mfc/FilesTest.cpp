/*
 * Tests the file classes against a real temporary folder: CFile's binary reads, seeks, lengths and
 * status, the causes and OS codes of failed opens and operations, share modes, CStdioFile's
 * line-end handling in text and binary mode, and CMemFile's growing and attached buffers. Each
 * test writes through Windows paths from its own TempDir and checks the bytes on disk from the
 * host side, so any conversion the classes make shows up as a byte difference.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "platform/mfc/afx.h"
#include "tests/support/TempDir.h"
#include "tests/support/Thrown.h"

namespace {

// A private folder per test; Windows paths into it.
class FileTest : public ::testing::Test {
 protected:
  // Made anew for each test, so each test starts from an empty folder; Win() gives the path handed
  // to the classes, while Read(), Write() and Host() reach the same file from the host side.
  quvotest::TempDir dir_{"quvo-mfc"};
};

template <class F>
int FileCause(F&& f) {
  // Returns the m_cause of the CFileException that f throws, so a test can compare a cause in one
  // expression.
  return quvotest::CauseOf<CFileException>(std::forward<F>(f));
}

TEST_F(FileTest, BinaryRoundTripSeekAndLength) {
  std::string path = dir_.Win("data.bin");
  CFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite));
  EXPECT_EQ(file.GetFileName(), "data.bin");
  EXPECT_EQ(file.GetFileTitle(), "data");
  EXPECT_EQ(file.GetFilePath(), path.c_str());
  file.Write("hello\nworld", 11);
  EXPECT_EQ(file.GetLength(), 11u);
  // Seeking 5 back from the end of 11 bytes lands at 6, the start of "world".
  EXPECT_EQ(file.Seek(-5, CFile::end), 6u);
  char buf[16] = {};
  EXPECT_EQ(file.Read(buf, sizeof buf), 5u);
  EXPECT_STREQ(buf, "world");
  // At the end of the file a read returns 0 rather than throwing.
  EXPECT_EQ(file.Read(buf, sizeof buf), 0u);
  // Cutting the file to 3 bytes also pulls the position, which stood at 11 after the reads, back
  // to 3.
  file.SetLength(3);
  EXPECT_EQ(file.GetPosition(), 3u);
  file.SeekToBegin();
  EXPECT_EQ(file.SeekToEnd(), 3u);
  file.Close();
  EXPECT_EQ(dir_.Read("data.bin"), "hel");  // binary: no line-end conversion

  CFileStatus status;
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), status));
  EXPECT_EQ(status.m_size, 3u);
  EXPECT_STREQ(status.m_szFullName, path.c_str());
  EXPECT_EQ(status.m_attribute & CFile::directory, 0);
  EXPECT_GT(status.m_mtime.GetTime(), 0);
  // A fixed local time is written back as the modification time; the second GetStatus must read it
  // back unchanged.
  status.m_mtime = CTime(2001, 2, 3, 4, 5, 6);
  status.m_atime = CTime();
  CFile::SetStatus(path.c_str(), status);
  CFileStatus after;
  ASSERT_TRUE(CFile::GetStatus(path.c_str(), after));
  EXPECT_EQ(after.m_mtime, status.m_mtime);
  EXPECT_FALSE(CFile::GetStatus(dir_.Win("d*.bin").c_str(), status));  // no wildcard matching
}

TEST_F(FileTest, MissingFileAndBadOperations) {
  std::string missing = dir_.Win("missing.txt");
  CFile file;
  CFileException e;
  EXPECT_FALSE(file.Open(missing.c_str(), CFile::modeRead, &e));
  EXPECT_EQ(e.m_cause, CFileException::fileNotFound);
  EXPECT_EQ(e.m_lOsError, ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(e.m_strFileName, missing.c_str());
  EXPECT_EQ(FileCause([&] { CFile f(missing.c_str(), CFile::modeRead); }), CFileException::fileNotFound);
  EXPECT_EQ(FileCause([&] { CStdioFile f(missing.c_str(), CFile::modeRead); }), CFileException::fileNotFound);
  EXPECT_EQ(FileCause([&] { CFile::Remove(missing.c_str()); }), CFileException::fileNotFound);
  EXPECT_EQ(FileCause([&] { CFile::Rename(missing.c_str(), dir_.Win("x").c_str()); }), CFileException::fileNotFound);
  CFileStatus status;
  EXPECT_FALSE(CFile::GetStatus(missing.c_str(), status));
  // Reading from a CFile that was never opened throws, with fileNotFound as its cause.
  EXPECT_EQ(FileCause([&] { file.Read(&status, 1); }), CFileException::fileNotFound);  // not open

  dir_.Write("ro.txt", "x");
  // With only the owner's read bit left, opening for writing must fail with accessDenied.
  std::filesystem::permissions(dir_.Host("ro.txt"), std::filesystem::perms::owner_read);
  EXPECT_FALSE(file.Open(dir_.Win("ro.txt").c_str(), CFile::modeWrite, &e));
  EXPECT_EQ(e.m_cause, CFileException::accessDenied);
}

TEST_F(FileTest, ShareModesAndRename) {
  std::string path = dir_.Win("shared.txt");
  CFile writer(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::shareDenyWrite);
  CFile reader;
  CFileException e;
  EXPECT_TRUE(reader.Open(path.c_str(), CFile::modeRead | CFile::shareDenyNone, &e));
  reader.Close();
  // The writer holds shareDenyWrite, so a second opener asking for write access is refused even
  // though it shares everything itself.
  EXPECT_FALSE(reader.Open(path.c_str(), CFile::modeWrite | CFile::shareDenyNone, &e));
  EXPECT_EQ(e.m_cause, CFileException::sharingViolation);
  writer.Close();
  CFile::Rename(path.c_str(), dir_.Win("renamed.txt").c_str());
  CFileStatus status;
  EXPECT_TRUE(CFile::GetStatus(dir_.Win("renamed.txt").c_str(), status));
  CFile::Remove(dir_.Win("renamed.txt").c_str());
  EXPECT_FALSE(CFile::GetStatus(dir_.Win("renamed.txt").c_str(), status));
}

TEST_F(FileTest, StdioTextModeConvertsLineEnds) {
  std::string path = dir_.Win("lines.txt");
  {
    CStdioFile out(path.c_str(), CFile::modeCreate | CFile::modeWrite | CFile::typeText);
    out.WriteString("first\nsecond\n\nlast \xE4");
  }
  // Text mode turns each "\n" into "\r\n", the empty line included, and passes the non-ASCII byte
  // through as it is.
  EXPECT_EQ(dir_.Read("lines.txt"), "first\r\nsecond\r\n\r\nlast \xE4");

  // A 5000-byte line pushes its closing "\r\n" past the reader's read-ahead, so that line must be
  // joined across two fills.
  dir_.Write("mixed.txt", "a\r\nb\rc\n" + std::string(5000, 'x') + "\r\nend");
  CStdioFile in(dir_.Win("mixed.txt").c_str(), CFile::modeRead);
  CString line;
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, "a");
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line, "b\rc");  // a lone "\r" stays
  ASSERT_TRUE(in.ReadString(line));
  EXPECT_EQ(line.GetLength(), 5000);  // a "\r\n" across the read-ahead boundary
  // The first two lines take 7 bytes and the third 5002, so after it the position is 5009, just
  // past its "\r\n".
  EXPECT_EQ(in.GetPosition(), 5009u);
  char buf[3];
  // With a 3-byte buffer at most 2 characters are read and terminated, so "end" comes back as
  // "en", then "d", then null at the end of the file.
  EXPECT_EQ(in.ReadString(buf, sizeof buf), buf);
  EXPECT_STREQ(buf, "en");
  EXPECT_EQ(in.ReadString(buf, sizeof buf), buf);
  EXPECT_STREQ(buf, "d");
  EXPECT_EQ(in.ReadString(buf, sizeof buf), nullptr);
  EXPECT_FALSE(in.ReadString(line));
  // A failed read leaves the line empty rather than holding the previous one.
  EXPECT_TRUE(line.IsEmpty());
  in.SeekToBegin();
  char raw[4] = {};
  EXPECT_EQ(in.Read(raw, 3), 3u);
  // Read in text mode also folds "\r\n" into "\n", so 3 characters cover 4 bytes of the file.
  EXPECT_STREQ(raw, "a\nb");
}

TEST_F(FileTest, StdioBinaryModeKeepsBytes) {
  std::string path = dir_.Win("bin.txt");
  CStdioFile file;
  ASSERT_TRUE(file.Open(path.c_str(), CFile::modeCreate | CFile::modeReadWrite | CFile::typeBinary));
  file.WriteString("a\r\nb\n");
  file.SeekToBegin();
  CString line;
  ASSERT_TRUE(file.ReadString(line));
  // In binary mode only "\n" ends a line, so its "\r" stays in the text.
  EXPECT_EQ(line, "a\r");
  // A write after reading lands at the reading position, not after the read-ahead.
  file.Write("X", 1);
  file.Close();
  // The "X" took the place of "b", the byte right after the line just read.
  EXPECT_EQ(dir_.Read("bin.txt"), "a\r\nX\n");
}

TEST(CMemFile, GrowsAndDetaches) {
  // A memory file that grows its buffer in steps of 16 bytes.
  CMemFile file(16);
  std::string data(100, 'd');
  file.Write(data.data(), 100);
  // Seeking 10 past the 100-byte end to 110 and writing one byte there gives a length of 111.
  file.Seek(10, CFile::end);
  file.Write("!", 1);  // past the end: the gap is zeros
  EXPECT_EQ(file.GetLength(), 111u);
  file.SeekToBegin();
  char buf[200];
  EXPECT_EQ(file.Read(buf, sizeof buf), 111u);
  // Bytes 100 to 109 form the gap and read back as zeros.
  EXPECT_EQ(buf[105], '\0');
  EXPECT_EQ(buf[110], '!');
  BYTE* p = file.Detach();
  EXPECT_EQ(p[0], 'd');
  // The detached buffer now belongs to the caller and is released with free; the file is left
  // empty.
  std::free(p);
  EXPECT_EQ(file.GetLength(), 0u);

  BYTE fixed[4] = {'a', 'b', 'c', 'd'};
  CMemFile attached(fixed, sizeof fixed);
  EXPECT_EQ(attached.GetLength(), 4u);
  attached.Write("XY", 2);
  // An attached buffer is written in place: "XY" at position 0 overwrites 'a' and 'b'.
  EXPECT_EQ(fixed[1], 'Y');
  bool refused = false;
  try {
    // Position 2 plus 5 bytes would need 7 of the 4 bytes, and a fixed buffer throws
    // CMemoryException instead of growing.
    attached.Write("12345", 5);  // a fixed buffer does not grow
  } catch (CMemoryException* e) {
    refused = true;
    e->Delete();
  }
  EXPECT_TRUE(refused);
  // A seek before the start is refused with badSeek.
  EXPECT_EQ(FileCause([&] { attached.Seek(-1, CFile::begin); }), CFileException::badSeek);
}

}  // namespace
