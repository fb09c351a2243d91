// One quantity in several units: conversions through the reference entry, the first value made up for a
// table without values, and orderly failures for unknown names and unusable factors.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "geometry/UnitTable.h"

namespace {

struct Unit {
  const char* name;
  double factor;
  double value;
};

UnitTable Make(const std::vector<Unit>& units, double unset = 0.0) {
  UnitTable table;
  table.SetUnset(unset);
  for (const Unit& u : units) table.Add(u.name, u.factor, u.value);
  return table;
}

// 2.5 m, the other lengths unknown.
const std::vector<Unit> kLengths = {{"m", 1, 2.5}, {"cm", 100, 0}, {"mm", 1000, 0}};

TEST(UnitTableTest, ValuesConvertThroughTheReference) {
  struct Case {
    const char* rule;
    std::vector<Unit> units;
    const char* name;
    bool recompute;
    double expected;
  };
  const Case cases[] = {
      {"a unit without value converts from the first entry with one", kLengths, "cm", false, 250},
      {"the factor ratio scales the reference's value", kLengths, "mm", false, 2500},
      {"a stored value is the result without recompute", kLengths, "m", false, 2.5},
      {"recomputing the only entry with a value keeps that value", kLengths, "m", true, 2.5},
      {"a table without values takes the first factor as value",
       {{"m", 1, 0}, {"cm", 100, 0}}, "cm", false, 100},
      {"an entry without factor is skipped when the first value is made up",
       {{"x", 0, 0}, {"m", 1, 0}, {"cm", 100, 0}}, "cm", false, 100},
      {"an unknown unit gives -1", kLengths, "km", false, -1},
      {"a unit without factor cannot be converted to", {{"m", 1, 2.5}, {"x", 0, 0}}, "x", true, -1},
      {"an empty table gives -1", {}, "m", false, -1},
  };
  for (const Case& c : cases) {
    UnitTable table = Make(c.units);
    EXPECT_DOUBLE_EQ(table.GetValue(c.name, c.recompute), c.expected) << c.rule;
  }
}

TEST(UnitTableTest, ReferenceIsKeptAcrossConversionsAndStoredValuesSurvive) {
  UnitTable table = Make(kLengths);
  EXPECT_DOUBLE_EQ(table.GetValue("cm", false), 250);
  EXPECT_EQ(table.GetCurrent(), 0);
  EXPECT_DOUBLE_EQ(table.GetValue("m", true), 2.5);
  EXPECT_DOUBLE_EQ(table.GetAt(0).value, 2.5);  // recompute never overwrites the stored quantity
  EXPECT_DOUBLE_EQ(table.GetValue("mm", false), 2500);

  UnitTable pending = Make({{"m", 1, 0}, {"cm", 100, 0}});
  EXPECT_TRUE(pending.IsAllUnset());
  EXPECT_DOUBLE_EQ(pending.GetValue("m", false), 1);  // the made-up first value
  EXPECT_FALSE(pending.IsAllUnset());
  EXPECT_EQ(pending.InitFirstPending(), 1);
  EXPECT_EQ(pending.InitFirstPending(), -1);
}

TEST(UnitTableTest, AZeroFactorIsNeverDividedBy) {
  // With another unset marker a factor of 0 is not "unset", yet it can never be a reference.
  UnitTable table = Make({{"x", 0, 5}, {"m", 1, -1}, {"cm", 100, -1}}, -1);
  EXPECT_EQ(table.Select("x"), 0);  // x has a value, so it becomes the reference
  EXPECT_DOUBLE_EQ(table.GetValue("cm", false), -1);
  EXPECT_DOUBLE_EQ(table.GetValueVia("cm", "x", false), -1);
  UnitTable alone = Make({{"x", 0, -1}, {"m", 1, -1}}, -1);
  EXPECT_DOUBLE_EQ(alone.GetValue("m", true), 1);  // x gets no made-up value; m takes its own factor
  EXPECT_DOUBLE_EQ(alone.GetAt(0).value, -1);
}

TEST(UnitTableTest, ViaAnotherReferenceRestoresTheFormerOne) {
  // Values that disagree show which reference was used: 2.5 m, but 300 cm.
  UnitTable table = Make({{"m", 1, 2.5}, {"cm", 100, 300}, {"mm", 1000, 0}});
  EXPECT_EQ(table.Select("m"), 0);
  EXPECT_DOUBLE_EQ(table.GetValueVia("mm", "cm", false), 3000);
  EXPECT_EQ(table.GetCurrent(), 0);
  EXPECT_DOUBLE_EQ(table.GetValueVia("mm", "m", false), 2500);
  EXPECT_DOUBLE_EQ(table.GetLargerValue("mm", "m", "cm"), 3000);
  EXPECT_DOUBLE_EQ(table.GetLargerValue("mm", "cm", "m"), 3000);
  EXPECT_DOUBLE_EQ(table.GetValueVia("mm", "km", false), -1);  // unknown reference: nothing done
  EXPECT_EQ(table.GetCurrent(), 0);
}

TEST(UnitTableTest, NamesAndSelectionMoveTheReferenceOnlyToEntriesWithValues) {
  UnitTable table = Make(kLengths);
  EXPECT_EQ(std::string(table.GetNameAt(1).GetString()), "");  // no value and no reference yet
  EXPECT_EQ(std::string(table.GetNameAt(0).GetString()), "m");
  EXPECT_EQ(table.GetCurrent(), 0);
  EXPECT_EQ(std::string(table.GetNameAt(2).GetString()), "m");  // without value: the reference's name
  EXPECT_EQ(std::string(table.GetNameAt(3).GetString()), "");
  EXPECT_EQ(std::string(table.GetNameAt(-1).GetString()), "");
  EXPECT_EQ(table.Select("cm"), 0);
  EXPECT_EQ(table.Select("km"), 0);
  table.Clear();
  EXPECT_EQ(table.GetCount(), 0);
  EXPECT_EQ(table.GetCurrent(), -1);
  EXPECT_TRUE(table.IsAllUnset());
}

}  // namespace
