// Arbitrary bytes as the RTF text of a document part, calculated as calcFunc calculates it
// (CalculateSubDocument with an owner, the document's script with user functions and hooks, export values).
// The calculated text then goes through the printable output's merge with a template (one block, nothing
// read past the text). An odd first byte puts a header with a Symbol font and the formula colour in front of the rest. What
// a calculation counts is what its text shows read again. The calculated text calculated again must stay byte
// for byte the same; only where the first calculation wrote a number in place of a placeholder result
// (HasPlaceholderResult) may the second calculation differ, and then a third must change nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "document/DocumentExport.h"
#include "document/FormulaEvaluation.h"
#include "document/QuvoSubData.h"
#include "document/RtfScan.h"
#include "formula/Double.h"
#include "formula/FormulaEngine.h"
#include "formula/OrvanParser.h"
#include "formula/VarDef.h"
#include "fuzz/FuzzSupport.h"
#include "platform/qxscript/qxscript.h"
#include "platform/win/winplat.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winuser.h"

namespace {

constexpr COLORREF kColor = RGB(7, 13, 255);

const char kHeader[] =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}}\r\n{\\colortbl ;\\red7\\green13\\blue255;}\r\n\\pard\\f0\\fs20 ";

// User functions with every kind of result: numbers, text results (one full of RTF and engine characters,
// one ending in a letter that is written as an escape), script errors; hooks that run a little code.
const char kScript[] =
    "Dim calls\r\n"
    "Sub OnStartCalculation(name, folder)\r\n  calls = 0\r\nEnd Sub\r\n"
    "Sub OnEndCalculation(name, folder)\r\n  calls = calls + 1\r\nEnd Sub\r\n"
    "Function Twice(x)\r\n  Twice = 2 * x\r\nEnd Function\r\n"
    "Function Ok(x)\r\n  SetStrResult \"ok\"\r\n  Ok = x\r\nEnd Function\r\n"
    "Function Text(x)\r\n  SetStrResult \"}{\\[)](/*S+*/$$RESULT$$\\cf1 =\" & x\r\n  Text = x\r\nEnd Function\r\n"
    "Function Mass(x)\r\n  SetStrResult \"Ma\xdf\"\r\n  Mass = x\r\nEnd Function\r\n"
    "Function Fail(x)\r\n  Err.Raise 5, \"F\", \"a)] } \\cf1 /*S-*/ = \" & x\r\nEnd Function\r\n";

class Owner : public IQuvoSubDataOwner {
 public:
  CVarDef& GetVarDef() override { return varDef; }
  COrvanParser& GetModuleScope() override { return scope; }
  CString GetPositionFileName() const override { return "C:\\proj\\Pos \"1\".qxx"; }

  CVarDef varDef;
  COrvanParser scope;
};

Owner* g_owner = nullptr;
std::string g_template;  // Windows path of a small template
CQuvoSubData* g_part = nullptr;

// Whether a formula of the text has a result text that is a placeholder (one with "#": "#.##", "5#") or a
// definition's text that is no plain number ("A = 5,5,5", "A = .", "A = 5-3"): its warnings are those of an
// evaluation, while the number written in its place gives the overwriting warning or none. Only there may
// the second calculation differ.
bool HasPlaceholderResult(const std::string& text) {
  CRtfChunkBuffer buffer;
  buffer.AppendCopy(text.data(), static_cast<int>(text.size()) + 1);
  CFormulaList list;
  ScanFormulas(buffer, list, kColor);
  for (CFormula& formula : list) {
    const int kind = ParseFormula(formula);
    if (formula.resultPos < 0) continue;
    const CString& written = kind == CFormula::KIND_DEFINITION ? formula.expression : formula.result;
    if (written.Find('#') >= 0) return true;
    if (kind != CFormula::KIND_DEFINITION) continue;
    COrvanParser scope;
    CDouble value(0.0, &scope);
    value.SetText(formula.expression);
    value.GetValue();
    if (scope.GetWarningCount() > 0 || !value.IsConstant()) return true;
  }
  return false;
}

std::string Calculate(const std::string& text) {
  CRtfChunkBuffer& buffer = g_part->m_rtfText;
  buffer.Clear();
  buffer.AppendCopy(text.data(), static_cast<int>(text.size()) + 1);
  g_part->m_exportValues.RemoveAll();
  for (const char* name : {"x", "A", ""}) {
    CQuvoSubData::CVariableDef value;
    value.varName = name;
    g_part->m_exportValues.Add(value);
  }
  const std::optional<FormulaSummary> counted = CalculateSubDocument(buffer, kColor, *g_part);
  FUZZ_CHECK(buffer.GetBlockCount() == 1);
  FUZZ_CHECK(counted.has_value());
  const FormulaSummary read = SummariseFormulas(buffer, kColor);
  FUZZ_CHECK(counted->formulas == read.formulas && counted->errorMarks == read.errorMarks &&
             counted->unmetChecks == read.unmetChecks);
  const int size = buffer.GetBlockSize(0);
  FUZZ_CHECK(size >= 1 && buffer.GetBlock(0)[size - 1] == '\0');
  return std::string(buffer.GetBlock(0), static_cast<size_t>(size - 1));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Every calculation reads its settings from the registry: served from memory, with the settings of the file
  // QUVO_REGISTRY_FILE names when there is one.
  std::string settings;
  const char* file = std::getenv("QUVO_REGISTRY_FILE");
  if (!file || !winplat::ReadWholeHostFile(file, winplat::FileKind::kSettings, settings)) settings = "REGEDIT4\n";
  const std::string folder = fuzzsupport::PrivateFolder();
  fuzzsupport::MemoryRegistry(folder + "/registry.reg", settings);
  winplat::SetMessageBoxEcho(false);
  qxscript::SetStepLimit(20000);
  FormulaEngineStartup();
  DocumentEngineStartup();
  g_owner = new Owner;
  g_part = new CQuvoSubData;
  g_part->m_pOwner = g_owner;
  g_part->m_sScript = kScript;
  g_part->LoadMacros(TRUE);
  // The printable output reads its template with every input.
  const std::string templateHost = fuzzsupport::MemoryFile(folder + "/template.rtf");
  winplat::SetMemoryFile(templateHost,
                         "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\ftech Symbol;}}{\\colortbl ;\\red0\\green0\\blue0;}"
                         "{\\stylesheet{\\f0 Normal;}}\\pard\\par}");
  g_template = fuzzsupport::WinPath(templateHost);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // A document of its own: the results an earlier input left in the module scope go.
  g_owner->scope.RemoveAll();
  std::string text;
  if (data[0] & 1) text = kHeader;
  text.append(reinterpret_cast<const char*>(data + 1), size - 1);

  const std::string once = Calculate(text);
  const std::string twice = Calculate(once);
  // Calculating a calculated text changes nothing.
  const bool settles = twice == once || HasPlaceholderResult(text);
  if (!settles) std::fprintf(stderr, "first:  %s\nsecond: %s\n", once.c_str(), twice.c_str());
  FUZZ_CHECK(settles);
  if (twice != once) {
    const std::string thrice = Calculate(twice);
    if (thrice != twice) std::fprintf(stderr, "second: %s\nthird:  %s\n", twice.c_str(), thrice.c_str());
    FUZZ_CHECK(thrice == twice);
  }
  FUZZ_CHECK(g_part->m_exportValues.GetSize() <= 2);

  CRtfChunkBuffer printable;
  printable.AppendCopy(once.data(), static_cast<int>(once.size()) + 1);
  rtfx::HeaderTables tables;
  MergeTemplateTables(g_template.c_str(), printable, &tables);
  FUZZ_CHECK(printable.GetBlockCount() == 1);
  winplat::ClearMessageBoxLog();
  return 0;
}
