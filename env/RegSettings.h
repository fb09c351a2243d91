// The suite's per-user settings in the registry, with their defaults, and the access operations
// through which every part of the module reads and writes its own registry settings.
#pragma once

#include "env/ProcessObject.h"
#include "env/SettingsKeys.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

// Capacity of the buffers the stored texts of the RTF export library are read into.
inline constexpr int kStoredTextCapacity = 255;
// Number of customer header lines.
inline constexpr int kCustomerLineCount = 5;

class CRegSettings {
 public:
  // Opens the suite's keys, reads the settings over their defaults, reads the project-centre version and
  // writes the start-up log lines. It creates no key: a start that changes no setting writes nothing. A
  // layout without the left top splitter position is reset, and a stored vertical left splitter
  // ("bLeftSplitterVertical") becomes 0. Names the stored-texts key of the RTF export library
  // (kRtfxStoredTextsKey); the library keeps it for the rest of the process.
  CRegSettings();
  // Writes the settings back when the save flag is set.
  virtual ~CRegSettings();

  CRegSettings(const CRegSettings&) = delete;
  CRegSettings& operator=(const CRegSettings&) = delete;

  // Integer and real settings, stored as text ("%ld", "%lg") under base key + "\" + sub-key (an empty
  // sub-key names the base key), read as ReadSetting (env/Settings.h) reads them. The out value is the
  // default unless the value reads; the key is never created by reading. TRUE when the value was read.
  BOOL GetInt(LPCTSTR subKey, LPCTSTR valueName, long& value, long defaultValue) const;
  BOOL GetInt(LPCTSTR subKey, LPCTSTR valueName, int& value, int defaultValue) const;
  BOOL GetDouble(LPCTSTR subKey, LPCTSTR valueName, double& value, double defaultValue) const;
  // otherBaseKey (optional) replaces the base key.
  BOOL GetString(LPCTSTR subKey, LPCTSTR valueName, CString& value, LPCTSTR defaultValue,
                 LPCTSTR otherBaseKey = nullptr) const;

  // Writes a setting, opening the key or creating it when it does not open. A key that can be
  // neither opened nor created is reported with a message box; FALSE then. A change that the store cannot
  // write to its file is reported once per file, with the file and the reason; FALSE then.
  BOOL SetInt(LPCTSTR subKey, LPCTSTR valueName, long value);
  BOOL SetDouble(LPCTSTR subKey, LPCTSTR valueName, double value);
  BOOL SetString(LPCTSTR subKey, LPCTSTR valueName, LPCTSTR value, LPCTSTR otherBaseKey = nullptr);

  // Replaces the first placeholder "[$HLM\key\value]" / "[$HCU\key\value]" / "[$key\value]" (current
  // user) by the text of that registry value (empty when missing). The text is changed in place and
  // returned; a text without a complete placeholder is unchanged.
  CString ExpandRegistryPlaceholder(CString& text) const;
  CString ExpandRegistryPlaceholder(LPCTSTR text) const;

  // The recent-project list: the path goes first; later equal entries (ignoring case) are removed.
  void AddRecentProject(LPCTSTR path);
  void GetRecentProjects(CStringArray& projects) const;
  // relativePath becomes the project folder + "\" + relativePath.
  void MakeProjectPath(CString& relativePath) const;
  // Cuts the project folder and the following backslash from a path inside it; FALSE otherwise.
  BOOL MakeProjectRelative(CString& path) const;
  // The project folder when it exists; else the machine's project folder when that exists; else the
  // user's documents folder (the folder browser of the window layer is not available yet). The result
  // becomes the project folder.
  CString GetProjectDir();

  // Writes the settings back (start program's key, base key, stored texts of the RTF export library).
  void Save();

  // Gathers files for a support request: the template document, the user material and profile
  // databases and, when "bAddInfo" is on, the exported registry branches of the maker's keys, the
  // maker's ini file and a listing of the installation root ("version.dat"). The generated files are
  // written to outFolder (default: the current directory); their full paths are added. The bundle is made
  // by CollectSupportFiles of env/SupportFiles.h.
  void CollectSupportFiles(CStringArray& files, LPCTSTR outFolder = nullptr);

  // Members in the order of the settings table.
  CString m_strProjectDir;        // "ProjectDir", start program's key; default "C:"
  CString m_strBaseKey;           // kSettingsBaseKey; not stored
  CString m_strLister;            // viewer program, stored text "Lister"; default host folder + "\tevodoc.exe"
  CString m_strDefaultLister;     // not stored
  CString m_strVorlage;           // template document, stored text "Vorlage"; default data folder + "\Standard Vorlage.rtf"
  CString m_strCustomer[kCustomerLineCount];  // stored texts "Customer0".."Customer4"; default empty
  CString m_strLastProject;       // "LastProject2005"
  CString m_strUserName;          // "Name"; default "unbekannt"
  CString m_strUserMatDoc;        // "usermatdoc"; default "user.material.dat"; never written back
  CString m_strDefaultNorm;       // "defaultNorm"; default "DIN", also for an empty stored text
  CStringArray m_arrProjectLRU;   // "projectLRU", multi-string, base key
  RECT m_rcMainWin;               // "mainWinRectX1".."mainWinRectY2", double words, base key; default 0
  int m_nMainSplitterPos;         // "mainSplitterPos"; default 200
  int m_nLeftSplitterPos;         // "leftSplitterPos"; default 540
  int m_nLeftTopSplitterPos;      // "leftTopSplitterPos"; default 210
  int m_nDispFlags;               // "dispFlags"; default 127
  int m_nAnimFlag;                // "animFlag"; default 0
  int m_nPosListCol;              // "posListCol"; default 31
  int m_nCreatePosWithVText;      // "CreatePosWithVText", start program's key; default 0
  int m_nSave;                    // save flag; not stored
  BOOL m_bShowInfoScreen;         // "bShowInfoScreen", integer setting of the base key; default 1
  double m_dProgVersion;          // "progVersion" of "%s\pi\Halmund.pi"; default 2.42

 private:
  // otherBaseKey when given and not empty, else the base key.
  LPCTSTR BaseKey(LPCTSTR otherBaseKey) const;
  BOOL WriteText(LPCTSTR subKey, LPCTSTR valueName, LPCTSTR text, LPCTSTR otherBaseKey);
  void Log(LPCTSTR text) const;
  void ReadStartProgramKey();
  void ReadBaseKey();
  void ReadStoredTexts();
  void ReadProgVersion();
};

// The process-wide settings object of the module, built and destroyed by the module's load sequence.
extern CProcessObject<CRegSettings> GlobalSettings;

// GetRegSettings is null before CreateRegSettings and after DestroyRegSettings; CreateRegSettings builds the
// object when there is none and returns it.
CRegSettings* GetRegSettings();
CRegSettings& CreateRegSettings();
void DestroyRegSettings();
