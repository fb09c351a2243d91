#include "databases/StdProfile.h"

#include <deque>

#include "env/ExternalPrograms.h"
#include "env/Folders.h"
#include "env/Registry.h"
#include "env/StartupLog.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/win/winreg.h"
#include "platform/win/winuser.h"

CProcessObject<ProfileDbCache> g_ProfileDbCache;
CProcessObject<CStdProfile> g_StdProfile;

ProfileDbCache::~ProfileDbCache() {
  for (const auto& entry : m_paths) NIMB_DB_Close(entry.second);
  m_paths.clear();
  m_handles.clear();
  m_counts.clear();
}

int ProfileDbCache::OpenProfileDb(LPCTSTR path, int mode) {
  CString key(path ? path : "");
  auto found = m_paths.find(key);
  if (found != m_paths.end()) {
    ++m_counts[found->second];
    return found->second;
  }
  int handle = NIMB_DB_Open(key, mode);
  if (handle < 0) return -1;
  m_paths[key] = handle;
  m_handles[handle] = key;
  m_counts[handle] = 1;
  return handle;
}

int ProfileDbCache::ReleaseProfileDb(int handle) {
  auto count = m_counts.find(handle);
  if (count != m_counts.end() && count->second > 1) return --count->second;
  NIMB_DB_Close(handle);
  auto path = m_handles.find(handle);
  if (path != m_handles.end()) {
    m_paths.erase(path->second);
    m_handles.erase(path);
  }
  if (count != m_counts.end()) m_counts.erase(count);
  return 0;
}

int ProfileDbCache::GetCount(int handle) const {
  auto count = m_counts.find(handle);
  return count == m_counts.end() ? 0 : count->second;
}

int OpenProfileDb(LPCTSTR path, int mode) {
  if (g_ProfileDbCache) return g_ProfileDbCache->OpenProfileDb(path, mode);
  return NIMB_DB_Open(path, mode);
}

int ReleaseProfileDb(int handle) {
  if (g_ProfileDbCache) return g_ProfileDbCache->ReleaseProfileDb(handle);
  NIMB_DB_Close(handle);
  return 0;
}

CString GetUserProfileFolder() {
  CString folder = GetInstallRoot();
  CRegistry registry;
  // Opened, never created: reading a setting leaves the store as it is.
  if (registry.Connect(HKEY_CURRENT_USER) && registry.Open("software\\Orvan\\Velthub")) {
    CString value;
    if (registry.GetStringValue("userProfil", value) && !value.IsEmpty()) folder = value;
  }
  folder.Replace("\\userProfil.nbw", "");
  return folder;
}

CStdProfile::CStdProfile() {
  AppendStartupLogLine("CStdProfile():34");
  m_standardPath = GetInstallRoot() + "\\profil.nbw";
  m_userPath = GetUserProfileFolder() + "\\userProfil.nbw";
  AppendStartupLogLine("CStdProfile():41");
  m_cache = new ProfileCacheHolder();
}

CStdProfile::~CStdProfile() {
  if (m_loaded) {
    Unload();
  }
  if (m_cache) m_cache->Close();
  delete m_cache;
  m_cache = nullptr;
}

void ProfileCacheHolder::Close() {
  if (doc) QXDOM_CloseDoc(doc);
  doc = nullptr;
  root = nullptr;
  info = nullptr;
}

void CStdProfile::EnsureLoaded() {
  if (!m_loaded) {
    LoadCatalogue(TRUE);
  } else {
    CFingerPrint now;
    now.FromFile(m_userPath, winplat::FileKind::kDatabase);
    if (now != m_userFingerPrint) {
      Unload();
      LoadCatalogue(TRUE);
    }
  }
  m_loaded = TRUE;
}

void CStdProfile::LoadCatalogue(BOOL rootProfiles) {
  AppendStartupLogLine("CStdProfile():132 start reading profil.nbw");
  size_t start = 1;
  if (m_standardHandle < 0) {
    m_standardHandle = OpenProfileDb(m_standardPath, 0);
    start = 0;
  }
  AppendStartupLogLine("CStdProfile():134 start reading userProfil.nbw");
  m_userFingerPrint.FromFile(m_userPath, winplat::FileKind::kDatabase);
  if (m_userHandle < 0) {
    m_userHandle = OpenProfileDb(m_userPath, 0);
  } else {
    start = m_extra.empty() ? 2 : m_extra.size() + 1;
  }
  AppendStartupLogLine("CStdProfile():136 finish reading nbw");
  AppendStartupLogLine("CStdProfile():144");
  for (ExtraDatabase& extra : m_extra) {
    if (extra.handle < 0) extra.handle = OpenProfileDb(extra.path, 0);
  }
  AppendStartupLogLine("CStdProfile():150");

  size_t last = m_extra.size() + 1;
  for (size_t db = start; db <= last; ++db) {
    int handle = db == 0 ? m_standardHandle : db == 1 ? m_userHandle : m_extra[db - 2].handle;
    CString rootName = db == 0 ? m_standardPath : db == 1 ? m_userPath : m_extra[db - 2].path;
    rootName.Replace(".nbw", "");
    std::deque<CString> queue{CString()};
    while (!queue.empty()) {
      CString folder = queue.front();
      std::vector<CString> names;
      char name[NIMB_MAX_PATH] = {};
      for (int kind = NIMB_DB_GetFirstFolderMember(handle, folder, name); kind != -1;
           kind = NIMB_DB_GetNextFolderMember(handle, name)) {
        if (kind != 0) {
          queue.push_back(folder + "\\" + name);
        } else if (!folder.IsEmpty() || rootProfiles) {
          names.push_back(name);
        }
      }
      if (!names.empty()) {
        auto* series = new std::vector<CProfileData*>();
        CString trimmedFolder = folder;
        trimmedFolder.Trim();
        for (CString& n : names) {
          n.Trim();
          series->push_back(new CProfileData(n, trimmedFolder, handle));
        }
        m_series.push_back(series);
        m_seriesNames.Add(folder.IsEmpty() ? rootName : folder.Mid(1));
      }
      queue.pop_front();
    }
  }
  AppendStartupLogLine("CStdProfile():215");
}

void CStdProfile::Unload() {
  for (auto* series : m_series) {
    for (CProfileData* profile : *series) delete profile;
    delete series;
  }
  m_series.clear();
  if (m_standardHandle != -1) ReleaseProfileDb(m_standardHandle);
  if (m_userHandle != -1) ReleaseProfileDb(m_userHandle);
  for (const ExtraDatabase& extra : m_extra) {
    if (extra.handle != -1) ReleaseProfileDb(extra.handle);
  }
  m_extra.clear();
  m_standardHandle = m_userHandle = -1;
  m_seriesNames.RemoveAll();
  m_loaded = FALSE;
}

CStdProfile::CProfileData* CStdProfile::GetProfile(int series, int profile) {
  if (series < 0 || series >= static_cast<int>(m_series.size())) return nullptr;
  auto& list = *m_series[static_cast<size_t>(series)];
  if (profile < 0 || profile >= static_cast<int>(list.size())) return nullptr;
  return list[static_cast<size_t>(profile)];
}

void CStdProfile::GetSeriesNames(CStringArray& list) {
  EnsureLoaded();
  list.Copy(m_seriesNames);
}

void CStdProfile::FindProfile(LPCTSTR series, LPCTSTR profile, int& seriesIndex, int& profileIndex) {
  seriesIndex = profileIndex = -1;
  EnsureLoaded();
  for (INT_PTR i = 0; i < m_seriesNames.GetSize(); ++i) {
    if (m_seriesNames[i].CompareNoCase(series ? series : "") == 0) {
      seriesIndex = static_cast<int>(i);
      break;
    }
  }
  if (seriesIndex < 0) return;
  const auto& list = *m_series[static_cast<size_t>(seriesIndex)];
  for (size_t p = 0; p < list.size(); ++p) {
    if (list[p]->GetName().CompareNoCase(profile ? profile : "") == 0) profileIndex = static_cast<int>(p);
  }
}

int CStdProfile::FindSeries(LPCTSTR series) {
  int s, p;
  FindProfile(series, "", s, p);
  return s;
}

BOOL CStdProfile::ProfileExists(LPCTSTR series, LPCTSTR profile) {
  int s, p;
  FindProfile(series, profile, s, p);
  return s >= 0 && p >= 0;
}

void CStdProfile::GetProfileNamesAt(int series, CStringArray& list, int profileType) {
  EnsureLoaded();
  if (series < 0 || series >= static_cast<int>(m_series.size())) return;
  const auto& profiles = *m_series[static_cast<size_t>(series)];
  int firstType = -2;
  for (size_t p = 0; p < profiles.size(); ++p) {
    if (profileType == -1) {
      list.Add(profiles[p]->GetName());
      continue;
    }
    int type;
    if (profiles[p]->GetDatabase() == m_standardHandle) {
      if (firstType == -2) firstType = GetProfileType(series, 0);
      type = firstType;
    } else {
      type = GetProfileType(series, static_cast<int>(p));
    }
    if (type == profileType) list.Add(profiles[p]->GetName());
  }
}

void CStdProfile::GetProfileNames(LPCTSTR series, CStringArray& list, int profileType) {
  GetProfileNamesAt(FindSeries(series), list, profileType);
}

int CStdProfile::GetProfileCount(int series) {
  CStringArray list;
  GetProfileNamesAt(series, list, -1);
  return static_cast<int>(list.GetSize());
}

void CStdProfile::GetNamesAt(int series, int profile, CString& seriesName, CString& profileName) {
  EnsureLoaded();
  seriesName.Empty();
  profileName.Empty();
  if (series >= 0 && series < m_seriesNames.GetSize()) seriesName = m_seriesNames[series];
  if (CProfileData* data = GetProfile(series, profile)) profileName = data->GetName();
}

void CStdProfile::GetSeriesNamesOfType(CStringArray& list, int profileType, BOOL any) {
  EnsureLoaded();
  for (size_t s = 0; s < m_series.size(); ++s) {
    const auto& profiles = *m_series[s];
    if (profiles.empty()) continue;
    bool listed;
    if (profiles[0]->GetDatabase() == m_standardHandle) {
      listed = GetProfileType(static_cast<int>(s), 0) == profileType;
    } else {
      bool one = false, all = true;
      for (size_t p = 0; p < profiles.size(); ++p) {
        bool match = GetProfileType(static_cast<int>(s), static_cast<int>(p)) == profileType;
        one = one || match;
        all = all && match;
      }
      listed = any ? one : all;
    }
    if (listed) list.Add(m_seriesNames[static_cast<INT_PTR>(s)]);
  }
}

int CStdProfile::AddExtraDatabase(LPCTSTR path, BOOL rootProfiles) {
  EnsureLoaded();
  int found = -2;
  for (const ExtraDatabase& extra : m_extra) {
    if (extra.path.CompareNoCase(path) == 0) found = extra.handle;
  }
  if (found != -2) return found;
  m_extra.push_back({-1, CString(path)});
  LoadCatalogue(rootProfiles);
  return m_extra.back().handle;
}

int CStdProfile::RemoveExtraDatabase(int handle) {
  EnsureLoaded();
  if (handle < 0) return -1;
  ReleaseProfileDb(handle);
  for (size_t i = 0; i < m_extra.size(); ++i) {
    if (m_extra[i].handle == handle) {
      m_extra.erase(m_extra.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return 1;
}

int CStdProfile::RemoveExtraDatabaseByPath(LPCTSTR path) {
  EnsureLoaded();
  for (size_t i = 0; i < m_extra.size(); ++i) {
    if (m_extra[i].path.Compare(path) == 0) {
      if (m_extra[i].handle != -1) ReleaseProfileDb(m_extra[i].handle);
      m_extra.erase(m_extra.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  return 1;
}

DWORD CStdProfile::OpenInSectionEditor(int series, int profile, BOOL offerCopy, BOOL offerCopyAlways,
                                       LPCTSTR file) {
  EnsureLoaded();
  CProfileData* data = GetProfile(series, profile);
  if (!data) return 0;
  int database = data->GetDatabase();
  bool ask = (offerCopy || offerCopyAlways) &&
             (database == m_standardHandle || (offerCopyAlways && database != m_userHandle));
  if (ask) {
    CString question;
    question.Format(
        "Es wird jetzt die Benutzer-Profildatenbank mit\ndem Querschnittseditor QX-BALM geöffnet.\n\nSoll eine "
        "Kopie des Profils '%s' aus\nder Reihe '%s' angelegt werden?",
        static_cast<LPCTSTR>(data->GetName()), static_cast<LPCTSTR>(m_seriesNames[series]));
    int answer = AfxMessageBox(question, MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return 0;
    if (answer == IDYES) {
      if (m_userHandle != -1) {
        while (ReleaseProfileDb(m_userHandle) > 0) {
        }
      }
      m_userHandle = -1;
      data->CopyToDatabase(m_userPath, "\\Eigene Profile", FALSE);
    }
  }
  Unload();
  CString command;
  if (!file || !*file) {
    command.Format("%s\\prog\\balmw2.exe \"%s\\userProfil.nbw\"", static_cast<LPCTSTR>(GetInstallRoot()),
                   static_cast<LPCTSTR>(GetUserProfileFolder()));
  } else {
    command.Format("%s\\prog\\balmw2.exe \"%s\"", static_cast<LPCTSTR>(GetInstallRoot()), file);
  }
  DWORD exitCode = RunProcessAndWait(command, SW_SHOWNORMAL);
  EnsureLoaded();
  return exitCode;
}

BOOL CStdProfile::UserFileChanged() {
  EnsureLoaded();
  CFingerPrint now;
  now.FromFile(m_userPath, winplat::FileKind::kDatabase);
  return now != m_userFingerPrint;
}

int CStdProfile::FixedResult(int, int, int, int) {
  EnsureLoaded();
  return 2;
}
