// Pictures of sketches: pixels of a rendered image by colour, and the PNG and SVG files a picture test keeps
// as artifacts (the SVG read back by an XML reader where one is installed).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/plotvane/Render2D.h"
#include "platform/plotvane/RenderFiles.h"
#include "tests/sketch/SketchTestSupport.h"
#include "tests/support/Programs.h"

namespace sketchtest {

// Pixels are 0x00RRGGBB; colours of the graphs 0x00BBGGRR.
struct Rgb {
  int r, g, b;
};
inline Rgb FromPixel(uint32_t p) { return {int(p >> 16 & 0xFF), int(p >> 8 & 0xFF), int(p & 0xFF)}; }
inline Rgb FromColour(int c) { return {c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF}; }
inline bool Near(Rgb a, Rgb b, int tolerance = 40) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

struct Image {
  int w = 0, h = 0;
  std::vector<uint32_t> pixels;
  // Pixels of the device box [x1, x2) x [y1, y2) that satisfy the test.
  int Count(int x1, int y1, int x2, int y2, const std::function<bool(Rgb)>& test) const {
    int n = 0;
    for (int y = std::max(0, y1); y < std::min(h, y2); ++y) {
      for (int x = std::max(0, x1); x < std::min(w, x2); ++x) n += test(FromPixel(pixels[size_t(y) * w + x]));
    }
    return n;
  }
  int Count(const std::function<bool(Rgb)>& test) const { return Count(0, 0, w, h, test); }
};

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PNG file, and an SVG file that writes every one of the texts.
inline void ExpectPngAndSvg(const std::string& png, const std::string& svg, const std::vector<std::string>& texts) {
  const std::string p = ReadAll(png);
  ASSERT_GT(p.size(), 8u) << png;
  EXPECT_EQ(std::string("\x89PNG\r\n\x1a\n", 8), p.substr(0, 8)) << png;
  const std::string s = ReadAll(svg);
  EXPECT_NE(std::string::npos, s.find("<svg")) << svg;
  EXPECT_NE(std::string::npos, s.find("</svg>")) << svg;
  for (const std::string& t : texts) EXPECT_NE(std::string::npos, s.find(">" + t + "<")) << t;
}

// The SVG passes an XML reader (xmllint, run from an argument vector); skipped where it is not installed.
inline void ExpectWellFormedSvg(const std::string& svg) {
  const std::string xmllint = quvotest::FindProgram("xmllint");
  if (xmllint.empty()) {
    if (quvotest::ToolsRequired()) ADD_FAILURE() << "xmllint is not installed";
    return;
  }
  const std::string log = svg + ".lint.txt";
  EXPECT_EQ(0, quvotest::RunProgram({xmllint, "--noout", svg}, log, log, 60)) << ReadAll(log);
}

// A world box of a picture that must show so many pixels near a colour (0: none at all).
struct Region {
  const char* what;
  double x1, y1, x2, y2;
  int colour;
  int atLeast;
};

// Pictures of the 2D graph at 960 x 480, kept in the artifacts folder.
class PictureTest : public SketchTest {
 protected:
  static constexpr int kW = 960, kH = 480;
  PictureTest() { g2.SetClientSize(kW, kH); }

  // World (0, 0)-(48, 24) with text of 3 % of its height.
  void World() {
    painter.InitWindow(&g2, 0, 0, 48, 24, 3, nullptr, true, false);
    painter.SetPen(&g2, 0, 0);
  }

  // Saves name.png and name.svg, checks the files and the texts, then the regions' pixels.
  void Check(const std::string& name, const std::vector<std::string>& texts, const std::vector<Region>& regions) {
    const std::string dir = SKETCH_ARTIFACT_DIR;
    const std::string png = dir + "/" + name + ".png", svg = dir + "/" + name + ".svg";
    ASSERT_TRUE(plotvane::SavePng(g2.Model(), kW, kH, png));
    ASSERT_TRUE(plotvane::SaveSvg(g2.Model(), kW, kH, svg));
    ExpectPngAndSvg(png, svg, texts);
    ExpectWellFormedSvg(svg);
    const Image image{kW, kH, plotvane::RenderImage(g2.Model(), kW, kH)};
    ASSERT_EQ(size_t(kW) * kH, image.pixels.size());
    const plotvane::WorldToDevice map = plotvane::MappingOf(g2.Model(), kW, kH);
    for (const Region& r : regions) {
      const plotvane::PointD a = map.ToDevice(r.x1, r.y2), b = map.ToDevice(r.x2, r.y1);
      const int n = image.Count(int(a.x), int(a.y), int(b.x), int(b.y),
                                [&](Rgb p) { return Near(p, FromColour(r.colour), 30); });
      if (r.atLeast > 0)
        EXPECT_GE(n, r.atLeast) << name << ": " << r.what;
      else
        EXPECT_EQ(0, n) << name << ": " << r.what;
    }
  }
};

}  // namespace sketchtest
