// The editing engine's words and find.
#include <algorithm>

#include "platform/richedit/RichEditor.h"
#include "platform/richedit/detail/RichEditorParts.h"

namespace richedit {

namespace {

// Spaces that word moves skip.
bool IsBlank(char32_t c) { return c == U' ' || c == U'\t' || c == 0xA0 || c == 0x0B; }

// Lower case for the letters of code page 1252 and Greek (the symbol font's letters are ASCII already).
char32_t Fold(char32_t c) {
  // ASCII capitals move up by 32, so 'A' (0x41) becomes 'a' (0x61). Everything else below 0xC0 is
  // returned unchanged.
  if (c >= U'A' && c <= U'Z') return c + 32;
  if (c < 0xC0) return c;
  // Codes 0xC0 through 0xDE shift up by 32, except 0xD7, which stays as it is. For example, 0xC9
  // becomes 0xE9.
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  // A few capitals above 0xFF have partners that are not 32 away, so each one is listed here.
  switch (c) {
    case 0x160: return 0x161;
    case 0x152: return 0x153;
    case 0x17D: return 0x17E;
    case 0x178: return 0xFF;
    default: break;
  }
  // The 0x391–0x3A9 block shifts by 32, skipping 0x3A2. So 0x391 becomes 0x3B1.
  if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return c + 32;
  return c;
}

}  // namespace

// Classifies by code range. Word characters are ASCII letters, digits and underscore; three listed
// codes in 0x80–0xBF; and all of 0xC0–0xFF except two. Above 0xFF, every code up to 0x10FFFF
// counts except 0x2000–0x2BFF, 0x3000, 0xE000–0xF8FF and 0xFFF0–0xFFFF.
bool RichEditor::IsWordChar(char32_t c) {
  if (c < 0x80) return (c >= U'0' && c <= U'9') || (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || c == U'_';
  if (c < 0xC0) return c == 0xAA || c == 0xB5 || c == 0xBA;
  if (c <= 0xFF) return c != 0xD7 && c != 0xF7;
  if (c >= 0x2000 && c <= 0x2BFF) return false;
  if (c == 0x3000 || (c >= 0xE000 && c <= 0xF8FF) || (c >= 0xFFF0 && c <= 0xFFFF)) return false;
  return c <= 0x10FFFF;
}

// Only the text of pos's own paragraph up to pos is read, so the walk back never crosses a mark. A
// pos not preceded by a word character returns itself.
size_t RichEditor::WordStart(size_t pos) const {
  size_t para, offset;
  Locate(pos, para, offset);
  const size_t start = m_index->Start(para);
  const std::u32string t = Chars(start, start + offset);
  while (offset > 0 && IsWordChar(t[offset - 1])) --offset;
  return start + offset;
}

// Reads the whole paragraph and advances over word characters, stopping at the paragraph's end.
size_t RichEditor::WordEnd(size_t pos) const {
  size_t para, offset;
  Locate(pos, para, offset);
  const size_t start = m_index->Start(para);
  const std::u32string t = Chars(start, start + m_doc.paragraphs[para].Length());
  while (offset < t.size() && IsWordChar(t[offset])) ++offset;
  return start + offset;
}

// Skips one run of word characters, or of punctuation (neither word nor blank), then any blanks.
// In "ab, cd", starting at 0 gives 2, and starting at 2 gives 4.
size_t RichEditor::NextWord(size_t pos) const {
  const size_t len = Length();
  // At or past the end, the length is returned, so the result never lies beyond the document.
  if (pos >= len) return len;
  size_t para, offset;
  Locate(pos, para, offset);
  const size_t start = m_index->Start(para);
  const std::u32string t = Chars(start, start + m_doc.paragraphs[para].Length());
  const size_t n = t.size();
  if (offset == n) return pos + 1;  // the mark
  if (IsWordChar(t[offset])) {
    while (offset < n && IsWordChar(t[offset])) ++offset;
  } else if (!IsBlank(t[offset])) {
    while (offset < n && !IsWordChar(t[offset]) && !IsBlank(t[offset])) ++offset;
  }
  while (offset < n && IsBlank(t[offset])) ++offset;
  return start + offset;
}

// Reverse of NextWord: first blanks, then one run of word characters or of punctuation. In "ab,
// cd", starting at 6 gives 4, and starting at 4 gives 2.
size_t RichEditor::PreviousWord(size_t pos) const {
  pos = std::min(pos, Length());
  if (pos == 0) return 0;
  size_t para, offset;
  Locate(pos, para, offset);
  // At a paragraph's start, one step back lands on the previous paragraph's end.
  if (offset == 0) return pos - 1;  // the previous paragraph's mark
  const size_t start = m_index->Start(para);
  const std::u32string t = Chars(start, start + offset);
  while (offset > 0 && IsBlank(t[offset - 1])) --offset;
  if (offset > 0 && IsWordChar(t[offset - 1])) {
    while (offset > 0 && IsWordChar(t[offset - 1])) --offset;
  } else {
    while (offset > 0 && !IsWordChar(t[offset - 1]) && !IsBlank(t[offset - 1])) --offset;
  }
  return start + offset;
}

// Looks for what within [start, end). Forward search returns the first acceptable hit; backward
// search returns the last one. Without matchCase, both pattern and text go through Fold, so only
// the letters Fold knows match across case.
std::optional<RichRange> RichEditor::Find(const std::u32string& what, size_t start, size_t end,
                                          const RichFindOptions& options) const {
  end = std::min(end, Length());
  start = std::min(start, end);
  if (what.empty() || end - start < what.size()) return std::nullopt;
  std::u32string pattern = what;
  if (!options.matchCase) std::transform(pattern.begin(), pattern.end(), pattern.begin(), Fold);
  const size_t m = pattern.size();
  // A hit is whole when the characters around it, inside the text or outside the range, are no word characters.
  auto whole = [&](size_t hitStart) {
    if (!options.wholeWord) return true;
    if (hitStart > 0 && IsWordChar(CharAt(hitStart - 1))) return false;
    return hitStart + m >= Length() || !IsWordChar(CharAt(hitStart + m));
  };
  // In backward mode each accepted hit overwrites this one, so the last hit in the range wins.
  std::optional<RichRange> found;
  // The text a paragraph at a time, with the pattern's length less one kept from before, so that a hit
  // across a mark is seen.
  std::u32string buffer;
  size_t bufferStart = start;
  size_t pos = start;
  while (pos < end) {
    const size_t para = ParagraphOf(pos);
    // Each round consumes pos's paragraph through one past ParagraphEnd, clipped to end, and the
    // next round starts at stop.
    const size_t stop = std::min(end, ParagraphEnd(para) + 1);
    Walk(pos, stop, [&](char32_t c, const RichCharFormat*) { buffer.push_back(options.matchCase ? c : Fold(c)); });
    pos = stop;
    // Searching again from at + 1 finds overlapping hits: "aa" in "aaa" is found at 0 and at 1.
    // The kept tail has only m - 1 characters, so a hit is never reported twice.
    for (size_t at = buffer.find(pattern); at != std::u32string::npos; at = buffer.find(pattern, at + 1)) {
      if (!whole(bufferStart + at)) continue;
      found = RichRange{bufferStart + at, bufferStart + at + m};
      if (!options.backward) return found;
    }
    // Keeps only the last m - 1 characters. For m = 3 and a buffer of 10, the first 8 are dropped
    // and bufferStart moves by 8, so buffer offsets stay document positions.
    if (buffer.size() >= m) {
      const size_t drop = buffer.size() - (m - 1);
      buffer.erase(0, drop);
      bufferStart += drop;
    }
  }
  return found;
}

}  // namespace richedit
