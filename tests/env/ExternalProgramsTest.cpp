#include "env/ExternalPrograms.h"

#include <string>

#include "EnvTestSupport.h"
#include "platform/mfc/AfxMsgBox.h"

namespace {

// Command line of the helper program: it exits with `code` after `sleepMs`.
std::string HelperCommand(int code, int sleepMs = 0, const std::string& padding = std::string()) {
  std::string line = winplat::QuoteCommandLineArgument(winplat::ToWindowsPath(ENV_TEST_HELPER)) + " " +
                     std::to_string(code) + " " + std::to_string(sleepMs);
  if (!padding.empty()) line += " " + padding;
  return line;
}

// Boxes carry the application's title, which the module sets when it is loaded.
class ExternalProgramsTest : public envtest::EnvTest {
 protected:
  void SetUp() override {
    EnvTest::SetUp();
    AfxSetAppName("QX-Quvo");
  }
  void TearDown() override { AfxSetAppName(nullptr); }

  void ExpectOneErrorBox(const char* textStart) {
    auto boxes = winplat::GetMessageBoxLog();
    ASSERT_EQ(1u, boxes.size());
    EXPECT_EQ("QX-Quvo", boxes[0].caption);
    EXPECT_EQ(0u, boxes[0].text.rfind(textStart, 0)) << boxes[0].text;
    EXPECT_EQ(static_cast<UINT>(MB_ICONINFORMATION), boxes[0].type & MB_ICONMASK);
    winplat::ClearMessageBoxLog();
  }
};

TEST_F(ExternalProgramsTest, MissingProgramShowsTheSystemTextInTheUsersLanguageUnderTheApplicationsTitle) {
  const CString missing = m_temp.Win("nothing\\TevoPdf.exe");
  EXPECT_FALSE(RunProcess(missing + " a b", SW_SHOWNORMAL));
  ExpectOneErrorBox("Das System kann die angegebene Datei nicht finden.");
  EXPECT_EQ(0u, RunProcessAndWait(missing, SW_SHOWNORMAL));
  ExpectOneErrorBox("Das System kann die angegebene Datei nicht finden.");
  CExecProg program(missing, TRUE, 10);
  EXPECT_EQ(0, program.Run());
  ExpectOneErrorBox("Das System kann die angegebene Datei nicht finden.");

  // A sibling program of the installation whose Linux stand-in is missing: the text names the program.
  m_temp.Write("out.rtf", "{\\rtf1 x}");
  m_temp.MakeFolder("empty");
  setenv("PATH", m_temp.Host("empty").c_str(), 1);
  EXPECT_EQ(0u, RunProcessAndWait(CString("TevoPdf.exe \"") + m_temp.Win("out.rtf") + "\"", SW_SHOWNORMAL));
  ExpectOneErrorBox("LibreOffice (soffice) ist nicht installiert");
}

TEST_F(ExternalProgramsTest, RunProcessAndWaitReturnsTheExitCode) {
  for (int code : {0, 3, 77}) EXPECT_EQ(static_cast<DWORD>(code), RunProcessAndWait(HelperCommand(code).c_str(), SW_SHOWNORMAL));
  EXPECT_TRUE(RunProcess(HelperCommand(0).c_str(), SW_HIDE));
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
}

TEST_F(ExternalProgramsTest, LongCommandLinesAreStartedWholeUpToTheSystemLimit) {
  std::string line = HelperCommand(5, 0, std::string(400, 'p'));
  ASSERT_GT(line.size(), 260u);
  EXPECT_EQ(5u, RunProcessAndWait(line.c_str(), SW_SHOWNORMAL));
  std::string tooLong = HelperCommand(5, 0, std::string(kMaxCommandLineLength, 'p'));
  EXPECT_EQ(0u, RunProcessAndWait(tooLong.c_str(), SW_SHOWNORMAL));
  ExpectOneErrorBox("Der Dateiname oder die Erweiterung ist zu lang.");
}

class CountingProgram : public CExecProg {
 public:
  using CExecProg::CExecProg;
  void OnWaiting() override { ++waiting; }
  void OnFinished() override { ++finished; }
  int waiting = 0;
  int finished = 0;
};

TEST_F(ExternalProgramsTest, ExecProgReturnsWhenAProgramWithoutWindowsEnds) {
  CountingProgram waited(HelperCommand(0, 50).c_str(), TRUE, 5);
  EXPECT_EQ(1, waited.Run());
  EXPECT_EQ(1, waited.finished);
  CArray<HWND, HWND> windows;
  waited.GetWindows(windows);
  EXPECT_EQ(0, windows.GetSize());
  EXPECT_FALSE(waited.IsAnyWindowAlive());

  CountingProgram notWaited(HelperCommand(2).c_str(), FALSE, 5);
  EXPECT_EQ(1, notWaited.Run());
  EXPECT_EQ(0, notWaited.finished);
  EXPECT_EQ(0, notWaited.waiting);
}

}  // namespace
