// The writer's profile: golden samples compared byte for byte, and the profile's rules on any document.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "RichTextTestSupport.h"

namespace {

using richedit::RichCharFormat;
using richedit::RichDocument;
using richedit::RichParagraph;
using richedit::RichRun;

RichCharFormat Font(const char* face, int size, int charset = 0) {
  RichCharFormat f;
  f.face = face;
  f.size = size;
  f.charset = charset;
  return f;
}

RichRun TextRun(const RichCharFormat& f, const std::u32string& text) { return RichRun{f, text, {}}; }

RichParagraph Para(std::vector<RichRun> runs, int align = richedit::kAlignLeft) {
  RichParagraph p;
  p.align = align;
  p.runs = std::move(runs);
  return p;
}

// Character formats: flat switches where they change, colours numbered as used, Symbol letters as bytes.
RichDocument Formats() {
  const RichCharFormat arial = Font("Arial", 20);
  RichCharFormat formula = arial;
  formula.autoColor = false;
  formula.color = RGB(7, 13, 255);
  RichCharFormat bold = arial, italic = arial, ul = arial, wave = arial, sub = arial, super = arial, hidden = arial,
                 marked = arial, raised = arial;
  bold.bold = true;
  italic.italic = true;
  ul.underline = true;
  wave.wavy = true;
  wave.autoColor = false;
  wave.color = RGB(255, 0, 0);
  sub.script = 2;
  super.script = 1;
  hidden.hidden = true;
  marked.autoBackground = false;
  marked.background = RGB(255, 255, 0);
  raised.offset = 4;
  RichDocument d;
  d.paragraphs = {
      Para({TextRun(arial, U"Pos. 1 "), TextRun(bold, U"Tr\u00e4ger"), TextRun(arial, U" "), TextRun(italic, U"kursiv")}),
      Para({TextRun(formula, U"l = 5,0 = 0.00 [m]"), TextRun(arial, U" St\u00fctzweite")}),
      Para({TextRun(Font("Symbol", 20, 2), U"s"), TextRun(formula, U"d = 20 "), TextRun(Font("Symbol", 20, 2), U"\u00c6"),
            TextRun(arial, U" x"), TextRun(sub, U"i"), TextRun(super, U"2"), TextRun(raised, U"r"), TextRun(arial, U" ")}),
      Para({TextRun(ul, U"u"), TextRun(wave, U"Fehler"), TextRun(hidden, U"[1]"), TextRun(marked, U"gelb")}),
      Para({TextRun(Font("Arial", 28), U"")}),
      Para({TextRun(arial, U"a\\b{c}\td\u000be \u20ac \u03b1 \u4e2d \U0001F600")}),
  };
  return d;
}

// Paragraph formats and heading styles, changed only where the layout differs.
RichDocument Layouts() {
  const RichCharFormat f = Font("Arial", 20);
  RichDocument d;
  RichParagraph heading = Para({TextRun(f, U"1 Lasten")});
  heading.style = 1;
  RichParagraph indented = Para({TextRun(f, U"eingerückt")}, richedit::kAlignJustify);
  indented.leftIndent = 720;
  indented.rightIndent = 360;
  indented.firstIndent = -360;
  indented.spaceBefore = 120;
  indented.spaceAfter = 60;
  indented.lineSpacing = 360;
  indented.lineMultiple = true;
  indented.tabs = {1440, 2880};
  RichParagraph heading2 = Para({TextRun(f, U"1.1 Eigengewicht")}, richedit::kAlignCenter);
  heading2.style = 2;
  d.paragraphs = {heading, indented, indented, heading2, Para({TextRun(f, U"")})};
  return d;
}

// A table of two rows; the first cell of the first row holds two paragraphs.
RichDocument Table() {
  const RichCharFormat f = Font("Arial", 20);
  RichDocument d;
  auto cell = [&](const std::u32string& text, bool cellEnd) {
    RichParagraph p = Para({TextRun(f, text)});
    p.inTable = true;
    p.cellEnd = cellEnd;
    return p;
  };
  richedit::RichRowFormat row;
  row.gap = 108;
  row.left = -108;
  row.cellEdges = {2000, 4000};
  RichParagraph end1 = cell(U"b", true), end2 = cell(U"d", true);
  end1.rowEnd = end2.rowEnd = true;
  end1.row = row;
  row.height = 400;
  row.align = richedit::kAlignCenter;
  end2.row = row;
  d.paragraphs = {Para({TextRun(f, U"vor")}), cell(U"a1", false), cell(U"a2", true), end1, cell(U"c", true), end2,
                  Para({TextRun(f, U"nach")})};
  return d;
}

RichDocument Embedded() {
  const RichCharFormat f = Font("Arial", 20);
  RichDocument d;
  RichRun pict{f, U"\ufffc", "{\\pict\\pngblip\\picw2\\pich2 89504e47}"};
  RichRun object{f, U"\ufffc", "{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0105}{\\result x}}"};
  d.paragraphs = {Para({TextRun(f, U"Bild "), pict, pict, TextRun(f, U" "), object})};
  return d;
}

// Numbered and bulleted paragraphs, and a row whose cells have borders and shading.
RichDocument Lists() {
  const RichCharFormat f = Font("Arial", 20);
  RichDocument d;
  auto numbered = [&](const std::u32string& text, int kind, int style) {
    RichParagraph p = Para({TextRun(f, text)});
    p.numbering = kind;
    p.numberingStart = 1;
    p.numberingStyle = style;
    p.numberingTab = 360;
    p.leftIndent = 720;
    p.firstIndent = -360;
    return p;
  };
  RichParagraph third = numbered(U"c", richedit::kNumberingLower, richedit::kNumberParens);
  third.numberingStart = 3;
  richedit::RichRowFormat row;
  row.cellEdges = {2000, 4000};
  richedit::RichCellFormat boxed;
  boxed.top = boxed.bottom = {true, 10};
  boxed.left = boxed.right = {true, 0};
  boxed.shaded = true;
  boxed.shading = RGB(217, 217, 217);
  row.cells = {richedit::RichCellFormat(), boxed};
  RichParagraph a = Para({TextRun(f, U"x")}), b = Para({TextRun(f, U"y")});
  a.inTable = b.inTable = a.cellEnd = b.cellEnd = b.rowEnd = true;
  b.row = row;
  d.paragraphs = {numbered(U"Lasten", richedit::kNumberingArabic, richedit::kNumberPeriod),
                  numbered(U"Schnittgr\u00f6\u00dfen", richedit::kNumberingArabic, richedit::kNumberPeriod),
                  numbered(U"Punkt", richedit::kNumberingBullet, richedit::kNumberPeriod),
                  third,
                  numbered(U"iv", richedit::kNumberingUpperRoman, richedit::kNumberParen),
                  a,
                  b,
                  Para({TextRun(f, U"")})};
  return d;
}

struct Golden {
  const char* file;
  std::function<RichDocument()> make;
};

TEST(RtfWriter, GoldenSamplesOfTheProfile) {
  const Golden samples[] = {
      {"profile-formats.rtf", Formats},   // char switches, colour table, Symbol bytes, escapes, \uN?
      {"profile-layouts.rtf", Layouts},   // \pard only where the layout changes, style sheet
      {"profile-table.rtf", Table},       // \trowd ... \cellx, \pard\intbl, \cell, \row
      {"profile-embedded.rtf", Embedded}, // pictures and objects as their groups
      {"profile-lists.rtf", Lists},       // numbering groups, cell borders and shading
  };
  for (const Golden& g : samples) {
    const std::string out = richedit::WriteRtf(g.make());
    const std::string golden = richtexttest::ReadFile(std::string(RICHEDIT_FIXTURES) + "/" + g.file);
    EXPECT_EQ(out, golden) << g.file;
    if (out != golden) std::ofstream(std::string(g.file) + ".actual", std::ios::binary) << out;
  }
}

// Rules that hold for every document the profile writes.
TEST(RtfWriter, ProfileRulesHoldForEverySample) {
  for (const auto& make : {Formats, Layouts, Table, Embedded, Lists}) {
    const RichDocument doc = make();
    const std::string out = richedit::WriteRtf(doc);
    ASSERT_GE(out.size(), 2u);
    EXPECT_EQ(out.substr(out.size() - 2), std::string("}\0", 2));
    const size_t gen = out.find("{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1\\pard");
    ASSERT_NE(gen, std::string::npos);
    EXPECT_LT(out.find("{\\fonttbl"), gen);
    // The body has no group but the embedded items' own ones.
    std::string body = out.substr(gen + 49);
    for (const richedit::RichParagraph& p : doc.paragraphs)
      for (const richedit::RichRun& r : p.runs)
        if (!r.object.empty()) body.erase(body.find(r.object), r.object.size());
    // Nor the numbers' groups: the visible number and the numbering.
    for (const char* group : {"{\\pntext", "{\\*\\pn"})
      for (size_t at = body.find(group); at != std::string::npos; at = body.find(group, at)) {
        size_t end = at, depth = 0;
        do {
          if (body[end] == '\\') ++end;
          else if (body[end] == '{') ++depth;
          else if (body[end] == '}') --depth;
          ++end;
        } while (depth > 0 && end < body.size());
        body.erase(at, end - at);
      }
    for (size_t i = 0; i < body.size(); ++i) {
      if (body[i] == '\\') ++i;
      else EXPECT_NE(body[i], '{') << body;
    }
    // Every paragraph mark is \par CR LF, the last paragraph's too; no byte above 127 is written as it is.
    size_t marks = 0;
    for (size_t i = body.find("\\par"); i != std::string::npos; i = body.find("\\par", i + 1))
      if (body.compare(i, 5, "\\pard") != 0) {
        EXPECT_EQ(body.compare(i, 6, "\\par\r\n"), 0) << body.substr(i, 10);
        ++marks;
      }
    size_t expected = 0;
    for (const richedit::RichParagraph& p : doc.paragraphs) expected += p.cellEnd ? 0 : 1;
    EXPECT_EQ(marks, expected);
    for (char c : out) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
  }
}

// Faces that differ only in characters a font table cannot hold are one font: written once, no switch between.
TEST(RtfWriter, FacesThatReadTheSameAreOneFont) {
  RichDocument doc;
  doc.paragraphs = {Para({TextRun(Font("A{r}ial ", 20), U"x"), TextRun(Font(" Arial", 20), U"y"), TextRun(Font("Arial", 20, 2), U"z")})};
  const std::string out = richedit::WriteRtf(doc);
  EXPECT_NE(out.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset2 Arial;}}"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\\f0\\fs20 xy\\f2 z\\par"), std::string::npos) << out;
}

// The font table read stays the table written, in its order, with the fonts it lacks after it: \f0 stays the
// default font and a Symbol font no run uses stays in it.
TEST(RtfWriter, TheFontTableReadIsWrittenFirst) {
  RichDocument doc = richtexttest::Read(
      "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f3\\froman\\fcharset2 Symbol;}{\\f5 Courier New;}}\\f5 x\\par}");
  doc.paragraphs[0].runs.push_back(TextRun(Font("Times New Roman", 20), U"y"));
  const std::string out = richedit::WriteRtf(doc);
  EXPECT_NE(out.find("{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}{\\f2\\fnil\\fcharset0 Courier "
                     "New;}{\\f3\\fnil\\fcharset0 Times New Roman;}}"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\\pard\\f2\\fs20 x\\f3 y\\par"), std::string::npos) << out;
  EXPECT_EQ(richedit::WriteRtf(richtexttest::Read(out)), out);
}

// A font of another charset reads "\'hh" in its own code page: a character is written as its byte of code page
// 1252 only where that code page has the same character there (the Central European "\'fc" is an u umlaut
// too), else as \uN, a double-byte font's too, so that no trail byte is written as RTF; the symbol font's
// characters are its bytes. Read back, each run has its characters.
TEST(RtfWriter, CharactersOfOtherCharsetsAreWrittenAsUnicode) {
  RichDocument doc;
  doc.paragraphs = {Para({TextRun(Font("Arial", 20), U"\u00fc\u0414"), TextRun(Font("Arial", 20, 204), U"\u00fc\u0414"),
                          TextRun(Font("Arial", 20, 238), U"\u00fc\u00e0"), TextRun(Font("MS Mincho", 20, 128), U"\u30bd}\\"),
                          TextRun(Font("Symbol", 20, 2), U"\u00e4")})};
  const std::string out = richedit::WriteRtf(doc);
  EXPECT_NE(out.find("\\f0\\fs20\\'fc\\u1044?\\f2\\u252?\\u1044?\\f3\\'fc\\u224?\\f4\\u12477?\\}\\\\\\f1\\'e4\\par"),
            std::string::npos)
      << out;
  const RichDocument back = richtexttest::Read(out);
  ASSERT_EQ(back.paragraphs[0].runs.size(), 5u);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(back.paragraphs[0].runs[i].text, doc.paragraphs[0].runs[i].text) << i;
}

TEST(RtfWriter, ASelectionWritesItsCharactersOnly) {
  // From the middle of the first paragraph over its mark into the second.
  const RichDocument doc = Formats();
  const size_t first = doc.paragraphs[0].Length();
  const RichDocument part = richtexttest::Read(richedit::WriteRtf(doc, 5, first + 5));
  EXPECT_EQ(part.PlainText(), "1 Tr\xe4ger kursiv\r\nl = ");
  EXPECT_TRUE(part.paragraphs[0].runs[1].format.bold);
}

// Any range written alone and inserted as a piece (its final mark kept) gives its characters back; the whole
// document's last paragraph has its mark.
TEST(RtfWriter, ARangeHoldsTheMarksInsideItOnly) {
  const RichDocument doc = Table();
  const size_t len = doc.Length();
  for (size_t start = 0; start <= len; ++start)
    for (size_t end = start; end <= len; ++end) {
      bool finalBreak = false;
      RichDocument piece = richtexttest::Read(richedit::WriteRtf(doc, start, end), nullptr, {}, &finalBreak);
      if (finalBreak) richedit::AddFinalBreak(piece);
      const bool whole = start == 0 && end == len;
      EXPECT_EQ(piece.PlainText(), doc.PlainText(start, end) + (whole ? "\r\n" : "")) << start << ".." << end;
    }
}

// A part of a row written alone keeps the widths of its cells (in the table: "vor", a row of the cells "a1 a2"
// and "b" with the edges 2000 and 4000 from -108, a row "c", "d", then "nach").
TEST(RtfWriter, APartOfARowKeepsTheWidthsOfItsCells) {
  const RichDocument doc = Table();
  const struct {
    const char* rule;
    size_t start, end;
    std::vector<std::vector<int>> edges;  // of each row written
  } cases[] = {
      {"the first cell without the row mark", 4, 10, {{2000}}},
      {"a paragraph of the first cell", 7, 10, {{2000}}},
      {"the last cell with the row mark", 10, 12, {{1892}}},
      {"the row up to its last cell's text", 4, 11, {{2000}}},
      {"a whole row", 4, 12, {{2000, 4000}}},
      {"a whole row and the first cell of the next", 4, 14, {{2000, 4000}, {2000}}},
      {"the last cell of a row and the first of the next", 10, 14, {{1892}, {2000}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    const RichDocument piece = richtexttest::Read(richedit::WriteRtf(doc, c.start, c.end));
    std::vector<std::vector<int>> edges;
    for (const RichParagraph& p : piece.paragraphs)
      if (p.rowEnd) edges.push_back(p.row.cellEdges);
    EXPECT_EQ(edges, c.edges);
  }
}

// A row that no row mark describes gets one-inch cells, but no more edges than a row may have and none past the
// widest: the row written reads back as written (a million cells would once have given negative edges).
TEST(RtfWriter, ARowWithoutRowMarkDescribesTheCellsARowMayHave) {
  for (const int cells : {3, 22, 23, 100}) {
    SCOPED_TRACE(cells);
    RichDocument doc;
    doc.paragraphs.clear();
    for (int i = 0; i < cells; ++i) {
      RichParagraph cell = Para({TextRun(Font("Arial", 20), U"c")});
      cell.inTable = cell.cellEnd = true;
      doc.paragraphs.push_back(cell);
    }
    doc.paragraphs.push_back(Para({TextRun(Font("Arial", 20), U"")}));
    const std::string out = richedit::WriteRtf(doc);
    std::vector<int> edges;
    for (size_t at = out.find("\\cellx"); at != std::string::npos; at = out.find("\\cellx", at + 1))
      edges.push_back(std::stoi(out.substr(at + 6)));
    ASSERT_EQ(edges.size(), std::min<size_t>(cells, richedit::kMaxRowCells));
    EXPECT_EQ(edges.front(), std::min(1440, richedit::kMaxMeasureTwips / static_cast<int>(edges.size())));
    for (size_t i = 1; i < edges.size(); ++i) EXPECT_EQ(edges[i] - edges[i - 1], edges.front()) << i;
    EXPECT_LE(edges.back(), richedit::kMaxMeasureTwips);
    EXPECT_EQ(richedit::WriteRtf(richtexttest::Read(out)), out);
  }
}

// Rewritten as it is read, paragraph batch after batch, a sheet gives the bytes that the document read whole
// gives: what continues across a batch's end (numbering, layout, tables, rows without a row mark, cells that
// no cell mark closes) and a font table after the text, each in a sheet of several batches.
TEST(RtfWriter, ASheetRewrittenAsItIsReadIsTheDocumentWritten) {
  const auto repeat = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  const std::string head = "{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 Symbol;}}"
                           "{\\colortbl;\\red7\\green13\\blue255;}";
  const struct {
    const char* rule;
    std::string rtf;
  } cases[] = {
      {"numbered paragraphs count on",
       head + repeat("\\pard{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta.}}\\fi-360\\li720 Punkt\\par ", 9000) + "}"},
      {"one layout goes on without \\pard", head + "\\pard\\li720\\qj " + repeat("{\\cf1 a = 1}\\par ", 9000) + "}"},
      {"rows with and without row marks among paragraphs",
       head + repeat("Text\\par \\trowd\\cellx1000\\cellx2000\\pard\\intbl a\\cell b\\cell\\row\\pard "
                     "\\intbl c\\cell\\pard x\\par ",
                     3000) +
           "}"},
      {"a table longer than a batch, without row marks",
       head + "vor\\par " + repeat("\\intbl z\\cell ", 9000) + "\\pard nach\\par}"},
      {"cells that no cell mark closes",
       head + repeat("\\trowd\\cellx900\\pard\\intbl a\\cell\\row\\intbl offen\\par\\pard danach\\par ", 4000) + "}"},
      {"nested rows",
       head + repeat("\\trowd\\cellx3000\\pard\\intbl a\\nestcell b{\\*\\nesttableprops\\trowd\\cellx100\\nestrow}"
                     "\\cell\\row\\pard p{\\*\\nesttableprops\\nestrow}\\intbl c\\cell\\row\\pard q\\par ",
                     4000) +
           "}"},
      {"a font table after the text",
       "{\\rtf1 " + repeat("Text\\par ", 9000) + "{\\fonttbl{\\f0 Courier;}{\\f1 Times;}}\\f1 mehr\\f0 noch\\par}"},
      {"no font table: the first run's face", "{\\rtf1 " + repeat("Text\\par ", 9000) + "}"},
      {"a sheet that ends in a table", head + repeat("Text\\par ", 9000) + "\\intbl a\\cell b\\cell"},
  };
  for (const auto& c : cases) {
    const std::string whole = richedit::WriteRtf(richedit::ReadRtf(c.rtf, RichCharFormat(), richedit::kAlignLeft));
    EXPECT_TRUE(richedit::RewriteRtf(c.rtf, RichCharFormat(), richedit::kAlignLeft) == whole) << c.rule;
  }
}

}  // namespace
