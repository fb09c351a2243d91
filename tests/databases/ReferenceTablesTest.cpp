// Design-code names, gauge lines, the coefficient look-up and the soil-stiffness choice.
#include <gtest/gtest.h>

#include "databases/ReferenceTables.h"

namespace {

TEST(ReferenceTables, DesignCodeNames) {
  struct Case {
    int id;
    BOOL plain;
    const char* name;
  } cases[] = {{0, 0, "EC2"},           {1, 0, "DIN 1045-1"},   {29, 1, "DIN 1045-1"}, {-3, 0, "DIN 1045-1"},
               {33, 0, "DIN 1045-1"},   {8, 0, "EC 3"},         {14, 0, "SIA 265:2003"}, {16, 0, "SIA 264:2003"},
               {30, 0, "EC2 NA (DE)"},  {30, 1, "EC2"},         {31, 0, "EC3 NA (DE)"}, {31, 1, "EC 3"},
               {32, 0, "EC5 NA (DE)"},  {32, 1, "EC5"},         {28, 0, "EC7"}};
  for (const Case& c : cases) {
    EXPECT_STREQ(GetNormName(c.id, c.plain), c.name) << c.id;
    EXPECT_STREQ(GetNormNameCopy(c.id, c.plain), c.name) << c.id;
  }
}

TEST(ReferenceTables, AngleGaugeLines) {
  struct Case {
    const char* name;
    double d1, d2, w1, w2, w3;
  } cases[] = {{"L 20x3", 4.3, 4.3, 12, 0, 12},          {"L 120x80x8", 25, 23, 50, 80, 45},
               {"L 110x10", 25, 25, 45, 70, 45},         {"L 250 x 90 x 10", 28, 25, 105, 156, 60},
               {"unbekannt", 0, 0, 0, 0, 0},             {"L 99x9", 0, 0, 0, 0, 0},
               {"12345678901234567890123", 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    double d1 = -1, d2 = -1, w1 = -1, w2 = -1, w3 = -1;
    GetAngleGaugeLines(c.name, d1, d2, w1, w2, w3);
    EXPECT_EQ(std::vector<double>({d1, d2, w1, w2, w3}), std::vector<double>({c.d1, c.d2, c.w1, c.w2, c.w3}))
        << c.name;
  }
}

TEST(ReferenceTables, CoefficientLookUp) {
  struct Case {
    int a, b;
    double x;
    int type, kind, flag, type2, flag2;
    double expected;
  } cases[] = {
      {9, 0, 10, 0, 0, 0, 0, 0, 0},                   // no range covers 10
      {9, 0, 5, 0, 0, 0, 0, 0, 0.35 * 5},
      {9, 0, 20, 0, 0, 0, 0, 0, 0.30 * 20},
      {9, 1, 20, 0, 3, 0, 0, 0, 2.4},                 // T1 row 5, column 4
      {9, 1, 20, 1, 0, 0, 0, 0, 3.2},                 // type 1: column 6
      {9, 1, 21, 0, 3, 0, 0, 0, 0},                   // x not in the table: row 0
      {9, 2, 20, 0, 3, 0, 0, 0, 0},
      {1, 0, 60, 0, 2, 0, 2, 0, 7.5 / 2.67},          // T2 row 5, column 2
      {1, 0, 7, 0, 3, 0, 3, 0, 3.0 / 2.67},           // row 7
      {1, 1, 5, 1, 0, 1, 0, 1, 3.7 / 2.67},           // step function with flag2
      {1, 1, 25, 1, 0, 1, 0, 0, 11.6 / 2.67},
      {1, 1, 16, 0, 4, 1, 0, 0, 7.7 / 2.67},          // T3 row 6, column 5
      {1, 0, 12.5, 0, 0, 1, 0, 0, 12.5 / 2.67},
      {1, 3, 12.5, 0, 0, 1, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(LookupCoefficient(c.a, c.b, c.x, c.type, c.kind, c.flag, c.type2, c.flag2), c.expected)
        << c.a << " " << c.b << " " << c.x;
  }
  EXPECT_DOUBLE_EQ(LookupCoefficientScaled(1, 0, 12.5, 0, 0, 1, 0, 0), 12.5);
}

TEST(ReferenceTables, SoilStiffnessChoice) {
  EXPECT_EQ(ChooseSoilStiffness(nullptr), 0);  // no menu: nothing chosen
  CStringArray shown;
  SetPopupMenuFunction([&](HWND, const CStringArray& texts) {
    shown.Copy(texts);
    return 14;
  });
  EXPECT_EQ(ChooseSoilStiffness(nullptr), 120);
  ASSERT_EQ(shown.GetSize(), 17);
  EXPECT_STREQ(shown[0], "Torf \t(0.4-1.0 MN/m²)");
  SetPopupMenuFunction([](HWND, const CStringArray&) { return 0; });
  EXPECT_EQ(ChooseSoilStiffness(nullptr), 0);
  SetPopupMenuFunction(nullptr);
}

}  // namespace
