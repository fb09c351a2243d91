#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win/pathmap.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_cmdline.h"
#include "platform/win/winplat_modules.h"
#include "tests/platform/win/testdir.h"

namespace {

const std::string kHelper = winplat::ToWindowsPath(QUVO_TEST_HELPER);

// Starts a command line; the process information, or hProcess null when it failed.
PROCESS_INFORMATION Start(const std::string& commandLine, const char* currentDir = nullptr) {
  STARTUPINFO si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  std::string buf = commandLine;
  if (!CreateProcess(nullptr, buf.data(), nullptr, nullptr, FALSE, 0, nullptr, currentDir, &si, &pi)) pi.hProcess = nullptr;
  return pi;
}

DWORD RunAndWait(const std::string& commandLine, const char* currentDir = nullptr) {
  PROCESS_INFORMATION pi = Start(commandLine, currentDir);
  if (!pi.hProcess) return 0xDEAD;
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code;
}

std::string Quote(const std::string& s) { return winplat::QuoteCommandLineArgument(s); }

}  // namespace

TEST(WinCommandLine, SplitsWithTheWindowsRules) {
  using V = std::vector<std::string>;
  struct Case {
    const char* line;
    V args;
  } cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog   a\t b  ", {"prog", "a", "b"}},
      {"\"C:\\Program Files\\x.exe\" \"a b\" c", {"C:\\Program Files\\x.exe", "a b", "c"}},
      {"\"C:\\dir\\\"x y", {"C:\\dir\\", "x", "y"}},  // no escapes in the program name
      {"p a\\\\b", {"p", "a\\\\b"}},                   // backslashes not before a quote are literal
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},               // 2n+1 backslashes and a quote
      {"p \"a\\\\\"", {"p", "a\\"}},                   // 2n backslashes and a quote
      {"p a\\\\\\\\\"b c\"", {"p", "a\\\\b c"}},
      {"p \"\"", {"p", ""}},
      {"p \"a\"\"b\"", {"p", "a\"b"}},
      {"p \"a b", {"p", "a b"}},                      // an open quote runs to the end
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(winplat::SplitCommandLine(c.line), c.args) << c.line;
  for (const std::string& arg : {std::string("plain"), std::string("with space"), std::string("q\"uote"),
                                 std::string("trail\\"), std::string("C:\\x y\\"), std::string("")})
    EXPECT_EQ(winplat::SplitCommandLine(("p " + Quote(arg)).c_str()), (V{"p", arg})) << arg;
}

TEST(WinProcess, ExitCodeOfTheProgramIsReturned) {
  EXPECT_EQ(RunAndWait(Quote(kHelper) + " exit 3"), 3u);
  EXPECT_EQ(RunAndWait(Quote(kHelper) + " exit 0"), 0u);
  EXPECT_EQ(RunAndWait("/bin/false"), 1u);
}

TEST(WinProcess, ArgumentsArriveUnchangedWithoutAShell) {
  TempDir dir;
  std::string out = dir.Host("args.txt");  // arguments are not mapped: the helper gets a host path
  RunAndWait(Quote(kHelper) + " args " + Quote(out) + " \"a b\" $HOME \"x;y|z\" *.txt `id` \"q\\\"t\"");
  EXPECT_EQ(dir.Read("args.txt"), "a b\n$HOME\nx;y|z\n*.txt\n`id`\nq\"t\n");
}

TEST(WinProcess, CurrentFolderIsHonoured) {
  TempDir dir;
  std::filesystem::create_directories(dir.Host("Work"));
  ASSERT_EQ(RunAndWait(Quote(kHelper) + " cwd " + Quote(dir.Host("cwd.txt")), dir.Win("work").c_str()), 0u);
  EXPECT_EQ(dir.Read("cwd.txt"), dir.Host("Work"));
  STARTUPINFO si = {};
  PROCESS_INFORMATION pi;
  std::string line = Quote(kHelper) + " exit 0";
  EXPECT_FALSE(CreateProcess(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, dir.Win("none").c_str(), &si, &pi));
}

TEST(WinProcess, MissingProgramsFailLikeAMissingFile) {
  // The suite's sibling programs named in a folder that does not exist, or in one that is not the
  // installation's, are missing like any other program: nothing stands in for them, whatever is installed.
  TempDir dir;
  dir.Write("report.rtf", "{\\rtf1 x}");
  const std::string file = Quote(dir.Win("report.rtf"));
  for (const std::string& line : {"C:\\nowhere\\TevoPdf.exe " + file, "C:\\nowhere\\tevodoc.exe " + file,
                                  Quote(dir.Win("TevoDocx.exe")) + " " + file, std::string("no-such-program-here")}) {
    PROCESS_INFORMATION pi = Start(line);
    EXPECT_EQ(pi.hProcess, nullptr) << line;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << line;
  }
  char text[256];
  DWORD n = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_FILE_NOT_FOUND,
                          MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), text, sizeof text, nullptr);
  EXPECT_EQ(std::string(text, n), "Das System kann die angegebene Datei nicht finden.\r\n");
}

TEST(WinProcess, SiblingProgramsOfTheInstallationStandInThroughLinuxPrograms) {
  TempDir dir;
  winplat::SetMainModulePathForTests(dir.Win("install\\bin\\tragon2005").c_str());
  dir.MakeFolder("install/bin");
  dir.Write("proj/P 1.rtf", "{\\rtf1 x}");
  const std::string file = Quote(dir.Win("proj/P 1.rtf"));
  // PATH holds a LibreOffice that logs its arguments and whether its profile folder exists.
  dir.Write("bin/soffice", "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + dir.Host("soffice.log") +
                               "'\nprofile=${1#-env:UserInstallation=file://}\n"
                               "[ -d \"$profile\" ] && echo profile >> '" + dir.Host("soffice.log") + "'\nexit 0\n");
  std::filesystem::permissions(dir.Host("bin/soffice"), std::filesystem::perms::owner_all);
  dir.MakeFolder("tmp");
  setenv("PATH", dir.Host("bin").c_str(), 1);
  setenv("TMPDIR", dir.Host("tmp").c_str(), 1);

  const auto loggedArgs = [&] {
    std::istringstream log(dir.Read("soffice.log"));
    std::vector<std::string> args;
    for (std::string line; std::getline(log, line);) args.push_back(line);
    return args;
  };
  // A bare name, the host program's folder and the installation root above it, in any letter case.
  for (const std::string& program : {std::string("TevoPdf.exe"), Quote(dir.Win("install\\bin\\TevoPdf.exe")),
                                     Quote(dir.Win("install\\TEVODOCX.EXE"))}) {
    SCOPED_TRACE(program);
    std::filesystem::remove(dir.Host("soffice.log"));
    ASSERT_EQ(RunAndWait(program + " " + file), 0u);
    const std::vector<std::string> args = loggedArgs();
    ASSERT_EQ(args.size(), 9u) << dir.Read("soffice.log");
    const std::string url = "-env:UserInstallation=file://";
    EXPECT_EQ(args[0].rfind(url + dir.Host("tmp/quvo-office."), 0), 0u) << args[0];
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    const std::string filter = program.find("DOCX") != std::string::npos ? "docx:MS Word 2007 XML" : "pdf";
    // It reads the file under a short name and writes into a folder of its own, whose results are put beside
    // the file.
    const std::string own = args[0].substr(url.size());
    EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--norestore", "--convert-to", filter, "--outdir",
                                              own + "/converted", own + "/in/1.rtf", "profile"}));
    // The private profile is gone once the program has ended.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Host("tmp")));
  }
  // The converters take more files of the folder: one start converts them all.
  dir.Write("proj/P 2.rtf", "{\\rtf1 y}");
  std::filesystem::remove(dir.Host("soffice.log"));
  ASSERT_EQ(RunAndWait("TevoPdf.exe " + file + " " + Quote(dir.Win("proj/P 2.rtf"))), 0u);
  const std::vector<std::string> args = loggedArgs();
  ASSERT_EQ(args.size(), 10u) << dir.Read("soffice.log");
  const std::string own = args[0].substr(std::string("-env:UserInstallation=file://").size());
  EXPECT_EQ(std::vector<std::string>(args.begin() + 7, args.end()),
            (std::vector<std::string>{own + "/in/1.rtf", own + "/in/2.rtf", "profile"}));

  // Where the Linux program is missing, the error names it.
  dir.MakeFolder("nothing");
  setenv("PATH", dir.Host("nothing").c_str(), 1);
  const struct {
    std::string line;
    DWORD error;
    const char* text;
  } missing[] = {
      {"TevoPdf.exe " + file, ERROR_OFFICE_NOT_INSTALLED, "LibreOffice (soffice) ist nicht installiert"},
      {Quote(dir.Win("install\\bin\\tevodoc.exe")) + " " + file, ERROR_OPENER_NOT_INSTALLED,
       "Das Programm xdg-open, mit dem der Desktop Dateien \xF6" "ffnet, ist nicht installiert"},
  };
  for (const auto& m : missing) {
    EXPECT_EQ(Start(m.line).hProcess, nullptr) << m.line;
    EXPECT_EQ(GetLastError(), m.error) << m.line;
    char text[256] = {0};
    FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, m.error, 0, text, sizeof text,
                  nullptr);
    EXPECT_EQ(std::string(text).rfind(m.text, 0), 0u) << text;
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.Host("tmp")));
}

TEST(WinProcess, ExeNameResolvesWithoutTheExtensionInTheProgramFolder) {
  TempDir dir;
  std::filesystem::copy_file(QUVO_TEST_HELPER, dir.Host("sibling"));
  winplat::SetMainModulePathForTests(dir.Win("tragon2005.exe").c_str());
  EXPECT_EQ(RunAndWait("sibling.exe exit 7"), 7u);
  EXPECT_EQ(RunAndWait("SIBLING.EXE exit 8"), 8u);  // found ignoring case, like any file name

  // The program folder comes before the current folder: a file of the same name there is not run.
  dir.Write("project/sibling", "#!/bin/sh\nexit 99\n");
  dir.Write("project/local", "#!/bin/sh\nexit 98\n");
  std::filesystem::permissions(dir.Host("project/sibling"), std::filesystem::perms::owner_all);
  std::filesystem::permissions(dir.Host("project/local"), std::filesystem::perms::owner_all);
  ASSERT_TRUE(SetCurrentDirectory(dir.Win("project").c_str()));
  EXPECT_EQ(RunAndWait("sibling.exe exit 7"), 7u);
  EXPECT_EQ(RunAndWait("sibling exit 6"), 6u);
  EXPECT_EQ(RunAndWait("local.exe"), 98u);  // found in the current folder when the program folder lacks it
}

TEST(WinProcess, WaitTimesOutAndTerminateEndsTheChild) {
  PROCESS_INFORMATION pi = Start(Quote(kHelper) + " sleep 60000");
  ASSERT_NE(pi.hProcess, nullptr);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 20), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD code = 0;
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  ASSERT_TRUE(TerminateProcess(pi.hProcess, 9));
  EXPECT_EQ(WaitForSingleObject(pi.hThread, INFINITE), static_cast<DWORD>(WAIT_OBJECT_0));
  ASSERT_TRUE(GetExitCodeProcess(pi.hProcess, &code));
  EXPECT_EQ(code, 9u);
  EXPECT_FALSE(TerminateProcess(pi.hProcess, 1));
  EXPECT_FALSE(GetExitCodeProcess(pi.hThread, &code));  // a thread is no process
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  EXPECT_EQ(WaitForSingleObject(pi.hProcess, 0), WAIT_FAILED);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
}

TEST(WinProcess, StandardOutputRedirectsToAFileHandle) {
  TempDir dir;
  HANDLE out = CreateFile(dir.Win("out.txt").c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(out, INVALID_HANDLE_VALUE);
  STARTUPINFO si = {};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = out;
  PROCESS_INFORMATION pi;
  std::string line = "/bin/echo hello";
  ASSERT_TRUE(CreateProcess(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
  WaitForSingleObject(pi.hProcess, INFINITE);
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  CloseHandle(out);
  EXPECT_EQ(dir.Read("out.txt"), "hello\n");
}
