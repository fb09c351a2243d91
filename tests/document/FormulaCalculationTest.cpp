// The formula pass on whole documents: the text before and after, the variables it defines, the marks; every
// calculated document calculated again stays byte for byte the same.
#include <gtest/gtest.h>

#include <initializer_list>
#include <map>
#include <optional>
#include <string>

#include "tests/document/DocumentTestSupport.h"
#include "tests/document/EngineRoundTrip.h"
#include "tests/document/EngineTestSupport.h"

using enginetest::Body;
using enginetest::Doc;
using enginetest::kHeader;
using enginetest::kHeaderWithoutSymbol;
using enginetest::RunPass;
using enginetest::ScriptSession;

namespace {

// Paragraphs of RTF.
std::string Lines(std::initializer_list<const char*> lines) {
  std::string text;
  for (const char* line : lines) {
    // No separator goes before the first line or after the last, so Lines({"a", "b"}) gives a\par
    // CR LF b and an empty list gives an empty string; Doc's trailer then closes the last
    // paragraph.
    if (!text.empty()) text += "\\par\r\n";
    text += line;
  }
  return text;
}

// One document case: a label printed with every failed expectation, the body before and after one
// pass, and the variables by full name that the pass leaves in its scope.
struct Case {
  const char* what;
  std::string before;
  std::string after;
  // Compared as a whole map, so a variable the pass defines beyond these fails the case as well;
  // an empty map means the case defines nothing.
  std::map<std::string, double> variables;
  const char* header = nullptr;  // kHeader when null
};

// gtest builds a new fixture for each test, so each test gets its own script session and every
// pass inside it calls the same user functions.
class FormulaCalculation : public testing::Test {
 protected:
  // Calculates the body twice: the first pass gives `after` and the variables, the second changes nothing.
  void Check(const Case& c) {
    // kHeaderWithoutSymbol.data() is passed for the cases without a Symbol font; it points at a
    // NUL-terminated literal, so the string_view built here holds the whole header.
    const std::string_view header = c.header ? std::string_view(c.header) : kHeader;
    const enginetest::Pass first = RunPass(Doc(c.before, header), m_session.Handle());
    // Body cuts with the same header the document was built with, so a pass that altered the
    // header or the trailer fails here too.
    EXPECT_EQ(Body(first.text, header), c.after) << c.what;
    EXPECT_EQ(first.variables, c.variables) << c.what;
    // The second pass reads the first pass's whole text, header and trailer included, so results
    // and marks written once must read back as the same formulas and be written again byte for
    // byte.
    const enginetest::Pass second = RunPass(first.text, m_session.Handle());
    EXPECT_EQ(second.text, first.text) << c.what << ": calculated again";
    EXPECT_EQ(second.variables, first.variables) << c.what << ": calculated again";
  }

  // Lives from before the test body to after it; Check and the tests hand its handle to every
  // pass.
  ScriptSession m_session;
};

TEST_F(FormulaCalculation, FormulaKinds) {
  // The result's format comes from the text it replaces: for b = 3 and h = 5, "0.0" gives 15.0 and
  // "#.###" gives 15.000. A bold run around the old result keeps its \b1 and \b0 because only the
  // number between them is replaced.
  const Case cases[] = {
      {"a number stays", R"(\cf1 A = 5\cf0)", R"(\cf1 A = 5\cf0)", {{"A", 5}}},
      {"an input value the evaluator cannot read keeps its text and its mark",
       R"(\cf1 A = 5,5,5\cf0)", R"(\cf1\ulwave A = 5,5,5[(Fehlerhaftes Zahlenformat: '5.5.5')]\ulnone \cf0)", {{"A", 5.5}}},
      {"decimal comma", R"(\cf1 A = 5,00\cf0)", R"(\cf1 A = 5.00\cf0)", {{"A", 5}}},
      {"name = expression writes no result",
       Lines({R"(\cf1 b = 3)", "h = 0,5", R"(A = b * h\cf0)"}),
       Lines({R"(\cf1 b = 3)", "h = 0.5", R"(A = b * h\cf0)"}),
       {{"A", 1.5}, {"b", 3}, {"h", 0.5}}},
      {"expression = result, name = expression = result, ==",
       Lines({R"(\cf1 b = 3)", "h = 5", "b*h = 0.0", "A = b * h = #.###", R"(A == #.##\cf0)"}),
       Lines({R"(\cf1 b = 3)", "h = 5", "b*h = 15.0", "A = b * h = 15.000", R"(A == 15.00\cf0)"}),
       {{"A", 15}, {"b", 3}, {"h", 5}}},
      {"a left side with SUMME is an expression (its Summe is the empty range's sum)",
       R"(\cf1 Summe1 = 3\cf0)", R"(\cf1 Summe1 = 1\cf0)", {}},
      {"a left side beginning with a digit is an expression",
       R"(\cf1 1a = 3\cf0)", R"(\cf1\ulwave 1a = 1[(Unerwartete Zeichen: a)]\ulnone \cf0)", {}},
      {"a word and a name are an expression",
       R"(\cf1 M x = 3\cf0)", R"(\cf1\ulwave M x = 0[('M' nicht definiert)]\ulnone \cf0)", {}},
      {"a unit outside brackets leaves no result position",
       R"(\cf1 A = 5 kN\cf0)", R"(\cf1\ulwave A = 5 kN\ulnone \cf0)", {{"A", 5}}},
      {"three equals signs make no formula", R"(\cf1 a = b = c = 1\cf0)", R"(\cf1 a = b = c = 1\cf0)", {}},
      {"a minus sign alone is a number", R"(\cf1 -\cf0)", R"(\cf1 -\cf0)", {}},
      {"the result replaces only its own text", R"(\cf1 x = 3 =\b1 1\b0\cf0)", R"(\cf1 x = 3 =\b1 3\b0\cf0)", {{"x", 3}}},
      {"the document's own placeholder text stays", R"(\cf1 x = 2 = 0 [$$RESULT$$]\cf0)",
       R"(\cf1 x = 2 = 2 [$$RESULT$$]\cf0)", {{"x", 2}}},
      {"results of plain text are untouched", R"(A = 5,00 \cf1 B = 2,50\cf0  C = 1,0)", R"(A = 5,00 \cf1 B = 2.50\cf0  C = 1,0)",
       {{"B", 2.5}}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(FormulaCalculation, UnitsAndGreekNames) {
  // Only a letter inside a Symbol font run becomes a Greek name: \f1 a defines alpha, and y =
  // alpha*3 = 2*3 = 6, while the same letter in font 0 stays the variable a.
  const Case cases[] = {
      {"unit from the last bracket pair", R"(\cf1 x = 5 [kN]\cf0)", R"(\cf1 x = 5 [kN]\cf0)", {{"x", 5}}},
      {"Greek names from Symbol runs",
       Lines({R"(\cf1\f1 a\f0  = 2)", R"(y = \f1 a\f0 *3 = 0\cf0)"}),
       Lines({R"(\cf1\f1 a\f0  = 2)", R"(y = \f1 a\f0 *3 = 6\cf0)"}),
       {{"alpha", 2}, {"y", 6}}},
      {"a letter outside a Symbol run stays", R"(\cf1 a = 2\cf0)", R"(\cf1 a = 2\cf0)", {{"a", 2}}},
  };
  for (const Case& c : cases) Check(c);
  // The \super and \nosupersub control words inside the unit brackets leave no trace in the unit
  // text, so the unit of x reads kN/m2; this case runs one pass and checks only the unit.
  const enginetest::Pass pass = RunPass(Doc(R"(\cf1 x = 5 [kN/m\super 2\nosupersub ]\cf0)"), m_session.Handle());
  // at throws when the pass left no unit for x, which fails the test instead of comparing an empty
  // text.
  EXPECT_EQ(pass.units.at("x"), "kN/m2");
}

// A calculated formula reads as the formula it was read as, so that every later calculation writes its result
// again and counts it: a number written over a placeholder, a unit written as a word behind the result (also
// without a placeholder, as "= 0.00 m"), an error mark between the two; a result too long for a formula's text
// is not written but marked. A placeholder that its number would not leave a result field ("# m#") is no
// formula the first time either.
TEST_F(FormulaCalculation, ACalculatedFormulaReadsAsTheFormulaItWasRead) {
  const struct {
    const char* rule;
    const char* formula;     // behind the inputs "h = 2" and "b = 3"
    std::string calculated;  // the formula after a calculation
    std::string changed;     // after another with h = 4
    // Counts cover the whole document: the inputs h and b are two formulas, so 3 means the formula
    // under test counted as one too and 2 means it did not.
    int formulas, errorMarks;
    const char* unit;  // of the variable A, nullptr when it defines none
  } cases[] = {
      {"a placeholder and a unit behind it", "A = h*b = #.## m", "A = h*b = 6.00 m", "A = h*b = 12.00 m", 3, 0, "m"},
      {"a number and a unit behind it", "A = h*b = 0.0 m", "A = h*b = 6.0 m", "A = h*b = 12.0 m", 3, 0, "m"},
      {"a unit of several signs, one the code page writes as \\'hh", "A = h*b = # kN/m\\'b2",
       "A = h*b = 6.00 kN/m\\'b2", "A = h*b = 12.00 kN/m\\'b2", 3, 0, "kN/m\xb2"},
      {"an expression and a unit behind it", "h*b = #.# m", "h*b = 6.0 m", "h*b = 12.0 m", 3, 0, nullptr},
      {"a check, its mark behind the unit", "A = @checkmax(h/b) = 0.00 m", "A = @checkmax(h/b) = 0.67 m[<1.00]",
       "A = @checkmax(h/b) = 1.33 m[<1.00 Nicht erf\\u252?llt!]", 3, 0, "m"},
      {"an error mark between the result and its unit", "A = zz*h = #.## m",
       "\\ulwave A = zz*h = 0.00[('zz' nicht definiert)] m\\ulnone ",
       "\\ulwave A = zz*h = 0.00[('zz' nicht definiert)] m\\ulnone ", 3, 1, "m"},
      {"a placeholder with text behind it that a number would not leave a result field", "A = h*b = # m#",
       "A = h*b = # m#", "A = h*b = # m#", 2, 0, nullptr},
      {"a result too long for a formula's text", "A = h*b*1e300 = 0",
       "\\ulwave A = h*b*1e300 = 0[(Ergebnis zu lang f\\u252?r die Formel)]\\ulnone ",
       "\\ulwave A = h*b*1e300 = 0[(Ergebnis zu lang f\\u252?r die Formel)]\\ulnone ", 3, 1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // The formula follows the two inputs inside one formula-coloured run, which \cf0 closes after
    // the last line.
    const std::string before = Lines({R"(\cf1 h = 2)", "b = 3", c.formula}) + R"(\cf0)";
    // The first round calculates the original text; the second feeds the expected calculated text
    // back with h = 4, so a result read again as a formula is recalculated, e.g. h*b goes from 2*3
    // = 6.00 to 4*3 = 12.00 with its unit kept.
    for (const bool changed : {false, true}) {
      const std::string input = changed ? Lines({R"(\cf1 h = 4)", "b = 3", c.calculated.c_str()}) + R"(\cf0)" : before;
      CRtfChunkBuffer buffer;
      enginetest::Fill(buffer, Doc(input));
      COrvanParser scope;
      // ASSERT_TRUE below returns from the whole test, not just this case, when the counting pass
      // gives no summary.
      const std::optional<FormulaSummary> counted =
          RunCountingPass(buffer, enginetest::kColor, m_session.Handle(), scope);
      const std::string expected = changed ? c.changed : c.calculated;
      EXPECT_EQ(Body(enginetest::Text(buffer)),
                Lines({changed ? R"(\cf1 h = 4)" : R"(\cf1 h = 2)", "b = 3", expected.c_str()}) + R"(\cf0)");
      // What the pass counted is what its text shows, and what the text it read showed.
      ASSERT_TRUE(counted.has_value());
      EXPECT_EQ(counted->formulas, c.formulas);
      EXPECT_EQ(counted->errorMarks, c.errorMarks);
      // SummariseFormulas only reads the written buffer, so equal counts mean the text shows
      // exactly what the pass counted while writing it.
      const FormulaSummary read = SummariseFormulas(buffer, enginetest::kColor);
      EXPECT_EQ(read.formulas, c.formulas);
      EXPECT_EQ(read.errorMarks, c.errorMarks);
      // The pass with a list writes the same, and A carries the formula's unit.
      const enginetest::Pass pass = RunPass(Doc(input), m_session.Handle());
      EXPECT_EQ(pass.text, enginetest::Text(buffer));
      // A is expected in the units map only when the case names a unit; the value is compared only
      // when the entry exists, so a missing entry fails once here instead of throwing from at.
      EXPECT_EQ(pass.units.count("A"), c.unit ? 1u : 0u);
      if (c.unit && pass.units.count("A")) {
        EXPECT_EQ(pass.units.at("A"), c.unit);
      }
    }
  }
}

// Formulas in bulleted and numbered paragraphs, as the control writes them: the paragraph's number (the bullet
// in the Symbol font) is no part of its formula, and its font holds only inside its group, so the names that
// follow, in the list and behind it, are the Latin letters the text shows.
TEST_F(FormulaCalculation, FormulasOfNumberedParagraphs) {
  // The bullet's \pntext group switches to font 1, the Symbol font of kHeader, for the bullet
  // alone; the closing brace ends that font, so the letters after it stay Latin names.
  const std::string bullet = R"({\pntext\f1 \'b7\tab})";
  const std::string bullets = R"(\pard)" + bullet + R"({\*\pn\pnlvlblt\pnf1\pnindent227{\pntxtb\'b7}}\li227\fi-227)";
  const std::string numbered =
      R"(\pard{\pntext\f0 1.\tab}{\*\pn\pnlvlbody\pnf0\pnindent567\pnstart1\pndec{\pntxta.}}\li567\fi-567)";
  const std::string par = "\\par\r\n";
  // Bullets, a paragraph behind them, a numbered list; the formula colour runs through all of them.
  const auto sheet = [&](const char* a, const char* b, const char* c, const char* d, const char* e) {
    return bullets + "\\cf1 a = 2 = " + a + par + bullet + "b = a*3 = " + b + par + "\\pard c = b*2 = " + c + par +
           numbered + " d = c + 1 = " + d + par + R"({\pntext\f0 2.\tab})" + "e = d = " + e + "\\cf0";
  };
  // The expected results follow the chain a = 2, b = 2*3 = 6, c = 6*2 = 12, d = 12 + 1 = 13, e =
  // 13.
  Check({"formulas in and behind lists", sheet("0", "0", "0", "0", "0"), sheet("2", "6", "12", "13", "13"),
         {{"a", 2}, {"b", 6}, {"c", 12}, {"d", 13}, {"e", 13}}});
}

// Greek letters written as Unicode characters in a text font, as word processors write them ("\uN" and a
// fallback), are the names the Symbol font's letters give; a character the plain text cannot hold marks its
// formula, which defines nothing.
TEST_F(FormulaCalculation, CharactersWrittenAsUnicode) {
  const Case cases[] = {
      {"a letter with the fallback LibreOffice writes names the variable", R"(\cf1\u964\'3f = 2 = 0.00\cf0)",
       R"(\cf1\u964\'3f = 2 = 2.00\cf0)", {{"tau", 2}}},
      {"the letter in the expression, written as the editor and pandoc write it",
       Lines({R"(\cf1\u964? = 2)", R"(M = 3 * \u964? = 0.00\cf0)"}), Lines({R"(\cf1\u964? = 2)", R"(M = 3 * \u964? = 6.00\cf0)"}),
       {{"M", 6}, {"tau", 2}}},
      {"Word's fallback in the Greek code page and a capital letter", R"(\cf1\uc1\u931\'d3 = 1,5\cf0)",
       R"(\cf1\uc1\u931\'d3 = 1.5\cf0)", {{"SIGMA", 1.5}}},
      {"no fallback after \\uc0", R"(\cf1\uc0\u945  = 4 = #.#\cf0)", R"(\cf1\uc0\u945  = 4 = 4.0\cf0)", {{"alpha", 4}}},
      {"the letter and the Symbol font's t are one variable", Lines({R"(\cf1\f1 t\f0  = 1)", R"(\u964? = 2 = 0\cf0)"}),
       Lines({R"(\cf1\f1 t\f0  = 1)", R"(\ulwave\u964? = 2 = 2[(tau wird \u252?berschrieben mit 2.00)]\ulnone \cf0)"}),
       {{"tau", 2}}},
      {"a character no code page 1252 holds in the expression cuts it: no result from the part before",
       Lines({R"(\cf1 M = 3)", R"(x = 2\u8901?M = 0.00\cf0)"}),
       Lines({R"(\cf1 M = 3)", R"(\ulwave x = 2\u8901?M = 0.00[(Unerlaubtes Zeichen (U+22C5))]\ulnone \cf0)"}), {{"M", 3}}},
      {"... and in the name", R"(\cf1\u1078? = 2 = 0.00\cf0)",
       R"(\cf1\ulwave\u1078? = 2 = 2.00[(Unerlaubtes Zeichen (U+0436))]\ulnone \cf0)", {}},
      {"... in the unit it is no fault", R"(\cf1 x = 2 = 0.00 [\u8730?m]\cf0)", R"(\cf1 x = 2 = 2.00 [\u8730?m]\cf0)",
       {{"x", 2}}},
  };
  for (const Case& c : cases) Check(c);
  // A letter whose fallback the formula's piece cuts off (no writer leaves it out): the mark appended behind
  // it is not taken for the fallback.
  const enginetest::DirectOnly asItIs;
  Check({"a mark behind a letter without its fallback", Lines({R"(\cf1\u964? = 1)", R"(x = @Ok(2)*\u964)", R"(y = 3\cf0)"}),
         Lines({R"(\cf1\u964? = 1)", R"(x = @Ok(2)*\u964{}[ok])", R"(y = 3\cf0)"}), {{"tau", 1}, {"x", 2}, {"y", 3}}});
}

// A formula whose text the engine reads only in part is marked, and nothing is calculated from the part it
// reads: a character outside the language in the expression (also one that the plain text drops, written as
// "\'hh" or swallowed by a control word), or a result field behind a left side that is no name. The formula
// keeps its result field as it stands and defines nothing. What the language reads stays as it is.
TEST_F(FormulaCalculation, CutTextsAreMarked) {
  // Three inputs precede every case's line, and given is exactly what they define, so a cut line
  // that defined anything would fail the variable comparison.
  const char* const kGiven[] = {R"(\cf1 M = 3)", "pd = 2", "l = 5"};
  const std::map<std::string, double> given = {{"M", 3}, {"pd", 2}, {"l", 5}};
  const auto lines = [&](const char* line) {
    return Lines({kGiven[0], kGiven[1], kGiven[2], line}) + "\\cf0";
  };
  // Adds the given inputs to the extra variables; insert keeps an entry already present in more,
  // so a case may override one.
  const auto with = [&](std::map<std::string, double> more) {
    more.insert(given.begin(), given.end());
    return more;
  };
  const Case cases[] = {
      {"a middle dot", lines(R"(x = 2\'b7M = 0.00)"),
       lines(R"(\ulwave x = 2\'b7M = 0.00[(Unerlaubtes Zeichen ('\u183?'))]\ulnone )"), given},
      {"a times sign", lines(R"(x = 2\'d7M = 0.00)"),
       lines(R"(\ulwave x = 2\'d7M = 0.00[(Unerlaubtes Zeichen ('\u215?'))]\ulnone )"), given},
      {"a superscript two and the text its control run swallows", lines(R"(y = pd*l\'b2/8 = 0.00)"),
       lines(R"(\ulwave y = pd*l\'b2/8 = 0.00[(Unerlaubtes Zeichen ('\u178?'))]\ulnone )"), given},
      {"a superscript three at the expression's end", lines(R"(y = l\'b3 = 0.00)"),
       lines(R"(\ulwave y = l\'b3 = 0.00[(Unerlaubtes Zeichen ('\u179?'))]\ulnone )"), given},
      {"a degree sign", lines(R"(y = 30\'b0*M = 0.00)"),
       lines(R"(\ulwave y = 30\'b0*M = 0.00[(Unerlaubtes Zeichen ('\u176?'))]\ulnone )"), given},
      {"a question mark", lines("y = M?2 = 0.00"), lines(R"(\ulwave y = M?2 = 0.00[(Unerlaubtes Zeichen ('?'))]\ulnone )"),
       given},
      {"after a blank too", lines("x = 1 ? = 0.00"),
       lines(R"(\ulwave x = 1 ? = 0.00[(Unerlaubtes Zeichen ('?'))]\ulnone )"), given},
      {"a cut input value keeps its number; the mark goes behind it", lines(R"(x = 5\'b0)"),
       lines(R"(\ulwave x = 5[(Unerlaubtes Zeichen ('\u176?'))]\'b0\ulnone)"), given},
      {"a cut expression without a result field", lines(R"(x = 2\'b7 M*2)"), lines(R"(\ulwave x = 2\'b7 M*2\ulnone )"),
       given},
      {"the left side of a check", lines(R"(2\'b7M = 0.00)"),
       lines(R"(\ulwave 2\'b7M = 0.00[(Unerlaubtes Zeichen ('\u183?'))]\ulnone )"), given},
      {"a cut formula defines nothing: a later use is marked",
       Lines({kGiven[0], kGiven[1], kGiven[2], R"(y = l\'b3 = 0.00)", R"(z = y*2 = 0.00\cf0)"}),
       Lines({kGiven[0], kGiven[1], kGiven[2], R"(\ulwave y = l\'b3 = 0.00[(Unerlaubtes Zeichen ('\u179?'))]\ulnone )",
              R"(\ulwave z = y*2 = 0.00[('y' nicht definiert)]\ulnone \cf0)"}),
       with({{"z", 0}})},
      {"a Greek letter a paste turned into \"?\"", lines("?1 = 3*l = 0.00"),
       lines(R"(\ulwave ?1 = 3*l = 0.00[(Unerlaubtes Zeichen ('?'))]\ulnone )"), given},
      {"a lost name", lines(" = 2*l = 0.00"), lines(R"(\ulwave  = 2*l = 0.00[(Name erwartet.)]\ulnone )"), given},
      {"a number where the name stands", lines("2 = /3 = 0.00 [m]"),
       lines(R"(\ulwave 2 = /3 = 0.00[(Unerwartetes Symbol: 2)] [m]\ulnone )"), given},
      {"a name and no expression", lines("x =  = 0.00"),
       lines(R"(\ulwave x =  = 0.00[(Unerwartetes Ende der Formel)]\ulnone )"), given},
      {"a lost name with one \"=\"", lines(" = 1,35"), lines(R"(\ulwave  = 1,35[(Name erwartet.)]\ulnone )"), given},
      {"a run without a result field stays", lines(R"(Lastfall 1 = st\'e4ndig)"), lines(R"(Lastfall 1 = st\'e4ndig)"),
       given},
      {"units in brackets, superscripts in them too", lines(R"(q = 5 = 0.00 [kN/m\'b2])"),
       lines(R"(q = 5 = 5.00 [kN/m\'b2])"), with({{"q", 5}})},
      {"a description in front of the name", lines(R"(St\'fctzweite L = 5,0 = 0.00)"),
       lines(R"(St\'fctzweite L = 5,0 = 5.00)"), with({{"StL", 5}})},
  };
  for (const Case& c : cases) Check(c);
  // The character as "\uN" (the engine writes it as "\'b7", the case above); a lone surrogate's fallback is
  // no text the plain text drops (the engine writes no lone surrogate).
  const enginetest::DirectOnly asItIs;
  Check({"a lone surrogate's fallback", lines(R"(b = 3\u-10179/4 = 0)"), lines(R"(b = 3\u-10179/4 = 34)"),
         with({{"b", 34}})});
  Check({"a middle dot written as \\u183", lines(R"(x = 2\u183?M = 0.00)"),
         lines(R"(\ulwave x = 2\u183?M = 0.00[(Unerlaubtes Zeichen ('\u183?'))]\ulnone )"), given});
}

// Formula paragraphs in one formula-coloured run are cut at the control word "\par", whatever follows it: a
// line end, its delimiting blank, its number, another control word.
TEST_F(FormulaCalculation, ParagraphEndsWhateverLineEndFollows) {
  // Each case puts two or more formulas in one \cf1 run separated by \par and something different
  // after it; a result such as b = a + 1 = 2 shows that the run was split there and that a was
  // defined before b was calculated.
  const Case cases[] = {
      {"LF", "\\cf1 a = 1\\par\nb = a + 1 = 0\\cf0", "\\cf1 a = 1\\par\nb = a + 1 = 2\\cf0", {{"a", 1}, {"b", 2}}},
      {"CR", "\\cf1 a = 1\\par\rb = a + 1 = 0\\cf0", "\\cf1 a = 1\\par\rb = a + 1 = 2\\cf0", {{"a", 1}, {"b", 2}}},
      {"the blank that delimits the word", "\\cf1 a = 1\\par b = a + 1 = 0\\cf0", "\\cf1 a = 1\\par b = a + 1 = 2\\cf0",
       {{"a", 1}, {"b", 2}}},
      {"blanks, three formulas of one run", "\\cf1 a = 1 = 0.00\\par b = a*2 = 0.00\\par c = b*2 = 0.00\\cf0\\par",
       "\\cf1 a = 1 = 1.00\\par b = a*2 = 2.00\\par c = b*2 = 4.00\\cf0\\par", {{"a", 1}, {"b", 2}, {"c", 4}}},
      {"another control word", "\\cf1 a = 1\\par\\pard b = a + 1 = 0\\cf0", "\\cf1 a = 1\\par\\pard b = a + 1 = 2\\cf0",
       {{"a", 1}, {"b", 2}}},
      {"the word's number", "\\cf1 a = 1\\par0 b = a + 1 = 0\\cf0", "\\cf1 a = 1\\par0 b = a + 1 = 2\\cf0",
       {{"a", 1}, {"b", 2}}},
      {"another paragraph word follows", "\\cf1 a = 1\\par", "\\cf1 a = 1\\par", {{"a", 1}}},
  };
  for (const Case& c : cases) Check(c);
}

// A sum over a cut formula misses what its text stands for: the sum is marked with the cut.
TEST_F(FormulaCalculation, ASumOverACutFormulaIsMarked) {
  // SUMME(2) adds the two formulas above it; b is cut and defines nothing, so s = 2 from a alone,
  // and s carries b's mark because part of its sum is missing.
  Check({"SUMME over a cut formula", Lines({R"(\cf1 a = 2)", R"(b = 3\'b7)", R"(s = SUMME(2) = 0.00\cf0)"}),
         Lines({R"(\cf1 a = 2)", R"(\ulwave b = 3[(Unerlaubtes Zeichen ('\u183?'))]\'b7\ulnone)",
                R"(\ulwave s = SUMME(2) = 2.00[(Unerlaubtes Zeichen ('\u183?'))]\ulnone \cf0)"}),
         {{"a", 2}, {"s", 2}}});
}

TEST_F(FormulaCalculation, Sums) {
  const Case cases[] = {
      {"SUMME with a count; negative indices are passed over; 5,5 reads as 5.5",
       Lines({R"(\cf1 1)", "2", "5,5", "s = SUMME(3) = 0.00", R"(t = SUMME(5) = 0.00\cf0)"}),
       Lines({R"(\cf1 1)", "2", "5,5", "s = SUMME(3) = 8.50", R"(t = SUMME(5) = 17.00\cf0)"}),
       {{"s", 8.5}, {"t", 17}}},
      {"Summe and summe", Lines({R"(\cf1 a = 2)", R"(s = Summe(1) + summe(1) = 0\cf0)"}),
       Lines({R"(\cf1 a = 2)", R"(s = Summe(1) + summe(1) = 4\cf0)"}), {{"a", 2}, {"s", 4}}},
      {"a second SUMME stays unreplaced", Lines({R"(\cf1 a = 2)", R"(s = SUMME(1) + SUMME(1) = 0\cf0)"}),
       Lines({R"(\cf1 a = 2)", R"(\ulwave s = SUMME(1) + SUMME(1) = 2[('SUMME' nicht implementiert.)]\ulnone \cf0)"}),
       {{"a", 2}, {"s", 2}}},
      {"SUMMEN loses its first five letters", Lines({R"(\cf1 u = SUMMEN = 0.0\cf0)"}),
       Lines({R"(\cf1\ulwave u = SUMMEN = 0.0[(Unerwartete Zeichen: N)]\ulnone \cf0)"}), {{"u", 0}}},
      {"SUMME without a count adds the marked range above it",
       Lines({R"(/*S+*/\cf1 a = 1)", R"(b = 2\cf0)", R"(/*S-*/\cf1 c = SUMME = 0.00\cf0)"}),
       Lines({R"(/*S+*/\cf1 a = 1)", R"(b = 2\cf0)", R"(/*S-*/\cf1 c = SUMME = 3.00\cf0)"}),
       {{"a", 1}, {"b", 2}, {"c", 3}}},
      {"a sum inside its own range does not add its previous result",
       Lines({R"(/*S+*/\cf1 d = 10)", R"(e = SUMME = 0.00\cf0 /*S-*/)"}),
       Lines({R"(/*S+*/\cf1 d = 10)", R"(e = SUMME = 10.00\cf0 /*S-*/)"}), {{"d", 10}, {"e", 10}}},
      {"a sum without a range is 0", R"(\cf1 s = SUMME = 0.00\cf0)", R"(\cf1 s = SUMME = 0.00\cf0)", {{"s", 0}}},
      {"sums are written without exponent into the formula",
       Lines({R"(\cf1 a = 1/10000000 = #.#######)", R"(s = SUMME(1) = #.#######\cf0)"}),
       Lines({R"(\cf1 a = 1/10000000 = 0.0000001)", R"(s = SUMME(1) = 0.0000001\cf0)"}),
       {{"a", 1e-7}, {"s", 1e-7}}},
  };
  // Each case runs twice through Check, so a sum inside its own range must not add its own
  // previous result on the second pass either.
  for (const Case& c : cases) Check(c);
}

TEST_F(FormulaCalculation, ChecksAndReinforcement) {
  // A check compares the value as rounded to the result's decimals: 1.004 shows 1.00 and meets the
  // limit 1, while 1.006 shows 1.01 and fails; checkmin mirrors this with 0.996 and 0.994. Without
  // a Symbol font the diameter sign is written as the text $SYMBOL_D$.
  const Case cases[] = {
      {"checkmax passes below limit + half a unit of the last decimal",
       Lines({R"(\cf1 n = @checkmax(1.004) = 0.00)", R"(m = @checkmax(1.006) = 0.00 [kN]\cf0)"}),
       Lines({R"(\cf1 n = @checkmax(1.004) = 1.00[<1.00])", "m = @checkmax(1.006) = 1.01 [<1.00 Nicht erf\\u252?llt!]\\cf0"}),
       {{"n", 1.004}, {"m", 1.006}}},
      {"checkmin with one argument checks against 1",
       Lines({R"(\cf1 k = @checkmin(0.996) = 0.00)", R"(l = @checkmin(0.994) = 0.00\cf0)"}),
       Lines({R"(\cf1 k = @checkmin(0.996) = 1.00[>1.00])", "l = @checkmin(0.994) = 0.99[>1.00 Nicht erf\\u252?llt!]\\cf0"}),
       {{"k", 0.996}, {"l", 0.994}}},
      {"check with a limit", R"(\cf1 c = @checkmax(4;5) = 0.0\cf0)", R"(\cf1 c = @checkmax(4;5) = 4.0[<5.0]\cf0)", {{"c", 4}}},
      {"druckeas and druckeasb with the Symbol font",
       Lines({R"(\cf1 as = @druckeas(3;12) = 0.00 [cm2])", R"(asb = @druckeasb(2;10;15) = 0.00\cf0)"}),
       Lines({"\\cf1 as = @druckeas(3;12) = 3.39 [gew\\u228?hlt: 3 \\f1 \xc6\\f0  12]",
              "asb = @druckeasb(2;10;15) = 10.47[2-schnittig, \\f1 \xc6\\f0  10 alle 15.0 cm]\\cf0"}),
       {{"as", 3.392920116}, {"asb", 10.471975666666667}}},
      {"druckeas and druckeasb without a Symbol font",
       Lines({R"(\cf1 as = @druckeas(3;12) = 0.00 [cm2])", R"(asb = @druckeasb(2;10;15) = 0.00\cf0)"}),
       Lines({"\\cf1 as = @druckeas(3;12) = 3.39 [gew\\u228?hlt: 3 $SYMBOL_D$ 12]",
              R"(asb = @druckeasb(2;10;15) = 10.47[2-schnittig, $SYMBOL_D$ 10 alle 15.0 cm])" "\\cf0"}),
       {{"as", 3.392920116}, {"asb", 10.471975666666667}}, kHeaderWithoutSymbol.data()},
      {"max, min, and max() that loses the call",
       Lines({R"(\cf1 mx = @max(1;5;3) = 0)", "mn = @min(4;2) = 0", R"(z = 7@max() = 0\cf0)"}),
       Lines({R"(\cf1 mx = @max(1;5;3) = 5)", "mn = @min(4;2) = 2", R"(z = 7@max() = 7\cf0)"}),
       {{"mx", 5}, {"mn", 2}, {"z", 7}}},
      {"call arguments and results are written without exponent",
       R"(\cf1 x = @max(123456789;1) = 0\cf0)", R"(\cf1 x = @max(123456789;1) = 123456789\cf0)", {{"x", 123456789}}},
  };
  // Results and call arguments are written without an exponent, so 123456789 stays as it is in
  // both places.
  for (const Case& c : cases) Check(c);
}

TEST_F(FormulaCalculation, UserFunctions) {
  // A text result replaces the last bracket pair. In it, braces are escaped by a backslash and [ ]
  // * $ are written as \'hh, and an escape at the end is closed by {}. A failing call counts as 0:
  // g = Fail(1) + Twice(1) = 0 + 2, and g keeps the first error.
  const Case cases[] = {
      {"a user function's value", R"(\cf1 u = @Twice(2) = 0\cf0)", R"(\cf1 u = @Twice(2) = 4\cf0)", {{"u", 4}}},
      {"a text result becomes a mark in place of the last bracket",
       R"(\cf1 o = @Ok(3) = 0 [m]\cf0)", R"(\cf1 o = @Ok(3) = 3 [ok]\cf0)", {{"o", 3}}},
      {"no text result, no mark", R"(\cf1 q = @Quiet(2) = 0 [m]\cf0)", R"(\cf1 q = @Quiet(2) = 2 [m]\cf0)", {{"q", 2}}},
      {"a text result is escaped; an escape at its end is ended by an empty group",
       R"(\cf1 b = @Braces(1) = 0\cf0)", R"(\cf1 b = @Braces(1) = 1[a\}b\{\'5bc\'5d\'2a\'24{}]\cf0)", {{"b", 1}}},
      {"a failing function marks the formula with the escaped script error",
       R"(\cf1 f = @Fail(1) = 0\cf0)", R"(\cf1\ulwave f = @Fail(1) = 0[(kaputt \} \'5bx\'5d)]\ulnone \cf0)", {{"f", 0}}},
      {"an error raised without a description carries its number's standard message",
       R"(\cf1 r = @Bare(1) = 0\cf0)",
       R"(\cf1\ulwave r = @Bare(1) = 0[(Ung\u252?ltiger Prozeduraufruf oder ung\u252?ltiges Argument)]\ulnone \cf0)",
       {{"r", 0}}},
      {"the first error stays when a later call succeeds",
       R"(\cf1 g = @Fail(1) + @Twice(1) = 0\cf0)",
       R"(\cf1\ulwave g = @Fail(1) + @Twice(1) = 2[(kaputt \} \'5bx\'5d)]\ulnone \cf0)", {{"g", 2}}},
      {"an unknown function", R"(\cf1 h = @Nope(1) = 0\cf0)",
       R"(\cf1\ulwave h = @Nope(1) = 0[(Unbekannte Funktion oder Prozedur: 'Nope')]\ulnone \cf0)", {{"h", 0}}},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(FormulaCalculation, ErrorMarks) {
  const Case cases[] = {
      {"an undefined name", R"(\cf1 e = zz + 1 = 0.00 [m]\cf0)",
       R"(\cf1\ulwave e = zz + 1 = 1.00[('zz' nicht definiert)] [m]\ulnone \cf0)", {{"e", 1}}},
      {"a later paragraph of a run is underlined inside its piece",
       Lines({R"(\cf1 a = 1)", R"(e = zz = 0\cf0)"}),
       Lines({R"(\cf1 a = 1)", R"(\ulwave e = zz = 0[('zz' nicht definiert)]\ulnone \cf0)"}), {{"a", 1}, {"e", 0}}},
      {"an overwritten variable", Lines({R"(\cf1 a = 1)", R"(a = 2\cf0)"}),
       Lines({R"(\cf1 a = 1)", "\\ulwave a = 2[(a wird \\u252?berschrieben mit 2.00)]\\ulnone \\cf0"}), {{"a", 2}}},
      {"name = expression shows its error by the underline only", R"(\cf1 e = zz * 2\cf0)",
       R"(\cf1\ulwave e = zz * 2\ulnone \cf0)", {{"e", 0}}},
      {"the engineer's wavy underline goes", R"(\cf1\ulwave A = 5\ulnone\cf0)", R"(\cf1 A = 5\cf0)", {{"A", 5}}},
      {"a mark of a previous calculation goes when the error is gone",
       Lines({R"(\cf1 zz = 2)", R"(\ulwave e = zz + 1 = 1.00[('zz' nicht definiert)] [m]\ulnone \cf0)"}),
       Lines({R"(\cf1 zz = 2)", R"(e = zz + 1 = 3.00 [m]\cf0)"}), {{"e", 3}, {"zz", 2}}},
  };
  for (const Case& c : cases) Check(c);
}

// An argument of an "@" call is evaluated on its own: its warnings are the formula's error (the first error
// stays), so a check or function over an undefined name is not shown as a clean result.
TEST_F(FormulaCalculation, CallArgumentWarningsMarkTheFormula) {
  // An undefined argument counts as 0 in every call: checkmin(2;zz) checks against 0.00, and
  // druckeasb(zz;...) writes 0-schnittig. The argument's message goes in front of the call's own
  // mark.
  const Case cases[] = {
      {"checkmax over an undefined name", R"(\cf1 n = @checkmax(zz) = 0.00\cf0)",
       R"(\cf1\ulwave n = @checkmax(zz) = 0.00[('zz' nicht definiert)][<1.00]\ulnone \cf0)", {{"n", 0}}},
      {"checkmin with an undefined limit", R"(\cf1 n = @checkmin(2;zz) = 0.00\cf0)",
       R"(\cf1\ulwave n = @checkmin(2;zz) = 2.00[('zz' nicht definiert)][>0.00]\ulnone \cf0)", {{"n", 2}}},
      {"druckeas", R"(\cf1 as = @druckeas(zz;12) = 0.00\cf0)",
       "\\cf1\\ulwave as = @druckeas(zz;12) = 0.00[('zz' nicht definiert)][gew\\u228?hlt: 0 \\f1 \xc6\\f0  12]\\ulnone \\cf0",
       {{"as", 0}}},
      {"druckeasb", R"(\cf1 as = @druckeasb(zz;10;15) = 0.00\cf0)",
       "\\cf1\\ulwave as = @druckeasb(zz;10;15) = 0.00[('zz' nicht definiert)][0-schnittig, \\f1 \xc6\\f0  10 alle 15.0 cm]\\ulnone \\cf0",
       {{"as", 0}}},
      {"max and min", R"(\cf1 m = @max(1;zz) + @min(zz;3) = 0\cf0)",
       R"(\cf1\ulwave m = @max(1;zz) + @min(zz;3) = 1[('zz' nicht definiert)]\ulnone \cf0)", {{"m", 1}}},
      {"a user function's argument", R"(\cf1 u = @Twice(zz) = 0\cf0)",
       R"(\cf1\ulwave u = @Twice(zz) = 0[('zz' nicht definiert)]\ulnone \cf0)", {{"u", 0}}},
      {"an argument's fault other than an undefined name", R"(\cf1 u = @max(1/0;2) = 0\cf0)",
       R"(\cf1\ulwave u = @max(1/0;2) = 2[(Division durch Null.)]\ulnone \cf0)", {{"u", 2}}},
      {"the first error stays: an argument before a failing function",
       R"(\cf1 g = @max(zz) + @Fail(1) = 0\cf0)",
       R"(\cf1\ulwave g = @max(zz) + @Fail(1) = 0[('zz' nicht definiert)]\ulnone \cf0)", {{"g", 0}}},
      {"the first error stays: a failing function before an argument",
       R"(\cf1 g = @Fail(1) + @max(zz) = 0\cf0)",
       R"(\cf1\ulwave g = @Fail(1) + @max(zz) = 0[(kaputt \} \'5bx\'5d)]\ulnone \cf0)", {{"g", 0}}},
      {"name = expression shows it by the underline", R"(\cf1 n = @checkmax(zz)\cf0)",
       R"(\cf1\ulwave n = @checkmax(zz)[<1.00]\ulnone \cf0)", {{"n", 0}}},
  };
  for (const Case& c : cases) Check(c);

  // The settings decide whether the mark is shown.
  const std::string body = R"(\cf1 n = @checkmax(zz) = 0.00\cf0)";
  // With either bGenErrors or bUnknownVar at 0, the undefined-name mark and its underline are not
  // written, while the check's [<1.00] mark stays.
  const struct {
    const char* genErrors;
    const char* unknownVar;
    const char* after;
  } settings[] = {
      {"0", "1", R"(\cf1 n = @checkmax(zz) = 0.00[<1.00]\cf0)"},
      {"1", "0", R"(\cf1 n = @checkmax(zz) = 0.00[<1.00]\cf0)"},
  };
  for (const auto& c : settings) {
    SetQuvoSetting("bGenErrors", c.genErrors);
    SetQuvoSetting("bUnknownVar", c.unknownVar);
    EXPECT_EQ(Body(RunPass(Doc(body), m_session.Handle()).text), c.after) << c.genErrors << c.unknownVar;
  }
  // The settings are given nullptr after the loop, as every test here that changes them does at
  // its end.
  SetQuvoSetting("bGenErrors", nullptr);
  SetQuvoSetting("bUnknownVar", nullptr);
}

TEST_F(FormulaCalculation, MarkSettings) {
  // e's undefined-name mark needs both settings at 1, while f's division mark needs only
  // bGenErrors; with bUnknownVar at 0, f keeps its mark and e loses its.
  const std::string body = Lines({R"(\cf1 e = zz + 1 = 0.00)", R"(f = 1/0 = 0.00\cf0)"});
  const struct {
    const char* genErrors;
    const char* unknownVar;
    std::string after;
  } cases[] = {
      {"1", "1", Lines({R"(\cf1\ulwave e = zz + 1 = 1.00[('zz' nicht definiert)]\ulnone )",
                        R"(\ulwave f = 1/0 = 1.00[(Division durch Null.)]\ulnone \cf0)"})},
      {"0", "1", Lines({R"(\cf1 e = zz + 1 = 1.00)", R"(f = 1/0 = 1.00\cf0)"})},
      {"1", "0", Lines({R"(\cf1 e = zz + 1 = 1.00)", R"(\ulwave f = 1/0 = 1.00[(Division durch Null.)]\ulnone \cf0)"})},
  };
  for (const auto& c : cases) {
    SetQuvoSetting("bGenErrors", c.genErrors);
    SetQuvoSetting("bUnknownVar", c.unknownVar);
    EXPECT_EQ(Body(RunPass(Doc(body), m_session.Handle()).text), c.after) << c.genErrors << c.unknownVar;
  }
  SetQuvoSetting("bGenErrors", "1");
  SetQuvoSetting("bUnknownVar", "1");
  // With bVariableOverwritten at 0, the second a = 2 gets no overwrite mark although both other
  // settings are on.
  SetQuvoSetting("bVariableOverwritten", "0");
  EXPECT_EQ(Body(RunPass(Doc(Lines({R"(\cf1 a = 1)", R"(a = 2\cf0)"})), m_session.Handle()).text),
            Lines({R"(\cf1 a = 1)", R"(a = 2\cf0)"}));
  SetQuvoSetting("bGenErrors", nullptr);
  SetQuvoSetting("bUnknownVar", nullptr);
  SetQuvoSetting("bVariableOverwritten", nullptr);
}

TEST_F(FormulaCalculation, MarksDoNotPileUp) {
  // Errors, checks and text results calculated five times give the text of the first calculation.
  const std::string document = Doc(Lines({R"(\cf1 e = zz + 1 = 0.00)", R"(n = @checkmax(zz) = 0.00)",
                                          R"(b = @Braces(1) + @Fail(2) = 0)", R"(x = 2\cf0)"}));
  // Four more passes follow, each on the previous text; a mark written again next to its old copy
  // would make the text differ from once.
  const std::string once = RunPass(document, m_session.Handle()).text;
  std::string text = once;
  for (int i = 0; i < 4; ++i) text = RunPass(text, m_session.Handle()).text;
  EXPECT_EQ(text, once);
}

TEST_F(FormulaCalculation, NoFormulaRunsWithoutTheFormulaColor) {
  // Colour 1 is red: its runs are ordinary text and stay as they are.
  const std::string document =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 A = 5,00\\cf0\\par\r\n}";
  const enginetest::Pass pass = RunPass(document, m_session.Handle());
  // Compared as a whole because the document ends without kTrailer's final CR LF, so Body would
  // reject it.
  EXPECT_EQ(pass.text, document);
  EXPECT_TRUE(pass.variables.empty());
}

TEST_F(FormulaCalculation, SummaryCountsFormulasAndTheMarksOfTheirCalculation) {
  // Each body is calculated by RunPass first, so the counts are those of the written text;
  // HoldsFormula must agree with whether any formula was counted.
  const struct {
    const char* rule;
    std::string body;
    int formulas, errorMarks, unmetChecks;
  } cases[] = {
      {"clean formulas of every kind", Lines({R"(\cf1 A = 5)", "b = A * 2 = 0", "A + b == 0.0", R"(c = A * b\cf0)"}), 4, 0, 0},
      {"an error with a result shows its message", R"(\cf1 e = zz + 1 = 0.00 [m]\cf0)", 1, 1, 0},
      {"an error without a result shows the underline only", R"(\cf1 e = zz * 2\cf0)", 1, 1, 0},
      {"a script error", R"(\cf1 f = @Fail(1) = 0\cf0)", 1, 1, 0},
      {"checks met and not met", Lines({R"(\cf1 n = @checkmax(1.004) = 0.00)", R"(m = @checkmin(0.5) = 0.00\cf0)"}), 2, 0, 1},
      {"an unmet check beside an error", Lines({R"(\cf1 n = @checkmax(2) = 0.00)", R"(e = zz = 0\cf0)"}), 2, 1, 1},
      {"the engineer's wavy underline is no error mark", R"(\cf1\ulwave A = 5\ulnone\cf0)", 1, 0, 0},
      {"an underline turned on before a formula shows on it", R"(\ulwave x \cf1 A = 5\cf0)", 1, 1, 0},
      {"\\ulnone turns the underline off", R"(\ulwave x\ulnone  \cf1 A = 5\cf0)", 1, 0, 0},
      {"\\ulwave0 turns it off", R"(\ulwave x\ulwave0  \cf1 A = 5\cf0)", 1, 0, 0},
      {"\\ul0 turns it off", R"(\ulwave x\ul0  \cf1 A = 5\cf0)", 1, 0, 0},
      {"\\plain turns it off", R"(\ulwave x\plain  \cf1 A = 5\cf0)", 1, 0, 0},
      {"an escaped backslash is no switch", R"(\ulwave x \\ulnone \cf1 A = 5\cf0)", 1, 1, 0},
      {"a longer word is no switch", R"(\ulwave x\ulnonex  \cf1 A = 5\cf0)", 1, 1, 0},
      {"\\ul turns no underline off", R"(\ulwave x\ul  \cf1 A = 5\cf0)", 1, 1, 0},
      {"coloured numbers and words are no formulas", Lines({R"(\cf1 5,5)", R"(siehe oben\cf0)"}), 0, 0, 0},
  };
  for (const auto& c : cases) {
    CRtfChunkBuffer buffer;
    enginetest::Fill(buffer, RunPass(Doc(c.body), m_session.Handle()).text);
    const FormulaSummary summary = SummariseFormulas(buffer, enginetest::kColor);
    EXPECT_EQ(summary.formulas, c.formulas) << c.rule;
    EXPECT_EQ(summary.errorMarks, c.errorMarks) << c.rule;
    EXPECT_EQ(summary.unmetChecks, c.unmetChecks) << c.rule;
    EXPECT_EQ(HoldsFormula(buffer, enginetest::kColor), c.formulas > 0) << c.rule;
  }
  // Without the formula colour in the colour table nothing counts.
  CRtfChunkBuffer red;
  enginetest::Fill(red, "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 A = 5\\cf0\\par\r\n}");
  EXPECT_EQ(SummariseFormulas(red, enginetest::kColor).formulas, 0);
  EXPECT_FALSE(HoldsFormula(red, enginetest::kColor));
}

TEST_F(FormulaCalculation, TheCountingPassCountsWhatItsTextShows) {
  // The counts of the pass are those of its written text read again (SummariseFormulas).
  const struct {
    const char* rule;
    std::string body;
  } cases[] = {
      {"clean formulas of every kind", Lines({R"(\cf1 A = 5)", "b = A * 2 = 0", "A + b == 0.0", R"(c = A * b\cf0)"})},
      {"errors with and without a result", Lines({R"(\cf1 e = zz + 1 = 0.00 [m])", R"(f = zz * 2\cf0)"})},
      {"checks met and not met", Lines({R"(\cf1 n = @checkmax(1.004) = 0.00)", R"(m = @checkmin(0.5) = 0.00\cf0)"})},
      {"an underline the text before a formula leaves on", R"(\ulwave Last: \cf1 A = 5 = 0.00\cf0\ulnone)"},
      {"an engineer's underline over two formulas goes with their calculation", Lines({R"(\cf1\ulwave A = 5)", R"(b = 2\ulnone\cf0)"})},
      {"an error mark of an earlier calculation goes", R"(\cf1\ulwave A = 5 = 0.00[(alt)]\ulnone\par b = A = 0\cf0)"},
      {"an error mark of an earlier calculation stays", R"(\cf1\ulwave e = zz = 0.00[(alt)]\ulnone\cf0)"},
      {"a cut formula", R"(\cf1 A = 5 \'b2 3 = 0.00\cf0)"},
      {"text results and script errors full of RTF", R"(\cf1 t = @Braces(1) + @Fail(2) = 0\cf0)"},
      {"a number in place of a placeholder", R"(\cf1 A = 5 * 2 = #.##\cf0)"},
      {"a placeholder that a number would not leave a result field", R"(\cf1 A = zz = # m#\cf0)"},
      {"a result too long to be read back", R"(\cf1 1e300 = 0\cf0)"},
  };
  for (const auto& c : cases) {
    CRtfChunkBuffer buffer;
    enginetest::Fill(buffer, Doc(c.body));
    COrvanParser scope;
    // Unlike the fixed counts above, each case here only compares the counting pass with its own
    // written text read again, so an edge case cannot pass by luck.
    const std::optional<FormulaSummary> counted =
        RunCountingPass(buffer, enginetest::kColor, m_session.Handle(), scope);
    ASSERT_TRUE(counted.has_value()) << c.rule;
    const FormulaSummary read = SummariseFormulas(buffer, enginetest::kColor);
    EXPECT_EQ(counted->formulas, read.formulas) << c.rule;
    EXPECT_EQ(counted->errorMarks, read.errorMarks) << c.rule;
    EXPECT_EQ(counted->unmetChecks, read.unmetChecks) << c.rule;
  }
}

}  // namespace
