// A registry store of the test's own: the store reads and writes a private file, never the user's.
#pragma once

#include <string>

namespace quvotest {

// Points QUVO_REGISTRY_FILE and the store's test hook at the file for its lifetime; afterwards the variable is
// as before and the store forgets the file.
class RegistryFile {
 public:
  explicit RegistryFile(std::string hostPath);
  ~RegistryFile();
  RegistryFile(const RegistryFile&) = delete;
  RegistryFile& operator=(const RegistryFile&) = delete;

  const std::string& Path() const { return path_; }
  // The store forgets what it holds and loads the file again, as another process would see it.
  void Reopen() const;

 private:
  std::string path_;
  bool hadVariable_ = false;
  std::string previousVariable_;
};

}  // namespace quvotest
