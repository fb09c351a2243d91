// The editing engine's character and paragraph formats: masked edits over ranges and uniform queries.
#include <algorithm>

#include "platform/richedit/RichEditor.h"
#include "platform/richedit/detail/RichEditorParts.h"

namespace richedit {

// Copies from f only the groups whose bit is in mask. The face group also carries charset and
// fontIndex, and the colour groups carry their automatic flags.
void ApplyCharFormat(RichCharFormat& t, const RichCharFormat& f, uint32_t mask) {
  if (mask & kCharFace) {
    t.face = f.face;
    t.charset = f.charset;
    t.fontIndex = f.fontIndex;
  }
  if (mask & kCharSize) t.size = f.size;
  if (mask & kCharBold) t.bold = f.bold;
  if (mask & kCharItalic) t.italic = f.italic;
  if (mask & kCharUnderline) t.underline = f.underline;
  if (mask & kCharWavy) t.wavy = f.wavy;
  if (mask & kCharScript) t.script = f.script;
  if (mask & kCharOffset) t.offset = f.offset;
  if (mask & kCharColor) {
    t.autoColor = f.autoColor;
    t.color = f.color;
  }
  if (mask & kCharBackground) {
    t.autoBackground = f.autoBackground;
    t.background = f.background;
  }
  if (mask & kCharHidden) t.hidden = f.hidden;
}

// Returns the mask of groups on which a and b agree. Two automatic colours agree whatever color
// holds. fontIndex is not compared here, so face agreement rests on face and charset.
uint32_t SameCharAttributes(const RichCharFormat& a, const RichCharFormat& b) {
  uint32_t m = 0;
  if (a.face == b.face && a.charset == b.charset) m |= kCharFace;
  if (a.size == b.size) m |= kCharSize;
  if (a.bold == b.bold) m |= kCharBold;
  if (a.italic == b.italic) m |= kCharItalic;
  if (a.underline == b.underline) m |= kCharUnderline;
  if (a.wavy == b.wavy) m |= kCharWavy;
  if (a.script == b.script) m |= kCharScript;
  if (a.offset == b.offset) m |= kCharOffset;
  if (a.autoColor == b.autoColor && (a.autoColor || a.color == b.color)) m |= kCharColor;
  if (a.autoBackground == b.autoBackground && (a.autoBackground || a.background == b.background)) m |= kCharBackground;
  if (a.hidden == b.hidden) m |= kCharHidden;
  return m;
}

// Paragraph counterpart of ApplyCharFormat: only the fields whose bit is in mask are copied.
void ApplyParaFormat(RichParaFormat& t, const RichParaFormat& f, uint32_t mask) {
  if (mask & kParaAlign) t.align = f.align;
  if (mask & kParaLeftIndent) t.leftIndent = f.leftIndent;
  if (mask & kParaRightIndent) t.rightIndent = f.rightIndent;
  if (mask & kParaFirstIndent) t.firstIndent = f.firstIndent;
  if (mask & kParaTabs) t.tabs = f.tabs;
  if (mask & kParaNumbering) t.numbering = f.numbering;
  if (mask & kParaNumberingStart) t.numberingStart = f.numberingStart;
  if (mask & kParaNumberingStyle) t.numberingStyle = f.numberingStyle;
  if (mask & kParaNumberingTab) t.numberingTab = f.numberingTab;
  if (mask & kParaSpaceBefore) t.spaceBefore = f.spaceBefore;
  if (mask & kParaSpaceAfter) t.spaceAfter = f.spaceAfter;
  if (mask & kParaLineSpacing) {
    t.lineSpacing = f.lineSpacing;
    // The multiple flag is kept only alongside a non-zero spacing; a lineSpacing of 0 always
    // clears it.
    t.lineMultiple = f.lineSpacing != 0 && f.lineMultiple;
  }
  if (mask & kParaStyle) t.style = f.style;
}

// Line spacing counts as equal only when both the amount and the multiple flag match.
uint32_t SameParaAttributes(const RichParaFormat& a, const RichParaFormat& b) {
  uint32_t m = 0;
  if (a.align == b.align) m |= kParaAlign;
  if (a.leftIndent == b.leftIndent) m |= kParaLeftIndent;
  if (a.rightIndent == b.rightIndent) m |= kParaRightIndent;
  if (a.firstIndent == b.firstIndent) m |= kParaFirstIndent;
  if (a.tabs == b.tabs) m |= kParaTabs;
  if (a.numbering == b.numbering) m |= kParaNumbering;
  if (a.numberingStart == b.numberingStart) m |= kParaNumberingStart;
  if (a.numberingStyle == b.numberingStyle) m |= kParaNumberingStyle;
  if (a.numberingTab == b.numberingTab) m |= kParaNumberingTab;
  if (a.spaceBefore == b.spaceBefore) m |= kParaSpaceBefore;
  if (a.spaceAfter == b.spaceAfter) m |= kParaSpaceAfter;
  if (a.lineSpacing == b.lineSpacing && a.lineMultiple == b.lineMultiple) m |= kParaLineSpacing;
  if (a.style == b.style) m |= kParaStyle;
  return m;
}

namespace {

// Makes a run boundary at a character offset of a paragraph.
void SplitAt(RichParagraph& p, size_t offset) {
  // Only an offset strictly inside a run splits it. An offset at a run boundary, at 0 or past the
  // end changes nothing. The tail keeps the run's format.
  size_t at = 0;
  for (size_t i = 0; i < p.runs.size(); ++i) {
    const size_t n = p.runs[i].text.size();
    if (offset > at && offset < at + n) {
      RichRun tail{p.runs[i].format, p.runs[i].text.substr(offset - at), {}};
      p.runs[i].text.resize(offset - at);
      p.runs.insert(p.runs.begin() + static_cast<std::ptrdiff_t>(i) + 1, std::move(tail));
      return;
    }
    at += n;
  }
}

}  // namespace

// ---- Character format ----

void RichEditor::SetCharFormat(size_t start, size_t end, const RichCharFormat& format, uint32_t mask, bool undo) {
  end = std::min(end, Length());
  start = std::min(start, end);
  // An empty range, or a mask with no character bits, returns before any snapshot or change.
  if (start == end || (mask & kCharAll) == 0) return;
  size_t sp, so, ep, eo;
  Locate(start, sp, so);
  Locate(end, ep, eo);
  // The snapshot covers every touched paragraph, sp through ep, and is taken before anything is
  // modified.
  std::unique_ptr<Step> step = undo ? Snapshot(sp, ep - sp + 1) : nullptr;
  bool changed = false;
  // changed becomes true only if some format really differs, so reapplying an existing format
  // records nothing.
  auto apply = [&](RichCharFormat& target) {
    const RichCharFormat before = target;
    ApplyCharFormat(target, format, mask);
    changed = changed || target != before;
  };
  for (size_t p = sp; p <= ep; ++p) {
    RichParagraph& par = m_doc.paragraphs[p];
    const size_t n = par.Length();
    if (n == 0) {
      // An empty paragraph's mark, when the range holds it.
      if (p < ep) {
        // A run with no text is added first so there is a format to change.
        if (par.runs.empty()) par.runs.push_back(RichRun{m_default, {}, {}});
        apply(par.runs.front().format);
      }
      continue;
    }
    // a and b are the range's offsets within this paragraph. The first paragraph begins at so, the
    // last ends at eo, and the others are covered whole.
    const size_t a = p == sp ? so : 0, b = p == ep ? eo : n;
    if (a >= b) continue;
    // Splitting at both ends lets the loop below format whole runs only.
    SplitAt(par, a);
    SplitAt(par, b);
    size_t at = 0;
    for (RichRun& r : par.runs) {
      // Runs lying wholly inside [a, b) after the splits take the format; empty runs are skipped.
      if (at >= a && at + r.text.size() <= b && !r.text.empty()) apply(r.format);
      at += r.text.size();
    }
    NormalizeRuns(par);  // splits of unchanged runs merge again
  }
  if (!changed) return;
  // Formatting never adds or removes paragraphs, so the old and new counts passed are the same.
  Changed(sp, ep - sp + 1, ep - sp + 1);
  if (step) {
    step->after = m_sel;
    Record(std::move(step));
  } else {
    ClearUndo();
  }
  m_group = kNoGroup;
  TakeInsertionFormat();
}

// With a selection, formats the selection. With a caret and word set, a caret with word characters
// on both sides formats the whole word from WordStart to WordEnd. Otherwise only m_insertion is
// changed and no text is touched.
void RichEditor::SetSelectionCharFormat(const RichCharFormat& format, uint32_t mask, bool word) {
  if (!m_sel.Empty()) {
    SetCharFormat(m_sel.Min(), m_sel.Max(), format, mask);
    return;
  }
  const size_t pos = m_sel.active;
  // A caret at 0 or at the end lacks a character on one side, so it never counts as inside a word.
  if (word && pos > 0 && pos < Length()) {
    const std::u32string around = Chars(pos - 1, pos + 1);
    if (around.size() == 2 && IsWordChar(around[0]) && IsWordChar(around[1])) {
      SetCharFormat(WordStart(pos), WordEnd(pos), format, mask);
      return;
    }
  }
  ApplyCharFormat(m_insertion, format, mask);
}

// Fills format from the first non-empty run in range. The returned mask keeps only the groups
// every such run shares; for example, a bold run followed by a plain run clears kCharBold. If no
// run has text in range, format comes from FormatFor(start, start) and every bit is reported.
uint32_t RichEditor::GetCharFormat(size_t start, size_t end, RichCharFormat* format) const {
  end = std::min(end, Length());
  start = std::min(start, end);
  uint32_t mask = kCharAll;
  bool first = true;
  if (start < end) {
    size_t sp, so, ep, eo;
    Locate(start, sp, so);
    Locate(end, ep, eo);
    for (size_t p = sp; p <= ep; ++p) {
      const RichParagraph& par = m_doc.paragraphs[p];
      const size_t a = p == sp ? so : 0, b = p == ep ? eo : par.Length();
      size_t at = 0;
      for (const RichRun& r : par.runs) {
        const size_t n = r.text.size();
        // Any non-empty run sharing at least one character with [a, b) takes part.
        if (n > 0 && at < b && at + n > a) {
          if (first) {
            *format = r.format;
            first = false;
          } else {
            mask &= SameCharAttributes(*format, r.format);
          }
        }
        at += n;
      }
    }
  }
  if (first) *format = FormatFor(start, start);
  return mask;
}

uint32_t RichEditor::GetSelectionCharFormat(RichCharFormat* format) const {
  return GetCharFormat(m_sel.Min(), m_sel.Max(), format);
}

// ---- Paragraph format ----

void RichEditor::SetParaFormat(size_t start, size_t end, const RichParaFormat& format, uint32_t mask, bool undo) {
  if ((mask & kParaAll) == 0) return;
  size_t first, last;
  TouchedParagraphs(start, end, first, last);
  bool changed = false;
  // A dry run on copies, stopping at the first paragraph the format would alter. An edit that
  // alters nothing takes no snapshot and calls neither Changed nor Record.
  for (size_t p = first; p <= last && !changed; ++p) {
    // Copying a paragraph into a RichParaFormat keeps only its format part.
    RichParaFormat probe = m_doc.paragraphs[p];
    ApplyParaFormat(probe, format, mask);
    changed = (SameParaAttributes(probe, m_doc.paragraphs[p]) & kParaAll) != kParaAll;
  }
  if (!changed) return;
  std::unique_ptr<Step> step = undo ? Snapshot(first, last - first + 1) : nullptr;
  for (size_t p = first; p <= last; ++p) ApplyParaFormat(m_doc.paragraphs[p], format, mask);
  Changed(first, last - first + 1, last - first + 1);
  if (step) {
    step->after = m_sel;
    Record(std::move(step));
  } else {
    ClearUndo();
  }
  m_group = kNoGroup;
}

// format is the first touched paragraph's. The mask keeps the bits every later touched paragraph
// shares with it, and the loop stops once the mask is zero.
uint32_t RichEditor::GetParaFormat(size_t start, size_t end, RichParaFormat* format) const {
  size_t first, last;
  TouchedParagraphs(start, end, first, last);
  *format = m_doc.paragraphs[first];
  uint32_t mask = kParaAll;
  for (size_t p = first + 1; p <= last && mask; ++p) mask &= SameParaAttributes(*format, m_doc.paragraphs[p]);
  return mask;
}

void RichEditor::SetHeadingStyle(size_t start, size_t end, int n, bool undo) {
  RichParaFormat f;
  // n is clamped to 0..9, so 12 becomes 9 and -1 becomes 0. Only kParaStyle is applied, so f's
  // other fields have no effect.
  f.style = std::clamp(n, 0, 9);
  SetParaFormat(start, end, f, kParaStyle, undo);
}

}  // namespace richedit
