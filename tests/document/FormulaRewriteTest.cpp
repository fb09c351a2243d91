// Putting the formula texts back into the document, and the hidden commands of a text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/FormulaRewrite.h"
#include "tests/document/EngineTestSupport.h"

using enginetest::Fill;
using enginetest::Text;

namespace {

CFormula Piece(int start, int end, const char* text) {
  CFormula formula;
  formula.start = start;
  formula.end = end;
  formula.rtfText = text;
  return formula;
}

TEST(RebuildFormulaText, ReplacesEachPieceByItsText) {
  CRtfChunkBuffer buffer;
  Fill(buffer, "0123456789");
  CFormulaList list;
  list.Add(Piece(1, 3, "ab"));
  list.Add(Piece(2, 4, "overlapping"));  // passed over
  list.Add(Piece(4, 4, "+"));            // an insertion
  list.Add(Piece(6, 9, ""));             // a deletion
  list.Add(Piece(9, 11, "outside"));     // passed over
  RebuildFormulaText(buffer, list);
  ASSERT_EQ(buffer.GetBlockCount(), 1);
  EXPECT_EQ(Text(buffer), "0ab3+459");
  EXPECT_EQ(buffer.GetBlockSize(0), 9);  // its NUL counted

  buffer.AppendCopy("x", 1);
  RebuildFormulaText(buffer, list);
  EXPECT_EQ(buffer.GetBlockCount(), 2);
}

std::vector<std::string> Commands(const std::string& text) {
  CStringArray commands;
  CollectHiddenCommands(CString(text.c_str()), commands);
  std::vector<std::string> out;
  for (const CString& c : commands) out.push_back(c.str());
  return out;
}

TEST(CollectHiddenCommands, NamesAndQuotedArguments) {
  const struct {
    std::string text;
    std::vector<std::string> commands;
  } cases[] = {
      {"x $C_LT(\"a\" \"b\") y", {"LT|a|b"}},
      {"$C_LT(\"Pos1\\St\xfctzen\\N\", \"N\")", {"LT|Pos1\\St\xfctzen\\N|N"}},
      {"$C_A(\"x\" junk \"y\") $C_B()", {"A|x|y", "B"}},
      {"$C_A(\"a)b\")", {"A|a)b"}},
      {"$C_" + std::string(31, 'N') + "(\"a\")", {std::string(31, 'N') + "|a"}},
      {"$C_" + std::string(32, 'N') + "(\"a\") $C_B(\"c\")", {"B|c"}},  // a name of 32 characters is passed over
      {"$C_A(\"x\"", {}},                                               // without ")" the command is dropped
      {"$C_A(\"x) $C_B(\"y\")", {}},                                    // the open quote runs to the end
      {"$C_ABC", {}},
      {"no command", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Commands(c.text), c.commands) << c.text;
}

TEST(CollectHiddenCommands, ManyArgumentsAndUnclosedCommands) {
  std::string text = "$C_M(";
  for (int i = 0; i < 10000; ++i) text += "\"" + std::to_string(i) + "\" ";
  text += ")";
  const std::vector<std::string> commands = Commands(text);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].substr(0, 8), "M|0|1|2|");
  EXPECT_EQ(commands[0].substr(commands[0].size() - 5), "|9999");

  // 100,000 commands without ")": nothing, in one pass.
  std::string open;
  for (int i = 0; i < 100000; ++i) open += "$C_A(\"x\" ";
  EXPECT_TRUE(Commands(open).empty());
}

}  // namespace
