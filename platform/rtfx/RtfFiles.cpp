/*
 * Reads and writes files named by Windows-style paths, which ToHostPath maps to host paths.
 * ReadWholeFile accepts only regular files of at most maxBytes, retries interrupted reads and
 * leaves out empty on any failure. WriteFileReplacing writes the data to a temporary file in the
 * target's folder, syncs it, sets its mode and renames it over the target, so the target holds
 * either its old contents or all of the new ones.
 */
#include "platform/rtfx/RtfFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "platform/win/pathmap.h"

namespace rtfx {
namespace {

// Loops because write may accept fewer bytes than asked; an interrupted call is retried.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool ReadWholeFile(const char* winPath, std::string& out, size_t maxBytes) {
  out.clear();
  if (winPath == nullptr || *winPath == '\0') return false;
  const std::string host = winplat::ToHostPath(winPath);
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // The size is checked up front, and again while reading because the file may grow meanwhile.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<size_t>(st.st_size) <= maxBytes;
  if (ok) {
    char buf[65536];
    for (;;) {
      const ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0) {
        if (errno == EINTR) continue;
        ok = false;
        break;
      }
      if (n == 0) break;
      if (out.size() + static_cast<size_t>(n) > maxBytes) {
        ok = false;
        break;
      }
      out.append(buf, static_cast<size_t>(n));
    }
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

bool WriteFileReplacing(const char* winPath, const std::string& data) {
  if (winPath == nullptr || *winPath == '\0') return false;
  const std::string host = winplat::ToHostPath(winPath);
  if (host.empty() || host.back() == '/') return false;
  const size_t slash = host.rfind('/');
  const std::string dir = slash == std::string::npos ? std::string(".") : host.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? host : host.substr(slash + 1);
  // "/out/doc.rtf" gives "/out/.doc.rtf.XXXXXX", in the same folder so the rename stays on one
  // file system; "doc.rtf" gives ".doc.rtf.XXXXXX".
  std::string tmpl = (slash == std::string::npos ? std::string() : dir) + "." + base + ".XXXXXX";
  std::vector<char> name(tmpl.begin(), tmpl.end());
  name.push_back('\0');
  const int fd = ::mkstemp(name.data());
  if (fd < 0) return false;
  struct stat st {};
  // An existing target keeps its permission bits; a new one gets 0644 in place of mkstemp's 0600.
  const mode_t mode = ::stat(host.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0644;
  bool ok = WriteAll(fd, data.data(), data.size()) && ::fsync(fd) == 0 && ::fchmod(fd, mode) == 0;
  // An error from close also counts as a failure.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(name.data(), host.c_str()) == 0;
  // On any failure the temporary file is removed and the target stays as it was.
  if (!ok) ::unlink(name.data());
  return ok;
}

}  // namespace rtfx
