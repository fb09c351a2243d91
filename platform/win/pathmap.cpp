#include "platform/win/pathmap.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/win/codepage.h"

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

bool ValidComponent(const std::string& c) {
  for (unsigned char ch : c)
    if (ch < 0x20 || std::strchr("<>:\"|?*", ch)) return false;
  return true;
}

// The entry of folder `dir` whose name equals `component` ignoring case; the first in byte order.
bool FindNoCase(const std::string& dir, const std::string& component, std::string& found) {
  DIR* d = opendir(dir.empty() ? "/" : dir.c_str());
  if (!d) return false;
  bool any = false;
  while (dirent* e = readdir(d)) {
    std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    if (!EqualsNoCaseCp1252(Utf8ToCp1252(name), component)) continue;
    if (!any || name < found) found = name;
    any = true;
  }
  closedir(d);
  return any;
}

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

std::string ToHostPath(const char* winPath, DWORD* error) {
  auto fail = [&](DWORD e) {
    if (error) *error = e;
    return std::string();
  };
  if (!winPath) return fail(ERROR_INVALID_PARAMETER);
  std::string full = FullWindowsPath(winPath);
  if (full.empty()) return fail(ERROR_PATH_NOT_FOUND);
  if (full.rfind("\\\\", 0) == 0) return fail(ERROR_BAD_NETPATH);
  std::string base = DriveBase(Upper(full[0]));
  if (base.empty()) return fail(ERROR_PATH_NOT_FOUND);
  std::vector<std::string> parts = Normalize(full.substr(3));
  for (const std::string& c : parts)
    if (!ValidComponent(c)) return fail(ERROR_INVALID_NAME);
  if (error) *error = ERROR_SUCCESS;

  std::string asWritten = base == "/" ? "" : base;
  for (const std::string& c : parts) asWritten += "/" + Cp1252ToUtf8(c);
  if (asWritten.empty()) return "/";
  struct stat st;
  if (lstat(asWritten.c_str(), &st) == 0) return asWritten;

  // Walk the components, looking up the ones not found as written ignoring case.
  std::string current = base == "/" ? "" : base;
  bool missing = false;
  for (const std::string& c : parts) {
    std::string next = current + "/" + Cp1252ToUtf8(c);
    if (!missing && lstat(next.c_str(), &st) != 0) {
      std::string found;
      if (FindNoCase(current, c, found)) {
        next = current + "/" + found;
      } else {
        missing = true;
      }
    }
    current = next;
  }
  return current;
}

}  // namespace winplat
