// Calculation documents handed through the rich-text engine as the editor's control does on every stream-in
// and stream-out: the example sheets, a document part with imports and exports, and calculations repeated
// through the control give the results and marks of the direct run. (Every document of the formula tests is
// also calculated both ways by RunPass.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/FormulaEvaluation.h"
#include "document/QuvoSubData.h"
#include "formula/VarDefEntries.h"
#include "platform/qxscript/qxscript.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/EngineRoundTrip.h"
#include "tests/document/EngineTestSupport.h"
#include "tests/support/TempDir.h"

using enginetest::Doc;
using enginetest::EngineRoundTrip;
using enginetest::Fill;
using enginetest::kColor;
using enginetest::RunDirectPass;
using enginetest::RunPass;
using enginetest::Text;

namespace {

std::string Example(const std::string& name) {
  const std::string bytes = quvotest::ReadHostFile(std::string(DOCUMENT_EXAMPLES_DIR) + "/" + name);
  EXPECT_FALSE(bytes.empty()) << name;
  return bytes;
}

FormulaSummary Summary(const std::string& document) {
  CRtfChunkBuffer buffer;
  Fill(buffer, document);
  return SummariseFormulas(buffer, kColor);
}

// The example sheets (Slab with its script's function), and each calculated once more.
TEST(EngineRoundTrip, ExampleSheetsCalculateAlike) {
  for (const char* sheet : {"Beam", "Column", "Slab"}) {
    SCOPED_TRACE(sheet);
    const int session = QXSCRIPT_StartSession();
    const std::string script = quvotest::ReadHostFile(std::string(DOCUMENT_EXAMPLES_DIR) + "/" + sheet + ".vbs");
    if (!script.empty()) {
      ASSERT_TRUE(QXSCRIPT_AddMacro(session, script.c_str()));
    }
    const enginetest::Pass pass = RunPass(Example(std::string(sheet) + ".rtf"), session);
    EXPECT_GT(Summary(pass.text).formulas, 5);
    RunPass(pass.text, session);
    QXSCRIPT_EndSession(session);
  }
}

// F5 in the editor: the control's text calculated and streamed back in, again and again. The text settles
// after the first calculation (marks do not pile up), and it shows the formulas, error marks and checks not
// met of the direct run.
TEST(EngineRoundTrip, CalculationsRepeatedThroughTheControlSettle) {
  enginetest::ScriptSession session;
  const struct {
    const char* rule;
    std::string body;
  } cases[] = {
      {"values, units with an umlaut and a superscript",
       "\\cf1 a = 2,5 = 0.00 [m]\\cf0  L\\'e4nge\\par\r\n\\cf1 A = a^2 = 0.0 [m\\super 2\\nosupersub ]\\cf0"},
      {"a check not met, one met", "\\cf1 n = @checkmax(1.2) = 0.00\\par\r\nm = @checkmin(2) = 0.00\\cf0"},
      {"an undefined name and a division by zero",
       "\\cf1 e = zz + 1 = 0.00 [m]\\par\r\nf = 1/0 = 0\\cf0  danach Text"},
      {"a Greek name written in Symbol inside a line",
       "Winkel \\cf1\\f1 a\\f0  = 30 = 0 [\\'b0]\\par\r\ny = \\f1 a\\f0 *2 = 0\\cf0"},
      {"a summation range", "/*S+*/\\cf1 g = 2 = 0\\par\r\nq = 3 = 0\\cf0\\par\r\n/*S-*/\\cf1 p = SUMME = 0.00\\cf0"},
      {"a table with formulas in its cells",
       "\\trowd\\trgaph70\\cellx3000\\cellx6000\\pard\\intbl L\\'e4nge\\cell\\cf1 l = 4,5 = 0.00 [m]\\cf0\\cell\\row\r\n"
       "\\trowd\\trgaph70\\cellx3000\\cellx6000\\pard\\intbl Last\\cell\\cf1 q = l*2 = 0.00\\cf0\\cell\\row\r\n"
       "\\pard Ende"},
      {"hidden text and a bold result",
       "\\cf1 x = 3 = \\b 0\\b0\\cf0 \\v versteckt\\v0  sichtbar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const enginetest::Pass direct = RunPass(Doc(c.body), session.Handle());
    std::string text = EngineRoundTrip(Doc(c.body));
    std::vector<std::string> seen;
    for (int f5 = 0; f5 < 3; ++f5) {
      text = EngineRoundTrip(RunDirectPass(text, session.Handle()).text);
      seen.push_back(text);
    }
    EXPECT_EQ(seen[1], seen[0]);
    EXPECT_EQ(seen[2], seen[0]);
    const FormulaSummary want = Summary(direct.text), got = Summary(seen[0]);
    EXPECT_GT(want.formulas, 0);
    EXPECT_EQ(got.formulas, want.formulas);
    EXPECT_EQ(got.errorMarks, want.errorMarks);
    EXPECT_EQ(got.unmetChecks, want.unmetChecks);
  }
}

// The summary of a calculated text as the control writes it: a wavy underline left on over a paragraph
// mark marks the next formula too, one switched off before its text does not; a check's mark with its
// letters written as bytes, as \'hh or as \uN? is a check not met.
TEST(EngineRoundTrip, SummaryReadsTheControlsFlatSwitches) {
  const struct {
    const char* rule;
    const char* body;
    int errorMarks, unmetChecks;
  } cases[] = {
      {"a mark that goes on over the paragraph mark marks the next formula",
       "\\cf1\\ulwave e = zz = 1[('zz' nicht definiert)]\\par\r\nf = 1/0 = 1[(Division durch Null.)]\\ulnone\\cf0  x", 2, 0},
      {"switched off before the next formula's text",
       "\\cf1\\ulwave e = zz = 1[('zz' nicht definiert)]\\par\r\n\\ulnone f = 1/1 = 1\\cf0", 1, 0},
      {"switched off by \\ulwave0 and \\plain",
       "\\cf1\\ulwave e = zz = 1[('zz' nicht definiert)]\\ulwave0\\par\r\nf = 1 = 1\\plain\\par\r\n\\cf1 g = 2\\cf0", 1, 0},
      {"an escaped switch is text", "\\cf1 e = 1 = 1 \\\\ulwave\\par\r\nf = 2 = 2\\cf0", 0, 0},
      {"a wavy underline in plain text before the formulas",
       "\\ulwave Hinweis\\par\r\n\\cf1 a = 1 = 1\\cf0\\ulnone", 1, 0},
      {"check marks as calculations and the control write them",
       "\\cf1 m = @checkmax(2) = 2.00[<1.00 Nicht erf\xfcllt!]\\par\r\n"
       "n = @checkmax(2) = 2.00[<1.00 Nicht erf\\'fcllt!]\\par\r\no = @checkmin(2) = 2.00[>1.00]\\par\r\n"
       "p = @checkmax(2) = 2.00[<1.00 Nicht erf\\u252?llt!]\\cf0", 0, 3},
  };
  for (const auto& c : cases) {
    const FormulaSummary summary = Summary(Doc(c.body));
    EXPECT_EQ(summary.errorMarks, c.errorMarks) << c.rule;
    EXPECT_EQ(summary.unmetChecks, c.unmetChecks) << c.rule;
  }
}

// The units that the marks of the reinforcement and check functions give their formulas keep every character
// the text shows, as the calculation writes them and as the control writes them back ("\'e4", "\f1\'c6\f0").
TEST(EngineRoundTrip, UnitsReadFromMarksKeepEveryCharacter) {
  const std::string first =
      RunDirectPass(Doc("\\cf1 asv = @druckeas(6;10) = 0.00 [cm2]\\par\r\n"
                        "asb = @druckeasb(2;10;15) = 0.00 [cm2/m]\\par\r\nn = @checkmax(asv/4) = 0.00\\cf0 "),
                    0)
          .text;
  for (const std::string& document : {first, EngineRoundTrip(first)}) {
    const enginetest::Pass again = RunDirectPass(document, 0);
    EXPECT_EQ(again.units.at("asv"), "gew\xe4hlt: 6 \xd8 10") << document;
    EXPECT_EQ(again.units.at("asb"), "2-schnittig, \xd8 10 alle 15.0 cm") << document;
    EXPECT_EQ(again.units.at("n"), "<1.00 Nicht erf\xfcllt!") << document;
  }
}

// A document part with an imported value, the document's hooks and export values: the control's text
// calculates to the same export values and text.
class EngineRoundTripPart : public DocumentTest {
 protected:
  struct Outcome {
    std::string text;
    std::vector<double> exports;
  };
  Outcome Calculate(const std::string& document) {
    FakeOwner owner;
    owner.fileName = "C:\\proj\\Pos 1.qxx";
    auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::TYPE_IMPVAL));
    entry->m_impVal.varPath = "Pos1\\N";
    entry->m_impVal.varName = "N";
    entry->m_impVal.value = 5;
    owner.varDef.Add(entry);
    CQuvoSubData part;
    part.m_pOwner = &owner;
    part.m_sScript = "Function Half(x)\r\n  Half = x / 2\r\nEnd Function\r\n";
    EXPECT_TRUE(part.LoadMacros(TRUE));
    for (const char* name : {"A", "B"}) {
      CQuvoSubData::CVariableDef value;
      value.desc = value.varName = name;
      value.val = -1;
      part.m_exportValues.Add(value);
    }
    Fill(part.m_rtfText, document);
    CalculateSubDocument(part.m_rtfText, kColor, part);
    Outcome outcome{Text(part.m_rtfText), {}};
    for (const auto& value : part.m_exportValues) outcome.exports.push_back(value.val);
    return outcome;
  }
};

TEST_F(EngineRoundTripPart, ImportsHooksAndExportsCalculateAlike) {
  const std::string document =
      Doc("Auflager\\par\r\n\\cf1 A = N * @Half(4) = 0.00 [kN]\\par\r\nB = A + 1 = 0.00 [kN]\\cf0");
  const Outcome direct = Calculate(document), control = Calculate(EngineRoundTrip(document));
  EXPECT_EQ(direct.exports, (std::vector<double>{10, 11}));
  EXPECT_EQ(control.exports, direct.exports);
  EXPECT_EQ(EngineRoundTrip(control.text), EngineRoundTrip(direct.text));
  EXPECT_NE(control.text.find("B = A + 1 = 11.00 [kN]"), std::string::npos) << control.text;
}

}  // namespace
