#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formula/EntryFormat.h"
#include "formula/ImpValWarning.h"

namespace {

std::vector<std::string> Lines(const CImpValWarningModel& model) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < model.m_lines.GetSize(); ++i) out.emplace_back(static_cast<LPCTSTR>(model.m_lines[i]));
  return out;
}

class ImpValWarningModelTest : public testing::Test {
 protected:
  void SetUp() override {
    for (const char* line : {"Pos 1\\Lager\\A [kN] = 12.50", "Pos 1\\Lager\\B [kN] = 1.00", "pos 1\\Feld\\C [m] = 2.00",
                             "Pos 2 [kN] = 3.00"})
      model.m_lines.Add(line);
    model.BuildTree();
  }
  CImpValWarningModel model;
};

TEST_F(ImpValWarningModelTest, LinesBecomeFoldersAndLeaves) {
  const auto& items = model.GetItems();
  std::vector<int> top = model.GetTopLevelItems();
  ASSERT_EQ(top.size(), 2u);
  EXPECT_STREQ(items[top[0]].text, "Pos 1");  // levels are reused ignoring case
  EXPECT_STREQ(items[top[1]].text, "Pos 2 [kN] = 3.00");
  EXPECT_EQ(items[top[1]].lines, std::vector<int>{3});

  const int leaf = model.FindItem("Pos 1\\Lager\\A [kN] = 12.50");
  ASSERT_GE(leaf, 0);
  EXPECT_EQ(items[leaf].lines, std::vector<int>{0});
  EXPECT_STREQ(model.GetItemPath(leaf), "Pos 1\\Lager\\A [kN] = 12.50");
  const int lager = items[leaf].parent;
  EXPECT_STREQ(items[lager].text, "Lager");
  EXPECT_TRUE(items[lager].lines.empty());
  EXPECT_EQ(items[top[0]].children.size(), 2u);
  EXPECT_EQ(model.FindItem("POS 1\\feld"), items[model.FindItem("Pos 1\\Feld\\C [m] = 2.00")].parent);
  EXPECT_EQ(model.FindItem("Pos 1\\Dach"), -1);
  EXPECT_EQ(model.CollectSubtree(top[0]).size(), 6u);  // Pos 1, Lager, A, B, Feld, C
}

TEST_F(ImpValWarningModelTest, RemovingAFolderClearsEveryLineBelowIt) {
  model.RemoveItem(model.FindItem("Pos 1\\Lager"));
  EXPECT_EQ(Lines(model), (std::vector<std::string>{"", "", "pos 1\\Feld\\C [m] = 2.00", "Pos 2 [kN] = 3.00"}));
  EXPECT_EQ(model.FindItem("Pos 1\\Lager"), -1);  // folders left without values disappear

  model.RemoveItem(model.FindItem("Pos 1\\Feld\\C [m] = 2.00"));
  EXPECT_EQ(model.FindItem("Pos 1"), -1);
  model.RemoveItem(-1);  // no item: nothing
  EXPECT_EQ(Lines(model), (std::vector<std::string>{"", "", "", "Pos 2 [kN] = 3.00"}));

  model.RemoveAll();
  EXPECT_EQ(Lines(model), (std::vector<std::string>{"", "", "", ""}));
  EXPECT_TRUE(model.GetItems().empty());
}

TEST_F(ImpValWarningModelTest, TheSameLineTwiceIsOneItemThatRemovesBoth) {
  model.m_lines.Add("pos 1\\lager\\a [kN] = 12.50");
  model.BuildTree();
  const int leaf = model.FindItem("Pos 1\\Lager\\A [kN] = 12.50");
  EXPECT_EQ(model.GetItems()[leaf].lines, (std::vector<int>{0, 4}));
  model.RemoveItem(leaf);
  EXPECT_TRUE(model.m_lines[0].IsEmpty());
  EXPECT_TRUE(model.m_lines[4].IsEmpty());
}

TEST(ApplyEntryFormatTest, ControlWordsOfTheFormatBitsAndTheTextHeight) {
  struct Case {
    const char* text;
    long format;
    long height;
    const char* expected;
  } cases[] = {
      {"x", 0, 0, "x"},
      {"x", 0x01, 0, "\\b x"},
      {"x", 0x02, 0, "\\i x"},
      {"x", 0x04, 0, "\\ul x"},
      {"x", 0x08, 0, "\\qc x"},
      {"x", 0x10, 0, "\\qr x"},
      {"x", 0x20, 0, "\\qj x"},
      {"x", 0x3F, 0, "\\qj \\qr \\qc \\ul \\i \\b x"},  // the highest set bit's word comes first
      {"x", 0x40, 0, "x"},                                // no other bits
      {"\\ql Höhe", 3, 12, "\\fs24 \\i \\b \\ql Höhe"},
      {"", 0, 7, "\\fs14 "},
      {"x", 0, 2147483647, "\\fs4294967294 x"},
  };
  for (const Case& c : cases) {
    CString text = c.text;
    ApplyEntryFormat(text, c.format, c.height);
    EXPECT_STREQ(text, c.expected) << c.text << " " << c.format << " " << c.height;
  }
}

}  // namespace
