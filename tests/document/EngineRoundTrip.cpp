#include "tests/document/EngineRoundTrip.h"

#include <sstream>
#include <vector>

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

namespace enginetest {

namespace {

int g_directOnly = 0;

// Documents the round trip still calculates otherwise, by a text each holds, with the cause.
const char kScriptTextBrackets[] =
    "the formula engine writes [ ] * $ of a script's text as \\'hh so that its marks hold no brackets; the "
    "engine reads them as characters and writes them plain, and the next pass takes the brackets for the "
    "formula's unit: the formula is lost";
const struct {
  const char* holds;
  const char* alsoHolds;  // "" for none
  const char* cause;
} kKnownDifferences[] = {
    {"\\'5b", "", kScriptTextBrackets},
};

const char* KnownDifference(const std::string& document) {
  for (const auto& k : kKnownDifferences)
    if (document.find(k.holds) != std::string::npos && document.find(k.alsoHolds) != std::string::npos) return k.cause;
  return nullptr;
}

std::string WithoutNul(std::string rtf) {
  if (!rtf.empty() && rtf.back() == '\0') rtf.pop_back();
  return rtf;
}

// The plain text of a piece without the document's closing brace: a formula run still open at the end of
// a document whose last paragraph has no mark takes the brace into its text.
std::string PieceText(const CFormula& f) {
  std::string text = f.plainText.str();
  while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n')) text.pop_back();
  if (!text.empty() && text.back() == '}') text.pop_back();
  return text;
}

// What a formula calculated. Its unit is left out: the plain text drops the rest of a word behind "\'hh",
// and the engine writes as "\'hh" the letters beyond ASCII that a calculation's marks hold as they are (the
// variables' units are compared).
std::string Describe(const CFormula& f) {
  std::ostringstream s;
  s << "kind " << f.kind << ", \"" << PieceText(f) << "\", name \"" << f.name.str() << "\", expression \""
    << f.expression.str() << "\", result \"" << f.result.str() << "\", digits " << f.digits << ", error "
    << f.error.code << " \"" << f.error.text.str() << "\"";
  return s.str();
}

// The pieces that hold text (a run of the formula colour still open at a last paragraph mark leaves a piece
// of nothing but the closing brace behind it, which calculates nothing).
std::vector<const CFormula*> Pieces(const CFormulaList& list) {
  std::vector<const CFormula*> pieces;
  for (const CFormula& f : list) {
    const std::string text = PieceText(f);
    if (text.find_first_not_of(" \r\n") != std::string::npos) pieces.push_back(&f);
  }
  return pieces;
}

}  // namespace

std::string EngineRoundTrip(const std::string& document) {
  return WithoutNul(richedit::WriteRtf(richedit::ReadRtf(document, richedit::RichCharFormat(), richedit::kAlignLeft)));
}

testing::AssertionResult SameCalculation(const Pass& direct, const Pass& roundTrip) {
  const std::vector<const CFormula*> before = Pieces(direct.formulas), after = Pieces(roundTrip.formulas);
  if (before.size() != after.size())
    return testing::AssertionFailure() << before.size() << " formulas, after the engine's round trip " << after.size();
  for (size_t i = 0; i < before.size(); ++i) {
    const std::string a = Describe(*before[i]), b = Describe(*after[i]);
    if (a != b) return testing::AssertionFailure() << "formula " << i << ": " << a << "\nafter the engine's round trip: " << b;
  }
  if (direct.variables != roundTrip.variables || direct.units != roundTrip.units)
    return testing::AssertionFailure() << "the variables differ after the engine's round trip";
  const std::string a = EngineRoundTrip(direct.text), b = EngineRoundTrip(roundTrip.text);
  if (a != b)
    return testing::AssertionFailure() << "the calculated documents differ:\n" << a << "\nafter the engine's round trip:\n" << b;
  return testing::AssertionSuccess();
}

void ExpectSameAfterRoundTrip(const std::string& document, const Pass& direct, int session) {
  const std::string control = EngineRoundTrip(document);
  const testing::AssertionResult same = SameCalculation(direct, RunDirectPass(control, session));
  if (const char* cause = KnownDifference(document))
    EXPECT_FALSE(same) << "calculates alike after the engine's round trip now: " << cause << "\n" << document;
  else
    EXPECT_TRUE(same) << document << "\nas the engine writes it:\n" << control;
}

DirectOnly::DirectOnly() { ++g_directOnly; }
DirectOnly::~DirectOnly() { --g_directOnly; }
bool DirectOnly::Active() { return g_directOnly > 0; }

}  // namespace enginetest
