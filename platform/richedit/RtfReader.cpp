// The RTF reader: a state machine over groups and control words into the document model.
#include "platform/richedit/RtfReader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <unordered_map>

#include <strings.h>

#include "platform/richedit/detail/CodePages.h"
#include "platform/richedit/detail/Cp1252.h"
#include "platform/richedit/detail/FontTable.h"
#include "platform/richedit/RtfTokenizer.h"

namespace richedit {

using detail::CodePage;
using detail::FromCp1252;

namespace {

enum Dest {
  kBody,
  kFontTable,
  kColorTable,
  kStyleSheet,
  kNumbering,     // {\*\pn ...}: the paragraph's numbering
  kNumberText,    // {\pntxta ...} or {\pntxtb ...} inside it
  kListTable,     // \listtable
  kList,          // one {\list ...} of it
  kListLevel,     // one {\listlevel ...} of a list
  kLevelText,     // {\leveltext ...} of a level
  kListOverrides, // \listoverridetable
  kListOverride,  // one {\listoverride ...}
  kListText,      // {\listtext ...}: a list paragraph's number as text
  kFieldInstruction,  // {\*\fldinst ...} of a field in the body
  kShape,         // {\*\shpinst ...}: a shape's properties and text
  kShapeName,     // {\sn ...}: the name of a shape's property
  kShapePicture,  // {\sv ...} of the property "pib": the shape's picture
  kDrawingObject, // {\*\do ...}: a drawing object of older writers, its text in \dptxbxtext
  kNoteAuthor,    // {\*\atnid ...} or {\*\atnauthor ...}: who wrote the next comment
  kSkip
};

struct ReaderState {
  RichCharFormat fmt;
  RichParaFormat para;
  Dest dest = kBody;
  int uc = 1;
  // Paragraph properties the model holds otherwise: a page break before the paragraph (\pagebb), its list
  // (\ls, -1 none) and level in it (\ilvl).
  bool pageBreakBefore = false;
  int list = -1;
  int listLevel = 0;
  const CodePage* page = nullptr;  // the code page the font's text reads in; nullptr: the document's
};

struct Color {
  bool set = false;
  int r = 0, g = 0, b = 0;
};

constexpr size_t kMaxTabs = 64;
constexpr size_t kBatchParagraphs = 4096;  // the least a batch of ReadRtfInBatches holds

// Limits of what words set (measures: kMaxMeasureTwips).
constexpr int kMaxHalfPoints = 3276;     // font size and raised or lowered text
constexpr int kMaxNumberStart = 32767;   // the first number of a list
constexpr int kMaxColorValue = 255;      // a colour's red, green and blue
constexpr int kMaxBorderWidth = 255;     // twips
constexpr int kMaxUnicodeSkip = 16;      // \uc: the bytes standing in for a \u character
constexpr int kMaxListLevels = 9;          // the levels of a list

// A word compared by its length first, then its letters inline.
template <size_t N>
[[gnu::always_inline]] inline bool Is(std::string_view w, const char (&literal)[N]) {
  return w.size() == N - 1 && std::memcmp(w.data(), literal, N - 1) == 0;
}

// The words of the document's body, by kind; each kind has its handler.
enum class WordKind : unsigned char { kCharacter, kParagraph, kTable, kDestination, kSymbol };

enum WordOp : unsigned char {
  // character
  kColor, kFont, kSize, kBold, kItalic, kUnicode, kUnicodeSkip, kPlain, kBackground, kUnderline, kUnderlineNone,
  kWavy, kScript, kNoScript, kHidden, kOffset, kDefaultFont, kCharacterSet, kAnsiCodePage,
  // paragraph
  kParagraphMark, kParagraphDefaults, kAlign, kLeftIndent, kRightIndent, kFirstIndent, kSpaceBefore, kSpaceAfter,
  kLineSpacing, kLineMultiple, kTabStop, kStyle, kListNumber, kInTable, kPageBreak, kPageBreakBefore, kSectionBreak,
  kLevelOfList,
  // table
  kCellMark, kRowMark, kRowDefaults, kRowLeft, kRowGap, kRowHeight, kRowAlign, kCellEdge, kCellSide, kCellShading,
  kBorder, kNestedRow,
  // destination
  kFontTableGroup, kColorTableGroup, kStyleSheetGroup, kNumberingGroup, kListTableGroup, kListOverridesGroup,
  kSkipped, kEmbedded, kBinary, kPictureChoice, kNote, kEndnote, kField, kFieldInstructionGroup, kFieldResult,
  kShapeGroup, kShapeInstructions, kShapeResult, kDrawingObjectGroup, kNoteAuthorGroup, kListTextGroup,
  // symbol
  kCharacterSymbol, kNoteMark, kLeftOut,
};

// After \* a group is skipped unless its word is read: always, or only where \* came in the body.
enum class Starred : unsigned char { kSkip, kRead, kReadInBody };

struct Keyword {
  std::string_view name;
  WordKind kind;
  WordOp op;
  int value = 0;  // the alignment, script, side or character the word stands for
  Starred starred = Starred::kSkip;
};

using K = WordKind;
constexpr Keyword kKeywords[] = {
    {"cf", K::kCharacter, kColor},
    {"f", K::kCharacter, kFont},
    {"fs", K::kCharacter, kSize},
    {"b", K::kCharacter, kBold},
    {"i", K::kCharacter, kItalic},
    {"u", K::kCharacter, kUnicode},
    {"uc", K::kCharacter, kUnicodeSkip},
    {"plain", K::kCharacter, kPlain},
    {"cb", K::kCharacter, kBackground},
    {"highlight", K::kCharacter, kBackground},
    {"chcbpat", K::kCharacter, kBackground},
    {"ul", K::kCharacter, kUnderline},
    {"uld", K::kCharacter, kUnderline},
    {"uldb", K::kCharacter, kUnderline},
    {"ulth", K::kCharacter, kUnderline},
    {"uldash", K::kCharacter, kUnderline},
    {"ulw", K::kCharacter, kUnderline},
    {"ulnone", K::kCharacter, kUnderlineNone},
    {"ulwave", K::kCharacter, kWavy},
    {"ulhwave", K::kCharacter, kWavy},
    {"ululdbwave", K::kCharacter, kWavy},
    {"super", K::kCharacter, kScript, 1},
    {"sub", K::kCharacter, kScript, 2},
    {"nosupersub", K::kCharacter, kNoScript},
    {"v", K::kCharacter, kHidden},
    {"up", K::kCharacter, kOffset, 1},
    {"dn", K::kCharacter, kOffset, -1},
    {"deff", K::kCharacter, kDefaultFont},
    // The document's character set: the code page of text in fonts that name none.
    {"ansi", K::kCharacter, kCharacterSet, 1252},
    {"pc", K::kCharacter, kCharacterSet, 437},
    {"pca", K::kCharacter, kCharacterSet, 850},
    {"mac", K::kCharacter, kCharacterSet, 10000},
    {"ansicpg", K::kCharacter, kAnsiCodePage},

    {"par", K::kParagraph, kParagraphMark},
    {"pard", K::kParagraph, kParagraphDefaults},
    {"ql", K::kParagraph, kAlign, kAlignLeft},
    {"qc", K::kParagraph, kAlign, kAlignCenter},
    {"qr", K::kParagraph, kAlign, kAlignRight},
    {"qj", K::kParagraph, kAlign, kAlignJustify},
    {"li", K::kParagraph, kLeftIndent},
    {"ri", K::kParagraph, kRightIndent},
    {"fi", K::kParagraph, kFirstIndent},
    {"sb", K::kParagraph, kSpaceBefore},
    {"sa", K::kParagraph, kSpaceAfter},
    {"sl", K::kParagraph, kLineSpacing},
    {"slmult", K::kParagraph, kLineMultiple},
    {"tx", K::kParagraph, kTabStop},
    {"s", K::kParagraph, kStyle},
    {"ls", K::kParagraph, kListNumber},
    {"intbl", K::kParagraph, kInTable},
    {"page", K::kParagraph, kPageBreak},
    {"pagebb", K::kParagraph, kPageBreakBefore},
    {"sect", K::kParagraph, kSectionBreak},
    {"ilvl", K::kParagraph, kLevelOfList},

    {"cell", K::kTable, kCellMark},
    {"row", K::kTable, kRowMark},
    {"trowd", K::kTable, kRowDefaults},
    {"trleft", K::kTable, kRowLeft},
    {"trgaph", K::kTable, kRowGap},
    {"trrh", K::kTable, kRowHeight},
    {"trql", K::kTable, kRowAlign, kAlignLeft},
    {"trqc", K::kTable, kRowAlign, kAlignCenter},
    {"trqr", K::kTable, kRowAlign, kAlignRight},
    {"cellx", K::kTable, kCellEdge},
    {"clbrdrt", K::kTable, kCellSide, 0},
    {"clbrdrl", K::kTable, kCellSide, 1},
    {"clbrdrb", K::kTable, kCellSide, 2},
    {"clbrdrr", K::kTable, kCellSide, 3},
    {"clcbpat", K::kTable, kCellShading},
    {"box", K::kTable, kBorder},
    // \*\nesttableprops ends a nested row.
    {"nesttableprops", K::kTable, kNestedRow, 0, Starred::kRead},

    {"fonttbl", K::kDestination, kFontTableGroup},
    {"colortbl", K::kDestination, kColorTableGroup},
    {"stylesheet", K::kDestination, kStyleSheetGroup},
    // \*\pn is the paragraph's numbering; list tables give the numbering of \ls.
    {"pn", K::kDestination, kNumberingGroup, 0, Starred::kReadInBody},
    {"listtable", K::kDestination, kListTableGroup, 0, Starred::kReadInBody},
    {"listoverridetable", K::kDestination, kListOverridesGroup, 0, Starred::kReadInBody},
    {"pict", K::kDestination, kEmbedded, 1},
    {"object", K::kDestination, kEmbedded, 0},
    {"bin", K::kDestination, kBinary},
    // \*\shppict holds the picture that \nonshppict repeats for older readers.
    {"shppict", K::kDestination, kPictureChoice, 0, Starred::kRead},
    // Text of its own, kept at the end of the paragraph that refers to it, or left out (headers, footers).
    {"footnote", K::kDestination, kNote, RtfDroppedItem::kFootnotes, Starred::kReadInBody},
    {"ftnalt", K::kDestination, kEndnote},
    {"annotation", K::kDestination, kNote, RtfDroppedItem::kComments, Starred::kReadInBody},
    {"atnid", K::kDestination, kNoteAuthorGroup, 0, Starred::kReadInBody},
    {"atnauthor", K::kDestination, kNoteAuthorGroup, 1, Starred::kReadInBody},
    {"header", K::kDestination, kNote, RtfDroppedItem::kHeaders}, {"headerl", K::kDestination, kNote, RtfDroppedItem::kHeaders},
    {"headerr", K::kDestination, kNote, RtfDroppedItem::kHeaders}, {"headerf", K::kDestination, kNote, RtfDroppedItem::kHeaders},
    {"footer", K::kDestination, kNote, RtfDroppedItem::kFooters}, {"footerl", K::kDestination, kNote, RtfDroppedItem::kFooters},
    {"footerr", K::kDestination, kNote, RtfDroppedItem::kFooters}, {"footerf", K::kDestination, kNote, RtfDroppedItem::kFooters},
    // Fields give their result; the instruction tells what kind of field it is.
    {"field", K::kDestination, kField},
    {"fldinst", K::kDestination, kFieldInstructionGroup, 0, Starred::kReadInBody},
    {"fldrslt", K::kDestination, kFieldResult},
    // A shape's picture and text; its result repeats them for older readers.
    {"shp", K::kDestination, kShapeGroup},
    {"shpinst", K::kDestination, kShapeInstructions, 0, Starred::kReadInBody},
    {"shprslt", K::kDestination, kShapeResult},
    {"do", K::kDestination, kDrawingObjectGroup, 0, Starred::kReadInBody},
    {"listtext", K::kDestination, kListTextGroup},
    // Destinations whose content is not text of the document.
    {"info", K::kDestination, kSkipped},
    {"rsidtbl", K::kDestination, kSkipped}, {"revtbl", K::kDestination, kSkipped},
    {"xe", K::kDestination, kSkipped},
    {"tc", K::kDestination, kSkipped}, {"txe", K::kDestination, kSkipped},
    {"themedata", K::kDestination, kSkipped}, {"colorschememapping", K::kDestination, kSkipped},
    {"latentstyles", K::kDestination, kSkipped}, {"datastore", K::kDestination, kSkipped},
    {"generator", K::kDestination, kSkipped}, {"author", K::kDestination, kSkipped},
    {"title", K::kDestination, kSkipped}, {"subject", K::kDestination, kSkipped},
    {"comment", K::kDestination, kSkipped}, {"doccomm", K::kDestination, kSkipped},
    {"keywords", K::kDestination, kSkipped}, {"operator", K::kDestination, kSkipped},
    {"company", K::kDestination, kSkipped}, {"panose", K::kDestination, kSkipped},
    {"bkmkstart", K::kDestination, kSkipped}, {"bkmkend", K::kDestination, kSkipped},
    {"nonshppict", K::kDestination, kSkipped}, {"xmlnstbl", K::kDestination, kSkipped},
    {"mmathPr", K::kDestination, kSkipped}, {"filetbl", K::kDestination, kSkipped},
    {"pntext", K::kDestination, kSkipped},
    {"nonesttables", K::kDestination, kSkipped}, {"pgdsctbl", K::kDestination, kSkipped},
    {"userprops", K::kDestination, kSkipped}, {"falt", K::kDestination, kSkipped},

    {"tab", K::kSymbol, kCharacterSymbol, '\t'},
    {"column", K::kSymbol, kCharacterSymbol, 0x0B},
    {"emspace", K::kSymbol, kCharacterSymbol, ' '},
    {"enspace", K::kSymbol, kCharacterSymbol, ' '},
    {"qmspace", K::kSymbol, kCharacterSymbol, ' '},
    {"chftn", K::kSymbol, kNoteMark},
    {"chpgn", K::kSymbol, kLeftOut, RtfDroppedItem::kPageNumbers},
    {"sectnum", K::kSymbol, kLeftOut, RtfDroppedItem::kPageNumbers},
    {"chdate", K::kSymbol, kLeftOut, RtfDroppedItem::kDates},
    {"chdpl", K::kSymbol, kLeftOut, RtfDroppedItem::kDates},
    {"chdpa", K::kSymbol, kLeftOut, RtfDroppedItem::kDates},
    {"chtime", K::kSymbol, kLeftOut, RtfDroppedItem::kDates},
    {"nestcell", K::kSymbol, kCharacterSymbol, '\t'},
    {"line", K::kSymbol, kCharacterSymbol, 0x0B},
    {"emdash", K::kSymbol, kCharacterSymbol, 0x2014},
    {"endash", K::kSymbol, kCharacterSymbol, 0x2013},
    {"bullet", K::kSymbol, kCharacterSymbol, 0x2022},
    {"lquote", K::kSymbol, kCharacterSymbol, 0x2018},
    {"rquote", K::kSymbol, kCharacterSymbol, 0x2019},
    {"ldblquote", K::kSymbol, kCharacterSymbol, 0x201C},
    {"rdblquote", K::kSymbol, kCharacterSymbol, 0x201D},
};

// A hash of a word's length and first letters (words differ early).
struct WordHash {
  size_t operator()(std::string_view w) const {
    unsigned long long h = w.size();
    for (size_t i = 0; i < w.size() && i < 8; ++i) h = h * 131 + static_cast<unsigned char>(w[i]);
    return static_cast<size_t>(h ^ (h >> 29));
  }
};

// The body's entry of a word; nullptr for a word of no meaning there.
const Keyword* FindKeyword(std::string_view w) {
  static const std::unordered_map<std::string_view, const Keyword*, WordHash> table = [] {
    std::unordered_map<std::string_view, const Keyword*, WordHash> t;
    for (const Keyword& k : kKeywords) t.emplace(k.name, &k);
    return t;
  }();
  const auto it = table.find(w);
  return it == table.end() ? nullptr : it->second;
}

// A word's number as the handlers take it.
struct WordParam {
  bool has = false;
  long long value = 0;
  int clamped = 0;  // to the range of int
  bool on = true;   // a switch's state: on unless the number is 0
};

class RtfReader {
 public:
  RtfReader(const std::string& in, const RichCharFormat& base, int align, const RtfReadLimits& limits,
            std::vector<RtfDroppedItem>* dropped, const RtfBatchSink* sink = nullptr)
      : m_in(in),
        m_tokens(in, 0, RtfTokenizer::kReader),
        m_base(base),
        m_limits(limits),
        m_droppedItems(dropped),
        m_sink(sink) {
    ReaderState s;
    s.fmt = base;
    s.para.align = align;
    m_stack.push_back(s);
    m_doc.Clear(base, align);
    m_doc.paragraphs.back().runs.clear();
  }

  RichDocument Run(bool* finalBreak, RtfReadStatus* status) {
    for (RtfToken t = m_tokens.Next(); t.type != RtfToken::kEnd; t = m_tokens.Next()) {
      if (m_lead && t.type != RtfToken::kText && t.type != RtfToken::kHex && TrailOfLead(t.type, t.begin, t.end))
        continue;
      if (t.type == RtfToken::kOpen) {
        if (!m_started) {
          m_started = true;
          continue;  // the document's own group is the bottom state
        }
        ++m_formatVersion;
        if (static_cast<int>(m_stack.size()) < m_limits.maxDepth)
          m_stack.push_back(m_stack.back());
        else
          ++m_overflow;
        m_groupStart = t.begin;
        m_groupFresh = true;
        m_skipChars = 0;
      } else if (t.type == RtfToken::kClose) {
        m_groupFresh = false;
        m_skipChars = 0;
        ++m_formatVersion;
        if (m_overflow > 0) {
          --m_overflow;
        } else if (m_stack.size() > 1) {
          PopGroup();
        } else {
          break;  // the end of the document
        }
        GroupClosed();
      } else if (t.type == RtfToken::kText) {
        TextRun(t.begin, t.end);
      } else if (t.type == RtfToken::kHex) {
        TextByte(t.hex, false, t.begin);
      } else if (t.type == RtfToken::kSymbol) {
        if (t.end > t.begin + 1) ControlSymbol(m_in[t.begin + 1]);
      } else {
        ControlWord(t.word, t.begin, t.hasParam, t.param);
      }
    }
    // Fields and notes whose groups do not close end with the input, as does a table.
    while (!m_fields.empty()) FieldEnded();
    if (m_note) EndNote();
    if (m_lead) LeadAlone();
    if (m_unreadable > 0) {
      m_dropped = true;
      if (m_droppedItems)
        m_droppedItems->push_back(RtfDroppedItem{RtfDroppedItem::kCharacters, m_unreadableAt, true, m_unreadable});
    }
    TableEnded(RtfDroppedItem::kFonts, m_fontTable);
    TableEnded(RtfDroppedItem::kColors, m_colorTable);
    TableEnded(RtfDroppedItem::kStyles, m_styleTable);
    TableEnded(RtfDroppedItem::kLists, m_listTable);
    TableEnded(RtfDroppedItem::kListOverrides, m_overrideTable);
    RichParagraph& last = m_doc.paragraphs.back();
    if (!m_ended) {
      TakeLayout(last);
      ParagraphEnds(last);
    }
    for (size_t k = 0; k < m_counted.size(); ++k) {
      if (m_counted[k].count == 0) continue;
      m_dropped = true;
      if (m_droppedItems)
        m_droppedItems->push_back(RtfDroppedItem{static_cast<RtfDroppedItem::Kind>(RtfDroppedItem::kFirstCounted + k),
                                                 m_counted[k].offset, true, m_counted[k].count});
    }
    if (finalBreak) *finalBreak = m_ended;
    if (status) *status = m_dropped ? RtfReadStatus::kItemsDropped : RtfReadStatus::kOk;
    last.inTable = false;  // an unfinished cell at the end is an ordinary paragraph
    if (last.runs.empty()) last.runs.push_back(RichRun{Cur().fmt, {}, {}});
    UnclosedCellsToParagraphs(m_doc.paragraphs);
    m_doc.Normalize();
    if (m_sink) (*m_sink)(m_doc.paragraphs, m_doc.fonts);
    return std::move(m_doc);
  }

  // Whether the font table changed after paragraphs were handed over.
  bool FontsChangedLate() const { return m_fontsChangedLate; }

 private:
  ReaderState& Cur() { return m_stack.back(); }

  void PopGroup() {
    const Dest was = Cur().dest;
    m_stack.pop_back();
    if (was == kStyleSheet && Cur().dest == kStyleSheet) CommitStyle();
    if (was == kNumbering && Cur().dest == kBody) CommitNumbering(Cur().para);
    if (was == kListLevel && Cur().dest == kList) CommitLevel();
    if (was == kList && Cur().dest == kListTable) CommitList();
    if (was == kListOverride && Cur().dest == kListOverrides && m_lists.count(m_overrideList)) {
      if (m_overrideEntries < m_limits.maxTableEntries) {
        ++m_overrideEntries;
        m_overrides[m_overrideNumber] = m_lists[m_overrideList];
      } else {
        ++m_overrideTable.beyond;
      }
    }
    if (was == kColorTable && Cur().dest != kColorTable) TableEnded(RtfDroppedItem::kColors, m_colorTable);
    if (was == kStyleSheet && Cur().dest != kStyleSheet) TableEnded(RtfDroppedItem::kStyles, m_styleTable);
    if (was == kListTable && Cur().dest != kListTable) TableEnded(RtfDroppedItem::kLists, m_listTable);
    if (was == kListOverrides && Cur().dest != kListOverrides)
      TableEnded(RtfDroppedItem::kListOverrides, m_overrideTable);
    if (was != kFontTable) return;
    CommitFont();
    if (Cur().dest != kFontTable) TableEnded(RtfDroppedItem::kFonts, m_fontTable);
    // Text before any \f is in the default font.
    if (Cur().dest == kBody && !m_fontChosen) SetFont(m_deff);
  }

  void CommitFont() {
    if (m_fontNumber >= 0 && m_fontPending) {
      m_fontPending = false;
      // Trailing blanks and the closing semicolon are not part of the name.
      while (!m_fontName.empty() && (m_fontName.back() == ' ' || m_fontName.back() == ';')) m_fontName.pop_back();
      // Symbol is the symbol font whatever charset its entry gives (by the name the writer gives it).
      if (strcasecmp(detail::FontTableName(m_fontName).c_str(), "Symbol") == 0) m_fontCharset = 2;
      // A font without a charset is ANSI (0) in the document: its text is read into characters.
      const RichFont font{m_fontName, std::max(m_fontCharset, 0)};
      auto it = m_fonts.find(m_fontNumber);
      if (it != m_fonts.end()) {
        m_doc.fonts[it->second] = font;
        m_fontPages[it->second] = EntryPage();
        m_fontsChangedLate |= m_handedOver;
      } else if (m_fonts.size() < m_limits.maxTableEntries) {
        m_fonts.emplace(m_fontNumber, m_doc.fonts.size());
        m_doc.fonts.push_back(font);
        m_fontPages.push_back(EntryPage());
        m_fontsChangedLate |= m_handedOver;
      } else {
        ++m_fontTable.beyond;
      }
    }
    m_fontName.clear();
  }

  // A style sheet entry named "heading N" is heading style N.
  void CommitStyle() {
    if (m_styleNumber >= 0 && m_styleEntries >= m_limits.maxTableEntries) {
      ++m_styleTable.beyond;
    } else if (m_styleNumber >= 0) {
      ++m_styleEntries;
      std::string name;
      for (char c : m_styleName) name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
      while (!name.empty() && (name.back() == ' ' || name.back() == ';')) name.pop_back();
      if (name.size() == 9 && name.compare(0, 8, "heading ") == 0 && name[8] >= '1' && name[8] <= '9')
        m_styleMap[m_styleNumber] = name[8] - '0';
    }
    m_styleNumber = -1;
    m_styleName.clear();
  }

  // The punctuation around a number from the text before and after it.
  static int NumberStyle(const std::string& before, const std::string& after) {
    if (after.find(')') != std::string::npos) return before.find('(') != std::string::npos ? kNumberParens : kNumberParen;
    return after.find('.') != std::string::npos ? kNumberPeriod : kNumberPlain;
  }

  void CommitNumbering(RichParaFormat& para) {
    para.numbering = m_pn.numbering;
    // Bullets do not count: their start is always 1, so a "\pnstart" read with them cannot split a list.
    para.numberingStart = m_pn.numbering == kNumberingBullet ? 1 : m_pn.numberingStart;
    para.numberingTab = m_pn.numberingTab;
    para.numberingStyle = m_pn.numbering == kNumberingBullet ? kNumberPeriod : NumberStyle(m_pnBefore, m_pnAfter);
  }

  // A word processor's list format: each level's number format (\levelnfc) and text (\leveltext, whose first
  // byte is its length and whose byte 0 stands for the number).
  static int KindOfFormat(int nfc) {
    switch (nfc) {
      case 1: return kNumberingUpperRoman;
      case 2: return kNumberingLowerRoman;
      case 3: return kNumberingUpper;
      case 4: return kNumberingLower;
      case 23: return kNumberingBullet;
      case 255: return kNumberingNone;
      default: return kNumberingArabic;
    }
  }

  void CommitLevel() {
    RichParaFormat f;
    f.numbering = KindOfFormat(m_levelFormat);
    f.numberingStart = f.numbering == kNumberingBullet ? 1 : m_levelStart;
    const size_t number = m_levelText.find('\0', 1);
    if (f.numbering != kNumberingBullet && number != std::string::npos)
      f.numberingStyle = NumberStyle(m_levelText.substr(1, number - 1), m_levelText.substr(number + 1));
    if (m_levels.size() < static_cast<size_t>(kMaxListLevels)) m_levels.push_back(f);
    m_levelFormat = 0;
    m_levelStart = 1;
    m_levelText.clear();
  }

  void CommitList() {
    if (m_levels.empty()) CommitLevel();  // a list without levels numbers as level 0's defaults
    if (m_listEntries < m_limits.maxTableEntries) {
      ++m_listEntries;
      m_lists[m_listId] = std::move(m_levels);
    } else {
      ++m_listTable.beyond;
    }
    m_levels.clear();
  }

  // A list paragraph's numbering: its list's level (the last one the list has for a deeper one).
  void ApplyList(ReaderState& s) {
    const auto it = m_overrides.find(s.list);
    if (it == m_overrides.end() || it->second.empty()) return;
    const RichParaFormat& f = it->second[std::min<size_t>(static_cast<size_t>(s.listLevel), it->second.size() - 1)];
    s.para.numbering = f.numbering;
    s.para.numberingStart = f.numberingStart;
    s.para.numberingStyle = f.numberingStyle;
  }

  // A byte of text at `at` as it stands alone (a double-byte code page's lead byte has been taken by TextByte).
  void Text(unsigned char b, size_t at = 0) {
    m_groupFresh = false;
    if (m_skipChars > 0) {
      --m_skipChars;
      return;
    }
    ReaderState& s = Cur();
    switch (s.dest) {
      case kBody:
        if (s.fmt.charset == 2 || b < 0x80)
          Append(b);
        else
          Append((s.page ? s.page : m_docPage)->Single(b), at);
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
          if (m_colors.size() < m_limits.maxTableEntries)
            m_colors.push_back(m_color);
          else
            ++m_colorTable.beyond;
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
      case kNumberText:
        if ((m_pnTextAfter ? m_pnAfter : m_pnBefore).size() < 32) (m_pnTextAfter ? m_pnAfter : m_pnBefore).push_back(static_cast<char>(b));
        break;
      case kLevelText:
        if (m_levelText.size() < 64) m_levelText.push_back(static_cast<char>(b));
        break;
      case kListText: Append(s.fmt.charset == 2 ? static_cast<char32_t>(b) : FromCp1252(b)); break;
      case kFieldInstruction:
        if (!m_fields.empty() && m_fields.back().instruction.size() < 256) m_fields.back().instruction.push_back(static_cast<char>(b));
        break;
      case kShapeName:
        if (m_shapeProperty.size() < 32) m_shapeProperty.push_back(static_cast<char>(b));
        break;
      case kNoteAuthor:
        if (m_noteAuthor[m_noteAuthorKind].size() < 64) m_noteAuthor[m_noteAuthorKind].push_back(FromCp1252(b));
        break;
      default: break;
    }
  }

  // The text that takes the next characters: the last run's while the format has not changed since it
  // took some (nothing changes it but words and groups), otherwise a new run's.
  std::u32string* RunText() {
    m_groupFresh = false;
    m_highSurrogate = 0;
    if (m_ended) return nullptr;  // blanks after the last paragraph mark belong to no paragraph
    RichParagraph& p = m_doc.paragraphs.back();
    if (p.runs.empty() || !p.runs.back().object.empty() ||
        (m_runVersion != m_formatVersion && p.runs.back().format != Cur().fmt))
      p.runs.push_back(RichRun{Cur().fmt, {}, {}});
    m_runVersion = m_formatVersion;
    return &p.runs.back().text;
  }

  void Append(char32_t c) {
    if (c == 0) {
      m_groupFresh = false;
      m_highSurrogate = 0;
      return;
    }
    if (Cur().dest == kListText) {  // a list paragraph's number, in the format of its first character
      if (m_listText.text.empty()) m_listText.format = Cur().fmt;
      if (m_listText.text.size() < 32) m_listText.text.push_back(c);
      return;
    }
    if (m_gap) Separate(c);
    if (std::u32string* text = RunText()) {
      text->push_back(c);
      ++m_chars;
    }
  }

  // A run of its own in a format of its own (the next text starts another).
  void AppendRun(std::u32string text, const RichCharFormat& format) {
    m_groupFresh = false;
    m_highSurrogate = 0;
    if (m_ended || text.empty()) return;
    if (m_gap) Separate(text.front());
    m_chars += text.size();
    m_doc.paragraphs.back().runs.push_back(RichRun{format, std::move(text), {}});
    ++m_formatVersion;
  }

  static bool IsBlank(char32_t c) { return c <= ' ' || c == 0xA0; }

  // Something inline was left out just before `next`: a blank keeps the words on its two sides apart.
  void Separate(char32_t next) {
    m_gap = false;
    if (IsBlank(next) || m_ended) return;
    const std::vector<RichRun>& runs = m_doc.paragraphs.back().runs;
    auto last = std::find_if(runs.rbegin(), runs.rend(), [](const RichRun& r) { return !r.text.empty(); });
    if (last == runs.rend() || (last->object.empty() && IsBlank(last->text.back()))) return;
    if (std::u32string* text = RunText()) {
      text->push_back(' ');
      ++m_chars;
    }
  }

  static bool HoldsText(const RichParagraph& p) {
    return std::any_of(p.runs.begin(), p.runs.end(), [](const RichRun& r) { return !r.text.empty(); });
  }

  // A character read from the bytes at `at`: 0 where their code page defines none, which is read as "?".
  void Append(char32_t c, size_t at) {
    if (c == 0) c = Unreadable(at);
    Append(c);
  }

  // A character whose bytes at `at` are none of their code page: "?", counted.
  char32_t Unreadable(size_t at) {
    if (m_unreadable++ == 0) m_unreadableAt = at;
    return U'?';
  }

  // The code page of text bytes where they are read now: the font table's entry's, the font's elsewhere;
  // nullptr for a symbol font, whose text is its bytes.
  const CodePage* TextPage() {
    const ReaderState& s = Cur();
    if (s.dest == kFontTable) {
      if (m_fontCharset == 2) return nullptr;
      const CodePage* entry = EntryPage();
      return entry ? entry : m_docPage;
    }
    if (s.fmt.charset == 2) return nullptr;
    return s.page ? s.page : m_docPage;
  }

  // The code page the font table's entry being read names by its \cpg or charset; nullptr: the document's
  // (ANSI names 1252 in an ANSI document, the document's own code page in one of the PC's or the Macintosh's).
  const CodePage* EntryPage() const {
    if (m_fontCodePage > 0)
      if (const CodePage* page = CodePage::Of(m_fontCodePage)) return page;
    if (m_fontCharset == 0 && !m_ansiDocument) return nullptr;
    const int number = detail::CharsetCodePage(m_fontCharset);
    return number ? CodePage::Of(number) : nullptr;
  }

  // A byte of text (raw, "\'hh" or an escaped symbol) at `at`. A double-byte code page's lead byte waits for
  // the byte after it, which is its trail byte (see TrailOfLead); CR and LF between them are passed over.
  void TextByte(unsigned char b, bool raw, size_t at) {
    if (m_skipChars > 0) {
      Text(b, at);  // the fallback of a \u character
      return;
    }
    if (m_lead) {
      if (m_leadPage->Trail(b)) {
        Pair(b);
        return;
      }
      LeadAlone();
    }
    const CodePage* page = b >= 0x80 ? TextPage() : nullptr;
    if (page && page->Lead(b)) {
      m_lead = b;
      m_leadRaw = raw;
      m_leadAt = at;
      m_leadPage = page;
      return;
    }
    Text(b, at);
  }

  // The waiting lead byte with its trail byte: one character of the body; in a header table both bytes.
  void Pair(unsigned char trail) {
    const unsigned char lead = m_lead;
    m_lead = 0;
    if (Cur().dest == kBody) {
      m_groupFresh = false;
      Append(m_leadPage->Pair(lead, trail), m_leadAt);
      return;
    }
    Text(lead, m_leadAt);
    Text(trail, m_leadAt);
  }

  // A lead byte that no trail byte follows: "?" in the body.
  void LeadAlone() {
    const unsigned char lead = m_lead;
    m_lead = 0;
    if (Cur().dest == kBody) {
      m_groupFresh = false;
      Append(0, m_leadAt);
      return;
    }
    Text(lead, m_leadAt);
  }

  // A lead byte waits, and a token other than text begins: its first byte is the trail byte where the lead
  // byte came raw (a raw "{", "}" or backslash after it is text, never RTF), as is the character of an
  // escaped backslash or brace after a lead byte written "\'hh". Otherwise the lead byte stands alone. True
  // when the token (its type and bytes) was taken so. (Apart from the token loop, which then keeps its token
  // in registers.)
  [[gnu::noinline]] bool TrailOfLead(RtfToken::Type type, size_t begin, size_t end) {
    if (m_leadRaw) {
      const auto b = static_cast<unsigned char>(m_in[begin]);
      if (m_leadPage->Trail(b)) {
        Pair(b);
        m_tokens.Seek(begin + 1);
        return true;
      }
    } else if (type == RtfToken::kSymbol && end == begin + 2) {
      const auto b = static_cast<unsigned char>(m_in[begin + 1]);
      if ((b == '\\' || b == '{' || b == '}') && m_leadPage->Trail(b)) {
        Pair(b);
        return true;
      }
    }
    LeadAlone();
    return false;
  }

  // A run of text (a line end or NUL comes alone): line ends are no text; body text goes in at once.
  void TextRun(size_t begin, size_t end) {
    const char c = m_in[begin];
    if (c == '\r' || c == '\n') return;
    for (size_t i = begin; i < end; ++i) {
      if (m_in[i] != '\0' && m_skipChars == 0 && Cur().dest == kBody) {
        Bytes(i, end);
        return;
      }
      TextByte(static_cast<unsigned char>(m_in[i]), true, i);
    }
  }

  // Body text [begin, end), at once.
  void Bytes(size_t begin, size_t end) {
    if (m_gap) Separate(static_cast<unsigned char>(m_in[begin]));
    const CodePage* page = m_lead ? m_leadPage : TextPage();
    if (page && page->Number() != 1252) {
      CodePageBytes(begin, end, *page);
      return;
    }
    std::u32string* text = RunText();
    if (!text) return;
    m_chars += end - begin;
    const bool symbol = !page;
    char32_t chunk[256];
    for (size_t i = begin; i < end;) {
      size_t k = 0;
      for (; k < std::size(chunk) && i < end; ++k, ++i) {
        const auto b = static_cast<unsigned char>(m_in[i]);
        chunk[k] = symbol || b < 0x80 ? b : FromCp1252(b);
      }
      text->append(chunk, k);
    }
  }

  // Body text [begin, end) in a code page other than 1252 (or after a lead byte that waits for its trail).
  void CodePageBytes(size_t begin, size_t end, const CodePage& page) {
    size_t i = begin;
    for (; i < end && m_lead; ++i) TextByte(static_cast<unsigned char>(m_in[i]), true, i);
    std::u32string* text = RunText();
    if (!text) return;
    const size_t before = text->size();
    for (; i < end; ++i) {
      const auto b = static_cast<unsigned char>(m_in[i]);
      if (b < 0x80) {
        text->push_back(b);
      } else if (page.Lead(b)) {
        if (i + 1 == end) {  // its trail byte follows the run
          m_chars += text->size() - before;
          TextByte(b, true, i);
          return;
        }
        const auto trail = static_cast<unsigned char>(m_in[i + 1]);
        if (!page.Trail(trail)) {
          text->push_back(Unreadable(i));
          continue;
        }
        const char32_t c = page.Pair(b, trail);
        text->push_back(c ? c : Unreadable(i));
        ++i;
      } else {
        const char32_t c = page.Single(b);
        text->push_back(c ? c : Unreadable(i));
      }
    }
    m_chars += text->size() - before;
  }

  // The layout in force when a paragraph ends is the paragraph's.
  void TakeLayout(RichParagraph& p) {
    static_cast<RichParaFormat&>(p) = Cur().para;
    if (p.lineSpacing == 0) p.lineMultiple = false;  // a rule without a value means single spacing
    if (p.numbering == kNumberingNone) NoNumbering(p);  // nor has a number's form without a number
  }

  static void NoNumbering(RichParaFormat& p) {
    const RichParaFormat plain;
    p.numbering = plain.numbering;
    p.numberingStart = plain.numberingStart;
    p.numberingStyle = plain.numberingStyle;
    p.numberingTab = plain.numberingTab;
  }

  // What a paragraph gets as it ends besides its layout: a deeper list level's number as text, the page break
  // before it, the text of the notes it refers to.
  void ParagraphEnds(RichParagraph& p) {
    const ReaderState& s = Cur();
    if (m_note)
      m_listText = RichRun();  // a note's paragraphs become text of one
    else
      ListParagraphEnds(p, s);
    if (s.pageBreakBefore && !p.inTable && !m_note && m_paragraphs > 0) {
      RichCharFormat f = p.runs.empty() ? s.fmt : p.runs.front().format;
      f.autoColor = true;
      p.runs.insert(p.runs.begin(), RichRun{f, kPageBreakText, {}});
    }
    if (!m_note && !m_pendingNotes.empty()) {
      const bool blank = !HoldsText(p);  // nothing to keep apart from the notes' text
      p.runs.insert(p.runs.end(), std::make_move_iterator(m_pendingNotes.begin() + (blank ? 1 : 0)),
                    std::make_move_iterator(m_pendingNotes.end()));
      m_pendingNotes.clear();
    }
    if (!m_note) ++m_paragraphs;
    m_gap = false;
  }

  // A word processor's list paragraph: level 0 counts on from its list's paragraphs before (other paragraphs
  // between them do not restart it); a deeper numbered level, whose numbers the model cannot count apart
  // from level 0's, keeps the number its list text gives as text.
  void ListParagraphEnds(RichParagraph& p, const ReaderState& s) {
    RichRun number = std::move(m_listText);
    m_listText = RichRun();
    const int list = s.list;
    const bool numbered = list >= 0 && p.numbering != kNumberingNone && p.numbering != kNumberingBullet &&
                          m_overrides.count(list) > 0;
    const int last = m_lastList;
    m_lastList = -1;
    if (!numbered) return;
    if (s.listLevel > 0) {
      Count(RtfDroppedItem::kListLevels, m_wordStart);
      if (number.text.empty()) return;
      NoNumbering(p);
      m_chars += number.text.size();
      p.runs.insert(p.runs.begin(), std::move(number));
      return;
    }
    ListCount& count = m_listCounts[list];
    if (last != list) count.runStart = p.numberingStart + count.paragraphs;
    p.numberingStart = std::min(count.runStart, kMaxNumberStart);
    ++count.paragraphs;
    m_lastList = list;
  }

  // Paragraphs marked as in a table that no cell mark closes (text after a \row while \intbl still holds) are
  // ordinary paragraphs, not a row of their own.
  static void UnclosedCellsToParagraphs(std::vector<RichParagraph>& paragraphs) {
    bool closed = false;  // a cell mark follows in the same run of table paragraphs
    for (size_t i = paragraphs.size(); i-- > 0;) {
      RichParagraph& p = paragraphs[i];
      if (!p.inTable)
        closed = false;
      else if (p.cellEnd)
        closed = true;
      else if (!closed)
        p.inTable = false;
    }
  }

  // Ends the current paragraph with a paragraph or cell mark.
  void Paragraph(bool cell) {
    m_groupFresh = false;  // a group with a mark before \pict is no picture
    RichParagraph& p = m_doc.paragraphs.back();
    TakeLayout(p);
    ParagraphEnds(p);
    if (cell) p.inTable = p.cellEnd = true;
    if (p.runs.empty()) p.runs.push_back(RichRun{Cur().fmt, {}, {}});
    m_doc.paragraphs.emplace_back();
    if (m_sink && !m_note) HandOver();
  }

  // Hands the paragraphs over up to the last one outside a table, once there are enough of them. The last
  // paragraph ended stays, as a row mark or a nested row may still change it; so does a table not yet ended,
  // whose cells a later cell mark decides.
  void HandOver() {
    std::vector<RichParagraph>& paras = m_doc.paragraphs;
    const size_t n = paras.size();
    if (n >= 3 && !paras[n - 3].inTable) m_settled = n - 2;
    if (m_settled < kBatchParagraphs) return;
    std::vector<RichParagraph> batch(std::make_move_iterator(paras.begin()),
                                     std::make_move_iterator(paras.begin() + static_cast<std::ptrdiff_t>(m_settled)));
    paras.erase(paras.begin(), paras.begin() + static_cast<std::ptrdiff_t>(m_settled));
    m_settled = 0;
    UnclosedCellsToParagraphs(batch);
    for (RichParagraph& p : batch) NormalizeRuns(p);
    m_handedOver = true;
    (*m_sink)(batch, m_doc.fonts);
  }

  // A paragraph mark: the one that ends the document's text ends its last paragraph and opens none (the
  // writer ends every paragraph, the last one too).
  void ParagraphMark() {
    m_groupFresh = false;
    if (m_note || !EndsText(m_tokens.Position())) {
      Paragraph(false);
      return;
    }
    RichParagraph& p = m_doc.paragraphs.back();
    TakeLayout(p);
    ParagraphEnds(p);
    if (p.runs.empty()) p.runs.push_back(RichRun{Cur().fmt, {}, {}});
    m_ended = true;
  }

  // Whether nothing but group ends, blanks and NULs follow up to the document's end.
  bool EndsText(size_t from) const {
    size_t open = m_stack.size() - 1 + static_cast<size_t>(m_overflow);
    for (size_t i = from; i < m_in.size(); ++i) {
      const char c = m_in[i];
      if (c == '}') {
        if (open == 0) return true;
        --open;
      } else if (c != '\r' && c != '\n' && c != ' ' && c != '\t' && c != '\0') {
        return false;
      }
    }
    return true;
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
  void EmbeddedItem(bool picture) {
    bool closed = false;
    size_t refused = kNoBinary;
    const size_t end = RtfGroupEnd(m_in, m_groupStart, &closed, &m_binary, OpenGroups() - 1, &refused);
    const size_t size = end - m_groupStart;
    // An item whose group does not close before the input ends is not kept: its end is unknown. Nor is one
    // whose "\bin" claims more than its group holds: its end is found reading on behind the word.
    const bool inText = Cur().dest == kBody || Cur().dest == kShapePicture;
    if (inText && closed && size <= m_limits.maxObject && refused == kNoBinary) {
      // The item takes the format in force around its group; switches inside it stay in its bytes.
      const RichCharFormat& around =
          m_overflow == 0 && m_stack.size() >= 2 ? m_stack[m_stack.size() - 2].fmt : Cur().fmt;
      if (m_gap) Separate(kObjectChar);
      RichParagraph& p = m_doc.paragraphs.back();
      p.runs.push_back(RichRun{around, std::u32string(1, kObjectChar), m_in.substr(m_groupStart, size)});
      ++m_chars;
      if (Cur().dest == kShapePicture) m_shapeKept = true;
    } else if (inText) {
      m_dropped = true;
      m_gap = true;
      if (m_droppedItems) {
        RtfDroppedItem item{picture ? RtfDroppedItem::kPicture : RtfDroppedItem::kObject, m_groupStart, closed};
        if (refused != kNoBinary) {
          item.binary = refused;
          item.claimed = RtfTokenizer(m_in, refused, RtfTokenizer::kReader).Next().param;
        }
        m_droppedItems->push_back(item);
      }
    } else if (refused != kNoBinary) {
      BinaryRefused(refused, RtfTokenizer(m_in, refused, RtfTokenizer::kReader).Next().param);
    }
    m_tokens.Seek(end);
    ++m_formatVersion;
    if (m_overflow > 0)
      --m_overflow;
    else
      m_stack.pop_back();
    m_groupFresh = false;
  }

  // The header table being read (fonts, colours, styles, lists, list overrides): where its group opened and
  // how many of its entries were left out for the limit. What was left out is listed when the table ends.
  struct TableCount {
    size_t start = 0;
    size_t beyond = 0;
  };

  void TableBegins(RtfDroppedItem::Kind kind, TableCount& table) {
    TableEnded(kind, table);  // one that began inside another table's group
    table.start = m_groupStart;
  }

  void TableEnded(RtfDroppedItem::Kind kind, TableCount& table) {
    if (table.beyond == 0) return;
    m_dropped = true;
    if (m_droppedItems) m_droppedItems->push_back(RtfDroppedItem{kind, table.start, true, table.beyond});
    table.beyond = 0;
  }

  static int Clamp(long long v, int lo, int hi) { return static_cast<int>(std::clamp<long long>(v, lo, hi)); }

  // The groups open around what is read now (the document's own group included).
  size_t OpenGroups() const {
    return m_stack.size() - 1 + static_cast<size_t>(m_overflow) + (m_started ? 1 : 0);
  }

  // The data of the "\bin" word at `word` that claims `count` bytes: passed over where it is binary data (see
  // RtfBinaryCheck); otherwise none is taken, the reading goes on behind the word, and the word is listed.
  void Binary(size_t word, long long count) {
    if (count <= 0) return;
    if (m_binary.Fits(m_tokens.Position(), count, OpenGroups()))
      m_tokens.TakeBinary(count);
    else
      BinaryRefused(word, count);
  }

  void BinaryRefused(size_t word, long long count) {
    m_dropped = true;
    if (!m_droppedItems) return;
    RtfDroppedItem item{RtfDroppedItem::kBinary, word};
    item.claimed = count;
    m_droppedItems->push_back(item);
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}': Text(static_cast<unsigned char>(c)); return;
      case '*':
        m_starFrom = Cur().dest;
        m_star = true;
        Cur().dest = kSkip;
        return;
      case '~': Symbol(0x00A0); return;
      case '_': Symbol(0x2011); return;
      case '\r':
      case '\n':
        if (Cur().dest == kBody) ParagraphMark();
        return;
      case '\t': Symbol('\t'); return;
      default: return;  // "\-" and symbols of no meaning; "\'" without two hex digits inserts nothing
    }
  }

  // A control word at `begin` with its number. (Its token's parts come apart, so that the token loop keeps its
  // token in registers.)
  void ControlWord(std::string_view word, size_t begin, bool hasParam, long long param) {
    const Keyword* k = FindKeyword(word);
    m_wordStart = begin;
    const bool star = m_star;
    m_star = false;
    if (star && k &&
        (k->starred == Starred::kRead || (k->starred == Starred::kReadInBody && m_starFrom == kBody)))
      Cur().dest = m_starFrom;
    WordParam p;
    p.has = hasParam;
    p.value = param;
    p.clamped = Clamp(param, INT_MIN, INT_MAX);
    p.on = !hasParam || param != 0;
    Word(word, k, p);
  }

  void Symbol(char32_t c) {
    m_groupFresh = false;
    if (m_skipChars > 0) {
      --m_skipChars;
      return;
    }
    if (Cur().dest == kBody || Cur().dest == kListText) Append(c);
  }

  void SetFont(int number) {
    ReaderState& s = Cur();
    auto it = m_fonts.find(number);
    if (it == m_fonts.end()) {
      s.fmt.fontIndex = number;
      s.page = nullptr;
      return;
    }
    const RichFont& font = m_doc.fonts[it->second];
    s.fmt.fontIndex = static_cast<int>(it->second);
    s.fmt.face = font.face;
    s.fmt.charset = font.charset;
    s.page = m_fontPages[it->second];
  }

  bool ColorAt(long long index, COLORREF& out) const {
    if (index < 0 || index >= static_cast<long long>(m_colors.size()) || !m_colors[static_cast<size_t>(index)].set)
      return false;
    const Color& c = m_colors[static_cast<size_t>(index)];
    out = RGB(c.r, c.g, c.b);
    return true;
  }

  // Border words: the side a \clbrdr word chose gets a double line (\brdrdb) or a single one (any other line
  // style reads as one) and a width, or none (\brdrnone, \brdrtbl, \brdrnil); borders of paragraphs and rows
  // are not kept.
  void BorderWord(std::string_view w, int p) {
    if (Is(w, "brdrt") || Is(w, "brdrl") || Is(w, "brdrb") || Is(w, "brdrr") || Is(w, "brdrbtw") || Is(w, "brdrbar") ||
        Is(w, "box") || w.compare(0, 6, "trbrdr") == 0) {
      m_side = nullptr;
    } else if (!m_side || Is(w, "brdrcf") || Is(w, "brdrsp") || Is(w, "brdrframe")) {
      return;
    } else if (Is(w, "brdrnone") || Is(w, "brdrtbl") || Is(w, "brdrnil")) {
      *m_side = RichBorder();
    } else if (Is(w, "brdrw")) {
      m_side->width = Clamp(p, 0, kMaxBorderWidth);
    } else {
      m_side->on = true;
      m_side->doubled = Is(w, "brdrdb");
    }
  }

  void NumberingWord(ReaderState& s, std::string_view w, int p) {
    if (Is(w, "pnlvlblt")) {
      m_pn.numbering = kNumberingBullet;
    } else if (Is(w, "pnlvlcont")) {
      m_pn.numbering = kNumberingNone;
    } else if (Is(w, "pndec")) {
      m_pn.numbering = kNumberingArabic;
    } else if (Is(w, "pnlcltr")) {
      m_pn.numbering = kNumberingLower;
    } else if (Is(w, "pnucltr")) {
      m_pn.numbering = kNumberingUpper;
    } else if (Is(w, "pnlcrm")) {
      m_pn.numbering = kNumberingLowerRoman;
    } else if (Is(w, "pnucrm")) {
      m_pn.numbering = kNumberingUpperRoman;
    } else if (Is(w, "pnstart")) {
      m_pn.numberingStart = Clamp(p, 0, kMaxNumberStart);
    } else if (Is(w, "pnindent")) {
      m_pn.numberingTab = Clamp(p, 0, kMaxMeasureTwips);
    } else if (Is(w, "pntxta") || Is(w, "pntxtb")) {
      s.dest = kNumberText;
      m_pnTextAfter = Is(w, "pntxta");
    }
  }

  void ListWord(ReaderState& s, std::string_view w, int p) {
    if (Is(w, "list") && s.dest == kListTable) {
      s.dest = kList;
      m_listId = 0;
      m_levels.clear();
    } else if (Is(w, "listid") && s.dest == kList) {
      m_listId = p;
    } else if (Is(w, "listlevel") && s.dest == kList) {
      s.dest = kListLevel;
      m_levelFormat = 0;
      m_levelStart = 1;
      m_levelText.clear();
    } else if (s.dest == kListLevel) {
      if (Is(w, "levelnfc") || Is(w, "levelnfcn")) m_levelFormat = p;
      if (Is(w, "levelstartat")) m_levelStart = Clamp(p, 0, kMaxNumberStart);
      if (Is(w, "leveltext")) s.dest = kLevelText;
    } else if (Is(w, "listname")) {
      s.dest = kSkip;
    }
  }

  void Word(std::string_view w, const Keyword* k, const WordParam& p) {
    ++m_formatVersion;
    ReaderState& s = Cur();
    // The data of "\bin" is passed over wherever the word stands (a skipped destination, a table, in place
    // of a \u character's fallback): outside a picture it has no meaning as text.
    if (k && k->op == kBinary) Binary(m_wordStart, p.value);
    if (m_skipChars > 0 && !Is(w, "par")) {
      --m_skipChars;
      return;
    }
    switch (s.dest) {
      case kSkip:
      case kNumberText:
      case kLevelText: return;
      case kFontTable: FontTableWord(w, p.clamped); return;
      case kColorTable: ColorTableWord(w, p.value); return;
      case kStyleSheet: StyleSheetWord(s, w, p.clamped); return;
      case kNumbering: NumberingWord(s, w, p.clamped); return;
      case kListTable:
      case kList:
      case kListLevel: ListWord(s, w, p.clamped); return;
      case kListOverrides:
      case kListOverride: OverrideWord(s, w, p.clamped); return;
      case kListText:
        // The number's text and format; its tab.
        if (k && (k->kind == WordKind::kCharacter || (k->op == kCharacterSymbol && k->value == '\t'))) break;
        return;
      case kFieldInstruction:
      case kNoteAuthor: return;
      case kShape:
      case kShapeName:
      case kShapePicture: ShapeWord(s, w, k); return;
      case kDrawingObject:
        if (Is(w, "dptxbxtext")) BeginNote(RtfDroppedItem::kTextBoxes);
        return;
      case kBody: break;
    }
    if (!k) {
      if (w.compare(0, 4, "brdr") == 0 || w.compare(0, 6, "trbrdr") == 0)
        BorderWord(w, p.clamped);
      else
        NoteNumbering(w);
      return;
    }
    switch (k->kind) {
      case WordKind::kCharacter: CharacterWord(s, *k, p); return;
      case WordKind::kParagraph: ParagraphWord(s, *k, p); return;
      case WordKind::kTable: TableWord(s, w, *k, p); return;
      case WordKind::kDestination: DestinationWord(s, *k); return;
      case WordKind::kSymbol: SymbolWord(*k); return;
    }
  }

  void SymbolWord(const Keyword& k) {
    switch (k.op) {
      case kNoteMark: NoteMark(); return;
      case kLeftOut:
        Count(static_cast<RtfDroppedItem::Kind>(k.value), m_wordStart);
        m_gap = true;
        return;
      default: Symbol(static_cast<char32_t>(k.value)); return;
    }
  }

  // A shape's instructions: its picture (the property "pib") and its text (\shptxt); other properties are
  // not kept.
  void ShapeWord(ReaderState& s, std::string_view w, const Keyword* k) {
    if (s.dest == kShapePicture) {
      if (k && k->op == kEmbedded && k->value == 1 && m_groupFresh) EmbeddedItem(true);
    } else if (Is(w, "sn")) {
      s.dest = kShapeName;
      m_shapeProperty.clear();
    } else if (Is(w, "sv")) {
      s.dest = m_shapeProperty == "pib" ? kShapePicture : kSkip;
    } else if (Is(w, "shptxt")) {
      m_shapeKept = true;
      BeginNote(RtfDroppedItem::kTextBoxes);
    }
  }

  void CharacterWord(ReaderState& s, const Keyword& k, const WordParam& p) {
    switch (k.op) {
      case kColor: {
        COLORREF c;
        s.fmt.autoColor = !ColorAt(p.has ? p.value : 0, c);
        if (!s.fmt.autoColor) s.fmt.color = c;
        break;
      }
      case kFont:
        m_fontChosen = true;
        SetFont(p.clamped);
        break;
      case kSize: {
        const long long v = p.has ? p.value : 24;
        if (v >= 1) s.fmt.size = Clamp(v, 1, kMaxHalfPoints);
        break;
      }
      case kBold: s.fmt.bold = p.on; break;
      case kItalic: s.fmt.italic = p.on; break;
      case kUnicode: UnicodeCharacter(s, p.value); break;
      case kUnicodeSkip: s.uc = Clamp(p.value, 0, kMaxUnicodeSkip); break;
      case kPlain:
        s.fmt = m_base;
        s.fmt.size = 24;
        SetFont(m_deff);
        break;
      case kBackground: {
        COLORREF c;
        s.fmt.autoBackground = !ColorAt(p.has ? p.value : 0, c);
        if (!s.fmt.autoBackground) s.fmt.background = c;
        break;
      }
      case kUnderline:
        s.fmt.underline = p.on;
        s.fmt.wavy = false;
        break;
      case kUnderlineNone: s.fmt.underline = s.fmt.wavy = false; break;
      case kWavy:
        s.fmt.wavy = p.on;
        s.fmt.underline = false;
        break;
      case kScript: s.fmt.script = p.on ? k.value : 0; break;
      case kNoScript: s.fmt.script = 0; break;
      case kHidden: s.fmt.hidden = p.on; break;
      case kOffset: s.fmt.offset = k.value * Clamp(p.has ? p.value : 6, 0, kMaxHalfPoints); break;
      case kDefaultFont: m_deff = p.clamped; break;
      case kCharacterSet: {
        m_ansiDocument = k.value == 1252;
        const CodePage* page = CodePage::Of(k.value);
        m_docPage = page ? page : CodePage::Of(1252);
        break;
      }
      case kAnsiCodePage:
        if (const CodePage* page = CodePage::Of(p.clamped)) m_docPage = page;
        break;
      default: break;
    }
  }

  // \uN: the character, or its half of a surrogate pair; the next bytes (\uc) stand in for it.
  void UnicodeCharacter(ReaderState& s, long long v) {
    if (v < 0) v += 65536;
    // In a symbol-charset run the private-use row F0xx stands for the font's byte xx, and a character the
    // font shows is its byte.
    if (s.fmt.charset == 2) v = v >= 0xF020 && v <= 0xF0FF ? v - 0xF000 : static_cast<long long>(UnicodeToSymbol(static_cast<char32_t>(v)));
    // A character beyond 16 bits comes as a pair of surrogates; a lone one is dropped.
    if (v >= 0xD800 && v <= 0xDBFF) {
      m_highSurrogate = static_cast<char32_t>(v);
    } else if (v >= 0xDC00 && v <= 0xDFFF) {
      if (m_highSurrogate) Append(0x10000 + ((m_highSurrogate - 0xD800) << 10) + static_cast<char32_t>(v - 0xDC00));
    } else if (v > 0 && v <= 0xFFFF) {
      Append(static_cast<char32_t>(v));
    }
    if (v < 0xD800 || v > 0xDBFF) m_highSurrogate = 0;
    m_skipChars = s.uc;
  }

  void ParagraphWord(ReaderState& s, const Keyword& k, const WordParam& p) {
    switch (k.op) {
      case kParagraphMark:
        if (m_skipChars > 0) m_skipChars = 0;
        ParagraphMark();
        break;
      case kParagraphDefaults:
        s.para = RichParaFormat();
        s.pageBreakBefore = false;
        s.list = -1;
        s.listLevel = 0;
        break;
      case kAlign: s.para.align = k.value; break;
      case kLeftIndent: s.para.leftIndent = Clamp(p.value, -kMaxMeasureTwips, kMaxMeasureTwips); break;
      case kRightIndent: s.para.rightIndent = Clamp(p.value, -kMaxMeasureTwips, kMaxMeasureTwips); break;
      case kFirstIndent: s.para.firstIndent = Clamp(p.value, -kMaxMeasureTwips, kMaxMeasureTwips); break;
      case kSpaceBefore: s.para.spaceBefore = Clamp(p.value, 0, kMaxMeasureTwips); break;
      case kSpaceAfter: s.para.spaceAfter = Clamp(p.value, 0, kMaxMeasureTwips); break;
      case kLineSpacing:
        s.para.lineSpacing = Clamp(p.value, -kMaxMeasureTwips, kMaxMeasureTwips);
        if (s.para.lineSpacing == 1000) s.para.lineSpacing = 0;  // \sl1000 asks for the automatic spacing
        break;
      case kLineMultiple: s.para.lineMultiple = p.on; break;
      case kTabStop:
        if (s.para.tabs.size() < kMaxTabs) s.para.tabs.push_back(Clamp(p.value, 0, kMaxMeasureTwips));
        break;
      case kStyle: {
        auto it = m_styleMap.find(p.clamped);
        s.para.style = it == m_styleMap.end() ? 0 : it->second;
        break;
      }
      case kListNumber:
        s.list = p.clamped;
        ApplyList(s);
        break;
      case kLevelOfList:
        s.listLevel = Clamp(p.value, 0, kMaxListLevels - 1);
        ApplyList(s);
        break;
      case kInTable: s.para.inTable = true; break;
      case kPageBreak: PageBreak(); break;
      case kPageBreakBefore: s.pageBreakBefore = p.on; break;
      case kSectionBreak:
        // It ends the paragraph (a paragraph mark before it has ended it already).
        if (HoldsText(m_doc.paragraphs.back())) ParagraphMark();
        break;
      default: break;
    }
  }

  void TableWord(ReaderState& s, std::string_view w, const Keyword& k, const WordParam& p) {
    switch (k.op) {
      case kCellMark:
        m_nestedTable = false;
        Paragraph(true);
        break;
      case kRowMark:
        m_nestedTable = false;
        Row();
        break;
      case kRowDefaults:
        m_row = RichRowFormat();
        m_cell = RichCellFormat();
        m_side = nullptr;
        break;
      case kRowLeft: m_row.left = Clamp(p.value, -kMaxMeasureTwips, kMaxMeasureTwips); break;
      case kRowGap: m_row.gap = Clamp(p.value, 0, kMaxMeasureTwips); break;
      case kRowHeight: m_row.height = Clamp(p.value, -kMaxMeasureTwips, kMaxMeasureTwips); break;
      case kRowAlign: m_row.align = k.value; break;
      case kCellEdge:
        // A side without a line keeps no width either.
        for (RichBorder* side : {&m_cell.top, &m_cell.left, &m_cell.bottom, &m_cell.right})
          if (!side->on) *side = RichBorder();
        if (m_row.cellEdges.size() < kMaxRowCells) {
          m_row.cellEdges.push_back(Clamp(p.value, -kMaxMeasureTwips, kMaxMeasureTwips));
          // Cells without borders or shading take no entry unless a later one has them.
          if (m_cell != RichCellFormat()) {
            m_row.cells.resize(m_row.cellEdges.size() - 1);
            m_row.cells.push_back(m_cell);
          }
        }
        m_cell = RichCellFormat();
        m_side = nullptr;
        break;
      case kCellSide: {
        RichBorder* const sides[] = {&m_cell.top, &m_cell.left, &m_cell.bottom, &m_cell.right};
        m_side = sides[k.value];
        break;
      }
      case kCellShading: {
        COLORREF c;
        m_cell.shaded = ColorAt(p.value, c);
        m_cell.shading = m_cell.shaded ? c : 0;
        break;
      }
      case kBorder: BorderWord(w, p.clamped); break;
      case kNestedRow:
        // The nested row's properties and mark: the row ends a paragraph of the outer cell.
        if (!m_nestedTable) Count(RtfDroppedItem::kNestedTables, m_wordStart);
        m_nestedTable = true;
        Paragraph(false);
        m_doc.paragraphs[m_doc.paragraphs.size() - 2].inTable = true;
        s.dest = kSkip;
        break;
      default: break;
    }
  }

  void DestinationWord(ReaderState& s, const Keyword& k) {
    switch (k.op) {
      case kFontTableGroup:
        s.dest = kFontTable;
        m_fontNumber = -1;
        m_fontName.clear();
        TableBegins(RtfDroppedItem::kFonts, m_fontTable);
        break;
      case kColorTableGroup:
        s.dest = kColorTable;
        m_colors.clear();
        m_color = Color();
        TableBegins(RtfDroppedItem::kColors, m_colorTable);
        break;
      case kStyleSheetGroup:
        s.dest = kStyleSheet;
        TableBegins(RtfDroppedItem::kStyles, m_styleTable);
        m_styleNumber = 0;  // an entry without \s is style 0
        m_styleName.clear();
        break;
      case kNumberingGroup:
        s.dest = kNumbering;
        m_pn = RichParaFormat();
        m_pn.numbering = kNumberingArabic;
        m_pnBefore.clear();
        m_pnAfter.clear();
        break;
      case kListTableGroup:
        s.dest = kListTable;
        TableBegins(RtfDroppedItem::kLists, m_listTable);
        break;
      case kListOverridesGroup:
        s.dest = kListOverrides;
        TableBegins(RtfDroppedItem::kListOverrides, m_overrideTable);
        break;
      case kSkipped: s.dest = kSkip; break;
      case kEmbedded:
        if (m_groupFresh) EmbeddedItem(k.value != 0);  // only a group's first word opens an item
        break;
      case kNote: BeginNote(static_cast<RtfDroppedItem::Kind>(k.value)); break;
      case kEndnote:
        if (m_note && m_note->kind == RtfDroppedItem::kFootnotes && m_note->depth == OpenGroups()) {
          --m_noteCount[0];
          m_note->kind = RtfDroppedItem::kEndnotes;
          m_note->number = ++m_noteCount[1];
        }
        break;
      case kNoteAuthorGroup:
        s.dest = kNoteAuthor;
        m_noteAuthorKind = k.value;
        m_noteAuthor[m_noteAuthorKind].clear();
        break;
      case kField:
        if (m_fields.size() < static_cast<size_t>(m_limits.maxDepth)) m_fields.push_back(Field{OpenGroups(), m_wordStart});
        break;
      case kFieldInstructionGroup: s.dest = m_fields.empty() ? kSkip : kFieldInstruction; break;
      case kFieldResult:
        if (!m_fields.empty() && m_fields.back().resultFrom == kNoResult) m_fields.back().resultFrom = m_chars;
        break;
      case kShapeGroup: m_shapeKept = false; break;
      case kShapeInstructions: s.dest = kShape; break;
      case kShapeResult:
        if (m_shapeKept) s.dest = kSkip;  // it repeats the picture or text kept
        break;
      case kDrawingObjectGroup: s.dest = kDrawingObject; break;
      case kListTextGroup:
        s.dest = kListText;
        m_listText = RichRun();
        break;
      default: break;
    }
  }

  // ---- Page breaks, notes, fields ----

  // The editor's page break, in the automatic colour as its command inserts it.
  void PageBreak() {
    RichCharFormat f = Cur().fmt;
    f.autoColor = true;
    AppendRun(kPageBreakText, f);
  }

  // One more of a counted kind, the first at `offset`; nothing inside a header or footer, which is left out.
  void Count(RtfDroppedItem::Kind kind, size_t offset) {
    if (m_note && (m_note->kind == RtfDroppedItem::kHeaders || m_note->kind == RtfDroppedItem::kFooters)) return;
    Counted& c = m_counted[kind - RtfDroppedItem::kFirstCounted];
    if (c.count++ == 0) c.offset = offset;
  }

  // A note (footnote, comment, text box, header, footer) begins: its paragraphs are read apart from the body's.
  // A note inside a note is read where it stands.
  void BeginNote(RtfDroppedItem::Kind kind) {
    Cur().dest = kBody;
    if (m_note) return;
    Note note;
    note.kind = kind;
    note.depth = OpenGroups();
    note.offset = m_wordStart;
    if (kind == RtfDroppedItem::kFootnotes) note.number = ++m_noteCount[0];
    if (kind == RtfDroppedItem::kComments) {
      note.by = m_noteAuthor[0].empty() ? m_noteAuthor[1] : m_noteAuthor[0];
      m_noteAuthor[0].clear();
      m_noteAuthor[1].clear();
    }
    note.body = std::move(m_doc.paragraphs);
    m_doc.paragraphs.assign(1, RichParagraph());
    m_note = std::move(note);
    ++m_formatVersion;
  }

  // The note's group has closed: the body's paragraphs come back, and the note's text (its paragraphs apart by
  // line breaks, its cells by tabs) waits for the end of the body's paragraph; a header's or footer's is
  // counted once per text and left out.
  void EndNote() {
    Note note = std::move(*m_note);
    m_note.reset();
    std::vector<RichParagraph> paras = std::move(m_doc.paragraphs);
    m_doc.paragraphs = std::move(note.body);
    ++m_formatVersion;
    std::vector<RichRun> runs;
    bool holds = false;
    char32_t apart = 0;
    for (RichParagraph& p : paras) {
      for (RichRun& r : p.runs) {
        if (r.text.empty()) continue;
        if (apart && !runs.empty()) runs.push_back(RichRun{r.format, std::u32string(1, apart), {}});
        apart = 0;
        holds = holds || !r.object.empty() || std::any_of(r.text.begin(), r.text.end(), [](char32_t c) { return !IsBlank(c); });
        runs.push_back(std::move(r));
      }
      apart = p.cellEnd && !p.rowEnd ? U'\t' : 0x0B;
    }
    if (!holds) return;
    if (note.kind == RtfDroppedItem::kHeaders || note.kind == RtfDroppedItem::kFooters) {
      // Sections repeat their headers, with other page numbers.
      std::u32string key(1, static_cast<char32_t>(note.kind));
      for (const RichRun& r : runs)
        for (char32_t c : r.text)
          if ((c < '0' || c > '9') && key.size() < 1024) key.push_back(c);
      if (m_headerKeys.insert(std::move(key)).second) Count(note.kind, note.offset);
      return;
    }
    Count(note.kind, note.offset);
    if (note.kind == RtfDroppedItem::kComments) {
      runs.insert(runs.begin(), RichRun{runs.front().format, U"[" + (note.by.empty() ? std::u32string() : note.by + U": "), {}});
      runs.push_back(RichRun{runs.back().format, U"]", {}});
    }
    m_pendingNotes.push_back(RichRun{runs.front().format, U" ", {}});
    for (RichRun& r : runs) m_chars += r.text.size();
    m_pendingNotes.insert(m_pendingNotes.end(), std::make_move_iterator(runs.begin()), std::make_move_iterator(runs.end()));
  }

  // \chftn: in a footnote or endnote its number, in the body the number of the note that follows.
  void NoteMark() {
    bool endnote = false;
    int number = 0;
    if (m_note) {
      if (m_note->kind != RtfDroppedItem::kFootnotes && m_note->kind != RtfDroppedItem::kEndnotes) return;
      endnote = m_note->kind == RtfDroppedItem::kEndnotes;
      number = m_note->number;
    } else {
      endnote = NextNoteIsEndnote();
      number = m_noteCount[endnote ? 1 : 0] + 1;
    }
    for (char c : NumberingText(m_noteFormat[endnote ? 1 : 0], number)) Append(static_cast<unsigned char>(c));
  }

  // Whether the note group just after a mark is an endnote ("\footnote\ftnalt").
  bool NextNoteIsEndnote() const {
    RtfTokenizer tokens(m_in, m_tokens.Position(), RtfTokenizer::kReader);
    for (int i = 0; i < 16; ++i) {
      const RtfToken t = tokens.Next();
      if (t.type == RtfToken::kEnd) break;
      if (t.type == RtfToken::kWord && t.word == "footnote") {
        const RtfToken next = tokens.Next();
        return next.type == RtfToken::kWord && next.word == "ftnalt";
      }
    }
    return false;
  }

  // The numbering of footnote and endnote marks (\ftnnar, \aftnnrlc, and of a section \sftnnar, \saftnnrlc ...).
  void NoteNumbering(std::string_view w) {
    if (!w.empty() && w[0] == 's') w.remove_prefix(1);
    int note = 0;
    if (w.compare(0, 5, "aftnn") == 0) {
      note = 1;
      w.remove_prefix(5);
    } else if (w.compare(0, 4, "ftnn") == 0) {
      w.remove_prefix(4);
    } else {
      return;
    }
    static constexpr std::pair<std::string_view, int> kFormats[] = {
        {"ar", kNumberingArabic}, {"alc", kNumberingLower}, {"auc", kNumberingUpper},
        {"rlc", kNumberingLowerRoman}, {"ruc", kNumberingUpperRoman}, {"chi", kNumberingArabic}};
    for (const auto& [name, kind] : kFormats)
      if (w == name) m_noteFormat[note] = kind;
  }

  // The groups closed so far end the fields and the note they opened.
  void GroupClosed() {
    while (!m_fields.empty() && OpenGroups() < m_fields.back().depth) FieldEnded();
    if (m_note && OpenGroups() < m_note->depth) EndNote();
  }

  // A field's group has closed, its result read where it stood. Fields whose result is no lasting text are
  // counted; an equation keeps its instruction's text, a symbol without a result its character.
  void FieldEnded() {
    Field f = std::move(m_fields.back());
    m_fields.pop_back();
    std::string_view instruction = f.instruction;
    while (!instruction.empty() && IsBlank(static_cast<unsigned char>(instruction.front()))) instruction.remove_prefix(1);
    size_t letters = 0;
    while (letters < instruction.size() && std::isalpha(static_cast<unsigned char>(instruction[letters]))) ++letters;
    std::string type(instruction.substr(0, letters));
    for (char& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string_view rest = instruction.substr(letters);
    while (!rest.empty() && IsBlank(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    while (!rest.empty() && IsBlank(static_cast<unsigned char>(rest.back()))) rest.remove_suffix(1);
    const bool result = f.resultFrom != kNoResult && m_chars > f.resultFrom;
    static constexpr std::string_view kPageFields[] = {"PAGE", "NUMPAGES", "SECTIONPAGES", "SECTION"};
    static constexpr std::string_view kDateFields[] = {"DATE", "TIME", "CREATEDATE", "SAVEDATE", "PRINTDATE", "EDITTIME"};
    const auto among = [&type](const auto& names) { return std::find(std::begin(names), std::end(names), type) != std::end(names); };
    if (among(kPageFields) || among(kDateFields)) {
      const bool page = among(kPageFields);
      if (result) {
        Count(page ? RtfDroppedItem::kPageNumberFields : RtfDroppedItem::kDateFields, f.offset);
      } else {
        Count(page ? RtfDroppedItem::kPageNumbers : RtfDroppedItem::kDates, f.offset);
        m_gap = true;
      }
    } else if (type == "EQ" && !result) {
      Count(RtfDroppedItem::kEquations, f.offset);
      if (rest.empty()) m_gap = true;
      for (char c : rest) Append(FromCp1252(static_cast<unsigned char>(c)));
    } else if (type == "SYMBOL" && !result) {
      SymbolField(rest);
    }
  }

  // "SYMBOL 97 \f "Symbol" \s 12": the character (decimal or 0x hexadecimal) in the font named, Unicode with \u.
  void SymbolField(std::string_view rest) {
    const bool hex = rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X');
    if (hex) rest.remove_prefix(2);
    long long code = 0;
    size_t digits = 0;
    for (; digits < rest.size() && std::isxdigit(static_cast<unsigned char>(rest[digits])); ++digits) {
      const int v = RtfTokenizer::HexValue(rest[digits]);
      if (!hex && v > 9) break;
      code = std::min<long long>(code * (hex ? 16 : 10) + v, 0x10FFFF + 1);
    }
    if (digits == 0 || code <= 0 || code > 0x10FFFF) return;
    rest.remove_prefix(digits);
    std::string font;
    const size_t f = rest.find("\\f");
    if (f != std::string_view::npos) {
      std::string_view name = rest.substr(f + 2);
      while (!name.empty() && IsBlank(static_cast<unsigned char>(name.front()))) name.remove_prefix(1);
      const bool quoted = !name.empty() && name.front() == '"';
      if (quoted) name.remove_prefix(1);
      const size_t end = quoted ? name.find('"') : name.find_first_of(" \\");
      font = std::string(name.substr(0, end));
    }
    const bool unicode = rest.find("\\u") != std::string_view::npos;
    if (strcasecmp(font.c_str(), "Symbol") == 0 && code < 0x100) {
      AppendRun(std::u32string(1, static_cast<char32_t>(code)), InSymbolFont(Cur().fmt));
    } else {
      AppendRun(std::u32string(1, unicode || code >= 0x100 ? static_cast<char32_t>(code) : FromCp1252(static_cast<unsigned char>(code))),
                Cur().fmt);
    }
  }

  void FontTableWord(std::string_view w, int p) {
    if (Is(w, "f")) {
      CommitFont();
      m_fontNumber = p;
      m_fontCharset = -1;
      m_fontCodePage = 0;
      m_fontPending = true;
    } else if (Is(w, "fcharset")) {
      m_fontCharset = std::max(p, 0);
    } else if (Is(w, "cpg")) {
      m_fontCodePage = p;
    }
  }

  void ColorTableWord(std::string_view w, long long p) {
    if (Is(w, "red")) m_color.r = Clamp(p, 0, kMaxColorValue), m_color.set = true;
    if (Is(w, "green")) m_color.g = Clamp(p, 0, kMaxColorValue), m_color.set = true;
    if (Is(w, "blue")) m_color.b = Clamp(p, 0, kMaxColorValue), m_color.set = true;
  }

  void StyleSheetWord(ReaderState& s, std::string_view w, int p) {
    if (Is(w, "s")) {
      m_styleNumber = std::max(p, 0);
    } else if (Is(w, "cs") || Is(w, "ds") || Is(w, "ts")) {
      s.dest = kSkip;  // character, section and table styles
    }
  }

  void OverrideWord(ReaderState& s, std::string_view w, int p) {
    if (Is(w, "listoverride")) {
      s.dest = kListOverride;
      m_overrideList = m_overrideNumber = 0;
    } else if (Is(w, "listid") && s.dest == kListOverride) {
      m_overrideList = p;
    } else if (Is(w, "ls") && s.dest == kListOverride) {
      m_overrideNumber = p;
    }
  }

  static constexpr size_t kNoBinary = static_cast<size_t>(-1);
  static constexpr size_t kNoResult = static_cast<size_t>(-1);

  // A field being read: where its group is, its instruction, and where its result began.
  struct Field {
    size_t depth = 0;  // the groups open inside its group
    size_t offset = 0;
    std::string instruction = {};
    size_t resultFrom = kNoResult;  // m_chars when \fldrslt came
  };

  // A note being read: its paragraphs stand in m_doc while the body's wait here.
  struct Note {
    RtfDroppedItem::Kind kind = RtfDroppedItem::kFootnotes;
    size_t depth = 0;  // the groups open inside its group
    size_t offset = 0;
    int number = 0;      // a footnote's or endnote's
    std::u32string by;   // a comment's author (initials)
    std::vector<RichParagraph> body;
  };

  struct Counted {
    size_t count = 0;
    size_t offset = 0;
  };

  // A list's level-0 paragraphs so far, and the first number of the run of them being read.
  struct ListCount {
    int paragraphs = 0;
    int runStart = 1;
  };

  const std::string& m_in;
  RtfTokenizer m_tokens;
  RtfBinaryCheck m_binary{m_in};
  bool m_started = false;  // the document's own group has opened
  size_t m_wordStart = 0;  // where the control word being read begins
  RichCharFormat m_base;
  RtfReadLimits m_limits;
  std::vector<ReaderState> m_stack;
  long long m_overflow = 0;
  size_t m_groupStart = 0;   // where the innermost group opened
  bool m_groupFresh = false;  // nothing but control words since it opened (no text, no escaped symbol)
  bool m_star = false;        // \* came just before the next word
  Dest m_starFrom = kBody;
  int m_skipChars = 0;
  bool m_ended = false;
  unsigned long long m_formatVersion = 0;  // counts the words and groups that may change the format
  unsigned long long m_runVersion = 0;     // the count when the last run last took text       // a paragraph mark ended the document's text
  bool m_dropped = false;
  std::vector<RtfDroppedItem>* m_droppedItems;  // the items left out, when the caller asks
  const RtfBatchSink* m_sink;                   // takes the paragraphs while the reading goes on
  size_t m_settled = 0;                         // the leading paragraphs that can be handed over
  bool m_handedOver = false, m_fontsChangedLate = false;
  RichDocument m_doc;
  std::map<int, size_t> m_fonts;  // \fN -> the font's place in the document's table
  std::vector<const CodePage*> m_fontPages;  // the code page of each font of the table; nullptr: the document's
  int m_fontNumber = -1, m_fontCharset = -1;  // the entry being read; its charset, -1 while it names none
  int m_fontCodePage = 0;                     // its \cpg, 0 while it names none
  bool m_fontPending = false;  // a font of the table whose entry has not ended yet
  std::string m_fontName;
  int m_deff = 0;
  bool m_fontChosen = false;
  std::vector<Color> m_colors;
  Color m_color;
  TableCount m_fontTable, m_colorTable, m_styleTable, m_listTable, m_overrideTable;
  size_t m_unreadable = 0, m_unreadableAt = 0;    // the characters read as "?", where the first one stands
  const CodePage* m_docPage = CodePage::Of(1252);  // the document's code page
  bool m_ansiDocument = true;                      // the document's character set is ANSI (not \pc, \pca, \mac)
  unsigned char m_lead = 0;                        // a lead byte that waits for its trail byte, 0 for none
  bool m_leadRaw = false;                          // it came raw, not as "\'hh"
  size_t m_leadAt = 0;
  const CodePage* m_leadPage = nullptr;            // its code page
  size_t m_styleEntries = 0, m_listEntries = 0, m_overrideEntries = 0;  // the entries kept of each kind
  std::map<int, int> m_styleMap;  // style number -> heading level
  int m_styleNumber = -1;
  std::string m_styleName;
  RichRowFormat m_row;
  char32_t m_highSurrogate = 0;           // the first half of a pair read by \u
  RichCellFormat m_cell;                  // the borders and shading of the next \cellx
  RichBorder* m_side = nullptr;           // the side of it that border words describe
  RichParaFormat m_pn;                    // the numbering being read
  std::string m_pnBefore, m_pnAfter;      // its text before and after the number
  bool m_pnTextAfter = false;
  int m_listId = 0, m_levelFormat = 0, m_levelStart = 1;
  std::string m_levelText;
  std::vector<RichParaFormat> m_levels;                    // the levels of the list being read
  std::map<int, std::vector<RichParaFormat>> m_lists;      // list id -> its levels' numbering
  int m_overrideList = 0, m_overrideNumber = 0;
  std::map<int, std::vector<RichParaFormat>> m_overrides;  // \ls number -> its levels' numbering
  std::map<int, ListCount> m_listCounts;                   // \ls number -> its paragraphs
  int m_lastList = -1;  // the \ls of the last paragraph when it was a level-0 paragraph of a list
  RichRun m_listText;   // the number text of the paragraph being read (\listtext)
  size_t m_paragraphs = 0;  // the body's paragraphs ended
  size_t m_chars = 0;       // the characters the text has taken
  bool m_gap = false;       // something inline was left out since the last character
  std::array<Counted, RtfDroppedItem::kKinds - RtfDroppedItem::kFirstCounted> m_counted{};
  std::optional<Note> m_note;
  std::vector<RichRun> m_pendingNotes;  // the text of the notes for the end of the body's paragraph
  std::set<std::u32string> m_headerKeys;  // the headers and footers counted, by their text
  std::u32string m_noteAuthor[2];         // of the next comment: \atnid, \atnauthor
  int m_noteAuthorKind = 0;
  int m_noteCount[2] = {0, 0};                                  // footnotes and endnotes so far
  int m_noteFormat[2] = {kNumberingArabic, kNumberingLowerRoman};  // their marks' numbering
  std::vector<Field> m_fields;   // the fields open around what is read
  std::string m_shapeProperty;   // the name of the shape property being read
  bool m_shapeKept = false;      // the shape being read gave a picture or text
  bool m_nestedTable = false;    // a nested table was counted in the current cell
};

// The limits a reading of `bytes` goes by; none when the text is over maxBytes, which `status` then tells.
std::optional<RtfReadLimits> ReadingLimits(const std::string& bytes, const RtfReadLimits& limits,
                                           RtfReadStatus* status, std::vector<RtfDroppedItem>* dropped) {
  if (dropped) dropped->clear();
  if (bytes.size() > limits.maxBytes) {
    if (status) *status = RtfReadStatus::kTooLarge;
    return std::nullopt;
  }
  RtfReadLimits l = limits;
  l.maxDepth = std::max(1, l.maxDepth);
  return l;
}

}  // namespace

RichDocument ReadRtf(const std::string& bytes, const RichCharFormat& base, int align, bool* finalBreak,
                     const RtfReadLimits& limits, RtfReadStatus* status, std::vector<RtfDroppedItem>* dropped) {
  const std::optional<RtfReadLimits> l = ReadingLimits(bytes, limits, status, dropped);
  if (!l) {
    if (finalBreak) *finalBreak = false;
    RichDocument empty;
    empty.Clear(base, align);
    return empty;
  }
  return RtfReader(bytes, base, align, *l, dropped).Run(finalBreak, status);
}

bool ReadRtfInBatches(const std::string& bytes, const RichCharFormat& base, int align, const RtfBatchSink& sink,
                      const RtfReadLimits& limits, RtfReadStatus* status, std::vector<RtfDroppedItem>* dropped) {
  const std::optional<RtfReadLimits> l = ReadingLimits(bytes, limits, status, dropped);
  if (!l) return true;
  RtfReader reader(bytes, base, align, *l, dropped, &sink);
  reader.Run(nullptr, status);
  return !reader.FontsChangedLate();
}

void AddFinalBreak(RichDocument& doc) {
  if (doc.paragraphs.empty()) doc.paragraphs.resize(1);
  const RichParagraph& last = doc.paragraphs.back();
  RichParagraph after;
  static_cast<RichParaFormat&>(after) = last;
  after.inTable = after.cellEnd = after.rowEnd = false;
  after.row = RichRowFormat();
  after.runs.push_back(RichRun{last.runs.empty() ? RichCharFormat() : last.runs.back().format, {}, {}});
  doc.paragraphs.push_back(std::move(after));
}

}  // namespace richedit
