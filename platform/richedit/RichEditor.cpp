// The editing engine: positions, the selection, edits under the mark rules, undo and redo.
#include "platform/richedit/RichEditor.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "platform/richedit/detail/Cp1252.h"
#include "platform/richedit/detail/RichEditorParts.h"

namespace richedit {

namespace {

// Whether a paragraph's mark holds a table cell together: a cell mark, or the end of a partial table.
bool IsCellMark(const std::vector<RichParagraph>& ps, size_t p) {
  return ps[p].inTable && (ps[p].cellEnd || ps[p].rowEnd || p + 1 == ps.size() || !ps[p + 1].inTable);
}

// A piece with no paragraphs, or one paragraph of length zero, inserts nothing; two empty
// paragraphs still insert one mark.
bool IsEmptyPiece(const RichDocument& piece) {
  return piece.paragraphs.size() <= 1 && (piece.paragraphs.empty() || piece.paragraphs[0].Length() == 0);
}

}  // namespace

// The document starts as one paragraph in the default format with left alignment. The index is
// built from it, and the insertion format starts as the default.
RichEditor::RichEditor() : m_index(std::make_unique<Index>()) {
  m_doc.Clear(m_default, kAlignLeft);
  m_index->Build(m_doc.paragraphs);
  m_insertion = m_default;
}

// Delegating first creates m_index, so the index can be rebuilt here for the normalised document.
// The insertion format is then taken at the caret at 0.
RichEditor::RichEditor(RichDocument doc) : RichEditor() {
  doc.Normalize();
  m_doc = std::move(doc);
  m_index->Build(m_doc.paragraphs);
  TakeInsertionFormat();
}

RichEditor::~RichEditor() = default;

// ---- The document ----

void RichEditor::SetDocument(RichDocument doc) {
  doc.Normalize();
  // This is counted before the move, so the change reports every old paragraph as replaced by
  // every new one.
  const size_t removed = m_doc.paragraphs.size();
  m_doc = std::move(doc);
  ClearUndo();
  m_sel = RichSelection();
  Changed(0, removed, m_doc.paragraphs.size());
  // Changed sets the flag, so this reset has to follow it: a freshly set document counts as
  // unmodified.
  m_modified = false;
  TakeInsertionFormat();
}

size_t RichEditor::Length() const { return m_index->Length(); }

void RichEditor::SetChangeListener(std::function<void(const RichChange&)> listener) { m_listener = std::move(listener); }

void RichEditor::Changed(size_t first, size_t removed, size_t inserted) {
  // The index must hold the old paragraph count. For example, an index of 5 with 2 removed and 3
  // inserted fits a document of 6 (5+3 == 6+2) and is spliced. Any other count rebuilds it from
  // the whole text.
  if (m_index->Size() + inserted != m_doc.paragraphs.size() + removed) {
    m_index->Build(m_doc.paragraphs);  // the whole text
  } else if (removed == inserted) {
    // An equal count, as in a format change or a same-count swap, only updates the lengths of
    // those paragraphs.
    for (size_t i = first; i < first + inserted; ++i) m_index->Set(i, m_doc.paragraphs[i].Length());
  } else {
    m_index->Splice(m_doc.paragraphs, first, removed, inserted);
  }
  m_lastChange = {first, removed, inserted};
  m_modified = true;
  // The listener runs after the index is current, so it can already query positions.
  if (m_listener) m_listener(m_lastChange);
}

// ---- Positions ----

void RichEditor::Locate(size_t pos, size_t& para, size_t& offset) const {
  // Positions past the end clamp to Length(). A position on a mark gives an offset equal to its
  // paragraph's length.
  pos = std::min(pos, Length());
  para = m_index->Find(pos);
  offset = pos - m_index->Start(para);
}

size_t RichEditor::ParagraphOf(size_t pos) const { return m_index->Find(std::min(pos, Length())); }

size_t RichEditor::ParagraphStart(size_t para) const { return m_index->Start(std::min(para, ParagraphCount() - 1)); }

size_t RichEditor::ParagraphEnd(size_t para) const {
  para = std::min(para, ParagraphCount() - 1);
  return m_index->Start(para) + m_doc.paragraphs[para].Length();
}

char32_t RichEditor::CharAt(size_t pos) const {
  char32_t c = 0;
  // Walk visits nothing for a position at or past the end, so c stays 0 there.
  Walk(pos, pos + 1, [&](char32_t ch, const RichCharFormat*) { c = ch; });
  return c;
}

std::u32string RichEditor::Chars(size_t start, size_t end) const {
  std::u32string out;
  end = std::min(end, Length());
  // Reserving only when start < end keeps end - start from wrapping around.
  if (start < end) out.reserve(end - start);
  Walk(start, end, [&](char32_t c, const RichCharFormat*) { out.push_back(c); });
  return out;
}

std::string RichEditor::Text(size_t start, size_t end, bool withHidden, bool crlf) const {
  std::string out;
  end = std::min(end, Length());
  Walk(start, end, [&](char32_t c, const RichCharFormat* f) {
    // Walk passes no format for a mark. Marks are written whether or not hidden text is asked for.
    if (!f) {
      out += crlf ? "\r\n" : "\r";
    } else if (withHidden || !f->hidden) {
      out += detail::ToCp1252(c);
    }
  });
  return out;
}

std::u32string RichEditor::ShownText(size_t start, size_t end, bool withHidden, bool crlf) const {
  std::u32string out;
  end = std::min(end, Length());
  Walk(start, end, [&](char32_t c, const RichCharFormat* f) {
    if (!f) {
      out += crlf ? U"\r\n" : U"\r";
    } else if (withHidden || !f->hidden) {
      // Charset 2 is the value InSymbolCharset tests for; those characters go through
      // SymbolToUnicode.
      out += c == kObjectChar ? U'?' : f->charset == 2 ? SymbolToUnicode(c) : c;
    }
  });
  return out;
}

RichDocument RichEditor::Piece(size_t start, size_t end) const {
  end = std::min(end, Length());
  start = std::min(start, end);
  size_t sp, so, ep, eo;
  Locate(start, sp, so);
  Locate(end, ep, eo);
  RichDocument d;
  // Whole paragraphs sp..ep are copied, then trimmed. The tail is cut first, while offsets in the
  // copy still match the document. For example, start 3 in paragraph 0 and end 8 at offset 2 of
  // paragraph 1 (which starts at 6): the cut runs from 6-0+2 = 8 to the end, then from 0 to 3.
  d.paragraphs.assign(m_doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(sp),
                      m_doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(ep) + 1);
  const RichDocument nothing;
  d.Replace(m_index->Start(ep) - m_index->Start(sp) + eo, d.Length(), nothing);
  d.Replace(0, so, nothing);
  return d;
}

void RichEditor::TouchedParagraphs(size_t start, size_t end, size_t& first, size_t& last) const {
  end = std::min(end, Length());
  start = std::min(start, end);
  first = ParagraphOf(start);
  // For example, a range 0..6 where paragraph 1 starts at 6 leaves last at 0.
  last = ParagraphOf(end);
  // A range ending at a paragraph's start does not touch that paragraph.
  if (last > first && m_index->Start(last) == end) --last;
}

// ---- Selection and formats of new text ----

namespace {

bool InSymbolCharset(const RichRun& r) { return r.format.charset == 2; }

}  // namespace

// This returns the run that holds the character at offset-1. For runs of lengths 3 and 2, offsets
// 1-3 give run 0 and offsets 4-5 give run 1. Offset 0 gives run 0, the paragraph's first
// character.
size_t RichEditor::RunBefore(size_t pos) const {
  size_t para, offset;
  Locate(pos, para, offset);
  const RichParagraph& p = m_doc.paragraphs[para];
  size_t at = 0;
  for (size_t i = 0; i < p.runs.size(); ++i) {
    at += p.runs[i].text.size();
    if (offset > 0 && at >= offset) return i;
  }
  return 0;
}

RichCharFormat RichEditor::CharFormatBefore(size_t pos) const {
  const RichParagraph& p = m_doc.paragraphs[ParagraphOf(pos)];
  // A paragraph with no runs falls back to the default format.
  return p.runs.empty() ? m_default : p.runs[RunBefore(pos)].format;
}

RichCharFormat RichEditor::FormatAt(size_t pos) const {
  const RichParagraph& p = m_doc.paragraphs[ParagraphOf(pos)];
  if (p.runs.empty()) return m_default;
  const size_t run = RunBefore(pos);
  RichCharFormat format = p.runs[run].format;
  if (!InSymbolCharset(p.runs[run])) return format;
  // Next to a symbol-font character the caret takes the font and height of the text around it: the nearest
  // run in a text font before it in the paragraph, else after it, else the default format.
  const RichCharFormat* text = &m_default;
  const auto isText = [](const RichRun& r) { return !InSymbolCharset(r) && r.object.empty() && !r.text.empty(); };
  // The reverse iterator at rbegin + (size - run) points at run-1. With 4 runs and run 2, the
  // search starts at run 1 and goes backward.
  const auto before = std::find_if(p.runs.rbegin() + static_cast<std::ptrdiff_t>(p.runs.size() - run), p.runs.rend(), isText);
  if (before != p.runs.rend()) {
    text = &before->format;
  } else if (const auto after = std::find_if(p.runs.begin() + static_cast<std::ptrdiff_t>(run) + 1, p.runs.end(), isText);
             after != p.runs.end()) {
    text = &after->format;
  }
  // isText rules out symbol runs, so only the default format can still be in the symbol charset
  // here. In that case the run's own format stands.
  if (text->charset == 2) return format;
  ApplyCharFormat(format, *text, kCharFace | kCharSize);
  return format;
}

RichCharFormat RichEditor::FormatFor(size_t start, size_t end) const {
  // The caret at the active end of an empty selection keeps the insertion format, including a
  // format set on the caret alone.
  if (start == end && m_sel.Empty() && start == m_sel.active) return m_insertion;
  // A range's text gets the format of its first character.
  if (start < end) {
    size_t para, offset;
    Locate(start, para, offset);
    // CharFormatBefore(start + 1) is the format of the character at start. A start on a mark falls
    // through to FormatAt.
    if (offset < m_doc.paragraphs[para].Length()) return CharFormatBefore(start + 1);
  }
  return FormatAt(start);
}

void RichEditor::TakeInsertionFormat() {
  m_insertion = m_sel.Empty() ? FormatAt(m_sel.active) : FormatFor(m_sel.Min(), m_sel.Max());
}

void RichEditor::SetSelection(size_t anchor, size_t active) {
  const size_t len = Length();
  m_sel.anchor = std::min(anchor, len);
  m_sel.active = std::min(active, len);
  // Any selection change ends the typing or deleting group, so the next edit starts a new undo
  // step.
  m_group = kNoGroup;
  TakeInsertionFormat();
}

void RichEditor::MoveActive(size_t pos, bool extend) { SetSelection(extend ? m_sel.anchor : pos, pos); }

void RichEditor::SetDefaultFormat(const RichCharFormat& format, uint32_t mask) {
  ApplyCharFormat(m_default, format, mask);
  // In an empty document, paragraph 0 needs a run to carry its mark's format, so one is added when
  // missing.
  if (Length() == 0) {
    RichParagraph& p = m_doc.paragraphs[0];
    if (p.runs.empty()) p.runs.push_back(RichRun{m_default, {}, {}});
    ApplyCharFormat(p.runs[0].format, format, mask);
    ApplyCharFormat(m_insertion, format, mask);
  }
}

// ---- Edits ----

RichDocument RichEditor::TextPiece(const std::u32string& text, const RichCharFormat& format, size_t para) const {
  RichDocument d;
  RichParagraph layout;
  // Only the paragraph format of the target paragraph is copied. Table flags and the row format
  // are cleared, so the piece is plain text and Edit adapts it to cells.
  static_cast<RichParaFormat&>(layout) = m_doc.paragraphs[std::min(para, ParagraphCount() - 1)];
  layout.inTable = layout.cellEnd = layout.rowEnd = false;
  layout.row = RichRowFormat();
  d.paragraphs.assign(1, layout);
  d.paragraphs[0].runs.push_back(RichRun{format, {}, {}});
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    // "\r", "\n" and "\r\n" each end one paragraph; "\r\r" ends two. For example, "a\r\nb" gives
    // paragraphs "a" and "b", each with one run in the format.
    if (c == U'\r' || c == U'\n') {
      if (c == U'\r' && i + 1 < text.size() && text[i + 1] == U'\n') ++i;
      d.paragraphs.push_back(layout);
      d.paragraphs.back().runs.push_back(RichRun{format, {}, {}});
    } else if (c != 0) {
      d.paragraphs.back().runs.back().text.push_back(c);
    }
  }
  return d;
}

bool RichEditor::RowOf(size_t para, size_t& first, size_t& last) const {
  const std::vector<RichParagraph>& ps = m_doc.paragraphs;
  if (para >= ps.size() || !ps[para].inTable) return false;
  first = last = para;
  while (first > 0 && ps[first - 1].inTable && !ps[first - 1].rowEnd) --first;
  while (!ps[last].rowEnd && last + 1 < ps.size() && ps[last + 1].inTable) ++last;
  return true;
}

bool RichEditor::KeepsMark(size_t p, size_t start, size_t end) const {
  const std::vector<RichParagraph>& ps = m_doc.paragraphs;
  const size_t n = ps.size();
  // A cell mark may go only when the range starts at or before its row's first character and
  // reaches past the row mark.
  if (IsCellMark(ps, p)) {
    size_t first = p, last = p;
    RowOf(p, first, last);
    return !(m_index->Start(first) >= start && ParagraphEnd(last) < end);
  }
  // The mark just before a table may go only when the range reaches past the table's last
  // paragraph's end.
  if (!ps[p].inTable && p + 1 < n && ps[p + 1].inTable) {
    size_t last = p + 1;
    while (last + 1 < n && ps[last + 1].inTable) ++last;
    return !(ParagraphEnd(last) < end);
  }
  return false;
}

std::unique_ptr<RichEditor::Step> RichEditor::Snapshot(size_t first, size_t count) const {
  auto step = std::make_unique<Step>();
  step->first = first;
  step->count = count;
  step->paras.assign(m_doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(first),
                     m_doc.paragraphs.begin() + static_cast<std::ptrdiff_t>(first + count));
  // Only the selection before is filled in here; Edit sets count and after once the edit is done.
  step->before = m_sel;
  return step;
}

bool RichEditor::Edit(size_t start, size_t end, const RichDocument* piece, bool undo, Group group, size_t* caret) {
  const size_t len = Length();
  end = std::min(end, len);
  start = std::min(start, end);
  size_t sp, so, ep, eo;
  Locate(start, sp, so);
  Locate(end, ep, eo);
  // The range less the marks it keeps, as (paragraph, offset) pairs, last first.
  struct Cut {
    size_t sp, so, ep, eo;
  };
  std::vector<Cut> cuts;
  size_t fromPara = sp, fromOffset = so;
  // Every kept mark splits the range. For example, from (0,2) to (2,1) with paragraph 1's cell
  // mark kept gives cuts (0,2)-(1,len1) and (2,0)-(2,1), so paragraph 0's mark still goes.
  for (size_t p = sp; p < ep; ++p) {
    if (!KeepsMark(p, start, end)) continue;
    const size_t markOffset = m_doc.paragraphs[p].Length();
    // When the range already sits at the kept mark, no empty cut is added.
    if (fromPara != p || fromOffset != markOffset) cuts.push_back({fromPara, fromOffset, p, markOffset});
    fromPara = p + 1;
    fromOffset = 0;
  }
  if (fromPara != ep || fromOffset != eo) cuts.push_back({fromPara, fromOffset, ep, eo});
  const bool insert = piece && !IsEmptyPiece(*piece);
  // Backspace at a cell's start ends here: the only mark in range is kept, and there is nothing to
  // insert.
  if (cuts.empty() && !insert) return false;

  // An edit of the last step's group at the caret it left, inside the paragraphs it covers, extends it.
  Step* extended = nullptr;
  // Extending requires the same group, an unmoved caret where the last step left it, and
  // paragraphs inside that step's span. Otherwise a new snapshot of sp..ep is taken.
  if (undo && group != kNoGroup && group == m_group && !m_undo.empty() && m_undo.back()->group == group &&
      m_sel.Empty() && m_sel.active == m_undo.back()->after.active && sp >= m_undo.back()->first &&
      ep < m_undo.back()->first + m_undo.back()->count)
    extended = m_undo.back().get();
  std::unique_ptr<Step> step = undo && !extended ? Snapshot(sp, ep - sp + 1) : nullptr;
  if (step) step->group = group;
  const size_t oldSize = m_doc.paragraphs.size();

  const RichDocument nothing;
  size_t endPara = sp, endOffset = so;
  // Cuts are applied from the last to the first, so the positions of earlier cuts and (sp, so)
  // stay valid.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) m_doc.ReplaceIn(it->sp, it->so, it->ep, it->eo, nothing, endPara, endOffset);
  // ReplaceIn wrote an end position for a cut. The insertion goes in at the range's start, which
  // the cuts never moved.
  endPara = sp;
  endOffset = so;
  if (insert) {
    const RichParagraph& at = m_doc.paragraphs[sp];
    const std::vector<RichParagraph>& pp = piece->paragraphs;
    // At a row's start, the whole rows the piece begins with go in as rows in front of it.
    size_t rows = 0;
    // The piece's leading whole rows are counted only at a row's start. For example, a piece of
    // [cell, cell+rowEnd, plain] gives rows = 2.
    if (at.inTable && so == 0 && (sp == 0 || !m_doc.paragraphs[sp - 1].inTable || m_doc.paragraphs[sp - 1].rowEnd))
      for (size_t i = 0; i < pp.size() && pp[i].inTable; ++i)
        if (pp[i].rowEnd) rows = i + 1;
    // A single-paragraph piece needs no adapting inside a cell; only a piece of several paragraphs
    // gets flattened.
    const bool inCell = at.inTable && pp.size() > 1 && rows == 0;
    const bool tableStart = !at.inTable && (pp.front().inTable || pp.back().inTable);
    RichDocument adapted;
    if (rows > 0) {
      // What follows the rows begins the row's first cell, as its paragraphs: tables do not nest.
      adapted = *piece;
      std::vector<RichParagraph>& ap = adapted.paragraphs;
      // A piece of rows alone gets an empty paragraph after them, which is then made a cell
      // paragraph.
      if (ap.size() == rows) ap.emplace_back();
      for (size_t i = rows; i < ap.size(); ++i) {
        ap[i].inTable = true;
        ap[i].cellEnd = ap[i].rowEnd = false;
        ap[i].row = RichRowFormat();
      }
    } else if (inCell || tableStart) {
      adapted = *piece;
      std::vector<RichParagraph>& ap = adapted.paragraphs;
      if (inCell) {
        // Tables do not nest: the piece's paragraphs become paragraphs of the cell.
        for (RichParagraph& q : ap) {
          q.inTable = true;
          q.cellEnd = q.rowEnd = false;
          q.row = RichRowFormat();
        }
      } else {
        // Mid-paragraph, a head paragraph in the current layout comes first, so the table starts a
        // paragraph of its own.
        if (ap.front().inTable && so > 0) {
          RichParagraph head;
          static_cast<RichParaFormat&>(head) = at;
          ap.insert(ap.begin(), std::move(head));
        }
        // A trailing plain paragraph keeps the text after the insertion point out of the table.
        if (ap.back().inTable) ap.emplace_back();
      }
    }
    const RichDocument& used = rows > 0 || inCell || tableStart ? adapted : *piece;
    m_doc.ReplaceIn(sp, so, sp, so, used, endPara, endOffset);
    // An empty document takes the layout of the piece's last paragraph.
    if (len == 0 && !used.paragraphs.back().inTable)
      static_cast<RichParaFormat&>(m_doc.paragraphs[endPara]) = used.paragraphs.back();
  }
  // The document's last paragraph is never in a table.
  if (m_doc.paragraphs.back().inTable) {
    const RichParagraph& last = m_doc.paragraphs.back();
    RichParagraph after;
    // The new last paragraph's run takes the format of the old last run, or the default format
    // when it has none.
    after.runs.push_back(RichRun{last.runs.empty() ? m_default : last.runs.back().format, {}, {}});
    m_doc.paragraphs.push_back(std::move(after));
  }
  // This is the old span plus the net growth. For example, a span of 2 paragraphs in a document
  // that grew from 10 to 11 gives 3.
  const size_t count = ep - sp + 1 + m_doc.paragraphs.size() - oldSize;
  Changed(sp, ep - sp + 1, count);
  const size_t pos = m_index->Start(endPara) + endOffset;
  m_sel.anchor = m_sel.active = pos;
  if (caret) *caret = pos;
  if (extended) {
    // An extended step keeps its selection before and grows its span by the net change in
    // paragraphs.
    extended->count += m_doc.paragraphs.size() - oldSize;
    extended->after = m_sel;
  } else if (step) {
    step->count = count;
    step->after = m_sel;
    Record(std::move(step));
  } else if (!undo) {
    // An edit without undo leaves the snapshots unfit for the text, so the whole history goes.
    ClearUndo();
  }
  // This is set after recording, so the next edit of the same kind at this caret can extend the
  // step.
  m_group = group;
  return true;
}

size_t RichEditor::Replace(size_t start, size_t end, const RichDocument& piece, bool undo) {
  size_t caret = std::min(std::min(start, end), Length());
  // When nothing changed, the caret is still collapsed at the clamped start.
  if (!Edit(start, end, &piece, undo, kNoGroup, &caret)) SetSelection(caret, caret);
  TakeInsertionFormat();
  return caret;
}

size_t RichEditor::ReplaceText(size_t start, size_t end, const std::u32string& text, bool undo) {
  end = std::min(end, Length());
  start = std::min(start, end);
  // The text takes the format of the range's start and the layout of the paragraph it goes into.
  return Replace(start, end, TextPiece(text, FormatFor(start, end), ParagraphOf(start)), undo);
}

size_t RichEditor::ReplaceSelection(const RichDocument& piece, bool undo) {
  return Replace(m_sel.Min(), m_sel.Max(), piece, undo);
}

size_t RichEditor::ReplaceSelectionText(const std::u32string& text, bool undo) {
  return ReplaceText(m_sel.Min(), m_sel.Max(), text, undo);
}

void RichEditor::TypeIn(char32_t c, bool symbolFont) {
  // The format is taken before the edit and kept after it, so typing goes on in the format it
  // typed in rather than one read from the new text.
  const RichCharFormat format = FormatFor(m_sel.Min(), m_sel.Max());
  const RichDocument piece = TextPiece(std::u32string(1, c), symbolFont ? InSymbolFont(format) : format, ParagraphOf(m_sel.Min()));
  if (Edit(m_sel.Min(), m_sel.Max(), &piece, true, kTyping, nullptr)) m_insertion = format;
}

void RichEditor::Type(char32_t c) { TypeIn(c, false); }

void RichEditor::TypeSymbol(char32_t byte) { TypeIn(byte, true); }

bool RichEditor::DeleteBackward(bool word) {
  size_t start = m_sel.Min(), end = m_sel.Max();
  const bool caret = start == end;
  if (caret) {
    if (start == 0) return false;
    start = word ? PreviousWord(end) : end - 1;
  }
  // Only single-character deletes at a caret form groups; word and selection deletes are steps of
  // their own.
  const bool changed = Edit(start, end, nullptr, true, caret && !word ? kBackspaces : kNoGroup, nullptr);
  if (changed) TakeInsertionFormat();
  return changed;
}

bool RichEditor::DeleteForward(bool word) {
  size_t start = m_sel.Min(), end = m_sel.Max();
  const bool caret = start == end;
  if (caret) {
    if (end >= Length()) return false;
    end = word ? NextWord(start) : start + 1;
  }
  const bool changed = Edit(start, end, nullptr, true, caret && !word ? kDeletes : kNoGroup, nullptr);
  if (changed) TakeInsertionFormat();
  return changed;
}

// ---- Undo and redo ----

void RichEditor::Record(std::unique_ptr<Step> step) {
  // A new step makes the redo steps unfit. With a limit of 0 the step is dropped; past the limit,
  // the oldest steps are erased (101 steps with a limit of 100 lose the first).
  m_redo.clear();
  if (m_undoLimit == 0) return;
  m_undo.push_back(std::move(step));
  if (m_undo.size() > m_undoLimit) m_undo.erase(m_undo.begin(), m_undo.begin() + static_cast<std::ptrdiff_t>(m_undo.size() - m_undoLimit));
}

void RichEditor::Swap(Step& step) {
  auto& ps = m_doc.paragraphs;
  const auto from = ps.begin() + static_cast<std::ptrdiff_t>(step.first);
  // The current paragraphs are moved out and the stored ones moved in. The step then holds what
  // was replaced, so the same call undoes and redoes.
  std::vector<RichParagraph> current(std::make_move_iterator(from),
                                     std::make_move_iterator(from + static_cast<std::ptrdiff_t>(step.count)));
  const size_t restored = step.paras.size();
  const size_t common = std::min(step.count, restored);
  for (size_t i = 0; i < common; ++i) ps[step.first + i] = std::move(step.paras[i]);
  const auto at = ps.begin() + static_cast<std::ptrdiff_t>(step.first + common);
  // For example, a span of 3 current paragraphs restored to 1 overwrites the first and erases the
  // other 2.
  if (restored > step.count)
    ps.insert(at, std::make_move_iterator(step.paras.begin() + static_cast<std::ptrdiff_t>(common)),
              std::make_move_iterator(step.paras.end()));
  else
    ps.erase(at, at + static_cast<std::ptrdiff_t>(step.count - common));
  const size_t removed = step.count;
  step.paras = std::move(current);
  step.count = restored;
  Changed(step.first, removed, restored);
}

bool RichEditor::CanUndo() const { return !m_undo.empty(); }
bool RichEditor::CanRedo() const { return !m_redo.empty(); }

bool RichEditor::Undo() {
  if (m_undo.empty()) return false;
  std::unique_ptr<Step> step = std::move(m_undo.back());
  m_undo.pop_back();
  Swap(*step);
  // The selection is set after the swap, so it clamps to the restored text. This also ends any
  // typing group.
  SetSelection(step->before.anchor, step->before.active);
  m_redo.push_back(std::move(step));
  return true;
}

bool RichEditor::Redo() {
  if (m_redo.empty()) return false;
  std::unique_ptr<Step> step = std::move(m_redo.back());
  m_redo.pop_back();
  Swap(*step);
  SetSelection(step->after.anchor, step->after.active);
  m_undo.push_back(std::move(step));
  return true;
}

void RichEditor::ClearUndo() {
  m_undo.clear();
  m_redo.clear();
  m_group = kNoGroup;
}

void RichEditor::SetUndoLimit(size_t steps) {
  m_undoLimit = steps;
  // Lowering the limit drops the oldest undo steps at once; redo steps are left as they are.
  if (m_undo.size() > steps) m_undo.erase(m_undo.begin(), m_undo.begin() + static_cast<std::ptrdiff_t>(m_undo.size() - steps));
}

}  // namespace richedit
