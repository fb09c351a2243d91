#include <cmath>
#include <cstring>

#include "databases/StdProfile.h"
#include "env/StartupLog.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/win/winuser.h"

namespace {

// Offsets of the five points of the shape record.
const int kSqsPointOffsets[5] = {32, 48, 64, 96, 128};

double ReadDouble(const BYTE* bytes, int offset) {
  double v;
  std::memcpy(&v, bytes + offset, sizeof v);
  return v;
}

void WriteDouble(BYTE* bytes, int offset, double v) { std::memcpy(bytes + offset, &v, sizeof v); }

}  // namespace

void TorsionConstantIWithRoots(const NIMBdefSqs& sqs, NIMBdefTqs& part, double r) {
  if (sqs.kind != 0 || sqs.Ptyp != 0) return;
  if (std::fabs(sqs.bo - sqs.bu) >= 1e-5 || std::fabs(sqs.to - sqs.tu) >= 1e-5) return;
  part.It = NIMB_RolledITorsion(sqs.bo, sqs.to, sqs.ts, sqs.hs, r);
}

void SplitAtChar(const CString& text, char sep, CStringArray& parts) {
  parts.RemoveAll();
  CString rest = text;
  while (!rest.IsEmpty()) {
    int at = rest.Find(sep);
    if (at < 0) {
      parts.Add(rest);
      break;
    }
    parts.Add(rest.Left(at));
    rest = rest.Mid(at + 1);
    rest.Trim();
  }
}

void InterpolateArcs(const std::vector<double>& x, const std::vector<double>& y, const std::vector<int>& types,
                     int n, std::vector<double>& outX, std::vector<double>& outY) {
  size_t count = std::min({x.size(), y.size(), types.size()});
  if (n < 0) n = 0;
  for (size_t i = 0; i < count; ++i) {
    int type = types[i];
    if (type >= -1 && type <= 1) {
      outX.push_back(x[i]);
      outY.push_back(y[i]);
    } else if ((type == 2 || type == -2) && i > 0 && i + 1 < count) {
      double cx = x[i], cy = y[i];
      double r = std::hypot(x[i - 1] - cx, y[i - 1] - cy);
      double a1 = std::atan2(y[i - 1] - cy, x[i - 1] - cx);
      double a2 = std::atan2(y[i + 1] - cy, x[i + 1] - cx);
      double step = std::fabs(std::fabs(a1) - std::fabs(a2)) / static_cast<double>((n + 1) * type / 2);
      for (int k = 1; k <= n; ++k) {
        outX.push_back(cx + r * std::cos(a1 + k * step));
        outY.push_back(cy + r * std::sin(a1 + k * step));
      }
    }
  }
}

CString ProfileCachePath(const CString& databasePath) {
  if (databasePath.GetLength() < 4) return CString();
  return databasePath.Left(databasePath.GetLength() - 3) + "v2.nbb";
}

// Profile data ---------------------------------------------------------------------------------------------

CStdProfile::CProfileData::CProfileData(const CString& name, const CString& folder, int database)
    : m_name(name), m_folder(folder), m_database(database) {}

CStdProfile::CProfileData::~CProfileData() {
  delete m_gqs;
  delete[] m_sqs;
}

BOOL CStdProfile::CProfileData::ReadProfileCache(ProfileCacheHolder* holder, bool wantOutline) {
  AppendStartupLogLine("CStdProfile():1042");
  ProfileCacheHolder temporary;
  struct Closer {
    ProfileCacheHolder* h;
    ~Closer() {
      if (h) h->Close();
    }
  } closer{holder ? nullptr : &temporary};
  ProfileCacheHolder* h = holder ? holder : &temporary;
  // The document describes the database file it was opened for; profiles of another file are computed. The
  // file is compared, not the handle: a reloaded catalogue opens the same file under a new handle.
  if (!h->doc || h->database != m_database) {
    char buffer[NIMB_MAX_PATH] = {};
    NIMB_DB_GetFilePath(m_database, buffer);
    const CString path = ProfileCachePath(buffer);
    if (h->doc && path != h->path) return FALSE;
    h->database = m_database;
    h->path = path;
    if (h->path.IsEmpty()) return FALSE;
  }

  CString profileName = m_name;
  profileName.Remove('/');
  CStringArray pieces;
  SplitAtChar(profileName, '\\', pieces);
  CString elementName = QXDOM_MakeValidElementName(pieces.IsEmpty() ? CString() : pieces[pieces.GetSize() - 1]);
  CString folderName = m_folder;
  folderName.Remove('\\');
  folderName = QXDOM_MakeValidElementName(folderName);

  if (!h->doc) {
    h->doc = QXDOM_OpenDoc(h->path, winplat::FileKind::kDatabase);
    if (!h->doc) return FALSE;
    h->root = QXDOM_GetRootElement(h->doc);
    h->info = QXDOM_FindFirstChild(h->root, "info");
    if (h->info) {
      m_dblversion = QXDOM_GetDouble(h->info, "dblversion");
      m_modulename = QXDOM_GetString(h->info, "modulename");
      m_moduletype = QXDOM_GetInt(h->info, "moduletype");
      m_moduleversion = QXDOM_GetInt(h->info, "moduleversion");
      m_modulerevision = QXDOM_GetInt(h->info, "modulerevision");
    }
  }
  HQXELEM folder = QXDOM_FindFirstChild(h->root, folderName);
  if (!folder) return FALSE;
  HQXELEM found = nullptr;
  for (int attempt = 0; attempt < 2 && !found; ++attempt) {
    if (attempt == 1) elementName.Remove('_');
    if (elementName.IsEmpty()) break;
    for (HQXELEM e = QXDOM_FindFirstChild(folder, elementName); e; e = QXDOM_FindNextChild(e, elementName)) {
      if (QXDOM_GetString(e, "profName").CompareNoCase(m_name) == 0) {
        found = e;
        break;
      }
    }
  }
  if (!found) return FALSE;
  if (wantOutline) {
    DWORD length = QXDOM_GetBinDataLength(found, "drawingPoints");
    std::vector<NIMBdefDrawPt> points(length / sizeof(NIMBdefDrawPt));
    if (!points.empty()) {
      QXDOM_GetBinDataEx(found, "drawingPoints", points.data(),
                         static_cast<DWORD>(points.size() * sizeof(NIMBdefDrawPt)));
    }
    m_x.clear();
    m_y.clear();
    m_types.clear();
    for (const NIMBdefDrawPt& p : points) {
      m_x.push_back(p.x);
      m_y.push_back(p.y);
      m_types.push_back(p.type);
    }
  }
  QXDOM_GetBinDataEx(found, "Gqs", m_gqs, kGqsSize);
  QXDOM_GetBinDataEx(found, "Sqs", m_sqs, kSqsSize);
  DWORD radiiLength = QXDOM_GetBinDataLength(found, "blechradien");
  m_radii.clear();
  if (radiiLength >= sizeof(SBlechRadien)) {
    m_radii.resize(radiiLength / sizeof(SBlechRadien));
    QXDOM_GetBinDataEx(found, "blechradien", m_radii.data(),
                       static_cast<DWORD>(m_radii.size() * sizeof(SBlechRadien)));
  }
  int type;
  std::memcpy(&type, m_sqs + 4, sizeof type);
  m_type = type;
  AppendStartupLogLine("CStdProfile():1238");
  return TRUE;
}

int CStdProfile::CProfileData::GetData(ProfileCacheHolder* holder, std::vector<double>& x, std::vector<double>& y,
                                       std::vector<int>& types, int& profileType, NIMBdefGqs* gqs,
                                       NIMBdefSqs* sqs) {
  if (m_x.empty() || !m_gqs) {
    int handle = NIMB_PRO_Create();
    NIMB_DB_GetProject(m_database, ProjectPath(), handle);
    delete m_gqs;
    delete[] m_sqs;
    m_gqs = new NIMBdefGqs{};
    m_sqs = new BYTE[kSqsSize]{};
    m_radii.clear();
    if (!ReadProfileCache(holder, true) || m_x.empty()) {
      m_x.clear();
      m_y.clear();
      m_types.clear();
      int count = 0;
      NIMB_PRO_GetDrawingPoints(handle, nullptr, &count);
      if (count < 1) {
        NIMB_PRO_Delete(handle);
        delete m_gqs;
        delete[] m_sqs;
        m_gqs = nullptr;
        m_sqs = nullptr;
        m_type = -1;
        return 0;
      }
      std::vector<NIMBdefDrawPt> points(static_cast<size_t>(count));
      NIMB_PRO_GetDrawingPoints(handle, points.data(), &count);
      points.resize(static_cast<size_t>(std::max(count, 0)));
      for (const NIMBdefDrawPt& p : points) {
        m_x.push_back(p.x);
        m_y.push_back(p.y);
        m_types.push_back(p.type);
      }
      NIMB_PRO_Calculate(handle);
      NIMBdefSqs shape{};
      if (NIMB_PRO_GetResultSqs(handle, &shape) < 0) shape.Ptyp = -1;
      std::memcpy(m_sqs, &shape, kSqsSize);
      m_type = shape.Ptyp;
      NIMB_PRO_GetResultGqs(handle, m_gqs);
      if (NIMB_PRO_GetnTqs(handle) == 1) {
        double rmax = 0;
        int elements = NIMB_PRO_GetnTqe(handle, 0);
        for (int e = 0; e < elements; ++e) {
          NIMBdefTqe element{};
          NIMB_PRO_GetResultTqe(handle, 0, e, &element);
          m_radii.push_back({{element.r0, element.r1, element.r2, element.r3}});
          rmax = std::max({rmax, element.r0, element.r1, element.r2, element.r3});
        }
        NIMBdefTqs part{};
        NIMB_PRO_GetResultTqs(handle, 0, &part);
        TorsionConstantIWithRoots(shape, part, rmax);
        m_gqs->Ito = part.It;
      }
    }
    double y0 = m_gqs->y0, z0 = m_gqs->z0;
    m_gqs->y0 = 0;
    m_gqs->z0 = 0;
    m_gqs->ym -= y0;
    m_gqs->zm -= z0;
    for (int offset : kSqsPointOffsets) {
      WriteDouble(m_sqs, offset, ReadDouble(m_sqs, offset) - y0);
      WriteDouble(m_sqs, offset + 8, ReadDouble(m_sqs, offset + 8) - z0);
    }
    NIMB_PRO_Delete(handle);
    for (size_t i = 0; i < m_x.size(); ++i) {
      m_x[i] -= y0;
      m_y[i] -= z0;
    }
  }
  x = m_x;
  y = m_y;
  types = m_types;
  profileType = m_type;
  if (gqs) std::memcpy(gqs, m_gqs, kGqsSize);
  if (sqs) std::memcpy(sqs, m_sqs, kSqsCopySize);
  return 1;
}

void CStdProfile::CProfileData::ResetSegments() {
  std::vector<double> x, y;
  std::vector<int> types;
  int type;
  GetData(nullptr, x, y, types, type, nullptr, nullptr);
  m_segment = 0;
}

int CStdProfile::CProfileData::GetNextSegment(double& x1, double& y1, double& x2, double& y2, double& x3,
                                              double& y3) {
  size_t count = m_types.size();
  while (m_segment >= 0 && static_cast<size_t>(m_segment) < count) {
    size_t i = static_cast<size_t>(m_segment);
    int type = m_types[i];
    if (type == 0) {
      m_curY = m_x[i];
      m_curZ = m_y[i];
      ++m_segment;
    } else if (type == 1 || type == -1) {
      x1 = m_curY;
      y1 = m_curZ;
      x2 = m_x[i];
      y2 = m_y[i];
      m_curY = m_x[i];
      m_curZ = m_y[i];
      ++m_segment;
      return 1;
    } else if (type == 2 || type == -2) {
      if (i + 1 >= count) break;
      x1 = m_x[i];
      y1 = m_y[i];
      if (type == 2) {
        x2 = m_curY;
        y2 = m_curZ;
        x3 = m_x[i + 1];
        y3 = m_y[i + 1];
      } else {
        x2 = m_x[i + 1];
        y2 = m_y[i + 1];
        x3 = m_curY;
        y3 = m_curZ;
      }
      m_curY = m_x[i + 1];
      m_curZ = m_y[i + 1];
      m_segment += 2;
      return 2;
    } else {
      ++m_segment;
    }
  }
  return 0;
}

int CStdProfile::CProfileData::GetTqeRecords(NIMBdefTqe* buffer) {
  int handle = NIMB_PRO_Create();
  NIMB_DB_GetProject(m_database, ProjectPath(), handle);
  NIMB_PRO_Calculate(handle);
  int count = 0;
  if (NIMB_PRO_GetnTqs(handle) == 1) {
    count = NIMB_PRO_GetnTqe(handle, 0);
    for (int e = 0; buffer && e < count; ++e) NIMB_PRO_GetResultTqe(handle, 0, e, &buffer[e]);
  }
  NIMB_PRO_Delete(handle);
  return count;
}

int CStdProfile::CProfileData::GetTqsRecord(NIMBdefTqs& record) {
  int handle = NIMB_PRO_Create();
  NIMB_DB_GetProject(m_database, ProjectPath(), handle);
  NIMB_PRO_Calculate(handle);
  int parts = NIMB_PRO_GetnTqs(handle);
  if (parts >= 1) NIMB_PRO_GetResultTqs(handle, 0, &record);
  NIMB_PRO_Delete(handle);
  return parts;
}

// Catalogue access by indices ------------------------------------------------------------------------------

int CStdProfile::GetProfileType(int series, int profile, CString* path) {
  EnsureLoaded();
  CProfileData* data = GetProfile(series, profile);
  if (!data) return -1;
  std::vector<double> x, y;
  std::vector<int> types;
  int type = -1;
  if (!data->GetData(m_cache, x, y, types, type, nullptr, nullptr)) type = -1;
  if (path) {
    char buffer[260] = {};
    NIMB_DB_GetFilePath(data->GetDatabase(), buffer);
    *path = buffer;
    path->TrimRight();
  }
  return type;
}

void CStdProfile::GetProfileData(int series, int profile, NIMBdefGqs* gqs, NIMBdefSqs* sqs,
                                 std::vector<SBlechRadien>* radii) {
  EnsureLoaded();
  CProfileData* data = GetProfile(series, profile);
  if (!data) return;
  std::vector<double> x, y;
  std::vector<int> types;
  int type;
  data->GetData(m_cache, x, y, types, type, gqs, sqs);
  if (radii) radii->insert(radii->end(), data->GetRadii().begin(), data->GetRadii().end());
}

void CStdProfile::GetOutline(int series, int profile, std::vector<double>& x, std::vector<double>& y,
                             std::vector<int>& types) {
  EnsureLoaded();
  CProfileData* data = GetProfile(series, profile);
  if (!data) return;
  int type;
  data->GetData(m_cache, x, y, types, type, nullptr, nullptr);
}

void CStdProfile::GetContourPoints(int series, int profile, std::vector<double>& x, std::vector<double>& y, int n) {
  x.clear();
  y.clear();
  std::vector<double> ox, oy;
  std::vector<int> types;
  GetOutline(series, profile, ox, oy, types);
  InterpolateArcs(ox, oy, types, n, x, y);
}

void CStdProfile::GetOutlineChords(int series, int profile, std::vector<double>& x, std::vector<double>& y,
                                   std::vector<int>& kinds) {
  x.clear();
  y.clear();
  kinds.clear();
  std::vector<double> ox, oy;
  std::vector<int> types;
  GetOutline(series, profile, ox, oy, types);
  if (ox.size() <= 1) return;
  for (size_t i = 0; i < ox.size(); ++i) {
    int type = types[i];
    if (type == 0 || type == 1 || type == -1) {
      x.push_back(ox[i]);
      y.push_back(oy[i]);
      kinds.push_back(type == 0 ? 1 : 2);
    } else if ((type == 2 || type == -2) && i + 1 < ox.size()) {
      x.push_back(ox[i + 1]);
      y.push_back(oy[i + 1]);
      kinds.push_back(2);
      ++i;
    }
  }
}

int CStdProfile::GetTqeRecords(int series, int profile, NIMBdefTqe* buffer) {
  EnsureLoaded();
  CProfileData* data = GetProfile(series, profile);
  return data ? data->GetTqeRecords(buffer) : 0;
}

int CStdProfile::GetTqsRecord(int series, int profile, NIMBdefTqs& record) {
  EnsureLoaded();
  CProfileData* data = GetProfile(series, profile);
  return data ? data->GetTqsRecord(record) : 0;
}

// Calculation handles --------------------------------------------------------------------------------------

CIdxPro::CIdxPro(const CIdxPro& other) {
  if (other.m_handle < 0) return;
  m_handle = NIMB_PRO_Create();
  if (m_handle < 0) return;
  NIMB_PRO_Init(m_handle, 0);
  int count = NIMB_PRO_GetnWLine(other.m_handle);
  for (int i = 0; i < count; ++i) {
    NIMBdefWLine line{};
    NIMB_PRO_GetWLine(other.m_handle, i, &line);
    int index = NIMB_PRO_AddWLine(m_handle, line);
    NIMB_PRO_SetWLineGroup(m_handle, index, NIMB_PRO_GetWLineGroup(other.m_handle, i));
    NIMB_PRO_SetWLineParam(m_handle, index, NIMB_PRO_GetWLineParam(other.m_handle, i));
  }
  NIMB_PRO_Calculate(m_handle);
  CentreOnCentroid();
}

CIdxPro& CIdxPro::operator=(const CIdxPro& other) {
  m_handle = other.m_handle;
  m_hold = other.m_hold;
  return *this;
}

BOOL CIdxPro::Create(int flag) {
  m_handle = NIMB_PRO_Create();
  m_hold = 0;
  if (m_handle < 0) return FALSE;
  NIMB_PRO_Init(m_handle, flag != 0);
  return TRUE;
}

void CIdxPro::Release() {
  if (m_handle >= 0) NIMB_PRO_Delete(m_handle);
  m_handle = -1;
}

void CIdxPro::SetHandle(int handle) {
  m_handle = handle;
  m_hold = 0;
  CentreOnCentroid();
}

void CIdxPro::Recalculate() {
  if (m_handle < 0) return;
  NIMB_PRO_Calculate(m_handle);
  CentreOnCentroid();
  m_hold = 0;
}

void CIdxPro::Refresh() {
  if (m_handle >= 0 && !m_hold) Recalculate();
}

void CIdxPro::CentreOnCentroid() {
  if (m_handle < 0) return;
  NIMBdefSection values{};
  NIMBEXT_GetSectionValues(m_handle, &values.A);
  if (std::fabs(values.yc) > 0.01 || std::fabs(values.zc) > 0.01) {
    NIMB_PRO_Move(m_handle, -values.yc, -values.zc);
    NIMB_PRO_Calculate(m_handle);
  }
}

void CIdxPro::GetGqs(NIMBdefGqs& gqs) {
  gqs = NIMBdefGqs{};
  if (m_handle < 0) return;
  Refresh();
  NIMB_PRO_GetResultGqs(m_handle, &gqs);
}

void CIdxPro::GetSqs(NIMBdefSqs& sqs) {
  sqs = NIMBdefSqs{};
  sqs.Ptyp = -1;
  if (m_handle < 0) return;
  Refresh();
  NIMBdefSqs full{};
  NIMB_PRO_GetResultSqs(m_handle, &full);
  std::memcpy(&sqs, &full, kSqsCopySize);
}

void CIdxPro::GetTqsRecord(NIMBdefTqs& tqs) {
  tqs = NIMBdefTqs{};
  if (m_handle < 0) return;
  Refresh();
  if (NIMB_PRO_GetnTqs(m_handle) == 1) NIMB_PRO_GetResultTqs(m_handle, 0, &tqs);
}

int CIdxPro::GetTqeRecords(NIMBdefTqe* buffer) {
  int count = GetTqeCount();
  for (int e = 0; buffer && e < count; ++e) NIMB_PRO_GetResultTqe(m_handle, 0, e, &buffer[e]);
  return count;
}

int CIdxPro::GetTqeCount() {
  if (m_handle < 0) return 0;
  Refresh();
  return NIMB_PRO_GetnTqs(m_handle) == 1 ? NIMB_PRO_GetnTqe(m_handle, 0) : 0;
}

CString CIdxPro::GetValuesText() {
  NIMBdefGqs g{};
  GetGqs(g);
  CString text;
  text.Format("A=%.2lf Iy=%.2lf Iz=%.2lf It=%.2lf ym=%.2lf zm=%.2lf phi=%.2lf", g.A, g.Ayy, g.Azz, g.Ito + g.Itg, g.ym,
              g.zm, g.phi);
  return text;
}

void CIdxPro::DrawSection(int mode, double scale) {
  if (m_handle >= 0) Mirk_DrawSection(m_handle, mode, scale);
}

void GetContour::GetDrawingPoints(CIdxPro& profile, std::vector<double>& x, std::vector<double>& y, int n) {
  x.clear();
  y.clear();
  profile.Recalculate();
  int count = 0;
  if (NIMB_PRO_GetDrawingPoints(profile.GetHandle(), nullptr, &count) == -1) {
    AfxMessageBox("GetContour::GetDrawingPoints failed", MB_OK);
    return;
  }
  std::vector<NIMBdefDrawPt> points(static_cast<size_t>(std::max(count, 0)));
  if (!points.empty() && NIMB_PRO_GetDrawingPoints(profile.GetHandle(), points.data(), &count) == -1) {
    AfxMessageBox("GetContour::GetDrawingPoints failed", MB_OK);
    return;
  }
  std::vector<double> px, py;
  std::vector<int> types;
  for (const NIMBdefDrawPt& p : points) {
    px.push_back(p.x);
    py.push_back(p.y);
    types.push_back(p.type);
  }
  InterpolateArcs(px, py, types, n, x, y);
}

BOOL DeleteProfileHandle(int handle) { return NIMB_PRO_Delete(handle) == handle && handle >= 0; }
