// Helpers of the document store tests: a private temporary folder and small file utilities.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/qxdom/qxdom.h"
#include "platform/win/pathmap.h"

// A unique folder below the temporary folder, removed with its files at the end of the test.
class TempFolder {
 public:
  TempFolder() {
    const char* base = std::getenv("TMPDIR");
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/qxdomtest.XXXXXX";
    host_ = mkdtemp(pattern.data()) ? pattern : std::string();
  }
  ~TempFolder() { RemoveTree(host_); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  std::string Host(const std::string& name) const { return host_ + "/" + name; }
  // The Windows path the store is given.
  std::string Win(const std::string& name) const { return winplat::ToWindowsPath(Host(name)); }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    if (DIR* d = opendir(host_.c_str())) {
      while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
      closedir(d);
    }
    return names;
  }

 private:
  static void RemoveTree(const std::string& path) {
    if (path.empty()) return;
    struct stat st;
    if (lstat(path.c_str(), &st) != 0) return;
    if (S_ISDIR(st.st_mode)) {
      chmod(path.c_str(), 0700);
      if (DIR* d = opendir(path.c_str())) {
        while (dirent* e = readdir(d)) {
          std::string n = e->d_name;
          if (n != "." && n != "..") RemoveTree(path + "/" + n);
        }
        closedir(d);
      }
      rmdir(path.c_str());
    } else {
      unlink(path.c_str());
    }
  }
  std::string host_;
};

inline std::string ReadHost(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline void WriteHost(const std::string& hostPath, const std::string& bytes) {
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out << bytes;
}

using Digest = std::array<BYTE, 16>;

inline Digest FingerPrint(HQXELEM e) {
  Digest d{};
  QXDOM_GetFingerPrint(e, d.data());
  return d;
}

inline std::string Str(const CString& s) { return std::string(static_cast<LPCSTR>(s)); }
