// Position data, position file and calculation pipeline on fixture positions in a private installation,
// with calculation routines of the "host" registered by name.
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkTestEnv.h"
#include "env/RegSettings.h"
#include "formula/FormulaEngine.h"
#include "framework/CalcDLL.h"
#include "framework/HostInterface.h"
#include "framework/InterfaceProtocol.h"
#include "framework/OutputViewing.h"
#include "framework/ProgDB.h"
#include "framework/QuvoData.h"
#include "platform/mfc/AfxRich.h"
#include "platform/mfc/CException.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"

// Routines of a calculation library that fail, found in this program as in a loaded library.
extern "C" __attribute__((visibility("default"))) int quvoTestRoutineThrowing(int, int) {
  throw std::runtime_error("Matrix singular");
}
extern "C" __attribute__((visibility("default"))) int quvoTestRoutineThrowingValue(int, int) { throw 7; }

namespace {

// A description of program "Quvo" and one of "TEST" whose routines are functions of the host.
void WriteDescription(const CString& path, const char* prog, const char* calcDll, const char* calcProc,
                      double version) {
  HQXDOC doc = QXDOM_CreateDoc("");
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_SetString(root, "shortProgName", prog);
  QXDOM_SetString(root, "progName", prog);
  QXDOM_SetString(root, "shortModuleName", "");
  QXDOM_SetInt(root, "progType", 0);
  QXDOM_SetInt(root, "bModularisieren", 1);
  QXDOM_SetDouble(root, "progVersion", version);
  HQXELEM iface = QXDOM_AddChildElement(root, "interface");
  QXDOM_SetString(iface, "DLLName", "tragon2005.exe");
  QXDOM_SetString(iface, "calcDLLName", calcDll);
  QXDOM_SetString(iface, "calcProcName", calcProc);
  QXDOM_AddChildElement(root, "icon");
  QXDOM_SetInt(QXDOM_AddChildElement(root, "additionalFiles"), "num", 0);
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, path));
  QXDOM_CloseDoc(doc);
}

// What the registered routines do, and how often they ran.
int g_calls = 0;
int g_abort = -1;  // -1: leave no "result"; else "abbruch"

// How the test routine fails after it has written its result.
enum class Failure { kNone, kFileException, kStandardException, kOtherException, kUserException };
Failure g_failure = Failure::kNone;

int TestRoutine(int value, int) {
  HQXDOC doc = DocumentFromValue(value);
  ++g_calls;
  if (g_abort >= 0) {
    HQXELEM result = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "result");
    QXDOM_SetInt(result, "abbruch", g_abort);
    QXDOM_SetString(result, "message", g_failure == Failure::kNone ? "calculated" : "partly");
  }
  switch (g_failure) {
    case Failure::kNone: break;
    case Failure::kFileException: AfxThrowFileException(CFileException::diskFull, -1, "C:\\proj\\P1.dat");
    case Failure::kStandardException: throw std::runtime_error("section table unreadable");
    case Failure::kOtherException: throw 7;
    case Failure::kUserException: AfxThrowUserException();
  }
  return 0;
}

// Writes the output file, as a routine whose program has no output library does.
int OutputRoutine(int value, int flag) {
  HQXDOC doc = DocumentFromValue(value);
  ++g_calls;
  QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "result");
  if (flag) {
    CString rtf = QXDOM_GetCompleteFileName(doc);
    rtf.MakeLower();
    rtf.Replace(".qxx", ".rtf");
    FILE* f = std::fopen(winplat::ToHostPath(rtf).c_str(), "wb");
    if (f) {
      std::fputs("{\\rtf1 out}", f);
      std::fclose(f);
    }
  }
  return 0;
}

// The calculation sheet's own routine, printing through the export library.
int SheetRoutine(int value, int flag) { return CalculateDocument(DocumentFromValue(value), flag); }

class PositionData : public fwtest::InstallFixture {
 protected:
  void SetUp() override {
    InstallFixture::SetUp();
    WriteDescription(Win("pi/quvo.pi"), "Quvo", "DlgQuvo.dll", "calcFunc", 2.1);
    WriteDescription(Win("pi/test.pi"), "TEST", "TRAGON2005.exe", "testCalc", 3.0);
    WriteDescription(Win("pi/out.pi"), "OUT", "tragon2005.exe", "outCalc", 3.0);
    RegisterHostCalcProc("testCalc", TestRoutine);
    RegisterHostCalcProc("outCalc", OutputRoutine);
    WriteDescription(Win("pi/sheet.pi"), "SHEET", "tragon2005.exe", "sheetCalc", 3.0);
    RegisterHostCalcProc("sheetCalc", SheetRoutine);
    FormulaEngineStartup();
    GlobalSettings.Create();
    SetProgDB(table_.Create());
    winplat::ClearMessageBoxLog();
    g_calls = 0;
    g_abort = -1;
    g_failure = Failure::kNone;
  }
  void TearDown() override {
    SetProgDB(nullptr);
    table_.Destroy();
    GlobalSettings.Destroy();
    FormulaEngineShutdown();
    UnregisterHostCalcProcs();
  }

  // A saved position of the program with an "info" and an "input" element.
  HQXDOC Position(const char* prog, const char* file = "proj/P1.qxx", double version = 2.0) {
    dir_.MakeFolder("proj");
    HQXDOC doc = QXDOM_CreateDoc("");
    HQXELEM root = QXDOM_GetRootElement(doc);
    QXDOM_SetString(root, "progname", prog);
    QXDOM_SetString(root, "modulename", "");
    QXDOM_SetDouble(root, "version", version);
    QXDOM_AddChildElement(root, "info");
    QXDOM_SetInt(QXDOM_AddChildElement(root, "input"), "nPage", 3);
    EXPECT_TRUE(QXDOM_SaveDocAs(doc, Win(file)));
    docs_.push_back(doc);
    return doc;
  }
  ~PositionData() override {
    for (HQXDOC d : docs_) QXDOM_CloseDoc(d);
  }

  CProcessObject<CProgDB> table_;
  std::vector<HQXDOC> docs_;
};

TEST_F(PositionData, NewDataAndColours) {
  CQuvoData data;
  EXPECT_EQ(data.m_varDef.GetSize(), 0);
  EXPECT_EQ(data.m_nPage, 1);
  EXPECT_TRUE(data.m_subData.m_bIsEmpty);
  EXPECT_FALSE(data.m_bLKData);
  EXPECT_EQ(data.m_hDoc, nullptr);
  EXPECT_FALSE(data.m_varDef.m_bOutput);
  // With no colour settings stored, the settings' defaults still replace the rows.
  const COLORREF expected[kPositionColorCount] = {
      RGB(50, 94, 111),  RGB(58, 110, 135), RGB(58, 110, 135), RGB(58, 110, 135), RGB(128, 128, 128),
      RGB(128, 128, 128), RGB(128, 128, 128), RGB(180, 33, 69), RGB(180, 33, 69), RGB(180, 33, 69),
      RGB(90, 90, 255),  RGB(132, 85, 30),  RGB(132, 85, 30) | 0x01000000};
  for (int i = 0; i < kPositionColorCount; ++i) {
    EXPECT_EQ(data.m_colors[i], expected[i]) << i;
    EXPECT_EQ(GetDisplayColor(i), expected[i]) << i;
  }
  // A stored setting fills its row; a file's "colors" change the display colours, not the object's.
  GlobalSettings->SetInt("", "rgb7", RGB(1, 2, 3));
  data.RefreshColors();
  for (int i : {4, 5, 6}) EXPECT_EQ(data.m_colors[i], RGB(1, 2, 3));
  HQXDOC doc = Position("Quvo");
  QXDOM_SetInt(QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "colors"), "rgb8", RGB(9, 9, 9));
  data.ReadDoc(doc);
  EXPECT_EQ(GetDisplayColor(11), RGB(9, 9, 9));
  EXPECT_EQ(data.m_colors[11], RGB(132, 85, 30));
}

TEST_F(PositionData, ValueToColorScale) {
  struct Case {
    double value;
    BOOL grey;
    COLORREF color;
  } cases[] = {
      {-5, FALSE, RGB(0, 0, 255)},  {0, FALSE, RGB(0, 0, 255)},   {2.6, FALSE, RGB(0, 252, 255)}, {4, FALSE, RGB(0, 255, 4)},
      {5, FALSE, RGB(252, 255, 0)}, {10, FALSE, RGB(255, 0, 0)},  {99, FALSE, RGB(255, 0, 0)},
      {0, TRUE, RGB(64, 64, 64)},   {10, TRUE, RGB(234, 234, 234)}, {5, TRUE, RGB(191, 191, 191)},
  };
  for (const Case& c : cases) EXPECT_EQ(ValueToColor(0, 10, 5, c.value, c.grey), c.color) << c.value << c.grey;
  EXPECT_EQ(ValueToColor(3, 3, 5, 3, FALSE), RGB(0, 0, 255));  // an empty scale, not a division by zero
}

TEST_F(PositionData, ReadingAndWritingThePositionFile) {
  HQXDOC doc = Position("UMBA", "proj/U.qxx", 12.0);
  CQuvoData data;
  data.m_hDoc = doc;
  data.ReadDoc(doc);
  EXPECT_EQ(data.m_dVersion, 7.0);
  EXPECT_EQ(data.m_nPage, 3);
  QXDOM_SetDouble(QXDOM_GetRootElement(doc), "version", 12.5);
  data.ReadDoc(doc);
  EXPECT_EQ(data.m_dVersion, 12.5);

  // Without "info" nothing beyond the header is read.
  HQXDOC bare = Position("Quvo", "proj/B.qxx");
  QXDOM_DeleteAllElements(QXDOM_GetRootElement(bare), "info");
  data.ReadDoc(bare);
  EXPECT_EQ(data.m_nPage, 1);
  EXPECT_EQ(data.m_results.GetSize(), 0);

  // A template is no longer one after writing; a newer file is read after a message.
  HQXDOC tmpl = Position("Quvo", "proj/T.qxx", 9.5);
  QXDOM_SetInt(QXDOM_FindFirstChild(QXDOM_GetRootElement(tmpl), "info"), "bIsTemplate", 1);
  data.m_hDoc = tmpl;
  data.ReadDoc(tmpl);
  EXPECT_EQ(data.m_bIsTemplate, 1);
  const auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("Version 9.50\ndes Programms QX-Quvo"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("Version 2.10 vor"), std::string::npos);
  data.WriteDoc(tmpl);
  HQXELEM root = QXDOM_GetRootElement(tmpl);
  EXPECT_EQ(QXDOM_GetInt(QXDOM_FindFirstChild(root, "info"), "bIsTemplate"), 0);
  EXPECT_EQ(std::string(QXDOM_GetString(root, "version")), "2.10");
  EXPECT_EQ(QXDOM_GetInt(QXDOM_FindFirstChild(root, "info"), "bModularisieren"), 1);
  EXPECT_EQ(QXDOM_GetInt(QXDOM_FindFirstChild(root, "input"), "nPage"), 3);
}

// Result nodes: (x, y) floats of a type-0 curve under "result".
void AddCurve(HQXELEM parent, const char* title, const char* unit, int resType, const std::vector<float>& xy) {
  HQXELEM node = QXDOM_AddChildElement(parent, "c");
  QXDOM_SetInt(node, "type", 0);
  QXDOM_SetString(node, "title", title);
  QXDOM_SetString(node, "unit", unit);
  QXDOM_SetInt(node, "dataLength", static_cast<int>(xy.size() / 2));
  QXDOM_SetBinData(node, "data", static_cast<DWORD>(xy.size() * sizeof(float)), xy.data(), 1);
  QXDOM_SetInt(node, "resType", resType);
}

TEST_F(PositionData, ResultCurves) {
  HQXDOC doc = Position("Quvo");
  HQXELEM result = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "result");
  QXDOM_SetString(result, "message", "ok");
  QXDOM_SetInt(result, "nNode", 2);
  HQXELEM group = QXDOM_AddChildElement(result, "g");
  QXDOM_SetString(group, "title", "Feld 1");
  AddCurve(group, "M", "-", -1, {0, 1, 1, -1});
  AddCurve(group, "V", "kN", 0, {0, 1, 1, -1});
  AddCurve(result, "N", "kN", 0, {0, 2, 1, 3});
  HQXELEM hidden = QXDOM_AddChildElement(result, "h");
  QXDOM_SetInt(hidden, "type", -1);
  AddCurve(hidden, "X", "kN", 0, {0, 1, 1, 2});

  CQuvoData data;
  data.ReadResults(doc);
  EXPECT_EQ(std::string(data.m_strMessage), "ok");
  ASSERT_EQ(data.m_results.GetSize(), 3);
  const auto& m = data.m_results[0];
  EXPECT_EQ(std::string(m.m_titlePath), "Feld 1\\M");
  EXPECT_TRUE(m.m_unit.IsEmpty());
  ASSERT_EQ(m.GetPointCount(), 3);  // the zero crossing (0.5, 0) inserted
  EXPECT_FLOAT_EQ(m.m_values[2], 0.5f);
  EXPECT_FLOAT_EQ(m.m_values[3], 0.0f);
  EXPECT_TRUE(m.m_bPerNode);
  EXPECT_EQ(data.m_results[1].GetPointCount(), 2);  // resType 0: as stored
  EXPECT_FLOAT_EQ(data.m_results[1].m_min, -1.0f);
  EXPECT_FLOAT_EQ(data.m_results[2].m_min, 0.0f);  // all values positive: the range includes zero
  EXPECT_FLOAT_EQ(data.m_results[2].m_max, 3.0f);
}

// A hostile position of 3.6 KB: 32 result nodes of every type claim 2^31 - 1 points each and hold a point or
// two of bytes. Read, each curve has the points its bytes fill (a partly stored point counts, padded with
// zeros); nothing is sized by the claimed count.
TEST_F(PositionData, ResultPointsAreThoseTheStoredBytesFill) {
  std::string xml = "<root progname=\"Quvo\" modulename=\"\" version=\"2.00\" xmlns:bin=\"urn:quvo:qxdom:binary\">"
                    "<info/><result message=\"\" nNode=\"2147483647\">";
  for (int i = 0; i < 32; ++i) {
    xml += "<c" + std::to_string(i) + " type=\"" + std::to_string(i % 4) + "\" title=\"C" + std::to_string(i) +
           "\" resType=\"0\" dataLength=\"2147483647\"";
    // Floats 1, 2, 3, 4, 5, 6 (24 bytes); every eighth node also one point of interest.
    xml += " bin:data=\"AACAPwAAAEAAAEBAAACAQAAAoEAAAMBA\"";
    if (i % 8 == 0) xml += " bin:poi=\"BwAAAA==\"";
    xml += "/>";
  }
  xml += "<few type=\"0\" title=\"few\" resType=\"0\" dataLength=\"2\" bin:data=\"AACAPwAAAEAAAEBAAACAQAAAoEAAAMBA\"/>"
         "<poiOnly type=\"2\" title=\"poi\" resType=\"0\" dataLength=\"99999\" bin:poi=\"AQAAAAIAAAADAAAA\"/>"
         "<negative type=\"0\" title=\"neg\" resType=\"0\" dataLength=\"-5\" bin:data=\"AACAPwAAAEA=\"/>"
         "</result></root>";
  ASSERT_LT(xml.size(), 4096u);
  dir_.MakeFolder("proj");
  fwtest::WriteHostFile(Host("proj/hostile.qxx"), xml);
  HQXDOC doc = QXDOM_OpenDoc(Win("proj/hostile.qxx"));
  ASSERT_NE(doc, nullptr);
  docs_.push_back(doc);

  CQuvoData data;
  data.ReadResults(doc);
  ASSERT_EQ(data.m_results.GetSize(), 35);
  for (int i = 0; i < 32; ++i) {
    const CBaseData::CResult& r = data.m_results[i];
    SCOPED_TRACE(i);
    const int perPoint = CBaseData::CResult::ValuesPerPoint(i % 4);
    const int points = (6 + perPoint - 1) / perPoint;  // 3 of (x, y), 1 of seven values, 2 of (x, y1, y2)
    ASSERT_EQ(r.GetPointCount(), points);
    EXPECT_FLOAT_EQ(r.m_values[5], 6.0f);
    if (perPoint == 7) {
      EXPECT_FLOAT_EQ(r.m_values[6], 0.0f);  // the part of the point not stored
    }
    ASSERT_EQ(r.m_poi.GetSize(), i % 8 == 0 ? points : 0);
    if (i % 8 == 0) {
      EXPECT_EQ(r.m_poi[0], 7);
    }
    EXPECT_FALSE(r.m_bPerNode);
  }
  EXPECT_EQ(data.m_results[32].GetPointCount(), 2);  // the stored count bounds too
  EXPECT_EQ(data.m_results[33].GetPointCount(), 3);  // points of interest alone fill points
  EXPECT_EQ(data.m_results[33].m_values.GetSize(), 9);
  EXPECT_EQ(data.m_results[34].GetPointCount(), 0);
}

// Curves beyond the position's bound of points are dropped whole; smaller ones after them still fit.
TEST_F(PositionData, ResultPointsOfAPositionAreBounded) {
  HQXDOC doc = Position("Quvo");
  HQXELEM result = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "result");
  const int big = CBaseData::kMaxResultPoints / 3 + 1;
  const std::vector<float> values(static_cast<size_t>(big) * 2, 1.0f);
  for (const char* title : {"A", "B", "C"}) AddCurve(result, title, "kN", 0, values);
  AddCurve(result, "small", "kN", 0, {0, 1, 1, 2});
  CQuvoData data;
  data.ReadResults(doc);
  ASSERT_EQ(data.m_results.GetSize(), 3);
  EXPECT_EQ(std::string(data.m_results[1].m_titlePath), "B");
  EXPECT_EQ(data.m_results[1].GetPointCount(), big);
  EXPECT_EQ(std::string(data.m_results[2].m_titlePath), "small");
  // Read again, the bound starts anew.
  data.ReadResults(doc);
  EXPECT_EQ(data.m_results.GetSize(), 3);
}

// Curves of every type written and read back keep their values.
TEST_F(PositionData, ResultCurvesRoundTrip) {
  HQXDOC doc = Position("Quvo");
  HQXELEM result = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "result");
  CQuvoData data;
  std::vector<CBaseData::CResult> written;
  for (int type = 0; type < 4; ++type) {
    CBaseData::CResult r;
    r.m_type = type;
    r.m_resType = 0;
    r.m_titlePath.Format("Feld\\T%d", type);
    r.m_unit = "kNm";
    for (int k = 0; k < 5 * CBaseData::CResult::ValuesPerPoint(type); ++k) r.m_values.Add(0.25f * static_cast<float>(k) - 1.0f);
    data.WriteResultNode(result, r);
    written.push_back(r);
  }
  ASSERT_TRUE(QXDOM_SaveDoc(doc));
  HQXDOC again = QXDOM_OpenDoc(Win("proj/P1.qxx"));
  ASSERT_NE(again, nullptr);
  docs_.push_back(again);
  data.ReadResults(again);
  ASSERT_EQ(data.m_results.GetSize(), 4);
  for (int type = 0; type < 4; ++type) {
    const CBaseData::CResult& r = data.m_results[type];
    EXPECT_EQ(std::string(r.m_titlePath), std::string(written[static_cast<size_t>(type)].m_titlePath));
    EXPECT_EQ(r.GetPointCount(), 5);
    ASSERT_EQ(r.m_values.GetSize(), written[static_cast<size_t>(type)].m_values.GetSize());
    for (INT_PTR k = 0; k < r.m_values.GetSize(); ++k)
      EXPECT_EQ(r.m_values[k], written[static_cast<size_t>(type)].m_values[k]) << type << " " << k;
  }
}

TEST_F(PositionData, RedundantPointsAreThinned) {
  CBaseData::CResult r;
  r.m_type = 0;
  for (float v : {0.f, 0.f, 1.f, 1.f, 2.f, 2.f, 3.f, 3.f, 4.f, 0.f}) r.m_values.Add(v);
  r.FindExtremes();
  r.RemoveRedundantPoints();
  ASSERT_EQ(r.GetPointCount(), 3);  // the points on the straight rise go, the peak stays
  EXPECT_FLOAT_EQ(r.m_values[2], 3.0f);
}

TEST_F(PositionData, FingerprintsAndStartTab) {
  HQXDOC doc = Position("Quvo");
  CQuvoData data;
  data.m_hDoc = doc;
  HQXELEM root = QXDOM_GetRootElement(doc);
  data.StoreInputFingerprint();
  EXPECT_TRUE(data.IsInputChanged()) << "no \"result\": changed even with equal fingerprints";
  QXDOM_AddChildElement(root, "result");
  EXPECT_FALSE(data.IsInputChanged());
  QXDOM_SetInt(QXDOM_FindFirstChild(root, "input"), "nPage", 4);
  EXPECT_TRUE(data.IsInputChanged());
  data.ResetInputFingerprint();
  BYTE stored[16];
  QXDOM_GetBinData(QXDOM_FindFirstChild(root, "info"), "input_fingerprint", stored);
  EXPECT_EQ(std::memcmp(stored, std::string(16, '\0').data(), 16), 0);
  const std::string rtf = data.GetRtfPath().GetString();
  EXPECT_EQ(rtf.substr(rtf.size() - 7), "\\p1.rtf") << rtf;  // lower case, ".qxx" replaced

  data.RememberTab(2);
  QXDOM_SetInt(root, "bJustLoaded", 1);
  EXPECT_EQ(data.GetStartTab(), 0);
  EXPECT_EQ(data.GetStartTab(), 2);
}

TEST_F(PositionData, PipelineRunsTheRoutineWhenTheInputChanged) {
  HQXDOC doc = Position("TEST");
  CQuvoData data;
  // No document, or busy: nothing happens.
  auto r = data.Recalc(TRUE, FALSE);
  EXPECT_EQ((std::vector<int>{r.calcOk, r.plausOk, r.noResult, r.cancelled}), (std::vector<int>{0, 1, 0, 0}));
  data.m_hDoc = doc;
  data.ReadDoc(doc);
  data.m_bBusy = 1;
  r = data.Recalc(TRUE, FALSE);
  EXPECT_EQ(r.plausOk, 1);
  EXPECT_EQ(g_calls, 0);
  data.m_bBusy = 0;

  struct Step {
    int abort;  // what the routine leaves
    bool resetInput;
    int calls, calcOk, plausOk, noResult;
  } steps[] = {
      {-1, false, 1, 0, 1, 1},  // no result left
      {1, true, 2, 0, 1, 0},    // "abbruch" 1
      {0, true, 3, 1, 1, 0},    // a good result
      {0, false, 3, 0, 0, 0},   // unchanged input: the routine is not called
  };
  for (const Step& s : steps) {
    g_abort = s.abort;
    if (s.resetInput) data.ResetInputFingerprint();
    r = data.Recalc(FALSE, FALSE);
    EXPECT_EQ(g_calls, s.calls);
    EXPECT_EQ(r.calcOk, s.calcOk);
    EXPECT_EQ(r.plausOk, s.plausOk);
    EXPECT_EQ(r.noResult, s.noResult);
  }
  data.RecalcAndOpenOutput();
  EXPECT_EQ(g_calls, 4) << "always calculates";
  EXPECT_EQ(QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "rtfFiles"), nullptr);

  // An unknown program id.
  data.m_strProgName = "NONE";
  r = data.Recalc(FALSE, FALSE);
  EXPECT_EQ((std::vector<int>{r.calcOk, r.plausOk, r.noResult, r.cancelled}), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(winplat::GetMessageBoxLog().back().text, "Unbekannte Programm-Kennung NONE/");
}

// A template that is there but cannot be read is said when the document is printed and opened: the document
// has the built-in layout.
TEST_F(PositionData, ATemplateThatCannotBeReadIsSaidWhenTheOutputIsOpened) {
  dir_.Write("large.rtf", "{\\rtf1 }");
  std::filesystem::resize_file(dir_.Host("large.rtf"), winplat::LimitOf(winplat::FileKind::kTemplate).maxBytes + 1);
  ASSERT_TRUE(RTFX_StoredText("sets/Vorlage", Win("large.rtf").GetString(), 0));
  HQXDOC doc = Position("SHEET");
  CQuvoData data;
  data.m_hDoc = doc;
  data.ReadDoc(doc);
  data.RecalcAndOpenOutput();
  bool said = false;
  for (const auto& box : winplat::GetMessageBoxLog())
    said = said || box.text == "Die Vorlage " + std::string(Win("large.rtf").GetString()) + " kann nicht gelesen werden: "
                               "die Datei ist gr\xF6\xDF" "er als die 64 MB, die das System von einer Vorlage liest\nDas Ergebnisdokument hat das eingebaute Layout.";
  EXPECT_TRUE(said);
  RTFX_StoredText("sets/Vorlage", "", 0);
}

// A failure part way through the pipeline is reported, and the next run calculates again from sound state.
TEST_F(PositionData, FailingPipelineSaysWhatFailedAndCalculatesAgain) {
  struct Case {
    const char* rule;
    Failure failure;
    const char* shown;  // part of the message; null: no message (the user was told already)
  } cases[] = {
      {"a file exception gives its message with the file", Failure::kFileException, "P1.dat"},
      {"a standard exception gives its text", Failure::kStandardException, "section table unreadable"},
      {"anything else is an unknown error", Failure::kOtherException, "An unknown error has occurred."},
      {"a user exception was reported already", Failure::kUserException, nullptr},
  };
  HQXDOC doc = Position("TEST");
  HQXELEM root = QXDOM_GetRootElement(doc);
  CQuvoData data;
  data.m_hDoc = doc;
  data.ReadDoc(doc);
  g_abort = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    g_failure = Failure::kNone;
    data.ResetInputFingerprint();
    data.Recalc(FALSE, FALSE);
    ASSERT_EQ(std::string(data.m_strMessage), "calculated");
    winplat::ClearMessageBoxLog();
    QXDOM_AddChildElement(root, "rtfFiles");

    g_failure = c.failure;
    data.ResetInputFingerprint();
    const int calls = g_calls;
    const auto r = data.Recalc(FALSE, FALSE);
    EXPECT_EQ(g_calls, calls + 1);
    EXPECT_EQ((std::vector<int>{r.calcOk, r.plausOk, r.noResult, r.cancelled}), (std::vector<int>{0, 1, 0, 0}));
    const auto boxes = winplat::GetMessageBoxLog();
    if (c.shown) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].text.rfind("Fehler bei der Berechnung der Position:\n", 0), 0u) << boxes[0].text;
      EXPECT_NE(boxes[0].text.find(c.shown), std::string::npos) << boxes[0].text;
    } else {
      EXPECT_TRUE(boxes.empty());
    }
    EXPECT_TRUE(data.IsInputChanged()) << "the next run calculates again";
    EXPECT_EQ(QXDOM_FindFirstChild(root, "rtfFiles"), nullptr);
    EXPECT_EQ(std::string(data.m_strMessage), "partly") << "results in memory are those of the document";
    EXPECT_EQ(data.m_bBusy, 0);
  }
}

TEST_F(PositionData, DeletedOutputIsMadeAgainWithoutAnOutputLibrary) {
  HQXDOC doc = Position("OUT", "proj/O.qxx");
  CQuvoData data;
  data.m_hDoc = doc;
  data.ReadDoc(doc);
  data.Recalc(TRUE, FALSE);
  EXPECT_EQ(g_calls, 1);
  ASSERT_TRUE(dir_.Exists("proj/o.rtf"));
  data.Recalc(TRUE, FALSE);
  EXPECT_EQ(g_calls, 1) << "input and output unchanged";
  std::remove(Host("proj/o.rtf").c_str());
  data.Recalc(TRUE, FALSE);
  EXPECT_EQ(g_calls, 2);
  EXPECT_TRUE(dir_.Exists("proj/o.rtf"));
}

// The output preview: the calculated printable output streamed into a rich-edit control, the caret at the
// start; without an output file the control says so.
TEST_F(PositionData, ShowOutputLoadsThePrintableOutputIntoTheControl) {
  ASSERT_TRUE(AfxInitRichEdit2());
  HWND preview = ::CreateWindowEx(0, MSFTEDIT_CLASS, "old", WS_OVERLAPPED | ES_MULTILINE, 0, 0, 400, 300, nullptr,
                                  nullptr, nullptr, nullptr);
  ASSERT_NE(preview, nullptr);
  auto text = [&] {
    char buffer[256] = {};
    ::GetWindowText(preview, buffer, sizeof buffer);
    return std::string(buffer);
  };
  HQXDOC doc = Position("OUT", "proj/O.qxx");
  CQuvoData data;
  data.m_hDoc = doc;
  data.ReadDoc(doc);
  data.ShowOutput(CWnd::FromHandle(preview));
  EXPECT_EQ(g_calls, 1);
  EXPECT_EQ(text(), "out");
  CHARRANGE sel{-1, -1};
  ::SendMessage(preview, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&sel));
  EXPECT_EQ(sel.cpMin, 0);
  EXPECT_EQ(sel.cpMax, 0);

  HQXDOC other = Position("TEST", "proj/T.qxx");
  CQuvoData none;
  none.m_hDoc = other;
  none.ReadDoc(other);
  none.ShowOutput(CWnd::FromHandle(preview));
  EXPECT_EQ(text(), "\r\n\r\nAusgabedatei nicht vorhanden!");
  // No control, or a window of another kind: nothing is loaded.
  none.ShowOutput(nullptr);
  EXPECT_FALSE(LoadOutputPreview(nullptr, Win("proj/o.rtf")));
  EXPECT_FALSE(LoadOutputPreview(CWnd::FromHandle(preview), Win("proj/missing.rtf")));
  EXPECT_EQ(text(), "\r\n\r\nAusgabedatei nicht vorhanden!");
  ::DestroyWindow(preview);
}

TEST_F(PositionData, MissingRoutinesAreReported) {
  CCalcDLL missing("NoSuch.dll", "calc");
  CCalcDLL host("tragon2005.exe", "unknown");
  missing.Call(nullptr, 0);
  const auto boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "Die dll 'NoSuch.dll' wurde nicht gefunden!");
  EXPECT_EQ(boxes[1].text, "Fehler beim Aufruf der Berechnungsroutine.\nPosition kann nicht gerechnet werden!");
  EXPECT_EQ(host.m_proc, nullptr);
}

// A library routine that throws: the calculation's box says what failed.
TEST_F(PositionData, AFailingLibraryRoutineIsReportedWithWhatFailed) {
  winplat::RegisterSelfModule("RoutineTest.dll");
  const struct {
    const char* routine;
    const char* box;
  } cases[] = {
      {"quvoTestRoutineThrowing", "Fehler in der Rechenroutine.\nMatrix singular"},
      {"quvoTestRoutineThrowingValue", "Fehler in der Rechenroutine.\nAn unknown error has occurred."},
  };
  for (const auto& c : cases) {
    winplat::ClearMessageBoxLog();
    CCalcDLL routine("RoutineTest.dll", c.routine);
    ASSERT_NE(routine.m_proc, nullptr) << c.routine;
    routine.Call(nullptr, 0);
    const auto boxes = winplat::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u) << c.routine;
    EXPECT_EQ(boxes[0].text, c.box);
  }
}

}  // namespace
