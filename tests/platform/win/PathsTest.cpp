#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "platform/win/codepage.h"
#include "platform/win/pathmap.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_clock.h"
#include "tests/platform/win/testdir.h"

using winplat::ToHostPath;
using winplat::ToWindowsPath;

TEST(WinPathMap, DriveCIsTheHostRootAndBackslashesSeparate) {
  EXPECT_EQ(ToHostPath("C:\\"), "/");
  EXPECT_EQ(ToHostPath("c:\\usr\\bin"), "/usr/bin");
  EXPECT_EQ(ToHostPath("C:/usr//bin/"), "/usr/bin");
  EXPECT_EQ(ToHostPath("C:\\usr\\lib\\..\\bin\\.\\"), "/usr/bin");
  EXPECT_EQ(ToHostPath("\\\\?\\C:\\usr"), "/usr");
  EXPECT_EQ(ToWindowsPath("/work/x"), "C:\\work\\x");
  EXPECT_EQ(ToWindowsPath("/"), "C:\\");
}

TEST(WinPathMap, OtherDrivesNetworkPathsAndBadNamesAreRefused) {
  unsetenv("QUVO_DRIVE_Q");
  DWORD err = 0;
  EXPECT_EQ(ToHostPath("Q:\\data", &err), "");
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(ToHostPath("\\\\server\\share\\x", &err), "");
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_BAD_NETPATH));
  EXPECT_EQ(ToHostPath("C:\\a*b", &err), "");
  EXPECT_EQ(err, static_cast<DWORD>(ERROR_INVALID_NAME));
  EXPECT_EQ(GetFileAttributes("Q:\\data"), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

TEST(WinPathMap, DriveMappedByEnvironmentRoundTrips) {
  TempDir dir;
  setenv("QUVO_DRIVE_Q", dir.Host().c_str(), 1);
  dir.Write("f.txt", "x");
  EXPECT_EQ(ToHostPath("Q:\\F.TXT"), dir.Host("f.txt"));
  EXPECT_EQ(ToWindowsPath(dir.Host("f.txt")), "Q:\\f.txt");
  EXPECT_NE(GetLogicalDrives() & (1u << ('Q' - 'A')), 0u);
}

TEST(WinPathMap, MessagesNameFilesByTheirHostPaths) {
  setenv("QUVO_DRIVE_Q", "/mnt/data/", 1);
  unsetenv("QUVO_DRIVE_R");
  const struct {
    const char* rule;
    const char* text;
    const char* shown;
  } cases[] = {
      {"a path to the end of the text, blanks and all", "Fehler beim \xD6" "ffnen der Datei C:\\proj\\P 1.rtf",
       "Fehler beim \xD6" "ffnen der Datei /proj/P 1.rtf"},
      {"a path up to a quote", "Datei 'C:\\proj\\Pos 1.qxx' nicht gefunden!", "Datei '/proj/Pos 1.qxx' nicht gefunden!"},
      {"up to a line end, and several paths", "c:\\a\\b\nund \"C:\\x\"", "/a/b\nund \"/x\""},
      {"the drive root", "C:\\", "/"},
      {"a mapped drive", "Q:\\Lager\\A.qxx", "/mnt/data/Lager/A.qxx"},
      {"a drive that does not exist stays", "R:\\x\\y", "R:\\x\\y"},
      {"no drive letter inside a word", "XC:\\x", "XC:\\x"},
      {"logical backslash paths stay", "Beam\\Auflagerkraft g", "Beam\\Auflagerkraft g"},
  };
  for (const auto& c : cases) EXPECT_EQ(winplat::HostPathsInText(c.text), c.shown) << c.rule;
}

TEST(WinPathMap, ComponentsNotFoundAsWrittenAreLookedUpIgnoringCase) {
  TempDir dir;
  std::filesystem::create_directories(dir.Host("Proj/Sub"));
  dir.Write("Proj/Sub/Pos1.qxx", "x");
  EXPECT_EQ(ToHostPath(dir.Win("PROJ\\sub\\pos1.QXX").c_str()), dir.Host("Proj/Sub/Pos1.qxx"));
  // A missing name keeps the case written; the existing part before it is still found.
  EXPECT_EQ(ToHostPath(dir.Win("proj\\New\\File.TXT").c_str()), dir.Host("Proj/New/File.TXT"));
  // Code page 1252 letters fold too, and names are UTF-8 on disk.
  dir.Write(U8(u8"Lastübernahme.txt"), "y");
  EXPECT_EQ(ToHostPath(dir.Win("LASTÜBERNAHME.TXT").c_str()), dir.Host(U8(u8"Lastübernahme.txt")));
  EXPECT_EQ(ToWindowsPath(dir.Host(U8(u8"Lastübernahme.txt"))), dir.Win("Lastübernahme.txt"));
}

TEST(WinPathMap, WithSeveralCaseVariantsTheExactNameWinsThenByteOrder) {
  TempDir dir;
  dir.Write("abc", "1");
  dir.Write("ABC", "2");
  EXPECT_EQ(ToHostPath(dir.Win("abc").c_str()), dir.Host("abc"));
  EXPECT_EQ(ToHostPath(dir.Win("Abc").c_str()), dir.Host("ABC"));
  // The same below a folder that is itself found ignoring case.
  dir.Write("Sub/abc", "3");
  dir.Write("Sub/ABC", "4");
  EXPECT_EQ(ToHostPath(dir.Win("SUB\\abc").c_str()), dir.Host("Sub/abc"));
  EXPECT_EQ(ToHostPath(dir.Win("sub\\aBc").c_str()), dir.Host("Sub/ABC"));
  EXPECT_EQ(ToHostPath(dir.Win("sub\\.\\x\\..\\ABC").c_str()), dir.Host("Sub/ABC"));
}

// A bound path maps to exactly its host path (a name that is no UTF-8 keeps its bytes, beside a UTF-8 name that
// reads the same); a file made as an output is taken under its name as written.
TEST(WinPathMap, BoundPathsKeepTheirBytesAndMadeFilesTheirNamesAsWritten) {
  TempDir dir;
  const std::string latin1 = "caf\xe9.qxx", utf8 = U8(u8"café.qxx");
  dir.Write(latin1, "1");
  dir.Write(utf8, "2");
  dir.Write("Sub/p.rtf", "3");
  const std::string win = dir.Win("caf\xe9.qxx");  // code page 1252
  EXPECT_EQ(ToHostPath(win.c_str()), dir.Host(utf8));
  EXPECT_EQ(winplat::BindHostPath(dir.Host(latin1)), win);
  EXPECT_EQ(ToHostPath(win.c_str()), dir.Host(latin1));
  EXPECT_EQ(winplat::ToHostPathAsWritten(win.c_str()), dir.Host(latin1));
  EXPECT_EQ(ToHostPath(dir.Win("sub\\P.rtf").c_str()), dir.Host("Sub/p.rtf"));
  EXPECT_EQ(winplat::ToHostPathAsWritten(dir.Win("sub\\P.rtf").c_str()), dir.Host("Sub/P.rtf"));
}

TEST(WinPathMap, TellsTheCharactersNoNameOfTheSystemCanHold) {
  const struct {
    const char* path;
    const char* what;  // "" when the path is carried
  } cases[] = {
      {"/proj/Beam 1.qxx", ""},
      {"/proj/Tr\xc3\xa4ger.qxx", ""},
      {"/proj/caf\xe9.qxx", ""},  // no UTF-8: carried byte for byte
      {"/proj/a\nb.qxx", "a line feed"},
      {"/proj/a\tb.qxx", "a tab"},
      {"/proj/a\rb.qxx", "a carriage return"},
      {"/proj/a\x1b.qxx", "the control character U+001B"},
      {"/proj/..\\victim.qxx", "a backslash"},
      {"/pro:j/P.qxx", "':'"},
      {"/proj/\"P\".qxx", "'\"'"},
      {"/proj/P?.qxx", "'?'"},
      {"/proj/\xcf\x83.qxx", "U+03C3 (a character code page 1252 lacks)"},
      // The control characters are refused however the name writes them.
      {"/proj/a\x7f.qxx", "the control character U+007F"},                    // DEL
      {"/proj/a\xc2\x80.qxx", "the control character U+0080"},                // C1, not "lacks"
      {"/proj/a\xc2\x81.qxx", "the control character U+0081"},                // C1 of an undefined byte
      {"/proj/a\xc2\x9b.qxx", "the control character U+009B"},                // CSI
      {"/proj/a\xc2\x9f.qxx", "the control character U+009F"},
      {"/proj/a\xc2\xa0.qxx", ""},                                            // no-break space: no control
      {"/proj/\x80\x9f.qxx", ""},                                             // no UTF-8: the euro and Ÿ
      {"/proj/a\x81.qxx", "the control character U+0081 (the byte 0x81, which code page 1252 leaves undefined)"},
      {"/proj/a\x8d.qxx", "the control character U+008D (the byte 0x8D, which code page 1252 leaves undefined)"},
      {"/proj/a\x8f.qxx", "the control character U+008F (the byte 0x8F, which code page 1252 leaves undefined)"},
      {"/proj/a\x90.qxx", "the control character U+0090 (the byte 0x90, which code page 1252 leaves undefined)"},
      {"/proj/a\x9d.qxx", "the control character U+009D (the byte 0x9D, which code page 1252 leaves undefined)"},
  };
  for (const auto& c : cases) EXPECT_EQ(winplat::UncarriableCharacter(c.path), c.what) << c.path;
}

// Listings of folders unchanged for a while are kept between look-ups; every change of the folder is still
// seen. The clock a day ahead makes the fresh folder count as unchanged for long; the file system's clock ticks
// coarsely (a few ms), so each change waits a tick as a real one comes long after the listing.
TEST(WinPathMap, LookUpsIgnoringCaseSeeEveryChangeOfTheFolder) {
  using namespace std::chrono;
  winplat::SetClockForTests(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count() +
                            24 * 3600 * 1000);
  TempDir dir;
  dir.Write("Pos1.qxx", "x");
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* asked;
    const char* found;
  } steps[] = {
      {"as it is", [] {}, "POS1.QXX", "Pos1.qxx"},
      {"renamed", [&] { std::filesystem::rename(dir.Host("Pos1.qxx"), dir.Host("POS1.qxx")); }, "pos1.qxx",
       "POS1.qxx"},
      {"added", [&] { dir.Write("Neu.qxx", "y"); }, "NEU.QXX", "Neu.qxx"},
      {"removed", [&] { std::filesystem::remove(dir.Host("Neu.qxx")); }, "NEU.QXX", "NEU.QXX"},
      {"another variant", [&] { dir.Write("pos1.qxx", "z"); }, "Pos1.Qxx", "POS1.qxx"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    usleep(20000);
    step.change();
    EXPECT_EQ(ToHostPath(dir.Win(step.asked).c_str()), dir.Host(step.found));
    EXPECT_EQ(ToHostPath(dir.Win(step.asked).c_str()), dir.Host(step.found));
  }
}

TEST(WinPathMap, RelativePathsUseTheCurrentFolder) {
  TempDir dir;
  std::filesystem::create_directories(dir.Host("work/sub"));
  std::filesystem::current_path(dir.Host("work"));
  EXPECT_EQ(ToHostPath("sub\\x.txt"), dir.Host("work/sub/x.txt"));
  EXPECT_EQ(ToHostPath("..\\y"), dir.Host("y"));
  EXPECT_EQ(ToHostPath("C:sub"), dir.Host("work/sub"));
  EXPECT_EQ(ToHostPath("\\etc"), "/etc");

  char buf[MAX_PATH];
  LPSTR filePart = nullptr;
  DWORD n = GetFullPathName("sub\\..\\sub\\x.txt", MAX_PATH, buf, &filePart);
  EXPECT_EQ(std::string(buf, n), dir.Win("work\\sub\\x.txt"));
  ASSERT_NE(filePart, nullptr);
  EXPECT_STREQ(filePart, "x.txt");
  // Too small: the size needed, nothing written.
  char small[4] = "abc";
  EXPECT_EQ(GetFullPathName("x", sizeof small, small, nullptr), dir.Win("work\\x").size() + 1);
  EXPECT_STREQ(small, "abc");
}

TEST(WinPathMap, CurrentDirectoryRoundTrips) {
  TempDir dir;
  std::filesystem::create_directories(dir.Host("Here"));
  ASSERT_TRUE(SetCurrentDirectory(dir.Win("HERE").c_str()));
  char buf[1024];
  DWORD n = GetCurrentDirectory(sizeof buf, buf);
  EXPECT_EQ(std::string(buf, n), dir.Win("Here"));
  EXPECT_FALSE(SetCurrentDirectory(dir.Win("missing").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(WinCodePage, ConvertsBothWaysAndFoldsCase) {
  EXPECT_EQ(winplat::Cp1252ToUtf8("\x80 \xE4\x9F"), U8(u8"€ äŸ"));
  EXPECT_EQ(winplat::Utf8ToCp1252(U8(u8"€ äŸ")), "\x80 \xE4\x9F");
  bool lossless = true;
  const std::string star = U8(u8"a★b");  // no code page 1252 form
  EXPECT_EQ(winplat::Utf8ToCp1252(star, &lossless), "a?b");
  EXPECT_FALSE(lossless);
  EXPECT_EQ(winplat::Utf8ToCp1252("a\xFF" "b", &lossless), "a\xFF" "b");  // stray byte kept
  EXPECT_FALSE(lossless);
  EXPECT_EQ(winplat::Utf8ToCp1252(winplat::Cp1252ToUtf8("\x81\x8D\x8F\x90\x9D")), "\x81\x8D\x8F\x90\x9D");
  EXPECT_TRUE(winplat::EqualsNoCaseCp1252("Straße Œuvre ÿ", "STRAßE œUVRE Ÿ"));
  EXPECT_LT(winplat::CompareNoCaseCp1252("alpha", "Beta"), 0);
}

// Text from a file somebody else wrote, printed on a terminal: every control character shows escaped.
TEST(WinCodePage, EscapesControlCharactersForTheTerminal) {
  const struct {
    const char* rule;
    std::string text, shown;
  } cases[] = {
      {"plain text and letters stay", U8(u8"Träger σ ok"), U8(u8"Träger σ ok")},
      {"escape, bell, delete", "a\x1b]0;t\x07" "b\x7f", "a\\x1b]0;t\\x07b\\x7f"},
      {"line ends and tabs", "a\r\nb\tc", "a\\r\\nb\\tc"},
      {"a NUL", std::string("a\0b", 3), "a\\x00b"},
      {"C1 controls", "\xc2\x9b" "1m\xc2\x85", "\\u009b1m\\u0085"},
      {"a stray byte that an 8-bit terminal takes for a C1 control", "\x9b" "2J", "\\x9b" "2J"},
      {"other bytes that are no UTF-8 stay", "caf\xe9", "caf\xe9"},
  };
  for (const auto& c : cases) EXPECT_EQ(winplat::EscapeControls(c.text), c.shown) << c.rule;
}

// What is no UTF-8 stays byte for byte: overlong forms, encoded surrogates, values beyond U+10FFFF, lead bytes
// F5..FF, cut sequences and stray continuation bytes.
TEST(WinCodePage, BytesThatAreNoUtf8StandForThemselves) {
  const std::string cases[] = {"\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80",
                               "\xF5\x80\x80\x80", "\xF8\x80\x80", "\xE2\x82", "\x80"};
  for (const std::string& bytes : cases) {
    bool lossless = true;
    EXPECT_EQ(winplat::Utf8ToCp1252("<" + bytes + ">", &lossless), "<" + bytes + ">");
    EXPECT_FALSE(lossless);
  }
  const std::string smiley = "\xF0\x9F\x98\x80";  // U+1F600
  uint32_t cp = 0;
  EXPECT_EQ(winplat::DecodeUtf8("a" + smiley, 1, cp), 4u);
  EXPECT_EQ(cp, 0x1F600u);
  std::string back;
  winplat::AppendUtf8(back, cp);
  EXPECT_EQ(back, smiley);
}
