// Sessions, the library behind the PEXA_ functions, and the protocols read back by a real RTF reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PexaTestSupport.h"
#include "tests/support/TempDir.h"
#include "tests/support/Unrtf.h"

namespace {

using pexatest::Session;

// Drives the PEXA_ functions through pexatest::Session and checks three things: sessions, the
// library that can be swapped out, and the RTF protocol files. The first test opens two sessions
// on different norms and shows that their group counts and results stay separate. It also shows
// that closed, negative, zero or arbitrary ids make every call return a neutral value without
// disturbing the open sessions. A second test swaps in a scripted ILibrary, calls through it, then
// puts the returned library back. The protocol tests compute combinations, write factor and rule
// protocols into a temporary folder, check the raw RTF, and read it back as text with unrtf.
TEST(PexaSessions, AreIndependentAndUnknownOnesAreHarmless) {
  Session a("EC_NAD"), b("DIN 18800");
  // Session converts to its int id; two distinct ids are the precondition for every independence
  // check that follows.
  ASSERT_NE(static_cast<int>(a), static_cast<int>(b));
  // The group count depends on the norm given to the constructor: 7 for EC_NAD against 5 for DIN
  // 18800.
  EXPECT_EQ(PEXA_GetNumOfLastGruppen(a), 7);
  EXPECT_EQ(PEXA_GetNumOfLastGruppen(b), 5);
  // Only session a gets a variable, an action and a load case, so b has nothing to combine and its
  // count must stay zero.
  PEXA_SetVariable(a, "GInfFactor", 0.5);
  PEXA_DefEinw(a, 1, 0, 0, 0);
  PEXA_SetLastfall(a, 1, 1);
  ASSERT_TRUE(PEXA_Calc(a));
  EXPECT_GT(PEXA_GetNumOfKombi(a), 0);
  EXPECT_EQ(PEXA_GetNumOfKombi(b), 0);
  // The array starts zeroed, so the 1.0 read for b's group 0, category 0 can only have been
  // written by the call.
  double gamma[2] = {};
  PEXA_GetGamma(b, 0, 0, gamma);
  EXPECT_DOUBLE_EQ(gamma[0], 1.0);

  // A session that was opened and then closed is expected to be rejected exactly like ids that
  // were never valid.
  int closed = PEXA_StartSession();
  PEXA_CloseSession(closed);
  for (int id : {closed, -1, 0, 123456}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(PEXA_SetNorm(id, "EC"));
    // The void setters return nothing; calling them shows that they neither fail loudly nor reach
    // the open sessions.
    PEXA_SetVariable(id, "h", 1.0);
    PEXA_DefEinw(id, 1, 0, 0, 0);
    PEXA_SetLastfall(id, 1, 1);
    EXPECT_FALSE(PEXA_Calc(id));
    EXPECT_EQ(PEXA_GetNumOfLastGruppen(id), 0);
    // An unknown session yields an empty group name rather than an error.
    EXPECT_EQ(std::string(PEXA_GetLastGruppe(id, 0).GetString()), "");
    EXPECT_FALSE(PEXA_SetLastGruppe(id, "Ständige Einwirkungen"));
    EXPECT_EQ(PEXA_GetNumOfKombi(id), 0);
    EXPECT_EQ(PEXA_GetNumOfFaktoren(id), 0);
    // Each entry starts at -1, so a sum of 0.0 shows that the call wrote into the array instead of
    // leaving it alone.
    double psi[3] = {-1, -1, -1};
    PEXA_GetPsi(id, 1, 0, psi);
    EXPECT_EQ(psi[0] + psi[1] + psi[2], 0.0);
    EXPECT_FALSE(PEXA_Protokoll(id, 1, 0, "x.rtf"));
    // Closing an unknown or already closed id is expected to be harmless, because the loop does it
    // for every id, including the one closed above.
    PEXA_CloseSession(id);
  }
  // The open sessions are untouched by all that.
  EXPECT_GT(PEXA_GetNumOfKombi(a), 0);
  EXPECT_EQ(PEXA_GetNumOfLastGruppen(b), 5);
}

// A scripted library put in place for a test: every PEXA_ call goes to it.
class ScriptedLibrary : public pexa::ILibrary {
 public:
  // The fixed id 42 lets the test prove that PEXA_StartSession was answered by this object.
  int StartSession() override { return 42; }
  void CloseSession(int) override {}
  BOOL SetNorm(int, LPCSTR) override { return TRUE; }
  void SetVariable(int, LPCSTR, double) override {}
  int GetNumOfLastGruppen(int) override { return 1; }
  CString GetLastGruppe(int, int) override { return "G"; }
  int GetLastGruppeType(int, int) override { return 1; }
  BOOL SetLastGruppe(int, LPCSTR) override { return TRUE; }
  int GetNumOfLastKat(int) override { return 0; }
  CString GetLastKat(int, int) override { return ""; }
  // Every psi is 0.5 and every gamma 2.0, whatever the session, group or category.
  void GetPsi(int, int, int, double psi[3]) override { psi[0] = psi[1] = psi[2] = 0.5; }
  void GetGamma(int, int, int, double gamma[2]) override { gamma[0] = gamma[1] = 2.0; }
  BOOL Protokoll(int, int, int, LPCSTR) override { return TRUE; }
  void SetNumOfKombi(int, int) override {}
  void SetKombiStr(int, int, LPCSTR) override {}
  void SetKombiTypStr(int, int, LPCSTR) override {}
  void ClearLFEW(int) override {}
  void SetNoGammaPsi(int, BOOL) override {}
  void EnableNachweis(int, int, BOOL) override {}
  void DefEinw(int, int, int, int, int) override {}
  void SetLastfall(int, int, int) override {}
  BOOL Calc(int) override { return TRUE; }
  int GetNumOfKombi(int) override { return 1; }
  CString GetKombiTypStr(int, int) override { return "T"; }
  // The rule text agrees with the single factor 2.0 from GetKombi and with the count of one from
  // GetNumOfKombi and GetNumOfFaktoren.
  CString GetKombiStr(int, int) override { return "2.00*(1)"; }
  int GetNumOfFaktoren(int) override { return 1; }
  // Only factors[0] is written, which matches GetNumOfFaktoren returning 1, so a caller that sizes
  // its buffer by that count gets exactly one value.
  void GetKombi(int, int, double* factors) override { factors[0] = 2.0; }
};

TEST(PexaSessions, ATestCanPutAScriptedLibraryInPlace) {
  // SetLibraryForTests hands back the library it replaces; keeping it in own is what lets the test
  // restore it below.
  std::unique_ptr<pexa::ILibrary> own = pexa::SetLibraryForTests(std::make_unique<ScriptedLibrary>());
  EXPECT_EQ(PEXA_StartSession(), 42);
  // Id 42 was issued by the scripted library, and the rule string comes straight from its
  // GetKombiStr.
  EXPECT_EQ(std::string(PEXA_GetKombiStr(42, 0).GetString()), "2.00*(1)");
  // After the original is put back, the EC norm must again give 7 groups, which proves that real
  // behaviour has returned.
  pexa::SetLibraryForTests(std::move(own));
  const int s = PEXA_StartSession();
  EXPECT_TRUE(PEXA_SetNorm(s, "EC"));
  EXPECT_EQ(PEXA_GetNumOfLastGruppen(s), 7);
  PEXA_CloseSession(s);
}

// Reinterprets the u8 literal's char8_t bytes as char, so the UTF-8 spelling can be searched for
// in a std::string.
std::string Utf8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

// unrtf gives the text in code page 1252 or, depending on its version, in UTF-8.
bool Contains(const std::string& text, const std::string& cp1252, const std::string& utf8) {
  // True if either spelling occurs; for pure ASCII texts the caller passes the same string twice.
  return text.find(cp1252) != std::string::npos || text.find(utf8) != std::string::npos;
}

TEST(PexaProtocols, FactorAndRuleProtocolsReadBackInARealRtfReader) {
  quvotest::TempDir dir;
  // Two actions, 1 and 2, each get a load case of the same number, which yields rules such as
  // 1.35*(1) + 1.50*(2).
  Session s("EC_NAD");
  PEXA_DefEinw(s, 1, 0, 0, 0);
  PEXA_DefEinw(s, 2, 1, 0, 0);
  PEXA_SetLastfall(s, 1, 1);
  PEXA_SetLastfall(s, 2, 2);
  ASSERT_TRUE(PEXA_Calc(s));
  // The two flags choose the protocols: (1,0) writes the factor table and (0,1) the combination
  // rules, as the file names and checks show. The library is given Win paths and external programs
  // Host paths.
  ASSERT_TRUE(PEXA_Protokoll(s, 1, 0, dir.Win("PEXA_GammaPsi.rtf").c_str()));
  ASSERT_TRUE(PEXA_Protokoll(s, 0, 1, dir.Win("PEXA_KombRegeln.rtf").c_str()));
  const std::string factors = dir.Read("PEXA_GammaPsi.rtf");
  const std::string rules = dir.Read("PEXA_KombRegeln.rtf");
  for (const std::string* rtf : {&factors, &rules}) {
    // rfind starting at position 0 can only match at the beginning, so this checks that the file
    // opens with the RTF header for code page 1252.
    EXPECT_EQ(rtf->rfind("{\\rtf1\\ansi\\ansicpg1252", 0), 0u);
    EXPECT_NE(rtf->find("{\\fonttbl"), std::string::npos);
    EXPECT_NE(rtf->find("{\\colortbl"), std::string::npos);
  }
  // These raw checks need no reader: the group name must appear literally, and \trowd shows that
  // the factors are laid out as table rows.
  EXPECT_NE(factors.find("Temperatureinwirkungen"), std::string::npos);
  EXPECT_NE(factors.find("\\trowd"), std::string::npos);
  EXPECT_NE(rules.find("1.35*(1) + 1.50*(2)"), std::string::npos);

  const std::string unrtf = quvotest::FindUnrtf();
  // The read-back half needs unrtf; the raw RTF checks above have already run either way.
  if (unrtf.empty()) QUVO_SKIP_OR_FAIL("unrtf is not installed");
  ASSERT_EQ(quvotest::RunUnrtf(unrtf, "--text", dir.Host("PEXA_GammaPsi.rtf"), dir.Host("f.txt")), 0);
  const std::string factorText = dir.Read("f.txt");
  EXPECT_TRUE(Contains(factorText, "Teilsicherheits- und Kombinationsbeiwerte",
                       "Teilsicherheits- und Kombinationsbeiwerte"))
      << factorText;
  EXPECT_TRUE(Contains(factorText, "Norm: EC_NAD", "Norm: EC_NAD")) << factorText;
  // Texts with umlauts are checked in both encodings because unrtf may emit either.
  EXPECT_TRUE(Contains(factorText, "Schneelasten über NN +1000 m", Utf8(u8"Schneelasten über NN +1000 m")))
      << factorText;
  EXPECT_TRUE(Contains(factorText, "ständig/vorübergehend (STR/GEO)", Utf8(u8"ständig/vorübergehend (STR/GEO)")))
      << factorText;
  // The wind row of Table NA.A.1.1 and the set B row.
  const size_t wind = factorText.find("Windlasten");
  ASSERT_NE(wind, std::string::npos);
  // The row runs from "Windlasten" to the next newline, so 0.60 and 0.20 must sit on that same
  // line. If there is no newline, npos - wind is huge and substr stops at the end of the text.
  const std::string windRow = factorText.substr(wind, factorText.find('\n', wind) - wind);
  EXPECT_NE(windRow.find("0.60"), std::string::npos) << windRow;
  EXPECT_NE(windRow.find("0.20"), std::string::npos) << windRow;
  EXPECT_NE(factorText.find("1.35"), std::string::npos);

  ASSERT_EQ(quvotest::RunUnrtf(unrtf, "--text", dir.Host("PEXA_KombRegeln.rtf"), dir.Host("r.txt")), 0);
  const std::string ruleText = dir.Read("r.txt");
  EXPECT_TRUE(Contains(ruleText, "Kombinationsregeln", "Kombinationsregeln")) << ruleText;
  EXPECT_TRUE(Contains(ruleText, "GZT ständig/vorübergehend (6.10)", Utf8(u8"GZT ständig/vorübergehend (6.10)")))
      << ruleText;
  EXPECT_NE(ruleText.find("1.35*(1) + 1.50*(2)"), std::string::npos) << ruleText;
  // A second rule shape must appear, with action 1 unscaled and action 2 at 0.30.
  EXPECT_NE(ruleText.find("(1) + 0.30*(2)"), std::string::npos) << ruleText;
}

TEST(PexaProtocols, UserRulesReplaceTheGeneratedOnesAndBadPathsFail) {
  quvotest::TempDir dir;
  Session s("EC");
  PEXA_DefEinw(s, 1, 0, 0, 0);
  PEXA_SetLastfall(s, 1, 1);
  ASSERT_TRUE(PEXA_Calc(s));
  // A nonzero count replaces the generated rules with the user's; only indices 0 and 1 are within
  // it.
  PEXA_SetNumOfKombi(s, 2);
  // The braces in this rule must come out escaped in the RTF, which is checked below.
  PEXA_SetKombiStr(s, 0, "1.35*(1) {Eigenlast}");
  PEXA_SetKombiTypStr(s, 0, "Grundkombination");
  PEXA_SetKombiStr(s, 1, "(1)");
  PEXA_SetKombiTypStr(s, 1, "Gebrauch");
  PEXA_SetKombiStr(s, 2, "ignored");  // outside the count
  ASSERT_TRUE(PEXA_Protokoll(s, 0, 1, dir.Win("u.rtf").c_str()));
  const std::string rtf = dir.Read("u.rtf");
  EXPECT_NE(rtf.find("1.35*(1) \\{Eigenlast\\}"), std::string::npos);  // braces escaped
  EXPECT_NE(rtf.find("Gebrauch"), std::string::npos);
  EXPECT_EQ(rtf.find("ignored"), std::string::npos);
  // Because the user rules replace the generated ones, no generated (6.10) rule may appear.
  EXPECT_EQ(rtf.find("(6.10)"), std::string::npos);

  PEXA_SetNumOfKombi(s, 0);  // back to the generated rules
  // Flags (1,1) write both protocols into one file, separated by \page.
  ASSERT_TRUE(PEXA_Protokoll(s, 1, 1, dir.Win("both.rtf").c_str()));
  const std::string both = dir.Read("both.rtf");
  EXPECT_NE(both.find("(6.10)"), std::string::npos);
  EXPECT_NE(both.find("\\page"), std::string::npos);
  EXPECT_NE(both.find("0.85"), std::string::npos);  // xi of 6.10b

  // With neither protocol requested the call fails and must not create the file.
  EXPECT_FALSE(PEXA_Protokoll(s, 0, 0, dir.Win("none.rtf").c_str()));
  EXPECT_FALSE(dir.Exists("none.rtf"));
  // An empty path, a null path and a path into a folder that does not exist must all fail.
  EXPECT_FALSE(PEXA_Protokoll(s, 1, 0, ""));
  EXPECT_FALSE(PEXA_Protokoll(s, 1, 0, nullptr));
  EXPECT_FALSE(PEXA_Protokoll(s, 1, 0, dir.Win("missing\\folder\\p.rtf").c_str()));
}

TEST(PexaProtocols, TheRuleProtocolSaysWhenGenerationWasCapped) {
  quvotest::TempDir dir;
  Session s("EC_NAD");
  // Of the indices 0 to 15, only 5 is enabled.
  for (int k = 0; k < 16; ++k) PEXA_EnableNachweis(s, k, k == 5);
  int lc = 1;
  // Thirty actions with three load cases each give 90 load cases, numbered 1 to 90 because lc
  // keeps counting across actions.
  for (int a = 1; a <= 30; ++a) {
    PEXA_DefEinw(s, a, 2, 0, 0);
    for (int k = 0; k < 3; ++k) PEXA_SetLastfall(s, lc++, a);
  }
  // With this many load cases Calc reports failure, yet the rule protocol must still be written
  // and must contain "abgebrochen".
  EXPECT_FALSE(PEXA_Calc(s));
  ASSERT_TRUE(PEXA_Protokoll(s, 0, 1, dir.Win("r.rtf").c_str()));
  EXPECT_NE(dir.Read("r.rtf").find("abgebrochen"), std::string::npos);
}

}  // namespace
