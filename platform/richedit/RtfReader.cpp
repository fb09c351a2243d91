// The RTF reader: a state machine over groups and control words into the document model.
#include "platform/richedit/RtfReader.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <map>

#include "platform/richedit/detail/Cp1252.h"

namespace richedit {

using detail::FromCp1252;

namespace {

enum Dest { kBody, kFontTable, kColorTable, kStyleSheet, kSkip };

struct ReaderState {
  RichCharFormat fmt;
  RichParaFormat para;
  Dest dest = kBody;
  int uc = 1;
};

struct Color {
  bool set = false;
  int r = 0, g = 0, b = 0;
};

constexpr size_t kMaxCells = 63;
constexpr size_t kMaxTabs = 64;

// Destinations whose content is not text of the document.
const char* const kSkipped[] = {"info", "header", "footer", "headerl", "headerr", "headerf", "footerl",
                                "footerr", "footerf", "footnote", "listtable", "listoverridetable", "rsidtbl",
                                "revtbl", "fldinst", "xe", "tc", "txe", "themedata", "colorschememapping",
                                "latentstyles", "datastore", "generator", "author", "title", "subject",
                                "comment", "doccomm", "keywords", "operator", "company", "panose", "bkmkstart",
                                "bkmkend", "nonshppict", "xmlnstbl", "mmathPr", "filetbl", "pntext",
                                "listtext", "nonesttables", "pgdsctbl", "userprops", "falt"};

class RtfReader {
 public:
  RtfReader(const std::string& in, const RichCharFormat& base, int align, const RtfReadLimits& limits)
      : m_in(in), m_base(base), m_limits(limits) {
    ReaderState s;
    s.fmt = base;
    s.para.align = align;
    m_stack.push_back(s);
    m_doc.Clear(base, align);
    m_doc.paragraphs.back().runs.clear();
  }

  RichDocument Run(bool* finalBreak, RtfReadStatus* status) {
    const size_t n = m_in.size();
    bool started = false;
    while (m_pos < n) {
      const char c = m_in[m_pos++];
      if (c == '{') {
        if (!started) {
          started = true;
          continue;  // the document's own group is the bottom state
        }
        if (static_cast<int>(m_stack.size()) < m_limits.maxDepth) {
          m_stack.push_back(m_stack.back());
          m_groupStart = m_pos - 1;
          m_groupFresh = true;
        } else {
          ++m_overflow;
          m_groupStart = m_pos - 1;
          m_groupFresh = true;
        }
        m_skipChars = 0;
        continue;
      }
      m_groupFresh = m_groupFresh && (c == '\\' || c == '\r' || c == '\n');
      if (c == '}') {
        m_skipChars = 0;
        if (m_overflow > 0) {
          --m_overflow;
        } else if (m_stack.size() > 1) {
          PopGroup();
        } else {
          break;  // the end of the document
        }
      } else if (c == '\\') {
        ControlWord();
      } else if (c == '\r' || c == '\n') {
        continue;
      } else {
        Text(static_cast<unsigned char>(c));
      }
    }
    if (finalBreak) *finalBreak = m_lastWasPar;
    if (status) *status = m_dropped ? RtfReadStatus::kItemsDropped : RtfReadStatus::kOk;
    RichParagraph& last = m_doc.paragraphs.back();
    TakeLayout(last);
    last.inTable = false;  // an unfinished cell at the end is an ordinary paragraph
    if (last.runs.empty()) last.runs.push_back(RichRun{Cur().fmt, {}, {}});
    m_doc.Normalize();
    return std::move(m_doc);
  }

 private:
  ReaderState& Cur() { return m_stack.back(); }

  void PopGroup() {
    const Dest was = Cur().dest;
    m_stack.pop_back();
    if (was == kStyleSheet && Cur().dest == kStyleSheet) CommitStyle();
    if (was != kFontTable) return;
    CommitFont();
    // Text before any \f is in the default font.
    if (Cur().dest == kBody && !m_fontChosen) SetFont(m_deff);
  }

  void CommitFont() {
    if (m_fontNumber >= 0 && m_fontPending) {
      m_fontPending = false;
      // Trailing blanks and the closing semicolon are not part of the name.
      while (!m_fontName.empty() && (m_fontName.back() == ' ' || m_fontName.back() == ';')) m_fontName.pop_back();
      if (m_fonts.size() < m_limits.maxTableEntries || m_fonts.count(m_fontNumber))
        m_fonts[m_fontNumber] = {m_fontName, m_fontCharset};
    }
    m_fontName.clear();
  }

  // A style sheet entry named "heading N" is heading style N.
  void CommitStyle() {
    if (m_styleNumber >= 0 && m_styleMap.size() < m_limits.maxTableEntries) {
      std::string name;
      for (char c : m_styleName) name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      while (!name.empty() && (name.back() == ' ' || name.back() == ';')) name.pop_back();
      if (name.size() == 9 && name.compare(0, 8, "heading ") == 0 && name[8] >= '1' && name[8] <= '9')
        m_styleMap[m_styleNumber] = name[8] - '0';
    }
    m_styleNumber = -1;
    m_styleName.clear();
  }

  void Text(unsigned char b) {
    m_groupFresh = false;
    if (m_skipChars > 0) {
      --m_skipChars;
      return;
    }
    ReaderState& s = Cur();
    switch (s.dest) {
      case kBody:
        Append(s.fmt.charset == 2 ? static_cast<char32_t>(b) : FromCp1252(b));
        break;
      case kFontTable:
        if (b == ';') {
          CommitFont();
        } else if (m_fontName.size() < 64 && b >= 0x20) {  // control bytes are no part of a name
          if (!(m_fontName.empty() && b == ' ')) m_fontName.push_back(static_cast<char>(b));
        }
        break;
      case kColorTable:
        if (b == ';') {
          if (m_colors.size() < m_limits.maxTableEntries) m_colors.push_back(m_color);
          m_color = Color();
        }
        break;
      case kStyleSheet:
        if (b == ';') {
          CommitStyle();
        } else if (m_styleName.size() < 64 && b >= 0x20) {
          if (!(m_styleName.empty() && b == ' ')) m_styleName.push_back(static_cast<char>(b));
        }
        break;
      case kSkip: break;
    }
  }

  void Append(char32_t c) {
    m_groupFresh = false;
    if (c == 0) return;
    m_lastWasPar = false;
    RichParagraph& p = m_doc.paragraphs.back();
    if (p.runs.empty() || p.runs.back().format != Cur().fmt || !p.runs.back().object.empty())
      p.runs.push_back(RichRun{Cur().fmt, {}, {}});
    p.runs.back().text.push_back(c);
  }

  // The layout in force when a paragraph ends is the paragraph's.
  void TakeLayout(RichParagraph& p) {
    static_cast<RichParaFormat&>(p) = Cur().para;
    if (p.lineSpacing == 0) p.lineMultiple = false;  // a rule without a value means single spacing
  }

  // Ends the current paragraph with a paragraph or cell mark.
  void Paragraph(bool cell) {
    RichParagraph& p = m_doc.paragraphs.back();
    TakeLayout(p);
    if (cell) p.inTable = p.cellEnd = true;
    if (p.runs.empty()) p.runs.push_back(RichRun{Cur().fmt, {}, {}});
    m_doc.paragraphs.emplace_back();
    m_lastWasPar = true;
  }

  // The row mark belongs to the row's last cell.
  void Row() {
    if (m_doc.paragraphs.size() < 2) return;
    RichParagraph& p = m_doc.paragraphs[m_doc.paragraphs.size() - 2];
    if (!p.cellEnd) return;
    p.rowEnd = true;
    p.row = m_row;
  }

  // An embedded item: the group that \pict or \object opened, kept byte for byte.
  void EmbeddedItem() {
    bool closed = false;
    const size_t end = GroupEnd(m_groupStart, closed);
    const size_t size = end - m_groupStart;
    // An item whose group does not close before the input ends is not kept: its end is unknown.
    if (Cur().dest == kBody && closed && size <= m_limits.maxObject) {
      RichParagraph& p = m_doc.paragraphs.back();
      p.runs.push_back(RichRun{Cur().fmt, std::u32string(1, kObjectChar), m_in.substr(m_groupStart, size)});
      m_lastWasPar = false;
    } else if (Cur().dest == kBody) {
      m_dropped = true;
    }
    m_pos = end;
    if (m_overflow > 0)
      --m_overflow;
    else
      m_stack.pop_back();
    m_groupFresh = false;
  }

  // The position after the group that opens at `start` (the input's end when it does not close).
  size_t GroupEnd(size_t start, bool& closed) const {
    const size_t n = m_in.size();
    long long depth = 0;
    for (size_t i = start; i < n; ++i) {
      const char c = m_in[i];
      if (c == '\\') {
        if (i + 1 < n && (m_in[i + 1] == '{' || m_in[i + 1] == '}' || m_in[i + 1] == '\\')) {
          ++i;
        } else if (m_in.compare(i + 1, 3, "bin") == 0) {
          size_t j = i + 4;
          unsigned long long len = 0;
          while (j < n && m_in[j] >= '0' && m_in[j] <= '9') {
            len = std::min<unsigned long long>(len * 10 + static_cast<unsigned>(m_in[j] - '0'), n);
            ++j;
          }
          if (j < n && m_in[j] == ' ') ++j;
          i = std::min<size_t>(n, j + static_cast<size_t>(len)) - 1;
        }
      } else if (c == '{') {
        ++depth;
      } else if (c == '}' && --depth == 0) {
        closed = true;
        return i + 1;
      }
    }
    return n;
  }

  static int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }

  static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  void ControlWord() {
    const size_t n = m_in.size();
    if (m_pos >= n) return;
    const char c = m_in[m_pos];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
      ++m_pos;
      switch (c) {
        case '\\':
        case '{':
        case '}': Text(static_cast<unsigned char>(c)); return;
        case '\'': {
          if (m_pos + 1 < n && HexDigit(m_in[m_pos]) >= 0 && HexDigit(m_in[m_pos + 1]) >= 0) {
            const int v = HexDigit(m_in[m_pos]) * 16 + HexDigit(m_in[m_pos + 1]);
            m_pos += 2;
            Text(static_cast<unsigned char>(v));
          }
          return;  // without two hex digits nothing is inserted and the reading goes on after the \'
        }
        case '*':
          m_starFrom = Cur().dest;
          m_star = true;
          Cur().dest = kSkip;
          return;
        case '~': Symbol(0x00A0); return;
        case '_': Symbol(0x2011); return;
        case '-': return;
        case '\r':
        case '\n':
          if (Cur().dest == kBody) Paragraph(false);
          return;
        case '\t': Symbol('\t'); return;
        default: return;
      }
    }
    std::string word;
    while (m_pos < n && ((m_in[m_pos] >= 'a' && m_in[m_pos] <= 'z') || (m_in[m_pos] >= 'A' && m_in[m_pos] <= 'Z'))) {
      if (word.size() < 32) word.push_back(m_in[m_pos]);
      ++m_pos;
    }
    bool hasParam = false, negative = false;
    long long param = 0;
    if (m_pos < n && m_in[m_pos] == '-' && m_pos + 1 < n && m_in[m_pos + 1] >= '0' && m_in[m_pos + 1] <= '9') {
      negative = true;
      ++m_pos;
    }
    while (m_pos < n && m_in[m_pos] >= '0' && m_in[m_pos] <= '9') {
      hasParam = true;
      if (param < 100000000000LL) param = param * 10 + (m_in[m_pos] - '0');
      ++m_pos;
    }
    if (negative) param = -param;
    if (m_pos < n && m_in[m_pos] == ' ') ++m_pos;
    const bool star = m_star;
    m_star = false;
    // \*\shppict holds the picture that \nonshppict repeats for older readers; \*\nesttableprops ends a
    // nested row.
    if (star && (word == "shppict" || word == "nesttableprops")) Cur().dest = m_starFrom;
    const bool fresh = m_groupFresh;
    Word(word, hasParam, param, fresh);
  }

  void Symbol(char32_t c) {
    m_groupFresh = false;
    if (m_skipChars > 0) {
      --m_skipChars;
      return;
    }
    if (Cur().dest == kBody) Append(c);
  }

  void SetFont(int number) {
    ReaderState& s = Cur();
    s.fmt.fontIndex = number;
    auto it = m_fonts.find(number);
    if (it != m_fonts.end()) {
      s.fmt.face = it->second.first;
      s.fmt.charset = it->second.second;
    }
  }

  bool ColorAt(long long index, COLORREF& out) const {
    if (index < 0 || index >= static_cast<long long>(m_colors.size()) || !m_colors[static_cast<size_t>(index)].set)
      return false;
    const Color& c = m_colors[static_cast<size_t>(index)];
    out = RGB(c.r, c.g, c.b);
    return true;
  }

  void Word(const std::string& w, bool hasParam, long long param, bool fresh) {
    ReaderState& s = Cur();
    if (m_skipChars > 0 && w != "par") {
      --m_skipChars;
      return;
    }
    const int p = Clamp(param, INT_MIN, INT_MAX);
    const bool on = !hasParam || param != 0;
    if (s.dest == kSkip) return;
    if (s.dest == kFontTable) {
      if (w == "f") {
        CommitFont();
        m_fontNumber = p;
        m_fontCharset = 0;
        m_fontPending = true;
      } else if (w == "fcharset") {
        m_fontCharset = p;
      }
      return;
    }
    if (s.dest == kColorTable) {
      if (w == "red") m_color.r = Clamp(param, 0, 255), m_color.set = true;
      if (w == "green") m_color.g = Clamp(param, 0, 255), m_color.set = true;
      if (w == "blue") m_color.b = Clamp(param, 0, 255), m_color.set = true;
      return;
    }
    if (s.dest == kStyleSheet) {
      if (w == "s") {
        m_styleNumber = std::max(p, 0);
      } else if (w == "cs" || w == "ds" || w == "ts") {
        s.dest = kSkip;  // character, section and table styles
      }
      return;
    }
    if ((w == "pict" || w == "object") && fresh) {
      EmbeddedItem();
      return;
    }
    if (std::find_if(std::begin(kSkipped), std::end(kSkipped), [&](const char* k) { return w == k; }) !=
        std::end(kSkipped)) {
      s.dest = kSkip;
      return;
    }
    if (w == "fonttbl") {
      s.dest = kFontTable;
      m_fontNumber = -1;
      m_fontName.clear();
    } else if (w == "colortbl") {
      s.dest = kColorTable;
      m_colors.clear();
      m_color = Color();
    } else if (w == "stylesheet") {
      s.dest = kStyleSheet;
      m_styleNumber = 0;  // an entry without \s is style 0
      m_styleName.clear();
    } else if (w == "bin") {
      // Binary data outside a picture has no meaning as text.
      const long long left = static_cast<long long>(m_in.size() - m_pos);
      m_pos += static_cast<size_t>(std::clamp<long long>(param, 0, left));
    } else if (w == "deff") {
      m_deff = p;
    } else if (w == "plain") {
      s.fmt = m_base;
      s.fmt.size = 24;
      SetFont(m_deff);
    } else if (w == "f") {
      m_fontChosen = true;
      SetFont(p);
    } else if (w == "fs") {
      const long long v = hasParam ? param : 24;
      if (v >= 1) s.fmt.size = Clamp(v, 1, 3276);
    } else if (w == "cf") {
      COLORREF c;
      s.fmt.autoColor = !ColorAt(hasParam ? param : 0, c);
      if (!s.fmt.autoColor) s.fmt.color = c;
    } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
      COLORREF c;
      s.fmt.autoBackground = !ColorAt(hasParam ? param : 0, c);
      if (!s.fmt.autoBackground) s.fmt.background = c;
    } else if (w == "b") {
      s.fmt.bold = on;
    } else if (w == "i") {
      s.fmt.italic = on;
    } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulth" || w == "uldash" || w == "ulw") {
      s.fmt.underline = on;
      s.fmt.wavy = false;
    } else if (w == "ulwave" || w == "ulhwave" || w == "ululdbwave") {
      s.fmt.wavy = on;
      s.fmt.underline = false;
    } else if (w == "ulnone") {
      s.fmt.underline = s.fmt.wavy = false;
    } else if (w == "v") {
      s.fmt.hidden = on;
    } else if (w == "super") {
      s.fmt.script = on ? 1 : 0;
    } else if (w == "sub") {
      s.fmt.script = on ? 2 : 0;
    } else if (w == "nosupersub") {
      s.fmt.script = 0;
    } else if (w == "up") {
      s.fmt.offset = Clamp(hasParam ? param : 6, 0, 3276);
    } else if (w == "dn") {
      s.fmt.offset = -Clamp(hasParam ? param : 6, 0, 3276);
    } else if (w == "pard") {
      s.para = RichParaFormat();
    } else if (w == "ql") {
      s.para.align = kAlignLeft;
    } else if (w == "qc") {
      s.para.align = kAlignCenter;
    } else if (w == "qr") {
      s.para.align = kAlignRight;
    } else if (w == "qj") {
      s.para.align = kAlignJustify;
    } else if (w == "li") {
      s.para.leftIndent = Clamp(param, -31680, 31680);
    } else if (w == "ri") {
      s.para.rightIndent = Clamp(param, -31680, 31680);
    } else if (w == "fi") {
      s.para.firstIndent = Clamp(param, -31680, 31680);
    } else if (w == "sb") {
      s.para.spaceBefore = Clamp(param, 0, 31680);
    } else if (w == "sa") {
      s.para.spaceAfter = Clamp(param, 0, 31680);
    } else if (w == "sl") {
      s.para.lineSpacing = Clamp(param, -31680, 31680);
      if (s.para.lineSpacing == 1000) s.para.lineSpacing = 0;  // \sl1000 asks for the automatic spacing
    } else if (w == "slmult") {
      s.para.lineMultiple = on;
    } else if (w == "tx") {
      if (s.para.tabs.size() < kMaxTabs) s.para.tabs.push_back(Clamp(param, 0, 31680));
    } else if (w == "s") {
      auto it = m_styleMap.find(p);
      s.para.style = it == m_styleMap.end() ? 0 : it->second;
    } else if (w == "intbl") {
      s.para.inTable = true;
    } else if (w == "trowd") {
      m_row = RichRowFormat();
    } else if (w == "trleft") {
      m_row.left = Clamp(param, -31680, 31680);
    } else if (w == "trgaph") {
      m_row.gap = Clamp(param, 0, 31680);
    } else if (w == "trrh") {
      m_row.height = Clamp(param, -31680, 31680);
    } else if (w == "trql") {
      m_row.align = kAlignLeft;
    } else if (w == "trqc") {
      m_row.align = kAlignCenter;
    } else if (w == "trqr") {
      m_row.align = kAlignRight;
    } else if (w == "cellx") {
      if (m_row.cellEdges.size() < kMaxCells) m_row.cellEdges.push_back(Clamp(param, -31680, 31680));
    } else if (w == "cell") {
      Paragraph(true);
    } else if (w == "row") {
      Row();
    } else if (w == "nestcell") {
      Symbol('\t');
    } else if (w == "nesttableprops") {
      // The nested row's properties and mark: the row ends a paragraph of the outer cell.
      Paragraph(false);
      m_doc.paragraphs[m_doc.paragraphs.size() - 2].inTable = true;
      s.dest = kSkip;
    } else if (w == "par") {
      if (m_skipChars > 0) m_skipChars = 0;
      Paragraph(false);
    } else if (w == "line") {
      Symbol(0x0B);
    } else if (w == "tab") {
      Symbol('\t');
    } else if (w == "uc") {
      s.uc = Clamp(param, 0, 16);
    } else if (w == "u") {
      long long v = param;
      if (v < 0) v += 65536;
      // In a symbol-charset run the private-use row F0xx stands for the font's byte xx.
      if (s.fmt.charset == 2 && v >= 0xF020 && v <= 0xF0FF) v -= 0xF000;
      if (v > 0 && v <= 0xFFFF && !(v >= 0xD800 && v <= 0xDFFF)) Append(static_cast<char32_t>(v));
      m_skipChars = s.uc;
    } else if (w == "emdash") {
      Symbol(0x2014);
    } else if (w == "endash") {
      Symbol(0x2013);
    } else if (w == "bullet") {
      Symbol(0x2022);
    } else if (w == "lquote") {
      Symbol(0x2018);
    } else if (w == "rquote") {
      Symbol(0x2019);
    } else if (w == "ldblquote") {
      Symbol(0x201C);
    } else if (w == "rdblquote") {
      Symbol(0x201D);
    }
  }

  const std::string& m_in;
  RichCharFormat m_base;
  RtfReadLimits m_limits;
  size_t m_pos = 0;
  std::vector<ReaderState> m_stack;
  long long m_overflow = 0;
  size_t m_groupStart = 0;   // where the innermost group opened
  bool m_groupFresh = false;  // nothing but control words since it opened (no text, no escaped symbol)
  bool m_star = false;        // \* came just before the next word
  Dest m_starFrom = kBody;
  int m_skipChars = 0;
  bool m_lastWasPar = false;
  bool m_dropped = false;
  RichDocument m_doc;
  std::map<int, std::pair<std::string, int>> m_fonts;
  int m_fontNumber = -1, m_fontCharset = 0;
  bool m_fontPending = false;  // a font of the table whose entry has not ended yet
  std::string m_fontName;
  int m_deff = 0;
  bool m_fontChosen = false;
  std::vector<Color> m_colors;
  Color m_color;
  std::map<int, int> m_styleMap;  // style number -> heading level
  int m_styleNumber = -1;
  std::string m_styleName;
  RichRowFormat m_row;
};

}  // namespace

RichDocument ReadRtf(const std::string& bytes, const RichCharFormat& base, int align, bool* finalBreak,
                     const RtfReadLimits& limits, RtfReadStatus* status) {
  if (bytes.size() > limits.maxBytes) {
    if (finalBreak) *finalBreak = false;
    if (status) *status = RtfReadStatus::kTooLarge;
    RichDocument empty;
    empty.Clear(base, align);
    return empty;
  }
  RtfReadLimits l = limits;
  l.maxDepth = std::max(1, l.maxDepth);
  return RtfReader(bytes, base, align, l).Run(finalBreak, status);
}

}  // namespace richedit
