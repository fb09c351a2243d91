// The shared test environment (tests/support/TestEnvironment.h) puts back what a test changed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/win/windows.h"
#include "platform/win/winplat.h"
#include "tests/platform/win/testdir.h"
#include "tests/support/TestEnvironment.h"

namespace {

TEST(TestStateRestorer, PutsBackWhatATestLeftChanged) {
  TempDir dir;
  dir.Write("locked.txt", "x");
  dir.MakeFolder("gone");
  setenv("QUVO_RESTORER_KEPT", "before", 1);
  unsetenv("QUVO_RESTORER_ADDED");
  const std::filesystem::path startDir = std::filesystem::current_path();
  const std::string registryFile = winplat::RegistryFilePath();
  char realProgram[MAX_PATH];
  ASSERT_GT(GetModuleFileName(nullptr, realProgram, sizeof realProgram), 0u);

  quvotest::TestStateRestorer restorer;
  const testing::TestInfo& info = *testing::UnitTest::GetInstance()->current_test_info();
  restorer.OnTestStart(info);

  // What a test that stops half-way may leave behind; its current folder has been removed.
  ASSERT_TRUE(SetCurrentDirectory(dir.Win("gone").c_str()));
  std::filesystem::remove(dir.Host("gone"));
  setenv("QUVO_RESTORER_KEPT", "after", 1);
  setenv("QUVO_RESTORER_ADDED", "new", 1);
  winplat::FailOpenForTests(dir.Win("locked.txt").c_str(), ERROR_ACCESS_DENIED, -1);
  winplat::SetClockForTests(0);
  winplat::SetSpecialFolderForTests(CSIDL_PERSONAL, dir.Win("docs").c_str());
  winplat::SetMainModulePathForTests(dir.Win("bin\\tragon2005.exe").c_str());
  winplat::RegisterStringResource(64000, "left over");
  winplat::ResetRegistryForTests(dir.Host("other.reg").c_str());
  winplat::SetMessageBoxEcho(false);
  MessageBox(nullptr, "left over", "Quvo", MB_OK);
  winplat::PushMessageBoxAnswer(IDNO);

  restorer.OnTestEnd(info);

  EXPECT_EQ(std::filesystem::current_path(), startDir);
  ASSERT_NE(std::getenv("QUVO_RESTORER_KEPT"), nullptr);
  EXPECT_STREQ(std::getenv("QUVO_RESTORER_KEPT"), "before");
  EXPECT_EQ(std::getenv("QUVO_RESTORER_ADDED"), nullptr);
  FILE* f = winplat::OpenFile(dir.Win("locked.txt").c_str(), "r");
  EXPECT_NE(f, nullptr);
  if (f) std::fclose(f);
  EXPECT_FALSE(winplat::IsClockFakeForTests());
  char path[MAX_PATH];
  SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, path);
  EXPECT_NE(std::string(path), dir.Win("docs"));
  ASSERT_GT(GetModuleFileName(nullptr, path, sizeof path), 0u);
  EXPECT_STREQ(path, realProgram);
  EXPECT_EQ(LoadString(nullptr, 64000, path, sizeof path), 0);
  EXPECT_EQ(winplat::RegistryFilePath(), registryFile);
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
  winplat::SetMessageBoxEcho(false);
  EXPECT_EQ(MessageBox(nullptr, "Weiter?", "Quvo", MB_YESNO), IDYES);  // no scripted answer is left
}

}  // namespace
