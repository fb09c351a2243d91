#include <gtest/gtest.h>

#include "formula/Double.h"
#include "tests/formula/FormulaTestSupport.h"

namespace {

class DoubleTest : public testing::Test {
 protected:
  void SetUp() override { scope.SetVariable("b", "", "", 2.0); }
  COrvanParser scope;
};

TEST_F(DoubleTest, SetTextTellsConstantsFromFormulas) {
  struct Case {
    const char* text;
    BOOL constant;
    const char* formula;
    double stored;  // right after SetText
    double value;   // GetValue
  } cases[] = {
      {"5 kN", TRUE, "", 5, 5},  // the whole text fails, the leading number stays
      {"7", TRUE, "", 7, 7},
      {"-4,5", TRUE, "", -4.5, -4.5},
      {"  3", TRUE, "", 3, 3},
      {"1e3", TRUE, "", 1000, 1000},
      {"2*3", FALSE, "2*3", 6, 6},
      {"2,5*b", FALSE, "2,5*b", 5, 5},  // the formula keeps the text as typed
      {"b*2", FALSE, "b*2", 0, 4},     // not evaluated until GetValue
      {"max(1,5;b)", FALSE, "max(1.5;b)", 0, 2},
      {"0x10", TRUE, "", 16, 16},  // the leading number is read as "%lf" reads it
      {"0x1p3 kN", TRUE, "", 8, 8},
      {"nan", FALSE, "nan", 0, 0},
      {"1e999", FALSE, "1e999", 0, 0},  // a leading number that is not finite counts as none
      {"", FALSE, "", 0, 0},
  };
  for (const Case& c : cases) {
    CDouble d(0.0, &scope);
    d.SetText(c.text);
    EXPECT_EQ(d.IsConstant(), c.constant) << c.text;
    EXPECT_STREQ(d.GetFormula(), c.formula) << c.text;
    EXPECT_EQ(d.GetStoredValue(), c.stored) << c.text;
    EXPECT_EQ(d.GetValue(), c.value) << c.text;
    EXPECT_EQ(d.GetScope(), &scope);
  }
}

TEST_F(DoubleTest, SetTextAcceptsItsOwnFormula) {
  CDouble d(0.0, &scope);
  d.SetText("2,5*b");
  d.SetText(d.GetFormula());
  EXPECT_FALSE(d.IsConstant());
  EXPECT_STREQ(d.GetFormula(), "2,5*b");
  EXPECT_EQ(d.GetValue(), 5.0);
}

TEST_F(DoubleTest, WithoutScopeTheLeadingNumberIsKept) {
  CDouble d(0.0, nullptr);
  d.SetText("7");
  EXPECT_TRUE(d.IsConstant());
  EXPECT_EQ(d.GetValue(), 7.0);
  d.SetText("2*3");
  EXPECT_TRUE(d.IsConstant());
  EXPECT_EQ(d.GetValue(), 2.0);
  d.SetText("b*2");  // no leading number: a formula that keeps its stored value
  EXPECT_FALSE(d.IsConstant());
  EXPECT_EQ(d.GetValue(), 0.0);
}

TEST_F(DoubleTest, FailedEvaluationKeepsThePreviousValue) {
  CDouble d("b*3");
  d.SetScope(&scope);
  EXPECT_EQ(d.GetValue(), 6.0);
  scope.SetVariable("b", "", "", 0.0);
  CDouble q("1/b");
  q.SetScope(&scope);
  EXPECT_EQ(q.GetValue(), 0.0);
  EXPECT_TRUE(scope.HasWarning(0x40));
  scope.SetVariable("b", "", "", 4.0);
  EXPECT_EQ(q.GetValue(), 0.25);
  scope.SetVariable("b", "", "", 0.0);
  EXPECT_EQ(q.GetValue(), 0.25);
  EXPECT_EQ(q.GetStoredValue(), 0.25);
}

TEST_F(DoubleTest, GetTextFormatsWithoutChangingTheObject) {
  CDouble d(0.1);
  EXPECT_STREQ(d.GetText(), "0.1");
  EXPECT_STREQ(d.GetFormula(), "");
  EXPECT_TRUE(d == CDouble(0.1));
  EXPECT_STREQ(CDouble(1234567.0).GetText(), "1.23457e+06");
  CDouble f("b+1");
  EXPECT_STREQ(f.GetText(), "b+1");
}

TEST_F(DoubleTest, ConstructionAndAssignmentKeepScopes) {
  EXPECT_EQ(CDouble().GetScope(), GlobalParser);
  EXPECT_EQ(CDouble(2.5).GetScope(), GlobalParser);
  EXPECT_EQ(CDouble("x").GetScope(), GlobalParser);
  CDouble d("b*2");
  d.SetScope(&scope);
  CDouble copy(d);
  EXPECT_EQ(copy.GetScope(), &scope);
  EXPECT_EQ(copy.GetValue(), 4.0);
  CDouble other;
  other = d;
  EXPECT_EQ(other.GetScope(), &scope);
  other = 3;
  EXPECT_TRUE(other.IsConstant());
  EXPECT_STREQ(other.GetFormula(), "");
  EXPECT_EQ(other.GetScope(), &scope);
  other = 1.5;
  EXPECT_EQ(other.GetValue(), 1.5);
  d.Reset();
  EXPECT_TRUE(d.IsConstant());
  EXPECT_EQ(d.GetValue(), 0.0);
  EXPECT_EQ(d.GetScope(), &scope);
}

TEST_F(DoubleTest, Operators) {
  CDouble a(3.0, &scope);
  CDouble f("b*2");
  f.SetScope(&scope);
  // Comparisons use the other operand's stored value: f is not evaluated yet (0).
  EXPECT_TRUE(a > f);
  EXPECT_FALSE(a < f);
  EXPECT_TRUE(f < 5.0);  // evaluates f: 4
  EXPECT_TRUE(a < f);
  EXPECT_TRUE(a <= 3.0);
  EXPECT_TRUE(a >= 3);
  EXPECT_EQ(a + f, 7.0);
  EXPECT_EQ(a - f, -1.0);
  EXPECT_EQ(a * f, 12.0);
  EXPECT_EQ(a / f, 0.75);
  EXPECT_EQ(f + 1, 5.0);
  EXPECT_EQ(f - 1.5, 2.5);
  EXPECT_EQ(f * 2, 8.0);
  EXPECT_EQ(f / 8, 0.5);
  EXPECT_TRUE(f == 4);
  EXPECT_TRUE(f != 4.5);

  // == compares flags, values and formula texts (case-sensitive).
  CDouble g("b*2"), h("B*2"), k(4.0);
  g.SetScope(&scope);
  h.SetScope(&scope);
  EXPECT_TRUE(g == f);
  EXPECT_FALSE(h == f);
  EXPECT_FALSE(k == f);
  EXPECT_TRUE(k != f);
  CDouble fresh("b*3");
  fresh.SetScope(&scope);
  EXPECT_FALSE(fresh == k);  // the flags differ, yet this operand is evaluated
  EXPECT_EQ(fresh.GetStoredValue(), 6.0);

  f += 1;
  EXPECT_TRUE(f.IsConstant());
  EXPECT_STREQ(f.GetFormula(), "");
  EXPECT_EQ(f.GetValue(), 5.0);
  f -= 1;
  f *= 3;
  f /= 4;
  EXPECT_EQ(f.GetValue(), 3.0);
  CDouble m("b");
  m.SetScope(&scope);
  m *= 10;
  EXPECT_TRUE(m.IsConstant());
  EXPECT_EQ(m.GetValue(), 20.0);
}

class DoubleStoreTest : public DoubleTest {
 protected:
  void SetUp() override {
    DoubleTest::SetUp();
    doc = QXDOM_CreateDoc("dummy");
    ASSERT_NE(doc, nullptr);
    root = QXDOM_GetRootElement(doc);
  }
  void TearDown() override { QXDOM_CloseDoc(doc); }
  HQXDOC doc = nullptr;
  HQXELEM root = nullptr;
};

TEST_F(DoubleStoreTest, ConstantIsAnAttributeOnly) {
  CDouble d(2.5);
  WriteCDouble(root, "val", d);
  EXPECT_EQ(QXDOM_GetDouble(root, "val"), 2.5);
  EXPECT_EQ(QXDOM_FindFirstChild(root, "val"), nullptr);
  CDouble back = ReadCDouble(root, "val");
  EXPECT_TRUE(back.IsConstant());
  EXPECT_EQ(back.GetValue(), 2.5);
  EXPECT_EQ(back.GetScope(), GlobalParser);
}

TEST_F(DoubleStoreTest, FormulaRoundTrip) {
  CDouble d(0.0, &scope);
  d.SetText("max(1,5;b)");
  d.WriteData(root, "val");
  d.WriteData(root, "val");  // writing again leaves one child
  EXPECT_STREQ(d.GetFormula(), "max(1.5;b)");
  EXPECT_EQ(QXDOM_GetDouble(root, "val"), 2.0);
  HQXELEM child = QXDOM_FindFirstChild(root, "val");
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(QXDOM_FindNextChild(child, "val"), nullptr);
  EXPECT_STREQ(QXDOM_GetString(child, "exp"), "max(1.5;b)");

  CDouble back(0.0, &scope);
  back.ReadData(root, "val");
  EXPECT_FALSE(back.IsConstant());
  EXPECT_EQ(back.GetStoredValue(), 2.0);
  EXPECT_TRUE(back == d);
  EXPECT_EQ(back.GetScope(), &scope);

  // A formula written as a constant later loses its child.
  d = 3.0;
  d.WriteData(root, "val");
  EXPECT_EQ(QXDOM_FindFirstChild(root, "val"), nullptr);
}

TEST_F(DoubleStoreTest, OldCommasAreArgumentSeparators) {
  QXDOM_SetDouble(root, "val", 1.0);
  QXDOM_SetString(QXDOM_AddChildElement(root, "val"), "exp", "max(a,b)");
  CDouble back = ReadCDouble(root, "val");
  EXPECT_FALSE(back.IsConstant());
  EXPECT_STREQ(back.GetFormula(), "max(a;b)");
  EXPECT_EQ(back.GetStoredValue(), 1.0);
}

TEST_F(DoubleStoreTest, ReadWithDefault) {
  QXDOM_SetDouble(root, "zero", 0.0);
  QXDOM_SetDouble(root, "one", 1.0);
  EXPECT_EQ(ReadCDoubleWithDefault(root, "missing", 7.0, TRUE).GetValue(), 7.0);
  EXPECT_EQ(ReadCDoubleWithDefault(root, "zero", 7.0, FALSE).GetValue(), 7.0);
  EXPECT_EQ(ReadCDoubleWithDefault(root, "zero", 7.0, TRUE).GetValue(), 0.0);
  EXPECT_EQ(ReadCDoubleWithDefault(root, "one", 7.0, FALSE).GetValue(), 1.0);
}

}  // namespace
