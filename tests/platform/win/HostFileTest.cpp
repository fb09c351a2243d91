/*
 * Tests the Windows-style file layer and its number helpers against the host system and the C
 * library. Each test makes a TempDir that gives the same file both a Windows path (Win) and a host
 * path (Host). Memory files registered with SetMemoryFile are served in place of the disk until
 * they are removed or cleared, so tests that register one clear it before they end.
 * FailOpenForTests makes the next opens of one path fail with a chosen error. The number tests
 * take strtod_l and snprintf in the C locale as the reference, so they hold whatever locale the
 * process runs in.
 */
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <fcntl.h>
#include <locale.h>
#include <stdlib.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iterator>
#include <limits>
#include <string>

#include "platform/win/windows.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_numbers.h"
#include "tests/platform/win/testdir.h"
#include "tests/support/Programs.h"

namespace {

// Sets a file's modification time to `seconds` ago.
void Age(const std::string& hostPath, int seconds) {
  struct timeval times[2];
  gettimeofday(&times[0], nullptr);
  // The access time and the modification time both become the same past moment; utimes takes the
  // access time first and the modification time second.
  times[0].tv_sec -= seconds;
  times[1] = times[0];
  ASSERT_EQ(utimes(hostPath.c_str(), times), 0);
}

}  // namespace

// The file holds a NUL and a CR LF, so the test shows that whole-file reads return the bytes
// unchanged and replace what the output held before.
TEST(HostFile, ReadWholeFileAndItsFailures) {
  TempDir dir;
  // The explicit length of 6 keeps the embedded NUL; a plain C-string constructor would stop at it
  // and the string would end after "a".
  const std::string bytes("a\0b\r\nc", 6);
  dir.Write("data.bin", bytes);
  // Starting from "old" shows that a successful read replaces the output instead of appending to
  // it.
  std::string out = "old";
  // The Windows name is given in upper case while the file on disk is lower case, so the lookup
  // has to match names ignoring case.
  ASSERT_TRUE(winplat::ReadWholeFile(dir.Win("DATA.BIN").c_str(), winplat::FileKind::kPosition, out));  // name found ignoring case
  EXPECT_EQ(out, bytes);
  ASSERT_TRUE(winplat::ReadWholeHostFile(dir.Host("data.bin"), winplat::FileKind::kSettings, out));
  EXPECT_EQ(out, bytes);

  dir.Write("empty", "");
  // The output is set to "x" first, so an empty result proves the read of a zero-length file
  // cleared it.
  out = "x";
  EXPECT_TRUE(winplat::ReadWholeFile(dir.Win("empty").c_str(), winplat::FileKind::kPosition, out));
  EXPECT_TRUE(out.empty());

  // Each row pairs a path that cannot be read with the Win32 error GetLastError must report for
  // it.
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {dir.Win("missing.txt"), ERROR_FILE_NOT_FOUND},
      {dir.Win("nofolder\\missing.txt"), ERROR_PATH_NOT_FOUND},
      {dir.Win(), ERROR_ACCESS_DENIED},  // a folder
      {"", ERROR_PATH_NOT_FOUND},
  };
  // Every failure must set the expected error and must also empty the output, even though it held
  // "x" beforehand.
  for (const Case& c : cases) {
    out = "x";
    EXPECT_FALSE(winplat::ReadWholeFile(c.path.c_str(), winplat::FileKind::kPosition, out)) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
    EXPECT_TRUE(out.empty());
  }
  // Without a language argument the reason is given in German; kEnglish selects the English text
  // for the same error.
  EXPECT_EQ(winplat::ReadFailureReason(winplat::FileKind::kPosition, ERROR_FILE_NOT_FOUND),
            "Das System kann die angegebene Datei nicht finden.");
  EXPECT_EQ(winplat::ReadFailureReason(winplat::FileKind::kPosition, ERROR_FILE_NOT_FOUND, winplat::kEnglish),
            "The system cannot find the file specified.");
  // A code with no known text is shown as a decimal number: 0x7777 is 30583.
  EXPECT_EQ(winplat::WriteFailureReason(0x7777), "Fehler 30583");
  EXPECT_EQ(winplat::WriteFailureReason(0x7777, winplat::kEnglish), "Error 30583");
}

// Every kind of file is read only as far as its size says and only within its kind's limit. A link to a file
// that reads longer than its size says (the proc file system's, whose size is 0) and a file over the limit
// (sparse: nothing of it is read) are refused at once, and the reason names the limit; a file of the limit's
// size is read.
TEST(HostFile, EveryKindIsReadWithinItsSizeAndItsLimit) {
  using winplat::FileKind;
  // There is one row for each FileKind, holding its English over-limit reason and the German name
  // that follows "von" in the German reason.
  const struct {
    FileKind kind;
    const char* tooLarge;        // the reason for a file over the limit, in English
    const char* tooLargeGerman;  // the same in the user's language, behind "von"
  } kinds[] = {
      {FileKind::kSettings, "it is larger than the 16 MB the system reads of a settings store",
       "einem Einstellungsspeicher"},
      {FileKind::kPosition, "it is larger than the 1024 MB the system reads of a position file",
       "einer Positionsdatei"},
      {FileKind::kSheet, "it is larger than the 256 MB the system reads of a calculation sheet",
       "einem Berechnungsblatt"},
      {FileKind::kPrintable, "it is larger than the 512 MB the system reads of a printable document",
       "einem Ausgabedokument"},
      {FileKind::kTemplate, "it is larger than the 64 MB the system reads of a template",
       "einer Vorlage"},
      {FileKind::kDatabase, "it is larger than the 64 MB the system reads of a database",
       "einer Datenbank"},
      {FileKind::kScript, "it is larger than the 64 MB the system reads of a script",
       "einem Skript"},
      {FileKind::kMacroFile, "it is larger than the 64 MB the system reads of a macro file",
       "einer Makrodatei"},
      {FileKind::kPicture, "it is larger than the 64 MB the system reads of a picture",
       "einem Bild"},
      {FileKind::kProgramDescription, "it is larger than the 1 MB the system reads of a program description",
       "einer Programmbeschreibung"},
      {FileKind::kArchive, "it is larger than the 64 MB the system reads of an exchange archive",
       "einem Austauscharchiv"},
      {FileKind::kGridText, "it is larger than the 64 MB the system reads of a grid's text file",
       "der Textdatei einer Tabelle"},
      {FileKind::kProgramLog, "it is larger than the 1 MB the system reads of a program's log",
       "dem Protokoll eines Programms"},
      {FileKind::kConverted, "it is larger than the 512 MB the system reads of a converted document",
       "einem umgewandelten Dokument"},
  };
  // This stops a FileKind that has an entry in kFileKindLimits but no row here, because the counts
  // would then differ.
  ASSERT_EQ(std::size(kinds), std::size(winplat::kFileKindLimits));
  TempDir dir;
  // /proc/self/status reports a size of 0 to stat yet yields bytes when it is read. A link to it
  // is therefore a file that reads longer than its size says.
  ASSERT_EQ(symlink("/proc/self/status", dir.Host("status.qxx").c_str()), 0);
  for (const auto& k : kinds) {
    const winplat::FileKindLimit& limit = winplat::LimitOf(k.kind);
    // Each failure message names the kind being checked in this pass of the loop.
    SCOPED_TRACE(limit.name);
    std::string out = "x";
    // The read is refused with ERROR_INVALID_DATA and gives no partial bytes, because the bytes
    // run past the reported size of 0.
    EXPECT_FALSE(winplat::ReadWholeFile(dir.Win("status.qxx").c_str(), k.kind, out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_EQ(winplat::ReadFailureReason(k.kind, GetLastError(), winplat::kEnglish), "it reads longer than its size says");
    // The German text is Latin-1. The literal is split after \xDF because a following "e" would
    // otherwise be read as one more hex digit of the escape.
    EXPECT_EQ(winplat::ReadFailureReason(k.kind, GetLastError()), "die Datei liest sich l\xE4nger, als ihre Gr\xF6\xDF" "e angibt");
    EXPECT_TRUE(out.empty());

    // large.bin is emptied on every pass so that the resize below sets its size afresh for this
    // kind's limit.
    dir.Write("large.bin", "");
    // resize_file extends the file sparsely, so the over-limit refusal has to come from the size
    // alone, without reading the file.
    std::filesystem::resize_file(dir.Host("large.bin"), limit.maxBytes + 1);
    out = "x";
    EXPECT_FALSE(winplat::ReadWholeFile(dir.Win("large.bin").c_str(), k.kind, out));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
    EXPECT_EQ(winplat::ReadFailureReason(k.kind, GetLastError(), winplat::kEnglish), k.tooLarge);
    // The MB figure is derived as maxBytes >> 20. For the settings row, whose English text says 16
    // MB, maxBytes must be 16 × 2^20 = 16777216 for the shift to give 16.
    EXPECT_EQ(winplat::ReadFailureReason(k.kind, GetLastError()),
              "die Datei ist gr\xF6\xDF" "er als die " + std::to_string(limit.maxBytes >> 20) +
                  " MB, die das System von " + k.tooLargeGerman + " liest");
    EXPECT_TRUE(out.empty());

    // The check without reading tells the same.
    EXPECT_FALSE(winplat::CheckWholeFile(dir.Win("status.qxx").c_str(), k.kind));
    // CheckWholeFile opens and checks without reading, yet it reports the same errors as
    // ReadWholeFile for both the link and the oversized file.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
    EXPECT_FALSE(winplat::CheckWholeFile(dir.Win("large.bin").c_str(), k.kind));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
    // A file exactly at maxBytes passes the check, so the limit itself counts as within it.
    std::filesystem::resize_file(dir.Host("large.bin"), limit.maxBytes);
    EXPECT_TRUE(winplat::CheckWholeHostFile(dir.Host("large.bin"), k.kind));
  }
  // A copy, too, takes the file only as far as its size says.
  EXPECT_FALSE(CopyFile(dir.Win("status.qxx").c_str(), dir.Win("copy.qxx").c_str(), FALSE));
  // CopyFile also trusts the reported size, so the proc link is refused with the same
  // ERROR_INVALID_DATA.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_DATA));
  // The limit itself is within it; a file served from memory keeps to it as well.
  const size_t smallest = winplat::LimitOf(FileKind::kProgramDescription).maxBytes;
  // Reusing large.bin at the program-description limit keeps the actual read below small while
  // still testing a file exactly at the limit.
  std::filesystem::resize_file(dir.Host("large.bin"), smallest);
  std::string out;
  ASSERT_TRUE(winplat::ReadWholeFile(dir.Win("large.bin").c_str(), FileKind::kProgramDescription, out));
  // The sparse file reads back as NUL bytes, all the way up to the limit.
  EXPECT_EQ(out, std::string(smallest, '\0'));
  // A memory file one byte over the limit is refused just as a disk file is, so serving from
  // memory still enforces the kind's limit.
  winplat::SetMemoryFile(dir.Host("memory.pi"), std::string(smallest + 1, 'x'));
  EXPECT_FALSE(winplat::ReadWholeFile(dir.Win("memory.pi").c_str(), FileKind::kProgramDescription, out));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  EXPECT_FALSE(winplat::CheckWholeFile(dir.Win("memory.pi").c_str(), FileKind::kProgramDescription));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_TOO_LARGE));
  // The memory file is removed so that later tests do not find it served in place of the disk.
  winplat::ClearMemoryFiles();
  // What the check cannot open it says as the read does.
  EXPECT_FALSE(winplat::CheckWholeFile(dir.Win("missing.qxx").c_str(), FileKind::kPosition));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A folder yields ERROR_ACCESS_DENIED here, which is the same error ReadWholeFile gives for one.
  EXPECT_FALSE(winplat::CheckWholeFile(dir.Win().c_str(), FileKind::kPosition));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// Every open of the file boundary refuses what is not a regular file, without blocking: a FIFO that no
// program opens from the other end, and a device. Each call runs in a child that an alarm kills, so a call
// that blocks fails the test instead of hanging it.
TEST(HostFile, OnlyRegularFilesAreOpenedAndNothingBlocks) {
  TempDir dir;
  // Nothing opens the other end of this FIFO. A plain POSIX open of it would wait for a peer, so
  // any call that does not refuse it would hang.
  ASSERT_EQ(mkfifo(dir.Host("pipe.qxx").c_str(), 0600), 0);
  dir.Write("file.txt", "bytes");
  const std::string file = dir.Win("file.txt");
  // The Win32 error of a refused call; 0 when it succeeded.
  auto refused = [](bool ok) { return ok ? 0 : static_cast<int>(GetLastError()); };
  // A handle that opened successfully is closed and reported as 0, so the regular-file pass below
  // leaves no handles open.
  auto created = [](HANDLE h) {
    if (h == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    CloseHandle(h);
    return 0;
  };
  // A stream that opened successfully is closed here for the same reason, and a null stream
  // reports the Win32 error instead.
  auto opened = [](FILE* f) {
    if (!f) return static_cast<int>(GetLastError());
    std::fclose(f);
    return 0;
  };
  // Each row names one entry point and runs it on a path, returning 0 on success or the Win32
  // error it set.
  const struct {
    const char* call;
    std::function<int(const std::string&)> run;
  } calls[] = {
      {"ReadWholeFile",
       [&](const std::string& p) {
         std::string b;
         return refused(winplat::ReadWholeFile(p.c_str(), winplat::FileKind::kPosition, b));
       }},
      {"ReadFileHead", [&](const std::string& p) { std::string b; return refused(winplat::ReadFileHead(p.c_str(), b, 10)); }},
      {"ReplaceFileAtomically", [&](const std::string& p) { return refused(winplat::ReplaceFileAtomically(p.c_str(), "x")); }},
      {"OpenFile rb", [&](const std::string& p) { return opened(winplat::OpenFile(p.c_str(), "rb")); }},
      {"OpenFile w", [&](const std::string& p) { return opened(winplat::OpenFile(p.c_str(), "w")); }},
      {"OpenFile a", [&](const std::string& p) { return opened(winplat::OpenFile(p.c_str(), "a")); }},
      {"CreateFile to read",
       [&](const std::string& p) {
         // This opens for reading only, sharing reads.
         return created(CreateFile(p.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
       }},
      {"CreateFile to write",
       [&](const std::string& p) {
         // This opens an existing file for writing, sharing nothing.
         return created(CreateFile(p.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
       }},
      {"CreateFile anew",
       [&](const std::string& p) {
         // CREATE_ALWAYS would truncate or create the target, so refusing it here also keeps the
         // FIFO and the device from being replaced.
         return created(CreateFile(p.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
       }},
      {"CreateFile for its attributes",
       [&](const std::string& p) { return created(CreateFile(p.c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr)); }},
      {"CopyFile from it", [&](const std::string& p) { return refused(CopyFile(p.c_str(), dir.Win("copy").c_str(), FALSE)); }},
      {"CopyFile onto it", [&](const std::string& p) { return refused(CopyFile(file.c_str(), p.c_str(), FALSE)); }},
  };
  // The targets are the FIFO and a Windows path to a device, and every call in the table is run on
  // both.
  for (const std::string& target : {dir.Win("pipe.qxx"), std::string("C:\\dev\\null")}) {
    for (const auto& c : calls) {
      // The call runs in a child process with a limit of 10. The assertion below reads a negative
      // result as a call that blocked.
      const int result = quvotest::RunInChild(10, [&] { return c.run(target); });
      EXPECT_EQ(result, static_cast<int>(ERROR_ACCESS_DENIED)) << c.call << " on " << target << (result < 0 ? ": blocked" : "");
    }
  }
  // No copy was made from either refused source.
  EXPECT_FALSE(dir.Exists("copy"));
  // This content check has to come before the loop below, because that loop's "OpenFile w" and
  // "CreateFile anew" rows truncate file.txt.
  EXPECT_EQ(dir.Read("file.txt"), "bytes");
  // Regular files still open in every way.
  for (const auto& c : calls) {
    // The CopyFile rows are left out here, so only the opening calls have to succeed on the
    // regular file.
    if (std::string(c.call).find("CopyFile") == std::string::npos) {
      EXPECT_EQ(c.run(file), 0) << c.call;
    }
  }
}

TEST(HostFile, HeadReadsTakeTheFirstBytesOfDiskAndMemoryFiles) {
  TempDir dir;
  // The data begins with a NUL inside the first five bytes, and the 200000 bytes after it make the
  // file longer than every limit in the loop but the last two.
  const std::string bytes = std::string("head\0", 5) + std::string(200000, 'x');
  dir.Write("long.bin", bytes);
  std::string out = "old";
  // The limits cover zero, a cut inside the leading bytes, sizes above them, the exact file size,
  // and a size past the end. In the last case substr, and therefore the head read, returns the
  // whole file.
  for (size_t limit : {size_t{0}, size_t{3}, size_t{128}, size_t{150000}, bytes.size(), bytes.size() + 10}) {
    ASSERT_TRUE(winplat::ReadFileHead(dir.Win("LONG.BIN").c_str(), out, limit)) << limit;
    EXPECT_EQ(out, bytes.substr(0, limit)) << limit;
  }

  const std::string host = dir.Host("mem.qxx");
  winplat::SetMemoryFile(host, "in memory");
  // Head reads serve memory files too, cut to the limit: "in memory" cut at 2 gives "in".
  ASSERT_TRUE(winplat::ReadFileHead(dir.Win("mem.qxx").c_str(), out, 2));
  EXPECT_EQ(out, "in");
  // A limit of 100 is above the 9 bytes held, so the host-path read returns the whole content.
  ASSERT_TRUE(winplat::ReadHostFileHead(host, out, 100));
  EXPECT_EQ(out, "in memory");
  winplat::ClearMemoryFiles();

  dir.Write("hooked.bin", "x");
  // The third argument is the number of opens that fail, one here, so the first row of the table
  // below is the only read hit by the hook.
  winplat::FailOpenForTests(dir.Win("hooked.bin").c_str(), ERROR_SHARING_VIOLATION, 1);
  struct Case {
    std::string path;
    DWORD error;
  } cases[] = {
      {dir.Win("hooked.bin"), ERROR_SHARING_VIOLATION},
      {dir.Win("missing.txt"), ERROR_FILE_NOT_FOUND},
      {dir.Win("nofolder\\missing.txt"), ERROR_PATH_NOT_FOUND},
      {dir.Win(), ERROR_ACCESS_DENIED},  // a folder
      {"", ERROR_PATH_NOT_FOUND},
  };
  // Each failing head read sets its error and leaves the output empty.
  for (const Case& c : cases) {
    out = "x";
    EXPECT_FALSE(winplat::ReadFileHead(c.path.c_str(), out, 10)) << c.path;
    EXPECT_EQ(GetLastError(), c.error) << c.path;
    EXPECT_TRUE(out.empty());
  }
}

TEST(HostFile, ReplaceKeepsModeAndLinksAndLeavesNoTemporaryFile) {
  TempDir dir;
  dir.Write("doc.qxx", "old");
  // The target starts with mode 0640, which the replaced file has to keep.
  ASSERT_EQ(chmod(dir.Host("doc.qxx").c_str(), 0640), 0);
  ASSERT_TRUE(winplat::ReplaceFileAtomically(dir.Win("doc.qxx").c_str(), "new bytes"));
  EXPECT_EQ(dir.Read("doc.qxx"), "new bytes");
  struct stat st;
  ASSERT_EQ(stat(dir.Host("doc.qxx").c_str(), &st), 0);
  // The mask 07777 drops the file-type bits and leaves only the permission bits.
  EXPECT_EQ(st.st_mode & 07777, 0640u);

  // The link is relative. A replace through it has to write the file it points to and leave the
  // link itself a link.
  ASSERT_EQ(symlink("doc.qxx", dir.Host("link.qxx").c_str()), 0);
  ASSERT_TRUE(winplat::ReplaceFileAtomically(dir.Win("link.qxx").c_str(), "through the link"));
  ASSERT_EQ(lstat(dir.Host("link.qxx").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(dir.Read("doc.qxx"), "through the link");

  // The host variant takes a mode for a file that does not exist yet, here 0600.
  ASSERT_TRUE(winplat::ReplaceHostFileAtomically(dir.Host("new.reg"), "fresh", 0600));
  ASSERT_EQ(stat(dir.Host("new.reg").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // Only these three names remain, so no temporary file from the saves is left behind.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"doc.qxx", "link.qxx", "new.reg"}));
}

TEST(HostFile, RefusedReplacesLeaveTheTargetAsItWas) {
  TempDir dir;
  dir.Write("ro.qxx", "keep");
  // The read-only attribute makes the replace fail with ERROR_ACCESS_DENIED, and the old bytes
  // stay in place.
  ASSERT_TRUE(SetFileAttributes(dir.Win("ro.qxx").c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(winplat::ReplaceFileAtomically(dir.Win("ro.qxx").c_str(), "lost"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(dir.Read("ro.qxx"), "keep");

  dir.MakeFolder("sub");
  // A folder as the target is refused; only the result is checked here, not the error.
  EXPECT_FALSE(winplat::ReplaceFileAtomically(dir.Win("sub").c_str(), "x"));
  EXPECT_FALSE(winplat::ReplaceFileAtomically(dir.Win("nofolder\\a.qxx").c_str(), "x"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  dir.Write("hooked.qxx", "keep");
  // One failing open with ERROR_DISK_FULL makes the replace fail without touching the old
  // contents.
  winplat::FailOpenForTests(dir.Win("hooked.qxx").c_str(), ERROR_DISK_FULL, 1);
  EXPECT_FALSE(winplat::ReplaceFileAtomically(dir.Win("hooked.qxx").c_str(), "lost"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(dir.Read("hooked.qxx"), "keep");
  EXPECT_TRUE(winplat::ReplaceFileAtomically(dir.Win("hooked.qxx").c_str(), "next"));  // the hook was for one open
  // The read before a save passes, the save fails.
  winplat::FailOpenForTests(dir.Win("hooked.qxx").c_str(), ERROR_DISK_FULL, 1, 1);
  std::string read;
  EXPECT_TRUE(winplat::ReadWholeFile(dir.Win("hooked.qxx").c_str(), winplat::FileKind::kPosition, read));
  EXPECT_FALSE(winplat::ReplaceFileAtomically(dir.Win("hooked.qxx").c_str(), "lost"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DISK_FULL));
  EXPECT_EQ(dir.Read("hooked.qxx"), "next");

  // An open handle that does not share deleting keeps the file as it is, as on Windows.
  HANDLE h = CreateFile(dir.Win("hooked.qxx").c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                        FILE_ATTRIBUTE_NORMAL, nullptr);
  // This handle does not share deletion. While it is open the replace fails with
  // ERROR_SHARING_VIOLATION and the file is kept.
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(winplat::ReplaceFileAtomically(dir.Win("hooked.qxx").c_str(), "lost"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  CloseHandle(h);
  EXPECT_EQ(dir.Read("hooked.qxx"), "next");
  // None of the refused replaces left a temporary file.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"hooked.qxx", "ro.qxx", "sub"}));
}

TEST(HostFile, ReplaceRemovesTemporaryFilesOfKilledSavesOnly) {
  TempDir dir;
  dir.Write("P1.qxx", "v1");
  // This file is named dot, target name, dot and six characters, and it is aged 60 seconds. It is
  // the only leftover the replace is expected to remove.
  dir.Write(".P1.qxx.Ab3dE9", "left by a killed save");
  Age(dir.Host(".P1.qxx.Ab3dE9"), 60);
  // This one is not aged, so it counts as a save in progress and stays.
  dir.Write(".P1.qxx.fresh1", "just made");  // a save that may only now take its lock
  // This one is aged but held under an exclusive flock, so it stays too.
  dir.Write(".P1.qxx.locked", "being written");
  Age(dir.Host(".P1.qxx.locked"), 60);
  // This one is a temporary file of P2.qxx, not of the file being saved, so it stays.
  dir.Write(".P2.qxx.Zz9yX8", "another file's");
  Age(dir.Host(".P2.qxx.Zz9yX8"), 60);
  // The suffix has eight characters instead of six, so the name does not match and the file stays.
  dir.Write(".P1.qxx.toolong7", "not a temporary name");
  Age(dir.Host(".P1.qxx.toolong7"), 60);
  // A read-only descriptor is enough to take a flock.
  const int writer = open(dir.Host(".P1.qxx.locked").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(writer, 0);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);

  ASSERT_TRUE(winplat::ReplaceFileAtomically(dir.Win("P1.qxx").c_str(), "v2"));
  // The lock is released only after the replace, so the replace ran while the lock was held.
  close(writer);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{".P1.qxx.fresh1", ".P1.qxx.locked", ".P1.qxx.toolong7",
                                                   ".P2.qxx.Zz9yX8", "P1.qxx"}));
}

TEST(HostFile, ReplaceWritesOnlyWhatChangesTheFile) {
  TempDir dir;
  const std::string host = dir.Host("P1.qxx");
  // The helper replaces the file, checks its contents and returns the resulting stamp, so each
  // save can be compared with the one before it.
  const auto stampAfter = [&](const std::string& bytes) {
    EXPECT_TRUE(winplat::ReplaceFileAtomically(dir.Win("P1.qxx").c_str(), bytes));
    EXPECT_EQ(dir.Read("P1.qxx"), bytes);
    return winplat::GetHostFileStamp(host);
  };
  dir.Write("P1.qxx", "calculated");
  // The file is aged first, so a rewrite would change its stamp even if it happened within the
  // same second.
  Age(host, 60);
  const winplat::FileStamp before = winplat::GetHostFileStamp(host);
  // Identical bytes leave the stamp unchanged, so no write or rename took place.
  EXPECT_EQ(stampAfter("calculated"), before);  // the same bytes: the file stays as it was
  // A single differing byte at the same size still gives a new inode, which shows that a new file
  // took the name.
  const winplat::FileStamp changed = stampAfter("calculatee");  // the same size, another byte
  EXPECT_NE(changed.inode, before.inode);
  EXPECT_NE(stampAfter("calculated once more").inode, changed.inode);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"P1.qxx"}));
}

// A new file takes no name that anything holds, a link to nothing neither, and writes through no link; it
// appears at its name complete with a new file's permissions, and nothing else is left in the folder.
TEST(HostFile, NewFilesTakeNoNameThatExists) {
  TempDir dir;
  dir.Write("there.qxx", "keep");
  ASSERT_EQ(symlink("there.qxx", dir.Host("link.qxx").c_str()), 0);
  // This link points to a name that does not exist.
  ASSERT_EQ(symlink("gone.qxx", dir.Host("dangling.qxx").c_str()), 0);
  for (const char* name : {"there.qxx", "link.qxx", "dangling.qxx"}) {
    // A plain file, a link and a dangling link each refuse both the check and the creation with
    // ERROR_FILE_EXISTS.
    EXPECT_FALSE(winplat::CanMakeNewHostFile(dir.Host(name))) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS)) << name;
    EXPECT_FALSE(winplat::MakeNewHostFile(dir.Host(name), "lost")) << name;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS)) << name;
  }
  EXPECT_EQ(dir.Read("there.qxx"), "keep");
  // The refused MakeNewHostFile did not create a file through the dangling link.
  EXPECT_FALSE(dir.Exists("gone.qxx"));
  // A missing folder gives ERROR_PATH_NOT_FOUND instead of ERROR_FILE_EXISTS.
  EXPECT_FALSE(winplat::CanMakeNewHostFile(dir.Host("nofolder/a.qxx")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

  ASSERT_TRUE(winplat::CanMakeNewHostFile(dir.Host("new.qxx")));
  ASSERT_TRUE(winplat::MakeNewHostFile(dir.Host("new.qxx"), "contents"));
  EXPECT_EQ(dir.Read("new.qxx"), "contents");
  struct stat st, made;
  ASSERT_EQ(stat(dir.Host("new.qxx").c_str(), &st), 0);
  ASSERT_TRUE(winplat::ReplaceHostFileAtomically(dir.Host("plain.qxx"), "x"));
  ASSERT_EQ(stat(dir.Host("plain.qxx").c_str(), &made), 0);
  // A file made by MakeNewHostFile gets the same permission bits as one created by
  // ReplaceHostFileAtomically without a mode.
  EXPECT_EQ(st.st_mode & 07777, made.st_mode & 07777);
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"dangling.qxx", "link.qxx", "new.qxx", "plain.qxx", "there.qxx"}));
}

// Outputs replace a link at their name instead of writing through it, are made under the name as written
// (a file whose name differs in case only is another file), and keep what the replace refuses.
TEST(HostFile, OutputsReplaceLinksAndAreMadeUnderTheirNamesAsWritten) {
  TempDir dir;
  dir.Write("elsewhere/victim.rtf", "victim's");
  dir.MakeFolder("proj");
  // P.rtf links to a file outside proj, and an output written at P.rtf must leave that file
  // untouched.
  ASSERT_EQ(symlink(dir.Host("elsewhere/victim.rtf").c_str(), dir.Host("proj/P.rtf").c_str()), 0);
  // Q.rtf is a dangling link to a name outside proj.
  ASSERT_EQ(symlink(dir.Host("elsewhere/gone.rtf").c_str(), dir.Host("proj/Q.rtf").c_str()), 0);
  dir.Write("proj/p2.rtf", "another position's");
  dir.Write("proj/ro.rtf", "kept");
  // Mode 0444 makes the write below fail with ERROR_ACCESS_DENIED.
  ASSERT_EQ(chmod(dir.Host("proj/ro.rtf").c_str(), 0444), 0);
  ASSERT_TRUE(winplat::WriteOutputFile(dir.Win("proj/P.rtf").c_str(), "printed"));
  ASSERT_TRUE(winplat::WriteOutputFile(dir.Win("proj/Q.rtf").c_str(), "printed too"));
  // The folder written as PROJ is found as proj, but P2.rtf is created as a separate file beside
  // p2.rtf, which differs from it only in case.
  ASSERT_TRUE(winplat::WriteOutputFile(dir.Win("PROJ/P2.rtf").c_str(), "mine"));
  EXPECT_FALSE(winplat::WriteOutputFile(dir.Win("proj/ro.rtf").c_str(), "lost"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));

  // The file the link pointed to keeps its bytes.
  EXPECT_EQ(dir.Read("elsewhere/victim.rtf"), "victim's");
  // Writing at the dangling link did not create its target.
  EXPECT_FALSE(dir.Exists("elsewhere/gone.rtf"));
  struct stat st;
  // Both links were replaced by regular files; lstat checks the names themselves, not what they
  // point to.
  for (const char* name : {"proj/P.rtf", "proj/Q.rtf"}) {
    ASSERT_EQ(lstat(dir.Host(name).c_str(), &st), 0) << name;
    EXPECT_TRUE(S_ISREG(st.st_mode)) << name;
  }
  EXPECT_EQ(dir.Read("proj/P.rtf"), "printed");
  EXPECT_EQ(dir.Read("proj/p2.rtf"), "another position's");
  EXPECT_EQ(dir.Read("proj/P2.rtf"), "mine");
  EXPECT_EQ(dir.Read("proj/ro.rtf"), "kept");
  // Only the two top-level folders are left, so no temporary files remain beside them.
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"elsewhere", "proj"}));
}

// A name up to the system's limit of 255 bytes is saved: the temporary file beside it has a short name of its
// own. Its leftovers are still found by a later save of the same name.
TEST(HostFile, NamesUpToTheLimitAreSavedThroughShortTemporaryNames) {
  TempDir dir;
  // 255 is the limit the comment above names, and 248 is a length just below it.
  for (const size_t length : {size_t(248), size_t(255)}) {
    // Each name is made of "p" characters followed by ".qxx", and the whole is exactly length
    // bytes long.
    const std::string name = std::string(length - 4, 'p') + ".qxx";
    SCOPED_TRACE(length);
    ASSERT_TRUE(winplat::ReplaceFileAtomically(dir.Win(name).c_str(), "saved")) << GetLastError();
    ASSERT_TRUE(winplat::WriteOutputFile(dir.Win(name).c_str(), "printed")) << GetLastError();
    // A different first letter gives a name of the same length that does not exist yet, as
    // MakeNewHostFile requires.
    ASSERT_TRUE(winplat::MakeNewHostFile(dir.Host("n" + name.substr(1)), "new")) << GetLastError();
    EXPECT_EQ(dir.Read(name), "printed");
    // The leftover is named dot, the first 48 bytes of the name, dot and six characters, which is
    // 56 bytes in all. This is the short form the save has to recognise.
    const std::string left = "." + name.substr(0, 48) + ".Ab3dE9";
    dir.Write(left, "left by a killed save");
    Age(dir.Host(left), 60);
    ASSERT_TRUE(winplat::ReplaceFileAtomically(dir.Win(name).c_str(), "again"));
    // The second save found and removed the leftover, even though its name was derived from a long
    // target name.
    EXPECT_FALSE(dir.Exists(left));
    std::filesystem::remove(dir.Host(name));
    std::filesystem::remove(dir.Host("n" + name.substr(1)));
  }
  // Both lengths were cleaned up completely, with no temporary file remaining.
  EXPECT_TRUE(dir.Names().empty());
}

TEST(HostFile, MemoryFilesAreServedWithoutTheDisk) {
  TempDir dir;
  const std::string host = dir.Host("mem.qxx");
  winplat::SetMemoryFile(host, "in memory");
  std::string out;
  ASSERT_TRUE(winplat::ReadWholeFile(dir.Win("mem.qxx").c_str(), winplat::FileKind::kPosition, out));
  EXPECT_EQ(out, "in memory");
  // A replace of a memory file updates the memory copy; the check that follows shows nothing was
  // written to disk.
  ASSERT_TRUE(winplat::ReplaceFileAtomically(dir.Win("mem.qxx").c_str(), "saved"));
  ASSERT_TRUE(winplat::GetMemoryFile(host, out));
  EXPECT_EQ(out, "saved");
  EXPECT_FALSE(dir.Exists("mem.qxx"));
  winplat::RemoveMemoryFile(host);
  // Once the memory file is removed, the read fails because no file exists on disk.
  EXPECT_FALSE(winplat::ReadWholeFile(dir.Win("mem.qxx").c_str(), winplat::FileKind::kPosition, out));
  winplat::SetMemoryFile(host, "again");
  // ClearMemoryFiles drops every registration, including ones added after the last removal.
  winplat::ClearMemoryFiles();
  EXPECT_FALSE(winplat::GetMemoryFile(host, out));
}

TEST(Numbers, LeadingDoublesAsTheCLibraryReadsThem) {
  const double inf = std::numeric_limits<double>::infinity();
  // Each row gives the number of characters read and the resulting value. 7.0 is the value left
  // untouched when nothing is read.
  struct Case {
    const char* text;
    size_t read;
    double value;
  } cases[] = {
      {"1.5", 3, 1.5},          {"  -2.25e2xyz", 9, -225.0}, {"+.5", 3, 0.5},      {"0x1p4", 5, 16.0},
      {"1e", 1, 1.0},           {"1e+", 1, 1.0},             {"inf", 3, inf},      {"-Infinity!", 9, -inf},
      {"1e999", 5, inf},        {"1,5", 1, 1.0},             {"abc", 0, 7.0},      {"", 0, 7.0},
      {"-", 0, 7.0},            {" . ", 0, 7.0},             {"5e-324", 6, 4.9406564584124654e-324},
  };
  for (const Case& c : cases) {
    double v = 7.0;
    // Such cases show an exponent with no digits is not consumed ("1e" reads 1) and a comma is not
    // a decimal point ("1,5" reads 1). Overflow gives infinity: "1e999" reads 5 and yields inf.
    EXPECT_EQ(winplat::ReadLeadingDouble(c.text, v), c.read) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  double v = 0.0;
  EXPECT_EQ(winplat::ReadLeadingDouble("nan", v), 3u);
  EXPECT_TRUE(std::isnan(v));
  // The text need not be terminated: only the view is read.
  const std::string_view cut("12345", 2);
  EXPECT_EQ(winplat::ReadLeadingDouble(cut, v), 2u);
  EXPECT_EQ(v, 12.0);
  const std::string longText = std::string(100, ' ') + "3.25" + std::string(100, '0') + "x";
  // This is 100 spaces, the four characters of "3.25" and 100 zeros, which is 204 characters read;
  // the final "x" is not read.
  EXPECT_EQ(winplat::ReadLeadingDouble(longText, v), 204u);
  EXPECT_EQ(v, 3.25);
}

TEST(Numbers, PlainDecimalsReadToTheDoubleStrtodGives) {
  // The C locale is created once and reused on every run of this test.
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  const char* const texts[] = {
      "0.1", "-0", "+7.25", " \t12.5x", "7.", "007.50", "-.5", "1.5e3", "0x1p4", "1E2",
      "9007199254740993",                          // 2^53 + 1: the tie goes to the even neighbour
      "9007199254740995",                          // 2^53 + 3: the tie goes upwards
      "0.30000000000000004441",
      "1.0000000000000001110223024625156540",      // just beside the middle between two doubles
      "1.00000000000000011102230246251565404236316680908203125",  // exactly the middle, long
      "123456789012345678901234567890123456789",   // far beyond the digits a double holds
      "1234567890123456789012345678901234567890123.5",
      "0.000000000000000000000000000000000000123",
      "5,5", "1.2.3", "12kN", "-", "+", ".",
  };
  for (const char* text : texts) {
    char* end = nullptr;
    const double expected = strtod_l(text, &end, classic);
    double value = -1.0;
    // The character count must equal the distance strtod_l advanced through the text.
    EXPECT_EQ(winplat::ReadLeadingDouble(text, value), static_cast<size_t>(end - text)) << text;
    // When nothing was read there is no value to compare.
    if (end != text) {
      // The bit patterns are compared, so -0 against 0 and a result off by one unit in the last
      // place are both caught; EXPECT_EQ on the doubles would treat -0 and 0 as equal.
      EXPECT_EQ(std::bit_cast<uint64_t>(value), std::bit_cast<uint64_t>(expected)) << text;
    }
  }
}

TEST(Numbers, WholeTextNumbersNeedTheirEnd) {
  double d = 9.0;
  EXPECT_TRUE(winplat::ParseDouble("2.5e-3", d));
  EXPECT_EQ(d, 0.0025);
  // These cases show leading or trailing spaces, trailing text and an exponent with no digits all
  // fail the whole-text parse, and d keeps its earlier value.
  for (const char* bad : {"", " 1", "1 ", "1x", "1,5", "--1", "1e"}) {
    d = 9.0;
    EXPECT_FALSE(winplat::ParseDouble(bad, d)) << bad;
    EXPECT_EQ(d, 9.0) << bad;
  }
  long l = 0;
  EXPECT_TRUE(winplat::ParseLong("-42", l));
  EXPECT_EQ(l, -42);
  EXPECT_TRUE(winplat::ParseLong("ff", l, 16));
  EXPECT_EQ(l, 255);
  EXPECT_FALSE(winplat::ParseLong("42.0", l));
  // 1 is not a valid base, so the parse fails.
  EXPECT_FALSE(winplat::ParseLong("7", l, 1));
  // One space and twenty digits make 21 characters read. The value is clamped to the largest long.
  EXPECT_EQ(winplat::ReadLeadingLong(" 99999999999999999999 rest", l), 21u);
  EXPECT_EQ(l, std::numeric_limits<long>::max());
  // Base 0 takes the base from the prefix: "0x1A" is 26, read in four characters.
  EXPECT_EQ(winplat::ReadLeadingLong("0x1A", l, 0), 4u);
  EXPECT_EQ(l, 26);
}

namespace {

// What printf writes for "%.*f" in the C locale, whatever locale the process has.
std::string PrintfFixed(double value, int digits) {
  static const locale_t classic = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  // The C locale is switched in for this thread only, so the decimal point is "." whatever the
  // process locale is. The previous locale is restored afterwards.
  const locale_t previous = uselocale(classic);
  // snprintf with a null buffer returns the text's length, which sizes the string exactly.
  std::string text(static_cast<size_t>(snprintf(nullptr, 0, "%.*f", digits, value)), '\0');
  // size()+1 lets snprintf put its NUL on the string's own terminator, so every character fits.
  snprintf(text.data(), text.size() + 1, "%.*f", digits, value);
  uselocale(previous);
  return text;
}

}  // namespace

TEST(Numbers, FixedTextIsWhatPrintfWrites) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double huge = std::numeric_limits<double>::max();
  const double tiny = std::numeric_limits<double>::denorm_min();
  struct Case {
    double value;
    int digits;
    // When expected is null only printf's own text is the reference.
    const char* expected;  // pinned where the rule is the point; else only printf's text
    const char* rule;
  } cases[] = {
      {7.425, 2, "7.42", "the double's exact value decides, not its shortest text"},
      {0.125, 2, "0.12", "a tie goes to the even digit"},
      {0.375, 2, "0.38", "a tie goes to the even digit, upwards"},
      {2.5, 0, "2", "no decimals: no point, the tie to even"},
      {3.5, 0, "4", "no decimals, the tie upwards"},
      {-0.5, 0, "-0", "a negative value rounded to zero keeps its sign"},
      {-0.0, 2, "-0.00", "a negative zero keeps its sign"},
      {0.0, 0, "0", "zero without decimals"},
      {-0.001, 2, "-0.00", "rounded to zero from below"},
      {9.995, 2, nullptr, "a carry through every digit"},
      {99.5, 0, "100", "a carry into a new digit"},
      {1e22, 2, "10000000000000000000000.00", "a large exact integer"},
      {123456789.987654321, 9, nullptr, "the digits the double holds and further ones"},
      {0.1, 30, "0.100000000000000005551115123126", "decimals beyond the shortest text are the exact value's"},
      {1.0 / 3.0, 254, nullptr, "the most decimals a result text asks for"},
      {inf, 2, "inf", "an infinity is a word"},
      {-inf, 0, "-inf", "a negative infinity"},
      {nan, 2, "nan", "no number"},
      {-nan, 3, "-nan", "no number, its sign set"},
      {huge, 2, nullptr, "the largest double"},
      {-huge, 0, nullptr, "the smallest double, no decimals"},
      {1e308, 17, nullptr, "a huge value with many decimals"},
      {huge, 60, nullptr, "a text longer than the short buffer"},
      {-1e308, 1100, nullptr, "a huge value with more decimals than any double has"},
      {tiny, 1074, nullptr, "the smallest subnormal written out exactly"},
      {tiny, 1080, nullptr, "zeros behind the exact digits"},
      {1.5, -1, "1.500000", "a negative count: six decimals"},
  };
  // Each value is formatted by printf first and then by FixedText.
  for (const Case& c : cases) {
    const std::string expected = PrintfFixed(c.value, c.digits);
    // The pinned texts check that this C library's printf follows the stated rule, so the
    // comparison with FixedText tests that rule.
    if (c.expected) {
      EXPECT_EQ(expected, c.expected) << c.rule;
    }
    // FixedText is built from the value and the digit count; its view must match printf's text
    // character for character.
    const winplat::FixedText text(c.value, c.digits);
    EXPECT_EQ(text.view(), expected) << c.rule << " (" << c.digits << " decimals)";
  }
}
