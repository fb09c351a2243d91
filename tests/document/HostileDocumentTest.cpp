// Documents that break the rules: the pass ends, writes only inside the text and calculates the same again.
#include <gtest/gtest.h>

#include <string>

#include "document/detail/RtfText.h"
#include "tests/document/EngineRoundTrip.h"
#include "tests/document/EngineTestSupport.h"

using enginetest::Body;
using enginetest::Doc;
using enginetest::kHeader;
using enginetest::RunPass;
using enginetest::ScriptSession;

namespace {

// A document part before and after its first calculation, and the rule the row pins.
struct RuleCase {
  const char* rule;
  const char* before;
  const char* after;
};

class HostileDocument : public testing::Test {
 protected:
  // Calculates twice; the second pass must change nothing.
  enginetest::Pass Calculate(const std::string& document) {
    enginetest::Pass first = RunPass(document, m_session.Handle());
    EXPECT_EQ(RunPass(first.text, m_session.Handle()).text, first.text);
    return first;
  }

  // Calculates three times and returns the first text; the second and third calculations must change
  // nothing.
  std::string CalculateThrice(const std::string& document, const std::string& rule) {
    const std::string first = RunPass(document, m_session.Handle()).text;
    const std::string second = RunPass(first, m_session.Handle()).text;
    EXPECT_EQ(second, first) << rule;
    EXPECT_EQ(RunPass(second, m_session.Handle()).text, second) << rule;
    return first;
  }

  ScriptSession m_session;
  // These documents break the formula engine's own reading of RTF text; the rich-text engine reads them as
  // RTF and writes them otherwise.
  enginetest::DirectOnly m_directOnly;
};

TEST_F(HostileDocument, BrokenHeadersAndBraces) {
  const struct {
    const char* what;
    std::string document;
    std::string after;
  } cases[] = {
      {"unbalanced braces", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1{{ Symbol;}{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 A = 5,00",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1{{ Symbol;}{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 A = 5.00"},
      // Without ";" the only colour is entry 0: "\cf0" runs are formulas.
      {"a colour table without \";\"", "{\\rtf1{\\colortbl\\red7\\green13\\blue255}\\cf0 A = 5,00\\cf1 B = 2,0",
       "{\\rtf1{\\colortbl\\red7\\green13\\blue255}\\cf0 A = 5.00\\cf1 B = 2,0"},
      {"a font table without end", "{\\rtf1{\\colortbl ;\\red7\\green13\\blue255;}{\\fonttbl{\\f0 A;\\cf1 x = 1,0",
       "{\\rtf1{\\colortbl ;\\red7\\green13\\blue255;}{\\fonttbl{\\f0 A;\\cf1 x = 1.0"},
      {"\"\\cf\" at the end", std::string(kHeader) + "\\cf1 A = 5,00\\cf", std::string(kHeader) + "\\cf1 A = 5.00\\cf"},
      {"only a colour word", std::string(kHeader) + "\\cf1", std::string(kHeader) + "\\cf1"},
      {"a lone backslash at the end", std::string(kHeader) + "\\cf1 A = q\\", std::string(kHeader) + "\\cf1\\ulwave A = q\\ulnone \\"},
  };
  for (const auto& c : cases) EXPECT_EQ(Calculate(c.document).text, c.after) << c.what;
}

TEST_F(HostileDocument, LongFormulas) {
  // 255 characters of plain text are a formula, 256 are not; a formula of 1 MB stays as it is.
  const std::string blanks(247, ' ');
  EXPECT_EQ(Body(Calculate(Doc("\\cf1 x = 1,00" + blanks + "\\cf0")).text), "\\cf1 x = 1.00" + blanks + "\\cf0");
  EXPECT_EQ(Body(Calculate(Doc("\\cf1 x = 1,00 " + blanks + "\\cf0")).text), "\\cf1 x = 1,00 " + blanks + "\\cf0");
  const std::string huge = "x = " + std::string(1 << 20, '1') + " = 0";
  const enginetest::Pass pass = Calculate(Doc("\\cf1 " + huge + "\\cf0"));
  EXPECT_EQ(Body(pass.text), "\\cf1 " + huge + "\\cf0");
  EXPECT_TRUE(pass.variables.empty());
}

TEST_F(HostileDocument, ManyFormulaRuns) {
  std::string body;
  for (int i = 0; i < 100000; ++i) body += "\\cf1 x" + std::to_string(i) + " = " + std::to_string(i) + ",0\\cf0 ";
  const enginetest::Pass pass = Calculate(Doc(body));
  EXPECT_EQ(pass.formulas.GetSize(), 100000);
  EXPECT_EQ(pass.variables.size(), 100000u);
  EXPECT_EQ(pass.variables.at("x99999"), 99999);
  EXPECT_NE(pass.text.find("\\cf1 x99999 = 99999.0\\cf0 "), std::string::npos);
}

}  // namespace

// An error mark of an earlier calculation with digits behind it stands inside the result's plain text
// ("0[(...)]1" reads "01"): the result reaches over it, and the text settles after one calculation.
TEST_F(HostileDocument, ResultSplitByAnOldMarkSettles) {
  const RuleCase cases[] = {
      {"the mark between the result's characters goes with the result",
       "\\cf1 b =@Fail(1) 0\\ulwave = #.[(  \\\\)]1\\cf0",
       "\\cf1\\ulwave b =@Fail(1) 0= 0[(kaputt \\} \\'5bx\\'5d)]\\ulnone \\cf0"},
      {"a mark whose message ends in an escape is passed over whole, as the scan reads it",
       "\\cf1 c = 1 + 1 = #.[(  \\\\u-39\\'74)]1\\cf0", "\\cf1 c = 1 + 1 = 2\\cf0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Body(CalculateThrice(Doc(c.before), c.rule)), c.after) << c.rule;
  }
}

// What a calculation writes for a value beyond the double range ("inf", "-inf") is a result: the next
// calculation finds the formula again, defines its name and writes the same.
TEST_F(HostileDocument, ResultsBeyondTheDoubleRangeAreFoundAgain) {
  const std::string first = RunPass(Doc("\\cf1 h = 0 - 10^400\\cf0  \\cf1 b = h = 0.00\\cf0  \\cf1 2*b = 0\\cf0  "
                                        "\\cf1 c = b + 1 = 0\\cf0  \\cf1 b = 3\\cf0"),
                                    m_session.Handle())
                                .text;
  EXPECT_EQ(Body(first), "\\cf1 h = 0 - 10^400\\cf0  \\cf1 b = h = -inf\\cf0  \\cf1 2*b = -inf\\cf0  "
                         "\\cf1 c = b + 1 = -inf\\cf0  \\cf1\\ulwave b = 3[(b wird \\u252?berschrieben mit 3.00)]\\ulnone \\cf0");
  EXPECT_EQ(RunPass(first, m_session.Handle()).text, first);
}

// An underline word that a character other than a delimiter follows swallows that character in the plain
// text; it stays, so the character does not turn into formula text on the next calculation. What it swallows
// of an expression cuts the formula.
TEST_F(HostileDocument, UnderlineWordGluedToTextStays) {
  const enginetest::Pass pass = Calculate(Doc("\\cf1 h=,\\ulnone.\\cf0"));
  EXPECT_EQ(Body(pass.text), "\\cf1\\ulwave h=,[(Unerlaubtes Zeichen ('.'))]\\ulnone.\\ulnone\\cf0");
  EXPECT_EQ(Body(Calculate(Doc("\\cf1 h=,\\ulwave: = 2\\cf0")).text),
            "\\cf1 h=,\\ulwave: = 2[(Unerlaubtes Zeichen (':'))]\\ulnone \\cf0");
}

// An underline word with its blank is no text: removing it leaves the plain text as it was (a blank left
// behind would split the result "##" into "#" and "#"), and a result that control words split is found
// whole. An input value the evaluator cannot read stays as it is, marked.
TEST_F(HostileDocument, ResultsSplitByUnderlineWordsSettle) {
  const struct {
    const char* before;
    const char* settled;
  } cases[] = {
      {"\\cf1 b=.#\\ulwave #\\cf0", "\\cf1\\ulwave b=.##[(Fehlerhaftes Zahlenformat: '0.0.0.')]\\ulnone \\cf0"},
      {"\\cf1 b=##\\ulwave #\\cf0", "\\cf1\\ulwave b=###[(Fehlerhaftes Zahlenformat: '0.0.0.')]\\ulnone \\cf0"},
      {"\\cf1\r\nh=#\\ulwave 5\\cf0", "\\cf1\r\nh=0.50\\cf0"},
      {"\\cf1 h = 1\\ulwave 2 = 0\\cf0", "\\cf1 h = 12 = 12\\cf0"},
      {"\\cf1\\ulwave h = 2\\ulnone \\cf0", "\\cf1 h = 2\\cf0"},
      {"\\cf1  h=# .\\cf0", "\\cf1\\ulwave  h=#[(Unerlaubtes Zeichen ('.'))] .\\ulnone \\cf0"},  // the blank stays text
      // A letter behind the colour word belongs to its control run: the underline goes at the run's end.
      {"\\cf1 b=3\\cf1l b=#\\cf0", "\\cf1 b=3\\cf1l\\ulwave b=0.00[(b wird \\u252?berschrieben mit 0.00)]\\ulnone \\cf0"},
      // The first ".#" is the result, not the later one, which cuts the formula: its text stays as written.
      {"\\cf1 b=.\\ # .#\\cf0", "\\cf1\\ulwave b=.\\ #[(Unerlaubtes Zeichen ('.'))] .#\\ulnone \\cf0"},
  };
  for (const auto& c : cases) {
    const std::string first = RunPass(Doc(c.before), m_session.Handle()).text;
    const std::string second = RunPass(first, m_session.Handle()).text;
    EXPECT_EQ(Body(second), c.settled) << c.before;
    EXPECT_EQ(RunPass(second, m_session.Handle()).text, second) << c.before;
  }
}

// The underline's end goes before a dangling backslash at the end of the text, inside the control run of "\#":
// there it goes without its blank, and the next calculation takes out exactly what it put in.
TEST_F(HostileDocument, UnderlineEndInsideAControlRunSettles) {
  const std::string first = RunPass(std::string(kHeader) + "\\cf1\r\nA=#r\\#\\", m_session.Handle()).text;
  const std::string second = RunPass(first, m_session.Handle()).text;
  EXPECT_EQ(second.substr(kHeader.size()), "\\cf1\\ulwave\r\nA=#[(Unerlaubtes Zeichen ('r'))]r\\#\\ulnone\\");
  EXPECT_EQ(RunPass(second, m_session.Handle()).text, second);
}

// The engine's own marks, and only they, are found again: the next calculation changes nothing.
TEST_F(HostileDocument, EngineMarksAreFoundAgainAndNothingElse) {
  const RuleCase cases[] = {
      {"\"[(\" inside a control word is no error mark (nothing up to a \")]\" goes, no letter joins the backslash)",
       "\\cf1 x \\[(y )]b + 1 = 0\\cf0", "\\cf1\\ulwave x \\[(y )]b + 1 = 0[(Unerlaubtes Zeichen ('('))]\\ulnone \\cf0"},
      {"\"[(\" inside a bracketed part is no error mark", "\\cf1 s = [a [(b)] c] 2 = 0\\cf0",
       "\\cf1\\ulwave s = [a [(b)] c] 2 = 0[(Unerlaubtes Zeichen ('\\'5d'))]\\ulnone \\cf0"},
      {"\"[(\" whose message no calculation writes (a lone backslash before \")]\") is no error mark",
       "\\cf1 b =@.[(  \\)]1\\cf0", "\\cf1\\ulwave b =@.[(  \\)]1\\ulnone\\cf0"},
      {"a paragraph end inside a bracketed part cuts the formula there; the underline word glued to it is the "
       "next formula's",
       "\\cf1 h = s = 0 [m\\par\\ulwave\nh = -1\\cf0",
       "\\cf1\\ulwave h = s = 0[('s' nicht definiert)] [m\\ulnone \\par\\ulwave\nh = -1[(h wird \\u252?berschrieben mit "
       "-1.00)]\\ulnone \\cf0"},
      {"a check mark replaces the last bracketed part, never the error mark behind the result",
       "\\cf1 n = @checkmax(1;4) + q [] = 0\\cf0",
       "\\cf1\\ulwave n = @checkmax(1;4) + q [<4] = 1[('q' nicht definiert)]\\ulnone \\cf0"},
      {"a bracketed part that a control word leaves open runs to the end, and the check mark replaces it all",
       "\\cf1 n=@checkmax(s))[\\]=.\\cf0", "\\cf1\\ulwave n=@checkmax(s))[<1.00]\\ulnone \\cf0"},
      {"a mark appended behind an open control word starts outside it", "\\cf1 u = @Ok(2)\\x",
       "\\cf1 u = @Ok(2)\\x [ok]"},
      {"the underline before an escaped backslash keeps its blank (the pair stays text)",
       "\\cf1 \\par\r\n\\\\ q = z = 0\\cf0",
       "\\cf1 \\par\r\n\\ulwave \\\\ q = z = 0[('z' nicht definiert)]\\ulnone \\cf0"},
      {"a paragraph end with CR alone ends the formula; an underline word at the next one's start goes with its LF",
       "\\cf1 h = 3\\par\r\\ulwave\nq = 0\\cf0", "\\cf1 h = 3\\par\rq = 0\\cf0"},
      {"an underline word between a paragraph word and its CR LF goes",
       "\\cf1 h = 3\\par\\ulwave\r\nq = 0\\cf0", "\\cf1 h = 3\\par\r\nq = 0\\cf0"},
      {"an underline word at a formula's start goes with the CR LF that ends its run",
       "\\cf1 h = 3\\par \\ulwave\r\nq = 0\\cf0", "\\cf1 h = 3\\par q = 0\\cf0"},
      {"an underline word between \"[(\" and \")]\" stays: taken out, it would leave an error mark",
       "\\cf1 x = 1 = 0[(\\ulwave\\\\)]\\cf0", "\\cf1 x = 1 = 1[(\\ulwave\\\\)]\\cf0"},
      {"... also behind a unit", "\\cf1 x = 2 [(\\ulwave\\\\)]\\cf0", "\\cf1 x = 2 [(\\ulwave\\\\)]\\cf0"},
      {"an underline word with a sign inside an old result is none the calculation wrote: it stays, behind the result",
       "\\cf1 h = 1/0 = 1\\b\\ulwave- 2\\cf0", "\\cf1 h = 1/0 = 1[(Division durch Null.)]\\b\\ulwave- \\ulnone \\cf0"},
      {"an underline word that begins a run stays before an escaped backslash of the run (it would become text)",
       "\\cf1 x = 1/0 = 0\\ulnone\\\\y\\cf0", "\\cf1\\ulwave x = 1/0 = 1[(Division durch Null.)]\\ulnone\\\\y\\ulnone\\cf0"},
      {"an underline word that cuts a \\uN character's fallback short stays: its number would take the digits",
       "\\cf1 x = 2\\u890\\ulnone 00\\cf0", "\\cf1\\ulwave x = 2\\u890\\ulnone 00\\ulnone \\cf0"},
      {"an escaped backslash among an old result's control words stays with them",
       "\\cf1 h = 1/0 = 1\\b\\\\x 2\\cf0", "\\cf1\\ulwave h = 1/0 = 1[(Division durch Null.)]\\b\\\\x \\ulnone \\cf0"},
      {"... also behind a lone surrogate, whose fallback is read all the same",
       "\\cf1 n = x\\u-10179\\ulwave ?\\u-8704?h = 0,5\\cf0",
       "\\cf1 n = x\\u-10179\\ulwave ?\\u-8704?h = 0,5[(Unerlaubtes Zeichen ('?'))]\\ulnone \\cf0"},
      {"the underline goes at the end of a colour word's run that a \"-\" goes on (it would become the word's sign)",
       "\\cf1-x = 2\\cf0", "\\cf1-x\\ulwave = 2[(Unerlaubtes Zeichen ('-'))]\\ulnone \\cf0"},
      {"two underline words that make a run go with its blank (their blank would become text)",
       "\\cf1 b = 3\\par\r\nh\\ulwave\\ulwave \\fcf1 b = \\ar b = 3\\cf0",
       "\\cf1 b = 3\\par\r\nh\\fcf1 b = \\ar b = 3\\cf0"},
      {"\"\\\\ulnone\" behind an escaped backslash in a control run is text, no underline word (it cuts the formula)",
       "\\cf1 x = 2\\b\\\\ulnone = 0\\cf0",
       "\\cf1\\ulwave x = 2\\b\\\\ulnone = 0[(Unerlaubtes Zeichen ('\\\\'))]\\ulnone \\cf0"},
      {"the underline at the end of a colour word's run goes before an unpaired backslash, which would escape it",
       "\\cf1=\\\\\\ x = 2\\'b7\\cf0",
       "\\cf1=\\\\\\ulwave\\ x = 2[(Unerlaubtes Zeichen ('\\u183?'))]\\'b7\\ulnone\\cf0"},
      {"a \\uN character among an old result's words goes behind the new result without a blank (it would be text)",
       "\\cf1 b = 3\\p = 3\\p?\\u-8704?5\x01\\par\r\nb = 3\\cf0",
       "\\cf1 b = 3\\p = 3\\p? \\u-8704?\x01\\par\r\nb = 3\\cf0"},
      {"a bracketed part inside a result's number is no unit: what follows it cuts the formula",
       "\\cf1 h = 0,3[x]3\\'bb5\\cf0", "\\cf1\\ulwave h = 0,3[x]3[(Unerlaubtes Zeichen ('\\u187?'))]\\'bb5\\ulnone\\cf0"},
      {"every error mark goes where none stands behind a result (one a calculation would change the text each time)",
       "\\cf1 x = 2 [(a)] * [(b)] 3\\cf0", "\\cf1 x = 2  *  3\\cf0"},
      {"a font switch inside a bracketed part of an old result stays, behind the new result",
       "\\cf1 a = 1[\\f1 x]2\\par\r\nb = a = 0\\f0\\cf0",
       "\\cf1 a = 12\\f1 \\par\r\n\\ulwave b = a = 0[('alpha' nicht definiert)]\\f0\\ulnone\\cf0"},
      {"a formula behind a paragraph end's delimiting blank is marked, and found again",
       "\\cf1 a = 1\\par b = z = 0\\cf0", "\\cf1 a = 1\\par \\ulwave b = z = 0[('z' nicht definiert)]\\ulnone \\cf0"},
      {"... and one without a result, its underline's end before the next paragraph end",
       "\\cf1 a = 1\\par b = z\\par c = 2\\cf0", "\\cf1 a = 1\\par \\ulwave b = z\\ulnone \\par c = 2\\cf0"},
      {"a formula behind a paragraph end that another control word follows is marked, and found again",
       "\\cf1 a = 1\\par\\pard b = z = 0\\cf0",
       "\\cf1 a = 1\\par\\ulwave\\pard b = z = 0[('z' nicht definiert)]\\ulnone \\cf0"},
      {"a font switch inside an old result stays, behind the new result",
       "\\cf1 a = 1\\f1 2\\par\r\nb = a = 0\\f0\\cf0",
       "\\cf1 a = 12\\f1 \\par\r\n\\ulwave b = a = 0[('alpha' nicht definiert)]\\f0\\ulnone\\cf0"},
  };
  for (const auto& c : cases) {
    const std::string first = RunPass(Doc(c.before), m_session.Handle()).text;
    EXPECT_EQ(Body(first), c.after) << c.rule;
    EXPECT_EQ(RunPass(first, m_session.Handle()).text, first) << c.rule;
  }
}

// An underline word that splits a summation marker ("/*S\\ulwave +*/") stays: taken out, it would make a
// marker the first calculation did not read, and the sums would change the next time.
TEST_F(HostileDocument, AnUnderlineWordSplittingASummationMarkerStays) {
  const std::string first =
      RunPass(Doc("\\cf1 a = 1\\cf0  \\cf1 b = 2/*S\\ulwave +*/\\cf0  \\cf1 c = 3\\cf0 /*S-*/ \\cf1 s = SUMME = 0\\cf0"),
              m_session.Handle())
          .text;
  EXPECT_EQ(Body(first),
            "\\cf1 a = 1\\cf0  \\cf1 b = 2/*S\\ulwave +*/\\ulnone \\cf0  \\cf1 c = 3\\cf0 /*S-*/ \\cf1 s = SUMME = 0\\cf0");
  const std::string second = RunPass(first, m_session.Handle()).text;
  EXPECT_EQ(second, first);
}

// A function's mark replaces a bracketed part of the formula; what of that part the scan reads for the text
// behind it stays, so the next calculation reads the document as this one did.
TEST_F(HostileDocument, FunctionMarksLeaveTheTextBehindThemAsItWasRead) {
  const RuleCase cases[] = {
      {"the font switches of an unclosed bracketed part stay inside the mark: the Symbol run goes on",
       "\\cf1 x = @checkmax(1) = 0 [m\\f1\\cf0  \\cf1 b = 2\\cf0\\f0  \\cf1 c = beta = 0\\cf0",
       "\\cf1 x = @checkmax(1) = 1 [<1\\f1 ]\\cf0  \\cf1 b = 2\\cf0\\f0  \\cf1 c = beta = 2\\cf0"},
      {"the font switches of a closed bracketed part stay too",
       "\\cf1 x = @checkmin(2) = 0 [\\f1 m]\\cf0  \\cf1 b = 2\\cf0\\f0  \\cf1 c = beta = 0\\cf0",
       "\\cf1 x = @checkmin(2) = 2 [>1\\f1 ]\\cf0  \\cf1 b = 2\\cf0\\f0  \\cf1 c = beta = 2\\cf0"},
      {"summation markers stay inside the mark: the range still opens there",
       "\\cf1 x = @checkmax(1) = 0 [/*S+*/]\\cf0 \\cf1 a = 1\\cf0 /*S-*/ \\cf1 s = SUMME = 0\\cf0",
       "\\cf1 x = @checkmax(1) = 1 [<1/*S+*/]\\cf0 \\cf1 a = 1\\cf0 /*S-*/ \\cf1 s = SUMME = 1\\cf0"},
      {"a reinforcement mark inside a Symbol run switches back to the Symbol font behind its own switches",
       "\\cf1 beta = 5\\cf0  \\cf1 as = @druckeas(3;12) = 0.00 \\f1 [cm2]\\cf0 \\cf1 c = b = 0\\cf0",
       "\\cf1 beta = 5\\cf0  \\cf1 as = @druckeas(3;12) = 3.39 \\f1 [gew\\u228?hlt: 3 \\f1 \xc6\\f0  12\\f1 ]\\cf0 "
       "\\cf1 c = b = 5\\cf0"},
      {"a reinforcement mark ends in the font the part ended in, also behind a switch to a font the table lacks",
       "\\cf1 beta = 5\\cf0  \\cf1 as = @druckeas(3;12) = 0.00 \\f1 [m\\f10 ]\\cf0 \\cf1 c = b = 0\\cf0",
       "\\cf1 beta = 5\\cf0  \\cf1 as = @druckeas(3;12) = 3.39 \\f1 [gew\\u228?hlt: 3 \\f1 \xc6\\f0  12\\f10\\f1 ]\\cf0 "
       "\\cf1 c = b = 5\\cf0"},
      {"two reinforcement marks in turn inside a Symbol run: the second keeps what the first wrote",
       "\\cf1 beta = 5\\cf0  \\cf1 as = @druckeas(3;12) + @druckeasb(2;10;15) = 0.00 \\f1 [cm2]\\cf0 \\cf1 c = b = 0\\cf0",
       "\\cf1 beta = 5\\cf0  \\cf1 as = @druckeas(3;12) + @druckeasb(2;10;15) = 13.86 \\f1 [2-schnittig, \\f1 \xc6\\f0  10 alle "
       "15.0 cm\\f1 ]\\cf0 \\cf1 c = b = 5\\cf0"},
      {"the braces of a part that ends a group stay behind the mark: the document's groups stay as they were",
       "{\\cf1 x = @checkmax(1) = 0 [m}\\cf0  text", "{\\cf1 x = @checkmax(1) = 1 [<1}]\\cf0  text"},
      {"a reinforcement mark appended behind a switch to the Symbol font that ends the formula switches back to it",
       "\\cf1 beta = 5\\cf0  \\cf1 as = @druckeas(3;12) = 0.00 \\f1\\cf0 \\cf1 c = b = 0\\cf0",
       "\\cf1 beta = 5\\cf0  \\cf1 as = @druckeas(3;12) = 3.39 \\f1 [gew\\u228?hlt: 3 \\f1 \xc6\\f0  12\\f1 ]\\cf0 "
       "\\cf1 c = b = 5\\cf0"},
      {"a reinforcement mark keeps the switches of the part behind its own, and only those",
       "\\cf1 as = @druckeas(3;12) = 0.00 [\\f1 a\\f0 b]\\cf0",
       "\\cf1 as = @druckeas(3;12) = 3.39 [gew\\u228?hlt: 3 \\f1 \xc6\\f0  12]\\cf0"},
      {"a check mark in place of a reinforcement mark keeps its switches",
       "\\cf1 as = @druckeas(3;12) + @checkmax(1) = 0.00 [cm2]\\cf0",
       "\\cf1 as = @druckeas(3;12) + @checkmax(1) = 4.39 [<1.00\\f1\\f0 ]\\cf0"},
      {"a text mark that ends in an escape ends it with an empty group: the text behind the mark stays text",
       "\\cf1 b = @Braces(1) [m] + 1 = 0\\cf0",
       "\\cf1 b = @Braces(1) [a\\}b\\{\\'5bc\\'5d\\'2a\\'24{}] + 1 = 2\\cf0"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Body(CalculateThrice(Doc(c.before), c.rule)), c.after) << c.rule;
  }
}

// An old message that ends in an escape ("\'2a" before ")]") goes before the underline words: read by the
// plain-text rules its escape would run on into the underline's end, which then would lose its blank.
TEST_F(HostileDocument, UnderlineEndBehindAMessageEndingInAnEscapeSettles) {
  const std::string first = RunPass(std::string(kHeader) + "\\cf1 x = 2 * * 1 = 0%\\", m_session.Handle()).text;
  EXPECT_EQ(first.substr(kHeader.size()), "\\cf1\\ulwave x = 2 * * 1 = 2[(Unerwartetes Symbol: \\'2a)]%\\ulnone \\");
  EXPECT_EQ(RunPass(first, m_session.Handle()).text, first);
}

// A formula run inside the colour table is no formula: calculating it would rewrite the table the scan reads
// (a ";" of a mark would add an entry and move the formula colour to another number). A mark's text writes no
// ";" either.
TEST_F(HostileDocument, AFormulaRunInsideTheColourTableIsNone) {
  const std::string text = "{\\rtf1{\\colortbl\\cf1 b = 3\\paq;\\red7\\green13\\blue255;}\\cf1 c = 2 = 0\\par}";
  const std::string first = enginetest::RunDirectPass(text, m_session.Handle()).text;
  EXPECT_EQ(first, "{\\rtf1{\\colortbl\\cf1 b = 3\\paq;\\red7\\green13\\blue255;}\\cf1 c = 2 = 2\\par}");
  EXPECT_EQ(enginetest::RunDirectPass(first, m_session.Handle()).text, first);
  EXPECT_EQ(rtfengine::EscapeMarkText("a;b[c]"), "a\\'3bb\\'5bc\\'5d");
}

// A formula run that runs into the font table ends before it: the mark of a check, written in place of the
// formula's last bracketed part, which a brace left open lets reach into the table, would take the table away.
TEST_F(HostileDocument, AFormulaRunEndsBeforeAFontTableItRunsInto) {
  const std::string text = "{\\rtf1{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 n = @checkmax(2) = 0 [m "
                           "{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\cf0 Text\\par}";
  const std::string first = enginetest::RunDirectPass(text, m_session.Handle()).text;
  EXPECT_EQ(first, "{\\rtf1{\\colortbl ;\\red7\\green13\\blue255;}\\cf1 n = @checkmax(2) = 2 [<1 Nicht erf\\u252?llt!]"
                   "{\\fonttbl{\\f0 Arial;}{\\f1 Symbol;}}\\cf0 Text\\par}");
  EXPECT_EQ(enginetest::RunDirectPass(first, m_session.Handle()).text, first);
}

// A formula at the very end of a text whose final "}" is missing: the first calculation writes its result
// and marks, and every later one changes nothing.
TEST_F(HostileDocument, AFormulaAtTheEndOfATextWithoutItsClosingBraceSettles) {
  const struct {
    const char* end;
    const char* calculated;
  } cases[] = {
      {"\\cf1 x = 1 + 1 = 0", "\\cf1 x = 1 + 1 = 2"},
      {"\\cf1 x = 1 + 1 = 2.00", "\\cf1 x = 1 + 1 = 2.00"},
      {"\\cf1 x = y = 0[('y' nicht definiert)]", "\\cf1\\ulwave x = y = 0[('y' nicht definiert)]\\ulnone "},
      {"\\cf1\\ulwave x = y = 0[('y' nicht definiert)]\\ulnone ",
       "\\cf1\\ulwave x = y = 0[('y' nicht definiert)]\\ulnone "},
      {"\\cf1 x = y = 0\\par", "\\cf1\\ulwave x = y = 0[('y' nicht definiert)]\\ulnone \\par"},
      {"\\cf1 x = 1 + 1 = 0\\par\r\n", "\\cf1 x = 1 + 1 = 2\\par\r\n"},
      {"\\cf1 x = 1 + 1 = 0\\cf0  text", "\\cf1 x = 1 + 1 = 2\\cf0  text"},
      {"\\cf1 x = @Fail(1) = 0", "\\cf1\\ulwave x = @Fail(1) = 0[(kaputt \\} \\'5bx\\'5d)]\\ulnone "},
      {"\\cf1 x = @checkmax(1) = 0 [m", "\\cf1 x = @checkmax(1) = 1 [<1]"},
      {"\\cf1 x = 1 + 1 = #.##\\", "\\cf1 x = 1 + 1 = 2.00\\"},
      {"\\cf1 M = 3*\\u964\\u964\\", "\\cf1\\ulwave M = 3*\\u964\\u964\\ulnone \\"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CalculateThrice(std::string(kHeader) + c.end, c.end).substr(kHeader.size()), c.calculated) << c.end;
  }
}
