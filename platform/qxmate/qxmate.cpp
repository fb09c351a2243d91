#include "platform/qxmate/qxmate.h"

#include <mutex>
#include <set>
#include <vector>

#include "platform/win/windows.h"

namespace {

constexpr const char* kStandardFile = "material.dat";
constexpr const char* kDefaultUserFile = "user.material.dat";
constexpr const char* kVelthubKey = "software\\Orvan\\Velthub";

// The documents QXMate handed out and not yet closed.
struct OpenDocs {
  std::mutex mutex;
  std::set<HQXDOC> docs;
};

OpenDocs& Docs() {
  static OpenDocs* docs = new OpenDocs;
  return *docs;
}

HQXELEM Remember(HQXDOC doc) {
  OpenDocs& d = Docs();
  std::lock_guard<std::mutex> lock(d.mutex);
  d.docs.insert(doc);
  return QXDOM_GetRootElement(doc);
}

CString ParentOf(const CString& path) {
  int slash = path.ReverseFind('\\');
  if (slash >= 0) return path.Left(slash);
  if (path.GetLength() == 2 && path[1] == ':') return path;
  return CString();
}

CString InstallRoot() {
  std::vector<char> buffer(MAX_PATH + 1);
  while (buffer.size() <= 32768) {
    DWORD size = static_cast<DWORD>(buffer.size());
    DWORD length = ::GetModuleFileName(nullptr, buffer.data(), size);
    if (length == 0) return CString();
    if (length < size - 1) return ParentOf(ParentOf(CString(buffer.data(), static_cast<int>(length))));
    buffer.resize(buffer.size() * 2);
  }
  return CString();
}

bool IsFolder(const CString& path) {
  DWORD attributes = ::GetFileAttributes(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The special folder + subPath when that folder exists, else the installation root (the rule of the
// suite's data folders).
CString FolderOrInstallRoot(int csidl, const char* subPath) {
  char buffer[MAX_PATH + 1] = {0};
  CString folder;
  if (SUCCEEDED(::SHGetFolderPath(nullptr, csidl, nullptr, 0, buffer))) {
    buffer[MAX_PATH] = '\0';
    folder = buffer;
    if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\') folder = folder.Left(folder.GetLength() - 1);
  }
  if (folder.GetLength() > 4) folder += subPath;
  if (!folder.IsEmpty() && IsFolder(folder)) return folder;
  return InstallRoot();
}

CString DataFolder() { return FolderOrInstallRoot(CSIDL_COMMON_APPDATA, "\\orvan"); }
CString UserDataFolder() { return FolderOrInstallRoot(CSIDL_APPDATA, "\\local\\orvan"); }

CString UserFileName() {
  CString name;
  HKEY key = nullptr;
  if (::RegOpenKeyEx(HKEY_CURRENT_USER, kVelthubKey, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD type = 0, size = 0;
    if (::RegQueryValueEx(key, "usermatdoc", nullptr, &type, nullptr, &size) == ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ) && size > 0) {
      std::vector<char> text(size + 1, '\0');
      if (::RegQueryValueEx(key, "usermatdoc", nullptr, &type, reinterpret_cast<LPBYTE>(text.data()), &size) ==
          ERROR_SUCCESS)
        name = text.data();
    }
    ::RegCloseKey(key);
  }
  name.Trim();
  return name.IsEmpty() ? CString(kDefaultUserFile) : name;
}

bool IsFullPath(const CString& name) {
  return (name.GetLength() >= 2 && name[1] == ':') || (!name.IsEmpty() && name[0] == '\\');
}

// Whether the file exists and holds no byte.
bool IsEmptyFile(const CString& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!::GetFileAttributesEx(path, GetFileExInfoStandard, &data)) return false;
  return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && data.nFileSizeHigh == 0 && data.nFileSizeLow == 0;
}

}  // namespace

CString QXMATE_GetStandardPath() { return DataFolder() + "\\" + kStandardFile; }

CString QXMATE_GetUserPath(BOOL selector) {
  CString name = UserFileName();
  if (IsFullPath(name)) return name;
  return (selector ? DataFolder() : UserDataFolder()) + "\\" + name;
}

HQXELEM QXMATE_OpenStandard() {
  HQXDOC file = QXDOM_OpenDoc(QXMATE_GetStandardPath(), winplat::FileKind::kDatabase);
  if (!file) return nullptr;
  // A copy without a file name: whatever the caller changes stays in memory.
  HQXDOC doc = QXDOM_CreateDoc(kStandardFile);
  const BOOL copied = QXDOM_CloneElementTree(QXDOM_GetRootElement(file), QXDOM_GetRootElement(doc));
  QXDOM_CloseDoc(file);
  if (!copied) {
    QXDOM_CloseDoc(doc);
    return nullptr;
  }
  return Remember(doc);
}

HQXELEM QXMATE_OpenUser(BOOL selector) {
  const CString path = QXMATE_GetUserPath(selector);
  if (HQXDOC doc = QXDOM_OpenDoc(path, winplat::FileKind::kDatabase)) return Remember(doc);
  // Only a file that holds nothing is replaced; any other content is the user's and stays.
  if (::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES && !IsEmptyFile(path)) return nullptr;
  HQXDOC doc = QXDOM_CreateDoc(kDefaultUserFile);
  if (!QXDOM_SaveDocAs(doc, path)) {
    QXDOM_CloseDoc(doc);
    return nullptr;
  }
  return Remember(doc);
}

BOOL QXMATE_Close(HQXELEM root) {
  HQXDOC doc = QXDOM_GetDocOfElement(root);
  if (!doc || QXDOM_GetRootElement(doc) != root) return FALSE;
  {
    OpenDocs& d = Docs();
    std::lock_guard<std::mutex> lock(d.mutex);
    if (d.docs.erase(doc) == 0) return FALSE;
  }
  return QXDOM_CloseDoc(doc);
}
