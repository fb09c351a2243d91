// The RTF header tables: reading, keys, numbers, renumbering, writing, and the colour list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/RtfScan.h"
#include "document/RtfTables.h"
#include "tests/document/EngineTestSupport.h"
#include "tests/support/Thrown.h"

using enginetest::Fill;
using enginetest::Text;

namespace {

// One row of a header table as the accessors give it: its text, its key and its number.
struct Entry {
  std::string text;
  std::string key;
  int number;
};

// Walks the indices from 0 to GetSize() - 1, so any lookup of a row beyond the table is never made
// here.
std::vector<Entry> Entries(const CRtfTableMap& table) {
  std::vector<Entry> entries;
  for (int i = 0; i < table.GetSize(); ++i)
    entries.push_back({table.GetText(i).str(), table.GetKey(i).str(), table.GetNumber(i)});
  return entries;
}

// Equality and PrintTo let gtest compare whole lists of entries and print them on a mismatch.
bool operator==(const Entry& a, const Entry& b) { return a.text == b.text && a.key == b.key && a.number == b.number; }

void PrintTo(const Entry& e, std::ostream* os) { *os << "{" << e.text << " | " << e.key << " | " << e.number << "}"; }

// The colour table's end lies one past its closing brace. The leading " ;" becomes an entry with
// the key "default" and number 0; the other keys are the texts without their ';', numbered by
// position.
TEST(RtfTables, ColorTableEntriesAreTheTextsUpToEachSemicolon) {
  const std::string text = "{\\rtf1{\\colortbl ;\\red7\\green13\\blue255;\\red0\\green0\\blue0;}\r\nx}";
  CRtfColorTable table;
  int start = 0, end = 0;
  table.Read(text, "\\colortbl", start, end);
  EXPECT_EQ(start, static_cast<int>(text.find("\\colortbl")));
  EXPECT_EQ(end, static_cast<int>(text.find('}') + 1));
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{" ;", "default", 0},
                                                {"\\red7\\green13\\blue255;", "\\red7\\green13\\blue255", 1},
                                                {"\\red0\\green0\\blue0;", "\\red0\\green0\\blue0", 2}}));
  EXPECT_EQ(table.Lookup("default"), 0);
  EXPECT_EQ(table.Lookup("\\red0\\green0\\blue0"), 2);
  // An unknown key gives -1.
  EXPECT_EQ(table.Lookup("\\red1"), -1);
  EXPECT_EQ(table.GetNextFreeNumber(), 3);
  // The first entry's text starts with a blank, so behind the keyword's own blank two blanks stand
  // before its ';'.
  EXPECT_EQ(table.WriteTable(), "\\colortbl  ;\\red7\\green13\\blue255;\\red0\\green0\\blue0;}");
}

// A font's key is the name before its ';', and a repeated name gets an underscore: the second
// "Arial" becomes "Arial_". Numbers come from the \fN word, so the entry of \f5 is number 5.
TEST(RtfTables, FontTableKeysAreNamesMadeUnique) {
  const std::string text =
      "{\\rtf1{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
      "{\\f1\\froman\\fprq2\\fcharset2{\\*\\panose 05050102010706020507}Symbol;}{\\f5\\fswiss Arial;}}\r\nx}";
  CRtfFontTable table;
  int start = 0, end = 0;
  table.Read(text, "\\fonttbl", start, end);
  EXPECT_EQ(start, static_cast<int>(text.find("\\fonttbl")));
  EXPECT_EQ(end, static_cast<int>(text.find("}}") + 1));  // at the table's closing brace
  EXPECT_EQ(Entries(table),
            (std::vector<Entry>{{"{\\f0\\fswiss\\fcharset0 Arial;}", "Arial", 0},
                                {"{\\f1\\froman\\fprq2\\fcharset2{\\*\\panose 05050102010706020507}Symbol;}", "Symbol", 1},
                                {"{\\f5\\fswiss Arial;}", "Arial_", 5}}));
  // With 0, 1 and 5 taken, the next free number is 2, the gap below 5.
  EXPECT_EQ(table.GetNextFreeNumber(), 2);
  // Writing gives the keyword, a blank, the entries' texts unchanged and the closing brace.
  EXPECT_EQ(table.WriteTable().str(), "\\fonttbl " + text.substr(text.find("{\\f0"), text.find("}}") + 1 - text.find("{\\f0")) + "}");
}

// An escaped brace is text: it neither opens nor closes an entry or the table (a calculation's mark writes
// "\\}" into a table that a brace left open, which must not end there).
TEST(RtfTables, EscapedBracesAreTextInsideAGroupTable) {
  // The first entry holds "\}" inside its name; the "\{" standing between the entries goes with
  // the second entry's text.
  const std::string text = "{\\rtf1{\\fonttbl{\\f0 Ar\\}ial;}\\{{\\f1 Sym\\{bol;}}\\f1 x}";
  CRtfFontTable table;
  int start = 0, end = 0;
  table.Read(text, "\\fonttbl", start, end);
  EXPECT_EQ(end, static_cast<int>(text.find("}}") + 1));
  ASSERT_EQ(table.GetSize(), 2);
  EXPECT_EQ(table.GetText(0).str(), "{\\f0 Ar\\}ial;}");
  EXPECT_EQ(table.GetText(1).str(), "\\{{\\f1 Sym\\{bol;}");
}

// An entry without \sN gets number 0, and the key loses the blank before ';'. The end is the last
// character, the table's closing brace.
TEST(RtfTables, StyleTableNamesAreTrimmedAndNumbersDefaultToZero) {
  const std::string text = "{\\stylesheet{\\ql Normal;}{\\s1\\ql\\sbasedon0\\snext0 heading 1 ;}}";
  CRtfStyleTable table;
  int start = 0, end = 0;
  table.Read(text, "\\stylesheet", start, end);
  EXPECT_EQ(Entries(table), (std::vector<Entry>{{"{\\ql Normal;}", "Normal", 0},
                                                {"{\\s1\\ql\\sbasedon0\\snext0 heading 1 ;}", "heading 1", 1}}));
  EXPECT_EQ(table.GetNextFreeNumber(), 2);
  EXPECT_EQ(end, static_cast<int>(text.size()) - 1);
}

// Only the entry's leading \f3 becomes \f12; "\fs31", the escaped "\\f3" and "\f30" keep their
// digits.
TEST(RtfTables, RenumberingReplacesOnlyTheEntrysOwnUnescapedNumber) {
  CRtfFontTable fonts;
  const int index = fonts.AddEntry(3, "{\\f3\\fs31 Te\\\\f3 xt \\f30;}", "Text");
  fonts.RenumberEntry(index, 12);
  EXPECT_EQ(fonts.GetText(index), "{\\f12\\fs31 Te\\\\f3 xt \\f30;}");
  EXPECT_EQ(fonts.GetNumber(index), 12);

  CRtfStyleTable styles;
  const int style = styles.AddEntry(1, "{\\s1\\ql\\sbasedon0\\snext1 heading 1;}", "heading 1");
  // Likewise \s1 becomes \s4, while \sbasedon0 and \snext1 stay.
  styles.RenumberEntry(style, 4);
  EXPECT_EQ(styles.GetText(style), "{\\s4\\ql\\sbasedon0\\snext1 heading 1;}");
  // An entry added under a taken key gets an underscore, as in Read.
  EXPECT_EQ(styles.GetKey(styles.AddEntry(7, "{\\s7 heading 1;}", "heading 1")), "heading 1_");
}

// Missing, unclosed and unbalanced tables must end their reading inside the text, with the
// accessors still refusing indices past the end.
TEST(RtfTables, MissingOrBrokenTablesStayBounded) {
  CRtfColorTable colors;
  int start = 0, end = 0;
  // Without the keyword, start and end are -1 and the table is empty.
  colors.Read("{\\rtf1 no tables}", "\\colortbl", start, end);
  EXPECT_EQ(start, -1);
  EXPECT_EQ(end, -1);
  EXPECT_EQ(colors.GetSize(), 0);

  const std::string unclosed = "{\\colortbl ;\\red1;\\red2;";
  // Without a closing brace the three pieces up to each ';' are entries and the end is the text's
  // length.
  colors.Read(unclosed, "\\colortbl", start, end);
  EXPECT_EQ(colors.GetSize(), 3);
  EXPECT_EQ(end, static_cast<int>(unclosed.size()));

  CRtfFontTable fonts;
  const std::string unbalanced = "{\\fonttbl{\\f0 Arial;}{\\f1{{{ Symbol;}";
  fonts.Read(unbalanced, "\\fonttbl", start, end);
  EXPECT_EQ(fonts.GetSize(), 2);
  EXPECT_EQ(end, static_cast<int>(unbalanced.size()));
  // Only two entries were read, so index 2 throws.
  EXPECT_TRUE(quvotest::Throws<CInvalidArgException>([&] { fonts.GetText(2); }));

  // Names with a zero byte: the keys end there, and equal keys still get their underscores.
  const std::string zero("{\\fonttbl{\\f0 A\0b;}{\\f1 A\0c;}}", 30);
  // The length 30 is passed so that the zero bytes stay inside the string.
  fonts.Read(zero, "\\fonttbl", start, end);
  ASSERT_EQ(fonts.GetSize(), 2);
  EXPECT_EQ(fonts.GetKey(1).str(), fonts.GetKey(0).str() + "_");

  // A table of 100,000 equal fonts keeps the first thousand and still finds its end.
  std::string many = "{\\fonttbl";
  for (int i = 0; i < 100000; ++i) many += "{\\f0 Arial;}";
  many += "}rest";
  fonts.Read(many, "\\fonttbl", start, end);
  EXPECT_EQ(fonts.GetSize(), CRtfTableMap::kMaxEntries);
  // The 1000th equal name carries 999 underscores.
  EXPECT_EQ(fonts.GetKey(999).str(), "Arial" + std::string(999, '_'));
  // The five characters "}rest" follow the table, so the end is its closing brace.
  EXPECT_EQ(end, static_cast<int>(many.size()) - 5);
}

// Missing colour parts read as 0 and the leading empty entry as colour 0; the formula colour's
// index is its last equal entry, 1 when it is absent or there is no table.
TEST(RtfTables, ColorListAndFormulaColorPosition) {
  struct Case {
    std::string table;
    std::vector<COLORREF> colors;
    int index;  // of the formula colour
  };
  const Case cases[] = {
      {"{\\colortbl ;\\red7\\green13\\blue255;}", {0, RGB(7, 13, 255)}, 1},
      {"{\\colortbl ;\\red7\\green13\\blue255;\\red1\\blue2;\\red7\\green13\\blue255;}",
       {0, RGB(7, 13, 255), RGB(1, 0, 2), RGB(7, 13, 255)}, 3},  // the last equal entry
      {"{\\colortbl ;\\red255\\green0\\blue0;}", {0, RGB(255, 0, 0)}, 1},  // absent: 1
      {"{\\colortbl\\red7\\green13\\blue255}", {RGB(7, 13, 255)}, 0},  // no ";": the final piece
      {"{\\colortbl\\red7\\green13\\blue255;\\red9", {RGB(7, 13, 255), RGB(9, 0, 0)}, 0},  // no "}"
      {"no table", {}, 1},
  };
  for (const Case& c : cases) {
    CRtfChunkBuffer buffer;
    Fill(buffer, "{\\rtf1" + c.table + "\r\ntext}");
    CArray<COLORREF, COLORREF> colors;
    ReadRtfColorTable(buffer, colors);
    EXPECT_EQ(std::vector<COLORREF>(colors.begin(), colors.end()), c.colors) << c.table;
    EXPECT_EQ(FindColorIndex(buffer, RGB(7, 13, 255)), c.index) << c.table;
  }
}

TEST(RtfTables, ReplaceDocumentFontsRenamesAllButSymbol) {
  const std::string text =
      "{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fcharset2 Symbol;}{\\f2 Times New Roman;}"
      "{\\f3 Arial;}{\\f4 SYM_BOL;}}\r\n\\f0 Arial text}";
  CRtfChunkBuffer buffer;
  Fill(buffer, text);
  // A second block makes the document two blocks, which the call leaves as they are.
  buffer.AppendCopy("x", 1);
  ReplaceDocumentFonts(buffer);  // two blocks hold no text: nothing changes
  EXPECT_EQ(buffer.GetBlockCount(), 2);

  Fill(buffer, text);
  // Entries 1 and 4 keep their names, the others take the new one; the body's text is not changed,
  // and the table is written back with a blank behind its keyword into a single block.
  ReplaceDocumentFonts(buffer);
  EXPECT_EQ(Text(buffer),
            "{\\rtf1{\\fonttbl {\\f0\\fswiss gill sans MT;}{\\f1\\fcharset2 Symbol;}{\\f2 gill sans MT;}"
            "{\\f3 gill sans MT;}{\\f4 SYM_BOL;}}\r\n\\f0 Arial text}");
  EXPECT_EQ(buffer.GetBlockCount(), 1);
}

}  // namespace
