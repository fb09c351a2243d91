// New files that overwrite nothing: the contents written unnamed, the file put at its name complete.
#include <fcntl.h>
#include <stdio.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/detail/fileinternal.h"
#include "platform/win/winplat_files.h"

namespace winplat {

using detail::ErrnoToWin32;
using detail::Fail;

namespace {

// The bytes in a file of the folder that has no name yet (O_TMPFILE), linked at the name: linkat takes no
// name that anything holds and follows no link there. -1 when the file system has no unnamed files (or the
// process cannot link them), so that the caller goes another way; otherwise 0 or the errno of the failure.
int LinkUnnamedFile(const std::string& folder, const std::string& hostPath, std::string_view bytes) {
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? -1 : errno;
  int err = 0;
  if (!detail::WriteAll(fd, bytes) || ::fsync(fd) != 0) err = errno;
  if (err == 0) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, hostPath.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      err = errno;
      if (err != EEXIST && ::access(self.c_str(), F_OK) != 0) err = -1;  // no /proc to link from
    }
  }
  ::close(fd);
  return err;
}

// The bytes in a private temporary file beside the name, renamed to the name by a rename that replaces
// nothing (or, where the file system has none, linked there and removed): 0 or the errno of the failure.
int RenameTemporaryFile(const std::string& hostPath, std::string_view bytes) {
  std::string temp = detail::TemporaryPattern(hostPath);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  int err = 0;
  // Locked like a save's temporary file, so that no save of the name takes it for one left behind.
  if (::flock(fd, LOCK_EX) != 0 || !detail::WriteAll(fd, bytes) || ::fsync(fd) != 0 ||
      ::fchmod(fd, detail::NewFileMode()) != 0)
    err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0) {
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, hostPath.c_str(), RENAME_NOREPLACE) == 0) return 0;
    err = errno;
    if (err == EINVAL || err == ENOSYS || err == EOPNOTSUPP)
      err = ::link(temp.c_str(), hostPath.c_str()) == 0 ? 0 : errno;
  }
  ::unlink(temp.c_str());
  return err;
}

}  // namespace

bool CanMakeNewHostFile(const std::string& hostPath) {
  if (hostPath.empty() || hostPath.back() == '/') return Fail(ERROR_INVALID_NAME, false);
  struct stat st;
  if (::lstat(hostPath.c_str(), &st) == 0) return Fail(ERROR_FILE_EXISTS, false);
  if (errno != ENOENT) return Fail(ErrnoToWin32(errno), false);
  const std::string folder = detail::ParentOf(hostPath);
  if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Fail(ERROR_PATH_NOT_FOUND, false);
  if (::access(folder.c_str(), W_OK | X_OK) != 0) return Fail(ErrnoToWin32(errno), false);
  return Fail(ERROR_SUCCESS, true);
}

bool MakeNewHostFile(const std::string& hostPath, std::string_view bytes) {
  if (hostPath.empty() || hostPath.back() == '/') return Fail(ERROR_INVALID_NAME, false);
  if (DWORD hook = detail::TakeOpenFailure(hostPath)) return Fail(hook, false);
  const std::string folder = detail::ParentOf(hostPath);
  int err = LinkUnnamedFile(folder, hostPath, bytes);
  if (err < 0) err = RenameTemporaryFile(hostPath, bytes);
  if (err == EEXIST) return Fail(ERROR_FILE_EXISTS, false);
  if (err != 0) return Fail(ErrnoToWin32(err), false);
  detail::SyncFolder(folder);
  return Fail(ERROR_SUCCESS, true);
}

}  // namespace winplat
