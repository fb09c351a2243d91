/*
 * Turns standard and indexed profiles into attribute records in the QXDOM document model, stores
 * profiles into profile database files, and builds a labelled value table from results that the
 * Velt library adds to a document. WriteRecords and AddRadii write the common layout: names and
 * paths, the 17 section values, the section dimensions, then one blech child per radius record.
 * CStdProfile methods first call EnsureLoaded, then look up the profile by series and profile
 * index. The database writers search for a profile handle by name, open or create the target file
 * and replace any project already at the storage path.
 */
#include <algorithm>
#include <numeric>

#include "databases/StdProfile.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/windows.h"

namespace {

// Puts the profile into the database under the storage path (replacing one there), frees the profile and
// saves and closes the database.
void StoreProfile(int db, const CString& storage, int handle) {
  NIMB_DB_DeleteProject(db, storage);
  NIMB_DB_AddProject(db, storage, handle);
  NIMB_PRO_Delete(handle);
  NIMB_DB_Save(db, nullptr);
  NIMB_DB_Close(db);
}

// WriteRecords reads these 17 values as consecutive doubles starting at gqs.A, so this order must
// match the field order of NIMBdefGqs.
const char* const kGqsNames[17] = {"A",   "Ito", "Itg", "y0", "z0", "Ayy", "Ayz", "Azz", "Ayw",
                                   "Azw", "Aww", "phi", "ym", "zm", "Byy", "Bzz", "Bww"};

// One row of the table returned by GetValueTable: the display label, a symbol and unit with sub-
// and superscript control words, and the attribute read from the result element.
struct TableRow {
  const char* label;
  const char* symbol;
  const char* attribute;
  const char* unit;
};

const TableRow kRows[17] = {
    {"Querschnittsfläche", "A", "A", "cm\\super 2\\nosupersub "},
    {"Trägheitsmoment y", "I\\sub y\\nosupersub ", "Iy", "cm\\super 4\\nosupersub "},
    {"Trägheitsmoment z", "I\\sub z\\nosupersub ", "Iz", "cm\\super 4\\nosupersub "},
    {"Widerstandsmoment y", "W\\sub y\\nosupersub ", "Wy", "cm\\super 3\\nosupersub "},
    {"Widerstandsmoment z", "W\\sub z\\nosupersub ", "Wz", "cm\\super 3\\nosupersub "},
    {"Breite oben", "b\\sub o\\nosupersub ", "bo", "mm"},
    {"Breite unten", "b\\sub u\\nosupersub ", "bu", "mm"},
    {"Höhe", "h", "h", "mm"},
    {"Flanschdicke oben", "t\\sub o\\nosupersub ", "to", "mm"},
    {"Flanschdicke unten", "t\\sub u\\nosupersub ", "tu", "mm"},
    {"Stegdicke", "s", "s", "mm"},
    {"Torsionswiderstand", "I\\sub t\\nosupersub ", "It", "cm\\super 4\\nosupersub "},
    {"Plastisches Moment y", "M\\sub ply\\nosupersub ", "Mply", "kNm"},
    {"Plastisches Moment z", "M\\sub plz\\nosupersub ", "Mplz", "kNm"},
    {"Plastische Normalkraft", "N\\sub pl\\nosupersub ", "Npl", "kN"},
    {"Plastische Querkraft y", "Q\\sub ply\\nosupersub ", "Qply", "kN"},
    {"Plastische Querkraft z", "Q\\sub plz\\nosupersub ", "Qplz", "kN"},
};

// Writes the identifying strings, then the 17 section values under the kGqsNames attributes, then
// the profile type (stored as a double) and the six section dimensions.
void WriteRecords(HQXELEM target, LPCTSTR name, LPCTSTR dbPath, LPCTSTR folder, const NIMBdefGqs& gqs,
                  const NIMBdefSqs& sqs) {
  QXDOM_SetString(target, "profName", name);
  QXDOM_SetString(target, "DBPath", dbPath);
  QXDOM_SetString(target, "folder", folder);
  const double* values = &gqs.A;
  for (int i = 0; i < 17; ++i) QXDOM_SetDouble(target, kGqsNames[i], values[i]);
  QXDOM_SetDouble(target, "Ptyp", static_cast<double>(sqs.Ptyp));
  QXDOM_SetDouble(target, "hs", sqs.hs);
  QXDOM_SetDouble(target, "ts", sqs.ts);
  QXDOM_SetDouble(target, "bo", sqs.bo);
  QXDOM_SetDouble(target, "to", sqs.to);
  QXDOM_SetDouble(target, "bu", sqs.bu);
  QXDOM_SetDouble(target, "tu", sqs.tu);
}

// Adds one blech child holding four radii; r must point to at least four consecutive doubles.
void AddRadii(HQXELEM target, const double* r) {
  HQXELEM blech = QXDOM_AddChildElement(target, "blech");
  QXDOM_SetDouble(blech, "r0", r[0]);
  QXDOM_SetDouble(blech, "r1", r[1]);
  QXDOM_SetDouble(blech, "r2", r[2]);
  QXDOM_SetDouble(blech, "r3", r[3]);
}

}  // namespace

// Returns 1 once the Velt entry point has been called, or 0 if the library or its export cannot be
// found; the entry's own return value is ignored.
int CallVelt(HQXDOC doc) {
  HMODULE module = LoadLibrary("Velt.dll");
  if (!module) return 0;
  auto entry = reinterpret_cast<int (*)(HQXDOC, int)>(GetProcAddress(module, "Velt"));
  if (!entry) return 0;
  entry(doc, 0);
  return 1;
}

// Writes nothing when the profile cannot be found. A profile from the user database is recorded
// with the user path; every other database maps to the standard path.
void CStdProfile::WriteProfileData(int series, int profile, HQXELEM target) {
  EnsureLoaded();
  CProfileData* data = GetProfile(series, profile);
  if (!data) return;
  NIMBdefGqs gqs{};
  NIMBdefSqs sqs{};
  std::vector<SBlechRadien> radii;
  GetProfileData(series, profile, &gqs, &sqs, &radii);
  const CString& dbPath = data->GetDatabase() == m_userHandle ? m_userPath : m_standardPath;
  WriteRecords(target, data->GetName(), dbPath, data->GetFolder(), gqs, sqs);
  for (const SBlechRadien& r : radii) AddRadii(target, r.r);
}

// Appends one entry per kRows row to each of the four arrays, in kRows order, without clearing
// them. The arrays stay unchanged when the profile is missing, the velt element cannot be added or
// no result element appears under the root after the Velt call.
void CStdProfile::GetValueTable(int series, int profile, CStringArray& labels, CStringArray& symbols,
                                std::vector<double>& values, CStringArray& units) {
  EnsureLoaded();
  if (!GetProfile(series, profile)) return;
  HQXDOC doc = QXDOM_CreateDoc("velt.qxx");
  HQXELEM root = QXDOM_GetRootElement(doc);
  HQXELEM input = QXDOM_AddChildElement(root, "input");
  HQXELEM profileElement = QXDOM_AddChildElement(input, "profile");
  HQXELEM velt = QXDOM_AddChildElement(profileElement, "velt");
  if (velt) {
    WriteProfileData(series, profile, velt);
    CallVelt(doc);
    if (HQXELEM result = QXDOM_FindFirstChild(root, "result")) {
      for (const TableRow& row : kRows) {
        labels.Add(row.label);
        symbols.Add(row.symbol);
        values.push_back(QXDOM_GetDouble(result, row.attribute));
        units.Add(row.unit);
      }
    }
  }
  // Closing here covers every path after the document was created.
  QXDOM_CloseDoc(doc);
}

// Writes one child per profile of the series in ascending order of cross-section area A; an
// out-of-range series writes nothing.
void CStdProfile::WriteSeriesSorted(int series, HQXELEM parent, LPCTSTR childName) {
  EnsureLoaded();
  if (series < 0 || series >= static_cast<int>(m_series.size())) return;
  int count = static_cast<int>(m_series[static_cast<size_t>(series)]->size());
  std::vector<double> areas(static_cast<size_t>(count));
  for (int p = 0; p < count; ++p) {
    NIMBdefGqs gqs{};
    GetProfileData(series, p, &gqs, nullptr, nullptr);
    areas[static_cast<size_t>(p)] = gqs.A;
  }
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  // Stable sort keeps equal areas in index order, e.g. areas {5, 3, 5} give order {1, 0, 2}.
  std::stable_sort(order.begin(), order.end(),
                   [&](int a, int b) { return areas[static_cast<size_t>(a)] < areas[static_cast<size_t>(b)]; });
  for (int p : order) {
    HQXELEM child = QXDOM_AddChildElement(parent, childName);
    if (child) WriteProfileData(series, p, child);
  }
}

// Refresh runs first so that GetSqs and GetGqs read current values.
void CIdxPro::WriteData(HQXELEM target, LPCTSTR dbPath, LPCTSTR folder, LPCTSTR name) {
  Refresh();
  NIMBdefSqs sqs{};
  GetSqs(sqs);
  NIMBdefGqs gqs{};
  GetGqs(gqs);
  WriteRecords(target, name, dbPath, folder, gqs, sqs);
  // Radii come from the group-0 elements of the handle. Without a handle, no blech children are
  // written, and &element.r0 is read as four consecutive radii.
  int elements = m_handle >= 0 ? NIMB_PRO_GetnTqe(m_handle, 0) : 0;
  for (int e = 0; e < elements; ++e) {
    NIMBdefTqe element{};
    NIMB_PRO_GetResultTqe(m_handle, 0, e, &element);
    AddRadii(target, &element.r0);
  }
}

// Profile handles by name and profile database writing ----------------------------------------------------

int CStdProfile::MakeProfileHandleByName(LPCTSTR series, LPCTSTR profile, int database) {
  // Search order is the given database (the standard one if negative), then the user database,
  // then each extra database. On success the caller owns the calculated handle and must free it
  // with NIMB_PRO_Delete; on failure -1 is returned.
  EnsureLoaded();
  int handle = NIMB_PRO_Create();
  if (handle < 0) return -1;
  std::vector<int> databases{database < 0 ? m_standardHandle : database, m_userHandle};
  for (const ExtraDatabase& extra : m_extra) databases.push_back(extra.handle);
  // A null series or profile is treated as an empty name.
  CString seriesName(series ? series : ""), profileName(profile ? profile : "");
  bool loaded = false;
  if (!seriesName.IsEmpty()) {
    // With a series, the path is "\series\profile", e.g. series S and profile P give "\S\P", and
    // the first database that yields it wins.
    CString path = "\\" + seriesName + "\\" + profileName;
    for (int db : databases) {
      if (NIMB_DB_GetProject(db, path, handle) == 0) {
        loaded = true;
        break;
      }
    }
  } else {
    for (int db : databases) {
      char path[NIMB_MAX_PATH] = {};
      // Without a series, the first database holding a member with this name ends the search, even
      // if loading that member then fails.
      if (NIMB_DB_FindFirstMember(db, profileName, path)) {
        loaded = NIMB_DB_GetProject(db, path, handle) == 0;
        break;
      }
    }
  }
  if (!loaded) {
    NIMB_PRO_Delete(handle);
    return -1;
  }
  NIMB_PRO_Calculate(handle);
  return handle;
}

// Converts indices to names with GetNamesAt and loads by name, so the same database search order
// applies.
int CStdProfile::MakeProfileHandle(int series, int profile, int database) {
  CString seriesName, profileName;
  GetNamesAt(series, profile, seriesName, profileName);
  return MakeProfileHandleByName(seriesName, profileName, database);
}

int CStdProfile::SaveProfileToDatabase(LPCTSTR series, LPCTSTR profile, LPCTSTR file, int database,
                                       LPCTSTR targetPath) {
  int handle = MakeProfileHandleByName(series, profile, database);
  // Opens with mode 2 and falls back to mode 1 if that fails.
  int db = NIMB_DB_Open(file, 2);
  if (db < 0) db = NIMB_DB_Open(file, 1);
  CString storage = CString("\\") + (profile ? profile : "");
  CString target(targetPath ? targetPath : "");
  // A target path such as "A\B\C" first creates folders "\A" and "\A\B", then stores the profile
  // at "\A\B\C". Without a target, the profile is stored at "\profile".
  if (!target.IsEmpty()) {
    CStringArray pieces;
    SplitAtChar(target, '\\', pieces);
    CString folder;
    for (INT_PTR i = 0; i + 1 < pieces.GetSize(); ++i) {
      folder += "\\" + pieces[i];
      NIMB_DB_MakeFolder(db, folder);
    }
    storage = "\\" + target;
  }
  // StoreProfile also frees the handle, and 0 is returned in every case.
  StoreProfile(db, storage, handle);
  return 0;
}

int CStdProfile::SaveProfileToFile(LPCTSTR series, LPCTSTR profile, LPCTSTR file) {
  // Searches the standard database first and stores the profile at the root of the file under its
  // own name.
  int handle = MakeProfileHandleByName(series, profile, -1);
  int db = NIMB_DB_Open(file, 1);
  CString storage = CString("\\") + (profile ? profile : "");
  StoreProfile(db, storage, handle);
  return 0;
}

void CStdProfile::CProfileData::CopyToDatabase(LPCTSTR file, LPCTSTR folder, BOOL create) {
  int handle = NIMB_PRO_Create();
  NIMB_DB_GetProject(m_database, ProjectPath(), handle);
  // Mode 3 is used when create is set, otherwise mode 2; the copy is added under "folder\name" and
  // saved to the file itself.
  int db = NIMB_DB_Open(file, create ? 3 : 2);
  NIMB_DB_AddProject(db, CString(folder) + "\\" + m_name, handle);
  NIMB_DB_Save(db, file);
  NIMB_DB_Close(db);
  NIMB_PRO_Delete(handle);
}

void CStdProfile::CopyProfileToDatabase(int series, int profile, LPCTSTR file, LPCTSTR folder, BOOL create) {
  EnsureLoaded();
  if (CProfileData* data = GetProfile(series, profile)) data->CopyToDatabase(file, folder, create);
}

// Creates the handle first if none exists and gives up when Create fails. The project is read from
// "\folder\name", or from "\name" when folder is null or empty.
void CIdxPro::LoadFromDatabase(LPCTSTR file, LPCTSTR folder, LPCTSTR name) {
  if (m_handle < 0 && !Create(0)) return;
  int db = OpenProfileDb(file, 0);
  CString path;
  if (folder && *folder) {
    path.Format("\\%s\\%s", folder, name);
  } else {
    path.Format("\\%s", name);
  }
  NIMB_DB_GetProject(db, path, m_handle);
  if (db >= 0) ReleaseProfileDb(db);
}

// Deleting the existing project and then adding and setting it replaces any profile already at the
// path. The file is opened with mode 2, or with mode 3 if that fails.
void CIdxPro::SaveToDatabase(LPCTSTR file, LPCTSTR folder, LPCTSTR name) {
  if (m_handle < 0) return;
  int db = OpenProfileDb(file, 2);
  if (db < 0) db = OpenProfileDb(file, 3);
  if (db < 0) return;
  CString path;
  if (folder && *folder) {
    path.Format("%s\\%s", folder, name);
  } else {
    path.Format("\\%s", name);
  }
  NIMB_DB_DeleteProject(db, path);
  NIMB_DB_AddProject(db, path, m_handle);
  NIMB_DB_SetProject(db, path, m_handle);
  NIMB_DB_Save(db, nullptr);
  ReleaseProfileDb(db);
}
