/*
 * Builds and cuts test documents, moves text into and out of a chunk buffer, and runs formula
 * passes whose text, formula list and scope variables a test compares. RunPass calls
 * RunDirectPass, which runs the pass with a list, reads block 0 and the scope, and then runs the
 * same input again without a list, expecting equal text, values and units. RunPass adds the
 * round-trip check unless DirectOnly::Active() is true. ScriptSession owns the script session
 * whose handle every pass takes.
 */
#include "tests/document/EngineTestSupport.h"

#include <cstdlib>

#include "tests/document/EngineRoundTrip.h"

namespace enginetest {

std::string Body(const std::string& document, std::string_view header) {
  // The length test comes before the trailer compare, so that compare never starts in front of the
  // document's beginning.
  if (document.compare(0, header.size(), header) != 0 || document.size() < header.size() + kTrailer.size() ||
      document.compare(document.size() - kTrailer.size(), kTrailer.size(), kTrailer) != 0) {
    ADD_FAILURE() << "not a test document: " << document;
    // A mismatch fails the test without stopping it, and the whole document stands in for the
    // body.
    return document;
  }
  return document.substr(header.size(), document.size() - header.size() - kTrailer.size());
}

void Fill(CRtfChunkBuffer& buffer, const std::string& text) {
  buffer.Clear();
  // The size passed counts the NUL of c_str, so the block ends with it; Text drops it again.
  buffer.AppendCopy(text.c_str(), static_cast<int>(text.size()) + 1);
}

std::string Text(const CRtfChunkBuffer& buffer) {
  if (buffer.GetBlockCount() == 0) return {};
  std::string text(buffer.GetBlock(0), static_cast<size_t>(buffer.GetBlockSize(0)));
  // Only one trailing NUL is dropped, so Text after Fill(x) gives x back.
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

namespace {

void ReadVariables(COrvanParser& scope, std::map<std::string, double>& variables,
                   std::map<std::string, std::string>& units) {
  CStringArray names, descs, unitTexts;
  CArray<double, double> values;
  scope.GetAllVariables(names, descs, unitTexts, values);
  // The four arrays are parallel by index; a name met twice keeps its last value and its last
  // unit.
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    variables[names[i].str()] = values[i];
    units[names[i].str()] = unitTexts[i].str();
  }
}

// The pass without a list (as the document part runs it) writes the same text and defines the same
// variables.
void ExpectSameWithoutList(const std::string& document, const Pass& pass, int session) {
  CRtfChunkBuffer buffer;
  Fill(buffer, document);
  COrvanParser scope;
  RunFormulaPass(buffer, kColor, session, scope);
  EXPECT_EQ(Text(buffer), pass.text) << "without a list: " << document;
  std::map<std::string, double> variables;
  std::map<std::string, std::string> units;
  ReadVariables(scope, variables, units);
  EXPECT_EQ(variables, pass.variables) << "without a list: " << document;
  EXPECT_EQ(units, pass.units) << "without a list: " << document;
}

}  // namespace

Pass RunDirectPass(const std::string& document, int session) {
  CRtfChunkBuffer buffer;
  Fill(buffer, document);
  COrvanParser scope;
  Pass pass;
  RunFormulaPass(buffer, kColor, pass.formulas, session, nullptr, &scope, nullptr);
  pass.text = Text(buffer);
  ReadVariables(scope, pass.variables, pass.units);
  // The list-less pass starts again from document, not from pass.text, so both passes read the
  // same input.
  ExpectSameWithoutList(document, pass, session);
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
  // Aborting ends the whole test program, so no test runs against a session that lacks these
  // functions.
  if (!QXSCRIPT_AddMacro(m_session, script)) std::abort();
}

ScriptSession::~ScriptSession() { QXSCRIPT_EndSession(m_session); }

}  // namespace enginetest
