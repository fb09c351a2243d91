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

RichRun Run(const RichCharFormat& f, const std::u32string& text) { return RichRun{f, text, {}}; }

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
      Para({Run(arial, U"Pos. 1 "), Run(bold, U"Tr\u00e4ger"), Run(arial, U" "), Run(italic, U"kursiv")}),
      Para({Run(formula, U"l = 5,0 = 0.00 [m]"), Run(arial, U" St\u00fctzweite")}),
      Para({Run(Font("Symbol", 20, 2), U"s"), Run(formula, U"d = 20 "), Run(Font("Symbol", 20, 2), U"\u00c6"),
            Run(arial, U" x"), Run(sub, U"i"), Run(super, U"2"), Run(raised, U"r"), Run(arial, U" ")}),
      Para({Run(ul, U"u"), Run(wave, U"Fehler"), Run(hidden, U"[1]"), Run(marked, U"gelb")}),
      Para({Run(Font("Arial", 28), U"")}),
      Para({Run(arial, U"a\\b{c}\td\u000be \u20ac \u03b1 \u4e2d \U0001F600")}),
  };
  return d;
}

// Paragraph formats and heading styles, changed only where the layout differs.
RichDocument Layouts() {
  const RichCharFormat f = Font("Arial", 20);
  RichDocument d;
  RichParagraph heading = Para({Run(f, U"1 Lasten")});
  heading.style = 1;
  RichParagraph indented = Para({Run(f, U"eingerückt")}, richedit::kAlignJustify);
  indented.leftIndent = 720;
  indented.rightIndent = 360;
  indented.firstIndent = -360;
  indented.spaceBefore = 120;
  indented.spaceAfter = 60;
  indented.lineSpacing = 360;
  indented.lineMultiple = true;
  indented.tabs = {1440, 2880};
  RichParagraph heading2 = Para({Run(f, U"1.1 Eigengewicht")}, richedit::kAlignCenter);
  heading2.style = 2;
  d.paragraphs = {heading, indented, indented, heading2, Para({Run(f, U"")})};
  return d;
}

// A table of two rows; the first cell of the first row holds two paragraphs.
RichDocument Table() {
  const RichCharFormat f = Font("Arial", 20);
  RichDocument d;
  auto cell = [&](const std::u32string& text, bool cellEnd) {
    RichParagraph p = Para({Run(f, text)});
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
  d.paragraphs = {Para({Run(f, U"vor")}), cell(U"a1", false), cell(U"a2", true), end1, cell(U"c", true), end2,
                  Para({Run(f, U"nach")})};
  return d;
}

RichDocument Embedded() {
  const RichCharFormat f = Font("Arial", 20);
  RichDocument d;
  RichRun pict{f, U"\ufffc", "{\\pict\\pngblip\\picw2\\pich2 89504e47}"};
  RichRun object{f, U"\ufffc", "{\\object\\objemb{\\*\\objclass Paint}{\\*\\objdata 0105}{\\result x}}"};
  d.paragraphs = {Para({Run(f, U"Bild "), pict, pict, Run(f, U" "), object})};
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
  for (const auto& make : {Formats, Layouts, Table, Embedded}) {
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
    for (size_t i = 0; i < body.size(); ++i) {
      if (body[i] == '\\') ++i;
      else EXPECT_NE(body[i], '{') << body;
    }
    // Every paragraph mark is \par CR LF; no byte above 127 is written as it is.
    size_t marks = 0;
    for (size_t i = body.find("\\par"); i != std::string::npos; i = body.find("\\par", i + 1))
      if (body.compare(i, 5, "\\pard") != 0) {
        EXPECT_EQ(body.compare(i, 6, "\\par\r\n"), 0) << body.substr(i, 10);
        ++marks;
      }
    size_t expected = 0;
    for (size_t i = 0; i + 1 < doc.paragraphs.size(); ++i) expected += doc.paragraphs[i].cellEnd ? 0 : 1;
    EXPECT_EQ(marks, expected);
    for (char c : out) EXPECT_LT(static_cast<unsigned char>(c), 0x80u);
  }
}

TEST(RtfWriter, ASelectionWritesItsCharactersOnly) {
  // From the middle of the first paragraph over its mark into the second.
  const RichDocument doc = Formats();
  const size_t first = doc.paragraphs[0].Length();
  const RichDocument part = richtexttest::Read(richedit::WriteRtf(doc, 5, first + 5));
  EXPECT_EQ(part.PlainText(), "1 Tr\xe4ger kursiv\r\nl = ");
  EXPECT_TRUE(part.paragraphs[0].runs[1].format.bold);
}

}  // namespace
