// New files that overwrite nothing: the name claimed first, the contents put in place of the claim.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/win/detail/fileinternal.h"
#include "platform/win/winplat_files.h"

namespace winplat {

using detail::ErrnoToWin32;
using detail::Fail;

NewHostFile::~NewHostFile() {
  const DWORD error = GetLastError();
  if (!m_temp.empty()) ::unlink(m_temp.c_str());
  if (m_claimed && StillClaimed(m_path)) ::unlink(m_path.c_str());
  SetLastError(error);
}

bool NewHostFile::Claim(const std::string& hostPath) {
  if (m_claimed || hostPath.empty() || hostPath.back() == '/') return Fail(ERROR_INVALID_NAME, false);
  // O_EXCL takes no name that exists, a link to nothing neither.
  const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) return Fail(errno == EEXIST ? ERROR_FILE_EXISTS : ErrnoToWin32(errno), false);
  struct stat st;
  const bool known = ::fstat(fd, &st) == 0;
  const int err = errno;
  ::close(fd);
  if (!known) {
    ::unlink(hostPath.c_str());
    return Fail(ErrnoToWin32(err), false);
  }
  m_path = hostPath;
  m_device = st.st_dev;
  m_inode = st.st_ino;
  m_mode = st.st_mode & 07777;
  m_claimed = true;
  return Fail(ERROR_SUCCESS, true);
}

std::string NewHostFile::Temporary() {
  if (!m_claimed) return Fail(ERROR_INVALID_FUNCTION, std::string());
  if (!m_temp.empty()) return m_temp;
  // Named as the atomic replace names its temporary files, so that a later save of the name removes one
  // that a killed process left.
  std::string temp = detail::TemporaryPattern(m_path);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(ErrnoToWin32(errno), std::string());
  const bool given = ::fchmod(fd, static_cast<mode_t>(m_mode)) == 0;
  const int err = errno;
  ::close(fd);
  if (!given) {
    ::unlink(temp.c_str());
    return Fail(ErrnoToWin32(err), std::string());
  }
  m_temp = temp;
  return Fail(ERROR_SUCCESS, m_temp);
}

bool NewHostFile::StillClaimed(const std::string& hostPath) const {
  struct stat st;
  return ::lstat(hostPath.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == m_device &&
         st.st_ino == m_inode && st.st_size == 0;
}

bool NewHostFile::Place() {
  if (!m_claimed || m_temp.empty()) return Fail(ERROR_INVALID_FUNCTION, false);
  // The exchange swaps the two names at once; what comes out under the temporary name is what stood at the
  // name, and only the claimed file may go.
  if (::renameat2(AT_FDCWD, m_temp.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE) == 0) {
    if (!StillClaimed(m_temp)) {
      m_claimed = false;
      // Given back; the new file is under the temporary name again, and is removed with it.
      if (::renameat2(AT_FDCWD, m_temp.c_str(), AT_FDCWD, m_path.c_str(), RENAME_EXCHANGE) != 0) m_temp.clear();
      return Fail(ERROR_FILE_EXISTS, false);
    }
    ::unlink(m_temp.c_str());
  } else if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP) {
    // A file system without the exchange: the claim is checked right before the rename.
    if (!StillClaimed(m_path)) {
      m_claimed = false;
      return Fail(ERROR_FILE_EXISTS, false);
    }
    if (::rename(m_temp.c_str(), m_path.c_str()) != 0) return Fail(ErrnoToWin32(errno), false);
  } else {
    return Fail(ErrnoToWin32(errno), false);
  }
  m_temp.clear();
  m_claimed = false;
  detail::SyncFolder(detail::ParentOf(m_path));
  return Fail(ERROR_SUCCESS, true);
}

}  // namespace winplat
