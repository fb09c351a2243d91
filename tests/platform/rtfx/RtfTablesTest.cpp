// Header tables of the RTF export library: reading, merging and renumbering.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtfx/detail/RtfTables.h"

namespace {

using rtfx::RtfTable;
using rtfx::TableKind;

struct Entry {
  std::string key;
  int number;
};

std::vector<Entry> Entries(const RtfTable& table) {
  std::vector<Entry> out;
  for (const rtfx::TableEntry& e : table.Entries()) out.push_back({e.key, e.number});
  return out;
}

void ExpectEntries(const RtfTable& table, const std::vector<Entry>& expected) {
  const std::vector<Entry> got = Entries(table);
  ASSERT_EQ(got.size(), expected.size()) << table.Write();
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].key, expected[i].key) << i;
    EXPECT_EQ(got[i].number, expected[i].number) << i;
  }
}

TEST(RtfTables, ReadKeysAndNumbersOfEachKind) {
  const RtfTable fonts = RtfTable::Parse(
      TableKind::kFonts,
      "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}\r\n{\\f5\\froman{\\*\\panose 02020603050405020304}Times New "
      "Roman{\\*\\falt Times};}{\\f7\\fnil \\'c4rial_\\{\\};}}");
  ExpectEntries(fonts, {{"arial", 0}, {"times new roman", 5}, {"\xe4rial_{}", 7}});
  EXPECT_EQ(fonts.Write(),
            "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f5\\froman{\\*\\panose 02020603050405020304}Times New "
            "Roman{\\*\\falt Times};}{\\f7\\fnil \\'c4rial_\\{\\};}}");
  // Fonts written without braces, as older writers do.
  ExpectEntries(RtfTable::Parse(TableKind::kFonts, "{\\fonttbl\\f0\\fswiss Helvetica;\\f1\\fmodern Courier;}"),
                {{"helvetica", 0}, {"courier", 1}});

  const RtfTable colors =
      RtfTable::Parse(TableKind::kColors, "{\\colortbl ;\\red0\\green0\\blue0;\r\n\\blue255\\red7\\green13 ;\\red999;}");
  ExpectEntries(colors, {{"auto", 0}, {"0,0,0", 1}, {"7,13,255", 2}, {"255,0,0", 3}});
  EXPECT_EQ(colors.Write(), "{\\colortbl ;\\red0\\green0\\blue0;\\blue255\\red7\\green13;\\red999;}");
  // Given without its opening brace, as a table writer returns it.
  EXPECT_EQ(RtfTable::Parse(TableKind::kColors, "\\colortbl ;\\red1\\green2\\blue3;}").Entries().size(), 2u);

  const RtfTable styles = RtfTable::Parse(
      TableKind::kStyles,
      "{\\stylesheet{\\ql\\f0\\fs20\\snext0 Normal;}{\\s1\\keepn\\b heading 1;}{\\*\\cs10\\additive Default "
      "Paragraph Font;}{\\s2\\sbasedon1 \\'dcberschrift 2;}}");
  ExpectEntries(styles, {{"s:normal", 0}, {"s:heading 1", 1}, {"cs:default paragraph font", 10}, {"s:\xfc" "berschrift 2", 2}});

  for (const char* notATable : {"", "{\\colortbl ;}", "{\\fonttblx{\\f0 A;}}", "{\\stylesheet"})
    EXPECT_TRUE(RtfTable::Parse(TableKind::kFonts, notATable).Empty()) << notATable;
}

TEST(RtfTables, RenumberControlWordsTouchesOnlyTableReferences) {
  rtfx::TableMaps maps;
  maps.fonts = {{1, 4}, {0, 0}};
  maps.colors = {{2, 5}, {3, 1}};
  maps.styles = {{1, 7}};
  struct Case {
    const char* input;
    const char* expected;
  } cases[] = {
      {"\\f1 a\\f0 b", "\\f4 a\\f0 b"},
      {"\\fs24\\fi1\\f1x", "\\fs24\\fi1\\f4x"},          // words that only begin with "f" stay
      {"\\cf2 x\\cf20 y\\cb3 z", "\\cf5 x\\cf20 y\\cb1 z"},  // a colour word ends at the first non-digit
      {"\\highlight2\\chcbpat3\\ulc2", "\\highlight5\\chcbpat1\\ulc5"},
      {"{\\s1\\sbasedon1\\snext1 x;}", "{\\s7\\sbasedon7\\snext7 x;}"},
      {"\\\\f1 text \\'f1 \\{f1", "\\\\f1 text \\'f1 \\{f1"},  // escaped text and hex bytes are no words
      {"{\\pict\\bin5 \\f1\\f1}\\f1", "{\\pict\\bin5 \\f1\\f1}\\f4"},  // binary data stays
      {"\\f-1\\f", "\\f-1\\f"},
  };
  for (const Case& c : cases) EXPECT_EQ(rtfx::RenumberControlWords(c.input, maps), c.expected) << c.input;
}

TEST(RtfTables, MergeKeepsTheTargetAndAddsWhatItLacks) {
  rtfx::TableMaps maps;
  // Colours: black and blue of the source map onto the target's; the rest goes behind.
  RtfTable colors = RtfTable::Parse(TableKind::kColors, "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;}");
  rtfx::MergeTable(colors,
                   RtfTable::Parse(TableKind::kColors,
                                   "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue255;\\red0\\green0\\blue0;"
                                   "\\red255\\green0\\blue0;}"),
                   maps);
  EXPECT_EQ(colors.Write(),
            "{\\colortbl ;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}");
  EXPECT_EQ(maps.colors, (rtfx::NumberMap{{0, 0}, {1, 3}, {2, 2}, {3, 1}, {4, 3}}));

  // Fonts: a number the target uses is replaced by the smallest free one; a free number is kept.
  RtfTable fonts = RtfTable::Parse(TableKind::kFonts, "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\ftech Symbol;}}");
  rtfx::MergeTable(fonts,
                   RtfTable::Parse(TableKind::kFonts,
                                   "{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss ARIAL;}{\\f9\\fmodern Courier;}}"),
                   maps);
  EXPECT_EQ(fonts.Write(),
            "{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\ftech Symbol;}{\\f2\\froman Times;}{\\f9\\fmodern Courier;}}");
  EXPECT_EQ(maps.fonts, (rtfx::NumberMap{{0, 2}, {1, 0}, {9, 9}}));

  // Styles: style 0 maps onto the target's style 0 whatever its name; added styles are renumbered with the
  // fonts, colours and styles merged before.
  RtfTable styles = RtfTable::Parse(TableKind::kStyles, "{\\stylesheet{\\f0 Normal;}{\\s1\\b heading 1;}}");
  rtfx::MergeTable(styles,
                   RtfTable::Parse(TableKind::kStyles,
                                   "{\\stylesheet{\\f1 Standard;}{\\s1\\f0\\cf1 Zitat;}{\\s2\\sbasedon1\\snext0 "
                                   "Heading 1;}}"),
                   maps);
  EXPECT_EQ(styles.Write(), "{\\stylesheet{\\f0 Normal;}{\\s1\\b heading 1;}{\\s2\\f2\\cf3 Zitat;}}");
  EXPECT_EQ(maps.styles, (rtfx::NumberMap{{0, 0}, {1, 2}, {2, 1}}));
}

}  // namespace
