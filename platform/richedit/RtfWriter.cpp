// The RTF writer: the body first (numbering fonts, colours and styles as they are used), then the header.
#include "platform/richedit/RtfWriter.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/richedit/detail/CodePages.h"
#include "platform/richedit/detail/Cp1252.h"
#include "platform/richedit/detail/FontTable.h"
#include "platform/win/winplat_memory.h"

namespace richedit {

namespace {

const char kHex[] = "0123456789abcdef";

class RtfWriter {
 public:
  // The fonts of the document's table keep their numbers; without one, the default face (the first
  // paragraph's) is \f0 and Symbol \f1.
  RtfWriter(const std::vector<RichFont>& fonts, const std::vector<RichParagraph>& paras) {
    if (!fonts.empty()) {
      for (const RichFont& f : fonts) m_fonts.emplace_back(detail::FontTableName(f.face), f.charset);
      return;
    }
    FontIndex(paras.empty() || paras.front().runs.empty() ? RichCharFormat() : paras.front().runs.front().format);
    FontIndex(InSymbolFont(RichCharFormat()));
  }

  // Every paragraph ends with its mark, the last one too, unless `piece`: a piece has the marks of its range
  // only (none after its last paragraph, which is left out when a mark before it ended the range).
  std::string Write(const RichDocument& doc, bool piece) {
    const std::vector<RichParagraph>& paras = doc.paragraphs;
    const size_t count = piece && paras.size() > 1 && paras.back().Length() == 0 ? paras.size() - 1 : paras.size();
    // Room for the text, some switches per paragraph and the header, so the body is neither moved as it
    // grows nor copied behind the header.
    size_t characters = 0;
    for (size_t p = 0; p < count; ++p) characters += paras[p].Length();
    Reserve(characters + characters / 8 + count * 24 + 4096);
    Paragraphs(paras, count, piece);
    return Finish();
  }

  void Reserve(size_t bytes) { winplat::ReserveLarge(m_body, bytes); }

  // The first `count` paragraphs, after those written before; a table among them ends among them (at their
  // end when they are the last).
  void Paragraphs(const std::vector<RichParagraph>& paras, size_t count, bool piece) {
    for (size_t p = 0; p < count; ++p) {
      const RichParagraph& para = paras[p];
      const RichParaFormat* before = p > 0 ? &paras[p - 1] : m_written ? &m_previous : nullptr;
      const bool last = p + 1 == paras.size();
      const bool rowStart = para.inTable && (!before || !before->inTable || before->rowEnd);
      if (rowStart) RowProperties(RowOf(paras, p));
      // Consecutive paragraphs of one numbering count on.
      const bool continues =
          before && before->numbering == para.numbering && before->numberingStart == para.numberingStart;
      m_number = continues ? m_number + 1 : para.numberingStart;
      if (!before || rowStart || !para.SameLayout(*before))
        ParagraphFormat(para);
      else if (para.numbering)
        NumberText(para);
      // An empty paragraph's mark keeps its format.
      if (!para.runs.empty() && std::all_of(para.runs.begin(), para.runs.end(), [](const RichRun& r) { return r.text.empty(); }))
        CharacterFormat(para.runs.front().format);
      for (const RichRun& r : para.runs) Run(r);
      // A cell whose row ends without a row mark (a partial table) is closed as the row's last cell.
      const bool rowEnd = para.inTable && (para.rowEnd || last || !paras[p + 1].inTable);
      if (para.inTable && (para.cellEnd || rowEnd)) {
        Word("\\cell");
        if (rowEnd) Line("\\row");
      } else if (!last || !piece) {
        Line("\\par");
      }
    }
    if (count == 0) return;
    m_previous = paras[count - 1];
    m_written = true;
  }

  // The header, then the body.
  std::string Finish() {
    std::string out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl";
    for (size_t i = 0; i < m_fonts.size(); ++i)
      out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset" + std::to_string(m_fonts[i].second) + " " + m_fonts[i].first + ";}";
    out += "}\r\n";
    if (!m_colors.empty()) {
      out += "{\\colortbl ;";
      for (COLORREF c : m_colors)
        out += "\\red" + std::to_string(GetRValue(c)) + "\\green" + std::to_string(GetGValue(c)) + "\\blue" +
               std::to_string(GetBValue(c)) + ";";
      out += "}\r\n";
    }
    if (!m_styles.empty()) {
      out += "{\\stylesheet{ Normal;}";
      for (int s : m_styles) out += "{\\s" + std::to_string(s) + " heading " + std::to_string(s) + ";}";
      out += "}\r\n";
    }
    out += "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1";
    m_body.insert(0, out);
    m_body += '}';
    m_body += '\0';
    return std::move(m_body);
  }

 private:
  // The row properties of the row that paragraph `p` starts: those of its row mark, or one-inch cells (as
  // many as a row describes, narrower where they would pass the widest edge).
  static RichRowFormat RowOf(const std::vector<RichParagraph>& paras, size_t p) {
    size_t cells = 0;
    for (size_t i = p; i < paras.size() && paras[i].inTable; ++i) {
      if (paras[i].rowEnd) return paras[i].row;
      if (paras[i].cellEnd || i + 1 == paras.size() || !paras[i + 1].inTable) ++cells;
    }
    cells = std::min(cells, kMaxRowCells);
    const int width = cells == 0 ? 0 : std::min(1440, kMaxMeasureTwips / static_cast<int>(cells));
    RichRowFormat row;
    for (int i = 1; i <= static_cast<int>(cells); ++i) row.cellEdges.push_back(i * width);
    return row;
  }

  void RowProperties(const RichRowFormat& row) {
    Word("\\trowd\\trgaph" + std::to_string(row.gap) + "\\trleft" + std::to_string(row.left));
    if (row.height) Word("\\trrh", row.height);
    if (row.align == kAlignCenter) Word("\\trqc");
    if (row.align == kAlignRight) Word("\\trqr");
    for (size_t i = 0; i < row.cellEdges.size(); ++i) {
      if (i < row.cells.size()) CellFormat(row.cells[i]);
      Word("\\cellx", row.cellEdges[i]);
    }
  }

  void CellFormat(const RichCellFormat& cell) {
    const std::pair<const char*, const RichBorder*> sides[] = {
        {"\\clbrdrt", &cell.top}, {"\\clbrdrl", &cell.left}, {"\\clbrdrb", &cell.bottom}, {"\\clbrdrr", &cell.right}};
    for (const auto& [word, border] : sides) {
      if (!border->on) continue;
      Word(std::string(word) + (border->doubled ? "\\brdrdb" : "\\brdrs"));
      if (border->width) Word("\\brdrw", border->width);
    }
    if (cell.shaded) Word("\\clcbpat", ColorIndex(false, cell.shading));
  }

  int NumberFont(const RichParagraph& p) {
    if (p.numbering == kNumberingBullet) return FontIndex(InSymbolFont(RichCharFormat()));
    return FontIndex(p.runs.empty() ? RichCharFormat() : p.runs.front().format);
  }

  // The visible number (or bullet) as a group the reader skips, then the tab.
  void NumberText(const RichParagraph& p) {
    const int font = NumberFont(p);
    std::string text;
    if (p.numbering == kNumberingBullet) {
      text = "\\'b7";
    } else {
      static const char* const kBefore[] = {"", "(", "", ""};
      static const char* const kAfter[] = {")", ")", ".", ""};
      const int style = std::clamp(p.numberingStyle, 0, 3);
      text = std::string(kBefore[style]) + NumberingText(p.numbering, m_number) + kAfter[style];
    }
    m_body += "{\\pntext\\f" + std::to_string(font) + " " + text + "\\tab}";
    m_space = false;
  }

  void Numbering(const RichParagraph& p) {
    NumberText(p);
    const int font = NumberFont(p);
    std::string pn = "{\\*\\pn";
    if (p.numbering == kNumberingBullet) {
      pn += "\\pnlvlblt\\pnf" + std::to_string(font) + "\\pnindent" + std::to_string(p.numberingTab) +
            "{\\pntxtb\\'b7}}";
    } else {
      static const char* const kKind[] = {"", "", "\\pndec", "\\pnlcltr", "\\pnucltr", "\\pnlcrm", "\\pnucrm"};
      pn += "\\pnlvlbody\\pnf" + std::to_string(font) + "\\pnindent" + std::to_string(p.numberingTab) + "\\pnstart" +
            std::to_string(p.numberingStart) + kKind[std::clamp(p.numbering, 2, 6)];
      switch (p.numberingStyle) {
        case kNumberParen: pn += "{\\pntxta)}"; break;
        case kNumberParens: pn += "{\\pntxtb(}{\\pntxta)}"; break;
        case kNumberPeriod: pn += "{\\pntxta.}"; break;
        default: break;
      }
      pn += "}";
    }
    m_body += pn;
    m_space = false;
  }

  void ParagraphFormat(const RichParagraph& f) {
    Word("\\pard");
    if (f.inTable) Word("\\intbl");
    if (f.style > 0) {
      Word("\\s", f.style);
      if (std::find(m_styles.begin(), m_styles.end(), f.style) == m_styles.end()) {
        m_styles.push_back(f.style);
        std::sort(m_styles.begin(), m_styles.end());
      }
    }
    if (f.numbering) Numbering(f);
    static const char* const kAlign[] = {"", "\\qc", "\\qr", "\\qj"};
    Word(kAlign[std::clamp(f.align, 0, 3)]);
    if (f.leftIndent) Word("\\li", f.leftIndent);
    if (f.rightIndent) Word("\\ri", f.rightIndent);
    if (f.firstIndent) Word("\\fi", f.firstIndent);
    if (f.spaceBefore) Word("\\sb", f.spaceBefore);
    if (f.spaceAfter) Word("\\sa", f.spaceAfter);
    if (f.lineSpacing) Word("\\sl" + std::to_string(f.lineSpacing) + "\\slmult" + (f.lineMultiple ? "1" : "0"));
    for (int t : f.tabs) Word("\\tx", t);
  }

  int FontIndex(const RichCharFormat& f) {
    if (m_lastFont >= 0 && f.charset == m_lastCharset && f.face == m_lastFace) return m_lastFont;
    const std::pair<std::string, int> key{detail::FontTableName(f.face), f.charset};
    auto it = std::find(m_fonts.begin(), m_fonts.end(), key);
    if (it == m_fonts.end()) it = m_fonts.insert(m_fonts.end(), key);
    m_lastFace = f.face;
    m_lastCharset = f.charset;
    m_lastFont = static_cast<int>(it - m_fonts.begin());
    return m_lastFont;
  }

  int ColorIndex(bool automatic, COLORREF c) {
    if (automatic) return 0;
    auto it = std::find(m_colors.begin(), m_colors.end(), c);
    if (it != m_colors.end()) return static_cast<int>(it - m_colors.begin()) + 1;
    m_colors.push_back(c);
    return static_cast<int>(m_colors.size());
  }

  // The switches from the current format to the run's.
  void CharacterFormat(const RichCharFormat& f) {
    const int font = FontIndex(f);
    const int color = ColorIndex(f.autoColor, f.color);
    const int background = ColorIndex(f.autoBackground, f.background);
    const bool first = !m_started;
    m_started = true;
    if (first || font != m_font) Word("\\f", font);
    if (first || f.size != m_fmt.size) Word("\\fs", f.size);
    if (first ? color != 0 : color != m_color) Word("\\cf", color);
    if (first ? background != 0 : background != m_background) Word("\\highlight", background);
    if (f.bold != m_fmt.bold) Word(f.bold ? "\\b" : "\\b0");
    if (f.italic != m_fmt.italic) Word(f.italic ? "\\i" : "\\i0");
    if (f.underline != m_fmt.underline || f.wavy != m_fmt.wavy)
      Word(f.wavy ? "\\ulwave" : f.underline ? "\\ul" : "\\ulnone");
    if (f.script != m_fmt.script) Word(f.script == 1 ? "\\super" : f.script == 2 ? "\\sub" : "\\nosupersub");
    if (f.offset != m_fmt.offset)
      Word(f.offset > 0 ? "\\up" + std::to_string(f.offset) : f.offset < 0 ? "\\dn" + std::to_string(-f.offset) : "\\up0");
    if (f.hidden != m_fmt.hidden) Word(f.hidden ? "\\v" : "\\v0");
    m_fmt = f;
    m_font = font;
    m_color = color;
    m_background = background;
  }

  void Run(const RichRun& r) {
    if (r.text.empty()) return;
    CharacterFormat(r.format);
    if (!r.object.empty()) {
      m_body += r.object;
      m_space = false;
      return;
    }
    const bool symbol = r.format.charset == 2;
    // A font of another charset reads "\'hh" in its own code page: a character goes as its byte of code page
    // 1252 only where that code page gives the byte the same character (as a word processor reads it with
    // either charset), else as \uN.
    if (r.format.charset != m_pageCharset) {
      m_pageCharset = r.format.charset;
      m_page = detail::ProfileCodePage(m_pageCharset);
    }
    const detail::CodePage* page = symbol ? nullptr : m_page;
    const bool ansi = page && page->Number() == 1252;
    for (char32_t c : r.text) {
      if (c == '\\' || c == '{' || c == '}') {
        m_body += '\\';
        m_body += static_cast<char>(c);
        m_space = false;
      } else if (c == '\t') {
        Word("\\tab");
      } else if (c == 0x0B) {
        Word("\\line");
      } else if (c >= 0x20 && c < 0x80) {
        if (m_space) m_body += ' ';
        m_body += static_cast<char>(c);
        m_space = false;
      } else if (c < 0x20 || (symbol ? c < 0x100 : detail::InCp1252(c) && (ansi || InPage(*page, c)))) {
        const auto b = static_cast<unsigned char>(symbol || c < 0x20 ? c : static_cast<char32_t>(detail::ToCp1252(c)));
        m_body += "\\'";
        m_body += kHex[b >> 4];
        m_body += kHex[b & 15];
        m_space = false;
      } else if (c <= 0xFFFF) {
        Unicode(c);
      } else if (c <= 0x10FFFF) {
        Unicode(0xD800 + ((c - 0x10000) >> 10));
        Unicode(0xDC00 + ((c - 0x10000) & 0x3FF));
      } else {
        if (m_space) m_body += ' ';
        m_body += '?';
        m_space = false;
      }
    }
  }

  // Whether the character's byte of code page 1252 is the same character in the code page.
  static bool InPage(const detail::CodePage& page, char32_t c) {
    return page.Single(static_cast<unsigned char>(detail::ToCp1252(c))) == c;
  }

  void Unicode(char32_t unit) {
    m_body += "\\u" + std::to_string(static_cast<int16_t>(static_cast<uint16_t>(unit))) + "?";
    m_space = false;
  }

  // A control word; literal text after it needs a space.
  void Word(std::string_view w) {
    if (w.empty()) return;
    m_body += w;
    m_space = true;
  }

  // A control word with its number.
  void Word(std::string_view w, long long n) {
    m_body += w;
    char digits[24];
    m_body.append(digits, static_cast<size_t>(std::to_chars(digits, digits + sizeof digits, n).ptr - digits));
    m_space = true;
  }

  // A control word that ends a line.
  void Line(const std::string& w) {
    m_body += w;
    m_body += "\r\n";
    m_space = false;
  }

  std::string m_body;
  bool m_space = false;
  bool m_started = false;
  bool m_written = false;     // a paragraph was written: m_previous
  RichParaFormat m_previous;
  RichCharFormat m_fmt;
  int m_font = -1, m_color = 0, m_background = 0;
  int m_number = 1;  // the current paragraph's number in its numbering
  std::vector<std::pair<std::string, int>> m_fonts;
  std::string m_lastFace;  // the face FontIndex looked up last, its charset and number
  int m_lastCharset = 0, m_lastFont = -1;
  int m_pageCharset = -1;                    // the charset of the last run written, and its code page
  const detail::CodePage* m_page = nullptr;
  std::vector<COLORREF> m_colors;
  std::vector<int> m_styles;
};

}  // namespace

std::string detail::FontTableName(const std::string& face) {
  std::string name;
  for (char c : face) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x80) {
      name += "\\'";
      name += kHex[b >> 4];
      name += kHex[b & 15];
    } else if (c != '{' && c != '}' && c != '\\' && c != ';' && b >= 0x20) {
      name.push_back(c);
    }
  }
  // The reader drops blanks around a name.
  const size_t first = name.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : name.substr(first, name.find_last_not_of(' ') - first + 1);
}

std::string WriteRtf(const RichDocument& doc, size_t start, size_t end) {
  if (start == 0 && end == static_cast<size_t>(-1)) return RtfWriter(doc.fonts, doc.paragraphs).Write(doc, false);
  const size_t len = doc.Length();
  end = std::min(end, len);
  start = std::min(start, end);
  if (start == 0 && end == len) return RtfWriter(doc.fonts, doc.paragraphs).Write(doc, false);
  return RtfWriter(doc.fonts, doc.paragraphs).Write(doc.Slice(start, end), true);
}

std::string RewriteRtf(const std::string& rtf, const RichCharFormat& base, int align, const RtfReadLimits& limits,
                       RtfReadStatus* status, std::vector<RtfDroppedItem>* dropped) {
  std::optional<RtfWriter> writer;
  const auto write = [&](const std::vector<RichParagraph>& batch, const std::vector<RichFont>& fonts) {
    if (!writer) {
      writer.emplace(fonts, batch);
      // The profile is rarely longer than what a word processor writes.
      writer->Reserve(rtf.size() + rtf.size() / 8 + 4096);
    }
    writer->Paragraphs(batch, batch.size(), false);
  };
  RtfReadStatus read = RtfReadStatus::kOk;
  const bool whole = ReadRtfInBatches(rtf, base, align, write, limits, &read, dropped);
  if (status) *status = read;
  if (read == RtfReadStatus::kTooLarge) return std::string();
  // A font table after the text: the fonts are numbered as the whole document numbers them.
  if (!whole) return WriteRtf(ReadRtf(rtf, base, align, nullptr, limits, nullptr, nullptr));
  return writer->Finish();
}

}  // namespace richedit
