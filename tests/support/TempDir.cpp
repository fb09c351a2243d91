#include "tests/support/TempDir.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/win/pathmap.h"

namespace quvotest {

namespace {

// Removes a tree without following links; folders are made writable first so that read-only ones go too.
void RemoveTree(const std::string& path) {
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return;
  if (!S_ISDIR(st.st_mode)) {
    unlink(path.c_str());
    return;
  }
  chmod(path.c_str(), 0700);
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") RemoveTree(path + "/" + name);
    }
    closedir(d);
  }
  rmdir(path.c_str());
}

}  // namespace

std::string ReadHostFile(const std::string& hostPath) {
  std::ifstream in(hostPath, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHostFile(const std::string& hostPath, const std::string& bytes) {
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TempDir::TempDir(const std::string& prefix) {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/" + prefix + "-XXXXXX";
  if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder: " + pattern);
  host_ = pattern;
}

TempDir::~TempDir() { RemoveTree(host_); }

std::string TempDir::Host(const std::string& relative) const {
  std::string path = host_ + "/" + relative;
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string TempDir::Win() const { return winplat::ToWindowsPath(host_); }

std::string TempDir::Win(const std::string& relative) const { return Win() + "\\" + relative; }

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
  std::filesystem::path path(Host(relative));
  std::filesystem::create_directories(path.parent_path());
  WriteHostFile(path.string(), bytes);
}

std::string TempDir::Read(const std::string& relative) const { return ReadHostFile(Host(relative)); }

bool TempDir::Exists(const std::string& relative) const {
  struct stat st;
  return lstat(Host(relative).c_str(), &st) == 0;
}

void TempDir::MakeFolder(const std::string& relative) const { std::filesystem::create_directories(Host(relative)); }

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  if (DIR* d = opendir(host_.c_str())) {
    while (dirent* e = readdir(d)) {
      std::string name = e->d_name;
      if (name != "." && name != "..") names.push_back(name);
    }
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace quvotest
