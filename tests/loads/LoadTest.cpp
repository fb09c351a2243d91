// The load record and the load-case list: parsing, stored form, extent and splitting.
#include <gtest/gtest.h>

#include <climits>

#include "loads/Load.h"
#include "tests/loads/LoadsTestSupport.h"

namespace loadstest {
namespace {

struct ParseCase {
  const char* text;
  std::vector<int> numbers;
  const char* rebuilt;
};

TEST(LoadCaseListTest, ParsesEveryCommaSeparatedPartAndRebuildsWithoutBlanks) {
  // A non-numeric part becomes 0 and a trailing empty part is dropped. Numbers beyond the int
  // range clamp to INT_MAX and INT_MIN, and the rebuilt text joins the numbers with bare commas.
  const ParseCase cases[] = {
      {"1, 2,3", {1, 2, 3}, "1,2,3"},
      {"", {}, ""},
      {"x,5", {0, 5}, "0,5"},
      {" -4 ,  +7x", {-4, 7}, "-4,7"},
      {"3,", {3}, "3"},
      {"99999999999,-99999999999", {INT_MAX, INT_MIN}, "2147483647,-2147483648"},
  };
  for (const ParseCase& c : cases) {
    CLoadCaseList list;
    list.text = c.text;
    list.Parse();
    EXPECT_EQ(list.numbers, c.numbers) << c.text;
    list.BuildText();
    EXPECT_STREQ(list.text, c.rebuilt) << c.text;
  }
}

class LoadRecordTest : public LoadsTest {};

TEST_F(LoadRecordTest, StoredFormKeepsEveryFieldTheFormulaAndTheUnbuiltCaseText) {
  CLoad load;
  load.lc = 4;
  load.ltype = LT_TRAPEZLAST;
  load.node = 2;
  load.direction = 1;
  load.bHasDirection = TRUE;
  load.offset = 0.5;
  // A formula length stays a formula through the stored form and evaluates to 6.
  load.length = CDouble("2*3");
  load.ey = -0.1;
  load.ez = 0.2;
  for (int i = 0; i < kLoadValueCount; ++i) load.Val(i) = 1.5 * (i + 1);
  // The case text is not parsed before writing. It must be stored as written, blank included, and
  // parsed into 1 and 2 on reading.
  load.LCGen.text = "1, 2";
  load.desc = "infolge Einw. 2: Nutzlast";

  HQXDOC doc = QXDOM_CreateDoc("t");
  HQXELEM element = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "load");
  load.WriteData(element);
  EXPECT_STREQ(QXDOM_GetString(element, "LCGen"), "1, 2");
  EXPECT_NE(QXDOM_FindFirstChild(element, "length"), nullptr);

  CLoad back;
  back.ReadData(element);
  EXPECT_EQ(back.lc, 4);
  EXPECT_EQ(back.ltype, LT_TRAPEZLAST);
  EXPECT_EQ(back.node, 2);
  EXPECT_EQ(back.direction, 1);
  EXPECT_EQ(back.bHasDirection, TRUE);
  EXPECT_DOUBLE_EQ(back.offset.GetValue(), 0.5);
  EXPECT_FALSE(back.length.IsConstant());
  EXPECT_DOUBLE_EQ(back.length.GetValue(), 6.0);
  EXPECT_DOUBLE_EQ(back.ey.GetValue(), -0.1);
  for (int i = 0; i < kLoadValueCount; ++i) EXPECT_DOUBLE_EQ(back.Val(i).GetValue(), 1.5 * (i + 1));
  EXPECT_EQ(back.LCGen.numbers, (std::vector<int>{1, 2}));
  EXPECT_STREQ(back.desc, "infolge Einw. 2: Nutzlast");

  // After the first read val4 and val5 are non-zero; reading again without those attributes must
  // set them to 0, not keep the old values.
  QXDOM_DeleteAttr(element, "val4");
  QXDOM_DeleteAttr(element, "val5");
  back.ReadData(element);
  EXPECT_EQ(back.val4.GetValue(), 0.0);
  EXPECT_EQ(back.val5.GetValue(), 0.0);
  QXDOM_CloseDoc(doc);
}

struct ExtentCase {
  int ltype;
  int node;
  double offset, length, val0, val1;
  double start, end;  // expected; -1 start and end: left unchanged
};

TEST(LoadExtentTest, FollowsTheLoadTypeRules) {
  const std::vector<double> nodes = {0.0, 4.0, 10.0};
  // With coordinates 0, 4 and 10, a point load at node 1 with offset 2.5 sits at 4 + 2.5 = 6.5.
  // The triangle and second trapezoid end at offset plus length plus val0 and val1: 10 + 0 + 1 +
  // 0.5 + 0.25 = 11.75.
  const ExtentCase cases[] = {
      {LT_EINZELLAST, 1, 2.5, 0, 0, 0, 6.5, 6.5},
      {LT_GLEICHLAST, 1, 1, 3, 0, 0, 5, 8},
      {LT_DREIECKSLAST, 0, 1, 2, 0.5, 0, 1, 3.5},
      {LT_TRAPEZLAST2, 2, 0, 1, 0.5, 0.25, 10, 11.75},
      {LT_LINIENLAST_MOMENT, 2, 1, 9, 0, 0, 11, 11},
      {LT_EIGENGEWICHT, 1, 1, 1, 0, 0, 0, 0},
      {LT_FLAECHENLAST, 1, 1, 1, 0, 0, 0, 0},
      {14, 1, 1, 1, 0, 0, -1, -1},
      {LT_GLEICHLAST, 3, 1, 1, 0, 0, -1, -1},  // node outside the coordinates
  };
  for (const ExtentCase& c : cases) {
    CLoad load;
    load.ltype = c.ltype;
    load.node = c.node;
    load.offset = c.offset;
    load.length = c.length;
    load.val0 = c.val0;
    load.val1 = c.val1;
    // -1 marks what GetExtent leaves untouched for an unknown type or a node outside the
    // coordinates.
    double start = -1, end = -1;
    load.GetExtent(nodes, start, end);
    EXPECT_DOUBLE_EQ(start, c.start) << "type " << c.ltype;
    EXPECT_DOUBLE_EQ(end, c.end) << "type " << c.ltype;
  }
}

TEST_F(LoadRecordTest, SplitInterpolatesTrapezoidsAndRefusesSelfWeight) {
  const std::vector<double> nodes = {0.0};
  CLoad trapez;
  trapez.ltype = LT_TRAPEZLAST;
  trapez.length = 4.0;
  trapez.val0 = 2.0;
  trapez.val1 = 6.0;
  // Cutting the trapezoid that rises from 2 to 6 over length 4 at 1 and 3 gives the linear values
  // 2 + 1 = 3 and 2 + 3 = 5.
  CLoad part = trapez.Split(nodes, 1.0, 3.0);
  EXPECT_DOUBLE_EQ(part.offset.GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(part.length.GetValue(), 2.0);
  EXPECT_DOUBLE_EQ(part.val0.GetValue(), 3.0);
  EXPECT_DOUBLE_EQ(part.val1.GetValue(), 5.0);

  CLoad uniform;
  uniform.ltype = LT_GLEICHLAST;
  uniform.node = 1;
  uniform.val0 = 7.0;
  // The single coordinate 0 has no node 1; the part is expected at node 0 with length 5 - 2 = 3.
  part = uniform.Split(nodes, 2.0, 5.0);
  EXPECT_EQ(part.node, 0);
  EXPECT_DOUBLE_EQ(part.length.GetValue(), 3.0);
  EXPECT_DOUBLE_EQ(part.val0.GetValue(), 7.0);
  EXPECT_TRUE(Messages().empty());

  CLoad self;
  self.ltype = LT_EIGENGEWICHT;
  self.val2 = 1.0;
  // Self-weight comes back unchanged, with one message.
  part = self.Split(nodes, 0.0, 1.0);
  EXPECT_DOUBLE_EQ(part.val2.GetValue(), 1.0);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Cload::Split() Eigengewicht kann nicht aufgeteilt werden!"});
}

TEST(LoadNamesTest, NamesTypesAndDirections) {
  EXPECT_STREQ(CLoad::GetTypeName(LT_GLEICHLAST), "Gleichlast");
  EXPECT_STREQ(CLoad::GetTypeName(LT_FLAECHENLAST), "Flächenlast");
  EXPECT_STREQ(CLoad::GetTypeName(LT_LINIENLAST_MOMENT), "Linienlast/Moment");
  EXPECT_STREQ(CLoad::GetTypeName(14), "");
  EXPECT_STREQ(CLoad::GetDirectionName(2), "Z-Richtung");
  EXPECT_STREQ(CLoad::GetDirectionName(-1), "");
  CLoad load;
  load.val3 = -9.0;
  load.val1 = 4.0;
  // The largest absolute value among the load's values: |-9| beats 4.
  EXPECT_DOUBLE_EQ(load.GetMaxAbsValue(), 9.0);
}

}  // namespace
}  // namespace loadstest
