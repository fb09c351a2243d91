#include "framework/BaseData.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "env/RegSettings.h"
#include "env/Settings.h"
#include "databases/ReferenceTables.h"
#include "framework/ProgDB.h"
#include "geometry/EngineeringHelpers.h"
#include "platform/vanq/vanq.h"

namespace {

// Defaults of a position's colour table before the settings are applied.
constexpr COLORREF kDefaultColors[kPositionColorCount] = {
    RGB(50, 94, 111),  RGB(58, 110, 135), RGB(75, 131, 162), RGB(160, 90, 90),  RGB(76, 76, 76),
    RGB(128, 128, 128), RGB(192, 192, 192), RGB(138, 102, 53), RGB(180, 133, 69), RGB(196, 155, 101),
    RGB(90, 90, 255),  RGB(132, 85, 30),  RGB(132, 85, 30) | 0x01000000};

// The settings and the entries each replaces, with the setting's default.
struct ColorSetting {
  const char* name;
  COLORREF defaultValue;
  int first, last;
};
constexpr ColorSetting kColorSettings[] = {
    {"rgb6", RGB(58, 110, 135), 1, 3}, {"rgb7", RGB(128, 128, 128), 4, 6}, {"rgb9", RGB(180, 33, 69), 7, 7},
    {"rgb5", RGB(180, 33, 69), 8, 9},  {"rgb4", RGB(90, 90, 255), 10, 10}, {"rgb8", RGB(132, 85, 30), 11, 11}};

COLORREF g_displayColors[kPositionColorCount] = {};

COLORREF Scale(COLORREF c, int percent) {
  auto channel = [&](int v) { return std::clamp(v * percent / 100, 0, 255); };
  return RGB(channel(GetRValue(c)), channel(GetGValue(c)), channel(GetBValue(c)));
}

long SuiteInt(LPCTSTR name, long defaultValue) { return ReadSettingInt("", name, defaultValue); }

CString Translate(LPCTSTR section, LPCTSTR text) {
  return VANQ_Translate("Orvan Eingabe", "tragon_i_common", section, text);
}

const BYTE kZeroPrint[16] = {};

// The default colours with each colour setting written into every entry of its row.
void DefaultColorsWithSettings(COLORREF colors[kPositionColorCount]) {
  std::copy(std::begin(kDefaultColors), std::end(kDefaultColors), colors);
  for (const ColorSetting& s : kColorSettings) {
    const COLORREF c = static_cast<COLORREF>(SuiteInt(s.name, static_cast<long>(s.defaultValue)));
    for (int i = s.first; i <= s.last; ++i) colors[i] = c;
  }
}

}  // namespace

COLORREF GetDisplayColor(int index) {
  return index >= 0 && index < kPositionColorCount ? g_displayColors[index] : 0;
}

void SetDisplayColor(int index, COLORREF color) {
  if (index >= 0 && index < kPositionColorCount) g_displayColors[index] = color;
}

void ResetDisplayColors() { DefaultColorsWithSettings(g_displayColors); }

// Sketch colours: the grid and hatching in shades of the structure colours, dimension lines, texts,
// supports and loads in the colours the position's drawings use.
COLORREF GetSketchColor(int index) {
  switch (index) {
    case 0: return Scale(g_displayColors[5], 140);  // grid lines
    case 1: return g_displayColors[4];              // dimension lines
    case 2: return RGB(0, 0, 0);                    // texts
    case 3: return g_displayColors[1];              // members
    case 4: return Scale(g_displayColors[1], 60);   // member outlines
    case 5: return g_displayColors[7];              // supports
    case 6: return g_displayColors[8];              // loads
    case 7: return g_displayColors[10];             // selection
    case 8: return Scale(g_displayColors[6], 110);  // hatching
    case 9: return g_displayColors[11];             // timber
    case 10: return RGB(255, 255, 255);             // background
    default: return 0;
  }
}

COLORREF ValueToColor(double low, double high, int n, double value, BOOL grey) {
  if (n < 2 || !(high > low)) n = std::max(n, 2);
  const double v = std::clamp(value, std::min(low, high), std::max(low, high));
  const double step = (high - low) / n;
  int k = 0;
  if (step != 0.0 && std::isfinite(step)) {
    const double kd = (v - low) / step + 0.5;
    k = kd >= n - 1 ? n - 1 : kd <= 0 ? 0 : static_cast<int>(kd);
  }
  if (grey) {
    const int g = 64 + 170 * k / (n - 1);
    return RGB(g, g, g);
  }
  const int t = 255 * k / (n - 1);
  auto b = [](int x) { return x & 0xFF; };
  if (t < 64) return RGB(0, b(4 * t), 255);
  if (t < 128) return RGB(0, 255, b(4 * (128 - t)));
  if (t < 192) return RGB(b(4 * t), 255, 0);
  return RGB(255, b(4 * (255 - t)), 0);
}

CBaseData::CBaseData()
    : m_nResultIndex(-1),
      m_bBusy(0),
      m_hDoc(nullptr),
      m_bLKData(TRUE),
      m_startTabs(10),
      m_dVersion(0.0),
      m_nErrors(0),
      m_nMaterialGroup(0),
      m_nNorm(0),
      m_nLaendercode(0),
      m_nLkNorm(0),
      m_bIsTemplate(0),
      m_bBIMOlvar(0),
      m_nPage(1),
      m_bDickeLinie(0),
      m_bOtherFlag(0),
      m_nOtherIndex(-1),
      m_bNewPlausibility(0),
      m_nNode(0),
      m_nElem(0) {
  m_startTabs.InitHashTable(17);
  m_varDef.m_bOutput = TRUE;
  m_varDef.m_pSubData = &m_subData;
  m_subData.m_pOwner = this;
  m_parser.SetParent(GlobalParser);
  m_lkData.owner = this;
  m_luData.Reset();
  LoadColorSettings();
  CopyColorsToDisplay();
}

CBaseData::~CBaseData() {
  m_subData.m_pOwner = nullptr;
  m_varDef.m_pSubData = nullptr;
}

void CBaseData::LoadColorSettings() { DefaultColorsWithSettings(m_colors); }

void CBaseData::CopyColorsToDisplay() const {
  for (int i = 0; i < kPositionColorCount; ++i) SetDisplayColor(i, m_colors[i]);
}

void CBaseData::RefreshColors() {
  LoadColorSettings();
  CopyColorsToDisplay();
}

CString CBaseData::GetNormText(int norm) { return GetNormNameCopy(norm, 0); }

CString CBaseData::GetPositionFileName() const { return m_hDoc ? QXDOM_GetCompleteFileName(m_hDoc) : CString(); }

CString CBaseData::GetProgramIdOfFile(LPCTSTR path) {
  CProgDB* table = GetProgDB();
  CProgDB::CProgEntry* entry = table ? table->FindEntryForFile(path) : nullptr;
  if (!entry) return CString();
  CString id = entry->shortProgName + entry->shortModuleName;
  id.MakeLower();
  return id;
}

CString CBaseData::GetRtfPath() const {
  CString path = GetPositionFileName();
  path.MakeLower();
  path.Replace(".qxx", ".rtf");
  return path;
}

void CBaseData::GetOutputFingerprint(BYTE out[16]) const {
  std::memset(out, 0, 16);
  const CString path = GetRtfPath();
  if (!path.IsEmpty()) QXDOM_GetFingerPrintOfFile(path, winplat::FileKind::kPrintable, out);
}

void CBaseData::GetInputFingerprint(BYTE out[16]) const {
  std::memset(out, 0, 16);
  HQXELEM input = QXDOM_FindFirstChild(QXDOM_GetRootElement(m_hDoc), "input");
  if (input) QXDOM_GetFingerPrint(input, out);
}

BOOL CBaseData::SetInfoFingerprint(LPCTSTR name, const BYTE value[16]) {
  HQXELEM info = QXDOM_FindFirstChild(QXDOM_GetRootElement(m_hDoc), "info");
  if (!info) return FALSE;
  return QXDOM_SetBinData(info, name, 16, value, 0);
}

void CBaseData::ResetInputFingerprint() { SetInfoFingerprint("input_fingerprint", kZeroPrint); }

void CBaseData::ResetOutputFingerprint() { SetInfoFingerprint("output_fingerprint", kZeroPrint); }

void CBaseData::StoreInputFingerprint() {
  BYTE print[16];
  GetInputFingerprint(print);
  SetInfoFingerprint("input_fingerprint", print);
}

void CBaseData::StoreOutputFingerprint() {
  BYTE print[16] = {};
  const CString path = GetRtfPath();
  // Only an output file that is not held open by another program counts.
  if (!path.IsEmpty()) {
    HANDLE h = CreateFile(path, GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
      CloseHandle(h);
      GetOutputFingerprint(print);
    }
  }
  SetInfoFingerprint("output_fingerprint", print);
}

namespace {

// The stored fingerprint, zeros when missing.
void StoredFingerprint(HQXDOC doc, LPCTSTR name, BYTE out[16]) {
  std::memset(out, 0, 16);
  HQXELEM info = QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "info");
  if (info) QXDOM_GetBinDataEx(info, name, out, 16);
}

}  // namespace

BOOL CBaseData::IsInputChanged() const {
  HQXELEM root = QXDOM_GetRootElement(m_hDoc);
  if (!QXDOM_FindFirstChild(root, "result")) return TRUE;
  BYTE stored[16], current[16];
  StoredFingerprint(m_hDoc, "input_fingerprint", stored);
  GetInputFingerprint(current);
  return std::memcmp(stored, current, 16) != 0;
}

BOOL CBaseData::IsOutputChanged() const {
  BYTE stored[16], current[16];
  StoredFingerprint(m_hDoc, "output_fingerprint", stored);
  GetOutputFingerprint(current);
  return std::memcmp(stored, current, 16) != 0;
}

BOOL CBaseData::HasInput() const {
  if (SuiteInt("bQuvo", 0)) return !m_subData.m_bIsEmpty;
  return m_varDef.GetSize() > 0;
}

CString CBaseData::GetPreTextTitle() {
  return Translate("BaseData", SuiteInt("bQuvo", 0) ? "Quvo Vortext" : "Vortexttabelle");
}

void CBaseData::DefineAnnotations(int count, const int* ids, const LPCTSTR* attributes, const LPCTSTR* defaults) {
  m_annotations.clear();
  for (int i = 0; i < count; ++i)
    m_annotations.push_back(Annotation{ids[i], attributes[i], defaults && defaults[i] ? defaults[i] : ""});
}

BOOL CBaseData::GetAnnotation(int id, CString& text) const {
  for (const Annotation& a : m_annotations) {
    if (a.id == id) {
      text = a.value;
      return TRUE;
    }
  }
  text.Empty();
  return FALSE;
}

void CBaseData::SetAnnotation(int id, LPCTSTR text) {
  for (Annotation& a : m_annotations) {
    if (a.id == id) {
      a.value = text ? text : "";
      return;
    }
  }
}

void CBaseData::ReadAnnotations(HQXELEM input) {
  HQXELEM annotations = QXDOM_FindFirstChild(input, "annotations");
  if (!annotations) return;
  for (Annotation& a : m_annotations) a.value = QXDOM_GetString(annotations, a.attribute);
}

void CBaseData::RememberTab(int tab) { m_startTabs.SetAt(m_hDoc, tab); }

int CBaseData::GetStartTab() {
  if (SuiteInt("bAlwaysQuvoTab", 0)) return 0;
  HQXELEM root = QXDOM_GetRootElement(m_hDoc);
  if (root && QXDOM_GetInt(root, "bJustLoaded") != 0) {
    QXDOM_DeleteAttr(root, "bJustLoaded");
    return 0;
  }
  int tab = 0;
  return m_startTabs.Lookup(m_hDoc, tab) ? tab : 0;
}

BOOL CBaseData::SelectCode(int& member, int din, int ec, int sia, int ecna) {
  if (!m_bIsTemplate) return FALSE;
  const CString code = GlobalSettings ? GlobalSettings->m_strDefaultNorm : CString("DIN");
  const struct {
    const char* name;
    int value;
  } candidates[] = {{"DIN", din}, {"EC", ec}, {"SIA", sia}, {"ECNA", ecna}};
  for (const auto& c : candidates) {
    if (code.CompareNoCase(c.name) == 0) {
      const BOOL changed = member != c.value;
      member = c.value;
      return changed;
    }
  }
  return FALSE;
}

BOOL CBaseData::SelectNormValue(int din, int ec, int sia, int ecna) { return SelectCode(m_nNorm, din, ec, sia, ecna); }

BOOL CBaseData::SelectLkNormValue(int din, int ec, int sia, int ecna) {
  return SelectCode(m_nLkNorm, din, ec, sia, ecna);
}

void CBaseData::CopyInputParts(HQXELEM sourceInput, HQXELEM targetInput) {
  for (const char* name : {"vardef", "Quvo"}) {
    HQXELEM source = QXDOM_FindFirstChild(sourceInput, name);
    if (!source) continue;
    QXDOM_DeleteAllElements(targetInput, name);
    HQXELEM copy = QXDOM_AddChildElement(targetInput, name);
    QXDOM_CloneElementTree(source, copy);
  }
}

HQXELEM CBaseData::FindOrAddTitlePath(HQXELEM element, LPCTSTR path) {
  CString rest(path ? path : "");
  while (element && !rest.IsEmpty()) {
    const int slash = rest.Find('\\');
    const CString level = slash < 0 ? rest : rest.Left(slash);
    rest = slash < 0 ? CString() : rest.Mid(slash + 1);
    const CString name = QXDOM_MakeValidElementName(level);
    HQXELEM child = QXDOM_FindFirstChild(element, name);
    if (!child) child = QXDOM_AddChildElement(element, name);
    QXDOM_SetString(child, "title", level);
    element = child;
  }
  return element;
}

BOOL CBaseData::FillSoilPressures(CFoundationSoil& record) const {
  static const double kDepths[5] = {0.0, 0.5, 1.0, 1.5, 2.0};
  // Non-cohesive soil: class 0, then classes 1 to 3 with their groups 0 to 2.
  static const double kClass0[5] = {0, 130, 180, 220, 250};
  static const double kClasses[3][3][5] = {
      {{0, 150, 180, 220, 250}, {0, 220, 280, 330, 370}, {0, 330, 380, 440, 500}},
      {{0, 120, 140, 160, 180}, {0, 170, 210, 250, 280}, {0, 280, 320, 360, 400}},
      {{0, 90, 110, 130, 150}, {0, 140, 180, 210, 230}, {0, 200, 240, 270, 300}}};
  for (double& p : record.pressures) p = -1.0;
  const double factor = m_nNorm == 1 || (m_nNorm == 30 && m_nLaendercode == 0) ? 1.4 : 1.0;
  if (record.soilKind == 1) {
    const double* table = nullptr;
    if (record.soilClass == 0) {
      table = kClass0;
    } else if (record.soilClass >= 1 && record.soilClass <= 3 && record.soilGroup >= 0 && record.soilGroup <= 2) {
      table = kClasses[record.soilClass - 1][record.soilGroup];
    }
    if (table) record.pressures[0] = InterpolateTable(5, kDepths, table, record.depth) * factor;
  }
  // Cohesive soil and rock have no tables here: their values stay not computed.
  return record.soilKind != 0;
}

void CBaseData::Reset() {
  m_nResultIndex = -1;
  m_strMessage.Empty();
  m_parser.RemoveAll();
  m_parser.SetParent(GlobalParser);
  m_varDef.RemoveAll();
  m_subData.Reset();
  m_nPage = 1;
  m_strFreeText.Empty();
}

void CBaseData::UpdateVariables() {
  m_parser.RemoveAll();
  const BOOL quvo = SuiteInt("bQuvo", 0) != 0;
  CStringArray names, descs, units;
  CArray<double, double> values;
  m_varDef.GetVariables(names, descs, units, values, FALSE);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_parser.SetVariable(names[i], descs[i], units[i], values[i]);
  if (quvo) m_subData.RefreshImports(FALSE);
}

BOOL CBaseData::CheckPlausibilityList(CPlauCtrlV2&, int) { return TRUE; }
