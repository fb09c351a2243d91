// Shared parts of the file functions (internal to the platform layer).
#pragma once

#include <sys/types.h>

#include <ctime>
#include <string>
#include <string_view>

#include "platform/win/detail/handletable.h"
#include "platform/win/windef.h"

namespace winplat::detail {

struct FileInfo {
  DWORD attributes = 0;
  ULONGLONG size = 0;
  FILETIME creation{}, access{}, write{};
  mode_t mode = 0;  // of the target when the entry is a link
  dev_t dev = 0;
  ino_t ino = 0;
  bool isDir = false;
  bool isLink = false;
};

FILETIME ToFileTime(int64_t sec, int64_t nsec);
ULONGLONG FileTimeValue(const FILETIME& ft);
FILETIME MakeFileTime(ULONGLONG value);
// FILETIME -> Unix time (negative seconds before 1970).
timespec ToTimespec(const FILETIME& ft);

// Attributes and times of a host path (links followed for everything but the REPARSE_POINT bit). `winName`
// is the code page 1252 name used for the hidden bit. False with errno set when the entry does not exist.
bool QueryFileInfo(const std::string& hostPath, const std::string& winName, FileInfo& info);
bool QueryFileInfoFd(int fd, FileInfo& info);

// The Win32 code for a missing path: ERROR_PATH_NOT_FOUND when the parent folder is missing too.
DWORD MissingPathError(const std::string& hostPath);
// The final component of a host path as code page 1252 text.
std::string WinNameOf(const std::string& hostPath);
std::string ParentOf(const std::string& hostPath);
// The mkostemp pattern of a save's temporary file beside a host path (".<base>.XXXXXX", of a long name's base
// only its first 48 bytes, so that the temporary name stays within the name limit): the name the atomic
// replace writes to and removes, once its writer is gone, on a later save of the same name.
std::string TemporaryPattern(const std::string& hostPath);
// The permissions of a new file: 0666 less the process's umask.
mode_t NewFileMode();
// Writes all bytes to the descriptor (EINTR retried); false with errno.
bool WriteAll(int fd, std::string_view bytes);
// Flushes a folder's entries to disk (after a rename in it).
void SyncFolder(const std::string& hostFolder);
// Creates a host folder and its missing parents with the given mode; false when one cannot be made.
bool MakeHostFolders(const std::string& hostFolder, mode_t mode);

// Share modes between handles of this process.
bool WantsRead(DWORD access);
bool WantsWrite(DWORD access);
bool WantsDelete(DWORD access);
// Registers an open; false (ERROR_SHARING_VIOLATION) when an open handle forbids it.
bool ShareAcquire(dev_t dev, ino_t ino, DWORD access, DWORD share);
void ShareRelease(dev_t dev, ino_t ino, DWORD access, DWORD share);
// Whether the file may be deleted or renamed now (every open handle shares delete).
bool ShareAllowsDelete(const std::string& hostPath);

// open(2) of a host path (close-on-exec added) that opens only a regular file and never blocks: a FIFO,
// device, socket or folder is refused with EACCES (ERROR_ACCESS_DENIED), found by stat before the open and
// by fstat after it, the open being made with O_NONBLOCK until the file is known to be regular. -1 with
// errno on failure.
int OpenRegularFile(const std::string& hostPath, int flags, mode_t mode = 0);

// Test hook: the error an open of this host path must fail with, or 0.
DWORD TakeOpenFailure(const std::string& hostPath);

class FileObject : public KernelObject {
 public:
  ~FileObject() override;
  int fd = -1;
  std::string hostPath;
  DWORD access = 0;
  DWORD share = 0;
  dev_t dev = 0;
  ino_t ino = 0;
  bool shared = false;  // registered in the share table
  bool deleteOnClose = false;
  bool isDir = false;
};

}  // namespace winplat::detail
