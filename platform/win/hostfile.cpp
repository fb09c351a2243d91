// The host-file boundary: whole-file reads, atomic replaces and files served from memory.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iterator>
#include <mutex>
#include <unordered_map>

#include "platform/win/detail/fileinternal.h"
#include "platform/win/detail/handletable.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_memory.h"

namespace winplat {
namespace {

using detail::Fail;

// A temporary file of a save is taken for left behind when no writer holds its lock and it has not been
// written to for this long (the lock is taken right after the file is made).
constexpr time_t kStaleTempSeconds = 10;
constexpr size_t kTempSuffixLength = 7;  // "." and the six characters mkostemp fills in
// A temporary name holds at most this much of the target's name: it stays short whatever the name's length.
constexpr size_t kTempBaseLength = 48;

struct MemoryFile {
  std::string bytes;
  long long generation = 0;  // counts the replaces: the file's modification time
};

struct MemoryFiles {
  std::mutex mutex;
  std::atomic<bool> any{false};
  long long generation = 0;
  std::unordered_map<std::string, MemoryFile> files;
};

MemoryFiles& Memory() {
  static MemoryFiles* m = new MemoryFiles;
  return *m;
}

bool ReadMemoryFile(const std::string& hostPath, std::string& out) {
  MemoryFiles& m = Memory();
  if (!m.any.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> lock(m.mutex);
  auto it = m.files.find(hostPath);
  if (it == m.files.end()) return false;
  out = it->second.bytes;
  return true;
}

bool ReplaceMemoryFile(const std::string& hostPath, std::string_view bytes) {
  MemoryFiles& m = Memory();
  if (!m.any.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> lock(m.mutex);
  auto it = m.files.find(hostPath);
  if (it == m.files.end()) return false;
  it->second.bytes.assign(bytes.data(), bytes.size());
  it->second.generation = ++m.generation;
  return true;
}

DWORD OpenError(const std::string& hostPath, int err) {
  return err == ENOENT ? detail::MissingPathError(hostPath) : detail::ErrnoToWin32(err);
}

}  // namespace

// The permissions of a new file: 0666 less the process's umask, read without changing it (umask() would
// race with other threads).
mode_t detail::NewFileMode() {
  mode_t mask = 022;
  if (FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f))
      if (std::strncmp(line, "Umask:", 6) == 0) {
        mask = static_cast<mode_t>(std::strtoul(line + 6, nullptr, 8));
        break;
      }
    std::fclose(f);
  }
  return 0666 & ~mask;
}

bool detail::WriteAll(int fd, std::string_view bytes) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
  return true;
}

namespace {

// Removes the temporary files of saves of the target (detail::TemporaryPattern) that no save is writing any
// more.
void RemoveStaleTemporaries(const std::string& folder, const std::string& target) {
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  // ".<base>.", the pattern's name without the six characters mkostemp fills in.
  std::string prefix = detail::TemporaryPattern(target);
  prefix = prefix.substr(prefix.rfind('/') + 1);
  prefix.resize(prefix.size() - (kTempSuffixLength - 1));
  const time_t now = std::time(nullptr);
  const int dfd = ::dirfd(dir);
  while (const dirent* e = ::readdir(dir)) {
    const size_t len = std::strlen(e->d_name);
    if (len != prefix.size() + kTempSuffixLength - 1 || std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0)
      continue;
    const int fd = ::openat(dfd, e->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && now - st.st_mtime >= kStaleTempSeconds &&
        ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(dfd, e->d_name, 0);
    ::close(fd);
  }
  ::closedir(dir);
}

// Whether the regular file already holds exactly the bytes.
bool HoldsBytes(const std::string& hostPath, std::string_view bytes) {
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  char buf[16384];
  size_t done = 0;
  bool same = true;
  for (;;) {
    const ssize_t n = ::read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      same = n == 0 && done == bytes.size();
      break;
    }
    const size_t got = static_cast<size_t>(n);
    if (got > bytes.size() - done || std::memcmp(buf, bytes.data() + done, got) != 0) {
      same = false;
      break;
    }
    done += got;
  }
  ::close(fd);
  return same;
}

}  // namespace

std::string detail::TemporaryPattern(const std::string& hostPath) {
  const size_t slash = hostPath.rfind('/');
  std::string base = hostPath.substr(slash + 1);
  if (base.size() > kTempBaseLength) {
    size_t cut = kTempBaseLength;
    while (cut > 0 && (static_cast<unsigned char>(base[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    base.resize(cut);
  }
  return hostPath.substr(0, slash + 1) + "." + base + ".XXXXXX";
}

void detail::SyncFolder(const std::string& hostFolder) {
  const int dfd = ::open(hostFolder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

int detail::OpenRegularFile(const std::string& hostPath, int flags, mode_t mode) {
  struct stat st;
  if (::stat(hostPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = EACCES;
    return -1;
  }
  // Between the stat and the open the name may come to stand for something else.
  const int fd = ::open(hostPath.c_str(), flags | O_CLOEXEC | O_NONBLOCK, mode);
  if (fd < 0) {
    if (errno == ENXIO || errno == EISDIR) errno = EACCES;  // a FIFO without a reader, a folder
    return -1;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    errno = EACCES;
    return -1;
  }
  if (!(flags & O_NONBLOCK)) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

static_assert([] {
  for (size_t i = 0; i < std::size(kFileKindLimits); ++i)
    if (static_cast<size_t>(kFileKindLimits[i].kind) != i) return false;
  return true;
}(), "kFileKindLimits lists the kinds in the order of FileKind");

namespace {

// The read that probes a file's end: eight bytes, as some files of the proc file system (the page map) read
// only in steps of eight.
constexpr size_t kEndProbeBytes = 8;

// Opens a regular file for a whole read within maxBytes: the descriptor (-1 on failure) with its size, or the
// error (the open failure hook, the open, its status, a size over maxBytes).
int OpenWithinLimit(const std::string& hostPath, size_t maxBytes, size_t& size, DWORD& error) {
  error = ERROR_SUCCESS;
  if (hostPath.empty()) {
    error = ERROR_PATH_NOT_FOUND;
    return -1;
  }
  if ((error = detail::TakeOpenFailure(hostPath)) != ERROR_SUCCESS) return -1;
  const int fd = detail::OpenRegularFile(hostPath, O_RDONLY);
  if (fd < 0) {
    error = OpenError(hostPath, errno);
    return -1;
  }
  struct stat st;
  if (::fstat(fd, &st) != 0)
    error = detail::ErrnoToWin32(errno);
  else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
    error = ERROR_FILE_TOO_LARGE;
  if (error != ERROR_SUCCESS) {
    ::close(fd);
    return -1;
  }
  size = static_cast<size_t>(st.st_size);
  return fd;
}

}  // namespace

bool CheckWholeHostFile(const std::string& hostPath, FileKind kind) {
  const size_t maxBytes = LimitOf(kind).maxBytes;
  std::string bytes;
  if (ReadMemoryFile(hostPath, bytes))
    return bytes.size() <= maxBytes ? Fail(ERROR_SUCCESS, true) : Fail(ERROR_FILE_TOO_LARGE, false);
  size_t size = 0;
  DWORD error = ERROR_SUCCESS;
  const int fd = OpenWithinLimit(hostPath, maxBytes, size, error);
  if (fd < 0) return Fail(error, false);
  char probe[kEndProbeBytes];
  ssize_t n;
  while ((n = ::pread(fd, probe, sizeof probe, static_cast<off_t>(size))) < 0 && errno == EINTR) {
  }
  if (n < 0)
    error = detail::ErrnoToWin32(errno);
  else if (n > 0)
    error = ERROR_INVALID_DATA;
  ::close(fd);
  return Fail(error, error == ERROR_SUCCESS);
}

bool CheckWholeFile(const char* winPath, FileKind kind) {
  if (!winPath || !*winPath) return Fail(ERROR_PATH_NOT_FOUND, false);
  return CheckWholeHostFile(ToHostPath(winPath), kind);
}

bool ReadWholeHostFile(const std::string& hostPath, FileKind kind, std::string& out) {
  const size_t maxBytes = LimitOf(kind).maxBytes;
  out.clear();
  if (ReadMemoryFile(hostPath, out)) {
    if (out.size() <= maxBytes) return Fail(ERROR_SUCCESS, true);
    out.clear();
    return Fail(ERROR_FILE_TOO_LARGE, false);
  }
  size_t size = 0;
  DWORD error = ERROR_SUCCESS;
  const int fd = OpenWithinLimit(hostPath, maxBytes, size, error);
  if (fd < 0) return Fail(error, false);
  // Read straight into the result, sized by the file; the end is probed with a small read, so a file of the
  // expected size needs no room beyond its bytes, and one that reads longer is refused at once.
  ReserveLarge(out, size);
  out.resize(size);
  size_t done = 0;
  for (;;) {
    char probe[kEndProbeBytes];
    const bool full = done == size;
    const ssize_t n = full ? ::read(fd, probe, sizeof probe) : ::read(fd, out.data() + done, size - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = detail::ErrnoToWin32(errno);
      break;
    }
    if (n == 0) break;
    if (full) {
      error = ERROR_INVALID_DATA;
      break;
    }
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  ::close(fd);
  if (error != ERROR_SUCCESS) out.clear();
  return Fail(error, error == ERROR_SUCCESS);
}

std::string ReadFailureReason(FileKind kind, DWORD error, DWORD languageId) {
  const FileKindLimit& limit = LimitOf(kind);
  const bool english = IsEnglish(languageId);
  const std::string megabytes = std::to_string(limit.maxBytes >> 20) + " MB";
  if (error == ERROR_FILE_TOO_LARGE)
    return english ? "it is larger than the " + megabytes + " the system reads of " + limit.name
                   : "die Datei ist größer als die " + megabytes + ", die das System von " + limit.germanName + " liest";
  if (error == ERROR_INVALID_DATA)
    return english ? "it reads longer than its size says" : "die Datei liest sich länger, als ihre Größe angibt";
  return WriteFailureReason(error, languageId);
}

std::string UnreadReason(const UnreadFile& file, DWORD languageId) {
  return file.error != 0 ? ReadFailureReason(file.kind, file.error, languageId) : file.reason;
}

std::string WriteFailureReason(DWORD error, DWORD languageId) {
  const std::string text = SystemErrorText(error, languageId);
  if (!text.empty()) return text;
  return (IsEnglish(languageId) ? "Error " : "Fehler ") + std::to_string(error);
}

bool ReadHostFileHead(const std::string& hostPath, std::string& out, size_t maxBytes) {
  out.clear();
  if (ReadMemoryFile(hostPath, out)) {
    if (out.size() > maxBytes) out.resize(maxBytes);
    return Fail(ERROR_SUCCESS, true);
  }
  if (hostPath.empty()) return Fail(ERROR_PATH_NOT_FOUND, false);
  if (DWORD hook = detail::TakeOpenFailure(hostPath)) return Fail(hook, false);
  const int fd = detail::OpenRegularFile(hostPath, O_RDONLY);
  if (fd < 0) return Fail(OpenError(hostPath, errno), false);
  DWORD error = ERROR_SUCCESS;
  out.resize(std::min<size_t>(maxBytes, 65536));
  size_t done = 0;
  while (done < maxBytes) {
    if (done == out.size()) out.resize(out.size() > maxBytes / 2 ? maxBytes : out.size() * 2);
    const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = detail::ErrnoToWin32(errno);
      break;
    }
    if (n == 0) break;
    done += static_cast<size_t>(n);
  }
  out.resize(done);
  ::close(fd);
  if (error != ERROR_SUCCESS) out.clear();
  return Fail(error, error == ERROR_SUCCESS);
}

bool ReadFileHead(const char* winPath, std::string& out, size_t maxBytes) {
  out.clear();
  if (!winPath || !*winPath) return Fail(ERROR_PATH_NOT_FOUND, false);
  return ReadHostFileHead(ToHostPath(winPath), out, maxBytes);
}

bool ReadWholeFile(const char* winPath, FileKind kind, std::string& out) {
  out.clear();
  if (!winPath || !*winPath) return Fail(ERROR_PATH_NOT_FOUND, false);
  return ReadWholeHostFile(ToHostPath(winPath), kind, out);
}

namespace {

// The atomic replace of a saved file, or (`output`) of an output: a symbolic link at the name stays and the file
// it points to is replaced, or the link itself is replaced by the new file; a file that holds the bytes
// already is left as it is, or an output is written anew.
bool ReplaceHostFile(const std::string& hostPath, std::string_view bytes, unsigned newFileMode, bool output) {
  if (ReplaceMemoryFile(hostPath, bytes)) return Fail(ERROR_SUCCESS, true);
  if (hostPath.empty() || hostPath.back() == '/') return Fail(ERROR_INVALID_NAME, false);
  if (DWORD hook = detail::TakeOpenFailure(hostPath)) return Fail(hook, false);
  std::string target = hostPath;
  struct stat st;
  const bool link = ::lstat(target.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
  if (link && !output) {
    if (char* real = ::realpath(target.c_str(), nullptr)) {
      target = real;
      std::free(real);
    }
  }
  mode_t mode;
  const bool exists = !(link && output) && ::stat(target.c_str(), &st) == 0;
  if (link && output) {
    mode = newFileMode ? static_cast<mode_t>(newFileMode & 07777) : detail::NewFileMode();
  } else if (exists) {
    if (!S_ISREG(st.st_mode) || (st.st_mode & 0222) == 0) return Fail(ERROR_ACCESS_DENIED, false);
    if (!detail::ShareAllowsDelete(target)) return Fail(ERROR_SHARING_VIOLATION, false);
    mode = st.st_mode & 07777;
  } else {
    if (errno != ENOENT) return Fail(detail::ErrnoToWin32(errno), false);
    mode = newFileMode ? static_cast<mode_t>(newFileMode & 07777) : detail::NewFileMode();
  }
  const std::string folder = detail::ParentOf(target);
  RemoveStaleTemporaries(folder, target);
  // A file that holds the bytes already is left as it is: nothing to write, nothing to flush.
  if (!output && exists && static_cast<size_t>(st.st_size) == bytes.size() && HoldsBytes(target, bytes))
    return Fail(ERROR_SUCCESS, true);

  std::string temp = detail::TemporaryPattern(target);
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return Fail(OpenError(target, errno), false);
  int err = 0;
  // Held until the file is renamed or removed: a save that is still writing is never taken for stale.
  if (::flock(fd, LOCK_EX) != 0 || !detail::WriteAll(fd, bytes) || ::fsync(fd) != 0 || ::fchmod(fd, mode) != 0)
    err = errno;
  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::rename(temp.c_str(), target.c_str()) != 0) err = errno;
  if (err != 0) {
    ::unlink(temp.c_str());
    return Fail(detail::ErrnoToWin32(err), false);
  }
  detail::SyncFolder(folder);
  return Fail(ERROR_SUCCESS, true);
}

}  // namespace

bool ReplaceHostFileAtomically(const std::string& hostPath, std::string_view bytes, unsigned newFileMode) {
  return ReplaceHostFile(hostPath, bytes, newFileMode, false);
}

bool ReplaceFileAtomically(const char* winPath, std::string_view bytes) {
  if (!winPath || !*winPath) return Fail(ERROR_INVALID_NAME, false);
  return ReplaceHostFileAtomically(ToHostPath(winPath), bytes);
}

bool WriteOutputHostFile(const std::string& hostPath, std::string_view bytes) {
  return ReplaceHostFile(hostPath, bytes, 0, true);
}

bool WriteOutputFile(const char* winPath, std::string_view bytes) {
  if (!winPath || !*winPath) return Fail(ERROR_INVALID_NAME, false);
  DWORD error = ERROR_SUCCESS;
  const std::string host = ToHostPathAsWritten(winPath, &error);
  if (host.empty()) return Fail(error == ERROR_SUCCESS ? ERROR_INVALID_NAME : error, false);
  return WriteOutputHostFile(host, bytes);
}

FileStamp GetHostFileStamp(const std::string& hostPath) {
  FileStamp stamp;
  MemoryFiles& m = Memory();
  if (m.any.load(std::memory_order_acquire)) {
    std::lock_guard<std::mutex> lock(m.mutex);
    auto it = m.files.find(hostPath);
    if (it != m.files.end()) {
      stamp.exists = true;
      stamp.size = it->second.bytes.size();
      stamp.modifiedNs = it->second.generation;
      return stamp;
    }
  }
  struct stat st;
  if (::stat(hostPath.c_str(), &st) != 0) return stamp;
  stamp.exists = true;
  stamp.device = st.st_dev;
  stamp.inode = st.st_ino;
  stamp.size = static_cast<unsigned long long>(st.st_size);
  stamp.modifiedNs = static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return stamp;
}

bool IsMemoryFile(const std::string& hostPath) {
  MemoryFiles& m = Memory();
  if (!m.any.load(std::memory_order_acquire)) return false;
  std::lock_guard<std::mutex> lock(m.mutex);
  return m.files.count(hostPath) != 0;
}

void SetMemoryFile(const std::string& hostPath, std::string bytes) {
  MemoryFiles& m = Memory();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.files[hostPath] = MemoryFile{std::move(bytes), ++m.generation};
  m.any.store(true, std::memory_order_release);
}

bool GetMemoryFile(const std::string& hostPath, std::string& bytes) {
  bytes.clear();
  return ReadMemoryFile(hostPath, bytes);
}

void RemoveMemoryFile(const std::string& hostPath) {
  MemoryFiles& m = Memory();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.files.erase(hostPath);
  m.any.store(!m.files.empty(), std::memory_order_release);
}

void ClearMemoryFiles() {
  MemoryFiles& m = Memory();
  std::lock_guard<std::mutex> lock(m.mutex);
  m.files.clear();
  m.any.store(false, std::memory_order_release);
}

}  // namespace winplat
