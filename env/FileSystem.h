// File, folder and drive helpers over the Windows API and the class library's file class.
#pragma once

#include "platform/mfc/AfxTempl.h"
#include "platform/mfc/CFile.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/mfc/CTime.h"
#include "platform/win/windows.h"

// Attribute masks: ordinary files (read-only, hidden, system, archive, normal) and folders.
inline constexpr DWORD kFileMask = 0xA7;
inline constexpr DWORD kFolderMask = FILE_ATTRIBUTE_DIRECTORY;

class CFileSystem : public CObject {
  DECLARE_DYNAMIC(CFileSystem)
 public:
  // Longest path handled, terminating zero included.
  static constexpr int kPathBufferLength = 1024;

  CFileSystem();
  ~CFileSystem() override;
  CFileSystem(const CFileSystem&) = delete;
  CFileSystem& operator=(const CFileSystem&) = delete;

  // Searching and listing; "." and ".." are skipped. An entry passes a mask when its attributes are 0,
  // the mask is 0, or both share a bit.
  // A non-empty pattern starts a search, an empty one continues it. FALSE at the end; otherwise TRUE with
  // the entry's name, or an empty name when the entry does not pass the mask.
  BOOL FindFile(CString& name, LPCTSTR pattern, DWORD mask);
  // The next name passing the mask as a new text (the caller deletes it), null at the end.
  CString* FindNextMatch(LPCTSTR pattern, DWORD mask);
  // New list (the caller deletes it) of the full paths of the entries matching pattern and mask.
  CStringList* ListFiles(LPCTSTR pattern, DWORD mask);
  // Appends ListFiles to the list (a new one when null) and, when recursive, does the same in every
  // subfolder, depth first. Linked folders (reparse points) are not entered.
  CStringList* ListFilesRecursive(LPCTSTR pattern, DWORD mask, BOOL recursive, CStringList* list = nullptr);
  // New list of the subfolders of a folder, as full paths or names.
  CStringList* ListSubFolders(LPCTSTR folder, BOOL fullPaths);
  // Sum of the file sizes (mask kFileMask), saturated at 0xFFFFFFFF. Links are neither counted nor entered.
  DWORD GetFolderSize(LPCTSTR folder, BOOL recursive);

  // Existence and properties.
  static BOOL FileExists(LPCTSTR path);
  static BOOL PathExists(LPCTSTR path);
  static BOOL FolderExists(LPCTSTR folder);
  static BOOL GetModifiedTime(LPCTSTR path, CTime& time);
  static BOOL GetCreationTime(LPCTSTR path, CTime& time);
  static BOOL GetAccessTime(LPCTSTR path, CTime& time);
  // Size in bytes, saturated at 0xFFFFFFFF.
  static BOOL GetFileSize(LPCTSTR path, DWORD& size);
  static BOOL GetAttribute(LPCTSTR path, BYTE& attribute);
  static BOOL SetModifiedTime(LPCTSTR path, const CTime& time);
  // Sets or clears the read-only attribute; FALSE when the attributes cannot be read or written.
  static BOOL SetReadOnly(LPCTSTR path, BOOL readOnly);
  // TRUE when a test file cannot be created in the folder, or cannot be deleted again.
  static BOOL IsFolderWriteProtected(LPCTSTR folder);

  // Paths.
  static CString JoinPath(LPCTSTR folder, LPCTSTR name);
  static CString GetFolder(LPCTSTR path, BOOL keepDrive);
  static CString GetFileName(LPCTSTR path);
  static CString GetFileTitle(LPCTSTR path);
  // The path with the characters of its extension replaced, its dot kept (a leading "." of the new
  // extension is ignored). A path without extension gets "." and the extension, not the extension alone
  // ("a" + "rtf" would give "artf"); nothing when the extension is empty.
  static CString ChangeExtension(LPCTSTR path, LPCTSTR extension);
  static CString GetFullPath(LPCTSTR path);
  static CString GetDrive(LPCTSTR path);
  static CString AppendChar(LPCTSTR text, char character);

  // Current directory and drives.
  static BOOL SetCurrentDir(LPCTSTR folder);
  static BOOL SetCurrentDrive(char letter);
  static CString GetCurrentDriveRoot();
  // The current directory (empty argument), or the full path of the folder; the current directory is
  // left as it was.
  static CString GetCurrentDir(LPCTSTR folder);
  static CStringList* ListDrives();
  static BOOL IsDriveRoot(LPCTSTR path);
  static UINT GetDriveType(LPCTSTR root);
  static CString GetVolumeLabel(LPCTSTR root);
  // Bytes as a 32-bit number saturated at 0x7FFFFFFF; -1 when the query fails.
  static LONG GetDiskFreeBytes(LPCTSTR root);
  static LONG GetDiskTotalBytes(LPCTSTR root);

  // Copying, comparing, deleting, renaming, creating.
  static BOOL CopyFileIfExists(LPCTSTR source, LPCTSTR target);
  BOOL CopyFiles(LPCTSTR pattern, LPCTSTR targetFolder, BOOL goOnAfterErrors, DWORD mask);
  // Copies the files of the source folder, then each subfolder recursively. Links are skipped; a target
  // inside the source is refused. Returns the result of copying the top folder's own files.
  BOOL CopyTree(LPCTSTR targetFolder, LPCTSTR sourceFolder);
  // Whether two files hold the same bytes; files that read longer than their size says are not the same.
  static BOOL CompareFiles(LPCTSTR pathA, LPCTSTR pathB, UINT blockSize);
  BOOL CompareFileSets(LPCTSTR patternA, LPCTSTR patternB, BOOL recursive, BOOL compareContents, DWORD mask);
  static BOOL DeleteFile(LPCTSTR path);
  BOOL DeleteFiles(LPCTSTR pattern, DWORD mask);
  // Removes the folder; with contents first its subfolders and files. Links are removed as links, never
  // entered. An empty path and a drive root are refused.
  BOOL DeleteTree(LPCTSTR folder, BOOL withContents);
  static BOOL RenameFile(LPCTSTR from, LPCTSTR to);
  static BOOL RenamePath(LPCTSTR from, LPCTSTR to);
  static BOOL CreateFolder(LPCTSTR path);
  static BOOL CreateFolderPath(LPCTSTR path);
  static BOOL CloseFile(CFile& file);

  // Adds every text of the list in order (any box with AddString).
  template <class Box>
  static void FillComboBox(Box* box, const CStringList* list) {
    FillBox(box, list);
  }
  template <class Box>
  static void FillListBox(Box* box, const CStringList* list) {
    FillBox(box, list);
  }

 private:
  template <class Box>
  static void FillBox(Box* box, const CStringList* list) {
    if (!box || !list) return;
    for (POSITION position = list->GetHeadPosition(); position != nullptr;)
      box->AddString(list->GetNext(position));
  }

  void EndSearch();
  static BOOL DeleteTreeContents(const CString& folder);
  static BOOL CopyTreeInto(const CString& target, const CString& source);

  WIN32_FIND_DATA m_findData;
  HANDLE m_hFind;
};

// Lower-cased text after the final "." of the file name; empty when there is none or the dot is the
// name's first or final character.
CString GetFileExtension(LPCTSTR path);

// Copies a file with the source's times and attributes; FALSE for a source that reads longer than its size
// says.
BOOL CopyFileKeepStatus(LPCTSTR target, LPCTSTR source);

// Sorts ascending in place by exchanges, comparing exactly or ignoring case.
void SortStringList(CStringList& list, BOOL caseSensitive);
