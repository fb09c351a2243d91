#include "tests/document/EngineTestSupport.h"

#include <cstdlib>

#include "tests/document/EngineRoundTrip.h"

namespace enginetest {

std::string Body(const std::string& document, std::string_view header) {
  if (document.compare(0, header.size(), header) != 0 || document.size() < header.size() + kTrailer.size() ||
      document.compare(document.size() - kTrailer.size(), kTrailer.size(), kTrailer) != 0) {
    ADD_FAILURE() << "not a test document: " << document;
    return document;
  }
  return document.substr(header.size(), document.size() - header.size() - kTrailer.size());
}

void Fill(CRtfChunkBuffer& buffer, const std::string& text) {
  buffer.Clear();
  buffer.AppendCopy(text.c_str(), static_cast<int>(text.size()) + 1);
}

std::string Text(const CRtfChunkBuffer& buffer) {
  if (buffer.GetBlockCount() == 0) return {};
  std::string text(buffer.GetBlock(0), static_cast<size_t>(buffer.GetBlockSize(0)));
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

Pass RunDirectPass(const std::string& document, int session) {
  CRtfChunkBuffer buffer;
  Fill(buffer, document);
  COrvanParser scope;
  Pass pass;
  RunFormulaPass(buffer, kColor, pass.formulas, session, nullptr, &scope, nullptr);
  pass.text = Text(buffer);
  CStringArray names, descs, units;
  CArray<double, double> values;
  scope.GetAllVariables(names, descs, units, values);
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    pass.variables[names[i].str()] = values[i];
    pass.units[names[i].str()] = units[i].str();
  }
  return pass;
}

Pass RunPass(const std::string& document, int session) {
  Pass pass = RunDirectPass(document, session);
  if (!DirectOnly::Active()) ExpectSameAfterRoundTrip(document, pass, session);
  return pass;
}

ScriptSession::ScriptSession() : m_session(QXSCRIPT_StartSession()) {
  const char* script =
      "Function Twice(x)\n  Twice = 2 * x\nEnd Function\n"
      "Function Ok(x)\n  SetStrResult \"ok\"\n  Ok = x\nEnd Function\n"
      "Function Braces(x)\n  SetStrResult \"a}b{[c]*$\"\n  Braces = x\nEnd Function\n"
      "Function Fail(x)\n  Err.Raise 5, \"Test\", \"kaputt } [x]\"\nEnd Function\n"
      "Function Bare(x)\n  Err.Raise 5, \"\", \"\"\nEnd Function\n"
      "Function Quiet(x)\n  Quiet = x\nEnd Function\n";
  if (!QXSCRIPT_AddMacro(m_session, script)) std::abort();
}

ScriptSession::~ScriptSession() { QXSCRIPT_EndSession(m_session); }

}  // namespace enginetest
