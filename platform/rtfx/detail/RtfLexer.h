// The tokens of an RTF text, for readers that walk it without building a document.
#pragma once

#include <cstddef>
#include <string_view>

namespace rtfx {

struct RtfToken {
  enum Type { kEnd, kOpen, kClose, kWord, kSymbol, kHex, kText };
  Type type = kEnd;
  size_t begin = 0, end = 0;  // the token's bytes; a word includes its delimiting blank and, for "\bin", its data
  std::string_view word;      // kWord: the letters
  bool hasParam = false;      // kWord: a number follows the letters
  long param = 0;
  size_t paramBegin = 0, paramEnd = 0;  // kWord with a number: its digits (with the sign)
  unsigned char hex = 0;      // kHex: the byte
};

class RtfLexer {
 public:
  explicit RtfLexer(std::string_view rtf, size_t from = 0) : m_rtf(rtf), m_at(from) {}
  // The next token; kEnd at the end of the text.
  RtfToken Next();
  size_t Position() const { return m_at; }

 private:
  std::string_view m_rtf;
  size_t m_at;
};

// Offset just behind the group that opens at `open` (a "{"), or the text's size when it is not closed.
size_t GroupEnd(std::string_view rtf, size_t open);

// The first control word of the group that opens at `open`, passing over "\*"; empty when the group starts
// otherwise.
std::string_view GroupKeyword(std::string_view rtf, size_t open);

}  // namespace rtfx
