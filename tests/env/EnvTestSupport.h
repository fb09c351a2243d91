// Test support of the env library: a private temporary folder per test and a private registry store.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/mfc/afx.h"
#include "platform/win/windows.h"
#include "platform/win/winplat.h"

namespace envtest {

// A fresh folder below the temporary folder, removed with everything in it (links are not followed).
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/quvo_env_XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    m_host = pattern;
    m_win = winplat::ToWindowsPath(m_host).c_str();
  }
  ~TempFolder() {
    std::error_code error;
    std::filesystem::remove_all(m_host, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::string& Host() const { return m_host; }
  const CString& Win() const { return m_win; }
  // A path below the folder; `relative` uses backslashes.
  std::string Host(const std::string& relative) const {
    std::string path = m_host + "/" + relative;
    for (char& c : path)
      if (c == '\\') c = '/';
    return path;
  }
  CString Win(const char* relative) const { return m_win + "\\" + relative; }

  void Write(const std::string& relative, const std::string& content) const {
    std::filesystem::path path(Host(relative));
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
  }
  std::string Read(const std::string& relative) const {
    std::ifstream in(Host(relative), std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
  }
  bool Exists(const std::string& relative) const {
    std::error_code error;
    return std::filesystem::exists(std::filesystem::symlink_status(Host(relative), error));
  }
  void MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }

 private:
  std::string m_host;
  CString m_win;
};

// Every test gets its own temporary folder, registry store and message box log; the hooks of the
// platform layer are reset afterwards.
class EnvTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_previousDir = std::filesystem::current_path();
    std::string registry = m_temp.Host("registry.reg");
    setenv("QUVO_REGISTRY_FILE", registry.c_str(), 1);
    winplat::ResetRegistryForTests(registry.c_str());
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
    winplat::ResetRegistryForTests(nullptr);
  }

  TempFolder m_temp;
  std::filesystem::path m_previousDir;
};

}  // namespace envtest
