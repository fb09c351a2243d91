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
    span_.resize(paras.size());
    for (size_t i = 0; i < paras.size(); ++i) span_[i] = paras[i].Length() + 1;
    Sum();
  }
  // The paragraphs [first, first + removed) became [first, first + inserted): the spans around them move
  // along without looking at their paragraphs.
  void Splice(const std::vector<RichParagraph>& paras, size_t first, size_t removed, size_t inserted) {
    const auto at = span_.begin() + static_cast<std::ptrdiff_t>(first);
    if (inserted > removed)
      span_.insert(at, inserted - removed, 0);
    else
      span_.erase(at, at + static_cast<std::ptrdiff_t>(removed - inserted));
    for (size_t i = first; i < first + inserted; ++i) span_[i] = paras[i].Length() + 1;
    Sum();
  }
  size_t Size() const { return span_.size(); }
  // Characters and marks: every span but the last paragraph's has its mark.
  size_t Length() const { return total_ - 1; }
  void Set(size_t i, size_t length) {
    const size_t span = length + 1;
    const size_t diff = span - span_[i];  // modular: a shorter span adds the complement
    if (diff == 0) return;
    span_[i] = span;
    total_ += diff;
    for (size_t k = i + 1; k < tree_.size(); k += k & (~k + 1)) tree_[k] += diff;
  }
  // The position of paragraph i's first character.
  size_t Start(size_t i) const {
    size_t s = 0;
    for (size_t k = i; k > 0; k -= k & (~k + 1)) s += tree_[k];
    return s;
  }
  // The last paragraph whose start is at or before pos.
  size_t Find(size_t pos) const {
    size_t k = 0;
    for (size_t step = top_; step > 0; step >>= 1) {
      if (k + step < tree_.size() && tree_[k + step] <= pos) {
        k += step;
        pos -= tree_[k];
      }
    }
    return k < span_.size() ? k : span_.size() - 1;
  }

 private:
  // The tree from the spans, in linear time.
  void Sum() {
    const size_t n = span_.size();
    tree_.assign(n + 1, 0);
    total_ = 0;
    for (size_t i = 0; i < n; ++i) {
      total_ += span_[i];
      tree_[i + 1] += span_[i];
      const size_t up = (i + 1) + ((i + 1) & (~(i + 1) + 1));
      if (up <= n) tree_[up] += tree_[i + 1];
    }
    top_ = 1;
    while (top_ * 2 <= n) top_ *= 2;
  }

  std::vector<size_t> span_;
  std::vector<size_t> tree_;
  size_t total_ = 0;
  size_t top_ = 1;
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
  for (size_t p = para; p < doc_.paragraphs.size() && pos < end; ++p) {
    const RichParagraph& par = doc_.paragraphs[p];
    size_t at = 0;  // offset of the run in the paragraph
    for (const RichRun& r : par.runs) {
      const size_t n = r.text.size();
      if (at + n > offset && pos < end) {
        for (size_t i = offset > at ? offset - at : 0; i < n && pos < end; ++i, ++pos) f(r.text[i], &r.format);
      }
      at += n;
    }
    if (pos < end && p + 1 < doc_.paragraphs.size()) {
      f(U'\r', static_cast<const RichCharFormat*>(nullptr));
      ++pos;
    }
    offset = 0;
  }
}

}  // namespace richedit
