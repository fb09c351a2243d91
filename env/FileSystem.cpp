#include "env/FileSystem.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "env/Folders.h"

IMPLEMENT_DYNAMIC(CFileSystem, CObject)

namespace {

constexpr DWORD kCopyBlockSize = 65536;
constexpr UINT kCompareBlockSize = 10240;
constexpr const char* kWriteTestName = "xxxxtest.999";

// Switches the system's critical-error boxes off for its lifetime.
class CriticalErrorsOff {
 public:
  CriticalErrorsOff() : m_previous(::SetErrorMode(SEM_FAILCRITICALERRORS)) {}
  ~CriticalErrorsOff() { ::SetErrorMode(m_previous); }
  CriticalErrorsOff(const CriticalErrorsOff&) = delete;
  CriticalErrorsOff& operator=(const CriticalErrorsOff&) = delete;

 private:
  UINT m_previous;
};

struct Entry {
  CString name;
  DWORD attributes;
};

CString FoundName(const WIN32_FIND_DATA& data) {
  return CString(data.cFileName, static_cast<int>(strnlen(data.cFileName, MAX_PATH)));
}

bool IsDotEntry(const CString& name) { return name == "." || name == ".."; }

bool PassesMask(DWORD attributes, DWORD mask) { return attributes == 0 || mask == 0 || (attributes & mask) != 0; }

bool IsLink(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

bool IsDirectory(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool TooLong(const CString& path) { return path.GetLength() >= CFileSystem::kPathBufferLength; }

// The entries matching a pattern without "." and "..", read completely before the caller acts on them.
std::vector<Entry> FindEntries(const CString& pattern) {
  std::vector<Entry> entries;
  WIN32_FIND_DATA data;
  HANDLE find = ::FindFirstFile(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) return entries;
  do {
    CString name = FoundName(data);
    if (!IsDotEntry(name)) entries.push_back({name, data.dwFileAttributes});
  } while (::FindNextFile(find, &data));
  ::FindClose(find);
  return entries;
}

// Whether anything matches the pattern.
bool AnyMatch(LPCTSTR pattern) {
  WIN32_FIND_DATA data;
  HANDLE find = ::FindFirstFile(pattern, &data);
  if (find == INVALID_HANDLE_VALUE) return false;
  ::FindClose(find);
  return true;
}

// The entries of a folder.
std::vector<Entry> ReadEntries(const CString& folder) {
  CString pattern = CFileSystem::JoinPath(folder, "*.*");
  return TooLong(pattern) ? std::vector<Entry>() : FindEntries(pattern);
}

// fn's result; FALSE when it throws a class-library exception (which is deleted).
template <class Fn>
BOOL NoThrow(Fn fn) {
  try {
    return fn();
  } catch (CException* e) {
    e->Delete();
    return FALSE;
  }
}

BOOL ReadStatus(LPCTSTR path, CFileStatus& status) {
  if (!path || !*path) return FALSE;
  return NoThrow([&] { return CFile::GetStatus(path, status); });
}

// Hands the status of a path to `take`; FALSE when it cannot be read.
template <class Take>
BOOL WithStatus(LPCTSTR path, Take take) {
  CFileStatus status;
  if (!ReadStatus(path, status)) return FALSE;
  take(status);
  return TRUE;
}

// The paths of a list (deleted here) without their first `prefix` characters.
void TakeRelative(CStringList* list, int prefix, CStringList& names) {
  for (POSITION position = list->GetHeadPosition(); position != nullptr;)
    names.AddTail(list->GetNext(position).Mid(prefix));
  delete list;
}

CString WithoutTrailingBackslash(const CString& path) {
  int length = path.GetLength();
  if (length > 0 && path[length - 1] == '\\') return path.Left(length - 1);
  return path;
}

bool IsDriveOrRoot(const CString& path) {
  CString bare = WithoutTrailingBackslash(path);
  return bare.IsEmpty() || (bare.GetLength() == 2 && bare[1] == ':');
}

// Removes a symbolic link itself, whatever it points to.
BOOL RemoveLink(const CString& path) { return ::DeleteFile(path) || ::RemoveDirectory(path); }

bool SamePath(const CString& a, const CString& b) {
  CString fullA = CFileSystem::GetFullPath(a);
  CString fullB = CFileSystem::GetFullPath(b);
  return !fullA.IsEmpty() && fullA.CompareNoCase(fullB) == 0;
}

// Reads until the buffer is full or the file ends.
UINT ReadFull(CFile& file, BYTE* buffer, UINT size) {
  UINT total = 0;
  while (total < size) {
    UINT read = file.Read(buffer + total, size - total);
    if (read == 0) break;
    total += read;
  }
  return total;
}

DWORD Saturated32(ULONGLONG value) { return value > 0xFFFFFFFFULL ? 0xFFFFFFFFUL : static_cast<DWORD>(value); }

ULONGLONG FolderSize(const CString& folder, bool recursive) {
  ULONGLONG total = 0;
  for (const Entry& entry : ReadEntries(folder)) {
    if (IsLink(entry.attributes)) continue;
    CString path = CFileSystem::JoinPath(folder, entry.name);
    if (IsDirectory(entry.attributes)) {
      if (recursive) total += FolderSize(path, true);
    } else if (PassesMask(entry.attributes, kFileMask)) {
      DWORD size = 0;
      if (CFileSystem::GetFileSize(path, size)) total += size;
    }
  }
  return total;
}

LONG DiskBytes(LPCTSTR root, bool freeBytes) {
  CriticalErrorsOff errorsOff;
  DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, totalClusters = 0;
  if (!::GetDiskFreeSpace(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &totalClusters)) return -1;
  ULONGLONG bytes = static_cast<ULONGLONG>(sectorsPerCluster) * bytesPerSector *
                    (freeBytes ? freeClusters : totalClusters);
  return bytes > 0x7FFFFFFFULL ? 0x7FFFFFFF : static_cast<LONG>(bytes);
}

}  // namespace

CFileSystem::CFileSystem() : m_hFind(INVALID_HANDLE_VALUE) { std::memset(&m_findData, 0, sizeof(m_findData)); }

CFileSystem::~CFileSystem() { EndSearch(); }

void CFileSystem::EndSearch() {
  if (m_hFind != INVALID_HANDLE_VALUE) ::FindClose(m_hFind);
  m_hFind = INVALID_HANDLE_VALUE;
}

// ---------------------------------------------------------------------------------------------------------
// Searching and listing

BOOL CFileSystem::FindFile(CString& name, LPCTSTR pattern, DWORD mask) {
  name.Empty();
  if (pattern && *pattern) {
    EndSearch();
    m_hFind = ::FindFirstFile(pattern, &m_findData);
    if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
  } else {
    if (m_hFind == INVALID_HANDLE_VALUE) return FALSE;
    if (!::FindNextFile(m_hFind, &m_findData)) {
      EndSearch();
      return FALSE;
    }
  }
  while (IsDotEntry(FoundName(m_findData))) {
    if (!::FindNextFile(m_hFind, &m_findData)) {
      EndSearch();
      return FALSE;
    }
  }
  if (PassesMask(m_findData.dwFileAttributes, mask)) name = FoundName(m_findData);
  return TRUE;
}

CString* CFileSystem::FindNextMatch(LPCTSTR pattern, DWORD mask) {
  CriticalErrorsOff errorsOff;
  CString name;
  if (!FindFile(name, pattern, mask)) return nullptr;
  while (name.IsEmpty())
    if (!FindFile(name, "", mask)) return nullptr;
  return new CString(name);
}

CStringList* CFileSystem::ListFiles(LPCTSTR pattern, DWORD mask) {
  CStringList* list = new CStringList;
  if (!pattern || !*pattern || TooLong(pattern)) return list;
  CriticalErrorsOff errorsOff;
  CString folder = GetFolder(pattern, TRUE);
  for (const Entry& entry : FindEntries(pattern))
    if (PassesMask(entry.attributes, mask)) list->AddTail(folder + entry.name);
  return list;
}

CStringList* CFileSystem::ListFilesRecursive(LPCTSTR pattern, DWORD mask, BOOL recursive, CStringList* list) {
  if (!list) list = new CStringList;
  CStringList* files = ListFiles(pattern, mask);
  for (POSITION position = files->GetHeadPosition(); position != nullptr;) list->AddTail(files->GetNext(position));
  delete files;
  if (!recursive || !pattern || !*pattern) return list;
  CString folder = GetFolder(pattern, TRUE);
  CString filePart = GetFileName(pattern);
  for (const Entry& entry : ReadEntries(folder.IsEmpty() ? CString(".") : WithoutTrailingBackslash(folder))) {
    if (!IsDirectory(entry.attributes) || IsLink(entry.attributes)) continue;
    CString subPattern = folder + entry.name + "\\" + filePart;
    if (TooLong(subPattern)) continue;
    ListFilesRecursive(subPattern, mask, TRUE, list);
  }
  return list;
}

CStringList* CFileSystem::ListSubFolders(LPCTSTR folder, BOOL fullPaths) {
  CStringList* list = new CStringList;
  CString base = folder ? folder : "";
  for (const Entry& entry : ReadEntries(base)) {
    if (!PassesMask(entry.attributes, kFolderMask) || !IsDirectory(entry.attributes)) continue;
    list->AddTail(fullPaths ? JoinPath(base, entry.name) : entry.name);
  }
  return list;
}

DWORD CFileSystem::GetFolderSize(LPCTSTR folder, BOOL recursive) {
  if (!folder) return 0;
  return Saturated32(FolderSize(folder, recursive != FALSE));
}

// ---------------------------------------------------------------------------------------------------------
// Existence and properties

BOOL CFileSystem::FileExists(LPCTSTR path) {
  CFileStatus status;
  return ReadStatus(path, status);
}

BOOL CFileSystem::PathExists(LPCTSTR path) {
  return path && *path && ::GetFileAttributes(path) != INVALID_FILE_ATTRIBUTES;
}

BOOL CFileSystem::FolderExists(LPCTSTR folder) {
  CString pattern = folder ? folder : "";
  if (pattern.IsEmpty() || pattern[pattern.GetLength() - 1] != '\\') pattern += '\\';
  pattern += "*.*";
  return AnyMatch(pattern) ? TRUE : FALSE;
}

BOOL CFileSystem::GetModifiedTime(LPCTSTR path, CTime& time) {
  return WithStatus(path, [&](const CFileStatus& status) { time = status.m_mtime; });
}

BOOL CFileSystem::GetCreationTime(LPCTSTR path, CTime& time) {
  return WithStatus(path, [&](const CFileStatus& status) { time = status.m_ctime; });
}

BOOL CFileSystem::GetAccessTime(LPCTSTR path, CTime& time) {
  return WithStatus(path, [&](const CFileStatus& status) { time = status.m_atime; });
}

BOOL CFileSystem::GetFileSize(LPCTSTR path, DWORD& size) {
  return WithStatus(path,
                    [&](const CFileStatus& status) { size = Saturated32(static_cast<ULONGLONG>(status.m_size)); });
}

BOOL CFileSystem::GetAttribute(LPCTSTR path, BYTE& attribute) {
  return WithStatus(path, [&](const CFileStatus& status) { attribute = status.m_attribute; });
}

BOOL CFileSystem::SetModifiedTime(LPCTSTR path, const CTime& time) {
  CFileStatus status;
  if (!ReadStatus(path, status)) return FALSE;
  status.m_mtime = time;
  return NoThrow([&] {
    CFile::SetStatus(path, status);
    return TRUE;
  });
}

BOOL CFileSystem::SetReadOnly(LPCTSTR path, BOOL readOnly) {
  if (!path) return FALSE;
  DWORD attributes = ::GetFileAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_NORMAL);
  if (readOnly)
    attributes |= FILE_ATTRIBUTE_READONLY;
  else
    attributes &= ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY);
  if (attributes == 0) attributes = FILE_ATTRIBUTE_NORMAL;
  return ::SetFileAttributes(path, attributes);
}

BOOL CFileSystem::IsFolderWriteProtected(LPCTSTR folder) {
  if (!folder) return TRUE;
  CriticalErrorsOff errorsOff;
  // A file of the test name that is already there belongs to someone else: test with another name then.
  CString path = JoinPath(folder, kWriteTestName);
  HANDLE file = ::CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 100; ++attempt) {
    DWORD error = ::GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return TRUE;
    CString name;
    name.Format("xxxxtest%lu_%d.999", static_cast<unsigned long>(::GetCurrentProcessId()), attempt);
    path = JoinPath(folder, name);
    file = ::CreateFile(path, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
  }
  if (file == INVALID_HANDLE_VALUE) return TRUE;
  ::CloseHandle(file);
  return ::DeleteFile(path) ? FALSE : TRUE;
}

// ---------------------------------------------------------------------------------------------------------
// Paths

CString CFileSystem::JoinPath(LPCTSTR folder, LPCTSTR name) {
  CString result = folder ? folder : "";
  if (!result.IsEmpty() && result[result.GetLength() - 1] != '\\') result += '\\';
  result += name ? name : "";
  return result;
}

CString CFileSystem::GetFolder(LPCTSTR path, BOOL keepDrive) {
  CString text = path ? path : "";
  int slash = text.ReverseFind('\\');
  CString folder = slash < 0 ? CString() : text.Left(slash + 1);
  if (!keepDrive) {
    int colon = folder.Find(':');
    if (colon >= 0) folder = folder.Mid(colon + 1);
  }
  return folder;
}

CString CFileSystem::GetFileName(LPCTSTR path) {
  CString text = path ? path : "";
  return text.Mid(text.ReverseFind('\\') + 1);
}

CString CFileSystem::GetFileTitle(LPCTSTR path) {
  CString name = GetFileName(path);
  int dot = name.ReverseFind('.');
  return dot < 0 ? name : name.Left(dot);
}

CString CFileSystem::ChangeExtension(LPCTSTR path, LPCTSTR extension) {
  CString text = path ? path : "";
  CString newExtension = extension ? extension : "";
  if (!newExtension.IsEmpty() && newExtension[0] == '.') newExtension = newExtension.Mid(1);
  CString name = GetFileName(text);
  int nameStart = text.GetLength() - name.GetLength();
  int dot = name.ReverseFind('.');
  // The old extension's characters go, its dot stays.
  if (dot > 0) return text.Left(nameStart + dot + 1) + newExtension;
  if (newExtension.IsEmpty()) return text;
  return text + "." + newExtension;
}

CString CFileSystem::GetFullPath(LPCTSTR path) {
  if (!path) return CString();
  char buffer[kPathBufferLength];
  DWORD length = ::GetFullPathName(path, kPathBufferLength, buffer, nullptr);
  if (length == 0 || length >= static_cast<DWORD>(kPathBufferLength)) return CString();
  return CString(buffer, static_cast<int>(length));
}

CString CFileSystem::GetDrive(LPCTSTR path) {
  CString text = path ? path : "";
  int position = text.Find(":\\");
  if (position >= 0) return text.Left(position + 2);
  position = text.Find(':');
  if (position >= 0) return text.Left(position + 1);
  return CString();
}

CString CFileSystem::AppendChar(LPCTSTR text, char character) {
  CString result = text ? text : "";
  result += character;
  return result;
}

// ---------------------------------------------------------------------------------------------------------
// Current directory and drives

BOOL CFileSystem::SetCurrentDir(LPCTSTR folder) {
  if (!folder) return FALSE;
  CString target = folder;
  // "C:" would name the drive's current folder: a drive root keeps its backslash.
  if (!IsDriveOrRoot(target)) target = WithoutTrailingBackslash(target);
  return ::SetCurrentDirectory(target);
}

BOOL CFileSystem::SetCurrentDrive(char letter) {
  char upper = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (upper < 'A' || upper > 'Z') return FALSE;
  CriticalErrorsOff errorsOff;
  CString current = ::GetCurrentDir();
  if (current.GetLength() >= 2 && current[1] == ':' && (current[0] == upper || current[0] == letter)) return TRUE;
  CString root;
  root.Format("%c:\\", upper);
  return ::SetCurrentDirectory(root);
}

CString CFileSystem::GetCurrentDriveRoot() {
  CString current = ::GetCurrentDir();
  if (current.GetLength() < 2 || current[1] != ':') return CString();
  CString root = current.Left(1);
  root.MakeLower();
  return root + ":\\";
}

CString CFileSystem::GetCurrentDir(LPCTSTR folder) {
  if (!folder || !*folder) return ::GetCurrentDir();
  CriticalErrorsOff errorsOff;
  CCurrentDirGuard guard;
  if (!SetCurrentDir(folder)) return CString();
  DWORD length = 0;
  char buffer[kPathBufferLength];
  length = ::GetCurrentDirectory(kPathBufferLength, buffer);
  if (length == 0 || length >= static_cast<DWORD>(kPathBufferLength)) return CString();
  return WithoutTrailingBackslash(CString(buffer, static_cast<int>(length)));
}

CStringList* CFileSystem::ListDrives() {
  CStringList* list = new CStringList;
  DWORD drives = ::GetLogicalDrives();
  for (int i = 0; i < 26; ++i) {
    if ((drives & (1UL << i)) == 0) continue;
    CString root;
    root.Format("%c:\\", 'a' + i);
    if (::GetDriveType(root) >= DRIVE_REMOVABLE) list->AddTail(root);
  }
  return list;
}

BOOL CFileSystem::IsDriveRoot(LPCTSTR path) {
  if (!path) return FALSE;
  CString lower = path;
  lower.MakeLower();
  CStringList* drives = ListDrives();
  BOOL found = FALSE;
  for (POSITION position = drives->GetHeadPosition(); position != nullptr && !found;)
    if (drives->GetNext(position) == lower) found = TRUE;
  delete drives;
  return found;
}

UINT CFileSystem::GetDriveType(LPCTSTR root) {
  CriticalErrorsOff errorsOff;
  return ::GetDriveType(root);
}

CString CFileSystem::GetVolumeLabel(LPCTSTR root) {
  CriticalErrorsOff errorsOff;
  char label[256] = {0};
  if (!::GetVolumeInformation(root, label, sizeof(label), nullptr, nullptr, nullptr, nullptr, 0)) return CString();
  return CString(label, static_cast<int>(strnlen(label, sizeof(label))));
}

LONG CFileSystem::GetDiskFreeBytes(LPCTSTR root) { return DiskBytes(root, true); }

LONG CFileSystem::GetDiskTotalBytes(LPCTSTR root) { return DiskBytes(root, false); }

// ---------------------------------------------------------------------------------------------------------
// Copying, comparing, deleting, renaming, creating

BOOL CFileSystem::CopyFileIfExists(LPCTSTR source, LPCTSTR target) {
  if (!FileExists(source) || !target) return FALSE;
  return ::CopyFile(source, target, FALSE);
}

BOOL CopyFileKeepStatus(LPCTSTR target, LPCTSTR source) {
  if (!target || !source || !*target || !*source) return FALSE;
  if (!AnyMatch(source)) return FALSE;
  // Creating the target would truncate the source when both name the same file.
  if (SamePath(target, source)) return FALSE;
  CFileStatus status;
  if (!ReadStatus(source, status)) return FALSE;
  CFile input;
  CFile output;
  if (!input.Open(source, CFile::modeRead | CFile::shareDenyWrite | CFile::typeBinary)) return FALSE;
  if (!output.Open(target, CFile::modeCreate | CFile::modeWrite | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
  return NoThrow([&] {
    std::vector<BYTE> buffer(kCopyBlockSize);
    for (ULONGLONG copied = 0;;) {
      UINT read = input.Read(buffer.data(), kCopyBlockSize);
      if (read == 0) break;
      // A source that reads longer than its size said (a file of the proc file system) is no file to copy.
      copied += read;
      if (copied > status.m_size) return FALSE;
      output.Write(buffer.data(), read);
    }
    input.Close();
    output.Close();
    CFile::SetStatus(target, status);
    return TRUE;
  });
}

BOOL CFileSystem::CopyFiles(LPCTSTR pattern, LPCTSTR targetFolder, BOOL goOnAfterErrors, DWORD mask) {
  CStringList* files = ListFiles(pattern, mask);
  BOOL all = TRUE;
  for (POSITION position = files->GetHeadPosition(); position != nullptr;) {
    const CString& source = files->GetNext(position);
    if (!::CopyFile(source, JoinPath(targetFolder, GetFileName(source)), FALSE)) {
      all = FALSE;
      if (!goOnAfterErrors) break;
    }
  }
  delete files;
  return all;
}

BOOL CFileSystem::CopyTreeInto(const CString& target, const CString& source) {
  std::vector<Entry> entries = ReadEntries(source);
  BOOL all = TRUE;
  for (const Entry& entry : entries) {
    if (IsDirectory(entry.attributes) || IsLink(entry.attributes) || !PassesMask(entry.attributes, kFileMask)) continue;
    CString to = JoinPath(target, entry.name);
    if (TooLong(to) || !::CopyFile(JoinPath(source, entry.name), to, FALSE)) all = FALSE;
  }
  for (const Entry& entry : entries) {
    if (!IsDirectory(entry.attributes) || IsLink(entry.attributes)) continue;
    CString subTarget = JoinPath(target, entry.name);
    if (TooLong(subTarget)) continue;
    ::CreateDirectory(subTarget, nullptr);
    CopyTreeInto(subTarget, JoinPath(source, entry.name));
  }
  return all;
}

BOOL CFileSystem::CopyTree(LPCTSTR targetFolder, LPCTSTR sourceFolder) {
  if (!targetFolder || !sourceFolder || !*targetFolder || !*sourceFolder) return FALSE;
  CString source = WithoutTrailingBackslash(GetFullPath(sourceFolder));
  CString target = WithoutTrailingBackslash(GetFullPath(targetFolder));
  if (source.IsEmpty() || target.IsEmpty()) return FALSE;
  // A target inside the source would be copied into itself without end.
  CString sourcePrefix = source + "\\";
  if (target.CompareNoCase(source) == 0 ||
      target.Left(sourcePrefix.GetLength()).CompareNoCase(sourcePrefix) == 0)
    return FALSE;
  CCurrentDirGuard guard;
  return CopyTreeInto(target, source);
}

BOOL CFileSystem::CompareFiles(LPCTSTR pathA, LPCTSTR pathB, UINT blockSize) {
  if (!pathA || !pathB) return FALSE;
  if (blockSize == 0) blockSize = kCompareBlockSize;
  CFile fileA;
  CFile fileB;
  if (!fileA.Open(pathA, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
  if (!fileB.Open(pathB, CFile::modeRead | CFile::shareDenyNone | CFile::typeBinary)) return FALSE;
  return NoThrow([&]() -> BOOL {
    const ULONGLONG length = fileA.GetLength();
    if (length != fileB.GetLength()) return FALSE;
    std::vector<BYTE> blockA(blockSize);
    std::vector<BYTE> blockB(blockSize);
    for (ULONGLONG compared = 0;;) {
      UINT readA = ReadFull(fileA, blockA.data(), blockSize);
      UINT readB = ReadFull(fileB, blockB.data(), blockSize);
      if (readA != readB) return FALSE;
      if (readA == 0) return TRUE;
      // Files that read longer than their size said (those of the proc file system) are not the same.
      compared += readA;
      if (compared > length) return FALSE;
      if (std::memcmp(blockA.data(), blockB.data(), readA) != 0) return FALSE;
    }
  });
}

BOOL CFileSystem::CompareFileSets(LPCTSTR patternA, LPCTSTR patternB, BOOL recursive, BOOL compareContents,
                                  DWORD mask) {
  if (!patternA || !patternB) return FALSE;
  if (SamePath(patternA, patternB)) return TRUE;
  CString folderA = GetFolder(patternA, TRUE);
  CString folderB = GetFolder(patternB, TRUE);
  // Names relative to each pattern's folder.
  CStringList namesA;
  CStringList namesB;
  TakeRelative(ListFilesRecursive(patternA, mask, recursive), folderA.GetLength(), namesA);
  TakeRelative(ListFilesRecursive(patternB, mask, recursive), folderB.GetLength(), namesB);
  if (namesA.GetCount() != namesB.GetCount()) return FALSE;
  SortStringList(namesA, TRUE);
  SortStringList(namesB, TRUE);
  POSITION positionB = namesB.GetHeadPosition();
  for (POSITION positionA = namesA.GetHeadPosition(); positionA != nullptr;) {
    const CString& nameA = namesA.GetNext(positionA);
    const CString& nameB = namesB.GetNext(positionB);
    if (nameA != nameB) return FALSE;
    if (compareContents && !CompareFiles(folderA + nameA, folderB + nameB, kCompareBlockSize)) return FALSE;
  }
  return TRUE;
}

BOOL CFileSystem::DeleteFile(LPCTSTR path) {
  if (!path) return FALSE;
  return NoThrow([&] {
    CFile::Remove(path);
    return TRUE;
  });
}

BOOL CFileSystem::DeleteFiles(LPCTSTR pattern, DWORD mask) {
  CStringList* files = ListFiles(pattern, mask);
  BOOL all = TRUE;
  for (POSITION position = files->GetHeadPosition(); position != nullptr;)
    if (!DeleteFile(files->GetNext(position))) all = FALSE;
  delete files;
  return all;
}

BOOL CFileSystem::DeleteTreeContents(const CString& folder) {
  std::vector<Entry> entries = ReadEntries(folder);
  BOOL all = TRUE;
  for (const Entry& entry : entries) {
    if (!IsDirectory(entry.attributes)) continue;
    CString path = JoinPath(folder, entry.name);
    if (IsLink(entry.attributes)) {
      if (!RemoveLink(path)) all = FALSE;
    } else if (TooLong(path) || !DeleteTreeContents(path) || !::RemoveDirectory(path)) {
      all = FALSE;
    }
  }
  for (const Entry& entry : entries) {
    if (IsDirectory(entry.attributes)) continue;
    CString path = JoinPath(folder, entry.name);
    if (IsLink(entry.attributes)) {
      if (!RemoveLink(path)) all = FALSE;
    } else if (PassesMask(entry.attributes, kFileMask)) {
      if (!::DeleteFile(path)) all = FALSE;
    }
  }
  return all;
}

BOOL CFileSystem::DeleteTree(LPCTSTR folder, BOOL withContents) {
  if (!folder) return FALSE;
  CString path = WithoutTrailingBackslash(folder);
  if (IsDriveOrRoot(path) || TooLong(path)) return FALSE;
  DWORD attributes = ::GetFileAttributes(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return FALSE;
  // A linked folder is removed as a link; what it points to is never touched.
  if (IsLink(attributes)) return RemoveLink(path);
  if (!IsDirectory(attributes)) return FALSE;
  if (withContents) DeleteTreeContents(path);
  return ::RemoveDirectory(path);
}

BOOL CFileSystem::RenameFile(LPCTSTR from, LPCTSTR to) {
  if (!from || !to) return FALSE;
  if (std::strcmp(from, to) == 0) return TRUE;
  CFileStatus status;
  if (!ReadStatus(from, status) || ReadStatus(to, status)) return FALSE;
  return NoThrow([&] {
    CFile::Rename(from, to);
    return TRUE;
  });
}

BOOL CFileSystem::RenamePath(LPCTSTR from, LPCTSTR to) {
  if (!from || !to) return FALSE;
  if (std::strcmp(from, to) == 0) return TRUE;
  if (::GetFileAttributes(from) == INVALID_FILE_ATTRIBUTES || ::GetFileAttributes(to) != INVALID_FILE_ATTRIBUTES)
    return FALSE;
  return ::MoveFile(from, to);
}

BOOL CFileSystem::CreateFolder(LPCTSTR path) {
  if (!path) return FALSE;
  SECURITY_ATTRIBUTES security;
  std::memset(&security, 0, sizeof(security));
  security.nLength = sizeof(security);
  security.bInheritHandle = TRUE;
  return ::CreateDirectory(path, &security);
}

BOOL CFileSystem::CreateFolderPath(LPCTSTR path) {
  if (!path || !*path) return FALSE;
  CString text = path;
  if (text[text.GetLength() - 1] != '\\') text += '\\';
  BOOL result = TRUE;
  int start = 0;
  for (int i = 0; i < text.GetLength(); ++i) {
    if (text[i] != '\\') continue;
    CString part = text.Mid(start, i - start);
    start = i + 1;
    if (part.IsEmpty() || part[part.GetLength() - 1] == ':') continue;
    result = CreateFolder(text.Left(i));
  }
  return result;
}

BOOL CFileSystem::CloseFile(CFile& file) {
  return NoThrow([&] {
    file.Close();
    return TRUE;
  });
}

// ---------------------------------------------------------------------------------------------------------
// Free functions

CString GetFileExtension(LPCTSTR path) {
  CString name = CFileSystem::GetFileName(path);
  int dot = name.ReverseFind('.');
  if (dot <= 0 || dot == name.GetLength() - 1) return CString();
  CString extension = name.Mid(dot + 1);
  extension.MakeLower();
  return extension;
}

void SortStringList(CStringList& list, BOOL caseSensitive) {
  std::vector<CString> texts;
  texts.reserve(static_cast<size_t>(list.GetCount()));
  for (POSITION position = list.GetHeadPosition(); position != nullptr;) texts.push_back(list.GetNext(position));
  auto less = [caseSensitive](const CString& a, const CString& b) {
    return (caseSensitive ? a.Compare(b) : a.CompareNoCase(b)) < 0;
  };
  for (size_t i = 0; i + 1 < texts.size(); ++i)
    for (size_t j = i + 1; j < texts.size(); ++j)
      if (less(texts[j], texts[i])) std::swap(texts[i], texts[j]);
  size_t index = 0;
  for (POSITION position = list.GetHeadPosition(); position != nullptr; ++index) list.GetNext(position) = texts[index];
}
