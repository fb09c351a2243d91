// The block list of the RTF text and the table template's attributes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "document/RtfChunkBuffer.h"
#include "document/TableProp.h"
#include "platform/mfc/CException.h"
#include "tests/support/StringLists.h"
#include "tests/support/Thrown.h"

namespace {

// Builds the string from the block's pointer and its stored size, so zero bytes inside a block are
// kept and the zero byte behind it is left out: the block "cd\0e" gives a string of 4 characters.
std::string BlockText(const CRtfChunkBuffer& buffer, int i) {
  return std::string(buffer.GetBlock(i), static_cast<size_t>(buffer.GetBlockSize(i)));
}

// Copies the column widths into a std::vector so that gtest can compare whole lists and print them
// when they differ.
std::vector<int> Widths(const CTableProp& prop) {
  return std::vector<int>(prop.m_colWidths.begin(), prop.m_colWidths.end());
}

// Three blocks are made: a copy of "ab", 4 bytes of room filled by hand, and an empty copy; the
// copy, the join and the clearing are then checked against them.
TEST(RtfChunkBuffer, CopiesAndJoinsBlocksWithTheirSizes) {
  CRtfChunkBuffer buffer;
  buffer.AppendCopy("ab", 2);
  char* filled = buffer.AppendNew(4);
  // The literal holds a zero byte inside, so the 4 bytes written are 'c', 'd', zero and 'e'.
  std::copy_n("cd\0e", 4, filled);
  // A copy of zero bytes from nullptr still adds a block of size 0, counted below as the third.
  buffer.AppendCopy(nullptr, 0);

  CRtfChunkBuffer copy;
  copy.AppendCopy("old", 4);
  // CopyFrom drops the target's earlier "old" block: the count is 3, not 4.
  copy.CopyFrom(buffer);
  ASSERT_EQ(copy.GetBlockCount(), 3);
  EXPECT_EQ(BlockText(copy, 1), std::string("cd\0e", 4));
  EXPECT_EQ(copy.GetBlockSize(2), 0);

  // Join puts the blocks end to end as one block: 2 + 4 + 0 gives 6 bytes.
  buffer.Join();
  ASSERT_EQ(buffer.GetBlockCount(), 1);
  EXPECT_EQ(BlockText(buffer, 0), std::string("abcd\0e", 6));
  EXPECT_EQ(buffer.GetBlock(0)[6], '\0');  // the zero byte behind every block
  EXPECT_EQ(copy.GetBlockCount(), 3);      // the copy owns its own blocks

  buffer.Clear();
  EXPECT_EQ(buffer.GetBlockCount(), 0);
  // Joining an empty list adds no block.
  buffer.Join();
  EXPECT_EQ(buffer.GetBlockCount(), 0);
}

TEST(RtfChunkBuffer, LargeBlocksAreZeroFilledEveryTimeTheyAreMade) {
  // Sizes about the huge page: below, at and beyond the size from which blocks begin on one.
  for (const int size : {(4 << 20) - 2, (4 << 20) - 1, (5 << 20) + 3}) {
    // The inner loop repeats the checks three times for each size, so a block made after an
    // earlier buffer was freed is checked as well.
    for (int round = 0; round < 3; ++round) {  // the room of a freed block may come back
      CRtfChunkBuffer buffer;
      char* block = buffer.AppendNew(size);
      ASSERT_EQ(buffer.GetBlockSize(0), size);
      // Counting size + 1 bytes takes in the zero byte behind the block as well as the fresh room.
      EXPECT_EQ(std::count(block, block + size + 1, '\0'), size + 1) << size << ", round " << round;
      std::fill_n(block, size, 'x');
      // The block is appended again from its own memory; for the first size, 4194302 bytes, the
      // join must give 8388604 bytes of 'x' and a zero byte behind them.
      buffer.AppendCopy(block, size);
      buffer.Join();
      ASSERT_EQ(buffer.GetBlockSize(0), 2 * size);
      EXPECT_EQ(std::count(buffer.GetBlock(0), buffer.GetBlock(0) + 2 * size, 'x'), 2 * size);
      EXPECT_EQ(buffer.GetBlock(0)[2 * size], '\0');
    }
  }
}

// With a single block only index 0 is valid, so -1, 1 and 1000 each throw from all three readers,
// and a negative size throws from AppendNew.
TEST(RtfChunkBuffer, IndexOutsideTheListIsAnInvalidArgument) {
  CRtfChunkBuffer buffer;
  // The size 2 takes in the literal's zero byte.
  buffer.AppendCopy("x", 2);
  for (int i : {-1, 1, 1000}) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(quvotest::Throws<CInvalidArgException>([&] { buffer.GetBlock(i); }));
    EXPECT_TRUE(quvotest::Throws<CInvalidArgException>([&] { buffer.GetBlockSize(i); }));
    EXPECT_TRUE(quvotest::Throws<CInvalidArgException>([&] { buffer.ReadAt(i, 1); }));
  }
  EXPECT_TRUE(quvotest::Throws<CInvalidArgException>([&] { buffer.AppendNew(-1); }));
}

// ReadAt returns the block's read position and moves it on by the count: the first call gives the
// start and leaves 4, the second gives start + 4 and stops at the block size 7 rather than at 104.
TEST(RtfChunkBuffer, ReadPositionAdvancesWithinTheBlock) {
  CRtfChunkBuffer buffer;
  buffer.AppendCopy("abcdef", 7);
  EXPECT_EQ(buffer.ReadAt(0, 4), buffer.GetBlock(0));
  EXPECT_EQ(buffer.ReadAt(0, 100), buffer.GetBlock(0) + 4);
  EXPECT_EQ(buffer.GetReadPos(0), 7);
  buffer.SetReadPos(0, 0);
  EXPECT_EQ(*buffer.ReadAt(0, 1), 'a');
}

// A fresh record holds seven column widths to match its 7 columns; assignment copies both the
// widths and the default texts.
TEST(TableProp, DefaultsAndCopy) {
  CTableProp prop;
  EXPECT_EQ(prop.m_nCol, 7);
  EXPECT_EQ(prop.m_nRow, 2);
  EXPECT_EQ(prop.m_nWidth, 160);
  EXPECT_EQ(Widths(prop), (std::vector<int>{2835, 850, 283, 2948, 397, 964, 737}));
  EXPECT_EQ(prop.m_defaultTexts.GetSize(), 0);

  prop.m_defaultTexts.Add("a");
  CTableProp copy;
  copy = prop;
  EXPECT_EQ(Widths(copy), Widths(prop));
  EXPECT_EQ(quvotest::ToVector(copy.m_defaultTexts), std::vector<std::string>{"a"});
}

// Each test gets a new document created before it and closed after it; Root is the element that
// the attributes are written to and read from.
class TablePropFile : public testing::Test {
 protected:
  void SetUp() override { m_doc = QXDOM_CreateDoc("ttp"); }
  void TearDown() override { QXDOM_CloseDoc(m_doc); }
  HQXELEM Root() const { return QXDOM_GetRootElement(m_doc); }
  HQXDOC m_doc = nullptr;
};

// Attributes are named with zero-based indices, so the third width is "colWidth_2" and the second
// text "defaultText_1"; a byte above 127 comes back unchanged.
TEST_F(TablePropFile, WritesAndReadsTheTemplateAttributes) {
  CTableProp prop;
  prop.m_nCol = 3;
  prop.m_nRow = 5;
  prop.m_nWidth = 140;
  prop.m_colWidths.SetSize(3);
  prop.m_colWidths[0] = 100;
  prop.m_colWidths[1] = 200;
  prop.m_colWidths[2] = 300;
  prop.m_defaultTexts.Add("Pos");
  prop.m_defaultTexts.Add("L\xe4nge");
  prop.WriteData(Root());

  EXPECT_EQ(QXDOM_GetInt(Root(), "colWidth_2"), 300);
  EXPECT_EQ(QXDOM_GetInt(Root(), "numOfDefaultText"), 2);
  EXPECT_EQ(QXDOM_GetString(Root(), "defaultText_1"), "L\xe4nge");

  CTableProp read;
  read.ReadData(Root());
  EXPECT_EQ(read.m_nCol, 3);
  EXPECT_EQ(read.m_nRow, 5);
  EXPECT_EQ(read.m_nWidth, 140);
  EXPECT_EQ(Widths(read), (std::vector<int>{100, 200, 300}));
  EXPECT_EQ(quvotest::ToVector(read.m_defaultTexts), (std::vector<std::string>{"Pos", "L\xe4nge"}));
}

// An element that holds no sound table leaves the record as it was and reads FALSE.
TEST_F(TablePropFile, OnlyASoundTableIsRead) {
  // One element per row: the column and row counts, the text count and the first width to write,
  // and the result ReadData must give.
  struct Case {
    const char* rule;
    int nCol, nRow, numOfDefaultText, width0;
    BOOL read;
  } cases[] = {
      {"one column of one row", 1, 1, 0, 42, TRUE},
      {"a text per cell at most", 1, 2, 2, 42, TRUE},
      {"no column", 0, 2, 0, 42, FALSE},
      {"a negative column count", -3, 2, 0, 42, FALSE},
      {"more than 63 columns", 64, 2, 0, 42, FALSE},
      {"an absurd column count", 2000000000, 2, 0, 42, FALSE},
      {"no row", 1, 0, 0, 42, FALSE},
      {"an absurd row count", 1, 2000000000, 0, 42, FALSE},
      {"a width of 0", 1, 2, 0, 0, FALSE},
      {"a negative width", 1, 2, 0, -5, FALSE},
      {"a width beyond any page", 1, 2, 0, 2000000000, FALSE},
      {"a missing width", 2, 2, 0, 42, FALSE},
      {"more texts than the element holds", 1, 2, 2000000000, 42, FALSE},
      {"a negative text count", 1, 2, -1, 42, FALSE},
  };
  // Only "colWidth_0" and "defaultText_0" are written, so two columns lack their second width, and
  // the text counts go beyond what the element holds.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Each case reads a fresh child element, so attributes of an earlier case cannot leak into it.
    HQXELEM element = QXDOM_AddChildElement(Root(), "tableProp");
    QXDOM_SetInt(element, "nCol", c.nCol);
    QXDOM_SetInt(element, "nRow", c.nRow);
    QXDOM_SetInt(element, "nWidth", 160);
    QXDOM_SetInt(element, "numOfDefaultText", c.numOfDefaultText);
    QXDOM_SetInt(element, "colWidth_0", c.width0);
    QXDOM_SetString(element, "defaultText_0", "a");
    CTableProp prop;
    EXPECT_EQ(prop.ReadData(element), c.read);
    // On success the widths are the single 42 read; on failure they and the column count must
    // still equal a default record's.
    const std::vector<int> widths = c.read ? std::vector<int>{42} : Widths(CTableProp());
    EXPECT_EQ(Widths(prop), widths);
    EXPECT_EQ(prop.m_nCol, c.read ? c.nCol : 7);
  }
}

}  // namespace
