#include "tests/support/ImageHeaders.h"

namespace quvotest {

namespace {

void Be32(std::string& s, unsigned v) {
  s += char(v >> 24);
  s += char(v >> 16);
  s += char(v >> 8);
  s += char(v);
}

void Le32(std::string& s, int v) {
  const unsigned u = static_cast<unsigned>(v);
  s += char(u);
  s += char(u >> 8);
  s += char(u >> 16);
  s += char(u >> 24);
}

}  // namespace

std::string MakePngHeader(unsigned width, unsigned height, unsigned pixelsPerMetre) {
  std::string s("\x89PNG\r\n\x1a\n", 8);
  Be32(s, 13);
  s += "IHDR";
  Be32(s, width);
  Be32(s, height);
  s += std::string("\x08\x02\x00\x00\x00", 5);
  Be32(s, 0);  // CRC (not checked)
  if (pixelsPerMetre) {
    Be32(s, 9);
    s += "pHYs";
    Be32(s, pixelsPerMetre);
    Be32(s, pixelsPerMetre);
    s += '\x01';
    Be32(s, 0);
  }
  Be32(s, 0);
  s += "IEND";
  Be32(s, 0);
  return s;
}

std::string MakeEmfHeader(int w, int h) {
  std::string s;
  Le32(s, 1);    // EMR_HEADER
  Le32(s, 108);  // record size
  for (int v : {0, 0, 100, 100}) Le32(s, v);  // bounds (pixels)
  for (int v : {0, 0, w, h}) Le32(s, v);      // frame (0.01 mm)
  Le32(s, 0x464D4520);                        // " EMF"
  while (s.size() < 108) s += '\0';
  return s;
}

}  // namespace quvotest
