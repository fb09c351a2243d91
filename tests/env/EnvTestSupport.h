// Test support of the env library: a private temporary folder per test and a private registry store.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/mfc/afx.h"
#include "platform/win/windows.h"
#include "platform/win/winplat.h"
#include "tests/support/RegistryFile.h"
#include "tests/support/TempDir.h"

namespace envtest {

// A fresh folder below the temporary folder, removed with everything in it (links are not followed); its
// Windows paths as the class library's text.
class TempFolder : public quvotest::TempDir {
 public:
  TempFolder() : TempDir("quvo_env") {}
  CString Win() const { return CString(TempDir::Win().c_str()); }
  CString Win(const char* relative) const { return CString(TempDir::Win(relative).c_str()); }
};

// Every test gets its own temporary folder, registry store and message box log; the hooks of the
// platform layer are reset afterwards.
class EnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previousDir = std::filesystem::current_path();
    winplat::SetMessageBoxEcho(false);
    winplat::ClearMessageBoxLog();
    winplat::ClearMessageBoxAnswers();
  }
  void TearDown() override {
    std::error_code error;
    std::filesystem::current_path(m_previousDir, error);
    winplat::ResetClockForTests();
    winplat::ClearSpecialFoldersForTests();
    winplat::SetMainModulePathForTests(nullptr);
    winplat::ClearOpenFailuresForTests();
    winplat::ClearMessageBoxLog();
  }

  TempFolder m_temp;
  quvotest::RegistryFile m_registry{m_temp.Host("registry.reg")};
  std::filesystem::path m_previousDir;
};

}  // namespace envtest
