// Code pages of RTF text, shared by the reader and the writer: the code page a font's charset names, and the
// characters the bytes of a code page stand for (through the C library's converters; 1252 is the model's own).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace richedit::detail {

// The code page a font's \fcharset names: 1252 for ANSI (0), 10000 for the Macintosh charset (77), the
// Windows code pages of the others (437 for charset 254, 850 for OEM, 255); 0 for those that name none
// (the default charset 1, the symbol charset 2, any other), whose text reads in the document's code page.
int CharsetCodePage(int charset);

class CodePage;

// The code page text of a font of that charset reads in within a document of code page 1252, as the writer's
// profile is: its charset's (see CharsetCodePage), else 1252.
const CodePage* ProfileCodePage(int charset);

// A code page's characters. Bytes below 0x80 are ASCII in every code page read here. A double-byte code
// page has lead bytes, each of which takes the byte after it (its trail byte) into one character.
class CodePage {
 public:
  // The code page of that number: 1250-1258, 874, 437, 850, 852, 866, 10000 (Mac Roman), 932, 936, 949, 950,
  // 1361 (Johab); nullptr for any other and for one the converters lack. Built once, kept for the process.
  static const CodePage* Of(int number);

  int Number() const { return m_number; }
  bool DoubleByte() const { return m_doubleByte; }
  // The character of a byte that stands alone; 0 for a lead byte and for a byte the code page leaves
  // undefined.
  char32_t Single(unsigned char b) const { return m_single[b]; }
  bool Lead(unsigned char b) const { return m_lead[b]; }
  // Whether the byte is a trail byte of some lead byte.
  bool Trail(unsigned char b) const { return m_trail[b]; }
  // The character of a lead byte and a trail byte; 0 where the code page defines none.
  char32_t Pair(unsigned char lead, unsigned char trail) const {
    const int row = m_row[lead];
    return row < 0 ? 0 : m_pairs[static_cast<size_t>(row) * 256 + trail];
  }

  CodePage(int number, const char* converter);

 private:
  int m_number;
  bool m_read = true;  // false: the C library lacks its converter
  bool m_doubleByte = false;
  std::array<char32_t, 256> m_single{};
  std::array<bool, 256> m_lead{}, m_trail{};
  std::array<int16_t, 256> m_row{};  // a lead byte's row of m_pairs; -1 for other bytes
  std::vector<char32_t> m_pairs;     // 256 characters per lead byte
};

}  // namespace richedit::detail
