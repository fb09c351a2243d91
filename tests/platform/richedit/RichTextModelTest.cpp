// The text model: positions of paragraph, cell and row marks, and edits that keep the marks with their ends.
#include <gtest/gtest.h>

#include "RichTextTestSupport.h"

namespace {

using richtexttest::Describe;
using richtexttest::Read;

// One paragraph "vor", then one row whose two cells hold "a" and "bc", gap 10 and edges 100 and
// 200, then a centred "nach"; each case reads it anew because Replace changes a document in place.
const char* const kTable =
    "{\\rtf1 vor\\par\\trowd\\trgaph10\\cellx100\\cellx200\\pard\\intbl a\\cell bc\\cell\\row\\pard\\qc nach}";

TEST(RichTextModel, EveryMarkCountsOnePosition) {
  const richedit::RichDocument d = Read(kTable);
  // "vor" mark "a" cell "bc" cell+row "nach": 3 + 1 + 1 + 1 + 2 + 1 + 4.
  EXPECT_EQ(d.Length(), 13u);
  EXPECT_EQ(d.PlainText(), "vor\r\na\r\nbc\r\nnach");
  // Marks print as CR LF but count one position: "vor" is 0-2 and its mark 3, so 4..8 takes "a",
  // its cell mark at 5 and "bc" at 6-7, stopping before the mark at 8 that ends both cell and row.
  EXPECT_EQ(d.PlainText(4, 8), "a\r\nbc");
}

TEST(RichTextModel, EditsKeepEachMarkWithTheTextBeforeIt) {
  struct Case {
    const char* rule;
    size_t start, end;
    const char* piece;
    std::string expected;
  };
  const std::string row = " |row l0 g10 h0 a0 x100 x200";
  const Case cases[] = {
      {"typing in a cell", 6, 6, "{\\rtf1 x}",
       "[q0 (Base/0 20)vor][q0 intbl |cell (Base/0 20)a][q0 intbl |cell" + row + " (Base/0 20)xbc][q1 (Base/0 20)nach]"},
      {"deleting a cell's text keeps the cell and its format", 6, 8, "{\\rtf1 }",
       "[q0 (Base/0 20)vor][q0 intbl |cell (Base/0 20)a][q0 intbl |cell" + row + " (Base/0 20)][q1 (Base/0 20)nach]"},
      {"deleting over a cell mark joins into the later cell", 4, 7, "{\\rtf1 }",
       "[q0 (Base/0 20)vor][q0 intbl |cell" + row + " (Base/0 20)c][q1 (Base/0 20)nach]"},
      {"a paragraph inside a cell", 5, 5, "{\\rtf1 \\par}",
       "[q0 (Base/0 20)vor][q0 (Base/0 20)a][q0 intbl |cell (Base/0 20)][q0 intbl |cell" + row +
           " (Base/0 20)bc][q1 (Base/0 20)nach]"},
  };
  for (const Case& c : cases) {
    richedit::RichDocument d = Read(kTable);
    bool finalBreak = false;
    richedit::RichDocument piece = richedit::ReadRtf(c.piece, richedit::RichCharFormat{}, 0, &finalBreak);
    // A mark that ends the piece's text comes back in finalBreak instead of as a paragraph;
    // AddFinalBreak restores it, so "\par" splits the first cell at 5.
    if (finalBreak) richedit::AddFinalBreak(piece);
    // Read with a default format, the piece's runs get face "Base" to describe like the table's
    // runs.
    for (auto& p : piece.paragraphs)
      for (auto& r : p.runs) r.format.face = "Base";
    d.Replace(c.start, c.end, piece);
    EXPECT_EQ(Describe(d), c.expected) << c.rule;
  }
}

}  // namespace
