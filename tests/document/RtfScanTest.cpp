// Plain text of RTF fragments and the scan of the formula runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/FormulaRecord.h"
#include "document/RtfScan.h"
#include "tests/document/EngineTestSupport.h"

using enginetest::Doc;
using enginetest::Fill;
using enginetest::kColor;

namespace {

std::string Plain(const std::string& fragment, int offset = 0, const std::vector<int>& switches = {}) {
  CArray<int, int> list;
  for (const int s : switches) list.Add(s);
  CString text;
  RtfToPlainText(text, CString(fragment.c_str()), offset, switches.empty() ? nullptr : &list);
  return text.str();
}

TEST(RtfToPlainText, DropsControlWordsAndBracketedParts) {
  const struct {
    const char* rtf;
    const char* plain;
  } cases[] = {
      {"x = 5 [kN]", "x = 5 "},
      {"\\b A\\b0  = 1", "A = 1"},
      {"a\\cell b", "a b"},                   // a cell boundary leaves one blank
      {"a\\b\\cell b", "a b"},                // also where it ends a control word's run
      {"a\\b[x] c", "ac"},                    // a "[" inside a control word opens no bracketed part
      {"[a\\\\]b", "b"},                      // an escaped backslash of a bracketed part goes with it
      {"/*S+*/x/*hidden*/", "S+xhidden"},     // the markers go, the hidden text stays
      {"a\\\\b", "a\\b"},                     // an escaped backslash starts no control word
      {"a\\\\f1 b", "a\\f1 b"},
      {"{\\i x}", "{x}"},                      // braces are text
      {"\\{x", "{x"},                          // "{" ends a control word and is text
      {"a\\'fcb c", "ac"},                     // the rest of a word behind \'hh goes with it
      {"line\\line\nnext", "linenext"},        // a line feed ends a control word
      {"a [b] c [d", "a  c "},                 // an unclosed bracket runs to the end
      {"\\", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Plain(c.rtf), c.plain) << c.rtf;
}

TEST(RtfToPlainText, LettersOfSymbolRunsBecomeGreekNames) {
  InitFormulaTables();  // the names come with the formula tables
  // The fragment stands at offset 100: "\f1" switches to Symbol behind offset 103, "\f0" back behind 108.
  const std::vector<int> switches = {0, -103, 108, 500};
  EXPECT_EQ(Plain("\\f1 a\\f0  = 2", 100, switches), "alpha = 2");
  EXPECT_EQ(Plain("\\f1 J\\f0 Vj", 100, switches), "THETAVj");  // "V" and "j" stand behind the run
  EXPECT_EQ(Plain("{\\f1 a}", 99, {0, -103, 108}), "{alpha}");
  EXPECT_EQ(Plain("\\f1 a\\f0  = 2", 100), "a = 2");  // no switches: no names
  // Control words and bracketed parts inside the run keep their letters.
  EXPECT_EQ(Plain("\\f1 b[mu]\\f0 ", 100, {0, -103, 200}), "beta");
  // Fragments of 10000 characters and more are read without names.
  EXPECT_EQ(Plain("\\f1 a" + std::string(9996, ' '), 100, switches).substr(0, 1), "a");
}

TEST(RtfToPlainText, CharactersWrittenAsUnicode) {
  InitFormulaTables();
  const struct {
    const char* rule;
    const char* rtf;
    const char* plain;
  } cases[] = {
      {"a Greek letter is the Symbol font's name, the fallback goes", "\\u964\\'3f = 2", "tau = 2"},
      {"the fallback as the editor and pandoc write it", "\\u964? = 2", "tau = 2"},
      {"a control word right before it ends there", "\\cf1\\u964? = 2", "tau = 2"},
      {"inside a word", "M\\u964?x", "Mtaux"},
      {"the letters the font shows twice or not as Greek", "\\u952?\\u920?\\u977?\\u966?\\u981?\\u962?\\u982?",
       "thetaTHETATHETAphiphisigmapi"},
      {"a negative number, the fallback count of \\uc, a blank after the number", "\\uc2\\u-3980\\'3f\\'3fa \\uc0\\u945  b",
       "_a alpha b"},
      {"a character of code page 1252 is itself", "l\\u228\\'e4nge", "l\xe4nge"},
      {"one the code page lacks is \"_\"", "a \\u8804? b", "a _ b"},
      {"a surrogate pair is one character", "\\u-10179?\\u-8704?=", "_="},
      {"a brace ends the fallback", "{\\u964}x", "{tau}x"},
      {"inside a bracketed part it goes with the part", "x [\\u8804?] y", "x  y"},
      {"an escaped backslash starts none", "\\\\u964 x", "\\u964 x"},
  };
  for (const auto& c : cases) EXPECT_EQ(Plain(c.rtf), c.plain) << c.rule;
  // In a Symbol run the font's private row stands for its letters, and for its characters below 128.
  EXPECT_EQ(Plain("\\f1\\u-3980\\'74\\u61483?\\f0  = 2", 100, {0, -103, 125}), "tau+ = 2");
  EXPECT_EQ(Plain("\\f1\\u-3980\\'74\\f0  = 2", 100), "_ = 2");
}

TEST(BlankRtfControls, BlanksControlWordsAndBracketedParts) {
  CString masked;
  BlankRtfControls(masked, "x\\b1 y[kN]z\\\\w\\i{v");
  EXPECT_EQ(masked, "x    y    z\\\\w   v");
  // An escaped backslash and a control word inside a bracketed part that runs to the end.
  BlankRtfControls(masked, "a[\\\\b\\c{d");
  EXPECT_EQ(masked, "a        ");
}

struct Piece {
  std::string rtf;
  std::string plain;
  std::string unit;
  int inSumRange;
};

bool operator==(const Piece& a, const Piece& b) {
  return a.rtf == b.rtf && a.plain == b.plain && a.unit == b.unit && a.inSumRange == b.inSumRange;
}

void PrintTo(const Piece& p, std::ostream* os) {
  *os << "{" << p.rtf << " | " << p.plain << " | " << p.unit << " | " << p.inSumRange << "}";
}

std::vector<Piece> Scan(const std::string& document, COLORREF color = kColor) {
  CRtfChunkBuffer buffer;
  Fill(buffer, document);
  CFormulaList list;
  ScanFormulas(buffer, list, color);
  std::vector<Piece> pieces;
  for (const CFormula& f : list) {
    EXPECT_EQ(document.substr(static_cast<size_t>(f.start), static_cast<size_t>(f.end - f.start)), f.rtfText.str());
    EXPECT_EQ(f.kind, 0);
    pieces.push_back({f.rtfText.str(), f.plainText.str(), f.unit.str(), f.inSumRange});
  }
  // Handed on one by one, the records are those of the list; the scan ends where the receiver says.
  size_t handed = 0;
  ScanFormulas(buffer, color, [&](CFormula& f) {
    const INT_PTR i = static_cast<INT_PTR>(handed++);
    if (i >= list.GetSize()) return false;
    const CFormula& listed = list[i];
    EXPECT_EQ(f.rtfText, listed.rtfText);
    EXPECT_EQ(f.plainText, listed.plainText);
    EXPECT_EQ(f.unit, listed.unit);
    EXPECT_EQ(f.start, listed.start);
    EXPECT_EQ(f.end, listed.end);
    EXPECT_EQ(f.inSumRange, listed.inSumRange);
    EXPECT_EQ(f.bracketAt, listed.bracketAt);
    EXPECT_EQ(f.heldOut.GetSize(), listed.heldOut.GetSize());
    EXPECT_EQ(f.symbolSwitches.GetSize(), listed.symbolSwitches.GetSize());
    EXPECT_EQ(f.symbolFont, listed.symbolFont);
    EXPECT_EQ(f.fontCount, listed.fontCount);
    f.rtfText = "changed";  // the receiver's to change: the next record is filled anew
    f.symbolSwitches.Add(7);
    return true;
  });
  EXPECT_EQ(handed, pieces.size());
  if (pieces.size() > 1) {
    handed = 0;
    ScanFormulas(buffer, color, [&](CFormula&) { return ++handed < 2; });
    EXPECT_EQ(handed, 2u);
  }
  return pieces;
}

TEST(ScanFormulas, CutsRunsIntoPiecesAtParagraphsAndRows) {
  const struct {
    const char* body;
    std::vector<Piece> pieces;
  } cases[] = {
      {"Text \\cf1 A = 5\\cf0  more", {{"\\cf1 A = 5", "A = 5", "", 0}}},
      {"\\cf1 x = 1\\par\r\ny = 2\\cf0 ", {{"\\cf1 x = 1", "x = 1", "", 0}, {"y = 2", "y = 2", "", 0}}},
      {"\\cf1 a = 1\\cell b\\row\r\nc\\cf0 ", {{"\\cf1 a = 1\\cell b", "a = 1 b", "", 0}, {"\r\nc", "\r\nc", "", 0}}},
      {"\\cf1 x = 5 [kN]\\cf0 ", {{"\\cf1 x = 5 [kN]", "x = 5 ", "kN", 0}}},
      {"\\cf1 x = 5 [cm\\super 2\\nosupersub ]\\cf0 ", {{"\\cf1 x = 5 [cm\\super 2\\nosupersub ]", "x = 5 ", "cm2", 0}}},
      // The error mark of a previous calculation is no unit.
      {"\\cf1 x = y = 0.00[(nicht definiert)]\\cf0 ", {{"\\cf1 x = y = 0.00[(nicht definiert)]", "x = y = 0.00", "", 0}}},
      {"\\cf1\\par\r\n\\cf0 x", {}},  // pieces without plain text are dropped
      {"/*S+*/\\cf1 a = 1\\cf0 /*S-*/\\cf1 b = 2\\cf0 ", {{"\\cf1 a = 1", "a = 1", "", 1}, {"\\cf1 b = 2", "b = 2", "", 0}}},
      // Without its "/*S-*/", a range disables every range.
      {"/*S+*/\\cf1 a = 1\\cf0 /*S-*//*S+*/\\cf1 b = 2\\cf0 ", {{"\\cf1 a = 1", "a = 1", "", 0}, {"\\cf1 b = 2", "b = 2", "", 0}}},
      {"\\cf1 a = 1", {{"\\cf1 a = 1", "a = 1", "", 0}, {"}\r\n", "}\r\n", "", 0}}},  // a run to the end
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(Doc(c.body)), c.pieces) << c.body;
}

TEST(ScanFormulas, UnitsAndSummationRanges) {
  const struct {
    const char* rule;
    std::string body;
    std::vector<Piece> pieces;
  } cases[] = {
      {"the unit stands before an error mark", "\\cf1 x = 5 [kN] = 0[(m)]\\cf0 ",
       {{"\\cf1 x = 5 [kN] = 0[(m)]", "x = 5  = 0", "kN", 0}}},
      {"a \"[(\" without its \")]\" is a unit", "\\cf1 x = 5 [(kN]\\cf0 ", {{"\\cf1 x = 5 [(kN]", "x = 5 ", "(kN", 0}}},
      {"a unit with a \"*\" loses only its markers", "\\cf1 x = 5 [kN*m/*S+*/]\\cf0 ",
       {{"\\cf1 x = 5 [kN*m/*S+*/]", "x = 5 ", "kN*mS+", 0}}},
      {"a summation range reaches over a long font word",
       "/*S+*/\\f" + std::string(200, '7') + " \\cf1 a = 1\\cf0 /*S-*/",
       {{"\\cf1 a = 1", "a = 1", "", 1}}},
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(Doc(c.body)), c.pieces) << c.rule;
  // The markers are found wherever they stand in the text (the scan reads it in blocks of 64 bytes).
  for (size_t pad = 0; pad < 70; ++pad) {
    const std::string blanks(pad, ' ');
    EXPECT_EQ(Scan(Doc(blanks + "/*S+*/\\cf1 a = 1\\cf0 " + blanks + "/*S-*/")),
              (std::vector<Piece>{{"\\cf1 a = 1", "a = 1", "", 1}}))
        << pad;
  }
}

TEST(ScanFormulas, UnitsKeepEveryCharacterTheTextShows) {
  // Units in code page 1252: the rich-edit control writes the letters beyond ASCII as "\'hh", which reads as a
  // control run up to the next blank for the formula's plain text, but the unit keeps them and what follows.
  const struct {
    const char* rule;
    std::string unit;  // between "x = 5 [" and "]"
    std::string expect;
  } cases[] = {
      {"an umlaut written as an escape keeps the text behind it up to the blank", "gew\\'e4hlt: 6",
       "gew\xe4hlt: 6"},
      {"an escape at the end of a word", "Nicht erf\\'fcllt!", "Nicht erf\xfcllt!"},
      {"superscript two", "kN/m\\'b2", "kN/m\xb2"},
      {"superscript three, then a word", "cm\\'b3 je m", "cm\xb3 je m"},
      {"the micro sign", "\\'b5m", "\xb5m"},
      {"two escapes in a row", "\\'c4\\'d6", "\xc4\xd6"},
      {"a control word's blank is no character", "cm\\super 2\\nosupersub ", "cm2"},
      {"a character written as \\uN", "m\\u178?", "m\xb2"},
      {"an escaped brace and backslash", "a\\}b\\\\c", "a}b\\c"},
      {"the Symbol font's diameter sign as the control writes it", "6 \\f1\\'c6\\f0  10", "6 \xd8 10"},
      {"the diameter sign as a calculation writes it", "6 \\f1 \xc6\\f0  10", "6 \xd8 10"},
      {"a Symbol mu is the micro sign", "\\f1 m\\f0 m", "\xb5m"},
      {"another Symbol letter is its Greek name", "k\\f1 W\\f0 ", "kOMEGA"},
      {"every letter of a Symbol run, and the text after it as it is", "k\\f1 ab\\f0 cd e", "kalphabetacd e"},
      {"Symbol digits and signs stay", "\\f1 2\\'b0\\f0 ", "2\xb0"},
      {"the Symbol minus sign", "\\f1 -\\f0 1", "-1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    CRtfChunkBuffer buffer;
    Fill(buffer, Doc("\\cf1 x = 5 [" + c.unit + "]\\cf0  Text"));
    CFormulaList list;
    ScanFormulas(buffer, list, kColor);
    ASSERT_EQ(list.GetSize(), 1);
    EXPECT_EQ(list[0].unit.str(), c.expect);
    EXPECT_EQ(list[0].plainText.str(), "x = 5 ");
    // The record's own reading of its unit gives the same outside Symbol runs.
    if (c.unit.find("\\f1") == std::string::npos) {
      list[0].unit.Empty();
      list[0].ReadUnit();
      EXPECT_EQ(list[0].unit.str(), c.expect);
    }
  }
}

TEST(ScanFormulas, SymbolRunsGiveGreekNames) {
  CRtfChunkBuffer buffer;
  // The scan is flat: a group's closing brace does not end its Symbol run, a font word does.
  Fill(buffer, Doc("\\cf1\\f1 a\\f0  = 2\\par\r\n{\\f1 b}\\f0  = 3\\par\r\nc = 4\\cf0 "));
  CFormulaList list;
  ScanFormulas(buffer, list, kColor);
  ASSERT_EQ(list.GetSize(), 3);
  EXPECT_EQ(list[0].plainText, "alpha = 2");
  EXPECT_EQ(list[1].plainText, "{beta} = 3");
  EXPECT_EQ(list[2].plainText, "c = 4");
  EXPECT_EQ(list[0].arialFont, 0);
  EXPECT_EQ(list[0].symbolFont, 1);
  ASSERT_GE(list[0].symbolSwitches.GetSize(), 2);
  EXPECT_LT(list[0].symbolSwitches[1], 0);  // the Symbol run starting in the piece

  Fill(buffer, Doc("\\cf1\\f1 a\\f0  = 2\\cf0 ", enginetest::kHeaderWithoutSymbol));
  ScanFormulas(buffer, list, kColor);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0].plainText, "a = 2");
  EXPECT_EQ(list[0].symbolFont, -1);
}

TEST(ScanFormulas, AnEscapedFontWordIsText) {
  // "\\f1" is a backslash followed by the text "f1": no Symbol run starts there.
  EXPECT_EQ(Scan(Doc("\\cf1 x\\\\f1 a = 2\\cf0 ")), (std::vector<Piece>{{"\\cf1 x\\\\f1 a = 2", "x\\f1 a = 2", "", 0}}));
}

TEST(ScanFormulas, NoRunsWithoutTheFormulaColor) {
  // Colour 1 is red here: its runs are ordinary coloured text.
  const std::string document =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl ;\\red255\\green0\\blue0;}\\cf1 A = 5,00\\cf0\\par\r\n}";
  EXPECT_TRUE(Scan(document).empty());
  EXPECT_TRUE(Scan("no header \\cf1 A = 1\\cf0").empty());
}

TEST(ScanFormulas, ColorWordsMatchWholeNumbersOnly) {
  const std::string document = Doc("\\cf10 A = 1\\cf0 \\cf12 B = 2\\cf0 \\\\cf1 C = 3 \\cf1 D = 4\\cf0 \\cf");
  EXPECT_EQ(Scan(document), (std::vector<Piece>{{"\\cf1 D = 4", "D = 4", "", 0}}));
  // "\cf" at the very end of the text.
  CRtfChunkBuffer buffer;
  Fill(buffer, std::string(enginetest::kHeader) + "\\cf1 a = 1\\cf");
  CFormulaList list;
  ScanFormulas(buffer, list, kColor);
  ASSERT_EQ(list.GetSize(), 1);
  EXPECT_EQ(list[0].plainText, "a = 1");
  Fill(buffer, std::string(enginetest::kHeader) + "\\cf1");
  ScanFormulas(buffer, list, kColor);
  EXPECT_EQ(list.GetSize(), 0);
}

}  // namespace
