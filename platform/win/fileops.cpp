// Operations on names: delete, move, copy, folders and attributes.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/win/codepage.h"
#include "platform/win/fileapi.h"
#include "platform/win/detail/fileinternal.h"
#include "platform/win/pathmap.h"

using namespace winplat::detail;

namespace winplat::detail {

bool MakeHostFolders(const std::string& hostFolder, mode_t mode) {
  for (size_t i = 1; i <= hostFolder.size(); ++i) {
    if (i < hostFolder.size() && hostFolder[i] != '/') continue;
    std::string dir = hostFolder.substr(0, i);
    if (mkdir(dir.c_str(), mode) != 0 && errno != EEXIST) return false;
  }
  return true;
}

}  // namespace winplat::detail

namespace {

// Maps a path for a function that needs it; on failure sets the last error and returns empty.
std::string MapOrFail(LPCSTR winPath) {
  if (!winPath) return Fail(ERROR_INVALID_PARAMETER, std::string());
  DWORD err = 0;
  std::string host = winplat::ToHostPath(winPath, &err);
  if (host.empty()) SetLastError(err);
  return host;
}

bool IsReadOnlyFile(const FileInfo& info) { return !info.isDir && !(info.mode & S_IWUSR); }

// Copies the `size` bytes of an open file into another; the Win32 code of a failure, or 0. A file that reads
// longer than its size said (a file of the proc file system, whose size is 0) is refused with
// ERROR_INVALID_DATA after its size is copied, as the whole-file read refuses it.
DWORD CopyContents(int in, int out, size_t size) {
  char buf[65536];
  for (size_t copied = 0;;) {
    const bool full = copied == size;
    ssize_t n = read(in, buf, full ? 1 : std::min(sizeof buf, size - copied));
    if (n < 0) {
      if (errno == EINTR) continue;
      return ErrnoToWin32(errno);
    }
    if (n == 0) return 0;
    if (full) return ERROR_INVALID_DATA;
    copied += static_cast<size_t>(n);
    for (ssize_t done = 0; done < n;) {
      ssize_t w = write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return ErrnoToWin32(errno);
      }
      done += w;
    }
  }
}

// Copies one file on host paths; the Win32 code of a failure, or 0.
DWORD CopyHostFile(const std::string& from, const std::string& to, bool failIfExists) {
  FileInfo src;
  if (!QueryFileInfo(from, WinNameOf(from), src)) return errno == ENOENT ? MissingPathError(from) : ErrnoToWin32(errno);
  if (!S_ISREG(src.mode)) return ERROR_ACCESS_DENIED;  // a folder, FIFO, device or socket
  FileInfo dst;
  const bool dstExists = QueryFileInfo(to, WinNameOf(to), dst);
  if (dstExists) {
    if (failIfExists) return ERROR_FILE_EXISTS;
    if (!S_ISREG(dst.mode) || IsReadOnlyFile(dst)) return ERROR_ACCESS_DENIED;
    if (dst.dev == src.dev && dst.ino == src.ino) return ERROR_SHARING_VIOLATION;
  }
  int in = OpenRegularFile(from, O_RDONLY);
  if (in < 0) return ErrnoToWin32(errno);
  struct stat st;
  if (fstat(in, &st) != 0 || !ShareAcquire(st.st_dev, st.st_ino, GENERIC_READ, FILE_SHARE_READ)) {
    close(in);
    return ERROR_SHARING_VIOLATION;
  }
  int flags = O_WRONLY | O_CREAT | (failIfExists ? O_EXCL : 0);
  int out = OpenRegularFile(to, flags, 0666);
  DWORD result = 0;
  if (out < 0) {
    result = errno == EEXIST ? ERROR_FILE_EXISTS : errno == ENOENT ? MissingPathError(to) : ErrnoToWin32(errno);
  } else {
    struct stat ost;
    if (fstat(out, &ost) != 0 || !ShareAcquire(ost.st_dev, ost.st_ino, GENERIC_WRITE, 0)) {
      result = ERROR_SHARING_VIOLATION;
    } else {
      result = ftruncate(out, 0) != 0 ? ErrnoToWin32(errno) : CopyContents(in, out, static_cast<size_t>(st.st_size));
      if (!result) {
        timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
        fchmod(out, st.st_mode & 07777);
      }
      ShareRelease(ost.st_dev, ost.st_ino, GENERIC_WRITE, 0);
    }
    if (close(out) != 0 && !result) result = ErrnoToWin32(errno);
  }
  ShareRelease(st.st_dev, st.st_ino, GENERIC_READ, FILE_SHARE_READ);
  close(in);
  return result;
}

}  // namespace

BOOL DeleteFile(LPCSTR lpFileName) {
  std::string host = MapOrFail(lpFileName);
  if (host.empty()) return FALSE;
  FileInfo info;
  if (!QueryFileInfo(host, WinNameOf(host), info))
    return Fail(errno == ENOENT ? MissingPathError(host) : ErrnoToWin32(errno), FALSE);
  if (info.isDir && !info.isLink) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (!info.isLink && IsReadOnlyFile(info)) return Fail(ERROR_ACCESS_DENIED, FALSE);
  if (!ShareAllowsDelete(host)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
  if (unlink(host.c_str()) != 0) return Fail(ErrnoToWin32(errno), FALSE);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
  if (!lpNewFileName || (dwFlags & MOVEFILE_DELAY_UNTIL_REBOOT)) {
    if (!lpExistingFileName) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    return Fail(lpNewFileName ? ERROR_NOT_SUPPORTED : ERROR_INVALID_PARAMETER, FALSE);
  }
  std::string from = MapOrFail(lpExistingFileName);
  if (from.empty()) return FALSE;
  FileInfo src;
  if (!QueryFileInfo(from, WinNameOf(from), src))
    return Fail(errno == ENOENT ? MissingPathError(from) : ErrnoToWin32(errno), FALSE);
  std::string to = MapOrFail(lpNewFileName);
  if (to.empty()) return FALSE;
  FileInfo dst;
  bool dstExists = QueryFileInfo(to, WinNameOf(to), dst);
  if (dstExists && dst.dev == src.dev && dst.ino == src.ino) {
    // The same entry found ignoring case: a change of case only, to the name as written.
    std::string full = winplat::FullWindowsPath(lpNewFileName);
    to = ParentOf(to) + "/" + winplat::Cp1252ToUtf8(full.substr(full.find_last_of('\\') + 1));
    if (to == from) return Fail(ERROR_SUCCESS, TRUE);
    dstExists = false;
  }
  if (!ShareAllowsDelete(from)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
  if (dstExists) {
    if (!(dwFlags & MOVEFILE_REPLACE_EXISTING)) return Fail(ERROR_ALREADY_EXISTS, FALSE);
    if (dst.isDir || src.isDir || IsReadOnlyFile(dst)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (!ShareAllowsDelete(to)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
  }
  int r = dstExists ? rename(from.c_str(), to.c_str())
                    : renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
  if (r == 0) {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
  }
  int e = errno;
  if (e == EEXIST) return Fail(ERROR_ALREADY_EXISTS, FALSE);
  if (e == ENOENT) return Fail(MissingPathError(to), FALSE);
  if (e != EXDEV) return Fail(ErrnoToWin32(e), FALSE);
  // Another file system: files move by copy and delete when allowed; folders do not move.
  if (!(dwFlags & MOVEFILE_COPY_ALLOWED) || src.isDir) return Fail(ERROR_NOT_SAME_DEVICE, FALSE);
  if (DWORD err = CopyHostFile(from, to, !dstExists)) return Fail(err, FALSE);
  if (unlink(from.c_str()) != 0) return Fail(ErrnoToWin32(errno), FALSE);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL MoveFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName) {
  return MoveFileEx(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFile(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, BOOL bFailIfExists) {
  std::string from = MapOrFail(lpExistingFileName);
  if (from.empty()) return FALSE;
  std::string to = MapOrFail(lpNewFileName);
  if (to.empty()) return FALSE;
  if (DWORD err = CopyHostFile(from, to, bFailIfExists)) return Fail(err, FALSE);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL CreateDirectory(LPCSTR lpPathName, LPSECURITY_ATTRIBUTES) {
  std::string host = MapOrFail(lpPathName);
  if (host.empty()) return FALSE;
  if (mkdir(host.c_str(), 0777) != 0) {
    int e = errno;
    if (e == EEXIST) return Fail(ERROR_ALREADY_EXISTS, FALSE);
    if (e == ENOENT || e == ENOTDIR) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    return Fail(ErrnoToWin32(e), FALSE);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL RemoveDirectory(LPCSTR lpPathName) {
  std::string host = MapOrFail(lpPathName);
  if (host.empty()) return FALSE;
  FileInfo info;
  if (!QueryFileInfo(host, WinNameOf(host), info))
    return Fail(errno == ENOENT ? MissingPathError(host) : ErrnoToWin32(errno), FALSE);
  if (!info.isDir) return Fail(ERROR_DIRECTORY, FALSE);
  if (!ShareAllowsDelete(host)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
  int r = info.isLink ? unlink(host.c_str()) : rmdir(host.c_str());
  if (r != 0) {
    int e = errno;
    return Fail(e == ENOTEMPTY || e == EEXIST ? ERROR_DIR_NOT_EMPTY : ErrnoToWin32(e), FALSE);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

DWORD GetFileAttributes(LPCSTR lpFileName) {
  std::string host = MapOrFail(lpFileName);
  if (host.empty()) return INVALID_FILE_ATTRIBUTES;
  FileInfo info;
  if (!QueryFileInfo(host, WinNameOf(host), info))
    return Fail(errno == ENOENT ? MissingPathError(host) : ErrnoToWin32(errno), INVALID_FILE_ATTRIBUTES);
  SetLastError(ERROR_SUCCESS);
  return info.attributes;
}

BOOL GetFileAttributesEx(LPCSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
  if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) return Fail(ERROR_INVALID_PARAMETER, FALSE);
  std::string host = MapOrFail(lpFileName);
  if (host.empty()) return FALSE;
  FileInfo info;
  if (!QueryFileInfo(host, WinNameOf(host), info))
    return Fail(errno == ENOENT ? MissingPathError(host) : ErrnoToWin32(errno), FALSE);
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
  data->dwFileAttributes = info.attributes;
  data->ftCreationTime = info.creation;
  data->ftLastAccessTime = info.access;
  data->ftLastWriteTime = info.write;
  data->nFileSizeHigh = static_cast<DWORD>(info.size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(info.size & 0xFFFFFFFF);
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}

BOOL SetFileAttributes(LPCSTR lpFileName, DWORD dwFileAttributes) {
  std::string host = MapOrFail(lpFileName);
  if (host.empty()) return FALSE;
  struct stat st;
  if (stat(host.c_str(), &st) != 0) return Fail(errno == ENOENT ? MissingPathError(host) : ErrnoToWin32(errno), FALSE);
  if (!S_ISDIR(st.st_mode)) {
    mode_t mode = st.st_mode & 07777;
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
      mode &= ~static_cast<mode_t>(0222);
    else
      mode |= S_IWUSR;
    if (mode != (st.st_mode & 07777) && chmod(host.c_str(), mode) != 0) return Fail(ErrnoToWin32(errno), FALSE);
  }
  SetLastError(ERROR_SUCCESS);
  return TRUE;
}
