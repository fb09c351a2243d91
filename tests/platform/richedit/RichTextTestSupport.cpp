/*
 * Turns the model's documents, paragraph layouts and character formats into short strings that
 * tests compare with EXPECT_EQ, reads fixture files whole, and wraps ReadRtf with a base format of
 * face "Base". DescribeFormat and DescribeLayout write only the attributes that differ from zero,
 * false or automatic. Describe puts each paragraph in brackets as its layout followed by its runs,
 * each run as its format in parentheses and then its text as UTF-8 or its object in angle
 * brackets.
 */
#include "RichTextTestSupport.h"

#include <fstream>
#include <sstream>

namespace richtexttest {

std::string DescribeFormat(const richedit::RichCharFormat& f) {
  // Face, charset and size are always written; a run in face Base, charset 0 and size 20 reads
  // "Base/0 20".
  std::string out = f.face + "/" + std::to_string(f.charset) + " " + std::to_string(f.size);
  if (!f.autoColor) out += " c" + std::to_string(f.color);
  if (!f.autoBackground) out += " bg" + std::to_string(f.background);
  if (f.bold) out += " B";
  if (f.italic) out += " I";
  if (f.underline) out += " U";
  if (f.wavy) out += " W";
  if (f.script) out += " s" + std::to_string(f.script);
  if (f.offset) out += " o" + std::to_string(f.offset);
  if (f.hidden) out += " H";
  return out;
}

std::string DescribeLayout(const richedit::RichParaFormat& p) {
  // Alignment is always written as "q" and its number; each other value is added only when
  // nonzero, as name then value, e.g. "li720".
  std::string out = "q" + std::to_string(p.align);
  auto add = [&](const char* name, int v) {
    if (v) out += std::string(" ") + name + std::to_string(v);
  };
  add("li", p.leftIndent);
  add("ri", p.rightIndent);
  add("fi", p.firstIndent);
  add("sb", p.spaceBefore);
  add("sa", p.spaceAfter);
  add("sl", p.lineSpacing);
  if (p.lineMultiple) out += " mult";
  // Each tab stop gets its own "tx" entry through add, so a stop at 0 would not show.
  for (int t : p.tabs) add("tx", t);
  add("s", p.style);
  if (p.numbering)
    out += " pn" + std::to_string(p.numbering) + "/" + std::to_string(p.numberingStart) + "/" +
           std::to_string(p.numberingStyle) + "/" + std::to_string(p.numberingTab);
  if (p.inTable) out += " intbl";
  if (p.cellEnd) out += " |cell";
  // Row values appear only on the paragraph that carries the row mark: left, gap, height and
  // alignment, then each cell edge as "x" and each cell format in braces.
  if (p.rowEnd) {
    out += " |row l" + std::to_string(p.row.left) + " g" + std::to_string(p.row.gap) + " h" +
           std::to_string(p.row.height) + " a" + std::to_string(p.row.align);
    for (int e : p.row.cellEdges) out += " x" + std::to_string(e);
    for (const richedit::RichCellFormat& c : p.row.cells) {
      out += " {";
      auto side = [&](char name, const richedit::RichBorder& b) {
        // A side shows only when on, as its letter, "=" when doubled, then its width: "t15l=0" is
        // a top of 15 and a doubled left of 0; a cell with no side on and no shading is "{}".
        if (b.on) out += std::string(1, name) + (b.doubled ? "=" : "") + std::to_string(b.width);
      };
      side('t', c.top);
      side('l', c.left);
      side('b', c.bottom);
      side('r', c.right);
      if (c.shaded) out += "s" + std::to_string(c.shading);
      out += "}";
    }
  }
  return out;
}

std::string Describe(const richedit::RichDocument& d) {
  std::string out;
  for (const richedit::RichParagraph& p : d.paragraphs) {
    out += "[" + DescribeLayout(p);
    for (const richedit::RichRun& r : p.runs)
      out += " (" + DescribeFormat(r.format) + ")" + (r.object.empty() ? richedit::EncodeUtf8(r.text) : "<" + r.object + ">");
    out += "]";
  }
  return out;
}

std::string ReadFile(const std::string& path) {
  // A file that cannot be opened gives an empty string, which the tests stop on with
  // ASSERT_FALSE(rtf.empty()).
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

richedit::RichDocument Read(const std::string& rtf, richedit::RtfReadStatus* status,
                            const richedit::RtfReadLimits& limits, bool* finalBreak) {
  richedit::RichCharFormat base;
  base.face = "Base";
  // Only the face of the base format is set, so the "(Base/0 20)" of expected strings shows
  // RichCharFormat's other defaults.
  return richedit::ReadRtf(rtf, base, richedit::kAlignLeft, finalBreak, limits, status);
}

}  // namespace richtexttest
