// Arbitrary bytes as a polygon for the triangulation: the first byte picks how the rest becomes coordinates
// (raw floats, or small integers in a plane: many repeated, collinear, touching and crossing points). Every
// result is whole triangles of the input's own points, at most n - 2 of them, none with an error. A small
// integer outline that a brute-force check finds simple must be covered exactly: the triangles' areas sum to
// its area.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <tuple>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/plotvane/Triangulation.h"

namespace {

using Pt = std::tuple<long, long>;

long Orient(Pt a, Pt b, Pt c) {
  return (std::get<0>(b) - std::get<0>(a)) * (std::get<1>(c) - std::get<1>(a)) -
         (std::get<1>(b) - std::get<1>(a)) * (std::get<0>(c) - std::get<0>(a));
}

bool OnSegment(Pt a, Pt b, Pt p) {
  return Orient(a, b, p) == 0 && std::min(std::get<0>(a), std::get<0>(b)) <= std::get<0>(p) &&
         std::get<0>(p) <= std::max(std::get<0>(a), std::get<0>(b)) &&
         std::min(std::get<1>(a), std::get<1>(b)) <= std::get<1>(p) &&
         std::get<1>(p) <= std::max(std::get<1>(a), std::get<1>(b));
}

bool SegmentsMeet(Pt a, Pt b, Pt c, Pt d) {
  const long o1 = Orient(a, b, c), o2 = Orient(a, b, d), o3 = Orient(c, d, a), o4 = Orient(c, d, b);
  if (((o1 > 0 && o2 < 0) || (o1 < 0 && o2 > 0)) && ((o3 > 0 && o4 < 0) || (o3 < 0 && o4 > 0))) return true;
  return OnSegment(a, b, c) || OnSegment(a, b, d) || OnSegment(c, d, a) || OnSegment(c, d, b);
}

// Distinct points, no three consecutive on one line, no edges meeting but neighbours at their shared point.
bool StrictlySimple(const std::vector<Pt>& p) {
  const size_t n = p.size();
  if (n < 3 || std::set<Pt>(p.begin(), p.end()).size() != n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (Orient(p[i], p[(i + 1) % n], p[(i + 2) % n]) == 0) return false;
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;
      if (SegmentsMeet(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t mode = data[0] % 3;
  ++data, --size;
  std::vector<float> xyz;
  std::vector<Pt> lattice;
  if (mode == 0) {
    xyz.resize(size / sizeof(float));
    if (!xyz.empty()) std::memcpy(xyz.data(), data, xyz.size() * sizeof(float));
  } else {
    // Two bytes a point on a 16 x 16 grid; mode 2 tilts the grid's plane (z = x + 2y, exact in floats).
    for (size_t i = 0; i + 1 < size; i += 2) {
      const long x = data[i] % 16, y = data[i + 1] % 16;
      lattice.emplace_back(x, y);
      xyz.insert(xyz.end(), {float(x), float(y), mode == 2 ? float(x + 2 * y) : 0.0f});
    }
  }
  const auto r = plotvane::TriangulatePolygon(xyz);
  const size_t n = xyz.size() / 3;
  FUZZ_CHECK(r.triangles.size() % 9 == 0);
  FUZZ_CHECK(r.error == plotvane::TriangulationError::None || r.triangles.empty());
  FUZZ_CHECK(r.triangles.empty() || r.triangles.size() / 9 + 2 <= n);
  std::set<std::tuple<uint32_t, uint32_t, uint32_t>> points;
  auto bits = [](float f) {
    uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
  };
  for (size_t i = 0; i < n; ++i) points.insert({bits(xyz[3 * i]), bits(xyz[3 * i + 1]), bits(xyz[3 * i + 2])});
  for (size_t i = 0; i < r.triangles.size() / 3; ++i)
    FUZZ_CHECK(points.count({bits(r.triangles[3 * i]), bits(r.triangles[3 * i + 1]), bits(r.triangles[3 * i + 2])}));

  if (mode != 0 && lattice.size() <= 64 && StrictlySimple(lattice)) {
    long area2 = 0;
    for (size_t i = 0; i < n; ++i) area2 += Orient({0, 0}, lattice[i], lattice[(i + 1) % n]);
    long sum2 = 0;
    for (size_t t = 0; t < r.triangles.size() / 9; ++t) {
      const float* c = &r.triangles[9 * t];
      const long o = Orient({long(c[0]), long(c[1])}, {long(c[3]), long(c[4])}, {long(c[6]), long(c[7])});
      FUZZ_CHECK(o != 0 && (o > 0) == (area2 > 0));  // no sliver, wound as the outline
      sum2 += o;
    }
    FUZZ_CHECK(sum2 == area2);
    FUZZ_CHECK(r.triangles.size() / 9 + 2 == n);
  }
  return 0;
}
