// The reader: every attribute the writer writes reads back the same; RTF of other programs; hostile input.
#include <gtest/gtest.h>

#include <functional>

#include "RichTextTestSupport.h"

namespace {

using richedit::RichCharFormat;
using richedit::RichDocument;
using richedit::RichParaFormat;
using richtexttest::Describe;
using richtexttest::Read;

// "a" in the base format, "b" with one attribute set, "c" in the base format again, in a paragraph whose
// layout is set; written and read back, each keeps its attribute.
TEST(RtfReader, EveryAttributeWrittenReadsBackTheSame) {
  struct Case {
    const char* attribute;
    std::function<void(RichCharFormat&)> character;
    std::function<void(RichParaFormat&)> paragraph;
  };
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
    doc.paragraphs[0].runs = {{base, U"a", {}}, {set, U"b", {}}, {base, U"c", {}}};
    c.paragraph(doc.paragraphs[0]);
    doc.paragraphs.push_back(doc.paragraphs[0]);  // the first paragraph's mark, the second without one
    doc.Normalize();
    const std::string rtf = richedit::WriteRtf(doc);
    EXPECT_EQ(Describe(Read(rtf)), Describe(doc)) << c.attribute << "\n" << rtf;
  }
}

TEST(RtfReader, TablesReadBackWithTheirRowsAndCells) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 vor\\par\r\n"
      "\\trowd\\trgaph70\\trleft-70\\trrh300\\trqr\\cellx1000\\cellx3000\\pard\\intbl\\qc a1\\par\r\na2\\cell b\\cell\\row\r\n"
      "\\trowd\\trgaph70\\cellx1000\\cellx3000\\pard\\intbl c\\cell d\\cell\\row\r\n\\pard nach}";
  const RichDocument d = Read(rtf);
  EXPECT_EQ(Describe(d),
            "[q0 (Arial/0 20)vor][q1 intbl (Arial/0 20)a1][q1 intbl |cell (Arial/0 20)a2]"
            "[q1 intbl |cell |row l-70 g70 h300 a2 x1000 x3000 (Arial/0 20)b][q0 intbl |cell (Arial/0 20)c]"
            "[q0 intbl |cell |row l0 g70 h0 a0 x1000 x3000 (Arial/0 20)d][q0 (Arial/0 20)nach]");
  EXPECT_EQ(Describe(Read(richedit::WriteRtf(d))), Describe(d));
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
  const std::string head = "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}{\\colortbl;\\red7\\green13\\blue255;}";
  const std::string blue = std::to_string(RGB(7, 13, 255));
  const Case cases[] = {
      {"groups around runs with \\loch, \\hich, \\dbch", head + "{\\hich\\af0\\dbch\\af1\\loch\\f0\\cf1 x}{\\loch\\f0 y}}",
       "[q0 (Arial/0 20 c" + blue + ")x (Arial/0 20)y]"},
      {"\\uN skips its fallback of \\uc bytes", head + "\\f0 a\\u228\\'e4b\\uc2\\u8364\\'80\\'80c{\\uc0\\u946}d}",
       "[q0 (Arial/0 20)a\xc3\xa4" "b\xe2\x82\xac" "c\xce\xb2" "d]"},
      {"a symbol run's private-use \\uN is its byte", head + "\\f1\\u61555\\'73}", "[q0 (Symbol/2 20)s]"},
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
      {"\\shppict's picture, not \\nonshppict's", head + "{\\*\\shppict{\\pict\\pngblip 01}}{\\nonshppict{\\pict 02}}}",
       "[q0 (Arial/0 20)<{\\pict\\pngblip 01}>]"},
      {"an object with its result", head + "{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict 02}}}}",
       "[q0 (Arial/0 20)<{\\object\\objemb{\\*\\objdata 01}{\\result{\\pict 02}}}>]"},
      {"binary picture data with braces", head + "{\\pict\\bin4 {}}\\}x}", "[q0 (Arial/0 20)<{\\pict\\bin4 {}}\\}> (Arial/0 20)x]"},
      {"nested tables as text of the outer cell",
       "{\\rtf1\\trowd\\cellx500\\pard\\intbl a\\par\\itap2 b\\nestcell c\\nestcell{\\*\\nesttableprops\\trowd\\cellx100"
       "\\nestrow}{\\nonesttables b c\\par}\\itap1 d\\cell\\row\\pard e}",
       "[q0 intbl (Base/0 20)a][q0 intbl (Base/0 20)b\tc\t][q0 intbl |cell |row l0 g0 h0 a0 x500 (Base/0 20)d]"
       "[q0 (Base/0 20)e]"},
      {"control bytes are no part of a font name", std::string("{\\rtf1{\\fonttbl{\\f0\0\1 Arial;}}\\f0 a}", 36),
       "[q0 (Arial/0 20)a]"},
      {"a trailing NUL", std::string("{\\rtf1 a}\0", 10), "[q0 (Base/0 20)a]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Describe(Read(c.rtf)), c.expected) << c.rule;
}

TEST(RtfReader, HostileInputIsBoundedOrRefused) {
  richedit::RtfReadStatus status = richedit::RtfReadStatus::kOk;
  richedit::RtfReadLimits limits;
  limits.maxBytes = 100;
  limits.maxObject = 20;
  EXPECT_EQ(Read("{\\rtf1 " + std::string(200, 'x') + "}", &status, limits).PlainText(), "");
  EXPECT_EQ(status, richedit::RtfReadStatus::kTooLarge);
  EXPECT_EQ(Read("{\\rtf1 a{\\pict " + std::string(30, '0') + "}b}", &status, limits).PlainText(), "ab");
  EXPECT_EQ(status, richedit::RtfReadStatus::kItemsDropped);
  struct Case {
    const char* rule;
    std::string rtf;
    std::string text;
  };
  std::string colours = "{\\rtf1{\\colortbl;";
  for (int i = 0; i < 100000; ++i) colours += "\\red1\\green2\\blue3;";
  colours += "}\\cf99999 x}";
  const Case cases[] = {
      {"deep groups", "{\\rtf1 " + std::string(100000, '{') + "x" + std::string(100000, '}') + "y}", "xy"},
      {"deep groups around a picture", "{\\rtf1 " + std::string(1000, '{') + "\\pict 0" + std::string(1000, '}') + "y}",
       "y"},
      {"\\bin with a huge count", "{\\rtf1 a\\bin99999999999999999999 bc}", "a"},
      {"a picture that does not close", "{\\rtf1 a{\\pict 0102", "a"},
      {"a colour table of 100,000 entries", colours, "x"},
      {"\\u out of range", "{\\rtf1 a\\u99999999?\\u-99999?b}", "ab"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const richedit::RichParagraph& p : Read(c.rtf).paragraphs)
      for (const richedit::RichRun& r : p.runs)
        if (r.object.empty()) text += richedit::EncodeCp1252(r.text);
    EXPECT_EQ(text, c.text) << c.rule;
  }
}

// A word processor's sheet, read and written: flat colour switches in the profile, the formula run in its colour.
TEST(RtfReader, AWordProcessorsSheetIsWrittenInTheProfile) {
  const std::string source = richtexttest::ReadFile(RICHEDIT_LIBREOFFICE_SAMPLE);
  ASSERT_FALSE(source.empty());
  const RichDocument doc = Read(source);
  const std::string out = richedit::WriteRtf(doc);
  const size_t body = out.find("\\viewkind4\\uc1");
  ASSERT_NE(body, std::string::npos);
  EXPECT_EQ(out.find('{', body), std::string::npos);
  EXPECT_NE(out.find("{\\colortbl ;\\red7\\green13\\blue255;}"), std::string::npos);
  EXPECT_NE(out.find("\\cf1 l = 5,0 = 0.00 [m]\\cf0  St\\'fctzweite\\par\r\n"), std::string::npos) << out;
  EXPECT_NE(out.find("Deckentr\\'e4ger"), std::string::npos);
  // Written again, nothing changes.
  EXPECT_EQ(richedit::WriteRtf(Read(out)), out);
}

}  // namespace
