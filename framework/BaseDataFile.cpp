// Reading and writing a position file, and the result curves of the last calculation.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

#include "env/Settings.h"
#include "env/TranslatedText.h"
#include "framework/BaseData.h"
#include "framework/DocumentOutput.h"
#include "framework/ProgDB.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/qxdom/QxFields.h"
#include "platform/vanq/vanq.h"
#include "platform/win/windows.h"
#include "platform/win/winplat_files.h"

namespace {

CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_common", "BaseData", text); }

const char kNewerVersion[] =
    "Die einzulesende Datei ist mit der Version %.2lf\ndes Programms QX-%s erstellt worden.\nDas Programm liegt "
    "jedoch in Version %.2lf vor.\n\nEs wird versucht, die Datei einzulesen, Sie sollten jedoch alle\nanderen "
    "ge\xF6" "ffneten Positionen sichern und die Eingaben dieser\nPosition \xFC" "berpr\xFC" "fen!";

// Colour settings of a "colors" element and the display entries they set.
const struct {
  const char* name;
  int entry;
} kFileColors[] = {{"rgb4", 10}, {"rgb5", 8}, {"rgb6", 1}, {"rgb7", 5}, {"rgb8", 11}, {"rgb9", 7}};

// The position's own attributes of "input" and of "info"; "info" also holds the flags that saving resets.
const QxField<CBaseData> kInputFields[] = {{"nPage", &CBaseData::m_nPage},
                                           {"freeText", &CBaseData::m_strFreeText},
                                           {"posDesc", &CBaseData::m_strPosDesc},
                                           {"dickeLinie", &CBaseData::m_bDickeLinie}};
const QxField<CBaseData> kInfoFields[] = {{"comment", &CBaseData::m_strComment},
                                          {"owner", &CBaseData::m_strOwner},
                                          {"creationdate", &CBaseData::m_strCreationDate},
                                          {"lastuser", &CBaseData::m_strLastUser},
                                          {"errors", &CBaseData::m_nErrors},
                                          {"materialgroup", &CBaseData::m_nMaterialGroup},
                                          {"norm", &CBaseData::m_nNorm},
                                          {"laendercode", &CBaseData::m_nLaendercode},
                                          {"lknorm", &CBaseData::m_nLkNorm}};

CProgDB::CProgEntry* FindProgram(const CString& prog, const CString& module) {
  CProgDB* table = GetProgDB();
  return table ? table->FindEntry(prog, module) : nullptr;
}

HQXELEM ChildOrAdd(HQXELEM parent, LPCTSTR name) {
  HQXELEM child = QXDOM_FindFirstChild(parent, name);
  return child ? child : QXDOM_AddChildElement(parent, name);
}

}  // namespace

void CBaseData::ReadDoc(HQXDOC doc) {
  HQXELEM root = QXDOM_GetRootElement(doc);
  if (!root) return;
  m_strProgName = QXDOM_GetString(root, "progname");
  m_strModuleName = QXDOM_GetString(root, "modulename");
  m_dVersion = QXDOM_GetDouble(root, "version");
  if (m_strProgName == "UMBA" && m_dVersion == 12.0) m_dVersion = 7.0;

  if (CProgDB::CProgEntry* entry = FindProgram(m_strProgName, m_strModuleName)) {
    if (m_dVersion > entry->progVersion)
      AfxMessageBox(FormatTranslated(Translate(kNewerVersion), {m_dVersion, m_strProgName, entry->progVersion}),
                    MB_OK);
  }

  HQXELEM info = QXDOM_FindFirstChild(root, "info");
  if (!info) return;
  HQXELEM input = QXDOM_FindFirstChild(root, "input");
  if (input) QXDOM_ReadFields(input, *this, kInputFields);
  QXDOM_ReadFields(info, *this, kInfoFields);
  m_bIsTemplate = QXDOM_GetInt(info, "bIsTemplate");
  m_bBIMOlvar = QXDOM_GetInt(info, "BIMOlvar") != 0;

  if (input) m_varDef.ReadData(input);
  // The document part is read once: from "Quvo", or from "input" itself in files older than 2.099.
  if (HQXELEM part = GetDocumentPartElement(input, m_dVersion)) m_subData.LoadFromDom(part);

  if (m_strProgName != "Quvo" && m_strProgName != "MOLT" && ReadSettingInt("", "bQuvo", 0) != 0 &&
      m_varDef.GetSize() > 0 && m_subData.m_bIsEmpty && m_subData.m_pEditor)
    m_varDef.ConvertToDocument(&m_subData);

  if (m_bLKData) {
    m_lkData.ReadData(input);
    m_lkData.SetNorm(m_nLkNorm);
  }
  m_luData.ReadData(input);
  m_luData.owner = this;
  m_luData.RefreshAll();

  ReadResults(doc);
  if (input) ReadAnnotations(input);

  if (HQXELEM colors = QXDOM_FindFirstChild(root, "colors")) {
    for (const auto& c : kFileColors)
      SetDisplayColor(c.entry, static_cast<COLORREF>(QXDOM_GetInt(colors, c.name)));
  }
}

void CBaseData::WriteDoc(HQXDOC doc) {
  HQXELEM root = QXDOM_GetRootElement(doc);
  if (!root) return;
  QXDOM_SetString(root, "progname", m_strProgName);
  QXDOM_SetString(root, "modulename", m_strModuleName);
  CProgDB::CProgEntry* entry = FindProgram(m_strProgName, m_strModuleName);
  if (entry) m_dVersion = entry->progVersion;
  CString version;
  version.Format("%.2lf", m_dVersion);
  QXDOM_SetString(root, "version", version);

  HQXELEM info = ChildOrAdd(root, "info");
  QXDOM_WriteFields(info, std::as_const(*this), kInfoFields);
  QXDOM_SetInt(info, "bModularisieren", 1);
  m_bIsTemplate = 0;
  m_bBIMOlvar = 0;
  QXDOM_SetInt(info, "bIsTemplate", 0);
  QXDOM_SetInt(info, "BIMOlvar", 0);
  if (entry) QXDOM_SetString(info, "progDesc", entry->progNameRaw);

  HQXELEM input = ChildOrAdd(root, "input");
  m_varDef.WriteData(input);
  HQXELEM exports = ChildOrAdd(root, "exports");
  m_varDef.WriteExports(exports);
  if (m_subData.m_rtfText.GetBlockCount() == 1) m_subData.SaveToDom(ChildOrAdd(input, "Quvo"), exports);

  QXDOM_WriteFields(input, std::as_const(*this), kInputFields);

  if (m_bLKData) m_lkData.WriteData(input);
  m_luData.WriteData(input);

  if (!m_annotations.empty()) {
    HQXELEM annotations = ChildOrAdd(input, "annotations");
    for (const Annotation& a : m_annotations) QXDOM_SetString(annotations, a.attribute, a.value);
  }
}

void CBaseData::ReadResults(HQXDOC doc) {
  m_results.RemoveAll();
  m_resultPointsLeft = kMaxResultPoints;
  m_strMessage.Empty();
  HQXELEM result = QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "result");
  if (!result) return;
  m_strMessage = QXDOM_GetString(result, "message");
  m_nNode = QXDOM_GetInt(result, "nNode");
  m_nElem = QXDOM_GetInt(result, "nElem");
  for (HQXELEM child = QXDOM_GetFirstChild(result); child; child = QXDOM_GetNextChild(child))
    ReadResultNode(child, CString(), m_nNode);
}

namespace {

// Read values: bytes beyond the stored attribute are zero.
template <class T>
void ReadBinaryInto(HQXATTR attr, CArray<T, T>& array) {
  const size_t wanted = static_cast<size_t>(array.GetSize()) * sizeof(T);
  if (wanted) QXDOM_GetBinDataByHandleEx(attr, array.GetData(), static_cast<DWORD>(wanted));
}

// The points a node's "dataLength" may give: never more than its "data" or "poi" bytes can fill (a partly
// stored last point counts), so that a count read from the file sizes nothing beyond the bytes present.
int PointsPresent(HQXELEM element, int stored, int perPoint) {
  const size_t pointBytes = static_cast<size_t>(perPoint) * sizeof(float);
  const size_t dataPoints = (QXDOM_GetBinDataLength(element, "data") + pointBytes - 1) / pointBytes;
  const size_t poiPoints = (QXDOM_GetBinDataLength(element, "poi") + sizeof(int) - 1) / sizeof(int);
  const size_t present = std::max(dataPoints, poiPoints);
  return stored <= 0 ? 0 : static_cast<int>(std::min(static_cast<size_t>(stored), present));
}

}  // namespace

void CBaseData::ReadResultNode(HQXELEM element, const CString& parentPath, int nodeCount) {
  const int type = QXDOM_GetInt(element, "type");
  if (type == -1) return;
  const int perPoint = CResult::ValuesPerPoint(type);
  CResult r;
  r.m_type = type;
  r.m_default = QXDOM_GetInt(element, "default");
  r.m_nDigits = QXDOM_GetIntWithDefault(element, "nDigits", 2, 0);
  r.m_lkNr = QXDOM_GetIntWithDefault(element, "lkNr", -1, 0);
  r.m_resType = QXDOM_GetIntWithDefault(element, "resType", -1, 0);
  bool hasTitle = false, hasLength = false, hasData = false, tooMany = false;
  for (HQXATTR a = QXDOM_GetFirstAttrHandle(element); a; a = QXDOM_GetNextAttrHandle(a)) {
    const CString name = QXDOM_GetAttrNameByHandle(a);
    if (name == "title") {
      r.m_title = QXDOM_GetStringByHandle(a);
      hasTitle = true;
    } else if (name == "unit") {
      r.m_unit = QXDOM_GetStringByHandle(a);
      if (r.m_unit == "-") r.m_unit.Empty();
    } else if (name == "bAbsolut") {
      r.m_bAbsolut = QXDOM_GetIntByHandle(a);
    } else if (name == "dataLength" && perPoint > 0) {
      int n = PointsPresent(element, QXDOM_GetIntByHandle(a), perPoint);
      // A curve beyond the position's bound of points is dropped whole.
      if (n > m_resultPointsLeft) {
        tooMany = true;
        n = 0;
      }
      r.m_values.SetSize(static_cast<INT_PTR>(n) * perPoint);
      r.m_bPerNode = n == nodeCount;
      hasLength = true;
    } else if (name == "data" && hasLength) {
      ReadBinaryInto(a, r.m_values);
      hasData = true;
    } else if (name == "poi" && hasLength) {
      r.m_poi.SetSize(r.m_values.GetSize() / perPoint);
      ReadBinaryInto(a, r.m_poi);
      hasData = true;
    }
  }
  r.m_titlePath = parentPath.IsEmpty() ? r.m_title : parentPath + "\\" + r.m_title;
  if (hasTitle && hasLength && hasData) {
    if (tooMany) return;
    m_resultPointsLeft -= r.GetPointCount();
    r.FindExtremes();
    if (r.m_resType == -1) {
      r.InsertZeroCrossings();
      r.MergeNearlyEqualPairs();
    }
    m_results.Add(r);
    return;
  }
  for (HQXELEM child = QXDOM_GetFirstChild(element); child; child = QXDOM_GetNextChild(child))
    ReadResultNode(child, r.m_titlePath, nodeCount);
}

void CBaseData::WriteResultNode(HQXELEM element, const CResult& result) const {
  HQXELEM node = FindOrAddTitlePath(element, result.m_titlePath);
  if (!node) return;
  const int perPoint = CResult::ValuesPerPoint(result.m_type);
  QXDOM_SetString(node, "unit", result.m_unit);
  QXDOM_SetInt(node, "nDigits", result.m_nDigits);
  QXDOM_SetInt(node, "dataLength", perPoint ? static_cast<int>(result.m_values.GetSize() / perPoint) : 0);
  QXDOM_SetBinData(node, "data", static_cast<DWORD>(result.m_values.GetSize() * sizeof(float)),
                   result.m_values.GetData(), 1);
  QXDOM_SetInt(node, "type", result.m_type);
  QXDOM_SetInt(node, "resType", result.m_resType);
}

int CBaseData::CResult::ValuesPerPoint(int type) {
  switch (type) {
    case 0: return 2;
    case 1: return 7;
    case 2:
    case 3: return 3;
    default: return 0;
  }
}

int CBaseData::CResult::GetPointCount() const {
  const int perPoint = ValuesPerPoint(m_type);
  return perPoint ? static_cast<int>(m_values.GetSize() / perPoint) : 0;
}

void CBaseData::CResult::FindExtremes() {
  m_min = 1e10f;
  m_max = -1e10f;
  const int perPoint = ValuesPerPoint(m_type);
  const int points = GetPointCount();
  auto compare = [&](float x, float y) {
    if (y < m_min) {
      m_min = y;
      m_xMin = x;
    }
    if (y > m_max) {
      m_max = y;
      m_xMax = x;
    }
  };
  for (int i = 0; i < points; ++i) {
    const float* p = &m_values[static_cast<INT_PTR>(i) * perPoint];
    if (m_type == 0) {
      compare(p[0], p[1]);
    } else if (m_type == 2 || m_type == 3) {
      compare(p[0], p[1]);
      compare(p[0], p[2]);
    }
  }
  m_extremes.Add(m_xMin);
  m_extremes.Add(m_xMax);
  if (std::fabs(m_max - m_min) < 1e-4f || (m_max < 0 && m_min < 0) || (m_max > 0 && m_min > 0)) {
    if (m_max < 0)
      m_max = 0;
    else
      m_min = 0;
  }
}

void CBaseData::CResult::InsertZeroCrossings() {
  if (m_type != 0 || GetPointCount() < 2) return;
  const int points = GetPointCount();
  const bool hasPoi = m_poi.GetSize() == points;
  CArray<float, float> values;
  CArray<int, int> poi;
  bool inserted = false;
  for (int i = 0; i < points; ++i) {
    const float x1 = m_values[2 * i], y1 = m_values[2 * i + 1];
    values.Add(x1);
    values.Add(y1);
    if (hasPoi) poi.Add(m_poi[i]);
    if (i + 1 == points) break;
    const float x2 = m_values[2 * i + 2], y2 = m_values[2 * i + 3];
    if ((y1 < -1e-4f && y2 > 1e-4f) || (y1 > 1e-4f && y2 < -1e-4f)) {
      values.Add(x1 + (x2 - x1) * std::fabs(y1) / std::fabs(y2 - y1));
      values.Add(0.0f);
      if (hasPoi) poi.Add(0);
      inserted = true;
    }
  }
  if (!inserted) return;
  m_values.Copy(values);
  if (hasPoi) m_poi.Copy(poi);
}

void CBaseData::CResult::MergeNearlyEqualPairs() {
  if (m_type != 2 || GetPointCount() < 2) return;
  const int points = GetPointCount();
  double m = 0, d = 0;
  for (int i = 0; i < points; ++i) {
    const float y1 = m_values[3 * i + 1], y2 = m_values[3 * i + 2];
    m = std::max({m, static_cast<double>(std::fabs(y1)), static_cast<double>(std::fabs(y2))});
    d += std::fabs(y1 - y2);
  }
  d /= points;
  if (!(m / 100 > d)) return;
  for (int i = 0; i < points; ++i) {
    float& y1 = m_values[3 * i + 1];
    float& y2 = m_values[3 * i + 2];
    if (y1 < 0)
      y2 = 0;
    else
      y1 = 0;
  }
}

void CBaseData::CResult::RemoveRedundantPoints() {
  if (m_type != 0 && m_type != 2) return;
  const int perPoint = ValuesPerPoint(m_type);
  if (m_type == 2 && GetPointCount() <= 2) return;
  const double range = static_cast<double>(m_max) - m_min;
  const bool hasPoi = m_poi.GetSize() == GetPointCount();
  auto x = [&](int i) { return static_cast<double>(m_values[static_cast<INT_PTR>(i) * perPoint]); };
  auto y = [&](int i, int k) { return static_cast<double>(m_values[static_cast<INT_PTR>(i) * perPoint + k]); };
  for (int i = 1; i + 1 < GetPointCount();) {
    const int last = GetPointCount() - 1;
    const double span = x(last) - x(0);
    const double h = span != 0 ? (x(i + 1) - x(i)) / span : 0.0;
    bool byRatio = true, tiny = std::fabs(h) < 1e-6;
    for (int k = 1; k < perPoint; ++k) {
      const double dx = x(i + 1) - x(i - 1);
      const double line = dx != 0 ? y(i - 1, k) + (y(i + 1, k) - y(i - 1, k)) * (x(i) - x(i - 1)) / dx : y(i - 1, k);
      const double d = range != 0 ? (line - y(i, k)) / range : line - y(i, k);
      if (!(std::fabs(d) < std::fabs(h) / 10)) byRatio = false;
      if (!(std::fabs(d) < 1e-6)) tiny = false;
    }
    if (byRatio || tiny) {
      m_values.RemoveAt(static_cast<INT_PTR>(i) * perPoint, perPoint);
      if (hasPoi) m_poi.RemoveAt(i);
    } else {
      ++i;
    }
  }
}

void CBaseData::WriteVarDefRtf() {
  if (m_strProgName == "Quvo") return;
  HQXELEM root = QXDOM_GetRootElement(m_hDoc);
  if (!root) return;
  const bool documentPart = ReadSettingInt("", "bQuvo", 0) != 0 && m_strProgName != "MOLT";
  if (documentPart ? (m_subData.m_bIsEmpty || m_subData.m_rtfText.GetBlockCount() != 1) : m_varDef.GetSize() == 0)
    return;
  // A private temporary file, not a name beside the position that another user could have prepared.
  const CString tmp = winplat::MakePrivateTempFile("vardef", ".rtf").c_str();
  if (tmp.IsEmpty()) return;
  HQXELEM rtfFiles = ChildOrAdd(root, "rtfFiles");
  const BOOL written = documentPart ? PrintDocumentPart(m_subData, tmp) : m_varDef.WriteRtf(tmp, FALSE);
  if (written) QXDOM_StoreFileInAttr(rtfFiles, "vardef", tmp, 1, winplat::FileKind::kPrintable);
  DeleteFile(tmp);
}
