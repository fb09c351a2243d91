// Little-endian words appended to and read from byte strings, for the picture file writers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace plotvane::detail {

inline void Put16(std::string& out, uint16_t v) {
  const char b[2] = {char(v & 0xFF), char((v >> 8) & 0xFF)};
  out.append(b, 2);
}

inline void Put32(std::string& out, uint32_t v) {
  const char b[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char((v >> 24) & 0xFF)};
  out.append(b, 4);
}

// The word at `at`; the caller makes sure the four bytes are there.
inline uint32_t Get32(std::string_view bytes, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(bytes[at + size_t(i)]);
  return v;
}

}  // namespace plotvane::detail
