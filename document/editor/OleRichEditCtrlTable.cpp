// The RTF tables of the rich-edit control: reading the rows of a table out of RTF text and writing rows and
// whole tables. No window is involved.
#include <climits>
#include <string_view>

#include "document/editor/OleRichEditCtrl.h"
#include "platform/richedit/RichText.h"

namespace {

constexpr std::string_view kRowStart = "\\trowd";
constexpr std::string_view kCellEdge = "\\cellx";
constexpr std::string_view kInTable = "\\intbl";
constexpr std::string_view kCell = "\\cell";
constexpr std::string_view kRow = "\\row";
// Cell edges are clamped as the rich-text engine clamps them.
constexpr int kMaxCellEdge = richedit::kMaxMeasureTwips;

constexpr size_t npos = std::string_view::npos;

// The next "\cell" at or behind pos that is not the start of "\cellx".
size_t FindCellMark(std::string_view text, size_t pos) {
  for (size_t at = text.find(kCell, pos); at != npos; at = text.find(kCell, at + 1))
    if (at + kCell.size() >= text.size() || text[at + kCell.size()] != 'x') return at;
  return npos;
}

// The next occurrence at or behind a position that only grows: an answer is kept while it lies ahead, so
// a scan over many occurrences stays linear.
class NextOf {
 public:
  NextOf(std::string_view text, size_t (*find)(std::string_view, size_t)) : text_(text), find_(find) {}
  size_t From(size_t pos) {
    if (!valid_ || (found_ != npos && found_ < pos)) {
      found_ = find_(text_, pos);
      valid_ = true;
    }
    return found_;
  }

 private:
  std::string_view text_;
  size_t (*find_)(std::string_view, size_t);
  size_t found_ = npos;
  bool valid_ = false;
};

size_t FindCellEdge(std::string_view text, size_t pos) { return text.find(kCellEdge, pos); }

// The number behind a "\cellx" as atoi reads it (blanks, a sign, digits), clamped to the edges the engine
// allows; pos is left behind the last digit.
int ReadCellEdge(std::string_view text, size_t& pos) {
  size_t at = pos;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = 0;
  bool digits = false;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    digits = true;
    if (value <= kMaxCellEdge) value = value * 10 + (text[at] - '0');
  }
  if (!digits) return 0;  // pos stays behind the word
  pos = at;
  if (value > kMaxCellEdge) value = kMaxCellEdge;
  return static_cast<int>(negative ? -value : value);
}

CString WithoutRowParagraphMarks(std::string_view cell) {
  CString text(cell);
  text.Replace("\\pard\\intbl", "");
  return text;
}

}  // namespace

void COleRichEditCtrl::CRtfTableRow::BuildRtf(CString& out) const {
  out.Format("\\trowd%s", static_cast<LPCTSTR>(rowProperties));
  for (INT_PTR i = 0; i < cellEdges.GetSize(); ++i) out.AppendFormat("\\cellx%ld", static_cast<long>(cellEdges[i]));
  out += "\\pard\\intbl";
  for (INT_PTR i = 0; i < cellTexts.GetSize(); ++i) {
    out += cellTexts[i];
    out += "\\cell";
  }
  out += "\\row";
}

int COleRichEditCtrl::ParseRtfTable(const CString& rtf, CRtfTableRowArray& rows) {
  rows.RemoveAll();
  const std::string_view text = rtf.str();
  if (text.find("\\nestcell") != npos) return -1;
  size_t pos = 0;
  for (;;) {
    // A row starts at "\trowd"; its properties run up to the first "\cellx".
    const size_t rowStart = text.find(kRowStart, pos);
    if (rowStart == npos) break;
    CRtfTableRow row;
    row.start = static_cast<int>(rowStart);
    const size_t propsStart = rowStart + kRowStart.size();
    const size_t firstEdge = text.find(kCellEdge, propsStart);
    if (firstEdge == npos) break;
    const std::string_view props = text.substr(propsStart, firstEdge - propsStart);
    row.rowProperties = CString(props);

    // The cell edges in front of the row's first "\intbl".
    const size_t inTable = text.find(kInTable, firstEdge);
    if (inTable == npos) break;
    pos = firstEdge;
    for (size_t edge = firstEdge; edge != npos && edge < inTable; edge = text.find(kCellEdge, pos)) {
      pos = edge + kCellEdge.size();
      row.cellEdges.Add(ReadCellEdge(text, pos));
      ++row.cellCount;
    }

    // One text per cell edge; the "\cellx" of a table inside a cell nests one level deeper.
    bool complete = true;
    NextOf nextMark(text, &FindCellMark), nextEdge(text, &FindCellEdge);
    while (row.cellTexts.GetSize() < row.cellEdges.GetSize()) {
      const size_t cellStart = pos;
      int depth = 1;
      for (;;) {
        const size_t mark = nextMark.From(pos);
        if (mark == npos) {
          complete = false;
          break;
        }
        const size_t edge = nextEdge.From(pos);
        if (edge != npos && edge < mark) {
          ++depth;
          pos = edge + kCellEdge.size();
          continue;
        }
        pos = mark + kCell.size();
        if (--depth == 0) {
          row.cellTexts.Add(WithoutRowParagraphMarks(text.substr(cellStart, mark - cellStart)));
          break;
        }
      }
      if (!complete) break;
    }
    if (!complete) break;

    const size_t rowEnd = text.find(kRow, pos);
    if (rowEnd == npos) break;
    row.end = static_cast<int>(rowEnd + kRow.size());
    rows.Add(row);
    pos = rowEnd + kRow.size();
  }
  return static_cast<int>(rows.GetSize());
}

void COleRichEditCtrl::BuildRtfTable(int rowCount, int columnCount, const CArray<int, int>& widths,
                                     const CStringArray& cellTexts, CString& out, LPCTSTR face, int halfPoints) {
  const CString name = face && *face && CString(face).FindOneOf("\\{};") < 0 ? face : "Arial";
  if (halfPoints <= 0) halfPoints = 20;
  out = "{\\rtf1"
        "\\ansi\\ansicpg1252{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}"
        "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Times New Roman;}";
  out.AppendFormat("{\\f1\\fswiss\\fcharset0 %s;}}", static_cast<LPCTSTR>(name));
  out.AppendFormat("{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1\\f1\\fs%d", halfPoints);
  for (int r = 0; r < rowCount; ++r) {
    out += "\\trowd\\trgaph28\\trpaddl28\\trpaddr28\\trpaddfl3\\trpaddfr3";
    long long edge = 0;
    for (int c = 0; c < columnCount; ++c) {
      // A column without a width is as wide as nothing; the running sum stays within an int.
      if (c < widths.GetSize()) edge += widths[c];
      if (edge > INT_MAX) edge = INT_MAX;
      if (edge < INT_MIN) edge = INT_MIN;
      out.AppendFormat("\\cellx%d", static_cast<int>(edge));
    }
    out += "\\pard\\intbl";
    for (int c = 0; c < columnCount; ++c) {
      const long long index = static_cast<long long>(r) * columnCount + c;
      if (index < cellTexts.GetSize() && !cellTexts[static_cast<INT_PTR>(index)].IsEmpty())
        out.AppendFormat(" %s%s", static_cast<LPCTSTR>(cellTexts[static_cast<INT_PTR>(index)]), "\\cell");
      else
        out += "\\cell";
    }
    out += "\\row";
  }
  out += "\\par}";
}
