// Properties over many random inputs (fixed seeds).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "geometry/Kreisbogen.h"
#include "geometry/Matrix.h"
#include "geometry/NumHelpers.h"
#include "geometry/Polygon.h"
#include "geometry/Vieleck.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::PunktNear;

namespace {

// Wraps one seeded Mersenne Twister, so every run of a test draws the same sequence; all helpers
// share this engine.
class Random {
 public:
  explicit Random(unsigned seed) : m_engine(seed) {}
  // A new distribution on each call, uniform over [lo, hi).
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(m_engine); }
  // Each component is uniform in [−range, range).
  CTebPunkt Punkt(double range) { return CTebPunkt(Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)); }
  // A plane whose spanning vectors are neither short nor nearly parallel.
  CTebEbene Plane(double range) {
    // Redraws until both spanning vectors are at least 0.2 long and the sine of their angle,
    // |u×v|/(|u||v|), is at least 0.1. Two unit vectors 5° apart (sine about 0.087) are rejected.
    for (;;) {
      const CTebPunkt o = Punkt(range);
      const CTebPunkt u = Punkt(1);
      const CTebPunkt v = Punkt(1);
      if (u.Length() < 0.2 || v.Length() < 0.2 || u.Cross(v).Length() < 0.1 * u.Length() * v.Length()) continue;
      return CTebEbene(CTebVektor(o), CTebVektor(u), CTebVektor(v));
    }
  }
  // Translation and rotation only, with no scaling, so distances and areas keep their values.
  CTebMatrix RigidMotion(double range) {
    CTebMatrix m;
    m.Translate(Punkt(range));
    m.Rotate(Uniform(-3, 3), Uniform(-3, 3), Uniform(-3, 3));
    return m;
  }
  // A star-shaped outline around the origin: n ≥ 5 radii at increasing angles, gaps below π, so the origin
  // lies inside.
  std::vector<std::pair<double, double>> Star(int n) {
    std::vector<std::pair<double, double>> pts;
    for (int i = 0; i < n; ++i) {
      // Point i lies between 0.1 and 0.9 of the way through the i-th of n equal angular slots.
      // Neighbouring angles are therefore at most 1.8 slots apart, including the wrap from last to
      // first. For n = 5 that is 0.72π, below π, so the origin stays inside.
      const double a = (i + Uniform(0.1, 0.9)) * kGeoTwoPi / n;
      const double r = Uniform(1, 10);
      pts.emplace_back(r * std::cos(a), r * std::sin(a));
    }
    return pts;
  }
  std::mt19937& Engine() { return m_engine; }

 private:
  std::mt19937 m_engine;
};

// Splits the pairs into separate x and y arrays, as the constructor takes, with coordinates local
// to the plane.
CTebVieleck FromLocal(const CTebEbene& plane, const std::vector<std::pair<double, double>>& pts) {
  std::vector<double> xs;
  std::vector<double> ys;
  for (const auto& p : pts) {
    xs.push_back(p.first);
    ys.push_back(p.second);
  }
  return CTebVieleck(plane, xs.data(), ys.data(), static_cast<int>(pts.size()));
}

// Round trips for the plane mapping, rigid and mirrored scaled matrices, and rotation inside a
// plane. The scaled case uses the looser 1e-8 because factors reach 10. The negative z factor
// mirrors the space, and the matrix must still invert.
TEST(Properties, TransformsFollowedByTheirInversesGiveTheInput) {
  Random rnd(12345);
  for (int i = 0; i < 2000; ++i) {
    const CTebEbene plane = rnd.Plane(100);
    const CTebPunkt p = rnd.Punkt(100);
    CTebPunkt local;
    CTebPunkt back;
    ASSERT_EQ(plane.ToLocal(p, local), 1);
    ASSERT_EQ(plane.ToGlobal(local, back), 1);
    ASSERT_TRUE(PunktNear(back, p, 1e-9)) << i;

    const CTebMatrix m = rnd.RigidMotion(50);
    CTebMatrix inverse;
    ASSERT_EQ(m.Invert(inverse), 1);
    ASSERT_TRUE(PunktNear(inverse.Transform(m.Transform(p)), p, 1e-9)) << i;

    CTebMatrix scaled(m);
    scaled.Scale(rnd.Uniform(0.1, 10), rnd.Uniform(0.1, 10), rnd.Uniform(-10, -0.1));
    ASSERT_EQ(scaled.Invert(inverse), 1);
    ASSERT_TRUE(PunktNear(inverse.Transform(scaled.Transform(p)), p, 1e-8)) << i;

    const double a = rnd.Uniform(-7, 7);
    CTebVektor d(rnd.Punkt(5));
    const CTebVektor original(d);
    d.RotateIn(a, plane);
    ASSERT_NEAR(d.Length(), original.Length(), 1e-9);
    d.RotateIn(-a, plane);
    ASSERT_TRUE(PunktNear(d, original, 1e-9)) << i;

    CTebEbene moved(plane);
    const CTebPunkt shift = rnd.Punkt(10);
    const double ax = rnd.Uniform(-3, 3);
    const double ay = rnd.Uniform(-3, 3);
    const double az = rnd.Uniform(-3, 3);
    // RotateEbene(ax, ay, az) is undone by single-axis rotations in the order x, y, z, and the
    // shift by its componentwise negation. Origin and both spanning vectors must come back.
    moved.RotateEbene(ax, ay, az);
    moved.TranslateEbene(shift);
    moved.TranslateEbene(-shift.x, -shift.y, -shift.z);
    moved.RotateEbene(-ax, 0, 0);
    moved.RotateEbene(0, -ay, 0);
    moved.RotateEbene(0, 0, -az);
    ASSERT_TRUE(PunktNear(moved.origin, plane.origin, 1e-9)) << i;
    ASSERT_TRUE(PunktNear(moved.u, plane.u, 1e-9)) << i;
    ASSERT_TRUE(PunktNear(moved.v, plane.v, 1e-9)) << i;

    const double angle = rnd.Uniform(-20, 20);
    // NormaliseAngle must land in [0, 2π) and differ from the input by a whole number of turns,
    // which the remainder checks.
    const double n = NormaliseAngle(angle);
    ASSERT_GE(n, 0);
    ASSERT_LT(n, kGeoTwoPi);
    ASSERT_NEAR(std::remainder(n - angle, kGeoTwoPi), 0, 1e-12);
  }
}

// Checks that computed intersections lie on both objects. The counters confirm that the guarded
// branches ran often enough to mean something.
TEST(Properties, IntersectionsLieOnBothObjects) {
  Random rnd(777);
  int lines = 0;
  int circles = 0;
  for (int i = 0; i < 2000; ++i) {
    const CTebEbene plane = rnd.Plane(50);
    // Two lines in the plane.
    const CTebGerade a(plane.PointAt(rnd.Uniform(-5, 5), rnd.Uniform(-5, 5)),
                       plane.PointAt(rnd.Uniform(-5, 5), rnd.Uniform(-5, 5)));
    const CTebGerade b(plane.PointAt(rnd.Uniform(-5, 5), rnd.Uniform(-5, 5)),
                       plane.PointAt(rnd.Uniform(-5, 5), rnd.Uniform(-5, 5)));
    CTebPunkt p;
    double angle = 0;
    // Near-parallel pairs (sine at most 0.05) are skipped because their intersection is
    // ill-conditioned. The point must also lie in the plane.
    if (a.AngleTo(b, angle) && std::sin(angle) > 0.05 && a.Intersect(b, p)) {
      double t = 0;
      ASSERT_EQ(a.OnLine(p, t, 0), 1) << i;
      ASSERT_EQ(b.OnLine(p, t, 0), 1) << i;
      double u = 0;
      double v = 0;
      ASSERT_EQ(plane.GetUV(p, u, v), 1) << i;
      ++lines;
    }
    // A line through the plane.
    const CTebGerade through(rnd.Punkt(50), rnd.Punkt(50));
    // The pierce point must lie on the line and have a signed distance to the plane below 1e-6.
    if (plane.PiercePoint(through, p)) {
      double t = 0;
      double dist = 1;
      ASSERT_EQ(through.OnLine(p, t, 0), 1) << i;
      ASSERT_EQ(plane.SignedDist(p, dist), 1);
      ASSERT_NEAR(dist, 0, 1e-6) << i;
    }
    // A line and a circle, two circles.
    const double r1 = rnd.Uniform(0.5, 5);
    const CTebKreisbogen c1(plane, r1, rnd.Uniform(0, 7), 0);
    CTebPunkt out[2];
    // n is the number of intersection points written into out; each must lie on the line and on
    // the circle.
    const int n = c1.CircleLine(a, out);
    for (int k = 0; k < n; ++k) {
      double t = 0;
      double at = 0;
      ASSERT_EQ(a.OnLine(out[k], t, 0), 1) << i;
      ASSERT_EQ(c1.IsOnBoundary(out[k], &at, 0), 1) << i;
    }
    CTebEbene shifted(plane);
    const CTebPunkt centre = plane.PointAt(rnd.Uniform(-3, 3), rnd.Uniform(-3, 3));
    // A copy of the plane whose origin is moved to a point inside it, with the same u and v, so c2
    // is a circle coplanar with c1 but centred elsewhere.
    shifted.SetOriginUV(centre, plane.u, plane.v);
    const CTebKreisbogen c2(shifted, rnd.Uniform(0.5, 5), 0, 0);
    const int m = c1.CircleCircle(c2, out);
    for (int k = 0; k < m; ++k) {
      double at = 0;
      ASSERT_EQ(c1.IsOnBoundary(out[k], &at, 0), 1) << i;
      ASSERT_EQ(c2.IsOnBoundary(out[k], &at, 0), 1) << i;
      ++circles;
    }
    // Tessellated arcs lie on their circle.
    CTebPunktArray pts;
    const CTebKreisbogen arc(plane, r1, rnd.Uniform(0, 7), rnd.Uniform(0.1, 6));
    // At least two points come back, and every one must lie on the arc's boundary.
    const int k = arc.Tessellate(pts, 24);
    ASSERT_GE(k, 2);
    for (const CTebPunkt& q : pts) {
      double at = 0;
      ASSERT_EQ(arc.IsOnBoundary(q, &at, 1), 1) << i;
    }
  }
  EXPECT_GT(lines, 1000);
  EXPECT_GT(circles, 500);
}

// Star outlines are counter-clockwise around the origin, so their area is positive. Moving the
// start by half the vertex count must keep area and centroid. Overwriting the interleaved coords
// (x at 2k, y at 2k+1) in reverse order flips the sign, and Validate brings it back to positive.
TEST(Properties, PolygonAreaIgnoresTheStartAndFollowsTheOrientation) {
  Random rnd(4242);
  for (int i = 0; i < 300; ++i) {
    const CTebEbene plane = rnd.Plane(20);
    auto pts = rnd.Star(5 + i % 40);
    const CTebVieleck v = FromLocal(plane, pts);
    ASSERT_EQ(v.valid, 1) << i;
    const double area = v.SignedArea();
    ASSERT_GT(area, 0);
    const CTebPunkt centroid = v.GetRefPunkt();
    std::rotate(pts.begin(), pts.begin() + static_cast<long>(pts.size() / 2), pts.end());
    const CTebVieleck rotated = FromLocal(plane, pts);
    ASSERT_NEAR(rotated.SignedArea(), area, 1e-9 * area);
    ASSERT_TRUE(PunktNear(rotated.GetRefPunkt(), centroid, 1e-9));
    CTebVieleck reversed(rotated);
    std::reverse(pts.begin(), pts.end());
    for (size_t k = 0; k < pts.size(); ++k) {
      reversed.coords[static_cast<INT_PTR>(2 * k)] = pts[k].first;
      reversed.coords[static_cast<INT_PTR>(2 * k + 1)] = pts[k].second;
    }
    ASSERT_NEAR(reversed.SignedArea(), -area, 1e-9 * area);
    reversed.Validate();
    ASSERT_NEAR(reversed.SignedArea(), area, 1e-9 * area);
  }
}

// A rigid motion of the plane and of every vertex must keep validity and area. The star's radii
// stay below 10, so a point 1000 along local x is outside both before and after the motion.
TEST(Properties, ValidPolygonsStayValidAfterRigidMotions) {
  Random rnd(99);
  for (int i = 0; i < 300; ++i) {
    const CTebEbene plane = rnd.Plane(20);
    const auto pts = rnd.Star(5 + i % 30);
    const CTebVieleck v = FromLocal(plane, pts);
    ASSERT_EQ(v.valid, 1);
    const CTebMatrix motion = rnd.RigidMotion(100);
    CTebEbene movedPlane(plane);
    movedPlane.TransformEbene(motion);
    CTebPunktArray moved;
    for (int k = 0; k < v.VertexCount(); ++k) moved.Add(motion.Transform(v.GetPunkt(k)));
    const CTebVieleck w(movedPlane, moved);
    ASSERT_EQ(w.valid, 1) << i;
    ASSERT_NEAR(w.SignedArea(), v.SignedArea(), 1e-8 * v.SignedArea());
    // The plane's origin is the star's centre: inside before and after the motion.
    ASSERT_EQ(v.Contains(plane.origin), 1);
    ASSERT_EQ(w.Contains(movedPlane.origin), 1) << i;
    CTebPunkt far;
    plane.ToGlobal(CTebPunkt(1000, 0, 0), far);
    ASSERT_EQ(w.Contains(motion.Transform(far)), 0);
  }
}

// Arc segments of random bulges in random planes: the arc runs from vertex to vertex, its midpoint lies at
// the sagitta |w|·h on the side the bulge's sign gives, its length is radius times the included angle
// 4·arctan|w|, and its chords end on the circle.
TEST(Properties, ArcSegmentsFollowTheirBulge) {
  Random rnd(31337);
  for (int i = 0; i < 1000; ++i) {
    const CTebEbene plane = rnd.Plane(30);
    const CTebPunkt a(rnd.Uniform(-5, 5), rnd.Uniform(-5, 5), 0);
    const CTebPunkt b(rnd.Uniform(-5, 5), rnd.Uniform(-5, 5), 0);
    const double h = a.DistTo(b) / 2;
    // Chords with a half-length h below 0.05 are skipped. Bulges between −0.01 and 0.01 are
    // replaced by +0.01 so the segment is clearly an arc.
    if (h < 0.05) continue;
    double w = rnd.Uniform(-4, 4);
    if (std::fabs(w) < 0.01) w = 0.01;
    CTebPolygon chain(plane);
    chain.vertices.Add(CTebDPunkt(a, w));
    chain.vertices.Add(CTebDPunkt(b, 0));
    ASSERT_EQ(chain.SegmentType(0), kGeoTypeKreisbogen);

    CTebPunkt ga;
    CTebPunkt gb;
    plane.ToGlobal(a, ga);
    plane.ToGlobal(b, gb);
    CTebPunkt p;
    ASSERT_EQ(chain.PointAtFraction(0, 0, p), 1);
    ASSERT_TRUE(PunktNear(p, ga, 1e-8)) << i;
    ASSERT_EQ(chain.PointAtFraction(0, 1, p), 1);
    ASSERT_TRUE(PunktNear(p, gb, 1e-8)) << i;

    ASSERT_EQ(chain.PointAtFraction(0, 0.5, p), 1);
    CTebPunkt mid;
    ASSERT_EQ(plane.ToLocal(p, mid), 1);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double mx = mid.x - (a.x + b.x) / 2;
    const double my = mid.y - (a.y + b.y) / 2;
    // With w = 1 and h = 1 the midpoint lies 1 from the chord's middle. The radius is then
    // 1·(1+1)/2 = 1 and the length 4·arctan 1 = π.
    ASSERT_NEAR(std::hypot(mx, my), std::fabs(w) * h, 1e-8 * (1 + std::fabs(w) * h)) << i;
    ASSERT_NEAR(mid.z, 0, 1e-9);
    // Positive bulge: the midpoint to the right of the chord's direction (negative cross product).
    ASSERT_EQ(dx * my - dy * mx < 0, w > 0) << i;

    const double radius = h * (1 + w * w) / (2 * std::fabs(w));
    const double length = radius * 4 * std::atan(std::fabs(w));
    ASSERT_NEAR(chain.SegmentLength(0), length, 1e-9 * length) << i;

    CTebKreisbogen arc;
    ASSERT_EQ(chain.ArcOfSegment(0, arc), 1);
    CTebPunktArray outline;
    const int added = chain.Tessellate(outline, 72);
    ASSERT_GE(added, 2);
    ASSERT_TRUE(PunktNear(outline[0], ga, 1e-8)) << i;
    ASSERT_TRUE(PunktNear(outline[added - 1], gb, 1e-8)) << i;
    // Every tessellated point must lie at the computed radius from the arc's centre.
    for (const CTebPunkt& q : outline) ASSERT_NEAR(q.DistTo(arc.origin), radius, 1e-8 * (1 + radius)) << i;
  }
}

// The validation as the loops over all vertex and edge pairs state it: repeated vertices removed one by one,
// then every pair of edges checked for a collinear overlap or (non-neighbours) a crossing, then the area.
int PairwiseValid(std::vector<CTebPunkt> v) {
  size_t n = v.size();
  if (n <= 2) return 0;
  // After erasing, i is not advanced, so the vertex that slid into place is compared with its own
  // successor. The last vertex is compared with the first, and fewer than three left means
  // invalid.
  for (size_t i = 0; i < n;) {
    if (v[i].IsEqual(v[i + 1 < n ? i + 1 : 0])) {
      v.erase(v.begin() + static_cast<long>(i));
      --n;
      if (n < 3) return 0;
    } else {
      ++i;
    }
  }
  // vertex(n) wraps to vertex 0, so edge q runs from q−1 to q, and edge n is the closing edge.
  auto vertex = [&](size_t i) { return v[i < n ? i : 0]; };
  for (size_t q = 1; q <= n - 1; ++q) {
    const CTebGerade a(vertex(q - 1), vertex(q));
    for (size_t r = q + 1; r <= n; ++r) {
      const CTebGerade b(vertex(r - 1), vertex(r));
      CTebGerade u;
      // Two collinear edges overlap when their union is shorter than their summed lengths. For
      // (0,0)–(2,0) and (1,0)–(3,0) the union is 3 against a sum of 4.
      if (a.UnionCollinear(b, u) && u.ScaledLength(1) - a.ScaledLength(1) - b.ScaledLength(1) < -kGeoEps) return 0;
      // Only non-neighbouring edges are tested for crossing. Edge 1 also neighbours the closing
      // edge n, so r = n is excluded when q = 1.
      const bool apart = q + 1 < r && (q == 1 ? r <= n - 1 : r <= n);
      CTebPunkt p;
      double t = 0;
      double s = 0;
      if (apart && a.Intersect(b, p) && a.OnLine(p, t, 1) && b.OnLine(p, s, 1)) return 0;
    }
  }
  double area = 0;
  // Shoelace sum; half its absolute value is the area, which must exceed kGeoEps.
  for (size_t i = 0; i < n; ++i) area += vertex(i).x * vertex(i + 1).y - vertex(i + 1).x * vertex(i).y;
  return std::fabs(0.5 * area) > kGeoEps ? 1 : 0;
}

// Checks validity against PairwiseValid. On valid outlines it also checks that points found on an
// edge are reported as contained.
TEST(Properties, ValidationAndContainmentAgreeWithThePairwiseLoops) {
  Random rnd(2024);
  int valid = 0;
  int invalid = 0;
  int onEdge = 0;
  for (int i = 0; i < 3000; ++i) {
    // Small random outlines on a coarse grid (many repeats, collinear runs and crossings), sometimes scaled
    // far out, and star outlines with a vertex pushed onto another edge.
    const int n = 3 + i % 9;
    // Every fifth case is scaled by 1e7 to test the tolerances far from the origin.
    const double scale = i % 5 == 0 ? 1e7 : 1;
    std::vector<std::pair<double, double>> pts;
    if (i % 3 == 0) {
      pts = rnd.Star(5 + i % 7);
      const size_t k = static_cast<size_t>(i) % pts.size();
      const size_t l = (k + 2) % pts.size();
      const double f = rnd.Uniform(0, 1);
      // Moves vertex k to fraction f along the edge from l = k+2 to l+1, which puts it on another
      // edge of the star.
      pts[k] = {pts[l].first + f * (pts[(l + 1) % pts.size()].first - pts[l].first),
                pts[l].second + f * (pts[(l + 1) % pts.size()].second - pts[l].second)};
    } else {
      for (int k = 0; k < n; ++k) {
        // Grid values 0 to 3 give many repeated vertices, collinear runs and crossings.
        pts.emplace_back(std::floor(rnd.Uniform(0, 4)) * scale, std::floor(rnd.Uniform(0, 4)) * scale);
      }
    }
    const CTebVieleck v = FromLocal(CTebEbene(0, CTebPunkt()), pts);
    std::vector<CTebPunkt> reference;
    for (const auto& p : pts) reference.emplace_back(p.first, p.second, 0);
    ASSERT_EQ(v.valid, PairwiseValid(reference)) << i;
    (v.valid ? valid : invalid)++;
    if (!v.valid) continue;
    // Containment near the edges: points on them, within the tolerance and just beyond it.
    for (int k = 0; k < 8; ++k) {
      const CTebPunkt a = v.GetLocalPunkt(k % v.VertexCount());
      const CTebPunkt b = v.GetLocalPunkt(k % v.VertexCount() + 1);
      const double f = rnd.Uniform(-0.1, 1.1);
      // The offsets are 0, 0.6, 1.2 and 1.8 millionths times the scale, and f ranges from −0.1 to
      // 1.1. Some points therefore fall just off the edge or beyond its ends.
      const double off = (k % 4) * 0.6e-6 * scale;
      const double x = a.x + f * (b.x - a.x) + off;
      const double y = a.y + f * (b.y - a.y) - off;
      int boundary = 0;
      for (int e = 0; e < v.VertexCount() && !boundary; ++e) {
        double t = 0;
        boundary = CTebGerade(v.GetLocalPunkt(e), v.GetLocalPunkt(e + 1)).OnLine(CTebPunkt(x, y, 0), t, 1);
      }
      onEdge += boundary;
      // Containment is checked only for points that some edge's OnLine places on the boundary.
      if (boundary) {
        ASSERT_EQ(v.ContainsLocal(x, y), 1) << i << " " << k;
      }
    }
  }
  // The lower bounds make sure both outcomes and the boundary branch were exercised.
  EXPECT_GT(valid, 200);
  EXPECT_GT(invalid, 300);
  EXPECT_GT(onEdge, 500);
}

}  // namespace
