// The suite's program table: one entry per program id (program code + module code) with its names, group,
// libraries, icon, type and version, read from the program descriptions "<root>\pi\*.pi" and the built-in rows.
#pragma once

#include <vector>

#include "platform/mfc/AfxTempl.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CMap.h"
#include "platform/mfc/CObject.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/winplat_files.h"

class CProgImageList;

// The table takes only modular descriptions, and identification converts old position files; never changed.
constexpr BOOL modularMode = TRUE;

// Program types of an entry.
enum {
  PROGTYPE_MODULE = 0,     // module library
  PROGTYPE_FREETEXT = 1,   // free text position
  PROGTYPE_CLASSIC = 2,    // stand-alone executable of the first generation
  PROGTYPE_PRETEXT = 4,    // free text (pre-text)
  PROGTYPE_PLUGIN = 6      // plug-in program
};

class CProgDB {
 public:
  class CProgEntry {
   public:
    CProgEntry();
    CProgEntry(const CProgEntry& other);
    CProgEntry& operator=(const CProgEntry& other);
    ~CProgEntry() = default;

    // Whether the program is present on this machine (its library, classic executable or plug-in).
    BOOL IsInstalled() const;
    // The display title ("QX-ZAKE/G3", "QX-ZAKE Classic", "QX-TRAGON" ...).
    CString GetTitle() const;
    // progGroupNew when the user setting "bProgGroupNew" is on and it is not empty, else progGroup.
    CString GetGroupName() const;
    // Writes a description of a plug-in entry from the template "Plugin_pi.vor" into the "pi" folder under the
    // plain file name given. FALSE (nothing written) for other program types, a missing template, a name with
    // a folder part, or a failed save.
    BOOL WritePlugInFile(LPCTSTR fileName) const;

    // Calls the program's interface procedure with the parameter document and closes the document in
    // every case; the procedure's result, or 0 when it cannot be reached. For the host program
    // ("tragon2005.exe") ProcName names a registered host function; otherwise the library DLLName is loaded
    // on first use (hModule) and ProcName looked up (interfaceProc). A missing library or procedure is
    // reported with a message box.
    int CallInterface(HQXDOC paramDoc);
    // One call per action of the host interface: builds its parameter document ("NotImplementedWarning"
    // set except for "CreatePreviewDlg" and "SilentCalc") and calls CallInterface. Object parameters are
    // ids of the interface handle table; documents their handle values.
    int PreTranslateMessage(int msg);
    int CreateInputDlg(int hostWnd);
    int CreatePreviewDlg(int hostWnd, int parentWnd, BOOL& flag);
    int SetData(int dlg, int doc);
    int GetData(int dlg, int doc);
    int CreateEmptyDoc(int dlg);
    int SilentCalc(int doc);
    int Annotation(int wnd, int text, BOOL set);
    int PosAnnotation(int dlg, int text, BOOL set);
    int RegisterShowRtfTip(int callback);
    int CanExportTo(int exportList, int value);
    int Export(int doc, int text1, int text2, int text3);

    CString shortProgName;   // program code, part of the key
    CString progName;        // display name, translated
    CString progNameRaw;     // display name as stored
    CString shortModuleName; // module code, part of the key
    CString moduleName;      // module display name, translated
    CString progGroup;       // translated
    CString progGroupNew;    // translated
    CString materialGroup;
    CString defaultTemplate;
    CString plugInExt;       // with its leading dot
    CString plugInExe;       // absolute, or relative to the host program's folder
    CString plugInTemplate;
    CString projectPath;
    CString versionDoc;
    CStringArray additionalFiles;  // masks with one "%s" for the position's file name without extension
    CStringArray contextMenuDescs;
    CStringArray contextMenuCommands;
    CString calcDLLName;
    CString calcProcName;
    CString rtfDLLName;
    CString rtfProcName;
    CString DLLName;
    CString ProcName;
    int iconId;              // icon resource id, -1: from plugInExe; image index once a plug-in icon is loaded
    int progType;
    BOOL bNeverDeleteWnds;
    BOOL bInvisiblePos;
    BOOL bModularisieren;
    BOOL bUserPlugIn;
    BOOL bNoQuotation;
    BOOL bIncSubDir;
    BOOL bOnlyForUpdate;
    double progVersion;
    LONGLONG piFileTime;     // last change of the description file (seconds since 1970, UTC); 0 for built-ins
    // Window objects the table's owner attaches; the table deletes them at its end unless bNeverDeleteWnds
    // (deleting a window object closes its window).
    CObject* moduleWnds[2];
    HMODULE hModule;         // interface library, kept after first use
    FARPROC interfaceProc;   // interface procedure, kept after first use
  };

  CProgDB();  // reads the descriptions, then adds the built-in rows
  CProgDB(const CProgDB&) = delete;
  CProgDB& operator=(const CProgDB&) = delete;
  virtual ~CProgDB();

  void ReadPlugInFiles();
  void AddBuiltInPrograms();

  // Stores a copy under the joined key, replacing an entry already there.
  void AddEntry(LPCTSTR progCode, LPCTSTR moduleCode, const CProgEntry& entry);
  // The entry of program code + module code (case-sensitive), or null.
  CProgEntry* FindEntry(LPCTSTR progCode, LPCTSTR moduleCode) const;
  // The entry of the program owning a document file, or null; converts old position files on the way.
  CProgEntry* FindEntryForFile(LPCTSTR path);
  // The program descriptions that could not be read as documents, with why (its size over the limit of a
  // program description, a file that reads longer than its size says, its text broken): their programs are
  // missing from the table.
  const std::vector<winplat::UnreadFile>& GetUnreadDescriptions() const { return m_unreadDescriptions; }

  POSITION GetStartPosition() const;
  void GetNextEntry(POSITION& pos, CProgEntry*& entry) const;
  int GetCount() const;

  // The 16x16 image list of the program icons, built on first use and owned by the table.
  CProgImageList* GetImageList();
  // Image index of an icon id; the id itself when it is not in the map.
  int GetImageIndex(int iconId);

 private:
  void BuildImageList();
  void MapIcon(int iconId);

  CMapStringToPtr m_entries;  // key -> owned CProgEntry*
  CMap<int, int, int, int> m_iconIndex;
  CProgImageList* m_pImageList;
  std::vector<winplat::UnreadFile> m_unreadDescriptions;
};

// The process-wide program table, installed by the library's load sequence (null before and after).
CProgDB* GetProgDB();
void SetProgDB(CProgDB* table);

// Icon resource id of an icon name; 101 when the name is unknown.
int GetIconIdByName(LPCTSTR iconName);
// Executable base name of a classic program: ZAKE -> ZAKEDW, ZAKE/KR -> YOSKDW, TAVI -> TAVIW.
CString GetClassicExeName(LPCTSTR progCode);
// progVersion / versionDoc of the first entry of the process-wide table (iteration order) whose codes equal the
// program name (every "QX-" removed, except for "TRAGON Halmund" in the version look-up) and the module code;
// -1.0 / empty text when none matches.
double GetProgVersion(LPCTSTR progName, LPCTSTR moduleCode);
CString GetProgVersionDoc(LPCTSTR progName, LPCTSTR moduleCode);
