// Layout of rich text: paragraphs wrapped into lines, table rows of cells, and the queries on positions.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/richeditctrl/detail/richlayoutdata.h"
#include "platform/win/codepage.h"

namespace ui {
using namespace ui::detail;
namespace {

constexpr int kDefaultTabTwips = 720;
constexpr int kDefaultCellTwips = 1440;  // a cell without its edge
constexpr char32_t kLineBreak = 0x0B;

bool IsSymbolFont(const richedit::RichCharFormat& f) {
  return f.charset == 2 || winplat::ToUpperCp1252(f.face) == "SYMBOL";
}

using enum RichChar::Kind;

std::string Roman(int n, bool upper) {
  static const std::pair<int, const char*> digits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                                       {90, "xc"},  {50, "l"},   {40, "xl"}, {10, "x"},   {9, "ix"},
                                                       {5, "v"},    {4, "iv"},   {1, "i"}};
  std::string out;
  for (auto [value, text] : digits)
    while (n >= value && out.size() < 32) {
      out += text;
      n -= value;
    }
  if (upper)
    for (char& c : out) c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string Letters(int n, bool upper) {
  std::string out;
  for (; n > 0 && out.size() < 8; n = (n - 1) / 26) out.insert(out.begin(), static_cast<char>((upper ? 'A' : 'a') + (n - 1) % 26));
  return out;
}

// The text a number is shown with.
std::u32string NumberText(const richedit::RichParaFormat& p, int value) {
  std::string n;
  switch (p.numbering) {
    case richedit::kNumberingBullet: return U"\u2022";
    case richedit::kNumberingArabic: n = std::to_string(value); break;
    case richedit::kNumberingLower: n = Letters(value, false); break;
    case richedit::kNumberingUpper: n = Letters(value, true); break;
    case richedit::kNumberingLowerRoman: n = Roman(value, false); break;
    case richedit::kNumberingUpperRoman: n = Roman(value, true); break;
    default: return std::u32string();
  }
  switch (p.numberingStyle) {
    case richedit::kNumberParen: n += ")"; break;
    case richedit::kNumberParens: n = "(" + n + ")"; break;
    case richedit::kNumberPlain: break;
    default: n += "."; break;
  }
  return std::u32string(n.begin(), n.end());
}

}  // namespace

RichPicture::~RichPicture() {
  if (image) cairo_surface_destroy(image);
}

// ---- Settings ----

RichLayout::RichLayout() : m(std::make_unique<Impl>()) {}
RichLayout::~RichLayout() = default;

void RichLayout::SetDocument(const richedit::RichDocument* doc) {
  m->doc = doc;
  m->dirty = true;
}

void RichLayout::SetFormatRect(const RECT& r) {
  const RECT old = m->rect;
  const int oldWidth = m->WrapWidth();
  m->rect = r;
  // The bottom edge places nothing; the width only when lines wrap at the rectangle.
  if (r.left != old.left || r.top != old.top || m->WrapWidth() != oldWidth) m->dirty = true;
}

void RichLayout::SetLineWidth(int twips) {
  if (m->lineWidthTwips == std::max(0, twips)) return;
  m->lineWidthTwips = std::max(0, twips);
  m->dirty = true;
}

void RichLayout::SetZoom(int numerator, int denominator) {
  if (numerator <= 0 || denominator <= 0) numerator = denominator = 1;
  // Bounded like the control's zoom (1/64 to 64 times).
  const double z = std::clamp(static_cast<double>(numerator) / denominator, 1.0 / 64, 64.0);
  if (z != static_cast<double>(numerator) / denominator) {
    numerator = static_cast<int>(std::lround(z * 64));
    denominator = 64;
  }
  if (m->zoomNum == numerator && m->zoomDen == denominator) return;
  m->zoomNum = numerator;
  m->zoomDen = denominator;
  m->fonts.clear();
  m->fontIndex.clear();
  m->lastFont = -1;
  m->dirty = true;
}

void RichLayout::SetDefaultFace(const std::string& face) {
  if (m->defaultFace == face) return;
  m->defaultFace = face;
  m->fonts.clear();
  m->fontIndex.clear();
  m->lastFont = -1;
  m->dirty = true;
}

void RichLayout::Layout() {
  m->dirty = true;
  m->Ensure();
}

// ---- Fonts and pictures ----

int RichLayout::Impl::WrapWidth() const {
  if (lineWidthTwips > 0) return std::max(1, static_cast<int>(std::lround(lineWidthTwips * PxPerTwip())));
  return std::max(1, static_cast<int>(rect.right - rect.left));
}

int RichLayout::Impl::FontOf(const richedit::RichCharFormat& f) {
  if (lastFont >= 0 && f == lastFormat) return lastFont;
  lastFormat = f;
  lastFont = FontFor(f);
  return lastFont;
}

int RichLayout::Impl::FontFor(const richedit::RichCharFormat& f) {
  const double full = f.size * 96.0 / 144.0 * Zoom();
  double em = full, raise = f.offset * 96.0 / 144.0 * Zoom();
  if (f.script == 1) {
    em = full * 2 / 3;
    raise += full / 3;
  } else if (f.script == 2) {
    em = full * 2 / 3;
    raise -= full / 5;
  }
  LOGFONT lf{};
  lf.lfHeight = -std::clamp(static_cast<int>(std::lround(em)), 1, 2000);
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.italic ? 1 : 0;
  lf.lfUnderline = f.underline ? 1 : 0;
  const bool symbol = IsSymbolFont(f);
  lf.lfCharSet = static_cast<BYTE>(symbol ? SYMBOL_CHARSET : ANSI_CHARSET);
  const std::string& face = f.face.empty() ? defaultFace : f.face;
  std::strncpy(lf.lfFaceName, face.c_str(), sizeof(lf.lfFaceName) - 1);
  const int raisePx = static_cast<int>(std::lround(std::clamp(raise, -4000.0, 4000.0)));
  std::string key = std::string(lf.lfFaceName) + '\n' + std::to_string(lf.lfHeight) + ' ' + std::to_string(lf.lfWeight) +
                    ' ' + std::to_string(lf.lfItalic) + std::to_string(lf.lfUnderline) + std::to_string(lf.lfCharSet) +
                    ' ' + std::to_string(raisePx);
  auto it = fontIndex.find(key);
  if (it != fontIndex.end()) return it->second;
  RichFont font;
  font.lf = lf;
  font.metrics = MetricsOf(lf, 1.0);
  font.symbol = symbol;
  font.raise = raisePx;
  font.advance.fill(-1);
  fonts.push_back(std::move(font));
  const int index = static_cast<int>(fonts.size() - 1);
  fontIndex.emplace(std::move(key), index);
  return index;
}

float RichLayout::Impl::Advance(int font, char32_t c) {
  RichFont& f = fonts[static_cast<size_t>(font)];
  if (c < 256 && f.advance[c] >= 0) return f.advance[c];
  if (c >= 256) {
    auto it = f.more.find(c);
    if (it != f.more.end()) return it->second;
  }
  const char32_t shown = f.symbol && c < 0x100 ? richedit::SymbolToUnicode(c) : c;
  const float w = static_cast<float>(TextWidthOfUtf8(f.lf, 1.0, richedit::EncodeUtf8(std::u32string(1, shown))));
  if (c < 256)
    f.advance[c] = w;
  else
    f.more.emplace(c, w);
  return w;
}

namespace {

// A picture's key: its size and a sample of its bytes (the whole group would be hashed at every layout of
// its paragraph).
std::string PictureKey(const std::string& group) {
  constexpr size_t kEdge = 4096, kStride = 997;
  std::string sample;
  if (group.size() <= 3 * kEdge) {
    sample = group;
  } else {
    sample = group.substr(0, kEdge) + group.substr(group.size() - kEdge);
    for (size_t i = kEdge; i < group.size() - kEdge; i += kStride) sample += group[i];
  }
  return std::to_string(std::hash<std::string>()(sample)) + ':' + std::to_string(group.size());
}

}  // namespace

const RichPicture& RichLayout::Impl::Picture(const std::string& group, bool decode) {
  const std::string key = PictureKey(group);
  std::unique_ptr<RichPicture>& slot = pictures[key];
  if (!slot || (decode && !slot->decoded)) slot = ReadRichPicture(group, decode);
  return *slot;
}

// ---- Paragraphs ----

void RichLayout::Impl::ContinueListAfter(size_t para) {
  listKind = listValue = 0;
  if (para == 0 || para > doc->paragraphs.size()) return;
  const RichParaBox& prev = Box(para - 1);
  listKind = doc->paragraphs[para - 1].numbering;
  listValue = prev.numberValue;
}

int RichLayout::Impl::NumberOf(const richedit::RichParaFormat& p) const {
  if (p.numbering == richedit::kNumberingNone) return 0;
  return listKind == p.numbering && listValue > 0 ? listValue + 1 : std::max(1, p.numberingStart);
}

RichParaBox RichLayout::Impl::LayOutParagraph(size_t index, int boxX, int boxWidth) {
  const richedit::RichParagraph& p = doc->paragraphs[index];
  const double k = PxPerTwip();
  RichParaBox box;
  box.x = boxX;
  box.width = boxWidth;
  const int markFont = MeasureChars(p);
  box.length = chars.size();

  const float left = static_cast<float>(boxX + p.leftIndent * k);
  const float right = std::max(left + 1, static_cast<float>(boxX + boxWidth - p.rightIndent * k));
  float firstStart = std::clamp(static_cast<float>(left + p.firstIndent * k), static_cast<float>(boxX), right - 1);
  firstStart = PlaceNumber(p, box, markFont, left, right, firstStart);

  box.xs.assign(chars.size(), 0);
  box.ws.assign(chars.size(), 0);
  size_t s = 0;
  bool first = true;
  while (true) {
    const float x0 = first ? firstStart : left;
    bool hard = false;
    RichLine& l = box.lines.emplace_back();
    l.start = static_cast<uint32_t>(s);
    l.end = static_cast<uint32_t>(BreakLine(p, boxX, s, x0, right, hard));
    const float extra = AlignLine(p, box, l, x0, right, hard);
    SetLineHeight(p, l, markFont);
    SplitPieces(box, l, extra);
    s = l.end;
    first = false;
    if (s >= chars.size() && !hard) break;
  }
  // Stacking the lines below the space before.
  int y = static_cast<int>(std::lround(std::max(0, p.spaceBefore) * k));
  for (RichLine& l : box.lines) {
    l.top = y;
    y += l.height;
  }
  box.height = y + static_cast<int>(std::lround(std::max(0, p.spaceAfter) * k));
  // The characters stay for the next paragraph; a large buffer is given back.
  if (chars.capacity() > 65536) std::vector<RichChar>().swap(chars);
  return box;
}

int RichLayout::Impl::MeasureChars(const richedit::RichParagraph& p) {
  const double k = PxPerTwip();
  chars.clear();
  int markFont = -1;
  for (uint32_t r = 0; r < p.runs.size(); ++r) {
    const richedit::RichRun& run = p.runs[r];
    const int font = FontOf(run.format);
    markFont = font;
    for (char32_t c : run.text) {
      RichChar ch{c, r, font, 0, kGlyph};
      if (run.format.hidden)
        ch.kind = kNone;
      else if (c == ' ')
        ch.kind = kSpace;
      else if (c == '\t')
        ch.kind = kTab;
      else if (c == kLineBreak)
        ch.kind = kBreak;
      else if (c == richedit::kObjectChar && !run.object.empty())
        ch.kind = kObject;
      else if (c < 32 || (c >= 0xD800 && c < 0xE000) || c > 0x10FFFF)
        ch.kind = kNone;
      if (ch.kind == kGlyph || ch.kind == kSpace)
        ch.advance = Advance(font, c);
      else if (ch.kind == kObject)
        ch.advance = static_cast<float>(Picture(run.object, false).widthTwips * k);
      chars.push_back(ch);
    }
  }
  if (markFont < 0) {
    richedit::RichCharFormat f;
    f.face = defaultFace;
    markFont = FontOf(f);
  }
  return markFont;
}

float RichLayout::Impl::PlaceNumber(const richedit::RichParagraph& p, RichParaBox& box, int markFont, float left,
                                    float right, float firstStart) {
  if (p.numbering != richedit::kNumberingNone) {
    const double k = PxPerTwip();
    box.numberValue = NumberOf(p);
    box.number = NumberText(p, box.numberValue);
    box.numberFont = chars.empty() ? markFont : chars.front().font;
    box.numberX = firstStart;
    const RichFont& nf = fonts[static_cast<size_t>(box.numberFont)];
    const float w = static_cast<float>(TextWidthOfUtf8(nf.lf, 1.0, richedit::EncodeUtf8(box.number)));
    const float gap = static_cast<float>(std::max(p.numberingTab * k, nf.metrics.aveCharWidth / 2.0));
    firstStart = std::min(right - 1, std::max(left, box.numberX + w + gap));
  }
  listKind = p.numbering;
  listValue = box.numberValue;
  return firstStart;
}

float RichLayout::Impl::TabStop(const richedit::RichParagraph& p, int boxX, float x) const {
  const double k = PxPerTwip();
  float best = -1;
  for (int t : p.tabs) {
    const float stop = static_cast<float>(boxX + t * k);
    if (stop > x + 0.5f && (best < 0 || stop < best)) best = stop;
  }
  if (best >= 0) return best;
  const double step = kDefaultTabTwips * k;
  return static_cast<float>(boxX + (std::floor((x - boxX) / step + 1e-6) + 1) * step);
}

size_t RichLayout::Impl::BreakLine(const richedit::RichParagraph& p, int boxX, size_t start, float x0, float right,
                                   bool& hard) {
  float x = x0;
  size_t brk = 0;  // after the last space or tab (0: none)
  bool content = false;
  size_t j = start;
  for (; j < chars.size(); ++j) {
    RichChar& c = chars[j];
    if (c.kind == kBreak) {
      ++j;
      hard = true;
      break;
    }
    if (c.kind == kTab) c.advance = TabStop(p, boxX, x) - x;
    if (c.kind == kSpace || c.kind == kTab) {
      x += c.advance;
      brk = j + 1;
      continue;
    }
    if (c.advance > 0 && content && x + c.advance > right + 0.01f) {
      if (brk > start) j = brk;
      break;
    }
    x += c.advance;
    if (c.advance > 0) content = true;
  }
  return j;
}

float RichLayout::Impl::AlignLine(const richedit::RichParagraph& p, RichParaBox& box, RichLine& l, float x0,
                                  float right, bool hard) {
  const size_t s = l.start, j = l.end;
  float x = x0;
  size_t lastInk = s;  // after the last character that is no space
  size_t lastTab = s;
  for (size_t i = s; i < j; ++i) {
    RichChar& c = chars[i];
    if (c.kind == kTab) {
      c.advance = TabStop(p, box.x, x) - x;
      lastTab = i + 1;
    }
    box.xs[i] = x;
    box.ws[i] = c.advance;
    x += c.advance;
    if (c.kind != kSpace && c.kind != kBreak && c.kind != kNone) lastInk = i + 1;
  }
  l.right = x;
  // Past the line's end: the paragraph's end, or before a wrapped line's trailing space or break.
  l.caretEnd = static_cast<uint32_t>(j);
  if (j >= chars.size() && !hard)
    l.caretEnd = static_cast<uint32_t>(chars.size());
  else if (j > s && (chars[j - 1].kind == kSpace || chars[j - 1].kind == kTab || chars[j - 1].kind == kBreak))
    l.caretEnd = static_cast<uint32_t>(j - 1);
  const float inkRight = lastInk > s ? box.xs[lastInk - 1] + box.ws[lastInk - 1] : x0;
  const bool lastLine = j >= chars.size() && !hard;
  float shift = 0;
  if (p.align == richedit::kAlignCenter)
    shift = std::max(0.0f, (right - inkRight) / 2);
  else if (p.align == richedit::kAlignRight)
    shift = std::max(0.0f, right - inkRight);
  float extra = 0;
  size_t spaces = 0;
  if (p.align == richedit::kAlignJustify && !lastLine && !hard) {
    for (size_t i = lastTab; i < lastInk; ++i) spaces += chars[i].kind == kSpace;
    if (spaces) extra = std::max(0.0f, (right - inkRight) / static_cast<float>(spaces));
  }
  if (shift != 0 || extra != 0) {
    float add = shift;
    for (size_t i = s; i < j; ++i) {
      box.xs[i] += add;
      if (extra != 0 && i >= lastTab && i < lastInk && chars[i].kind == kSpace) {
        box.ws[i] += extra;
        add += extra;
      }
    }
    l.right += add;
  }
  return extra;
}

void RichLayout::Impl::SetLineHeight(const richedit::RichParagraph& p, RichLine& l, int markFont) {
  const double k = PxPerTwip();
  // The tallest character above and below the baseline (the mark's font on an empty line).
  int above = 0, below = 0;
  bool any = false;
  for (size_t i = l.start; i < l.end; ++i) {
    const RichChar& c = chars[i];
    if (c.kind == kNone) continue;
    const RichFont& f = fonts[static_cast<size_t>(c.font)];
    if (c.kind == kObject) {
      above = std::max(above, static_cast<int>(std::lround(Picture(p.runs[c.run].object, false).heightTwips * k)));
    } else {
      above = std::max(above, f.metrics.ascent + f.raise);
      below = std::max(below, f.metrics.descent - f.raise);
    }
    any = true;
  }
  if (!any) {
    const RichFont& f = fonts[static_cast<size_t>(l.start < chars.size() ? chars[l.start].font : markFont)];
    above = f.metrics.ascent;
    below = f.metrics.descent;
  }
  const int natural = above + below;
  int height = natural;
  if (p.lineSpacing != 0) {
    const int value = static_cast<int>(std::lround(std::abs(p.lineSpacing) * k));
    if (p.lineMultiple && p.lineSpacing > 0)
      height = std::max(1, static_cast<int>(std::lround(natural * p.lineSpacing / 240.0)));
    else if (p.lineSpacing > 0)
      height = std::max(natural, value);
    else
      height = std::max(1, value);
  }
  l.ascent = p.lineSpacing < 0 ? height - below : above + std::max(0, p.lineMultiple ? 0 : height - natural);
  l.height = height;
}

void RichLayout::Impl::SplitPieces(const RichParaBox& box, RichLine& l, float extra) {
  // Runs of visible text split where the run changes, and every embedded item alone.
  const size_t j = l.end;
  for (size_t i = l.start; i < j;) {
    const RichChar& c = chars[i];
    if (c.kind == kNone || c.kind == kBreak || c.kind == kTab) {
      ++i;
      continue;
    }
    RichPiece piece;
    piece.start = static_cast<uint32_t>(i);
    piece.run = c.run;
    piece.font = c.font;
    piece.x = box.xs[i];
    if (c.kind == kObject) {
      piece.kind = RichPiece::kObject;
      ++i;
    } else {
      while (i < j && chars[i].run == c.run && (chars[i].kind == kGlyph || chars[i].kind == kSpace)) {
        const bool widened = extra != 0 && chars[i].kind == kSpace;
        ++i;
        if (widened) break;  // justified spaces end a piece so each word sits where it was placed
      }
    }
    piece.end = static_cast<uint32_t>(i);
    piece.width = box.xs[i - 1] + box.ws[i - 1] - piece.x;
    l.pieces.push_back(piece);
  }
}

// ---- Blocks ----

RichBlock RichLayout::Impl::LayOutBlock(size_t first, size_t& next) {
  const auto& paras = doc->paragraphs;
  const double k = PxPerTwip();
  RichBlock b;
  if (!paras[first].inTable) {
    b.count = 1;
    b.paras.push_back(LayOutParagraph(first, rect.left, WrapWidth()));
    b.height = b.paras.back().height;
    next = first + 1;
    return b;
  }
  // A row: its paragraphs up to the row mark (or up to the end of the table).
  size_t last = first;
  while (!paras[last].rowEnd && last + 1 < paras.size() && paras[last + 1].inTable) ++last;
  b.row = true;
  b.count = last - first + 1;
  next = last + 1;
  const richedit::RichRowFormat& row = paras[last].row;
  size_t cells = 0;
  for (size_t i = first; i <= last; ++i) cells += paras[i].cellEnd || i == last;
  cells = std::max<size_t>(cells, 1);
  // Cell edges in twips from the row's left edge.
  std::vector<int> edges;
  int prev = row.left;
  for (size_t c = 0; c < cells; ++c) {
    int e = c < row.cellEdges.size() ? row.cellEdges[c] : prev + kDefaultCellTwips;
    e = std::max(e, prev + 2 * std::max(0, row.gap) + 15);
    edges.push_back(e);
    prev = e;
  }
  int shift = 0;
  const int tableWidth = static_cast<int>(std::lround((edges.back() - row.left) * k));
  if (row.align == richedit::kAlignCenter)
    shift = (WrapWidth() - tableWidth) / 2;
  else if (row.align == richedit::kAlignRight)
    shift = WrapWidth() - tableWidth;
  const int gap = static_cast<int>(std::lround(std::max(0, row.gap) * k));
  int height = 0;
  size_t cell = 0;
  int y = 0;
  for (size_t i = first; i <= last; ++i) {
    const bool startsCell = i == first || paras[i - 1].cellEnd;
    if (startsCell) {
      const int l = rect.left + shift + static_cast<int>(std::lround((cell == 0 ? row.left : edges[cell - 1]) * k));
      const int r = rect.left + shift + static_cast<int>(std::lround(edges[std::min(cell, edges.size() - 1)] * k));
      b.cellLeft.push_back(l);
      b.cellRight.push_back(r);
      b.cellFirst.push_back(i - first);
      y = 0;
    }
    const int l = b.cellLeft.back(), r = b.cellRight.back();
    RichParaBox box = LayOutParagraph(i, l + gap, std::max(1, r - l - 2 * gap));
    box.top = y;
    y += box.height;
    height = std::max(height, y);
    b.paras.push_back(std::move(box));
    if (paras[i].cellEnd) ++cell;
  }
  const int rowHeight = static_cast<int>(std::lround(std::abs(row.height) * k));
  if (row.height > 0)
    height = std::max(height, rowHeight);
  else if (row.height < 0)
    height = rowHeight;
  b.height = std::max(height, 1);
  return b;
}

size_t RichLayout::Impl::BlockAt(int y) const {
  return static_cast<size_t>(std::upper_bound(blockBottom.begin(), blockBottom.end(), y) - blockBottom.begin());
}

void RichLayout::Impl::Reposition(size_t fromBlock) {
  const size_t nb = blocks.size(), np = paraLength.size();
  blockBottom.resize(nb);
  paraStart.resize(np);
  paraBlock.resize(np);
  paraLine.resize(np);
  for (size_t bi = fromBlock; bi < nb; ++bi) blockBottom[bi] = BlockTop(bi) + blockHeight[bi];
  const size_t from = fromBlock < nb ? blockFirst[fromBlock] : np;
  size_t pos = from ? paraStart[from - 1] + paraLength[from - 1] + 1 : 0;
  size_t line = from ? paraLine[from - 1] + paraLines[from - 1] : 0;
  for (size_t bi = fromBlock; bi < nb; ++bi) {
    const size_t end = bi + 1 < nb ? blockFirst[bi + 1] : np;
    for (size_t para = blockFirst[bi]; para < end; ++para) {
      paraStart[para] = pos;
      paraBlock[para] = bi;
      paraLine[para] = line;
      pos += paraLength[para] + 1;
      line += paraLines[para];
    }
  }
  lineCount = np ? paraLine[np - 1] + paraLines[np - 1] : 0;
}

namespace {

// Replaces `count` entries of a table at `at` by others.
template <class T>
void Splice(std::vector<T>& v, size_t at, size_t count, std::vector<T>&& with) {
  const size_t common = std::min(count, with.size());
  std::move(with.begin(), with.begin() + static_cast<ptrdiff_t>(common), v.begin() + static_cast<ptrdiff_t>(at));
  if (count > common)
    v.erase(v.begin() + static_cast<ptrdiff_t>(at + common), v.begin() + static_cast<ptrdiff_t>(at + count));
  else
    v.insert(v.begin() + static_cast<ptrdiff_t>(at + common), std::make_move_iterator(with.begin() + static_cast<ptrdiff_t>(common)),
             std::make_move_iterator(with.end()));
}

}  // namespace

void RichLayout::Impl::FullLayout() {
  if (pictures.size() > 256) pictures.clear();  // pictures no longer in the text
  blocks.clear();
  blockFirst.clear();
  blockHeight.clear();
  paraLength.clear();
  paraLines.clear();
  listKind = listValue = 0;
  if (doc && !doc->paragraphs.empty()) {
    for (size_t i = 0; i < doc->paragraphs.size();) {
      blockFirst.push_back(i);
      blocks.push_back(LayOutBlock(i, i));
      blockHeight.push_back(blocks.back().height);
      for (const RichParaBox& box : blocks.back().paras) {
        paraLength.push_back(box.length);
        paraLines.push_back(box.lines.size());
      }
    }
  }
  Reposition(0);
  dirty = false;
}

void RichLayout::Impl::Ensure() {
  if (dirty) FullLayout();
}

void RichLayout::Update(size_t first, size_t removed, size_t inserted) {
  Impl& d = *m;
  const size_t oldCount = d.paraLength.size();
  if (d.dirty || !d.doc || d.blocks.empty() || first > oldCount || removed > oldCount - first ||
      d.doc->paragraphs.size() != oldCount - removed + inserted || d.doc->paragraphs.empty()) {
    Layout();
    return;
  }
  const auto& paras = d.doc->paragraphs;
  // From the block of the first changed paragraph, or of the one before when its row may go on.
  size_t from = std::min(first, oldCount - 1);
  if (from > 0 && paras[from - 1].inTable && !paras[from - 1].rowEnd) --from;
  const size_t a = d.paraBlock[from];
  const size_t oldEnd = first + removed, newEnd = first + inserted;
  const ptrdiff_t delta = static_cast<ptrdiff_t>(inserted) - static_cast<ptrdiff_t>(removed);
  auto moved = [&](size_t block) { return static_cast<ptrdiff_t>(d.blockFirst[block]) + delta; };
  // New blocks until one starts where an old block past the change starts, with the list numbering going
  // on unchanged there; the old blocks from there on are kept.
  std::vector<RichBlock> fresh;
  std::vector<size_t> freshFirst, freshLength, freshLines;
  std::vector<int> freshHeight;
  size_t p = d.blockFirst[a];
  const size_t firstPara = p;
  size_t z = a;
  d.ContinueListAfter(p);
  while (p < paras.size()) {
    if (p >= newEnd) {
      while (z < d.blocks.size() && (d.blockFirst[z] < oldEnd || moved(z) < static_cast<ptrdiff_t>(p))) ++z;
      if (z < d.blocks.size() && moved(z) == static_cast<ptrdiff_t>(p)) {
        if (d.blocks[z].paras.front().numberValue == d.NumberOf(paras[p])) break;
      }
    }
    freshFirst.push_back(p);
    fresh.push_back(d.LayOutBlock(p, p));
    freshHeight.push_back(fresh.back().height);
    for (const RichParaBox& box : fresh.back().paras) {
      freshLength.push_back(box.length);
      freshLines.push_back(box.lines.size());
    }
  }
  if (p >= paras.size()) z = d.blocks.size();
  const size_t oldParas = (z < d.blocks.size() ? d.blockFirst[z] : oldCount) - firstPara;
  // The same blocks of the same heights and paragraphs of the same lines (typing that wraps no new line):
  // the later paragraphs' positions move by the change of length, nothing else moves.
  bool same = fresh.size() == z - a && freshLength.size() == oldParas;
  for (size_t i = 0; same && i < fresh.size(); ++i) same = freshHeight[i] == d.blockHeight[a + i] && freshFirst[i] == d.blockFirst[a + i];
  for (size_t i = 0; same && i < oldParas; ++i) same = freshLines[i] == d.paraLines[firstPara + i];
  if (same) {
    ptrdiff_t grown = 0;
    for (size_t i = 0; i < oldParas; ++i)
      grown += static_cast<ptrdiff_t>(freshLength[i]) - static_cast<ptrdiff_t>(d.paraLength[firstPara + i]);
    std::move(fresh.begin(), fresh.end(), d.blocks.begin() + static_cast<ptrdiff_t>(a));
    std::copy(freshLength.begin(), freshLength.end(), d.paraLength.begin() + static_cast<ptrdiff_t>(firstPara));
    const size_t end = firstPara + oldParas;
    for (size_t i = firstPara + 1; i < end; ++i) d.paraStart[i] = d.paraStart[i - 1] + d.paraLength[i - 1] + 1;
    for (size_t i = end; i < oldCount; ++i) d.paraStart[i] = static_cast<size_t>(static_cast<ptrdiff_t>(d.paraStart[i]) + grown);
    return;
  }
  if (delta != 0)
    for (size_t i = z; i < d.blocks.size(); ++i) d.blockFirst[i] = static_cast<size_t>(moved(i));
  Splice(d.blocks, a, z - a, std::move(fresh));
  Splice(d.blockFirst, a, z - a, std::move(freshFirst));
  Splice(d.blockHeight, a, z - a, std::move(freshHeight));
  Splice(d.paraLength, firstPara, oldParas, std::move(freshLength));
  Splice(d.paraLines, firstPara, oldParas, std::move(freshLines));
  d.Reposition(a);
}

// ---- Queries ----

size_t RichLayout::Impl::ParaOf(size_t pos) const {
  auto it = std::upper_bound(paraStart.begin(), paraStart.end(), pos);
  return it == paraStart.begin() ? 0 : static_cast<size_t>(it - paraStart.begin()) - 1;
}

const RichParaBox& RichLayout::Impl::Box(size_t para) const {
  const size_t block = paraBlock[para];
  return blocks[block].paras[para - blockFirst[block]];
}

int RichLayout::Impl::BoxTop(size_t para) const { return BlockTop(paraBlock[para]) + Box(para).top; }

size_t RichLayout::Impl::LineIn(const RichParaBox& b, size_t off) {
  size_t line = 0;
  while (line + 1 < b.lines.size() && b.lines[line + 1].start <= off) ++line;
  return line;
}

void RichLayout::Impl::LineAt(size_t line, size_t& para, size_t& local) const {
  auto it = std::upper_bound(paraLine.begin(), paraLine.end(), line);
  para = it == paraLine.begin() ? 0 : static_cast<size_t>(it - paraLine.begin()) - 1;
  // Paragraphs with the same first line (none have zero lines) cannot occur; clamp to the paragraph's lines.
  local = std::min(line - paraLine[para], Box(para).lines.size() - 1);
}

size_t RichLayout::Impl::PositionInLine(size_t para, size_t line, int x) const {
  const RichParaBox& b = Box(para);
  const RichLine& l = b.lines[line];
  for (size_t i = l.start; i < l.end; ++i) {
    if (b.ws[i] <= 0) continue;  // hidden text and breaks take no room
    if (x < b.xs[i] + b.ws[i] / 2) return paraStart[para] + i;
  }
  return paraStart[para] + l.caretEnd;
}

RichCaret RichLayout::Caret(size_t pos) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return RichCaret{d.rect.left, d.rect.top, 0};
  const size_t para = d.ParaOf(pos);
  const RichParaBox& b = d.Box(para);
  const size_t off = std::min(pos - d.paraStart[para], b.length);
  const size_t li = Impl::LineIn(b, off);
  const RichLine& l = b.lines[li];
  const float x = off < l.end ? b.xs[off] : l.right;
  return RichCaret{static_cast<int>(std::lround(x)), d.BoxTop(para) + l.top, l.height};
}

size_t RichLayout::PositionAt(POINT pt) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return 0;
  // The block at y (the last one below the text).
  const size_t bi = std::min(d.BlockAt(pt.y), d.blocks.size() - 1);
  const RichBlock& b = d.blocks[bi];
  size_t from = 0, to = b.count;  // paragraphs of the block to look in
  if (b.row) {
    size_t cell = 0;
    while (cell + 1 < b.cellLeft.size() && pt.x >= b.cellRight[cell]) ++cell;
    from = b.cellFirst[cell];
    to = cell + 1 < b.cellFirst.size() ? b.cellFirst[cell + 1] : b.count;
  }
  const int y = pt.y - d.BlockTop(bi);
  size_t pi = from;
  while (pi + 1 < to && y >= b.paras[pi].top + b.paras[pi].height) ++pi;
  const RichParaBox& box = b.paras[pi];
  size_t line = 0;
  while (line + 1 < box.lines.size() && y - box.top >= box.lines[line].top + box.lines[line].height) ++line;
  return d.PositionInLine(d.blockFirst[bi] + pi, line, pt.x);
}

size_t RichLayout::LineCount() {
  m->Ensure();
  return m->lineCount;
}

size_t RichLayout::LineOf(size_t pos) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return 0;
  const size_t para = d.ParaOf(pos);
  const RichParaBox& b = d.Box(para);
  return d.paraLine[para] + Impl::LineIn(b, std::min(pos - d.paraStart[para], b.length));
}

size_t RichLayout::LineStart(size_t line) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return 0;
  size_t para, local;
  d.LineAt(std::min(line, d.lineCount - 1), para, local);
  return d.paraStart[para] + d.Box(para).lines[local].start;
}

size_t RichLayout::LineEnd(size_t line) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return 0;
  size_t para, local;
  d.LineAt(std::min(line, d.lineCount - 1), para, local);
  const RichParaBox& b = d.Box(para);
  return d.paraStart[para] + b.lines[local].caretEnd;
}

int RichLayout::LineTop(size_t line) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return d.rect.top;
  size_t para, local;
  d.LineAt(std::min(line, d.lineCount - 1), para, local);
  return d.BoxTop(para) + d.Box(para).lines[local].top;
}

int RichLayout::LineHeight(size_t line) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return 0;
  size_t para, local;
  d.LineAt(std::min(line, d.lineCount - 1), para, local);
  return d.Box(para).lines[local].height;
}

size_t RichLayout::LineMove(size_t pos, int delta, int xGoal) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return 0;
  // Line by line on the screen: the line just above or below at the x goal; from a table cell's first or
  // last line on to the row above or below.
  const size_t steps = std::min<size_t>(static_cast<size_t>(std::abs(static_cast<long long>(delta))), d.lineCount);
  if (steps == 0) {
    size_t para, local;
    d.LineAt(LineOf(pos), para, local);
    return d.PositionInLine(para, local, xGoal);
  }
  for (size_t i = 0; i < steps; ++i) {
    const size_t line = LineOf(pos);
    size_t para, local;
    d.LineAt(line, para, local);
    const int top = LineTop(line);
    const int beyond = delta > 0 ? top + LineHeight(line) : top - 1;
    size_t next = PositionAt(POINT{xGoal, beyond});
    if (LineOf(next) == line) {
      const size_t block = d.paraBlock[para];
      const int edge = delta > 0 ? d.blockBottom[block] : d.BlockTop(block) - 1;
      if (edge < d.rect.top || edge >= d.blockBottom.back()) return d.PositionInLine(para, local, xGoal);
      next = PositionAt(POINT{xGoal, edge});
      if (LineOf(next) == line) return next;
    }
    pos = next;
  }
  return pos;
}

size_t RichLayout::PageMove(size_t pos, int direction, int pageHeight, int xGoal) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return 0;
  const RichCaret c = Caret(pos);
  const long long y = static_cast<long long>(c.y) + c.height / 2 +
                      static_cast<long long>(direction < 0 ? -1 : 1) * std::max(1, pageHeight);
  const long long top = d.rect.top, bottom = static_cast<long long>(TotalHeight()) + d.rect.top - 1;
  return PositionAt(POINT{xGoal, static_cast<LONG>(std::clamp(y, top, std::max(top, bottom)))});
}

int RichLayout::TotalHeight() {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return 0;
  return d.blockBottom.back() - d.rect.top;
}

int RichLayout::TotalWidth() {
  Impl& d = *m;
  d.Ensure();
  int w = d.rect.left + d.WrapWidth();
  for (const RichBlock& b : d.blocks)
    if (b.row) w = std::max(w, b.cellRight.back());
  return w;
}

size_t RichLayout::FirstVisibleLine(int scrollY) {
  Impl& d = *m;
  d.Ensure();
  if (d.blocks.empty()) return 0;
  const int y = d.rect.top + scrollY;
  const size_t bi = d.BlockAt(y);
  if (bi >= d.blocks.size()) return d.lineCount - 1;
  const RichBlock& b = d.blocks[bi];
  const int top = d.BlockTop(bi);
  for (size_t i = 0; i < b.count; ++i) {
    const RichParaBox& box = b.paras[i];
    for (size_t l = 0; l < box.lines.size(); ++l)
      if (top + box.top + box.lines[l].top + box.lines[l].height > y) return d.paraLine[d.blockFirst[bi] + i] + l;
  }
  return d.paraLine[d.blockFirst[bi]];
}

std::string RichLayout::Describe() {
  Impl& d = *m;
  d.Ensure();
  std::string out;
  auto f = [](float v) { return std::to_string(std::lround(v * 8)); };
  out += "lines " + std::to_string(d.lineCount) + " bottom " + (d.blockBottom.empty() ? "-" : std::to_string(d.blockBottom.back())) + "\n";
  for (size_t bi = 0; bi < d.blocks.size(); ++bi) {
    const RichBlock& b = d.blocks[bi];
    out += "block " + std::to_string(d.blockFirst[bi]) + "+" + std::to_string(b.count) + " y" + std::to_string(d.BlockTop(bi)) + " h" +
           std::to_string(b.height) + (b.row ? " row" : "") + "\n";
    for (size_t c = 0; c < b.cellLeft.size(); ++c)
      out += " cell " + std::to_string(b.cellLeft[c]) + "-" + std::to_string(b.cellRight[c]) + " from " +
             std::to_string(b.cellFirst[c]) + "\n";
    for (size_t i = 0; i < b.count; ++i) {
      const RichParaBox& p = b.paras[i];
      const size_t para = d.blockFirst[bi] + i;
      out += " para @" + std::to_string(d.paraStart[para]) + " line " + std::to_string(d.paraLine[para]) + " block " +
             std::to_string(d.paraBlock[para]) + " x" + std::to_string(p.x) + " w" + std::to_string(p.width) + " y" + std::to_string(p.top) + " h" +
             std::to_string(p.height) + " n" + std::to_string(p.length) + (p.number.empty() ? "" : " #" + richedit::EncodeUtf8(p.number)) + "\n";
      for (const RichLine& l : p.lines) {
        out += "  line " + std::to_string(l.start) + "-" + std::to_string(l.end) + " y" + std::to_string(l.top) + " h" +
               std::to_string(l.height) + " a" + std::to_string(l.ascent) + " r" + f(l.right) + " |";
        for (uint32_t i = l.start; i < l.end; ++i) {
          out += ' ';
          out += f(p.xs[i]);
        }
        for (const RichPiece& piece : l.pieces)
          out += " [" + std::to_string(piece.start) + "," + std::to_string(piece.end) + " f" + std::to_string(piece.font) + "]";
        out += "\n";
      }
    }
  }
  return out;
}

}  // namespace ui
