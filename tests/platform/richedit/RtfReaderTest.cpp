// The reader: every attribute the writer writes reads back the same; RTF of other programs; hostile input.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RichTextTestSupport.h"
#include "platform/win/errhandlingapi.h"

namespace {

using richedit::RichCharFormat;
using richedit::RichDocument;
using richedit::RichParaFormat;
using richtexttest::Describe;
using richtexttest::Read;

// "a" in the base format, "b" with one attribute set, "c" in the base format again, in a paragraph whose
// layout is set; written and read back, each keeps its attribute.
TEST(RtfReader, EveryAttributeWrittenReadsBackTheSame) {
  // One attribute per case: character edits a copy of the base run format, paragraph edits the
  // paragraph's layout, and in every case one of the two is none.
  struct Case {
    const char* attribute;
    std::function<void(RichCharFormat&)> character;
    std::function<void(RichParaFormat&)> paragraph;
  };
  // A generic lambda, so the one none converts to both std::function types of Case.
  const auto none = [](auto&) {};
  const Case cases[] = {
      {"font face", [](RichCharFormat& f) { f.face = "Courier New"; }, none},
      {"symbol charset", [](RichCharFormat& f) { f.face = "Symbol", f.charset = 2; }, none},
      {"other charset", [](RichCharFormat& f) { f.face = "Arial CE", f.charset = 238; }, none},
      {"size", [](RichCharFormat& f) { f.size = 31; }, none},
      {"bold", [](RichCharFormat& f) { f.bold = true; }, none},
      {"italic", [](RichCharFormat& f) { f.italic = true; }, none},
      {"underline", [](RichCharFormat& f) { f.underline = true; }, none},
      {"wavy underline", [](RichCharFormat& f) { f.wavy = true; }, none},
      {"subscript", [](RichCharFormat& f) { f.script = 2; }, none},
      {"superscript", [](RichCharFormat& f) { f.script = 1; }, none},
      {"raised", [](RichCharFormat& f) { f.offset = 6; }, none},
      {"lowered", [](RichCharFormat& f) { f.offset = -3; }, none},
      {"colour", [](RichCharFormat& f) { f.autoColor = false, f.color = RGB(7, 13, 255); }, none},
      {"black is not automatic", [](RichCharFormat& f) { f.autoColor = false, f.color = RGB(0, 0, 0); }, none},
      {"background", [](RichCharFormat& f) { f.autoBackground = false, f.background = RGB(255, 255, 0); }, none},
      {"hidden", [](RichCharFormat& f) { f.hidden = true; }, none},
      {"centred", none, [](RichParaFormat& p) { p.align = richedit::kAlignCenter; }},
      {"right", none, [](RichParaFormat& p) { p.align = richedit::kAlignRight; }},
      {"justified", none, [](RichParaFormat& p) { p.align = richedit::kAlignJustify; }},
      {"left indent", none, [](RichParaFormat& p) { p.leftIndent = 567; }},
      {"right indent", none, [](RichParaFormat& p) { p.rightIndent = 283; }},
      {"hanging first line", none, [](RichParaFormat& p) { p.firstIndent = -283; }},
      {"space before", none, [](RichParaFormat& p) { p.spaceBefore = 240; }},
      {"space after", none, [](RichParaFormat& p) { p.spaceAfter = 120; }},
      {"line spacing multiple", none, [](RichParaFormat& p) { p.lineSpacing = 360, p.lineMultiple = true; }},
      {"line spacing exact", none, [](RichParaFormat& p) { p.lineSpacing = -300; }},
      {"tab stops", none, [](RichParaFormat& p) { p.tabs = {567, 1134, 4000}; }},
      {"heading 1", none, [](RichParaFormat& p) { p.style = 1; }},
      {"heading 9", none, [](RichParaFormat& p) { p.style = 9; }},
  };
  for (const Case& c : cases) {
    RichCharFormat base;
    base.face = "Arial";
    RichCharFormat set = base;
    c.character(set);
    RichDocument doc;
    // Base runs on both sides of "b" check that the attribute ends with its run and is not carried
    // on into "c".
    doc.paragraphs[0].runs = {{base, U"a", {}}, {set, U"b", {}}, {base, U"c", {}}};
    c.paragraph(doc.paragraphs[0]);
    doc.paragraphs.push_back(doc.paragraphs[0]);  // the first paragraph's mark, the second without one
    doc.Normalize();
    const std::string rtf = richedit::WriteRtf(doc);
    // A failing case prints its attribute and the RTF the writer made.
    EXPECT_EQ(Describe(Read(rtf)), Describe(doc)) << c.attribute << "\n" << rtf;
  }
}

TEST(RtfReader, TablesReadBackWithTheirRowsAndCells) {
  // In the first row, cell one holds two paragraphs "a1" and "a2", and \qc under \intbl gives q1
  // to all three paragraphs of that row. The row's words (\trleft-70, \trgaph70, \trrh300, \trqr)
  // land only on "b", whose mark ends both cell and row, as l-70 g70 h300 a2. The second row's
  // \pard brings alignment back to q0.
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 vor\\par\r\n"
      "\\trowd\\trgaph70\\trleft-70\\trrh300\\trqr\\cellx1000\\cellx3000\\pard\\intbl\\qc a1\\par\r\na2\\cell b\\cell\\row\r\n"
      "\\trowd\\trgaph70\\cellx1000\\cellx3000\\pard\\intbl c\\cell d\\cell\\row\r\n\\pard nach}";
  const RichDocument d = Read(rtf);
  EXPECT_EQ(Describe(d),
            "[q0 (Arial/0 20)vor][q1 intbl (Arial/0 20)a1][q1 intbl |cell (Arial/0 20)a2]"
            "[q1 intbl |cell |row l-70 g70 h300 a2 x1000 x3000 (Arial/0 20)b][q0 intbl |cell (Arial/0 20)c]"
            "[q0 intbl |cell |row l0 g70 h0 a0 x1000 x3000 (Arial/0 20)d][q0 (Arial/0 20)nach]");
  // Written and read again, rows, cells and row values describe the same.
  EXPECT_EQ(Describe(Read(richedit::WriteRtf(d))), Describe(d));
  // Text after a row while \intbl still holds is no row of its own when no cell mark closes it; a later cell
  // mark makes it that cell's paragraphs.
  const RichDocument after = Read("{\\rtf1\\trowd\\cellx1000\\pard\\intbl a\\cell\\row x\\par\\pard y\\par z\\par "
                                  "\\intbl p\\par q\\cell\\row w}");
  ASSERT_EQ(after.paragraphs.size(), 7u);
  EXPECT_TRUE(after.paragraphs[0].rowEnd);
  for (size_t i : {1, 2, 3, 6}) EXPECT_FALSE(after.paragraphs[i].inTable) << i;
  EXPECT_TRUE(after.paragraphs[4].inTable && !after.paragraphs[4].cellEnd);
  EXPECT_TRUE(after.paragraphs[5].rowEnd);
  // A document that ends in a table gets a paragraph after it.
  const RichDocument open = Read("{\\rtf1\\trowd\\cellx100\\pard\\intbl x\\cell\\row}");
  ASSERT_EQ(open.paragraphs.size(), 2u);
  EXPECT_FALSE(open.paragraphs[1].inTable);
}

TEST(RtfReader, RtfOfOtherProgramsReadsAsItsTextAndFormats) {
  struct Case {
    const char* rule;
    std::string rtf;
    std::string expected;
  };
  // Font 0 is a text font, font 1 the symbol font in charset 2, colour 1 is RGB(7, 13, 255); blue
  // holds that colour as the number Describe prints after "c".
  const std::string head = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\colortbl;\\red7\\green13\\blue255;}";
  const std::string blue = std::to_string(RGB(7, 13, 255));
  const Case cases[] = {
      {"groups around runs with \\loch, \\hich, \\dbch", head + "{\\hich\\af0\\dbch\\af1\\loch\\f0\\cf1 x}{\\loch\\f0 y}}",
       "[q0 (Arial/0 20 c" + blue + ")x (Arial/0 20)y]"},
      {"\\uN skips its fallback of \\uc bytes", head + "\\f0 a\\u228\\'e4b\\uc2\\u8364\\'80\\'80c{\\uc0\\u946}d}",
       "[q0 (Arial/0 20)a\xc3\xa4" "b\xe2\x82\xac" "c\xce\xb2" "d]"},
      {"a symbol run's private-use \\uN is its byte", head + "\\f1\\u61555\\'73}", "[q0 (Symbol/2 20)s]"},
      {"a symbol run's Greek letters and signs as Unicode are its bytes", head + "\\f1\\u945?\\u916?\\u8734?\\u8805?}",
       "[q0 (Symbol/2 20)aD\xc2\xa5\xc2\xb3]"},
      {"a character the symbol font lacks stays as it came", head + "\\f1\\u20013?\\u228?}",
       "[q0 (Symbol/2 20)\xe4\xb8\xad\xc3\xa4]"},
      {"a font named Symbol is the symbol font whatever its charset",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\froman\\fcharset0 Symbol;}}\\f1 s\\u963?\\u61539?}", "[q0 (Symbol/2 20)ssc]"},
      {"a font whose name is written as Symbol is the symbol font",
       "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Sym\\\\bol;}}\\f1 \\u945?}", "[q0 (Sym\\bol/2 20)a]"},
      {"Greek letters outside a symbol run stay Unicode", head + "\\f0\\u945?}", "[q0 (Arial/0 20)\xce\xb1]"},
      {"ignorable destinations and \\info", head + "\\f0 a{\\*\\unknown{x}y}{\\info{\\title T}}b{\\*\\bkmkstart m}c}",
       "[q0 (Arial/0 20)abc]"},
      {"list tables and list text", head + "{\\*\\listtable{\\list{\\listlevel x}}}{\\listtext 1.}\\f0 a}",
       "[q0 (Arial/0 20)a]"},
      {"style sheet names give heading levels", "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\s15\\sbasedon0 Heading 2;}"
       "{\\*\\cs10 Default Paragraph Font;}}\\pard\\s15 h\\par\\pard\\s0 n}",
       "[q0 s2 (Base/0 20)h][q0 (Base/0 20)n]"},
      {"fields keep their result text", head + "\\f0 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}} z}",
       "[q0 (Arial/0 20)link z]"},
      {"a picture stays opaque", head + "\\f0 a{\\pict\\wmetafile8 0102}b}",
       "[q0 (Arial/0 20)a (Arial/0 20)<{\\pict\\wmetafile8 0102}> (Arial/0 20)b]"},
      {"a group with text before \\pict is no picture", head + "{\\{\\pict 01}}", "[q0 (Arial/0 20){01]"},
      {"a group with a paragraph mark before \\pict is no picture", head + "{\\par\\pict 01}}",
       "[q0 (Arial/0 20)][q0 (Arial/0 20)01]"},
      {"\\shppict's picture, not \\nonshppict's", head + "{\\*\\shppict{\\pict\\pngblip 01}}{\\nonshppict{\\pict 02}}}",
       "[q0 (Arial/0 20)<{\\pict\\pngblip 01}>]"},
      {"an object with its result", head + "{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict 02}}}}",
       "[q0 (Arial/0 20)<{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict 02}}}>]"},
      {"binary picture data with braces", head + "{\\pict\\bin4 {}}\\}x}", "[q0 (Arial/0 20)<{\\pict\\bin4 {}}\\}> (Arial/0 20)x]"},
      // Binary data is passed over wherever the reader ignores the word: its braces and words are no RTF.
      {"binary data in an ignorable destination", head + "\\f0 a{\\*\\blipuid\\bin6 }{\\par}b}", "[q0 (Arial/0 20)ab]"},
      {"binary data in a skipped destination", head + "\\f0 a{\\info{\\title\\bin8 }}{\\par}}}b}", "[q0 (Arial/0 20)ab]"},
      {"binary data standing in for a \\u character", head + "\\f0 a\\u228\\bin2 }{b}", "[q0 (Arial/0 20)a\xc3\xa4" "b]"},
      {"nested tables as text of the outer cell",
       "{\\rtf1\\trowd\\cellx500\\pard\\intbl a\\par\\itap2 b\\nestcell c\\nestcell{\\*\\nesttableprops\\trowd\\cellx100"
       "\\nestrow}{\\nonesttables b c\\par}\\itap1 d\\cell\\row\\pard e}",
       "[q0 intbl (Base/0 20)a][q0 intbl (Base/0 20)b\tc\t][q0 intbl |cell |row l0 g0 h0 a0 x500 (Base/0 20)d]"
       "[q0 (Base/0 20)e]"},
      {"control bytes are no part of a font name", std::string("{\\rtf1{\\fonttbl{\\f0\0\1 Arial;}}\\f0 a}", 36),
       "[q0 (Arial/0 20)a]"},
      {"a trailing NUL", std::string("{\\rtf1 a}\0", 10), "[q0 (Base/0 20)a]"},
  };
  // Read gives face "Base" to text in no font, and each failure names its rule.
  for (const Case& c : cases) EXPECT_EQ(Describe(Read(c.rtf)), c.expected) << c.rule;
}

// The writer ends the last paragraph with a mark: read back, that mark ends the text and opens no paragraph.
TEST(RtfReader, ALastParagraphMarkEndsTheText) {
  struct Case {
    const char* rule;
    std::string rtf;
    std::string expected;
    bool finalBreak;
  };
  // A row with nothing after it, shared by the two cases that end in a table.
  const std::string table = "{\\rtf1\\trowd\\cellx100\\pard\\intbl a\\cell\\row";
  // The 22 passed to std::string keeps the trailing NUL in the input. In "a\par\pard" a control
  // word follows the mark, so the mark opens an empty second paragraph and finalBreak is false; in
  // "a\par}b" the "b" after the document's group is not read.
  const Case cases[] = {
      {"the last mark ends the last paragraph", "{\\rtf1 a\\par}", "[q0 (Base/0 20)a]", true},
      {"line ends, blanks, group ends and a NUL may follow it", std::string("{\\rtf1{a\\par\r\n }  }\r\n\0", 22),
       "[q0 (Base/0 20)a]", true},
      {"a backslash line end is a mark too", "{\\rtf1 a\\\r\n}", "[q0 (Base/0 20)a]", true},
      {"the paragraph keeps the layout in force at its mark", "{\\rtf1{\\pard\\qc a\\par}}", "[q1 (Base/0 20)a]", true},
      {"an empty last paragraph written with its mark", "{\\rtf1 a\\par\r\n\\pard\\par\r\n}", "[q0 (Base/0 20)a][q0 (Base/0 20)]", true},
      {"a control word after the mark opens the next paragraph", "{\\rtf1 a\\par\\pard}", "[q0 (Base/0 20)a][q0 (Base/0 20)]",
       false},
      {"text after the mark", "{\\rtf1 a\\par b}", "[q0 (Base/0 20)a][q0 (Base/0 20)b]", false},
      {"text after the document's group is no text of it", "{\\rtf1 a\\par}b", "[q0 (Base/0 20)a]", true},
      {"a table at the end keeps the paragraph after it", table + "}",
       "[q0 intbl |cell |row l0 g0 h0 a0 x100 (Base/0 20)a][q0 (Base/0 20)]", false},
      {"a table's following paragraph with its mark", table + "\r\n\\pard\\par\r\n}",
       "[q0 intbl |cell |row l0 g0 h0 a0 x100 (Base/0 20)a][q0 (Base/0 20)]", true},
  };
  for (const Case& c : cases) {
    // Starts as the opposite of the expected value, so a Read that never sets finalBreak fails the
    // check.
    bool finalBreak = !c.finalBreak;
    const RichDocument doc = Read(c.rtf, nullptr, richedit::RtfReadLimits(), &finalBreak);
    EXPECT_EQ(Describe(doc), c.expected) << c.rule;
    EXPECT_EQ(finalBreak, c.finalBreak) << c.rule;
    // Written and read again, the document stays the same.
    EXPECT_EQ(Describe(Read(richedit::WriteRtf(doc))), c.expected) << c.rule;
  }
}

// The control's numbering groups and word processors' list tables give the paragraphs' numbering.
TEST(RtfReader, NumberingAndListTablesGiveTheParagraphsNumbering) {
  struct Case {
    const char* rule;
    std::string rtf;
    std::string layouts;  // of each paragraph, separated by '|'
  };
  // Three lists: id 7 has two levels, the first starting at 4; ids 8 and 9 have one level each.
  // The override table maps \ls1, \ls2 and \ls3 to lists 7, 8 and 9; no override gives \ls9, so
  // that case has no numbering.
  const std::string lists =
      "{\\*\\listtable{\\list\\listtemplateid5{\\listlevel\\levelnfc0\\levelstartat4{\\leveltext\\'02\\'00.;}"
      "{\\levelnumbers\\'01;}}{\\listlevel\\levelnfc23{\\leveltext\\'01\\'b7;}}{\\listname ;}\\listid7}"
      "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid8}"
      "{\\list{\\listlevel\\levelnfcn4\\levelnfc4{\\leveltext\\'02\\'00);}}\\listid9}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}{\\listoverride\\listid8\\ls2}"
      "{\\listoverride\\listid9\\ls3}}";
  // Layouts show numbering as "pnA/B/C/D": numbering, start, style and tab. List 7's start of 4
  // gives pn2/4/2/0, and \pnindent360 gives the tab of pn1/1/2/360.
  const Case cases[] = {
      {"the control's numbers, kept by the next paragraph",
       "{\\rtf1\\pard{\\pntext\\f0 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec{\\pntxta.}}"
       "\\fi-360\\li720 a\\par{\\pntext\\f0 2.\\tab}b\\par\\pard c}",
       "q0 li720 fi-360 pn2/1/2/0|q0 li720 fi-360 pn2/1/2/0|q0"},
      {"the control's bullets", "{\\rtf1{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}a}", "q0 pn1/1/2/360"},
      {"bullets do not count: a start read with them is 1, and the next bullet continues the list",
       "{\\rtf1\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}a\\par"
       "\\pard{\\*\\pn\\pnlvlbody\\pnstart3\\pnlvlblt\\pnf1\\pnindent360{\\pntxtb\\'b7}}b}",
       "q0 pn1/1/2/360|q0 pn1/1/2/360"},
      {"a word processor's bullets with a start", "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc23\\levelstartat5"
       "{\\leveltext\\'01\\'b7;}}\\listid4}}{\\*\\listoverridetable{\\listoverride\\listid4\\ls1}}\\pard\\ls1 a}",
       "q0 pn1/1/2/0"},
      {"letters in parentheses", "{\\rtf1{\\*\\pn\\pnlvlbody\\pnlcltr\\pnstart2{\\pntxtb(}{\\pntxta)}}a}",
       "q0 pn3/2/1/0"},
      {"roman numbers without \\*", "{\\rtf1{\\pn\\pnlvlbody\\pnucrm{\\pntxta.}}a}", "q0 pn6/1/2/0"},
      {"plain numbers", "{\\rtf1{\\*\\pn\\pnlvlbody\\pnucltr}a}", "q0 pn4/1/3/0"},
      {"a continued level has no number", "{\\rtf1{\\*\\pn\\pnlvlcont}a}", "q0"},
      {"nor the form of one: it is laid out as a paragraph without numbers",
       "{\\rtf1{\\*\\pn\\pnlvlcont\\pnindent300\\pnstart4{\\pntxta)}}a\\par\\pard b}", "q0|q0"},
      {"section numbering is not the paragraph's", "{\\rtf1{\\*\\pnseclvl1\\pnucrm\\pnstart1{\\pntxta.}}a}", "q0"},
      {"a word processor's numbered list, level 0, its list text skipped",
       "{\\rtf1" + lists + "\\pard\\ls1{\\listtext 4.\\tab}a\\par\\pard b}", "q0 pn2/4/2/0|q0"},
      {"a word processor's bullets", "{\\rtf1" + lists + "\\pard\\ls2 a}", "q0 pn1/1/2/0"},
      {"a word processor's letters with a parenthesis", "{\\rtf1" + lists + "\\pard\\ls3 a}", "q0 pn3/1/0/0"},
      {"a list number without a list", "{\\rtf1" + lists + "\\pard\\ls9 a}", "q0"},
  };
  for (const Case& c : cases) {
    const RichDocument d = Read(c.rtf);
    std::string layouts;
    for (const richedit::RichParagraph& p : d.paragraphs)
      layouts += (layouts.empty() ? "" : "|") + richtexttest::DescribeLayout(p);
    EXPECT_EQ(layouts, c.layouts) << c.rule;
    // The first run must hold "a" alone: the \pntext and \listtext groups that carry the printed
    // numbers are not read as text.
    EXPECT_EQ(richedit::EncodeUtf8(d.paragraphs[0].runs[0].text), "a") << c.rule;
    // Written and read again the model describes the same, and writing that model again gives the
    // same bytes, so numbering has one stable written form.
    EXPECT_EQ(Describe(Read(richedit::WriteRtf(d))), Describe(d)) << c.rule;
    EXPECT_EQ(richedit::WriteRtf(Read(richedit::WriteRtf(d))), richedit::WriteRtf(d)) << c.rule;
  }
}

TEST(RtfReader, CellBordersAndShadingReadBack) {
  // The row has edges 1000, 2000 and 3000. The first cell, with only the row's \trbrdrt before it,
  // shows as {}. The second cell's words give a single top of width 15, a doubled left with no
  // width (0), a bottom that \brdrnone after its words turns off, a right from \brdrth with width
  // 0, and shading from colour 1.
  const RichDocument d = Read(
      "{\\rtf1{\\colortbl;\\red217\\green217\\blue217;}\\trowd\\trbrdrt\\brdrs\\brdrw30\\cellx1000"
      "\\clbrdrt\\brdrs\\brdrw15\\clbrdrl\\brdrdb\\clbrdrb\\brdrs\\brdrcf1\\brdrnone\\clbrdrr\\brdrth\\clcbpat1"
      "\\cellx2000\\clbrdrt\\brdrtbl\\clbrdrb\\brdrnil\\brdrw10\\cellx3000\\pard\\intbl\\brdrb\\brdrs a\\cell b\\cell c\\cell\\row\\pard}");
  // A double line stays double; "no border" (\brdrtbl, \brdrnil) is none.
  EXPECT_EQ(richtexttest::DescribeLayout(d.paragraphs[2]),
            "q0 intbl |cell |row l0 g0 h0 a0 x1000 x2000 x3000 {} {t15l=0r0s" + std::to_string(RGB(217, 217, 217)) + "}");
  // Borders and shading describe the same after a write and a read.
  EXPECT_EQ(Describe(Read(richedit::WriteRtf(d))), Describe(d));
}

TEST(RtfReader, CharactersBeyondSixteenBitsComeAsSurrogatePairs) {
  const RichDocument d = Read("{\\rtf1 a\\u-10179?\\u-8704?b\\u-10179?c\\u-8704?d}");
  EXPECT_EQ(richedit::EncodeUtf8(d.paragraphs[0].runs[0].text), "a\xF0\x9F\x98\x80" "bcd") << "lone halves are dropped";
  const std::string rtf = richedit::WriteRtf(d);
  EXPECT_NE(rtf.find("a\\u-10179?\\u-8704?b"), std::string::npos) << rtf;
  EXPECT_EQ(Describe(Read(rtf)), Describe(d));
}

TEST(RtfReader, HostileInputIsBoundedOrRefused) {
  richedit::RtfReadStatus status = richedit::RtfReadStatus::kOk;
  richedit::RtfReadLimits limits;
  // Small limits for the next two reads: the 208-byte input is over maxBytes, so nothing is read
  // and the status is kTooLarge; the 30-digit picture is over maxObject, so it is dropped, a blank
  // stands between "a" and "b", and the status is kItemsDropped.
  limits.maxBytes = 100;
  limits.maxObject = 20;
  EXPECT_EQ(Read("{\\rtf1 " + std::string(200, 'x') + "}", &status, limits).PlainText(), "");
  EXPECT_EQ(status, richedit::RtfReadStatus::kTooLarge);
  EXPECT_EQ(Read("{\\rtf1 a{\\pict " + std::string(30, '0') + "}b}", &status, limits).PlainText(), "a b");
  EXPECT_EQ(status, richedit::RtfReadStatus::kItemsDropped);
  struct Case {
    const char* rule;
    std::string rtf;
    std::string text;
  };
  std::string colours = "{\\rtf1{\\colortbl;";
  // 100,000 colour entries and a \cf index into them; only the text is checked, that "x" is read.
  for (int i = 0; i < 100000; ++i) colours += "\\red1\\green2\\blue3;";
  colours += "}\\cf99999 x}";
  std::string lists = "{\\rtf1{\\*\\listtable";
  // 100,000 lists and as many overrides, each override naming the list and \ls of the same number.
  for (int i = 0; i < 100000; ++i) lists += "{\\list{\\listlevel\\levelnfc0}\\listid" + std::to_string(i) + "}";
  lists += "}{\\*\\listoverridetable";
  for (int i = 0; i < 100000; ++i) lists += "{\\listoverride\\listid" + std::to_string(i) + "\\ls" + std::to_string(i) + "}";
  lists += "}";
  // The cases read with default limits: 100,000 nested groups, \bin counts past the input's end
  // and past the range of a 64-bit integer, unclosed groups and surplus closing braces. Each must
  // still give the text shown.
  const Case cases[] = {
      {"deep groups", "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "y}", "xy"},
      {"deep groups around a picture", "{\\rtf1 " + std::string(1000, '{') + "\\pict 0" + std::string(1000, '}') + "y}",
       "y"},
      {"\\bin with a count past the end: no data, read on behind it", "{\\rtf1 a\\bin99999999999999999999 bc}", "abc"},
      {"a picture that does not close", "{\\rtf1 a{\\pict 0102", "a"},
      {"a colour table of 100,000 entries", colours, "x"},
      {"\\u out of range", "{\\rtf1 a\\u99999999?\\u-99999?b}", "ab"},
      {"more closing braces than opening ones", "{\\rtf1 a}}}}b}", "a"},
      {"groups that never close", "{\\rtf1 a{{{\\b b{\\i c", "abc"},
      {"\\bin with a count past the end inside a picture: the picture goes, the text behind it stays",
       "{\\rtf1 a{\\pict\\bin99999999999 xx}b}", "a b"},
      {"a list table of 100,000 lists", lists + "\\ls99999 x}", "x"},
      {"numbering text that never ends", "{\\rtf1{\\*\\pn{\\pntxta " + std::string(1000, '.') + "}}x}", "x"},
  };
  for (const Case& c : cases) {
    std::string text;
    // Only runs without an object count, and their text goes through EncodeCp1252, so each
    // expected string is plain ASCII.
    for (const richedit::RichParagraph& p : Read(c.rtf).paragraphs)
      for (const richedit::RichRun& r : p.runs)
        if (r.object.empty()) text += richedit::EncodeCp1252(r.text);
    EXPECT_EQ(text, c.text) << c.rule;
  }
  // A 50 MB picture is one embedded item, kept whole within the default limits.
  const std::string picture = "{\\pict\\pngblip " + std::string(50u << 20, '0') + "}";
  const RichDocument big = Read("{\\rtf1 a" + picture + "b}", &status);
  EXPECT_EQ(status, richedit::RtfReadStatus::kOk);
  ASSERT_EQ(big.paragraphs[0].runs.size(), 3u);
  EXPECT_EQ(big.paragraphs[0].runs[1].object.size(), picture.size());
}

// Fonts and colours beyond the table limit are left out, and the reader lists them per table (where the
// table's group opens, how many entries); text in a colour left out has the automatic colour, text in a font
// left out the face around it. The batch reading that rewrites a sheet lists the same.
TEST(RtfReader, TableEntriesBeyondTheLimitAreListedAsLeftOut) {
  using Item = richedit::RtfDroppedItem;
  // Writes each item as kind@offset x count, where count is claimed for kBinary and entries
  // otherwise, followed by b<binary>x<claimed> when binary is not size_t(-1). kKinds is indexed by
  // the kind value, so its order has to follow RtfDroppedItem's kinds; indices 0 and 1 both print
  // "item".
  const auto describe = [](const std::vector<Item>& items) {
    std::string text;
    static const char* const kKinds[] = {"item", "item", "fonts", "colours", "styles", "lists", "overrides", "binary"};
    for (const Item& item : items) {
      text += std::string(kKinds[item.kind]) + "@" + std::to_string(item.offset) + "x" +
              std::to_string(item.kind == Item::kBinary ? item.claimed : static_cast<long long>(item.entries));
      if (item.binary != static_cast<size_t>(-1)) text += "b" + std::to_string(item.binary) + "x" + std::to_string(item.claimed);
      text += " ";
    }
    return text;
  };
  struct Case {
    const char* rule;
    std::string rtf;
    std::string dropped;
    std::string format;  // of the text's last run: face, charset and colour ("auto" for the automatic one)
  };
  // Offsets count bytes from the input's start to the dropped table's opening brace: in
  // "{\rtf1{\colortbl" that brace is byte 6. With two entries allowed, ";;;" holds three entries,
  // one over; the next table ";;;;" opens at byte 20 and holds four, two over. In
  // "{\rtf1{\pict\bin5 ab}x}" the picture opens at 6 and its \bin word at 12, claiming 5 bytes
  // where only 2 stand before the group's end.
  const Case cases[] = {
      {"colours within the limit", "{\\rtf1{\\colortbl;\\red7\\green13\\blue255;}\\cf1 x}", "", "Base 0 " + std::to_string(RGB(7, 13, 255))},
      {"a colour beyond the limit", "{\\rtf1{\\colortbl;\\red1\\green0\\blue0;\\red7\\green13\\blue255;}\\cf2 x}",
       "colours@6x1 ", "Base 0 auto"},
      {"each colour table counts for itself", "{\\rtf1{\\colortbl;;;}{\\colortbl;;;;}x}", "colours@6x1 colours@20x2 ",
       "Base 0 auto"},
      {"a colour table that does not close", "{\\rtf1 x{\\colortbl;;;;", "colours@8x2 ", "Base 0 auto"},
      {"a Symbol font beyond the limit", "{\\rtf1\\deff0{\\fonttbl{\\f0 Arial;}{\\f1 Times;}{\\f2\\fcharset2 Symbol;}}\\f2 a}",
       "fonts@12x1 ", "Arial 0 auto"},
      {"a font entry given again is no new entry", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 Times;}{\\f1 Courier;}}\\f1 a}", "",
       "Courier 0 auto"},
      {"fonts of two tables count together", "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\fonttbl{\\f1 Times;}{\\f2 Courier;}{\\f3 Symbol;}}\\f1 a}",
       "fonts@28x2 ", "Times 0 auto"},
      {"a picture over its limit is listed in its place", "{\\rtf1{\\colortbl;;;;}{\\pict " + std::string(30, '0') + "}x}",
       "colours@6x2 item@21x0 ", "Base 0 auto"},
      {"styles beyond the limit", "{\\rtf1{\\stylesheet{\\s0 A;}{\\s1 B;}{\\s2 C;}}x}", "styles@6x1 ", "Base 0 auto"},
      {"lists beyond the limit", "{\\rtf1{\\*\\listtable{\\list\\listid1}{\\list\\listid2}{\\list\\listid3}}x}",
       "lists@6x1 ", "Base 0 auto"},
      {"list overrides beyond the limit",
       "{\\rtf1{\\*\\listtable{\\list\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}"
       "{\\listoverride\\listid1\\ls2}{\\listoverride\\listid1\\ls3}}x}",
       "overrides@35x1 ", "Base 0 auto"},
      // "\bin" whose data runs past the text's end or its group's: no data, the text behind the word is read.
      {"binary data past the text's end", "{\\rtf1{\\*\\x\\bin99 ab}x}", "binary@11x99 ", "Base 0 auto"},
      {"binary data past its group's end", "{\\rtf1{\\*\\x\\bin3 ab}x}", "binary@11x3 ", "Base 0 auto"},
      {"binary data within its group", "{\\rtf1{\\*\\x\\bin3 a}b}x}", "", "Base 0 auto"},
      {"binary data in the body", "{\\rtf1\\bin99 x}", "binary@6x99 ", "Base 0 auto"},
      {"a picture whose binary data runs past its group's end", "{\\rtf1{\\pict\\bin5 ab}x}", "item@6x0b12x5 ",
       "Base 0 auto"},
  };
  richedit::RtfReadLimits limits;
  // Two entries per table and 20-byte objects, so the short cases reach both limits.
  limits.maxTableEntries = 2;
  limits.maxObject = 20;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    std::vector<Item> dropped;
    richedit::RtfReadStatus status = richedit::RtfReadStatus::kOk;
    richedit::RichCharFormat base;
    base.face = "Base";
    // Read directly to get the dropped list; with base face "Base", text whose font entry was left
    // out keeps Base unless \deff names a font that was kept.
    const RichDocument d = richedit::ReadRtf(c.rtf, base, richedit::kAlignLeft, nullptr, limits, &status, &dropped);
    EXPECT_EQ(describe(dropped), c.dropped);
    // kItemsDropped goes with a non-empty list, kOk with an empty one.
    EXPECT_EQ(status, c.dropped.empty() ? richedit::RtfReadStatus::kOk : richedit::RtfReadStatus::kItemsDropped);
    const richedit::RichCharFormat& f = d.paragraphs.back().runs.back().format;
    // Colour prints as "auto" when automatic, else as its number; text set in a colour left out
    // reads "auto".
    EXPECT_EQ(f.face + " " + std::to_string(f.charset) + " " + (f.autoColor ? "auto" : std::to_string(f.color)), c.format);
    std::vector<Item> rewritten;
    // RewriteRtf with the same limits must report the same items at the same offsets.
    richedit::RewriteRtf(c.rtf, base, richedit::kAlignLeft, limits, nullptr, &rewritten);
    EXPECT_EQ(describe(rewritten), c.dropped);
  }
}

// The text of a document: paragraphs apart by "|", an embedded item as "<item>", line breaks as "/".
std::string TextOf(const RichDocument& d) {
  std::string out;
  for (size_t i = 0; i < d.paragraphs.size(); ++i) {
    // A "|" goes before every paragraph but the first.
    if (i > 0) out += "|";
    for (const richedit::RichRun& r : d.paragraphs[i].runs) {
      if (!r.object.empty()) {
        // An object is named by its first control word: from index 2, after "{\", to the next
        // backslash or blank, so a \pict group gives "pict".
        out += "<" + r.object.substr(2, r.object.find_first_of("\\ ", 2) - 2) + ">";
        continue;
      }
      // The model's line break, 0x0B, prints as '/'; other characters pass through EncodeCp1252.
      for (char c : richedit::EncodeCp1252(r.text)) out += c == 0x0B ? '/' : c;
    }
  }
  return out;
}

// What word processors write beside the text: each kind kept (page breaks as the editor's page-break text, a
// shape's picture, borders) or kept as text and named, each kind once with its count, never two words joined.
// The sheets are those the host's tests make positions of.
TEST(RtfReader, WhatWordProcessorsWriteBesideTheTextIsKeptOrNamed) {
  const struct {
    const char* sheet;
    const char* text;
    const char* named;
  } cases[] = {
      {"Breaks", "Seitenumbrueche und Abschnitte|Last vor dem Umbruch[Seitenumbruch]Last nach dem Umbruch|"
                 "[Seitenumbruch]Neue Seite vor diesem Absatz|Folgt ohne Umbruch|Ende des Abschnitts|"
                 "Anfang des zweiten Abschnitts|l = 5,0 = 5.00 [m] Stuetzweite",
       ""},
      {"Footnotes", "Lastannahmen nach Norm1 fuer Decken. 1 Tabelle 3 der Norm.|Schneei auf dem Dach. i Zone 2, Hoehe 300 m."
                    "|g = 2,5 = 2.50 [kN/m2] Eigengewicht",
       "1 footnote kept as text at its paragraph's end; 1 endnote kept as text at its paragraph's end"},
      {"HeadersFooters", "Erster Abschnitt|Zweiter Abschnitt", "1 header left out; 1 footer left out"},
      {"Comments", "Der Nachweis ist erfuellt und dokumentiert. [JD: Bitte pruefen.]",
       "1 comment kept as text at its paragraph's end"},
      {"TextBoxes", "Skizze des Systems mit beiden Auflagern. Auflager A/Auflager B|Alter Rahmen daneben. Notiz im Rahmen",
       "2 text boxes kept as text at their paragraphs' end"},
      {"ShapePicture", "Ansicht des Traegers:|<pict>Bild oben.", ""},
      {"Fields", "Seite 3 der Berechnung, Stand 01.03.2024.|Verhaeltnis \\f(a,b) der Seiten.|Winkel a in Grad, siehe Norm.|"
                 "Blatt von zwei.",
       "1 page-number field kept as its text; 1 date field kept as its text; 1 page number left out; 1 equation field "
       "kept as the text of its instruction"},
      {"Borders", "Tabelle der Lasten|Eigengewicht|2,5 kN/m2|Nutzlast|3,0 kN/m2|Ende der Tabelle", ""},
      {"NestedTable", "Querschnitte|Profile|HEA 200\t53,8 kg/m\t|HEA 240\t60,3 kg/m\t|Auswahl|Stahl S235|Ende der Querschnitte",
       "1 nested table kept as text of its cell"},
      {"Lists", "Nachweise|Tragfaehigkeit|a)\tBiegung|b)\tQuerkraft|Schub im Steg|Gebrauchstauglichkeit|Zwischentext|Brandschutz",
       "2 paragraphs of deeper list levels numbered as text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    // RICHEDIT_KIND_SHEETS is the directory of the sheets; an unreadable file gives an empty
    // string and stops the case.
    const std::string rtf = richtexttest::ReadFile(std::string(RICHEDIT_KIND_SHEETS) + "/" + c.sheet + ".rtf");
    ASSERT_FALSE(rtf.empty());
    std::vector<richedit::RtfDroppedItem> dropped;
    richedit::RtfReadStatus status = richedit::RtfReadStatus::kOk;
    const RichDocument d = richedit::ReadRtf(rtf, RichCharFormat(), richedit::kAlignLeft, nullptr,
                                             richedit::RtfReadLimits(), &status, &dropped);
    EXPECT_EQ(TextOf(d), c.text);
    // DescribeLosses joins one phrase per kind, with its count, by "; ".
    EXPECT_EQ(richedit::DescribeLosses(dropped, winplat::kEnglish), c.named);
    // c.named is empty exactly when the status must be kOk.
    EXPECT_EQ(status, *c.named ? richedit::RtfReadStatus::kItemsDropped : richedit::RtfReadStatus::kOk);
    // Read in batches as a sheet is rewritten, the same is named; written and read again, nothing is.
    std::vector<richedit::RtfDroppedItem> rewritten;
    // RewriteRtf reads in batches; its output must equal, byte for byte, writing the document read
    // whole.
    const std::string out = richedit::RewriteRtf(rtf, RichCharFormat(), richedit::kAlignLeft, richedit::RtfReadLimits(),
                                                 nullptr, &rewritten);
    EXPECT_EQ(richedit::DescribeLosses(rewritten, winplat::kEnglish), c.named);
    EXPECT_EQ(out, richedit::WriteRtf(d));
    std::vector<richedit::RtfDroppedItem> again;
    // Reading the written output again gives the same text and drops nothing, as again.empty()
    // checks: what is lost is lost in the first reading.
    EXPECT_EQ(TextOf(richedit::ReadRtf(out, RichCharFormat(), richedit::kAlignLeft, nullptr, richedit::RtfReadLimits(),
                                       nullptr, &again)),
              c.text);
    EXPECT_TRUE(again.empty());
  }
  // What the model holds besides the text: the borders, the list's numbers counting on over the deeper levels
  // and the paragraph between.
  const std::string borders = richedit::WriteRtf(Read(richtexttest::ReadFile(std::string(RICHEDIT_KIND_SHEETS) + "/Borders.rtf")));
  // Both cells of the Borders sheet must come back with a doubled bottom of width 10, at edges
  // 3000 and 6000.
  EXPECT_NE(borders.find("\\trleft0\\clbrdrb\\brdrdb\\brdrw10\\cellx3000\\clbrdrb\\brdrdb\\brdrw10\\cellx6000"), std::string::npos)
      << borders;
  const std::string lists = richedit::WriteRtf(Read(richtexttest::ReadFile(std::string(RICHEDIT_KIND_SHEETS) + "/Lists.rtf")));
  // Numbers 1. to 3. in font 0 and a \'b7 in font 1 must be written as \pntext groups, the numbers
  // counting on past the deeper levels.
  for (const char* number : {"{\\pntext\\f0 1.\\tab}", "{\\pntext\\f0 2.\\tab}", "{\\pntext\\f0 3.\\tab}", "{\\pntext\\f1 \\'b7\\tab}"})
    EXPECT_NE(lists.find(number), std::string::npos) << number << "\n" << lists;
}

// The rules behind them, case by case.
TEST(RtfReader, NotesBreaksFieldsAndListsAtTheirEdges) {
  // Worked cases: in a table cell, two footnotes follow the cell's text after one blank, each mark
  // numbered where it stands, "x1y2 1 eins 2 zwei"; \ftnnauc makes the mark a letter, "xA A n". A
  // note's table puts its cells apart by tabs and its rows by line breaks, which TextOf shows as
  // '/'.
  const struct {
    const char* rule;
    std::string rtf;
    const char* text;
    const char* named;
  } cases[] = {
      {"a page break before the first paragraph is none", "{\\rtf1\\pard\\pagebb a\\par\\pard\\pagebb b\\par c}",
       "a|[Seitenumbruch]b|[Seitenumbruch]c", ""},
      {"\\pard ends a page break before", "{\\rtf1 a\\par\\pagebb b\\par\\pard c}", "a|[Seitenumbruch]b|c", ""},
      {"a page break in a table cell's paragraph is none", "{\\rtf1 a\\par\\trowd\\cellx100\\pard\\intbl\\pagebb b\\cell\\row\\pard c}",
       "a|b|c", ""},
      {"a section break after a paragraph mark adds none", "{\\rtf1 a\\par\\sect b\\sect}", "a|b", ""},
      {"a column break is a line break", "{\\rtf1 a\\column b}", "a/b", ""},
      {"a picture left out between two letters leaves a blank", "{\\rtf1 a{\\pict " + std::string(30, '0') + "}b}", "a b",
       "1 picture left out"},
      {"and none beside a blank", "{\\rtf1 a {\\pict " + std::string(30, '0') + "}b}", "a b", "1 picture left out"},
      {"two notes of one paragraph, in a table cell",
       "{\\rtf1\\trowd\\cellx100\\pard\\intbl x\\chftn{\\footnote\\chftn  eins}y\\chftn{\\footnote\\chftn  zwei\\par}\\cell\\row\\pard z}",
       "x1y2 1 eins 2 zwei|z", "2 footnotes kept as text at their paragraphs' end"},
      {"a note in an empty paragraph needs no blank", "{\\rtf1 a\\par{\\*\\annotation Notiz}\\par b}", "a|[Notiz]|b",
       "1 comment kept as text at its paragraph's end"},
      {"a note's table: cells apart by tabs, rows by line breaks",
       "{\\rtf1 a{\\footnote\\trowd\\cellx1\\cellx2\\pard\\intbl p\\cell q\\cell\\row r\\par}}",
       "a p\tq/r", "1 footnote kept as text at its paragraph's end"},
      {"a note inside a note is read where it stands", "{\\rtf1 a{\\footnote b{\\*\\annotation c} d}}", "a bc d",
       "1 footnote kept as text at its paragraph's end"},
      {"a note whose group does not close ends with the input", "{\\rtf1 a{\\footnote b", "a b",
       "1 footnote kept as text at its paragraph's end"},
      {"an empty note is no note", "{\\rtf1 a{\\footnote\\pard\\par}b}", "ab", ""},
      {"the marks' numbering", "{\\rtf1\\ftnnauc x\\chftn{\\footnote\\chftn  n}}", "xA A n",
       "1 footnote kept as text at its paragraph's end"},
      {"a comment names its author where it has no initials",
       "{\\rtf1 a{\\*\\atnauthor Jana}\\chatn{\\*\\annotation b}}", "a [Jana: b]",
       "1 comment kept as text at its paragraph's end"},
      {"a picture and text in a header are left out with it, and named once",
       "{\\rtf1{\\header{\\pict 01}\\chpgn{\\field{\\*\\fldinst PAGE}{\\fldrslt 1}}}a}", "a", "1 header left out"},
      {"a page-number field without a result", "{\\rtf1 Seite{\\field{\\*\\fldinst PAGE}{\\fldrslt }}von}", "Seite von",
       "1 page number left out"},
      {"fields inside a field's instruction are no fields of the text",
       "{\\rtf1{\\field{\\*\\fldinst IF {\\field{\\*\\fldinst PAGE}{\\fldrslt 1}} = 1 \"x\"}{\\fldrslt x}}}", "x", ""},
      {"a symbol field in a text font, and in hexadecimal",
       "{\\rtf1{\\field{\\*\\fldinst SYMBOL 228 \\\\f \"Arial\"}{\\fldrslt }}{\\field{\\*\\fldinst SYMBOL 0x41}{\\fldrslt }}}",
       "\xE4" "A", ""},
      {"a shape's text, its result left out", "{\\rtf1 a{\\shp{\\*\\shpinst{\\shptxt b}}{\\shprslt c\\par}}d}", "ad b",
       "1 text box kept as text at its paragraph's end"},
      {"a shape without picture or text keeps its result", "{\\rtf1 a{\\shp{\\*\\shpinst{\\sp{\\sn pib}{\\sv}}}{\\shprslt c}}d}",
       "acd", ""},
      {"a deeper level without a list text keeps its list's numbering, named",
       "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0}{\\listlevel\\levelnfc4}\\listid1}}"
       "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}\\pard\\ls1\\ilvl1 a\\par}",
       "a", "1 paragraph of a deeper list level numbered as text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    std::vector<richedit::RtfDroppedItem> dropped;
    // maxObject 20 makes the 30-digit pictures too large, so they are left out and named.
    richedit::RtfReadLimits limits;
    limits.maxObject = 20;
    // No status pointer: only the text and the named losses are checked.
    const RichDocument d = richedit::ReadRtf(c.rtf, RichCharFormat(), richedit::kAlignLeft, nullptr, limits, nullptr, &dropped);
    EXPECT_EQ(TextOf(d), c.text);
    EXPECT_EQ(richedit::DescribeLosses(dropped, winplat::kEnglish), c.named);
  }
  // A page break inside a formula run is in the automatic colour, as the editor's command inserts it.
  const RichDocument page = Read("{\\rtf1{\\colortbl;\\red7\\green13\\blue255;}\\cf1 a = 1\\page b}");
  // Colour 1 holds from before "a = 1", yet the page break's run is automatic and "b" is in colour
  // 1 again, so the paragraph has three runs.
  ASSERT_EQ(page.paragraphs[0].runs.size(), 3u);
  EXPECT_EQ(page.paragraphs[0].runs[1].text, richedit::kPageBreakText);
  EXPECT_TRUE(page.paragraphs[0].runs[1].format.autoColor);
  EXPECT_FALSE(page.paragraphs[0].runs[2].format.autoColor);
  // In German, as the editor says it.
  std::vector<richedit::RtfDroppedItem> dropped;
  // DescribeLosses without a language gives the German wording, checked on the Footnotes sheet.
  richedit::ReadRtf(richtexttest::ReadFile(std::string(RICHEDIT_KIND_SHEETS) + "/Footnotes.rtf"), RichCharFormat(),
                    richedit::kAlignLeft, nullptr, richedit::RtfReadLimits(), nullptr, &dropped);
  EXPECT_EQ(richedit::DescribeLosses(dropped),
            "1 Fußnote als Text am Ende ihres Absatzes übernommen; 1 Endnote als Text am Ende ihres Absatzes übernommen");
}

// A word processor's sheet, read and written: flat colour switches in the profile, the formula run in its colour.
TEST(RtfReader, AWordProcessorsSheetIsWrittenInTheProfile) {
  // The sample sheet's path comes from a macro; an empty read stops the test.
  const std::string source = richtexttest::ReadFile(RICHEDIT_LIBREOFFICE_SAMPLE);
  ASSERT_FALSE(source.empty());
  const RichDocument doc = Read(source);
  const std::string out = richedit::WriteRtf(doc);
  const size_t body = out.find("\\viewkind4\\uc1");
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(out.find('{', body), std::string::npos);
  EXPECT_NE(out.find("{\\colortbl ;\\red7\\green13\\blue255;}"), std::string::npos);
  // The formula run is set in \cf1 and the text after it goes back with \cf0; letters beyond ASCII
  // are written as \' escapes.
  EXPECT_NE(out.find("\\cf1 l = 5,0 = 0.00 [m]\\cf0  St\\'fctzweite\\par\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Deckentr\\'e4ger"), std::string::npos);
  // Written again, nothing changes.
  EXPECT_EQ(richedit::WriteRtf(Read(out)), out);
}

// The characters of a document as UTF-8, a line feed between paragraphs.
std::string Characters(const RichDocument& doc) {
  std::string out;
  for (const richedit::RichParagraph& p : doc.paragraphs) {
    // The address check adds the line feed before every paragraph but the first, even when out is
    // still empty: two empty paragraphs give "\n".
    if (!out.empty() || &p != &doc.paragraphs.front()) out += '\n';
    for (const richedit::RichRun& r : p.runs) out += richedit::EncodeUtf8(r.text);
  }
  return out;
}

// The sheets other programs wrote in other code pages (tests/host/fixtures/codepages, shared with the host
// program's tests) read as their characters; written in the profile (no byte above 127 as it is) and read
// again, as a whole and in batches, they stay the same.
TEST(RtfReader, SheetsInOtherCodePagesReadAsTheirCharacters) {
  // Every sheet ends with this same formula paragraph, so each expected string is its own line
  // followed by formula.
  const std::string formula = "\na = 2 * 3 = 0.00 [m]";
  const struct {
    const char* sheet;
    std::string characters;
  } cases[] = {
      {"pc437.rtf", "Toleranz \xc2\xb1 0,5; \xe2\x89\xa5 3 \xe2\x89\xa4 4 Gr\xc3\xbcn \xc3\x9f"},
      {"pca850.rtf", "Fa\xc3\xa7" "ade d\xc3\xa9j\xc3\xa0 \xc3\x98 20 mm"},
      {"mac.rtf", "\xc3\x92\xc3\x9a\xc3\x9b Tr\xc3\xa4ger \xc2\xb1\xe2\x89\xa4\xe2\x89\xa5 Stra\xc3\x9f" "e"},
      {"ansicpg1251.rtf", "\xd0\x9c\xd0\xb0\xd1\x80\xd0\xba\xd0\xb5\xd1\x80\xd1\x8b \xd1\x81\xd0\xbf\xd0\xb8\xd1\x81"
                          "\xd0\xba\xd0\xb0 caf\xc3\xa9"},
      {"fcharset204.rtf", "Gr\xc3\xbc\xc3\x9f" "e \xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82 \xd0\xbc\xd0\xb8\xd1\x80 Ende"},
      {"shiftjis.rtf", "Text \xe3\x82\xbd\xe3\x83\x9c\xe3\x83\x9e\xe8\xa1\xa8 \xe8\xa1\xa8\xe7\xa4\xba Ende"},
      {"chinese.rtf", "GB \xe4\xb8\xad\xe6\x96\x87 Big5 \xe5\x8a\x9f\xe8\xa8\xb1\xe4\xb8\xad\xe6\x96\x87 Ende"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    const std::string rtf = richtexttest::ReadFile(std::string(RICHEDIT_CODE_PAGE_SHEETS) + "/" + c.sheet);
    ASSERT_FALSE(rtf.empty());
    std::vector<richedit::RtfDroppedItem> dropped;
    // {} is the default RtfReadLimits; nothing may be dropped, so the dropped list must stay
    // empty.
    const RichDocument doc =
        richedit::ReadRtf(rtf, RichCharFormat(), richedit::kAlignLeft, nullptr, {}, nullptr, &dropped);
    EXPECT_EQ(Characters(doc), c.characters + formula);
    EXPECT_TRUE(dropped.empty());
    const std::string written = richedit::WriteRtf(doc);
    // A byte over 127 in the output fails the case: every character beyond ASCII must be written
    // as an escape.
    EXPECT_TRUE(std::none_of(written.begin(), written.end(), [](char b) { return static_cast<unsigned char>(b) > 127; }))
        << written;
    EXPECT_EQ(Characters(Read(written)), c.characters + formula) << written;
    // RewriteRtf with its default arguments must write the same bytes as WriteRtf of the document
    // read whole.
    EXPECT_EQ(richedit::RewriteRtf(rtf, RichCharFormat(), richedit::kAlignLeft), written);
  }
}

// In a double-byte code page the byte after a lead byte is its trail byte, whatever RTF would make of it;
// what no code page defines reads as "?" and is counted.
TEST(RtfReader, TheByteAfterALeadByteIsItsTrailByte) {
  // Fonts 1 and 2 use the double-byte charsets 128 and 129; font 3 has charset 0 with \cpg1251;
  // font 4's charset 179 reads in the document's code page; font 5 has charset 204.
  const std::string fonts = "{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset128 MS Mincho;}{\\f2\\fcharset129 Batang;}"
                            "{\\f3\\fcharset0\\cpg1251 Arial;}{\\f4\\fcharset179 Other;}{\\f5\\fcharset204 Arial;}}";
  const std::string so = "\xe3\x82\xbd", ma = "\xe3\x83\x9e", a = "\xe3\x82\xa2";
  // Worked cases: in "\f1\'83\par b" a control word follows the lead byte \'83, so it stands alone
  // as "?", counted once; its bytes start at 3, after "\f1", so the item's offset is head.size() +
  // 3. In "\f1\'85\'40b\'80" two unreadable characters make one item with entries 2, at the offset
  // of the first.
  const struct {
    const char* rule;
    std::string body;
    std::string characters;
    size_t unreadable = 0;  // characters read as "?"
    size_t first = 0;       // where the first one's bytes stand in the body
  } cases[] = {
      {"raw trail backslash", "\\f1 \x83\\x\\f0 y", so + "xy"},
      {"raw trail braces keep the groups", "{\\f1 \x83}\x83{}\\f0 z", ma + "\xe3\x83\x9c" "z"},
      {"escaped lead and trail", "\\f1\\'83\\'5c", so},
      {"a line end between them", "\\f1\\'83\r\n\\'5c\x83\r\n\\x", so + so + "x"},
      {"an escaped backslash or brace after an escaped lead", "\\f1\\'83\\\\\\'83\\}\\'84\\{",
       so + ma + "\xd0\xba"},
      {"a raw trail letter after an escaped lead", "\\f1\\'83A", a},
      {"the fallback of a \\u character", "\\f1\\uc2\\u12477\\'83\\'5c x", so + " x"},
      {"a lead byte before a control word stands alone", "\\f1\\'83\\par b", "?\nb", 1, 3},
      {"a lead byte at a group's end stands alone", "{\\f1\\'83}b", "?b", 1, 4},
      {"a lead byte before a byte no trail byte is", "\\f1\\'83 b", "? b", 1, 3},
      {"a pair the code page does not define", "\\f1\\'85\\'40b\\'80", "?b?", 2, 3},
      {"a backslash is no trail byte in Korean", "\\f2\\'c7\\'d1\\'b1\\\\\\'b1\\'b9", "\xed\x95\x9c?\\\xea\xb5\xad", 1, 11},
      {"\\cpg names the code page", "\\f3\\'c4", "\xd0\x94"},
      {"a charset of no code page reads in the document's", "\\f4\\'c4", "\xc3\x84"},
      {"the document's code page", "\\ansicpg1251\\f4\\'c4\\f0\\'c4", "\xd0\x94\xc3\x84"},
      {"a byte its code page leaves undefined", "\\f5 a\\'98b", "a?b", 1, 5},
  };
  using Item = richedit::RtfDroppedItem;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const std::string head = "{\\rtf1\\ansi" + fonts;
    std::vector<Item> dropped;
    // The body goes between head and a closing brace, read with default limits.
    const RichDocument doc = richedit::ReadRtf(head + c.body + "}", RichCharFormat(), richedit::kAlignLeft, nullptr,
                                               {}, nullptr, &dropped);
    EXPECT_EQ(Characters(doc), c.characters);
    // A case with no unreadable character drops nothing; every other case must drop exactly one
    // kCharacters item.
    if (c.unreadable == 0) {
      EXPECT_TRUE(dropped.empty());
      continue;
    }
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].kind, Item::kCharacters);
    EXPECT_EQ(dropped[0].entries, c.unreadable);
    EXPECT_EQ(dropped[0].offset, head.size() + c.first);
  }
}

// Every charset a font names reads in its code page; \ansicpg names the document's, for fonts that name none.
TEST(RtfReader, EachCharsetReadsInItsCodePage) {
  // Each case builds a one-entry font table from the font's words, then reads its bytes in font 0
  // and expects the one UTF-8 character given; the \cpg cases name the code page directly.
  const struct {
    const char* font;  // the font's words
    const char* bytes;
    const char* character;
  } cases[] = {
      {"\\fcharset238", "\\'8a", "\xc5\xa0"},       {"\\fcharset204", "\\'c4", "\xd0\x94"},
      {"\\fcharset161", "\\'c1", "\xce\x91"},       {"\\fcharset162", "\\'d0", "\xc4\x9e"},
      {"\\fcharset177", "\\'e0", "\xd7\x90"},       {"\\fcharset178", "\\'c7", "\xd8\xa7"},
      {"\\fcharset186", "\\'e0", "\xc4\x85"},       {"\\fcharset163", "\\'c3", "\xc4\x82"},
      {"\\fcharset222", "\\'a1", "\xe0\xb8\x81"},   {"\\fcharset77", "\\'80", "\xc3\x84"},
      {"\\fcharset254", "\\'80", "\xc3\x87"},       {"\\fcharset255", "\\'9d", "\xc3\x98"},
      {"\\fcharset128", "\\'82\\'a0", "\xe3\x81\x82"}, {"\\fcharset129", "\\'c7\\'d1", "\xed\x95\x9c"},
      {"\\fcharset130", "\\'88a", "\xea\xb0\x80"},  {"\\fcharset134", "\\'d6\\'d0", "\xe4\xb8\xad"},
      {"\\fcharset136", "\\'a4\\'a4", "\xe4\xb8\xad"}, {"\\fcharset0", "\\'80", "\xe2\x82\xac"},
      {"\\fcharset1", "\\'80", "\xe2\x82\xac"},     {"\\cpg852", "\\'9f", "\xc4\x8d"},
      {"\\cpg866", "\\'80", "\xd0\x90"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.font);
    // One paragraph, so Characters adds no line feed and the result is the character alone.
    EXPECT_EQ(Characters(Read(std::string("{\\rtf1\\ansi{\\fonttbl{\\f0") + c.font + " X;}}\\f0 " + c.bytes + "}")),
              c.character);
  }
}

}  // namespace
