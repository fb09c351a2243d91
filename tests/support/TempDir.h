// A private temporary folder per test and whole-file helpers for host paths.
#pragma once

#include <string>
#include <vector>

namespace quvotest {

// The bytes of a host file; empty when it cannot be read.
std::string ReadHostFile(const std::string& hostPath);
// Creates or truncates a host file with the bytes.
void WriteHostFile(const std::string& hostPath, const std::string& bytes);

// A fresh folder (mkdtemp) below $TMPDIR or /tmp, removed with everything in it at the end: read-only
// entries too, links removed without being followed. Relative names may use '\' or '/'.
class TempDir {
 public:
  explicit TempDir(const std::string& prefix = "quvo");  // throws std::runtime_error when none can be made
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Host() const { return host_; }
  std::string Host(const std::string& relative) const;
  // Windows paths (platform/win/pathmap.h) of the folder and of a name below it.
  std::string Win() const;
  std::string Win(const std::string& relative) const;

  // Writes a file below the folder, creating missing folders on the way.
  void Write(const std::string& relative, const std::string& bytes) const;
  std::string Read(const std::string& relative) const;
  // Whether the entry exists (a link counts, even one to nothing).
  bool Exists(const std::string& relative) const;
  void MakeFolder(const std::string& relative) const;
  // The names in the folder itself, sorted.
  std::vector<std::string> Names() const;

 private:
  std::string host_;
};

}  // namespace quvotest
