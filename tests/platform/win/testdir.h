// A private temporary folder per test, removed at the end.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/win/pathmap.h"

class TempDir {
 public:
  TempDir() {
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/quvo-win-XXXXXX";
    host_ = mkdtemp(templ.data()) ? templ : std::string();
  }
  ~TempDir() {
    std::error_code ec;
    // Read-only files do not stop the clean-up.
    for (auto& e : std::filesystem::recursive_directory_iterator(host_, ec))
      std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(host_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& host() const { return host_; }
  // Windows path of the folder, or of a name inside it ("a\\b.txt").
  std::string win(const std::string& name = "") const {
    std::string w = winplat::ToWindowsPath(host_);
    return name.empty() ? w : w + "\\" + name;
  }
  std::string hostOf(const std::string& rel) const { return host_ + "/" + rel; }
  void write(const std::string& rel, const std::string& content) const {
    std::ofstream(hostOf(rel), std::ios::binary) << content;
  }
  std::string read(const std::string& rel) const {
    std::ifstream in(hostOf(rel), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

 private:
  std::string host_;
};

// A u8"..." literal as the bytes of a std::string.
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
