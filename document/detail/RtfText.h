// Text helpers of the formula engine shared by its files: bracketed parts and error marks, escapes, number
// texts and the document text of a buffer (the plain-text walk itself is in RtfWalk.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "document/RtfChunkBuffer.h"
#include "document/detail/RtfWalk.h"
#include "platform/mfc/CString.h"

namespace rtfengine {

inline std::string_view View(const CString& text) { return std::string_view(text.str()); }

// The document text of a buffer: block 0 without its terminating NUL (empty without a block).
std::string_view DocumentText(const CRtfChunkBuffer& buffer);

// Whether the backslash at `pos` is escaped, that is preceded by an odd number of backslashes.
inline bool IsEscaped(std::string_view text, size_t pos) {
  size_t count = 0;
  while (pos > count && text[pos - count - 1] == '\\') ++count;
  return (count & 1) != 0;
}

// A bracketed part of a formula's RTF as the engine reads it: "[" outside control words through the "]"
// that ends it (through the end of the text when none does), or an error mark that a calculation wrote:
// "[(" outside control words and bracketed parts, a message as EscapeMarkText writes it, and ")]".
struct BracketPart {
  size_t open;  // offset of the "["
  size_t end;   // offset behind the part
  bool errorMark;
};

// Whether the text can be the message of an error mark: no control character, "[" or "]", and every
// backslash the start of an escape that EscapeMarkText writes ("\\\\", "\\{", "\\}", "\\uN?", "\\tab ",
// "\\line ") or "\\'hh". Letters beyond ASCII, "*" and "$" are allowed: marks of older calculations hold them
// as they are.
bool IsMarkMessage(std::string_view text);

// The end of the error mark whose "[" stands at `at` (behind its ")]"), 0 when none begins there. A walk
// passes over a mark as a whole: read by the plain-text rules, an escape in its message ("\'b7')]") would
// run on over its end.
inline size_t ErrorMarkEnd(std::string_view text, size_t at) {
  if (at + 1 >= text.size() || text[at + 1] != '(') return 0;
  const size_t close = text.find(")]", at + 2);
  if (close == std::string_view::npos || !IsMarkMessage(text.substr(at + 2, close - at - 2))) return 0;
  return close + 2;
}

// Calls part(BracketPart) for every bracketed part of the text, in text order.
template <class Part>
void WalkBracketParts(std::string_view text, Part&& part) {
  struct Parts : PlainTextVisitor {
    std::string_view text;
    Part& part;
    Parts(std::string_view t, Part& p) : text(t), part(p) {}
    size_t Open(size_t at) {
      const size_t end = ErrorMarkEnd(text, at);
      if (end != 0) part(BracketPart{at, end, true});
      return end;
    }
    void Bracket(size_t open, size_t end) { part(BracketPart{open, end, false}); }
  } parts(text, part);
  WalkRtfText(text, parts);
}

// What of a text decides how the scan reads the document behind it: the font switches ("\f" and digits,
// the backslash not escaped) and the summation markers ("/*S+*/", "/*S-*/", each kind counted without
// overlap), in text order. Text that replaces a part of a formula keeps them, so that the Symbol runs and
// summation ranges of the document stay as they were.
struct ScanStateWords {
  std::vector<std::string_view> fontSwitches;
  std::vector<std::string_view> sumMarkers;
};
ScanStateWords FindScanStateWords(std::string_view text);

// The first error mark of the text at or behind `from`; false when there is none.
bool FindErrorMark(std::string_view text, size_t from, BracketPart& mark);

// Replaces every occurrence of the control word `word` (beginning with a backslash) whose backslash is not
// escaped; returns the count.
int ReplaceControlWord(CString& text, std::string_view word, std::string_view replacement);

// A text put into the RTF inside a mark (a message, a script's text result): RTF-escaped, its characters
// beyond ASCII as InAnyFont writes them, and the characters that the engine reads in a formula's text ("[",
// "]", "*", "$") or in a header table (";") written as hexadecimal escapes, so that the mark cannot end early,
// open a summation range, hold a placeholder or add an entry to a table that a formula run stands in.
CString EscapeMarkText(const CString& text);

// RTF that the calculation writes (its marks' words, their format texts): each byte beyond ASCII as the
// character "\uN?" of its code page 1252 character, which reads as itself whatever code page the run's font has
// (written as "\'fc" or as the byte, "ü" is "ü" only in a font of code page 1252, "ь" in a Cyrillic one). The
// rest stays as it is.
CString InAnyFont(std::string_view rtf);

// A number as it goes back into a formula: positional notation without exponent, the shortest text that
// reads back to the same double.
CString FormulaNumberText(double value);

// The whole part of a value as a long (clamped to the range of long; 0 for NaN).
long WholePart(double value);

}  // namespace rtfengine
