// The editing engine's inner parts shared by its source files: the paragraph index, the undo step and the
// character walk.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/richedit/RichEditor.h"

namespace richedit {

// The masked attributes of `format` into `target`; the mask of the attributes two formats share.
void ApplyCharFormat(RichCharFormat& target, const RichCharFormat& format, uint32_t mask);
uint32_t SameCharAttributes(const RichCharFormat& a, const RichCharFormat& b);
// The same for paragraph layouts (table marks are never part of it).
void ApplyParaFormat(RichParaFormat& target, const RichParaFormat& format, uint32_t mask);
uint32_t SameParaAttributes(const RichParaFormat& a, const RichParaFormat& b);

// Prefix sums of the paragraphs' spans (length plus one for the mark) in a Fenwick tree: a position's
// paragraph and a paragraph's start in logarithmic time, a length change likewise; a change of the number of
// paragraphs rebuilds it.
class RichEditor::Index {
 public:
  void Build(const std::vector<RichParagraph>& paras) {
    m_span.resize(paras.size());
    for (size_t i = 0; i < paras.size(); ++i) m_span[i] = paras[i].Length() + 1;
    Sum();
  }
  // The paragraphs [first, first + removed) became [first, first + inserted): the spans around them move
  // along without looking at their paragraphs.
  void Splice(const std::vector<RichParagraph>& paras, size_t first, size_t removed, size_t inserted) {
    const auto at = m_span.begin() + static_cast<std::ptrdiff_t>(first);
    if (inserted > removed)
      m_span.insert(at, inserted - removed, 0);
    else
      m_span.erase(at, at + static_cast<std::ptrdiff_t>(removed - inserted));
    for (size_t i = first; i < first + inserted; ++i) m_span[i] = paras[i].Length() + 1;
    Sum();
  }
  size_t Size() const { return m_span.size(); }
  // Characters and marks: every span but the last paragraph's has its mark.
  size_t Length() const { return m_total - 1; }
  void Set(size_t i, size_t length) {
    const size_t span = length + 1;
    const size_t diff = span - m_span[i];  // modular: a shorter span adds the complement
    if (diff == 0) return;
    m_span[i] = span;
    m_total += diff;
    for (size_t k = i + 1; k < m_tree.size(); k += k & (~k + 1)) m_tree[k] += diff;
  }
  // The position of paragraph i's first character.
  size_t Start(size_t i) const {
    size_t s = 0;
    for (size_t k = i; k > 0; k -= k & (~k + 1)) s += m_tree[k];
    return s;
  }
  // The last paragraph whose start is at or before pos.
  size_t Find(size_t pos) const {
    size_t k = 0;
    for (size_t step = m_top; step > 0; step >>= 1) {
      if (k + step < m_tree.size() && m_tree[k + step] <= pos) {
        k += step;
        pos -= m_tree[k];
      }
    }
    return k < m_span.size() ? k : m_span.size() - 1;
  }

 private:
  // The tree from the spans, in linear time.
  void Sum() {
    const size_t n = m_span.size();
    m_tree.assign(n + 1, 0);
    m_total = 0;
    for (size_t i = 0; i < n; ++i) {
      m_total += m_span[i];
      m_tree[i + 1] += m_span[i];
      const size_t up = (i + 1) + ((i + 1) & (~(i + 1) + 1));
      if (up <= n) m_tree[up] += m_tree[i + 1];
    }
    m_top = 1;
    while (m_top * 2 <= n) m_top *= 2;
  }

  std::vector<size_t> m_span;
  std::vector<size_t> m_tree;
  size_t m_total = 0;
  size_t m_top = 1;
};

// One undo step: `paras` are what the paragraphs [first, first + count) of the document were before the step
// (after undoing, what they were after it); undoing and redoing trade the two.
struct RichEditor::Step {
  size_t first = 0;
  size_t count = 0;
  std::vector<RichParagraph> paras;
  RichSelection before, after;
  Group group = kNoGroup;
};

// Calls f(c, format) for each character of [start, end): marks as '\r' with a null format.
template <class F>
void RichEditor::Walk(size_t start, size_t end, F&& f) const {
  if (start >= end) return;
  size_t para, offset;
  Locate(start, para, offset);
  size_t pos = start;
  for (size_t p = para; p < m_doc.paragraphs.size() && pos < end; ++p) {
    const RichParagraph& par = m_doc.paragraphs[p];
    size_t at = 0;  // offset of the run in the paragraph
    for (const RichRun& r : par.runs) {
      const size_t n = r.text.size();
      if (at + n > offset && pos < end) {
        for (size_t i = offset > at ? offset - at : 0; i < n && pos < end; ++i, ++pos) f(r.text[i], &r.format);
      }
      at += n;
    }
    if (pos < end && p + 1 < m_doc.paragraphs.size()) {
      f(U'\r', static_cast<const RichCharFormat*>(nullptr));
      ++pos;
    }
    offset = 0;
  }
}

}  // namespace richedit
