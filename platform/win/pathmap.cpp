#include "platform/win/pathmap.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/win/codepage.h"
#include "platform/win/detail/fileinternal.h"
#include "platform/win/timeapi.h"

namespace winplat {

namespace {

bool IsSep(char c) { return c == '\\' || c == '/'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

std::string HostCwd() {
  std::vector<char> buf(4096);
  while (!getcwd(buf.data(), buf.size())) {
    if (errno != ERANGE || buf.size() > (1u << 20)) return "/";
    buf.resize(buf.size() * 2);
  }
  return buf.data();
}

// Splits at separators, resolving "." and ".." in the text.
std::vector<std::string> Normalize(const std::string& rest) {
  std::vector<std::string> parts;
  size_t i = 0;
  while (i <= rest.size()) {
    size_t j = i;
    while (j < rest.size() && !IsSep(rest[j])) ++j;
    std::string part = rest.substr(i, j - i);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    i = j + 1;
  }
  return parts;
}

std::string Join(const std::string& head, const std::vector<std::string>& parts, bool trailing) {
  std::string out = head;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k) out += '\\';
    out += parts[k];
  }
  if (trailing && !parts.empty()) out += '\\';
  return out;
}

// Host folder of a drive letter (upper case); empty when the drive does not exist.
std::string DriveBase(char letter) {
  if (letter == 'C') return "/";
  char name[] = "QUVO_DRIVE_X";
  name[11] = letter;
  const char* v = std::getenv(name);
  if (!v || v[0] != '/') return {};
  std::string base = v;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base;
}

bool ValidComponent(std::string_view c) {
  for (unsigned char ch : c)
    if (ch < 0x20 || std::strchr("<>:\"|?*", ch)) return false;
  return true;
}

// Appends a code page 1252 name as UTF-8 (ASCII as it is).
void AppendName(std::string& out, std::string_view cp1252) {
  for (char ch : cp1252) {
    const unsigned char b = static_cast<unsigned char>(ch);
    if (b < 0x80)
      out += ch;
    else
      AppendUtf8(out, Cp1252CodePoint(b));
  }
}

// Whether a name on disk (UTF-8, or bytes shown as code page 1252) equals a code page 1252 component
// ignoring case.
bool SameNameNoCase(const char* diskName, std::string_view component) {
  const size_t n = std::strlen(diskName);
  bool ascii = true;
  for (size_t i = 0; i < n && ascii; ++i) ascii = static_cast<unsigned char>(diskName[i]) < 0x80;
  if (ascii) return EqualsNoCaseCp1252(std::string_view(diskName, n), component);
  return EqualsNoCaseCp1252(Utf8ToCp1252(std::string_view(diskName, n)), component);
}

// The names in a folder (without "." and ".."); false when it cannot be read.
bool ReadFolder(const std::string& dir, std::vector<std::string>& names) {
  DIR* d = opendir(dir.c_str());
  if (!d) return false;
  while (dirent* e = readdir(d))
    if (std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0) names.emplace_back(e->d_name);
  closedir(d);
  return true;
}

// Listings of the folders that names were looked up in ignoring case, each kept while its folder is unchanged:
// the same device, inode and status-change time as when it was read. Every change of a folder's entries sets
// its change time, so a kept listing is not stale unless the change fell into the same tick of a coarse
// file-system clock: only folders unchanged for kSettledSeconds (by the platform clock) are kept. A look-up in
// a kept folder costs one stat in place of reading the folder.
class FolderListings {
 public:
  // The entry of the folder whose name equals `component` ignoring case; the first in byte order.
  bool Find(const std::string& dir, std::string_view component, std::string& found) {
    struct stat st;
    if (stat(dir.c_str(), &st) != 0) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = listings_.find(dir);
    if (it != listings_.end() && !it->second.Describes(st)) {
      listings_.erase(it);
      it = listings_.end();
    }
    std::vector<std::string> read;
    if (it == listings_.end()) {
      if (!ReadFolder(dir, read)) return false;
      if (Settled(st)) {
        if (listings_.size() >= kMaxListings) listings_.clear();
        it = listings_.emplace(dir, Listing{st.st_dev, st.st_ino, st.st_ctim, std::move(read)}).first;
      }
    }
    bool any = false;
    for (const std::string& name : it != listings_.end() ? it->second.names : read) {
      if (!SameNameNoCase(name.c_str(), component)) continue;
      if (!any || found.compare(name) > 0) found = name;
      any = true;
    }
    return any;
  }

 private:
  static constexpr int64_t kSettledSeconds = 2;
  static constexpr size_t kMaxListings = 64;

  struct Listing {
    dev_t dev;
    ino_t ino;
    timespec changed;
    std::vector<std::string> names;
    bool Describes(const struct stat& st) const {
      return dev == st.st_dev && ino == st.st_ino && changed.tv_sec == st.st_ctim.tv_sec &&
             changed.tv_nsec == st.st_ctim.tv_nsec;
    }
  };

  static bool Settled(const struct stat& st) {
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return Ticks(now) - Ticks(detail::ToFileTime(st.st_ctim.tv_sec, st.st_ctim.tv_nsec)) > kSettledSeconds * 10000000;
  }
  static int64_t Ticks(const FILETIME& t) {
    return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
  }

  std::mutex mutex_;
  std::unordered_map<std::string, Listing> listings_;
};

// The entry of folder `dir` whose name equals `component` ignoring case; the first in byte order.
bool FindNoCase(const std::string& dir, std::string_view component, std::string& found) {
  static FolderListings* listings = new FolderListings;
  return listings->Find(dir.empty() ? "/" : dir, component, found);
}

// The components of a plain absolute path ("C:\a\b", '/' or '\' between names, no "." or ".." and no empty
// names but a trailing separator), which needs no normalising; false for any other text.
bool SplitPlainAbsolute(std::string_view p, std::vector<std::string_view>& parts) {
  parts.clear();
  if (p.size() < 3 || !IsLetter(p[0]) || p[1] != ':' || !IsSep(p[2])) return false;
  size_t i = 3;
  while (i < p.size()) {
    size_t j = i;
    while (j < p.size() && !IsSep(p[j])) ++j;
    const std::string_view part = p.substr(i, j - i);
    if (part.empty() || part == "." || part == "..") return false;
    parts.push_back(part);
    if (j + 1 == p.size()) break;  // a trailing separator
    i = j + 1;
  }
  return true;
}

// Windows paths bound to the host paths they stand for (BindHostPath), keyed by the full Windows path.
class BoundPaths {
 public:
  void Bind(const std::string& winPath, const std::string& hostPath) {
    std::lock_guard<std::mutex> lock(mutex_);
    paths_[winPath] = hostPath;
    any_.store(true, std::memory_order_release);
  }
  bool Find(const std::string& winPath, std::string& hostPath) {
    if (!any_.load(std::memory_order_acquire)) return false;
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = paths_.find(winPath);
    if (it == paths_.end()) return false;
    hostPath = it->second;
    return true;
  }

 private:
  std::mutex mutex_;
  std::atomic<bool> any_{false};
  std::unordered_map<std::string, std::string> paths_;
};

BoundPaths& Bound() {
  static BoundPaths* bound = new BoundPaths;
  return *bound;
}

// The host path of a split absolute Windows path; the last name is looked up ignoring case only with
// `lookUpName`.
std::string MapPath(char drive, const std::vector<std::string_view>& parts, bool lookUpName, DWORD* error);

}  // namespace

std::string FullWindowsPath(const char* winPath) {
  if (!winPath || !*winPath) return {};
  std::string p = winPath;
  for (char& c : p)
    if (c == '/') c = '\\';
  if (p.rfind("\\\\?\\", 0) == 0) p = p.substr(4);
  if (p.empty()) return {};
  const bool trailing = IsSep(p.back());
  if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {  // UNC: \\server\share stays the root
    std::vector<std::string> parts = Normalize(p.substr(2));
    return Join("\\\\", parts, trailing);
  }
  std::string head;
  std::string rest;
  if (p.size() >= 2 && IsLetter(p[0]) && p[1] == ':') {
    head = p.substr(0, 2) + "\\";
    rest = p.substr(2);
    if (rest.empty() || !IsSep(rest[0])) {
      // Drive-relative: the current folder when it is the current drive, else the drive's root.
      std::string cwd = ToWindowsPath(HostCwd());
      if (Upper(p[0]) == Upper(cwd[0])) rest = cwd.substr(2) + "\\" + rest;
    }
  } else if (IsSep(p[0])) {
    std::string cwd = ToWindowsPath(HostCwd());
    head = cwd.substr(0, 3);
    rest = p;
  } else {
    std::string cwd = ToWindowsPath(HostCwd());
    head = cwd.substr(0, 3);
    rest = cwd.substr(2) + "\\" + p;
  }
  return Join(head, Normalize(rest), trailing);
}

std::string ToWindowsPath(const std::string& hostPath) {
  std::string abs = hostPath;
  if (abs.empty() || abs[0] != '/') abs = HostCwd() + "/" + abs;
  std::vector<std::string> parts = Normalize(abs);
  // A folder mapped as another drive shows under that drive (the longest mapping wins).
  std::string head = "C:\\";
  size_t skip = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    if (letter == 'C') continue;
    std::string base = DriveBase(letter);
    if (base.empty() || base == "/") continue;
    std::vector<std::string> bp = Normalize(base);
    if (bp.size() <= skip || bp.size() > parts.size()) continue;
    if (std::equal(bp.begin(), bp.end(), parts.begin())) {
      skip = bp.size();
      head = std::string(1, letter) + ":\\";
    }
  }
  std::vector<std::string> rest(parts.begin() + static_cast<long>(skip), parts.end());
  for (std::string& r : rest) r = Utf8ToCp1252(r);
  return Join(head, rest, false);
}

namespace {

std::string MapWindowsPath(const char* winPath, bool lookUpName, DWORD* error) {
  auto fail = [&](DWORD e) {
    if (error) *error = e;
    return std::string();
  };
  if (!winPath) return fail(ERROR_INVALID_PARAMETER);
  // Absolute paths without "." and ".." are split as they stand; others are made full first.
  std::vector<std::string_view> parts;
  std::string full;
  char drive;
  if (SplitPlainAbsolute(winPath, parts)) {
    drive = Upper(winPath[0]);
  } else {
    full = FullWindowsPath(winPath);
    if (full.empty()) return fail(ERROR_PATH_NOT_FOUND);
    if (full.rfind("\\\\", 0) == 0) return fail(ERROR_BAD_NETPATH);
    if (!SplitPlainAbsolute(full, parts)) return fail(ERROR_PATH_NOT_FOUND);
    drive = Upper(full[0]);
  }
  std::string key(1, drive);
  key += ":";
  for (std::string_view c : parts) {
    key += '\\';
    key += c;
  }
  if (parts.empty()) key += '\\';
  std::string bound;
  if (Bound().Find(key, bound)) {
    if (error) *error = ERROR_SUCCESS;
    return bound;
  }
  return MapPath(drive, parts, lookUpName, error);
}

std::string MapPath(char drive, const std::vector<std::string_view>& parts, bool lookUpName, DWORD* error) {
  auto fail = [&](DWORD e) {
    if (error) *error = e;
    return std::string();
  };
  std::string base = DriveBase(drive);
  if (base.empty()) return fail(ERROR_PATH_NOT_FOUND);
  for (std::string_view c : parts)
    if (!ValidComponent(c)) return fail(ERROR_INVALID_NAME);
  if (error) *error = ERROR_SUCCESS;
  if (base == "/") base.clear();

  std::string asWritten = base;
  for (std::string_view c : parts) {
    asWritten += '/';
    AppendName(asWritten, c);
  }
  if (asWritten.empty()) return "/";
  struct stat st;
  if (lstat(asWritten.c_str(), &st) == 0) return asWritten;

  // Look up the components not found as written ignoring case. Mostly only the last one is missing: its
  // folder is tried first.
  std::string current = base;
  size_t from = 0;
  if (parts.size() > 1) {
    const size_t slash = asWritten.rfind('/');
    if (lstat(asWritten.substr(0, slash).c_str(), &st) == 0) {
      current = asWritten.substr(0, slash);
      from = parts.size() - 1;
    }
  }
  bool missing = false;
  for (size_t k = from; k < parts.size(); ++k) {
    std::string next = current;
    next += '/';
    AppendName(next, parts[k]);
    // The last name under its folder as written is known to be missing.
    const bool knownMissing = k == from && from + 1 == parts.size() && from > 0;
    if (!lookUpName && k + 1 == parts.size()) missing = true;
    if (!missing && (knownMissing || lstat(next.c_str(), &st) != 0)) {
      std::string found;
      if (FindNoCase(current, parts[k], found)) {
        next = current + "/" + found;
      } else {
        missing = true;
      }
    }
    current = std::move(next);
  }
  return current;
}

}  // namespace

std::string ToHostPath(const char* winPath, DWORD* error) { return MapWindowsPath(winPath, true, error); }

std::string ToHostPathAsWritten(const char* winPath, DWORD* error) { return MapWindowsPath(winPath, false, error); }

std::string BindHostPath(const std::string& hostPath) {
  const std::string host = !hostPath.empty() && hostPath[0] == '/' ? hostPath : HostCwd() + "/" + hostPath;
  const std::string win = ToWindowsPath(host);
  Bound().Bind(win, host);
  return win;
}

std::string UncarriableCharacter(const std::string& hostPath) {
  for (size_t i = 0; i < hostPath.size();) {
    uint32_t cp = 0;
    const size_t len = DecodeUtf8(hostPath, i, cp);
    const unsigned char byte = static_cast<unsigned char>(hostPath[i]);
    i += len == 0 ? 1 : len;
    char text[96] = "";
    if (len == 0) {
      // A byte that is no UTF-8 is carried as the code page 1252 character of its value, which is a C1
      // control for the five bytes the code page leaves undefined.
      if (Cp1252CodePoint(byte) == byte && byte >= 0x80 && byte < 0xA0)
        std::snprintf(text, sizeof text, "the control character U+%04X (the byte 0x%02X, which code page 1252 "
                      "leaves undefined)", static_cast<unsigned>(byte), static_cast<unsigned>(byte));
    } else if (cp == '\n') {
      std::snprintf(text, sizeof text, "a line feed");
    } else if (cp == '\t') {
      std::snprintf(text, sizeof text, "a tab");
    } else if (cp == '\r') {
      std::snprintf(text, sizeof text, "a carriage return");
    } else if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp < 0xA0)) {
      std::snprintf(text, sizeof text, "the control character U+%04X", static_cast<unsigned>(cp));
    } else if (cp == '\\') {
      std::snprintf(text, sizeof text, "a backslash");
    } else if (cp < 0x80 && std::strchr("<>:\"|?*", static_cast<int>(cp))) {
      std::snprintf(text, sizeof text, "'%c'", static_cast<char>(cp));
    } else if (Cp1252ByteOf(cp) < 0) {
      std::snprintf(text, sizeof text, "U+%04X (a character code page 1252 lacks)", static_cast<unsigned>(cp));
    }
    if (*text) return text;
  }
  return std::string();
}

std::string HostPathsInText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  const size_t n = text.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool wordStart = i == 0 || !std::isalnum(static_cast<unsigned char>(text[i - 1]));
    const bool path = wordStart && std::isalpha(c) && i + 2 < n && text[i + 1] == ':' && text[i + 2] == '\\';
    std::string base = path ? DriveBase(Upper(text[i])) : std::string();
    if (base.empty()) {
      out += text[i++];
      continue;
    }
    // The path runs to the next quote, line end, tab or the end of the text; it may hold blanks.
    if (base.back() == '/') base.pop_back();
    out += base;
    for (i += 2; i < n && std::strchr("\"'\r\n\t", text[i]) == nullptr; ++i) out += text[i] == '\\' ? '/' : text[i];
  }
  return out;
}

}  // namespace winplat
