#include "env/RegSettings.h"

#include "env/BrowseForFolder.h"

#include <climits>
#include <memory>
#include <string>

#include "env/FileSystem.h"
#include "env/Folders.h"
#include "env/Registry.h"
#include "env/Settings.h"
#include "env/StartupLog.h"
#include "env/SupportFiles.h"
#include "env/TranslatedText.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/qxdom/qxdom.h"
#include "platform/rtfx/rtfx.h"
#include "platform/vanq/vanq.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_registry.h"

namespace {

const char kApp[] = "Orvan Eingabe";
const char kModule[] = "tragon_i_common";
const char kSection[] = "RegSettings";

const int kDefaultMainSplitter = 200;
const int kDefaultLeftSplitter = 540;
const int kDefaultLeftTopSplitter = 210;

CString Translate(LPCTSTR text) { return VANQ_Translate(kApp, kModule, kSection, text); }

// The stored text name of a customer header line.
CString CustomerTextName(int line) {
  CString name;
  name.Format("Customer%d", line);
  return name;
}

// Opens a key with full access, creating it when it does not open.
BOOL OpenOrCreate(CRegistry& reg, LPCTSTR key) { return reg.Open(key) || reg.CreateKey(key); }

// A change that the store could not write to its file: one message per file naming it and the reason, so
// that a home that cannot be written is told once, not with every setting.
void ReportStoreNotWritten() {
  static std::string reported;
  const std::string file = winplat::RegistryFilePath();
  if (file == reported) return;
  reported = file;
  AfxMessageBox(FormatTranslated(Translate("Die Einstellungen können nicht in '%s' gespeichert werden: %s"),
                                 {file.c_str(), winplat::RegistryWriteError().c_str()}),
                MB_OK);
}

void ReadText(CRegistry& reg, LPCTSTR name, CString& member) {
  CString value;
  if (reg.GetStringValue(name, value)) member = value;
}

void ReadDWord(CRegistry& reg, LPCTSTR name, int32_t& member) {
  DWORD value = 0;
  if (reg.GetDWordValue(name, value)) member = static_cast<int>(value);
}

// Reads a stored text of the RTF export library into a buffer pre-filled with the default.
CString ReadStoredText(LPCTSTR name, const CString& defaultValue, int capacity) {
  std::unique_ptr<char[]> buffer(new char[capacity]);
  lstrcpyn(buffer.get(), defaultValue, capacity);
  CString key;
  key.Format("gets/%s", name);
  RTFX_StoredText(key, buffer.get(), capacity);
  return CString(buffer.get());
}

void WriteStoredText(LPCTSTR name, const CString& text) {
  CString key;
  key.Format("sets/%s", name);
  RTFX_StoredText(key, static_cast<LPCTSTR>(text), 0);
}

CString DocumentsFolder() {
  char path[MAX_PATH] = {0};
  if (!SUCCEEDED(SHGetFolderPath(nullptr, CSIDL_PERSONAL, nullptr, 0, path))) return CString();
  CString folder(path);
  while (folder.GetLength() > 2 && folder[folder.GetLength() - 1] == '\\') folder.Delete(folder.GetLength() - 1);
  return folder;
}

}  // namespace

CRegSettings::CRegSettings()
    : m_rcMainWin{0, 0, 0, 0},
      m_nMainSplitterPos(kDefaultMainSplitter),
      m_nLeftSplitterPos(kDefaultLeftSplitter),
      m_nLeftTopSplitterPos(kDefaultLeftTopSplitter),
      m_nDispFlags(127),
      m_nAnimFlag(0),
      m_nPosListCol(31),
      m_nCreatePosWithVText(0),
      m_nSave(0),
      m_bShowInfoScreen(TRUE),
      m_dProgVersion(2.42) {
  // Keys and the start-up log; each stage of reading leaves its log line.
  m_strBaseKey = kSettingsBaseKey;
  rtfx::SetStoredTextsKey(kRtfxStoredTextsKey);
  Log("CRegSettings():29");

  // Defaults, replaced by what the stores hold.
  m_strProjectDir = "C:";
  m_strLister = GetHostExeFolder() + "\\tevodoc.exe";
  m_strDefaultLister = m_strLister;
  m_strVorlage = GetDataFolder() + "\\Standard Vorlage.rtf";
  m_strLastProject.Empty();
  m_strUserName = "unbekannt";
  m_strUserMatDoc = "user.material.dat";
  m_strDefaultNorm = "DIN";
  Log("CRegSettings():50");

  ReadStartProgramKey();
  Log("CRegSettings():66");
  ReadBaseKey();
  Log("CRegSettings():86");
  ReadStoredTexts();
  Log("CRegSettings():121");
  ReadProgVersion();
}

CRegSettings::~CRegSettings() {
  if (m_nSave) Save();
}

void CRegSettings::Log(LPCTSTR text) const { AppendStartupLogLine(text); }

// Reading creates no key: a start that changes no setting leaves the store's file alone.
void CRegSettings::ReadStartProgramKey() {
  CRegistry reg;
  reg.Connect(HKEY_CURRENT_USER);
  if (reg.Open(kStartProgramKey)) {
    ReadText(reg, "ProjectDir", m_strProjectDir);
    ReadText(reg, "LastProject2005", m_strLastProject);
    ReadText(reg, "Name", m_strUserName);
    ReadText(reg, "usermatdoc", m_strUserMatDoc);
    ReadDWord(reg, "CreatePosWithVText", m_nCreatePosWithVText);
    ReadText(reg, "defaultNorm", m_strDefaultNorm);
  }
  if (m_strDefaultNorm.IsEmpty()) m_strDefaultNorm = "DIN";
  reg.Close();
}

void CRegSettings::ReadBaseKey() {
  CRegistry reg;
  reg.Connect(HKEY_CURRENT_USER);
  bool splittersRead = false;
  if (reg.Open(m_strBaseKey)) {
    CStringArray projects;
    if (reg.GetMultiStringValue("projectLRU", projects)) m_arrProjectLRU.Copy(projects);
    ReadDWord(reg, "dispFlags", m_nDispFlags);
    ReadDWord(reg, "mainWinRectX1", m_rcMainWin.left);
    ReadDWord(reg, "mainWinRectY1", m_rcMainWin.top);
    ReadDWord(reg, "mainWinRectX2", m_rcMainWin.right);
    ReadDWord(reg, "mainWinRectY2", m_rcMainWin.bottom);
    ReadDWord(reg, "mainSplitterPos", m_nMainSplitterPos);
    ReadDWord(reg, "leftSplitterPos", m_nLeftSplitterPos);
    DWORD leftTop = 0;
    if (reg.GetDWordValue("leftTopSplitterPos", leftTop)) {
      m_nLeftTopSplitterPos = static_cast<int>(leftTop);
      splittersRead = true;
    }
  }
  if (!splittersRead) {
    m_nMainSplitterPos = kDefaultMainSplitter;
    m_nLeftSplitterPos = kDefaultLeftSplitter;
    m_nLeftTopSplitterPos = kDefaultLeftTopSplitter;
    // The layout goes back to horizontal; a missing value already reads as that.
    int vertical = 0;
    GetInt("", "bLeftSplitterVertical", vertical, 0);
    if (vertical != 0) SetInt("", "bLeftSplitterVertical", 0);
  }
  ReadDWord(reg, "animFlag", m_nAnimFlag);
  ReadDWord(reg, "posListCol", m_nPosListCol);
  int showInfo = 1;
  GetInt("", "bShowInfoScreen", showInfo, 1);
  m_bShowInfoScreen = showInfo;
  reg.Close();
}

void CRegSettings::ReadStoredTexts() {
  m_strLister = ReadStoredText("Lister", m_strLister, kStoredTextCapacity);
  for (int i = 0; i < kCustomerLineCount; ++i)
    m_strCustomer[i] = ReadStoredText(CustomerTextName(i), m_strCustomer[i], kStoredTextCapacity);
  m_strVorlage = ReadStoredText("Vorlage", m_strVorlage, kStoredTextCapacity);
}

void CRegSettings::ReadProgVersion() {
  CString path;
  path.Format("%s\\pi\\Halmund.pi", static_cast<LPCTSTR>(GetInstallRoot()));
  HQXDOC doc = QXDOM_OpenDoc(path, winplat::FileKind::kProgramDescription);
  if (!doc) return;
  // A description without the attribute keeps the default instead of reading as version 0.
  m_dProgVersion = QXDOM_GetDoubleWithDefault(QXDOM_GetRootElement(doc), "progVersion", m_dProgVersion, 1);
  QXDOM_CloseDoc(doc);
}

LPCTSTR CRegSettings::BaseKey(LPCTSTR otherBaseKey) const {
  return (otherBaseKey && *otherBaseKey) ? otherBaseKey : static_cast<LPCTSTR>(m_strBaseKey);
}

BOOL CRegSettings::GetInt(LPCTSTR subKey, LPCTSTR valueName, long& value, long defaultValue) const {
  value = defaultValue;
  return ReadSetting(subKey, valueName, value, BaseKey(nullptr));
}

BOOL CRegSettings::GetInt(LPCTSTR subKey, LPCTSTR valueName, int& value, int defaultValue) const {
  long v = defaultValue;
  const BOOL read = GetInt(subKey, valueName, v, defaultValue);
  value = v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
  return read;
}

BOOL CRegSettings::GetDouble(LPCTSTR subKey, LPCTSTR valueName, double& value, double defaultValue) const {
  value = defaultValue;
  return ReadSetting(subKey, valueName, value, BaseKey(nullptr));
}

BOOL CRegSettings::GetString(LPCTSTR subKey, LPCTSTR valueName, CString& value, LPCTSTR defaultValue,
                             LPCTSTR otherBaseKey) const {
  value = defaultValue;
  return ReadSetting(subKey, valueName, value, BaseKey(otherBaseKey));
}

BOOL CRegSettings::WriteText(LPCTSTR subKey, LPCTSTR valueName, LPCTSTR text, LPCTSTR otherBaseKey) {
  if (!valueName || !text) return FALSE;
  const CString path = SettingKeyPath(subKey, BaseKey(otherBaseKey));
  CRegistry reg;
  reg.Connect(HKEY_CURRENT_USER);
  if (!OpenOrCreate(reg, path)) {
    if (reg.GetErrorCode() == ERROR_CANTWRITE) {
      ReportStoreNotWritten();
      return FALSE;
    }
    // The message names the key as formed: base key, a backslash and the sub-key (also when empty).
    const CString shown = CString(BaseKey(otherBaseKey)) + "\\" + CString(subKey);
    AfxMessageBox(FormatTranslated(Translate("Fehler beim Anlegen des Registry-Schlüssels '%s' in '%s'"),
                                   {valueName, shown}),
                  MB_OK);
    return FALSE;
  }
  if (reg.SetStringValue(valueName, text)) return TRUE;
  if (reg.GetErrorCode() == ERROR_CANTWRITE) ReportStoreNotWritten();
  return FALSE;
}

BOOL CRegSettings::SetInt(LPCTSTR subKey, LPCTSTR valueName, long value) {
  CString text;
  text.Format("%ld", value);
  return WriteText(subKey, valueName, text, nullptr);
}

BOOL CRegSettings::SetDouble(LPCTSTR subKey, LPCTSTR valueName, double value) {
  CString text;
  text.Format("%lg", value);
  return WriteText(subKey, valueName, text, nullptr);
}

BOOL CRegSettings::SetString(LPCTSTR subKey, LPCTSTR valueName, LPCTSTR value, LPCTSTR otherBaseKey) {
  return WriteText(subKey, valueName, value, otherBaseKey);
}

CString CRegSettings::ExpandRegistryPlaceholder(CString& text) const {
  const int start = text.Find("[$");
  if (start < 0) return text;
  const int end = text.Find(']', start + 2);
  if (end < 0) return text;  // an unclosed placeholder is left as it is
  CString placeholder = text.Mid(start + 2, end - start - 2);
  text.Delete(start + 2, end - start - 2);  // leaves "[$]"

  HKEY root = HKEY_CURRENT_USER;
  if (placeholder.Left(4) == "HLM\\") {
    root = HKEY_LOCAL_MACHINE;
    placeholder = placeholder.Mid(4);
  } else if (placeholder.Left(4) == "HCU\\") {
    placeholder = placeholder.Mid(4);
  }
  const int slash = placeholder.ReverseFind('\\');
  const CString keyPath = slash >= 0 ? placeholder.Left(slash) : CString();
  const CString valueName = slash >= 0 ? placeholder.Mid(slash + 1) : placeholder;

  CString value;
  ReadRegistryText(root, keyPath, valueName, value);
  text.Delete(start, 3);
  text.Insert(start, value);
  return text;
}

CString CRegSettings::ExpandRegistryPlaceholder(LPCTSTR text) const {
  CString copy(text);
  return ExpandRegistryPlaceholder(copy);
}

void CRegSettings::AddRecentProject(LPCTSTR path) {
  const CString entry(path);
  for (INT_PTR i = m_arrProjectLRU.GetSize() - 1; i >= 0; --i) {
    if (m_arrProjectLRU[i].CompareNoCase(entry) == 0) m_arrProjectLRU.RemoveAt(i);
  }
  m_arrProjectLRU.InsertAt(0, entry);
}

void CRegSettings::GetRecentProjects(CStringArray& projects) const { projects.Copy(m_arrProjectLRU); }

void CRegSettings::MakeProjectPath(CString& relativePath) const {
  relativePath = m_strProjectDir + "\\" + relativePath;
}

BOOL CRegSettings::MakeProjectRelative(CString& path) const {
  CString folder = m_strProjectDir;
  if (!folder.IsEmpty() && folder[folder.GetLength() - 1] == '\\') folder.Delete(folder.GetLength() - 1);
  const int n = folder.GetLength();
  // Only a path inside the folder: the folder must be followed by a backslash.
  if (n == 0 || path.GetLength() <= n || path.Left(n).CompareNoCase(folder) != 0 || path[n] != '\\') return FALSE;
  path = path.Mid(n + 1);
  return TRUE;
}

CString CRegSettings::GetProjectDir() {
  CFileSystem fs;
  if (!m_strProjectDir.IsEmpty() && fs.FolderExists(m_strProjectDir)) return m_strProjectDir;
  CString machineDir;
  if (ReadRegistryText(HKEY_LOCAL_MACHINE, kStartProgramKey, "ProjectDir", machineDir) && !machineDir.IsEmpty() &&
      fs.FolderExists(machineDir)) {
    m_strProjectDir = machineDir;
    return m_strProjectDir;
  }
  CProjectBrowser browser(Translate("Wählen Sie bitte das Verzeichnis, unter dem Ihre Projekte abgelegt werden sollen"),
                          "");
  m_strProjectDir = browser.Browse() ? browser.GetPath() : DocumentsFolder();
  return m_strProjectDir;
}

void CRegSettings::Save() {
  CRegistry reg;
  reg.Connect(HKEY_CURRENT_USER);
  if (OpenOrCreate(reg, kStartProgramKey)) {
    reg.SetStringValue("ProjectDir", m_strProjectDir);
    reg.SetStringValue("LastProject2005", m_strLastProject);
    reg.SetStringValue("Name", m_strUserName);
    reg.SetStringValue("defaultNorm", m_strDefaultNorm);
    reg.SetDWordValue("CreatePosWithVText", static_cast<DWORD>(m_nCreatePosWithVText));
  }
  if (OpenOrCreate(reg, m_strBaseKey)) {
    reg.SetDWordValue("dispFlags", static_cast<DWORD>(m_nDispFlags));
    reg.SetMultiStringValue("projectLRU", m_arrProjectLRU);
    reg.SetDWordValue("mainWinRectX1", static_cast<DWORD>(m_rcMainWin.left));
    reg.SetDWordValue("mainWinRectY1", static_cast<DWORD>(m_rcMainWin.top));
    reg.SetDWordValue("mainWinRectX2", static_cast<DWORD>(m_rcMainWin.right));
    reg.SetDWordValue("mainWinRectY2", static_cast<DWORD>(m_rcMainWin.bottom));
    reg.SetDWordValue("mainSplitterPos", static_cast<DWORD>(m_nMainSplitterPos));
    reg.SetDWordValue("leftSplitterPos", static_cast<DWORD>(m_nLeftSplitterPos));
    reg.SetDWordValue("leftTopSplitterPos", static_cast<DWORD>(m_nLeftTopSplitterPos));
    reg.SetDWordValue("animFlag", static_cast<DWORD>(m_nAnimFlag));
    reg.SetDWordValue("posListCol", static_cast<DWORD>(m_nPosListCol));
  }
  reg.Close();
  SetInt("", "bShowInfoScreen", m_bShowInfoScreen);
  WriteStoredText("Lister", m_strLister);
  for (int i = 0; i < kCustomerLineCount; ++i) WriteStoredText(CustomerTextName(i), m_strCustomer[i]);
  WriteStoredText("Vorlage", m_strVorlage);
}

void CRegSettings::CollectSupportFiles(CStringArray& files, LPCTSTR outFolder) {
  ::CollectSupportFiles(*this, files, outFolder);
}

constinit CProcessObject<CRegSettings> GlobalSettings;

CRegSettings* GetRegSettings() { return GlobalSettings; }

CRegSettings& CreateRegSettings() {
  if (!GlobalSettings) GlobalSettings.Create();
  return *GlobalSettings;
}

void DestroyRegSettings() { GlobalSettings.Destroy(); }
