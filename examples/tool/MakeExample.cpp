// Builds a position file of this module from its sources: the calculation sheet (RTF), the document script,
// the values the position exports and the values it imports from other positions. A sheet without any
// formula, or whose formula runs are written as other programs write RTF, is built with a warning.
//
//   quvo_make_example OUT.qxx SHEET.rtf [--title TEXT] [--script FILE.vbs] [--export DESC|VAR|UNIT]...
//                     [--import PATH|VAR|UNIT]...
#include <cstdio>
#include <string>

#include "document/FormulaEvaluation.h"
#include "document/QuvoSubData.h"
#include "document/RtfScan.h"
#include "framework/DlgQuvoApp.h"
#include "framework/QuvoData.h"
#include "formula/VarDefEntries.h"
#include "platform/win/codepage.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_files.h"

namespace {

// A source file read whole; false with the reason said.
bool ReadSource(const std::string& path, winplat::FileKind kind, std::string& bytes) {
  if (winplat::ReadWholeHostFile(path, kind, bytes)) return true;
  std::fprintf(stderr, "quvo_make_example: %s: cannot be read: %s\n", path.c_str(),
               winplat::ReadFailureReason(kind, GetLastError(), winplat::kEnglish).c_str());
  return false;
}

// "a|b|c" as three CP1252 texts (the arguments are UTF-8).
void Split3(const std::string& arg, CString& a, CString& b, CString& c) {
  const size_t p1 = arg.find('|'), p2 = arg.find('|', p1 == std::string::npos ? p1 : p1 + 1);
  auto part = [&](size_t from, size_t to) {
    return CString(winplat::Utf8ToCp1252(arg.substr(from, to == std::string::npos ? std::string::npos : to - from)).c_str());
  };
  a = part(0, p1);
  b = p1 == std::string::npos ? CString() : part(p1 + 1, p2);
  c = p2 == std::string::npos ? CString() : part(p2 + 1, std::string::npos);
}

// Warns when the sheet holds no formula, or when runs of the formula colour are written inside brace groups
// (as LibreOffice saves RTF): the formula engine reads such a run as text with braces, not as a formula.
void WarnAboutFormulas(const char* sheet, const CRtfChunkBuffer& text) {
  CFormulaList runs;
  ScanFormulas(text, runs, kFormulaColor);
  int grouped = 0;
  for (const CFormula& run : runs) grouped += run.plainText.FindOneOf("{}") >= 0;
  if (!HoldsFormula(text, kFormulaColor))
    std::fprintf(stderr,
                 "quvo_make_example: warning: %s holds no formula (no run of the formula colour RGB(7,13,255) reads "
                 "as name = expression): its position will calculate nothing\n",
                 sheet);
  if (grouped > 0)
    std::fprintf(stderr,
                 "quvo_make_example: warning: %s: %d of %d runs of the formula colour are written inside brace "
                 "groups (as LibreOffice saves RTF) and are not read as formulas\n",
                 sheet, grouped, static_cast<int>(runs.GetSize()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: quvo_make_example OUT.qxx SHEET.rtf [--title T] [--script F] [--export D|V|U]... "
               "[--import P|V|U]...\n", stderr);
    return 2;
  }
  ModuleLoad();
  int status = 0;
  {
    std::string sheet;
    if (!ReadSource(argv[2], winplat::FileKind::kSheet, sheet)) return 1;
    HQXDOC doc = QXDOM_CreateDoc("");
    CQuvoData data;
    data.m_hDoc = doc;
    data.m_strProgName = "Quvo";
    data.m_dVersion = 2.1;  // the version of pi/Quvo.pi
    data.m_strOwner = "Ingenieurb\xFCro Beispiel";
    data.m_subData.m_rtfText.AppendCopy(sheet.c_str(), static_cast<int>(sheet.size()) + 1);
    data.m_subData.m_bIsEmpty = FALSE;
    WarnAboutFormulas(argv[2], data.m_subData.m_rtfText);
    for (int i = 3; i + 1 < argc; i += 2) {
      const std::string option = argv[i], value = argv[i + 1];
      if (option == "--title") {
        data.m_strPosDesc = winplat::Utf8ToCp1252(value).c_str();
      } else if (option == "--script") {
        std::string script;
        if (!ReadSource(value, winplat::FileKind::kScript, script)) return 1;
        data.m_subData.m_sScript = script.c_str();
      } else if (option == "--export") {
        CQuvoSubData::CVariableDef v;
        Split3(value, v.desc, v.varName, v.unit);
        data.m_subData.m_exportValues.Add(v);
      } else if (option == "--import") {
        auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::TYPE_IMPVAL));
        Split3(value, entry->m_impVal.varPath, entry->m_impVal.varName, entry->m_impVal.unit);
        const int slash = entry->m_impVal.varPath.ReverseFind('\\');
        entry->m_impVal.desc = entry->m_impVal.varPath.Mid(slash + 1);
        data.m_varDef.Add(entry);
      } else {
        std::fprintf(stderr, "unknown option %s\n", option.c_str());
        return 2;
      }
    }
    data.WriteDoc(doc);
    if (!QXDOM_SaveDocAs(doc, winplat::ToWindowsPath(argv[1]).c_str())) {
      std::fprintf(stderr, "cannot write %s\n", argv[1]);
      status = 1;
    }
    QXDOM_CloseDoc(doc);
  }
  ModuleUnload();
  return status;
}
