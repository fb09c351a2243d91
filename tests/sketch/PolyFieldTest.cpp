// The polygon field itself: its stored form, adding and removing polygons, moves, mirrors and rotations, and
// the graph a field makes for itself when given none.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "geometry/PointListHelpers.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/qxdom/qxdom.h"
#include "sketch/PolyField.h"

namespace {

XYZVector Tri(double z = 0) { return {MakeXYZ(0, 0, z), MakeXYZ(1, 0, z), MakeXYZ(0, 1, z)}; }

void ExpectPoint(const XYZ& p, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(p.x, x, tol);
  EXPECT_NEAR(p.y, y, tol);
  EXPECT_NEAR(p.z, z, tol);
}

class StoredForm : public ::testing::Test {
 protected:
  StoredForm() : doc(QXDOM_CreateDoc("t")), root(QXDOM_GetRootElement(doc)) {}
  ~StoredForm() override { QXDOM_CloseDoc(doc); }
  int ChildCount(const char* name) {
    int n = 0;
    for (HQXELEM e = QXDOM_FindFirstChild(root, name); e; e = QXDOM_FindNextChild(e, name)) ++n;
    return n;
  }
  HQXDOC doc;
  HQXELEM root;
};

TEST_F(StoredForm, WrittenAndReadBack) {
  CPolyField field(nullptr, 0x123456, false);
  field.Add(XYZVector{MakeXYZ(1.5, -2.25, 1e-7), MakeXYZ(0.1, 0.2, 0.3), MakeXYZ(1e12, -3, 7)});
  field.Add(XYZVector{});  // an empty polygon
  field.Add(Tri(4));
  field.Write(root, "feld");
  field.Write(root, "feld");  // twice: still one element
  EXPECT_EQ(ChildCount("feld"), 1);
  HQXELEM e = QXDOM_FindFirstChild(root, "feld");
  EXPECT_EQ(QXDOM_GetInt(e, "rgbcolor"), 0x123456);
  EXPECT_EQ(QXDOM_GetInt(e, "reflective"), 0);
  EXPECT_EQ(QXDOM_GetInt(e, "istriangulated"), 0);

  CPolyField back(nullptr, 7, true);
  back.Read(root, "feld");
  EXPECT_EQ(back.GetRgbColor(), 0x123456);
  EXPECT_FALSE(back.IsReflective());
  EXPECT_FALSE(back.IsTriangulated());
  ASSERT_EQ(back.GetPolygonCount(), 3);
  EXPECT_TRUE(back.Polygons()[1].empty());
  for (int i : {0, 2}) {
    ASSERT_EQ(back.Polygons()[i].size(), field.Polygons()[i].size());
    for (size_t k = 0; k < back.Polygons()[i].size(); ++k) {
      const XYZ& p = back.Polygons()[i][k];
      const XYZ& q = field.Polygons()[i][k];
      EXPECT_EQ(p.x, q.x);  // exactly: the stored text reads back to the same double
      EXPECT_EQ(p.y, q.y);
      EXPECT_EQ(p.z, q.z);
      EXPECT_EQ(p.tolerance, 1e-4);
    }
  }
}

TEST_F(StoredForm, TriangulatedAndNoColourKept) {
  CPolyField field;
  field.Add(XYZVector{MakeXYZ(0, 0, 0), MakeXYZ(2, 0, 0), MakeXYZ(2, 2, 0), MakeXYZ(0, 2, 0)});
  field.Triangulate();
  field.Write(root, "f");
  EXPECT_EQ(QXDOM_GetInt(QXDOM_FindFirstChild(root, "f"), "rgbcolor"), -16777217);
  CPolyField back(nullptr, 5, false);
  back.Read(root, "f");
  EXPECT_TRUE(back.IsTriangulated());
  EXPECT_EQ(back.GetRgbColor(), CPolyField::kNoColour);
  EXPECT_TRUE(back.IsReflective());
  EXPECT_EQ(back.GetPolygonCount(), 2);
}

TEST_F(StoredForm, MissingElementKeepsFlagsAndColour) {
  CPolyField field(nullptr, 0x00FF00, false);
  field.Add(Tri());
  field.Read(root, "absent");
  EXPECT_TRUE(field.IsEmpty());
  EXPECT_EQ(field.GetRgbColor(), 0x00FF00);
  EXPECT_FALSE(field.IsReflective());
}

// Damaged or hostile stored forms read to defined fields: no crash, no non-finite point.
TEST_F(StoredForm, DamagedFormsReadToDefinedFields) {
  HQXELEM e = QXDOM_AddChildElement(root, "f");
  QXDOM_SetString(e, "istriangulated", "-7");
  QXDOM_SetString(e, "rgbcolor", "99999999999999999999");
  QXDOM_SetString(e, "reflective", "kaputt");
  HQXELEM poly = QXDOM_AddChildElement(e, "polygon");
  const char* values[][3] = {{"1", "2", "3"}, {"nan", "0", "0"}, {"inf", "1", "1"}, {"-inf", "1", "1"},
                             {"", "x", "-0"}, {"4", "5", "6"}};
  for (const auto& v : values) {
    HQXELEM p = QXDOM_AddChildElement(poly, "p");
    QXDOM_SetString(p, "x", v[0]);
    QXDOM_SetString(p, "y", v[1]);
    QXDOM_SetString(p, "z", v[2]);
  }
  QXDOM_AddChildElement(poly, "q");  // foreign children are ignored
  QXDOM_AddChildElement(e, "p");
  HQXELEM second = QXDOM_AddChildElement(e, "polygon");
  QXDOM_AddChildElement(second, "p");  // a point without coordinates reads as the origin

  CPolyField field;
  field.Read(root, "f");
  EXPECT_TRUE(field.IsTriangulated());  // any non-zero value
  EXPECT_FALSE(field.IsReflective());
  ASSERT_EQ(field.GetPolygonCount(), 2);
  ASSERT_EQ(field.Polygons()[0].size(), 3u);  // the points that are not finite are left out
  ExpectPoint(field.Polygons()[0][0], 1, 2, 3);
  ExpectPoint(field.Polygons()[0][1], 0, 0, 0);
  ExpectPoint(field.Polygons()[0][2], 4, 5, 6);
  ASSERT_EQ(field.Polygons()[1].size(), 1u);
  field.Draw();  // nothing escapes
  field.Triangulate();
  EXPECT_EQ(field.GetPolygonCount(), 1);
}

TEST(PolyField, AddingKeepsTriangulatedOnlyForTriangulatedFields) {
  CPolyField a, b;
  a.Add(Tri());
  b.Add(Tri(1));
  a.Triangulate();
  b.Triangulate();
  CPolyField c(a);
  c.Add(b);
  EXPECT_TRUE(c.IsTriangulated());  // both were
  c.Add(Tri());
  EXPECT_FALSE(c.IsTriangulated());  // a polygon clears it
  CPolyField d(a);
  d.Add(XYZVectorVector{});
  EXPECT_FALSE(d.IsTriangulated());  // a list clears it, even an empty one
  CPolyField e(a);
  e.Add(CPolyField());
  EXPECT_FALSE(e.IsTriangulated());  // the other was not

  CPolyField f;
  f.Add(b, MakeXYZ(10, 20, 30));
  ASSERT_EQ(f.GetPolygonCount(), 1);
  ExpectPoint(f.Polygons()[0][0], 10, 20, 31);
  ExpectPoint(b.Polygons()[0][0], 0, 0, 1);  // the other field stays
  f.Add(f);  // a field added to itself doubles
  EXPECT_EQ(f.GetPolygonCount(), 2);
}

struct RemoveCase {
  const char* rule;
  int from, to;
  int left;
};

TEST(PolyField, Removing) {
  const RemoveCase cases[] = {
      {"a middle range", 1, 2, 2},  {"one polygon as a range", 3, 3, 3}, {"from after to", 2, 1, 4},
      {"to at the count", 0, 4, 4}, {"negative from", -1, 2, 4},        {"all", 0, 3, 0},
  };
  for (const RemoveCase& c : cases) {
    SCOPED_TRACE(c.rule);
    CPolyField field;
    for (int i = 0; i < 4; ++i) field.Add(Tri(i));
    field.RemovePolygons(c.from, c.to);
    EXPECT_EQ(field.GetPolygonCount(), c.left);
  }
  CPolyField field;
  for (int i = 0; i < 3; ++i) field.Add(Tri(i));
  field.RemovePolygon(3);
  field.RemovePolygon(-1);
  EXPECT_EQ(field.GetPolygonCount(), 3);
  field.RemovePolygon(1);
  ASSERT_EQ(field.GetPolygonCount(), 2);
  EXPECT_EQ(field.Polygons()[1][0].z, 2);
  field.Triangulate();
  field.Clear();
  EXPECT_TRUE(field.IsEmpty());
  EXPECT_FALSE(field.IsTriangulated());
}

struct MoveCase {
  const char* rule;
  void (*apply)(CPolyField&);
  double x, y, z;
};

TEST(PolyField, MovesMirrorsAndRotations) {
  const double pi = std::numbers::pi;
  const MoveCase cases[] = {
      {"MirrorX(0) negates x", [](CPolyField& f) { f.MirrorX(0); }, -3, 1, 2},
      {"MirrorY(1) on y = 1 keeps it", [](CPolyField& f) { f.MirrorY(1); }, 3, 1, 2},
      {"MirrorX(2) gives 2*2 - x", [](CPolyField& f) { f.MirrorX(2); }, 1, 1, 2},
      {"Translate adds the offset", [](CPolyField& f) { f.Translate(MakeXYZ(1, -1, 0.5)); }, 4, 0, 2.5},
      {"Scale about the origin", [](CPolyField& f) { f.Scale(MakeXYZ(2, -1, 0)); }, 6, -1, 0},
      {"Rotate z by pi/2 turns x into y", [](CPolyField& f) { f.Rotate(0, 0, std::numbers::pi / 2); }, -1, 3, 2},
      {"Rotate below 1e-6 is the identity", [](CPolyField& f) { f.Rotate(1e-7, -1e-7, 0); }, 3, 1, 2},
  };
  for (const MoveCase& c : cases) {
    SCOPED_TRACE(c.rule);
    CPolyField field;
    field.Add(XYZVector{MakeXYZ(3, 1, 2)});
    c.apply(field);
    ExpectPoint(field.Polygons()[0][0], c.x, c.y, c.z);
    EXPECT_EQ(field.Polygons()[0][0].tolerance, 1e-4);
  }
  // About x by π/2: (0, 1, 0) goes to (0, 0, 1) with the tiny component stored as exactly 0.
  CPolyField field;
  field.Add(XYZVector{MakeXYZ(0, 1, 0)});
  field.Rotate(pi / 2, 0, 0);
  const XYZ& p = field.Polygons()[0][0];
  EXPECT_EQ(p.x, 0.0);
  EXPECT_EQ(p.y, 0.0);
  EXPECT_NEAR(p.z, 1.0, 1e-15);
  // x first, then y: (0, 1, 0) about x to (0, 0, 1), about y by π/2 to (1, 0, 0).
  field.Rotate(0, pi / 2, 0);
  ExpectPoint(field.Polygons()[0][0], 1, 0, 0, 1e-15);
}

// The graph a field makes for itself is released with the last field that shares it (the sanitizer build
// reports a leak), and a copy keeps it alive after the original is gone.
TEST(PolyField, OwnGraphIsSharedAndReleased) {
  for (int i = 0; i < 50; ++i) {
    CPolyField field;
    field.SetGraph(nullptr);  // a second graph of its own replaces the first
  }
  CPolyField* original = new CPolyField;
  original->Add(XYZVector{MakeXYZ(0, 0, 0), MakeXYZ(1, 0, 0), MakeXYZ(1, 1, 0), MakeXYZ(0, 1, 0)});
  CPlotvane3D* own = original->GetGraph();
  ASSERT_NE(own, nullptr);
  CPolyField copy(*original);
  CPolyField assigned;
  assigned = *original;
  delete original;
  EXPECT_EQ(copy.GetGraph(), own);
  EXPECT_EQ(assigned.GetGraph(), own);
  EXPECT_EQ(copy.Triangulate(), 2);  // the shared graph still works

  CPlotvane3D given;
  CPolyField onGiven(&given);
  EXPECT_EQ(onGiven.GetGraph(), &given);
  copy.SetGraph(&given);  // a given graph replaces the own one
  EXPECT_EQ(copy.GetGraph(), &given);
}

}  // namespace
