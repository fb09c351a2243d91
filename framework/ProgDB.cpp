#include "framework/ProgDB.h"

#include <memory>
#include <set>
#include <string>

#include "env/FileSystem.h"
#include "env/Folders.h"
#include "env/RegSettings.h"
#include "env/TranslatedText.h"
#include "framework/InterfaceProtocol.h"
#include "framework/ProgImageList.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/win/libloaderapi.h"
#include "platform/qxdom/QxFields.h"
#include "platform/qxdom/qxdom.h"
#include "platform/vanq/vanq.h"

namespace {

// Masks a description may list; a larger "num" is cut to this many.
constexpr int kMaxMasks = 1024;

// The table GetProgDB gives (the module's own while it is loaded, or one a test sets).
CProgDB* g_activeProgDB = nullptr;

CString Translate(LPCTSTR text) {
  return VANQ_Translate("Orvan Eingabe", "tragon_i_common", "ProgDB", text);
}

CString JoinKey(LPCTSTR progCode, LPCTSTR moduleCode) {
  CString key(progCode ? progCode : "");
  key += moduleCode ? moduleCode : "";
  return key;
}

// The host program's folder with a final backslash.
CString HostFolder() {
  CString folder = GetHostExeFolder();
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\') folder += '\\';
  return folder;
}

// A library "Name.dll" of the program table is installed here as "libName.so", a program "Name.exe" as "Name"
// (the module loader's naming); either form counts as present.
BOOL LibraryFileExists(const CString& folder, const CString& dllName) {
  if (CFileSystem::FileExists(folder + dllName)) return TRUE;
  const int len = dllName.GetLength();
  if (len <= 4) return FALSE;
  const CString ext = dllName.Right(4);
  const int slash = dllName.ReverseFind('\\');
  const CString dir = dllName.Left(slash + 1);
  const CString base = dllName.Mid(slash + 1, len - 4 - (slash + 1));
  if (base.IsEmpty()) return FALSE;
  if (ext.CompareNoCase(".dll") == 0) return CFileSystem::FileExists(folder + dir + "lib" + base + ".so");
  if (ext.CompareNoCase(".exe") == 0) return CFileSystem::FileExists(folder + dir + base);
  return FALSE;
}

// A file name without any folder or drive part.
BOOL IsPlainFileName(const CString& name) {
  if (name.IsEmpty() || name == "." || name == "..") return FALSE;
  return name.FindOneOf("\\/:") < 0;
}

struct ClassicProgram {
  const char* code;
  int icon;
  const char* title;
};

const ClassicProgram kClassicPrograms[] = {
    {"YARF", 108, "Klassisches Programm YARF"},       {"TONK", 109, "Klassisches Programm TONK"},
    {"GRUX", 110, "Klassisches Programm GRUX"},       {"VELM", 111, "Klassisches Programm VELM"},
    {"ORBA", 112, "Klassisches Programm ORBA"},       {"SNUD", 113, "Klassisches Programm SNUD"},
    {"WOXA", 539, "Klassisches Programm WOXA"},       {"ZAKE/MS", 114, "Klassisches Programm ZAKE/MS"},
    {"ZAKE", 114, "Klassisches Programm ZAKE"},       {"PLOV", 115, "Klassisches Programm PLOV"},
    {"HEXU", 116, "Klassisches Programm HEXU"},       {"BIRN", 537, "Klassisches Programm BIRN"},
    {"SOLP", 117, "Klassisches Programm SOLP"},       {"DUVE", 118, "Klassisches Programm DUVE"},
    {"MIRQ", 126, "Klassisches Programm MIRQ"},       {"KESH", 119, "Klassisches Programm KESH"},
    {"ZAKE/KR", 200, "Klassisches Programm ZAKE/KR"}, {"HARV", 121, "Klassisches Programm HARV"},
    {"DREL", 122, "Klassisches Programm DREL"},       {"QELD", 123, "Klassisches Programm QELD"},
    {"NOPH", 124, "Klassisches Programm NOPH"},       {"DREL/BT", 125, "Klassisches Programm DREL/BT"},
    {"DREL/CH", 122, "Klassisches Programm DREL/CH"}, {"PAXO", 126, "Klassisches Programm PAXO"},
    {"GIMB", 127, "Klassisches Programm GIMB"},       {"DREL/SC", 122, "Klassisches Programm DREL/SC"},
    {"PAXO/UD", 126, "Klassisches Programm PAXO/UD"}, {"PAXO/Z2", 128, "Klassisches Programm PAXO/Z2"},
    {"TAVI", 129, "Klassisches Programm TAVI"},       {"OLUV", 130, "Klassisches Programm OLUV"},
    {"UMBA", 131, "Klassisches Programm UMBA"},       {"FESK", 132, "Klassisches Programm FESK"},
    {"FESK/DE", 132, "Klassisches Programm FESK/DE"}, {"KORB", 133, "Klassisches Programm KORB"},
    {"JUPE", 134, "Klassisches Programm JUPE"},
};

// The plug-in program of "interface": read from a description and written into a user's plug-in file.
const QxField<CProgDB::CProgEntry> kPlugInFields[] = {{"plugInExe", &CProgDB::CProgEntry::plugInExe},
                                                      {"plugInExt", &CProgDB::CProgEntry::plugInExt},
                                                      {"plugInTemplate", &CProgDB::CProgEntry::plugInTemplate}};

// Fills an entry from an open description; null when the root lacks "interface", "icon" or "additionalFiles".
std::unique_ptr<CProgDB::CProgEntry> ReadDescription(HQXDOC doc, CRegSettings& settings) {
  HQXELEM root = QXDOM_GetRootElement(doc);
  if (!root) return nullptr;
  HQXELEM iface = QXDOM_FindFirstChild(root, "interface");
  HQXELEM icon = QXDOM_FindFirstChild(root, "icon");
  HQXELEM masks = QXDOM_FindFirstChild(root, "additionalFiles");
  if (!iface || !icon || !masks) return nullptr;

  auto e = std::make_unique<CProgDB::CProgEntry>();
  e->shortProgName = QXDOM_GetString(root, "shortProgName");
  e->progNameRaw = QXDOM_GetString(root, "progName");
  e->progName = Translate(e->progNameRaw);
  e->shortModuleName = QXDOM_GetString(root, "shortModuleName");
  e->moduleName = Translate(QXDOM_GetString(root, "moduleName"));
  e->progGroup = Translate(QXDOM_GetString(root, "progGroup"));
  e->progGroupNew = Translate(QXDOM_GetString(root, "progGroupNew"));
  e->materialGroup = QXDOM_GetString(root, "materialGroup");
  e->defaultTemplate = QXDOM_GetString(root, "defaultTemplate");
  e->versionDoc = QXDOM_GetString(root, "versionDoc");
  e->progType = QXDOM_GetInt(root, "progType");
  e->bNeverDeleteWnds = QXDOM_GetInt(root, "bNeverDeleteWnds");
  e->bOnlyForUpdate = QXDOM_GetInt(root, "bOnlyForUpdate");
  e->bInvisiblePos = QXDOM_GetInt(root, "bInvisiblePos");
  e->bModularisieren = QXDOM_GetInt(root, "bModularisieren");
  e->bUserPlugIn = QXDOM_GetInt(root, "bUserPlugIn");
  e->progVersion = QXDOM_GetDouble(root, "progVersion");

  e->DLLName = QXDOM_GetString(iface, "DLLName");
  e->ProcName = QXDOM_GetString(iface, "ProcName");
  e->calcDLLName = QXDOM_GetString(iface, "calcDLLName");
  e->calcProcName = QXDOM_GetString(iface, "calcProcName");
  e->rtfDLLName = QXDOM_GetString(iface, "rtfDLLName");
  e->rtfProcName = QXDOM_GetString(iface, "rtfProcName");

  const CString iconName = QXDOM_GetString(root, "iconName");
  e->iconId = iconName == "-1" ? -1 : GetIconIdByName(iconName);

  if (e->progType == PROGTYPE_PLUGIN) {
    QXDOM_ReadFields(iface, *e, kPlugInFields);
    e->projectPath = QXDOM_GetString(iface, "projectPath");
    e->bNoQuotation = QXDOM_GetInt(iface, "bNoQuotation");
    e->bIncSubDir = QXDOM_GetInt(iface, "bIncSubDir");
    e->plugInExe = settings.ExpandRegistryPlaceholder(e->plugInExe);
    e->plugInTemplate = settings.ExpandRegistryPlaceholder(e->plugInTemplate);
  }

  for (HQXELEM menu = QXDOM_FindFirstChild(root, "contextmenue"); menu;
       menu = QXDOM_FindNextChild(menu, "contextmenue")) {
    e->contextMenuDescs.Add(QXDOM_GetString(menu, "desc"));
    e->contextMenuCommands.Add(QXDOM_GetString(menu, "command"));
  }

  e->additionalFiles.RemoveAll();
  int num = QXDOM_GetInt(masks, "num");
  if (num > kMaxMasks) num = kMaxMasks;
  for (int i = 0; i < num; ++i) {
    CString attr;
    attr.Format("mask_%ld", static_cast<long>(i));
    e->additionalFiles.Add(QXDOM_GetString(masks, attr));
  }
  return e;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CProgDB::CProgEntry

CProgDB::CProgEntry::CProgEntry()
    : iconId(0),
      progType(0),
      bNeverDeleteWnds(FALSE),
      bInvisiblePos(FALSE),
      bModularisieren(FALSE),
      bUserPlugIn(FALSE),
      bNoQuotation(FALSE),
      bIncSubDir(FALSE),
      bOnlyForUpdate(FALSE),
      progVersion(0.01),
      piFileTime(0),
      moduleWnds{nullptr, nullptr},
      hModule(nullptr),
      interfaceProc(nullptr) {
  additionalFiles.Add("%s.rtf");
}

CProgDB::CProgEntry::CProgEntry(const CProgEntry& other) : CProgEntry() {
  *this = other;
}

CProgDB::CProgEntry& CProgDB::CProgEntry::operator=(const CProgEntry& other) {
  if (this == &other) return *this;
  shortProgName = other.shortProgName;
  progName = other.progName;
  progNameRaw = other.progNameRaw;
  shortModuleName = other.shortModuleName;
  moduleName = other.moduleName;
  progGroup = other.progGroup;
  progGroupNew = other.progGroupNew;
  materialGroup = other.materialGroup;
  defaultTemplate = other.defaultTemplate;
  plugInExt = other.plugInExt;
  plugInExe = other.plugInExe;
  plugInTemplate = other.plugInTemplate;
  projectPath = other.projectPath;
  versionDoc = other.versionDoc;
  additionalFiles.Copy(other.additionalFiles);
  contextMenuDescs.Copy(other.contextMenuDescs);
  contextMenuCommands.Copy(other.contextMenuCommands);
  calcDLLName = other.calcDLLName;
  calcProcName = other.calcProcName;
  rtfDLLName = other.rtfDLLName;
  rtfProcName = other.rtfProcName;
  DLLName = other.DLLName;
  ProcName = other.ProcName;
  iconId = other.iconId;
  progType = other.progType;
  bNeverDeleteWnds = other.bNeverDeleteWnds;
  bInvisiblePos = other.bInvisiblePos;
  bModularisieren = other.bModularisieren;
  bUserPlugIn = other.bUserPlugIn;
  bNoQuotation = other.bNoQuotation;
  bIncSubDir = other.bIncSubDir;
  bOnlyForUpdate = other.bOnlyForUpdate;
  progVersion = other.progVersion;
  piFileTime = other.piFileTime;
  moduleWnds[0] = other.moduleWnds[0];
  moduleWnds[1] = other.moduleWnds[1];
  hModule = other.hModule;
  interfaceProc = other.interfaceProc;
  return *this;
}

namespace {

// The names in a folder, upper case, read in one listing: the classic programs' executables are looked up
// here in place of one file look-up each. Empty when the folder cannot be listed.
class FolderNames {
 public:
  explicit FolderNames(const CString& folder) {
    CFileSystem fs;
    const std::unique_ptr<CStringList> entries(fs.ListFiles(folder + "*", 0));
    for (POSITION pos = entries->GetHeadPosition(); pos;) {
      CString name = entries->GetNext(pos).Mid(folder.GetLength());
      names_.insert(std::string(name.MakeUpper().GetString()));
    }
  }
  bool Empty() const { return names_.empty(); }
  bool Has(CString name) const { return names_.count(std::string(name.MakeUpper().GetString())) > 0; }

 private:
  std::set<std::string> names_;
};

// IsInstalled with the host program's folder (HostFolder) given, for a table that asks for many entries; a
// classic program's executable is looked up in `listed`, the folder's names, when they were read.
BOOL IsInstalledIn(const CProgDB::CProgEntry& e, const CString& folder, const FolderNames* listed = nullptr) {
  switch (e.progType) {
    case PROGTYPE_MODULE:
      return e.DLLName.IsEmpty() || LibraryFileExists(folder, e.DLLName);
    case PROGTYPE_CLASSIC: {
      const CString exe = GetClassicExeName(e.shortProgName) + ".EXE";
      return listed && !listed->Empty() ? listed->Has(exe) : CFileSystem::FileExists(folder + exe);
    }
    case PROGTYPE_PLUGIN:
      if (e.plugInExe.GetLength() >= 2 && e.plugInExe[1] == ':') return CFileSystem::FileExists(e.plugInExe);
      return CFileSystem::FileExists(folder + e.plugInExe);
    default:
      return TRUE;
  }
}

}  // namespace

BOOL CProgDB::CProgEntry::IsInstalled() const { return IsInstalledIn(*this, HostFolder()); }

CString CProgDB::CProgEntry::GetTitle() const {
  CString title;
  if (shortModuleName == "classic" && shortProgName != "TAVI")
    title.Format("QX-%s Classic", (LPCTSTR)shortProgName);
  else if (!shortProgName.IsEmpty() && shortProgName[0] == '_')
    title = shortProgName.Mid(1);
  else if (!shortModuleName.IsEmpty() && shortProgName != "TAVI")
    title.Format("QX-%s/%s", (LPCTSTR)shortProgName, (LPCTSTR)shortModuleName);
  else
    title.Format("QX-%s", (LPCTSTR)shortProgName);
  if (title == "QX-PLUMEN" || title == "QX-ZIRP" || title == "QX-KASTIR" || title == "QX-MOLT" ||
      title == "QX-MOLT/HAND")
    title = "QX-TRAGON";
  return title;
}

CString CProgDB::CProgEntry::GetGroupName() const {
  int groupNew = 0;
  if (const CRegSettings* settings = GetRegSettings()) settings->GetInt("", "bProgGroupNew", groupNew, 0);
  if (groupNew != 0 && !progGroupNew.IsEmpty()) return progGroupNew;
  return progGroup;
}

BOOL CProgDB::CProgEntry::WritePlugInFile(LPCTSTR fileName) const {
  if (progType != PROGTYPE_PLUGIN) return FALSE;
  const CString name(fileName ? fileName : "");
  if (!IsPlainFileName(name)) return FALSE;

  CString folder = GetInstallRoot();
  if (folder.IsEmpty() || folder[folder.GetLength() - 1] != '\\') folder += '\\';
  folder += "pi\\";

  HQXDOC doc = QXDOM_OpenDoc(folder + "Plugin_pi.vor", winplat::FileKind::kProgramDescription);
  if (!doc) return FALSE;
  BOOL saved = FALSE;
  if (HQXELEM root = QXDOM_GetRootElement(doc)) {
    QXDOM_SetString(root, "shortProgName", shortProgName);
    QXDOM_SetString(root, "progName", progName);
    QXDOM_SetString(root, "progGroup", progGroup);
    QXDOM_SetString(root, "progGroupNew", progGroupNew);
    QXDOM_SetString(root, "materialGroup", materialGroup);
    if (HQXELEM iface = QXDOM_FindFirstChild(root, "interface")) QXDOM_WriteFields(iface, *this, kPlugInFields);
    QXDOM_SetInt(root, "bUserPlugIn", 1);
    saved = QXDOM_SaveDocAs(doc, folder + name);
  }
  QXDOM_CloseDoc(doc);
  return saved;
}

// ---------------------------------------------------------------------------------------------------------
// CProgDB

CProgDB::CProgDB() : m_pImageList(nullptr) {
  m_iconIndex.InitHashTable(17);
  ReadPlugInFiles();
  AddBuiltInPrograms();
}

CProgDB::~CProgDB() {
  std::set<CObject*> windows;
  for (POSITION pos = GetStartPosition(); pos;) {
    CProgEntry* entry = nullptr;
    GetNextEntry(pos, entry);
    if (!entry || entry->bNeverDeleteWnds) continue;
    for (CObject* wnd : entry->moduleWnds)
      if (wnd) windows.insert(wnd);
  }
  for (CObject* wnd : windows) delete wnd;

  for (POSITION pos = GetStartPosition(); pos;) {
    CProgEntry* entry = nullptr;
    GetNextEntry(pos, entry);
    delete entry;
  }
  m_entries.RemoveAll();
  delete m_pImageList;
  m_pImageList = nullptr;
  if (g_activeProgDB == this) g_activeProgDB = nullptr;
}

void CProgDB::ReadPlugInFiles() {
  m_unreadDescriptions.clear();
  const CString installRoot = GetInstallRoot();
  if (installRoot.IsEmpty()) return;
  CRegSettings settings;

  CString pattern;
  pattern.Format("%s\\pi\\*.pi", (LPCTSTR)installRoot);
  CFileSystem fs;
  CStringList* files = fs.ListFiles(pattern, kFileMask);
  if (!files) return;
  const CString hostFolder = HostFolder();
  for (POSITION pos = files->GetHeadPosition(); pos;) {
    const CString path = files->GetNext(pos);
    CTime modified;
    const LONGLONG fileTime = CFileSystem::GetModifiedTime(path, modified) ? modified.GetTime() : 0;

    CString error;
    HQXDOC doc = QXDOM_OpenDocWithError(path, error, winplat::FileKind::kProgramDescription);
    if (!doc) {
      // A file that reads gave no read's error: it did not parse.
      const DWORD readError =
          winplat::CheckWholeFile(path, winplat::FileKind::kProgramDescription) ? 0 : GetLastError();
      m_unreadDescriptions.push_back(
          {path.GetString(), error.GetString(), winplat::FileKind::kProgramDescription, readError});
      continue;
    }
    std::unique_ptr<CProgEntry> entry = ReadDescription(doc, settings);
    QXDOM_CloseDoc(doc);
    if (!entry) continue;
    entry->piFileTime = fileTime;

    const BOOL wanted = modularMode ? entry->bModularisieren != 0 : entry->bModularisieren == 0;
    if (!wanted || !IsInstalledIn(*entry, hostFolder)) continue;

    const CString key = JoinKey(entry->shortProgName, entry->shortModuleName);
    void* existing = nullptr;
    if (m_entries.Lookup(key, existing)) {
      CProgEntry* old = static_cast<CProgEntry*>(existing);
      if (!(entry->progVersion > old->progVersion)) continue;
      delete old;
    }
    m_entries.SetAt(key, entry.release());
  }
  delete files;
}

void CProgDB::AddBuiltInPrograms() {
  {
    CProgEntry plumen;
    plumen.shortProgName = "PLUMEN";
    plumen.progName = "Freie Textposition";
    plumen.iconId = 106;
    plumen.progType = PROGTYPE_FREETEXT;
    plumen.progVersion = 1.0;
    plumen.additionalFiles.RemoveAll();
    AddEntry(plumen.shortProgName, plumen.shortModuleName, plumen);

    CProgEntry kastir = plumen;
    kastir.shortProgName = "KASTIR";
    kastir.progName = "Freier Text";
    kastir.progType = PROGTYPE_PRETEXT;
    AddEntry(kastir.shortProgName, kastir.shortModuleName, kastir);
  }
  const CString hostFolder = HostFolder();
  // The folder holds the host program at least; one that lists nothing is asked name by name (IsInstalledIn).
  const FolderNames hostFiles(hostFolder);
  for (const ClassicProgram& classic : kClassicPrograms) {
    CProgEntry entry;
    entry.shortProgName = classic.code;
    entry.shortModuleName = "classic";
    entry.moduleName = "classic";
    entry.progNameRaw = classic.title;
    entry.progName = Translate(classic.title);
    entry.progType = PROGTYPE_CLASSIC;
    entry.progVersion = 1.0;
    entry.iconId = classic.icon;
    entry.additionalFiles.RemoveAll();
    entry.additionalFiles.Add("%s.rtf");
    entry.additionalFiles.Add("%s.nbw");
    entry.additionalFiles.Add("%s.sdb");
    if (IsInstalledIn(entry, hostFolder, &hostFiles)) AddEntry(entry.shortProgName, entry.shortModuleName, entry);
  }
}

void CProgDB::AddEntry(LPCTSTR progCode, LPCTSTR moduleCode, const CProgEntry& entry) {
  const CString key = JoinKey(progCode, moduleCode);
  auto copy = std::make_unique<CProgEntry>(entry);
  void* existing = nullptr;
  if (m_entries.Lookup(key, existing)) delete static_cast<CProgEntry*>(existing);
  m_entries.SetAt(key, copy.release());
}

CProgDB::CProgEntry* CProgDB::FindEntry(LPCTSTR progCode, LPCTSTR moduleCode) const {
  void* found = nullptr;
  if (!m_entries.Lookup(JoinKey(progCode, moduleCode), found)) return nullptr;
  return static_cast<CProgEntry*>(found);
}

POSITION CProgDB::GetStartPosition() const {
  return m_entries.GetStartPosition();
}

void CProgDB::GetNextEntry(POSITION& pos, CProgEntry*& entry) const {
  CString key;
  void* value = nullptr;
  m_entries.GetNextAssoc(pos, key, value);
  entry = static_cast<CProgEntry*>(value);
}

int CProgDB::GetCount() const {
  return static_cast<int>(m_entries.GetCount());
}

void CProgDB::MapIcon(int iconId) {
  const int index = m_pImageList->AddIcon(iconId);
  m_iconIndex.SetAt(iconId, index);
}

void CProgDB::BuildImageList() {
  m_pImageList = new CProgImageList(16, 16, 1, 1);
  for (int id : {104, 105, 106, 107, 163, 165, 169, 174}) MapIcon(id);
  for (POSITION pos = GetStartPosition(); pos;) {
    CProgEntry* entry = nullptr;
    GetNextEntry(pos, entry);
    if (!entry) continue;
    if (entry->iconId == -1) {
      const int index = m_pImageList->AddIconOfFile(entry->plugInExe);
      if (index >= 0) entry->iconId = index;
    } else {
      int index = 0;
      if (!m_iconIndex.Lookup(entry->iconId, index)) MapIcon(entry->iconId);
    }
  }
  for (int id : {521, 519, 520, 530}) MapIcon(id);
}

CProgImageList* CProgDB::GetImageList() {
  if (!m_pImageList) BuildImageList();
  return m_pImageList;
}

int CProgDB::GetImageIndex(int iconId) {
  GetImageList();
  int index = 0;
  return m_iconIndex.Lookup(iconId, index) ? index : iconId;
}

// ---------------------------------------------------------------------------------------------------------
// Free functions

CProgDB* GetProgDB() {
  return g_activeProgDB;
}

void SetProgDB(CProgDB* table) {
  g_activeProgDB = table;
}

int GetIconIdByName(LPCTSTR iconName) {
  struct IconNames {
    CMapStringToPtr map;
    IconNames() {
      struct Icon {
        const char* name;
        int id;
      };
      static const Icon icons[] = {
          {"IDI_RELT", 172},   {"IDI_RELTSB", 179}, {"IDI_YARF", 108},   {"IDI_TONK", 109},
          {"IDI_GRUX", 110},   {"IDI_VELM", 111},   {"IDI_ORBA", 112},   {"IDI_SNUD", 113},
          {"IDI_VUSK", 204},   {"IDI_WOXA", 539},   {"IDI_ZAKE", 114},   {"IDI_ZAMS", 201},
          {"IDI_PLOV", 115},   {"IDI_HEXU", 116},   {"IDI_BIRN", 537},   {"IDI_SOLP", 117},
          {"IDI_DUVE", 118},   {"IDI_PAXO", 126},   {"IDI_KESH", 119},   {"IDI_BALM", 120},
          {"IDI_YOSK", 200},   {"IDI_KIBO", 559},   {"IDI_HARV", 121},   {"IDI_DREL", 122},
          {"IDI_QELD", 123},   {"IDI_NOPH", 124},   {"IDI_DRBT", 125},   {"IDI_GIMB", 127},
          {"IDI_PAZ2", 128},   {"IDI_TAVI", 129},   {"IDI_Quvo", 549},   {"IDI_OLUV", 130},
          {"IDI_UMBA", 131},   {"IDI_FESK", 132},   {"IDI_FESN", 541},   {"IDI_KORB", 133},
          {"IDI_JUPE", 134},   {"IDI_ZIRP", 164},   {"IDI_MOLT", 173},   {"IDI_PAXOS4", 207},
          {"IDI_ZAKEP", 534},  {"IDI_KOBUQ1", 538}, {"IDI_KOBUT1", 561}, {"IDI_KOBUT2", 560},
      };
      map.InitHashTable(87);
      for (const Icon& icon : icons) map.SetAt(icon.name, reinterpret_cast<void*>(static_cast<INT_PTR>(icon.id)));
    }
  };
  static const IconNames names;  // filled on the first call
  void* value = nullptr;
  if (!iconName || !names.map.Lookup(iconName, value)) return 101;
  return static_cast<int>(reinterpret_cast<INT_PTR>(value));
}

CString GetClassicExeName(LPCTSTR progCode) {
  static const char* const suffixes[][2] = {
      {"ZAKE/MS", "ZAMS"}, {"DREL/BT", "DRBT"}, {"DREL/CH", "DRCH"}, {"DREL/SC", "DRSC"},
      {"PAXO/UD", "PAUD"}, {"PAXO/Z2", "PAZ2"}, {"ZAKE/KR", "YOSK"},
  };
  CString name(progCode ? progCode : "");
  for (const auto& suffix : suffixes) {
    const int len = static_cast<int>(strlen(suffix[0]));
    if (name.GetLength() >= len && name.Right(len).CompareNoCase(suffix[0]) == 0) name = suffix[1];
  }
  name = name.Right(4);
  name += name.CompareNoCase("TAVI") == 0 ? "W" : "DW";
  return name;
}

namespace {

const CProgDB::CProgEntry* FindFirstMatch(CString progName, LPCTSTR moduleCode) {
  CProgDB* table = GetProgDB();
  if (!table) return nullptr;
  const CString module(moduleCode ? moduleCode : "");
  for (POSITION pos = table->GetStartPosition(); pos;) {
    CProgDB::CProgEntry* entry = nullptr;
    table->GetNextEntry(pos, entry);
    if (entry && entry->shortProgName == progName && entry->shortModuleName == module) return entry;
  }
  return nullptr;
}

}  // namespace

double GetProgVersion(LPCTSTR progName, LPCTSTR moduleCode) {
  CString name(progName ? progName : "");
  if (name.CompareNoCase("TRAGON Halmund") != 0) name.Replace("QX-", "");
  const CProgDB::CProgEntry* entry = FindFirstMatch(name, moduleCode);
  return entry ? entry->progVersion : -1.0;
}

CString GetProgVersionDoc(LPCTSTR progName, LPCTSTR moduleCode) {
  CString name(progName ? progName : "");
  name.Replace("QX-", "");
  const CProgDB::CProgEntry* entry = FindFirstMatch(name, moduleCode);
  return entry ? entry->versionDoc : CString();
}

int CProgDB::CProgEntry::CallInterface(HQXDOC paramDoc) {
  InterfaceProc proc = nullptr;
  if (DLLName == "tragon2005.exe") {
    proc = FindHostInterfaceProc(ProcName);
  } else {
    if (!hModule) hModule = LoadLibrary(DLLName);
    if (!hModule) {
      AfxMessageBox(FormatTranslated(Translate("Modul %s nicht gefunden"), {DLLName}), MB_OK);
      QXDOM_CloseDoc(paramDoc);
      return 0;
    }
    interfaceProc = GetProcAddress(hModule, ProcName);
    proc = reinterpret_cast<InterfaceProc>(interfaceProc);
  }
  if (!proc) {
    AfxMessageBox(FormatTranslated(Translate("Interface im Modul %s nicht gefunden"), {DLLName}), MB_OK);
    QXDOM_CloseDoc(paramDoc);
    return 0;
  }
  const int result = proc(DocumentValue(paramDoc));
  QXDOM_CloseDoc(paramDoc);
  return result;
}

namespace {

struct Param {
  LPCTSTR type;
  int value;
};

int CallAction(CProgDB::CProgEntry& entry, LPCTSTR action, std::initializer_list<Param> params,
               bool notImplementedWarning = true) {
  HQXDOC doc = CreateInterfaceDoc(action, notImplementedWarning);
  for (const Param& p : params) AddInterfaceParam(doc, p.type, p.value);
  return entry.CallInterface(doc);
}

}  // namespace

int CProgDB::CProgEntry::PreTranslateMessage(int msg) { return CallAction(*this, "PreTranslateMessage", {{"MSG*", msg}}); }

int CProgDB::CProgEntry::CreateInputDlg(int hostWnd) {
  return CallAction(*this, "CreateInputDlg", {{"CWnd*", hostWnd}});
}

int CProgDB::CProgEntry::CreatePreviewDlg(int hostWnd, int parentWnd, BOOL& flag) {
  return CallAction(*this, "CreatePreviewDlg", {{"CWnd*", hostWnd}, {"CWnd*", parentWnd}, {"BOOL", flag}}, false);
}

int CProgDB::CProgEntry::SetData(int dlg, int doc) { return CallAction(*this, "SetData", {{"CWnd*", dlg}, {"int", doc}}); }

int CProgDB::CProgEntry::GetData(int dlg, int doc) { return CallAction(*this, "GetData", {{"CWnd*", dlg}, {"int", doc}}); }

int CProgDB::CProgEntry::CreateEmptyDoc(int dlg) { return CallAction(*this, "CreateEmptyDoc", {{"CWnd*", dlg}}); }

int CProgDB::CProgEntry::SilentCalc(int doc) { return CallAction(*this, "SilentCalc", {{"int", doc}}, false); }

int CProgDB::CProgEntry::Annotation(int wnd, int text, BOOL set) {
  return CallAction(*this, "Annotation", {{"CWnd*", wnd}, {"CString*", text}, {"BOOL", set}});
}

int CProgDB::CProgEntry::PosAnnotation(int dlg, int text, BOOL set) {
  return CallAction(*this, "PosAnnotation", {{"CWnd*", dlg}, {"CString*", text}, {"BOOL", set}});
}

int CProgDB::CProgEntry::RegisterShowRtfTip(int callback) {
  return CallAction(*this, "RegisterShowRtfTip", {{"TYPE_SHOWRTFTIP", callback}});
}

int CProgDB::CProgEntry::CanExportTo(int exportList, int value) {
  return CallAction(*this, "CanExportTo", {{"vecExportToStruct*", exportList}, {"int", value}});
}

int CProgDB::CProgEntry::Export(int doc, int text1, int text2, int text3) {
  return CallAction(*this, "Export", {{"int", doc}, {"CString*", text1}, {"CString*", text2}, {"CString*", text3}});
}
