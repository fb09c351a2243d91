// The editing engine: the mark rules of edits, typing and its undo groups, formats with masks over ranges
// and their RTF round trip, undo and redo restoring each earlier document, find, word moves, change reports.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "RichTextTestSupport.h"
#include "platform/richedit/RichEditor.h"

namespace {

using richedit::RichCharFormat;
using richedit::RichDocument;
using richedit::RichEditor;
using richedit::RichParaFormat;
using richtexttest::Read;

// Text with its marks: '^' a paragraph mark, '~' a paragraph mark inside a cell, '|' a cell mark, '#' a cell
// and row mark.
std::string Shape(const RichDocument& d) {
  std::string out;
  for (size_t i = 0; i < d.paragraphs.size(); ++i) {
    const richedit::RichParagraph& p = d.paragraphs[i];
    for (const richedit::RichRun& r : p.runs) out += richedit::EncodeUtf8(r.text);
    if (i + 1 < d.paragraphs.size()) out += p.rowEnd ? "#" : p.cellEnd ? "|" : p.inTable ? "~" : "^";
  }
  return out;
}

// "vor^ab|cd#nach": v0 o1 r2 ^3 a4 b5 |6 c7 d8 #9 n10 a11 c12 h13.
const char* const kTable =
    "{\\rtf1 vor\\par\\trowd\\trgaph10\\cellx100\\cellx200\\pard\\intbl ab\\cell cd\\cell\\row\\pard nach}";
// "vor^a|b#c|d#nach": v0 o1 r2 ^3 a4 |5 b6 #7 c8 |9 d10 #11 n12.
const char* const kTwoRows =
    "{\\rtf1 vor\\par\\trowd\\cellx100\\cellx200\\pard\\intbl a\\cell b\\cell\\row\\trowd\\cellx100\\cellx200"
    "\\pard\\intbl c\\cell d\\cell\\row\\pard nach}";
const char* const kPieceTable = "{\\rtf1\\trowd\\cellx100\\cellx200\\pard\\intbl x\\cell y\\cell\\row\\pard}";

TEST(RichEditor, EditsKeepTheMarksThatHoldTablesTogether) {
  struct Case {
    const char* rule;
    const char* rtf;
    std::function<bool(RichEditor&)> edit;
    const char* shape;
    bool changed;
  };
  auto backspaceAt = [](size_t pos) {
    return [pos](RichEditor& e) {
      e.SetSelection(pos, pos);
      return e.DeleteBackward();
    };
  };
  auto deleteAt = [](size_t pos) {
    return [pos](RichEditor& e) {
      e.SetSelection(pos, pos);
      return e.DeleteForward();
    };
  };
  auto deleteRange = [](size_t start, size_t end) {
    return [start, end](RichEditor& e) {
      e.SetSelection(start, end);
      return e.DeleteForward();
    };
  };
  auto replace = [](size_t start, size_t end, const char* rtf) {
    return [start, end, rtf](RichEditor& e) {
      e.Replace(start, end, Read(rtf));
      return true;
    };
  };
  auto paste = [&replace](size_t pos, const char* rtf) { return replace(pos, pos, rtf); };
  const Case cases[] = {
      {"Backspace at a cell's start changes nothing", kTwoRows, backspaceAt(6), "vor^a|b#c|d#nach", false},
      {"Delete at a cell's end changes nothing", kTwoRows, deleteAt(5), "vor^a|b#c|d#nach", false},
      {"Delete before a row mark changes nothing", kTwoRows, deleteAt(7), "vor^a|b#c|d#nach", false},
      {"Delete at the end of the paragraph before a table changes nothing", kTwoRows, deleteAt(3),
       "vor^a|b#c|d#nach", false},
      {"Backspace at the first cell's start changes nothing", kTwoRows, backspaceAt(4), "vor^a|b#c|d#nach", false},
      {"Backspace after a table changes nothing", kTwoRows, backspaceAt(12), "vor^a|b#c|d#nach", false},
      {"Backspace at a paragraph's start joins the paragraphs", "{\\rtf1 ab\\par cd}", backspaceAt(3), "abcd", true},
      {"Backspace inside a cell deletes a character", kTable, backspaceAt(6), "vor^a|cd#nach", true},
      {"a range over a whole row removes the row", kTwoRows, deleteRange(4, 8), "vor^c|d#nach", true},
      {"a range over the last row up to the next paragraph removes it", kTwoRows, deleteRange(8, 12),
       "vor^a|b#nach", true},
      {"a range over parts of two cells empties them and keeps the cells", kTable, deleteRange(5, 8),
       "vor^a|d#nach", true},
      {"a range from before a table into it keeps the mark before the table", kTable, deleteRange(1, 5),
       "v^b|cd#nach", true},
      {"a range over a whole table and the marks around it joins the paragraphs", kTable, deleteRange(2, 11),
       "voach", true},
      {"a range from a cell to after the table keeps the row it covers in part", kTable, deleteRange(5, 11),
       "vor^a|#ach", true},
      {"a range from a row's start to the end removes the table", kTable, deleteRange(4, 14), "vor^", true},
      {"Enter in a cell makes a paragraph inside the cell", kTable,
       [](RichEditor& e) {
         e.SetSelection(5, 5);
         e.Type(U'\r');
         return true;
       },
       "vor^a~b|cd#nach", true},
      {"a table pasted in the middle of a paragraph starts a paragraph", "{\\rtf1 abcd}", paste(2, kPieceTable),
       "ab^x|y#cd", true},
      {"a table pasted into a cell becomes paragraphs of the cell", kTable, paste(5, kPieceTable),
       "vor^ax~y~b|cd#nach", true},
      {"rows pasted at a row's start go in as rows in front of it", kTwoRows, paste(4, kPieceTable),
       "vor^x|y#a|b#c|d#nach", true},
      {"rows pasted at the start of a later row go in in front of it", kTwoRows, paste(8, kPieceTable),
       "vor^a|b#x|y#c|d#nach", true},
      {"rows in place of a whole row take its place", kTwoRows, replace(4, 8, kPieceTable), "vor^x|y#c|d#nach",
       true},
      {"rows in place of a whole table's rows take their place", kTwoRows, replace(4, 12, kPieceTable),
       "vor^x|y#nach", true},
      {"what follows the rows begins the row's first cell", kTwoRows,
       paste(4, "{\\rtf1\\trowd\\cellx100\\cellx200\\pard\\intbl x\\cell y\\cell\\row\\pard p\\par q}"),
       "vor^x|y#p~qa|b#c|d#nach", true},
      {"rows pasted at a row's later cell become paragraphs of the cell", kTwoRows, paste(6, kPieceTable),
       "vor^a|x~y~b#c|d#nach", true},
      {"plain text with line ends pasted into a cell", kTable,
       [](RichEditor& e) {
         e.ReplaceText(5, 5, U"1\r\n2");
         return true;
       },
       "vor^a1~2b|cd#nach", true},
  };
  for (const Case& c : cases) {
    RichEditor e(Read(c.rtf));
    EXPECT_EQ(c.edit(e), c.changed) << c.rule;
    EXPECT_EQ(Shape(e.Document()), c.shape) << c.rule;
    EXPECT_EQ(e.Length(), e.Document().Length()) << c.rule;
    EXPECT_EQ(e.CanUndo(), c.changed) << c.rule;
  }
}

TEST(RichEditor, AJoinedParagraphKeepsTheLaterMarksLayout) {
  RichEditor e(Read("{\\rtf1\\qc ab\\par\\pard\\qr cd}"));
  e.SetSelection(3, 3);
  ASSERT_TRUE(e.DeleteBackward());
  ASSERT_EQ(e.ParagraphCount(), 1u);
  EXPECT_EQ(e.Document().paragraphs[0].align, richedit::kAlignRight);
  EXPECT_EQ(e.Selection(), (richedit::RichSelection{2, 2}));
}

TEST(RichEditor, InsertedTextWithoutAMarkTakesTheLayoutOfItsParagraph) {
  struct Case {
    const char* rule;
    const char* rtf;
    size_t at;
    const char* piece;
    std::string layouts;
  };
  const Case cases[] = {
      {"into a paragraph", "{\\rtf1\\qr ab}", 1, "{\\rtf1\\qc x}", "q2"},
      {"the piece's marks keep their layouts", "{\\rtf1\\qr ab}", 1, "{\\rtf1\\qc x\\par\\pard\\qj y}", "q1|q2"},
      {"into an empty document", "{\\rtf1}", 0, "{\\rtf1\\qc x}", "q1"},
  };
  for (const Case& c : cases) {
    RichEditor e(Read(c.rtf));
    e.Replace(c.at, c.at, Read(c.piece));
    std::string layouts;
    for (const richedit::RichParagraph& p : e.Document().paragraphs)
      layouts += (layouts.empty() ? "" : "|") + richtexttest::DescribeLayout(p);
    EXPECT_EQ(layouts, c.layouts) << c.rule;
  }
}

TEST(RichEditor, TypingIsOneUndoStepUntilTheCaretMoves) {
  RichEditor e(Read("{\\rtf1 ab\\par cd}"));
  const std::string start = richedit::WriteRtf(e.Document());
  e.SetSelection(1, 1);
  for (char32_t c : std::u32string(U"xyz\rw")) e.Type(c);
  EXPECT_EQ(Shape(e.Document()), "axyz^wb^cd");
  const std::string typed = richedit::WriteRtf(e.Document());
  e.SetSelection(10, 10);
  e.Type(U'!');
  EXPECT_EQ(Shape(e.Document()), "axyz^wb^cd!");
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(richedit::WriteRtf(e.Document()), typed);
  EXPECT_EQ(e.Selection(), (richedit::RichSelection{10, 10}));
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(richedit::WriteRtf(e.Document()), start);
  EXPECT_EQ(e.Selection(), (richedit::RichSelection{1, 1}));
  EXPECT_FALSE(e.CanUndo());
  ASSERT_TRUE(e.Redo());
  EXPECT_EQ(richedit::WriteRtf(e.Document()), typed);
  EXPECT_EQ(e.Selection(), (richedit::RichSelection{6, 6}));
}

TEST(RichEditor, ConsecutiveEditsOfOneKindAtTheCaretAreOneUndoStep) {
  struct Case {
    const char* rule;
    const char* keys;  // t: type x, b: Backspace, d: Delete, m: move the caret back to where it was
    int steps;
  };
  const Case cases[] = {
      {"typing", "ttt", 1},
      {"Backspaces", "bbb", 1},
      {"Deletes", "ddd", 1},
      {"Backspaces joining paragraphs", "bbbbbbbb", 2},
      {"typing, then Backspaces", "ttbb", 2},
      {"Backspaces, then Deletes", "bbdd", 2},
      {"a caret move in between", "bbmb", 2},
  };
  for (const Case& c : cases) {
    RichEditor e(Read("{\\rtf1 abc\\par defghi}"));
    const std::string start = richedit::WriteRtf(e.Document());
    e.SetSelection(7, 7);
    for (const char* k = c.keys; *k; ++k) {
      if (*k == 't') e.Type(U'x');
      if (*k == 'b') e.DeleteBackward();
      if (*k == 'd') e.DeleteForward();
      if (*k == 'm') e.SetSelection(e.Selection().active, e.Selection().active);
    }
    int steps = 0;
    while (e.Undo()) ++steps;
    EXPECT_EQ(steps, c.steps) << c.rule;
    EXPECT_EQ(richedit::WriteRtf(e.Document()), start) << c.rule;
  }
}

TEST(RichEditor, TypedTextTakesTheInsertionFormat) {
  RichEditor e(Read("{\\rtf1 a\\b b\\b0\\par\\i\\par}"));
  struct Case {
    const char* rule;
    size_t caret;
    bool bold, italic;
  };
  const Case cases[] = {
      {"after a bold character", 2, true, false},
      {"after a plain character", 1, false, false},
      {"at a paragraph's start: its first character", 0, false, false},
      {"in an empty paragraph: its mark", 3, false, true},
  };
  for (const Case& c : cases) {
    e.SetSelection(c.caret, c.caret);
    EXPECT_EQ(e.InsertionFormat().bold, c.bold) << c.rule;
    EXPECT_EQ(e.InsertionFormat().italic, c.italic) << c.rule;
  }
  // A format set on the caret applies to what is typed next, and only until the caret moves.
  e.SetSelection(1, 1);
  RichCharFormat f;
  f.underline = true;
  e.SetSelectionCharFormat(f, richedit::kCharUnderline);
  e.Type(U'u');
  EXPECT_TRUE(e.Document().paragraphs[0].runs[1].format.underline);
  EXPECT_EQ(richedit::EncodeUtf8(e.Document().paragraphs[0].runs[1].text), "u");
  e.SetSelection(1, 1);
  EXPECT_FALSE(e.InsertionFormat().underline);
}

TEST(RichEditor, TypingInTheSymbolFontLeavesTheInsertionFormatForWhatFollows) {
  RichEditor e(Read("{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\b ab}"));
  const std::string start = richedit::WriteRtf(e.Document());
  e.SetSelection(1, 1);
  e.TypeSymbol(U't');
  e.Type(U'x');
  const std::vector<richedit::RichRun>& runs = e.Document().paragraphs[0].runs;
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_EQ(richedit::EncodeUtf8(runs[1].text), "t");
  EXPECT_EQ(runs[1].format, richedit::InSymbolFont(runs[0].format));  // bold as the text around it
  EXPECT_EQ(runs[1].format.face, "Symbol");
  EXPECT_EQ(richedit::EncodeUtf8(runs[2].text), "xb");
  EXPECT_EQ(runs[2].format, runs[0].format);
  EXPECT_EQ(e.InsertionFormat(), runs[0].format);
  // One typing step.
  ASSERT_TRUE(e.Undo());
  EXPECT_EQ(richedit::WriteRtf(e.Document()), start);
  EXPECT_FALSE(e.CanUndo());
}

TEST(RichEditor, TheWordAtTheCaretIsFormattedOnlyBetweenTwoWordCharacters) {
  struct Case {
    const char* rule;
    size_t caret;
    const char* boldText;  // the text that is bold afterwards
    bool insertionBold;
  };
  const Case cases[] = {
      {"inside a word: the word", 8, "Welt", true},
      {"at a word's end: the insertion format", 10, "", true},
      {"at a word's start: the insertion format", 6, "", true},
      {"between a word and punctuation", 5, "", true},
  };
  for (const Case& c : cases) {
    RichEditor e(Read("{\\rtf1 Hallo Welt!}"));
    e.SetSelection(c.caret, c.caret);
    RichCharFormat f;
    f.bold = true;
    e.SetSelectionCharFormat(f, richedit::kCharBold, true);
    std::string bold;
    for (const richedit::RichRun& r : e.Document().paragraphs[0].runs)
      if (r.format.bold) bold += richedit::EncodeUtf8(r.text);
    EXPECT_EQ(bold, c.boldText) << c.rule;
    EXPECT_EQ(e.InsertionFormat().bold, c.insertionBold) << c.rule;
    EXPECT_EQ(e.CanUndo(), *c.boldText != 0) << c.rule;
  }
}

// Every attribute the engine sets survives writing and reading the document.
TEST(RichEditor, EveryCharacterAttributeSetComesBackFromItsRtf) {
  struct Case {
    const char* attribute;
    uint32_t mask;
    std::function<void(RichCharFormat&)> set;
    const char* rtf;
  };
  const char* plain = "{\\rtf1 Hallo Welt}";
  const char* red = "{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1\\highlight1 Hallo Welt}";
  const Case cases[] = {
      {"face", richedit::kCharFace, [](RichCharFormat& f) { f.face = "Courier New"; }, plain},
      {"symbol charset", richedit::kCharFace,
       [](RichCharFormat& f) {
         f.face = "Symbol";
         f.charset = 2;
       },
       plain},
      {"size", richedit::kCharSize, [](RichCharFormat& f) { f.size = 36; }, plain},
      {"bold", richedit::kCharBold, [](RichCharFormat& f) { f.bold = true; }, plain},
      {"italic", richedit::kCharItalic, [](RichCharFormat& f) { f.italic = true; }, plain},
      {"underline", richedit::kCharUnderline, [](RichCharFormat& f) { f.underline = true; }, plain},
      {"wavy underline", richedit::kCharWavy, [](RichCharFormat& f) { f.wavy = true; }, plain},
      {"superscript", richedit::kCharScript, [](RichCharFormat& f) { f.script = 1; }, plain},
      {"subscript", richedit::kCharScript, [](RichCharFormat& f) { f.script = 2; }, plain},
      {"raised", richedit::kCharOffset, [](RichCharFormat& f) { f.offset = 6; }, plain},
      {"lowered", richedit::kCharOffset, [](RichCharFormat& f) { f.offset = -4; }, plain},
      {"colour", richedit::kCharColor,
       [](RichCharFormat& f) {
         f.autoColor = false;
         f.color = RGB(7, 13, 255);
       },
       plain},
      {"automatic colour", richedit::kCharColor, [](RichCharFormat& f) { f.autoColor = true; }, red},
      {"background", richedit::kCharBackground,
       [](RichCharFormat& f) {
         f.autoBackground = false;
         f.background = RGB(255, 255, 0);
       },
       plain},
      {"automatic background", richedit::kCharBackground, [](RichCharFormat& f) { f.autoBackground = true; }, red},
      {"hidden", richedit::kCharHidden, [](RichCharFormat& f) { f.hidden = true; }, plain},
  };
  for (const Case& c : cases) {
    RichEditor e(Read(c.rtf));
    RichCharFormat before, wanted;
    e.GetCharFormat(6, 10, &before);
    wanted = before;
    c.set(wanted);
    e.SetCharFormat(0, 5, wanted, c.mask);
    RichEditor back(Read(richedit::WriteRtf(e.Document())));
    RichCharFormat got;
    EXPECT_EQ(back.GetCharFormat(0, 5, &got), richedit::kCharAll) << c.attribute;
    EXPECT_EQ(richtexttest::DescribeFormat(got), richtexttest::DescribeFormat(wanted)) << c.attribute;
    back.GetCharFormat(6, 10, &got);
    EXPECT_EQ(richtexttest::DescribeFormat(got), richtexttest::DescribeFormat(before)) << c.attribute;
    // Over both words only the set attribute differs.
    EXPECT_EQ(back.GetCharFormat(0, 10, &got), richedit::kCharAll & ~c.mask) << c.attribute;
  }
}

TEST(RichEditor, TheUniformMaskCoversTheWholeRange) {
  RichEditor e(Read("{\\rtf1\\fs20 ab\\b cd\\par\\b0\\fs30 ef}"));
  RichCharFormat f;
  struct Case {
    const char* rule;
    size_t start, end;
    uint32_t mask;
  };
  const Case cases[] = {
      {"plain characters", 0, 2, richedit::kCharAll},
      {"plain and bold", 1, 3, richedit::kCharAll & ~richedit::kCharBold},
      {"over a mark: bold and size differ", 3, 6, richedit::kCharAll & ~(richedit::kCharBold | richedit::kCharSize)},
      {"the mark alone: the format at it", 4, 5, richedit::kCharAll},
  };
  for (const Case& c : cases) EXPECT_EQ(e.GetCharFormat(c.start, c.end, &f), c.mask) << c.rule;
  e.SetSelection(3, 3);
  RichCharFormat italic;
  italic.italic = true;
  e.SetSelectionCharFormat(italic, richedit::kCharItalic);
  EXPECT_EQ(e.GetSelectionCharFormat(&f), richedit::kCharAll) << "an empty selection reports the insertion format";
  EXPECT_TRUE(f.italic);
  EXPECT_TRUE(f.bold);
}

TEST(RichEditor, EveryParagraphAttributeSetComesBackFromItsRtf) {
  struct Case {
    const char* attribute;
    uint32_t mask;
    std::function<void(RichParaFormat&)> set;
  };
  const Case cases[] = {
      {"centred", richedit::kParaAlign, [](RichParaFormat& p) { p.align = richedit::kAlignCenter; }},
      {"justified", richedit::kParaAlign, [](RichParaFormat& p) { p.align = richedit::kAlignJustify; }},
      {"left indent", richedit::kParaLeftIndent, [](RichParaFormat& p) { p.leftIndent = 720; }},
      {"right indent", richedit::kParaRightIndent, [](RichParaFormat& p) { p.rightIndent = 360; }},
      {"first-line offset", richedit::kParaFirstIndent, [](RichParaFormat& p) { p.firstIndent = -360; }},
      {"tabs", richedit::kParaTabs, [](RichParaFormat& p) { p.tabs = {720, 1440, 4000}; }},
      {"space before", richedit::kParaSpaceBefore, [](RichParaFormat& p) { p.spaceBefore = 120; }},
      {"space after", richedit::kParaSpaceAfter, [](RichParaFormat& p) { p.spaceAfter = 240; }},
      {"one and a half lines", richedit::kParaLineSpacing,
       [](RichParaFormat& p) {
         p.lineSpacing = 360;
         p.lineMultiple = true;
       }},
      {"exact line spacing", richedit::kParaLineSpacing, [](RichParaFormat& p) { p.lineSpacing = -300; }},
      {"heading 3", richedit::kParaStyle, [](RichParaFormat& p) { p.style = 3; }},
      {"bullets", richedit::kParaNumbering | richedit::kParaNumberingTab,
       [](RichParaFormat& p) {
         p.numbering = richedit::kNumberingBullet;
         p.numberingTab = 360;
       }},
      {"arabic numbers from 3 with a period", richedit::kParaAll,
       [](RichParaFormat& p) {
         p.numbering = richedit::kNumberingArabic;
         p.numberingStart = 3;
         p.numberingStyle = richedit::kNumberPeriod;
         p.numberingTab = 360;
         p.leftIndent = 720;
         p.firstIndent = -360;
       }},
      {"lower letters with a parenthesis", richedit::kParaNumbering | richedit::kParaNumberingStyle,
       [](RichParaFormat& p) {
         p.numbering = richedit::kNumberingLower;
         p.numberingStyle = richedit::kNumberParen;
       }},
      {"upper letters in parentheses", richedit::kParaNumbering | richedit::kParaNumberingStyle,
       [](RichParaFormat& p) {
         p.numbering = richedit::kNumberingUpper;
         p.numberingStyle = richedit::kNumberParens;
       }},
      {"lower roman, plain", richedit::kParaNumbering | richedit::kParaNumberingStyle,
       [](RichParaFormat& p) {
         p.numbering = richedit::kNumberingLowerRoman;
         p.numberingStyle = richedit::kNumberPlain;
       }},
      {"upper roman", richedit::kParaNumbering, [](RichParaFormat& p) { p.numbering = richedit::kNumberingUpperRoman; }},
  };
  for (const Case& c : cases) {
    RichEditor e(Read("{\\rtf1 eins\\par zwei\\par drei}"));
    RichParaFormat wanted;
    c.set(wanted);
    e.SetParaFormat(2, 7, wanted, c.mask);  // the first two paragraphs
    const std::string rtf = richedit::WriteRtf(e.Document());
    RichEditor back(Read(rtf));
    RichParaFormat got;
    EXPECT_EQ(back.GetParaFormat(0, 7, &got), richedit::kParaAll) << c.attribute << "\n" << rtf;
    EXPECT_EQ(richtexttest::DescribeLayout(got), richtexttest::DescribeLayout(wanted)) << c.attribute << "\n" << rtf;
    back.GetParaFormat(12, 12, &got);
    EXPECT_EQ(richtexttest::DescribeLayout(got), "q0") << c.attribute << ": the third paragraph is as it was";
    EXPECT_EQ(back.Text(), "eins\r\nzwei\r\ndrei") << c.attribute;
  }
}

TEST(RichEditor, FormatEditsLeaveTableMarksAlone) {
  RichEditor e(Read(kTable));
  RichParaFormat f;
  f.style = 2;
  e.SetHeadingStyle(0, e.Length(), 2);
  EXPECT_EQ(Shape(e.Document()), "vor^ab|cd#nach");
  for (const richedit::RichParagraph& p : e.Document().paragraphs) EXPECT_EQ(p.style, 2);
  EXPECT_EQ(e.GetParaFormat(4, 4, &f), richedit::kParaAll);
  EXPECT_TRUE(f.inTable);
}

// Each step of a sequence of mixed edits is undone back to exactly the document before it, and redone.
TEST(RichEditor, UndoAndRedoRestoreEveryEarlierDocument) {
  RichEditor e(Read(kTable));
  std::vector<std::string> states{richedit::WriteRtf(e.Document())};
  std::vector<richedit::RichSelection> selections{e.Selection()};
  RichCharFormat bold;
  bold.bold = true;
  RichParaFormat centred;
  centred.align = richedit::kAlignCenter;
  const std::function<void()> edits[] = {
      [&] {
        e.SetSelection(2, 2);
        for (char32_t c : std::u32string(U"ne Zeile\rund")) e.Type(c);
      },
      [&] { e.SetCharFormat(0, 6, bold, richedit::kCharBold); },
      [&] { e.SetParaFormat(0, 0, centred, richedit::kParaAlign); },
      [&] { e.SetHeadingStyle(20, 20, 1); },
      [&] {
        e.SetSelection(12, 14);
        e.DeleteBackward();
      },
      [&] { e.Replace(e.Length(), e.Length(), Read(kPieceTable)); },
      [&] {
        e.SetSelection(0, e.Length());
        e.DeleteForward();
      },
      [&] { e.ReplaceText(0, 0, U"neu"); },
  };
  for (const auto& edit : edits) {
    edit();
    states.push_back(richedit::WriteRtf(e.Document()));
    selections.push_back(e.Selection());
  }
  for (size_t i = states.size() - 1; i > 0; --i) {
    ASSERT_TRUE(e.Undo()) << i;
    EXPECT_EQ(richedit::WriteRtf(e.Document()), states[i - 1]) << "undoing step " << i;
    EXPECT_EQ(e.Length(), e.Document().Length()) << i;
  }
  EXPECT_FALSE(e.Undo());
  for (size_t i = 1; i < states.size(); ++i) {
    ASSERT_TRUE(e.Redo()) << i;
    EXPECT_EQ(richedit::WriteRtf(e.Document()), states[i]) << "redoing step " << i;
    EXPECT_EQ(e.Selection(), selections[i]) << i;
  }
  EXPECT_FALSE(e.Redo());
}

TEST(RichEditor, UndoHoldsAtLeastAHundredStepsAndEndsAtAWholeTextReplace) {
  RichEditor e;
  for (int i = 0; i < 150; ++i) {
    e.SetSelection(richedit::kRichEnd, richedit::kRichEnd);  // a new step each time
    e.Type(U'a' + static_cast<char32_t>(i % 26));
  }
  int undone = 0;
  while (e.Undo()) ++undone;
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(e.Length(), 50u);
  e.Redo();
  e.SetDocument(Read("{\\rtf1 neu}"));
  EXPECT_FALSE(e.CanUndo());
  EXPECT_FALSE(e.CanRedo());
  // An edit without undo clears the history: its steps no longer fit the text.
  e.ReplaceText(0, 0, U"x");
  ASSERT_TRUE(e.CanUndo());
  e.ReplaceText(0, 0, U"y", false);
  EXPECT_FALSE(e.CanUndo());
}

TEST(RichEditor, ChangesReportTheParagraphsToLayOutAgain) {
  RichEditor e(Read("{\\rtf1 a\\par b\\par c}"));
  std::vector<richedit::RichChange> seen;
  e.SetChangeListener([&](const richedit::RichChange& c) { seen.push_back(c); });
  struct Case {
    const char* rule;
    std::function<void()> edit;
    richedit::RichChange change;
  };
  RichCharFormat bold;
  bold.bold = true;
  const Case cases[] = {
      {"typing in a paragraph", [&] { e.SetSelection(3, 3), e.Type(U'x'); }, {1, 1, 1}},
      {"Enter", [&] { e.Type(U'\r'); }, {1, 1, 2}},
      {"joining two paragraphs", [&] { e.SetSelection(5, 5), e.DeleteBackward(); }, {1, 2, 1}},
      {"a format over two paragraphs", [&] { e.SetCharFormat(0, 4, bold, richedit::kCharBold); }, {0, 2, 2}},
      {"undoing the format", [&] { e.Undo(); }, {0, 2, 2}},
      {"undoing the join", [&] { e.Undo(); }, {1, 1, 2}},
      {"the whole text", [&] { e.SetDocument(RichDocument()); }, {0, 4, 1}},
  };
  for (const Case& c : cases) {
    seen.clear();
    c.edit();
    ASSERT_EQ(seen.size(), 1u) << c.rule;
    EXPECT_EQ(seen[0], c.change) << c.rule;
  }
  // Formats that change nothing report nothing and leave no undo step.
  e.SetDocument(Read("{\\rtf1\\b ab\\par\\qc cd}"));
  seen.clear();
  e.SetCharFormat(0, 5, bold, richedit::kCharBold);
  RichParaFormat centred;
  centred.align = richedit::kAlignCenter;
  e.SetParaFormat(3, 4, centred, richedit::kParaAlign);
  EXPECT_TRUE(seen.empty());
  EXPECT_FALSE(e.CanUndo());
}

TEST(RichEditor, FindHonoursCaseWholeWordsDirectionAndRange) {
  RichEditor e(Read("{\\rtf1 Last und last\\par Belastung LAST\\par}"));
  // L0 a1 s2 t3 _4 u5 n6 d7 _8 l9 a10 s11 t12 ^13 B14 e15 l16 a17 s18 t19 u20 n21 g22 _23 L24 A25 S26 T27 ^28
  struct Case {
    const char* rule;
    const char32_t* what;
    size_t start, end;
    richedit::RichFindOptions options;
    long long hit;  // -1 none
  };
  const Case cases[] = {
      {"ignoring case", U"last", 0, richedit::kRichEnd, {}, 0},
      {"matching case", U"last", 0, richedit::kRichEnd, {true, false, false}, 9},
      {"from inside the range", U"last", 1, richedit::kRichEnd, {}, 9},
      {"inside a word", U"last", 10, richedit::kRichEnd, {}, 16},
      {"whole words skip a word's inside", U"last", 10, richedit::kRichEnd, {false, true, false}, 24},
      {"backward: the last hit", U"last", 0, richedit::kRichEnd, {false, false, true}, 24},
      {"backward within the range", U"last", 0, 20, {false, false, true}, 16},
      {"a hit must end inside the range", U"last", 0, 3, {}, -1},
      {"across a paragraph mark", U"last\rbe", 0, richedit::kRichEnd, {}, 9},
      {"umlauts fold", U"\u00c4", 0, richedit::kRichEnd, {}, -1},
      {"nothing for an empty text", U"", 0, richedit::kRichEnd, {}, -1},
  };
  for (const Case& c : cases) {
    const auto hit = e.Find(c.what, c.start, c.end, c.options);
    if (c.hit < 0) {
      EXPECT_FALSE(hit.has_value()) << c.rule;
    } else {
      ASSERT_TRUE(hit.has_value()) << c.rule;
      EXPECT_EQ(hit->start, static_cast<size_t>(c.hit)) << c.rule;
      EXPECT_EQ(hit->end - hit->start, std::u32string(c.what).size()) << c.rule;
    }
  }
  RichEditor umlaut(Read("{\\rtf1 Stra\\'dfe \\'c4RGER \\'e4rger}"));
  EXPECT_EQ(umlaut.Find(U"\u00e4rger", 0, richedit::kRichEnd)->start, 7u);
  EXPECT_EQ(umlaut.Find(U"\u00e4rger", 0, richedit::kRichEnd, {true, false, false})->start, 13u);
}

TEST(RichEditor, WordsAndWordMovesFollowTheWordRule) {
  RichEditor e(Read("{\\rtf1 Zug_1 = 2,5*\\'e4h;  x\\par y}"));
  // Z0 u1 g2 _3 14 _5 =6 _7 28 ,9 510 *11 ä12 h13 ;14 _15 _16 x17 ^18 y19
  struct Case {
    const char* rule;
    size_t pos;
    size_t wordStart, wordEnd, next, previous;
  };
  const Case cases[] = {
      {"inside a word with an underscore", 2, 0, 5, 6, 0},
      {"at a word's end", 5, 0, 5, 6, 0},
      {"on punctuation", 6, 6, 6, 8, 0},
      {"a digit run broken by a comma", 9, 8, 9, 10, 8},
      {"a letter of code page 1252", 13, 12, 14, 14, 12},
      {"punctuation run then spaces", 14, 12, 14, 17, 12},
      {"before a mark", 18, 17, 18, 19, 17},
      {"after a mark", 19, 19, 20, 20, 18},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(e.WordStart(c.pos), c.wordStart) << c.rule;
    EXPECT_EQ(e.WordEnd(c.pos), c.wordEnd) << c.rule;
    EXPECT_EQ(e.NextWord(c.pos), c.next) << c.rule;
    EXPECT_EQ(e.PreviousWord(c.pos), c.previous) << c.rule;
  }
  EXPECT_FALSE(RichEditor::IsWordChar(0xD7));
  EXPECT_FALSE(RichEditor::IsWordChar(richedit::kObjectChar));
  EXPECT_TRUE(RichEditor::IsWordChar(0x03B1));
}

TEST(RichEditor, TextOfARangeWithAndWithoutHiddenText) {
  RichEditor e(Read("{\\rtf1 a\\v [1]\\v0 b\\par c\\par\\trowd\\cellx100\\pard\\intbl d\\cell\\row\\pard e}"));
  EXPECT_EQ(e.Text(), "a[1]b\r\nc\r\nd\r\ne");
  EXPECT_EQ(e.Text(0, richedit::kRichEnd, false), "ab\r\nc\r\nd\r\ne");
  EXPECT_EQ(e.Text(2, 9, true, false), "1]b\rc\rd");
  EXPECT_EQ(e.Chars(5, 8), U"\rc\r");
  EXPECT_EQ(e.CharAt(6), U'c');
  EXPECT_EQ(e.CharAt(e.Length()), 0u);
  EXPECT_EQ(richedit::WriteRtf(e.Piece(2, 9)), richedit::WriteRtf(Read("{\\rtf1\\v 1]\\v0 b\\par c\\par\\trowd\\cellx100\\pard\\intbl d\\cell\\row\\pard}")));
}

// Positions stay consistent with the document through a long run of random edits, undos and redos.
TEST(RichEditor, PositionsFollowTheDocumentThroughRandomEdits) {
  RichEditor e(Read(kTwoRows));
  std::mt19937 random(22);
  for (int i = 0; i < 600; ++i) {
    const size_t len = e.Length();
    const size_t a = random() % (len + 1), b = random() % (len + 1);
    switch (random() % 7) {
      case 0: e.SetSelection(a, b), e.Type(U"x\r\t"[random() % 3]); break;
      case 1: e.SetSelection(a, b), e.DeleteBackward(random() % 2 == 0); break;
      case 2: e.SetSelection(a, a), e.DeleteForward(); break;
      case 3: e.Replace(std::min(a, b), std::max(a, b), Read(kPieceTable)); break;
      case 4: e.Undo(); break;
      case 5: e.Redo(); break;
      default: {
        RichCharFormat f;
        f.italic = random() % 2 == 0;
        e.SetCharFormat(std::min(a, b), std::max(a, b), f, richedit::kCharItalic);
      }
    }
    const RichDocument& d = e.Document();
    ASSERT_EQ(e.Length(), d.Length()) << i;
    ASSERT_FALSE(d.paragraphs.back().inTable) << i;
    size_t pos = 0;
    for (size_t p = 0; p < d.paragraphs.size(); ++p) {
      ASSERT_EQ(e.ParagraphStart(p), pos) << i;
      ASSERT_EQ(e.ParagraphOf(pos), p) << i;
      pos += d.paragraphs[p].Length() + 1;
    }
    // Cells come in rows: a row mark ends every table's last cell.
    for (size_t p = 0; p + 1 < d.paragraphs.size(); ++p)
      if (d.paragraphs[p].inTable && !d.paragraphs[p + 1].inTable) {
        ASSERT_TRUE(d.paragraphs[p].rowEnd) << i << Shape(d);
      }
  }
}

}  // namespace
