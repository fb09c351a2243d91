#include "platform/plotvane/TextMetrics.h"

#include <cmath>

namespace plotvane {

namespace {

// Advance widths of the code page 1252 bytes 0x20 to 0xFF in Liberation Sans Regular, thousandths of the font
// size (unhinted); DEL and the bytes the code page leaves undefined have the width of a space.
constexpr short kAdvance[224] = {
     278,  278,  355,  556,  556,  889,  667,  191,  333,  333,  389,  584,  278,  333,  278,  278,  // 0x20
     556,  556,  556,  556,  556,  556,  556,  556,  556,  556,  278,  278,  584,  584,  584,  556,  // 0x30
    1015,  667,  667,  722,  722,  667,  611,  778,  722,  278,  500,  667,  556,  833,  722,  778,  // 0x40
     667,  778,  722,  667,  611,  722,  667,  944,  667,  667,  611,  278,  278,  278,  469,  556,  // 0x50
     333,  556,  556,  500,  556,  556,  278,  556,  556,  222,  222,  500,  222,  833,  556,  556,  // 0x60
     556,  556,  333,  500,  278,  556,  500,  722,  500,  500,  500,  334,  260,  334,  584,  278,  // 0x70
     556,  278,  222,  556,  333, 1000,  556,  556,  333, 1000,  667,  333, 1000,  278,  611,  278,  // 0x80
     278,  222,  222,  333,  333,  350,  556, 1000,  333, 1000,  500,  333,  944,  278,  500,  667,  // 0x90
     278,  333,  556,  556,  556,  556,  260,  556,  333,  737,  370,  556,  584,  333,  737,  552,  // 0xA0
     400,  549,  333,  333,  333,  576,  537,  278,  333,  333,  365,  556,  834,  834,  834,  611,  // 0xB0
     667,  667,  667,  667,  667,  667, 1000,  722,  667,  667,  667,  667,  278,  278,  278,  278,  // 0xC0
     722,  722,  778,  778,  778,  778,  778,  584,  778,  722,  722,  722,  722,  667,  667,  611,  // 0xD0
     556,  556,  556,  556,  556,  556,  889,  500,  556,  556,  556,  556,  278,  278,  278,  278,  // 0xE0
     556,  556,  556,  556,  556,  556,  556,  549,  611,  556,  556,  556,  556,  500,  556,  500,  // 0xF0
};

}  // namespace

double TextWidth(double height, std::string_view cp1252) {
  if (!std::isfinite(height) || height < 0) return 0;
  long units = 0;
  for (char c : cp1252) {
    unsigned char b = static_cast<unsigned char>(c);
    units += kAdvance[b < 0x20 ? 0 : b - 0x20];
  }
  return height * static_cast<double>(units) / 1000.0;
}

}  // namespace plotvane
