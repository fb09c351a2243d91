// The document's rich-edit control: RTF tables read and written as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/OleRichEditCtrl.h"

namespace {

using Row = COleRichEditCtrl::CRtfTableRow;
using Rows = COleRichEditCtrl::CRtfTableRowArray;

std::vector<int> Edges(const Row& row) {
  std::vector<int> edges;
  for (INT_PTR i = 0; i < row.cellEdges.GetSize(); ++i) edges.push_back(row.cellEdges[i]);
  return edges;
}

std::vector<std::string> Cells(const Row& row) {
  std::vector<std::string> cells;
  for (INT_PTR i = 0; i < row.cellTexts.GetSize(); ++i) cells.push_back(row.cellTexts[i].str());
  return cells;
}

CString Table(int rows, int columns, std::vector<int> widths, std::vector<std::string> texts) {
  CArray<int, int> w;
  for (int x : widths) w.Add(x);
  CStringArray t;
  for (const std::string& s : texts) t.Add(s.c_str());
  CString out;
  COleRichEditCtrl::BuildRtfTable(rows, columns, w, t, out);
  return out;
}

TEST(OleRichEditTable, BuiltTableHasRunningEdgesAndBareEmptyCells) {
  const CString rtf = Table(2, 3, {1000, 2000, 500}, {"a", "", "c", "d"});
  const std::string row = "\\trowd\\trgaph28\\trpaddl28\\trpaddr28\\trpaddfl3\\trpaddfr3\\cellx1000\\cellx3000\\cellx3500";
  EXPECT_EQ(rtf.str(),
            "{\\rtf1\\ansi\\ansicpg1252{\\colortbl ;\\red0\\green0\\blue0;\\red7\\green13\\blue255;}"
            "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Times New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}"
            "{\\*\\generator Msftedit 5.41.15.1503;}\\viewkind4\\uc1\\f1\\fs20" +
                row + "\\pard\\intbl a\\cell\\cell c\\cell\\row" + row + "\\pard\\intbl d\\cell\\cell\\cell\\row\\par}");
  // Without columns a row is its header and the paragraph mark; missing widths add nothing.
  EXPECT_NE(Table(1, 0, {}, {}).Find("\\trpaddfr3\\pard\\intbl\\row\\par}"), -1);
  EXPECT_NE(Table(1, 3, {100}, {}).Find("\\cellx100\\cellx100\\cellx100\\pard"), -1);
}

TEST(OleRichEditTable, ParsedBuiltTableGivesBackItsRecords) {
  const CString rtf = Table(2, 3, {1000, 2000, 500}, {"a", "", "c"});
  Rows rows;
  ASSERT_EQ(COleRichEditCtrl::ParseRtfTable(rtf, rows), 2);
  for (INT_PTR r = 0; r < 2; ++r) {
    EXPECT_EQ(Edges(rows[r]), (std::vector<int>{1000, 3000, 3500}));
    EXPECT_EQ(rows[r].cellCount, 3);
    EXPECT_EQ(rows[r].rowProperties, "\\trgaph28\\trpaddl28\\trpaddr28\\trpaddfl3\\trpaddfr3");
    EXPECT_FALSE(rows[r].deleted);
  }
  EXPECT_EQ(Cells(rows[0]), (std::vector<std::string>{" a", "", " c"}));
  EXPECT_EQ(Cells(rows[1]), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(rows[0].start, rtf.Find("\\trowd"));
  EXPECT_EQ(rows[1].start, rows[0].end);
  EXPECT_EQ(rtf.Mid(rows[1].end), "\\par}");
  // Each row written from its record is the text it was read from.
  for (INT_PTR r = 0; r < 2; ++r) {
    CString written;
    rows[r].BuildRtf(written);
    EXPECT_EQ(written, rtf.Mid(rows[r].start, rows[r].end - rows[r].start));
  }
}

struct ParseCase {
  const char* rule;
  const char* text;
  int result;
  std::vector<std::vector<std::string>> cells;  // per complete row
  std::vector<std::vector<int>> edges;
};

TEST(OleRichEditTable, ParseCases) {
  const ParseCase cases[] = {
      {"a nested table anywhere refuses the text", "\\trowd\\cellx10\\pard\\intbl a\\nestcell\\cell\\row", -1, {}, {}},
      {"no row", "{\\rtf1 plain\\par}", 0, {}, {}},
      {"a row without \\cellx", "\\trowd\\trgaph28\\pard\\intbl a\\cell\\row", 0, {}, {}},
      {"a row without \\intbl stops the scan",
       "\\trowd\\cellx10\\pard a\\cell\\row", 0, {}, {}},
      {"a row without enough cell marks is dropped, earlier rows stay",
       "\\trowd\\cellx10\\pard\\intbl a\\cell\\row\\trowd\\cellx10\\cellx20\\pard\\intbl b\\cell\\row", 1,
       {{" a"}}, {{10}}},
      {"a row without \\row is dropped", "\\trowd\\cellx10\\pard\\intbl a\\cell", 0, {}, {}},
      {"the second of three cells empty",
       "\\trowd\\cellx1\\cellx2\\cellx3\\pard\\intbl x\\cell\\cell\\pard\\intbl z\\cell\\row", 1,
       {{" x", "", " z"}}, {{1, 2, 3}}},
      {"\\cellx behind \\intbl belongs to a table in the cell, one level deeper",
       "\\trowd\\cellx5\\pard\\intbl a\\cellx7 b\\cell c\\cell\\row", 1, {{" a\\cellx7 b\\cell c"}}, {{5}}},
      {"edges read as atoi: blanks and a sign, nothing is 0",
       "\\trowd\\cellx -40\\cellx\\cellx+30\\pard\\intbl\\cell\\cell\\cell\\row", 1, {{"", "", ""}}, {{-40, 0, 30}}},
      {"a huge edge is clamped, no overflow",
       "\\trowd\\cellx99999999999999999999\\cellx-99999999999\\pard\\intbl\\cell\\cell\\row", 1, {{"", ""}},
       {{31680, -31680}}},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(c.rule);
    Rows rows;
    EXPECT_EQ(COleRichEditCtrl::ParseRtfTable(c.text, rows), c.result);
    ASSERT_EQ(rows.GetSize(), static_cast<INT_PTR>(c.cells.size()));
    for (size_t r = 0; r < c.cells.size(); ++r) {
      EXPECT_EQ(Cells(rows[static_cast<INT_PTR>(r)]), c.cells[r]);
      EXPECT_EQ(Edges(rows[static_cast<INT_PTR>(r)]), c.edges[r]);
    }
  }
}

TEST(OleRichEditTable, ParseEmptiesTheRowsFirst) {
  Rows rows;
  rows.Add(Row{});
  EXPECT_EQ(COleRichEditCtrl::ParseRtfTable("\\nestcell", rows), -1);
  EXPECT_EQ(rows.GetSize(), 0);
}

TEST(OleRichEditTable, RowWrittenFromAnEditedRecord) {
  Row row;
  row.rowProperties = "\\trgaph28";
  row.cellEdges.Add(100);
  row.cellEdges.Add(-5);
  row.cellTexts.Add(" a");
  row.cellTexts.Add("");
  CString out = "old";
  row.BuildRtf(out);
  EXPECT_EQ(out, "\\trowd\\trgaph28\\cellx100\\cellx-5\\pard\\intbl a\\cell\\cell\\row");
}

}  // namespace
