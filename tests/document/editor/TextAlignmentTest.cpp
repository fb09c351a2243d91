// Offsets of a text followed into its rewritten version: each row names the rule it pins. The caret is the "|"
// in `before` and must land at the "|" in `after`.
#include "document/editor/TextAlignment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextAlignment, OffsetsFollowTheirCharacters) {
  const std::string longMark(3000, '!');  // a change wider than the search for the texts' next agreement
  const struct {
    const char* rule;
    std::string before, after;
  } cases[] = {
      {"an unchanged text keeps every offset", "abc|def", "abc|def"},
      {"a result that grew before the caret", "x = 0 end|\rnext", "x = 100 end|\rnext"},
      {"the start of a changed piece stays at its start", "x = |0 end", "x = |100 end"},
      {"the end of a changed piece stays at its end", "x = 0| end", "x = 100| end"},
      {"inside a piece that shrank, as far as the new piece reaches", "x = 12|345 end", "x = 2| end"},
      {"a deleted piece takes its offsets to where it was", "a = 1[Feh|ler!] b", "a = 1| b"},
      {"between two changes close together", "a = 0; b| = 0;", "a = 100; b| = 2000;"},
      {"a change wider than the search: the texts' common end", "a = 0;" + longMark + "tail|x",
       "a = 10;tail|x"},
      {"changes on both sides of a change wider than the search", "a = 0;" + longMark + "b = 0;|tail",
       "a = 10;b = 20;|tail"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    std::string before = c.before, after = c.after;
    const size_t from = before.find('|'), to = after.find('|');
    before.erase(from, 1);
    after.erase(to, 1);
    EXPECT_EQ(CTextAlignment(before, after).Map(static_cast<long>(from)), static_cast<long>(to));
  }
  // Offsets outside the original are taken as its ends.
  const CTextAlignment grown("ab", "xxab");
  EXPECT_EQ(grown.Map(-5), 0);
  EXPECT_EQ(grown.Map(99), 4);
}

}  // namespace
