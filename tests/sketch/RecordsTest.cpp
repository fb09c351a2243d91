/*
 * Checks what the constructors of the sketch record types store: the default text for a value, the
 * order of six values, and a scaled series with its unscaled range. Also checks the helpers that
 * append, assign and reverse point lists.
 */
#include <gtest/gtest.h>

#include "sketch/SketchRecords.h"

namespace {

// An empty given text makes the constructor format the value with two decimals, so -0.126 becomes
// "-0.13". Any other text is kept. The item and the label follow the same rule.
TEST(SketchRecords, ValueTextDefaultsToTheValueWithTwoDecimals) {
  struct Case {
    const char* rule;
    double value;
    const char* given;
    const char* expected;
  } cases[] = {
      {"empty text: the value with 2 decimals", 2.5, "", "2.50"},
      {"empty text, negative value", -0.126, "", "-0.13"},
      {"a given text stays", 2.5, "zwei", "zwei"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const SketchValueItem item(1, 2, "a", c.value, c.given, "b");
    EXPECT_EQ(item.valueText, c.expected);
    EXPECT_EQ(item.code1, 1);
    EXPECT_EQ(item.code2, 2);
    EXPECT_EQ(item.secondText, "b");
    const SketchValueLabel label(1, 2, 3, "a", c.value, c.given);
    EXPECT_EQ(label.valueText, c.expected);
    EXPECT_EQ(label.code3, 3);
  }
}

TEST(SketchRecords, SixValuesSwapTheSecondAndThird) {
  const SketchSixValues v(1, 2, 3, 4, 5, 6);
  // The constructor stores its second argument in d3 and its third in d2.
  EXPECT_EQ((std::vector<double>{v.d1, v.d2, v.d3, v.d4, v.d5, v.d6}), (std::vector<double>{1, 3, 2, 4, 5, 6}));
}

// Only the stored values are multiplied by the scale. For {-2, 3, 1} the range stays -2 to 3 with
// extent 3 - (-2) = 5. {1, 4} has extent 4, because a minimum that is not negative makes the
// extent the maximum alone.
TEST(SketchRecords, ValueSeriesScalesValuesButNotTheirRange) {
  struct Case {
    const char* rule;
    std::vector<double> values;
    double scale;
    std::vector<double> stored;
    double minimum, maximum, extent;
  } cases[] = {
      {"a negative minimum: extent is the distance", {-2, 3, 1}, 10, {-20, 30, 10}, -2, 3, 5},
      {"minimum 0 or more: extent is the maximum", {1, 4}, 1, {1, 4}, 1, 4, 4},
      {"both negative: extent is the distance", {-5, -1}, 2, {-10, -2}, -5, -1, 4},
      {"empty: all zero, no values", {}, 10, {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    const SketchValueSeries s(7, "t", c.values, c.scale);
    EXPECT_EQ(s.values, c.stored);
    EXPECT_EQ(s.minimum, c.minimum);
    EXPECT_EQ(s.maximum, c.maximum);
    EXPECT_EQ(s.extent, c.extent);
    EXPECT_EQ(s.scale, c.scale);
  }
}

TEST(SketchRecords, PointListOperations) {
  XYVector target{XY{0, 0}};
  AppendXYList({XY{1, 1}, XY{2, 2}}, &target);
  ASSERT_EQ(target.size(), 3u);
  EXPECT_EQ(target[2].x, 2);
  AppendXYList(target, &target);  // the source is a copy: appending a list to itself doubles it
  EXPECT_EQ(target.size(), 6u);
  AssignXYList({XY{5, 6}}, &target);
  ASSERT_EQ(target.size(), 1u);
  EXPECT_EQ(target[0].y, 6);

  fXZZVector xzz;
  AssignXZZList({{1, 2, 3}, {4, 5, 6}}, &xzz);
  // Reversing works in place and returns the entry count. An empty list and a null pointer both
  // give 0.
  EXPECT_EQ(ReverseXZZList(&xzz), 2);
  EXPECT_EQ(xzz[0].x, 4);
  EXPECT_EQ(xzz[1].zmax, 3);
  fXZZVector empty;
  EXPECT_EQ(ReverseXZZList(&empty), 0);
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(ReverseXZZList(nullptr), 0);
}

}  // namespace
