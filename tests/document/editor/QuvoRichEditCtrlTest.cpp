// The document control: placeholders and hidden commands after every stream-in, the marking commands and
// the formula mark.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/editor/QuvoRichEditCtrl.h"
#include "tests/document/editor/RichEditCtrlTestSupport.h"

namespace {

using QuvoRichEdit = richctltest::RichCtrlTest<CQuvoRichEditCtrl>;
using richctltest::Sheet;

// Copies the control's hidden commands into strings, in the order the control holds them, so that
// a whole list can be compared in one check.
std::vector<std::string> Commands(const CQuvoRichEditCtrl& ctrl) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < ctrl.GetHiddenCommands().GetSize(); ++i) out.push_back(ctrl.GetHiddenCommands()[i].str());
  return out;
}

// One row of the stream-in table: the rule shown in the trace, the paragraphs of the sheet, and
// the plain text the control must show after loading it.
struct InsertCase {
  const char* rule;
  std::vector<std::string> sheet;
  const char* text;  // the control's text afterwards
};

TEST_F(QuvoRichEdit, PlaceholdersGoAfterStreamIn) {
  const InsertCase cases[] = {
      {"the diameter sign", {"d = 12 $SYMBOL_D$ and $symbol_d$"}, "d = 12 \xC6 and \xC6"},
      {"formula runs lose their markers", {"$FC2$a = 1$FC0$ and $FC2$b = 2$FC0$"}, "a = 1 and b = 2"},
      {"a $FC2$ without $FC0$ behind it just goes; a $FC0$ in front stays", {"x $FC0$ y $FC2$z"}, "x $FC0$ y z"},
      {"right alignment", {"left", "$R$right"}, "left\r\nright"},
      {"nothing to do", {"plain"}, "plain"},
  };
  // Each row loads a fresh sheet, so no row sees the text or the formats of the row before.
  for (const InsertCase& c : cases) {
    SCOPED_TRACE(c.rule);
    Load(Sheet(c.sheet));
    EXPECT_EQ(Text(), c.text);
  }
}

TEST_F(QuvoRichEdit, PlaceholdersBecomeTheirFormats) {
  Load(Sheet({"d $SYMBOL_D$ $FC2$a = 1$FC0$ b", "$R$r"}));
  EXPECT_EQ(Text(), "d \xC6 a = 1 b\r\nr");
  // In "d \xC6 a = 1 b", position 2 is the sign, 4 to 8 is the formula run "a = 1", 3 is the space
  // in front of it and 10 is the "b" behind it, which is why these positions are checked.
  const richedit::RichCharFormat& sign = FormatAt(0, 2);
  EXPECT_EQ(sign.face, "Symbol");
  EXPECT_EQ(FormatAt(0, 0).face, "Arial");
  EXPECT_EQ(FormatAt(0, 4).color, RGB(7, 13, 255));
  EXPECT_FALSE(FormatAt(0, 4).autoColor);
  EXPECT_TRUE(FormatAt(0, 10).autoColor);  // " b" stays as it was
  EXPECT_TRUE(FormatAt(0, 3).autoColor);
  EXPECT_EQ(Doc().paragraphs[1].align, richedit::kAlignRight);
  EXPECT_EQ(Doc().paragraphs[0].align, richedit::kAlignLeft);
  // The formula run is one the formula engine finds: the formula colour's switch is around "a = 1".
  const std::string rtf = Rtf();
  // Both the colour-table entry for RGB(7, 13, 255) and the byte escaped as \'c6 must appear in
  // the RTF the control writes out.
  EXPECT_NE(rtf.find("\\red7\\green13\\blue255;"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\'c6"), std::string::npos) << rtf;
}

TEST_F(QuvoRichEdit, PlaceholdersOfTextStreamedInOverASelectionGoToo) {
  Load(Sheet({"before after"}));
  // The caret sits between "before " and "after", so the streamed text starts at position 7 and
  // its formula run "x = 2" covers 7 to 11; position 8 lies inside it and 14 lies in "after".
  ctrl_.SetSel(7, 7);
  Load(Sheet({"$FC2$x = 2$FC0$ "}), TRUE);
  EXPECT_EQ(Text().substr(0, 19), "before x = 2 after");
  EXPECT_EQ(FormatAt(0, 8).color, RGB(7, 13, 255));
  EXPECT_TRUE(FormatAt(0, 14).autoColor);
  // Without placeholders the caret stays behind the new text.
  ctrl_.SetSel(0, 0);
  // Inserting the four characters "new " at position 0 leaves the caret at 4.
  Load(Sheet({"new "}), TRUE);
  EXPECT_EQ(Text().substr(0, 10), "new before");
  EXPECT_EQ(Selection(), "4-4");
}

TEST_F(QuvoRichEdit, HiddenCommandsAreCollectedFromTheWholeTextHiddenPartsIncluded) {
  // The first paragraph holds a command with two arguments and the second holds one inside hidden
  // text. The third holds a command with a 32-letter name and one without its closing bracket, and
  // the expected list holds neither of them. Each name is joined to its arguments by "|".
  Load(Sheet({"$C_LT(\"a\",\"b\") text", "{\\v $C_IMPORT(\"P1.qxx\")}",
              "$C_" + std::string(32, 'N') + "(\"x\") $C_OPEN(\"x\""}));
  EXPECT_EQ(Commands(ctrl_), (std::vector<std::string>{"LT|a|b", "IMPORT|P1.qxx"}));
  CStringArray arguments;
  arguments.Add("1");
  arguments.Add("two");
  // A command added by hand becomes the last entry, in the same name|argument form.
  ctrl_.AddHiddenCommand("SET", arguments);
  EXPECT_EQ(Commands(ctrl_).back(), "SET|1|two");
  // Each stream-in collects anew.
  Load(Sheet({"none"}));
  EXPECT_EQ(Commands(ctrl_), std::vector<std::string>{});
}

struct MarkCase {
  const char* rule;
  // The marking member function that the row calls on the control.
  void (CQuvoRichEditCtrl::*mark)();
  long start, end;
  const char* text;
  const char* selection;
  const char* message;
};

TEST_F(QuvoRichEdit, MarkingCommandsPutMarkersAroundTheSelection) {
  const MarkCase cases[] = {
      {"hidden in the output", &CQuvoRichEditCtrl::HideSelectionInOutput, 2, 7, "a /*bcdef*/ g", "2-11", nullptr},
      {"summation range", &CQuvoRichEditCtrl::MarkSumRange, 2, 7, "a /*S+*/bcdef/*S-*/ g", "2-19", nullptr},
      {"hidden needs a selection", &CQuvoRichEditCtrl::HideSelectionInOutput, 3, 3, "a bcdef g", "3-3",
       "Bitte markieren Sie zunächst den zu verbergenden Text"},
      {"summation needs a selection", &CQuvoRichEditCtrl::MarkSumRange, 3, 3, "a bcdef g", "3-3",
       "Bitte markieren Sie zunächst den Bereich, der aufsummiert werden soll"},
  };
  for (const MarkCase& c : cases) {
    SCOPED_TRACE(c.rule);
    Load(Sheet({"a bcdef g"}));
    ctrl_.SetSel(c.start, c.end);
    // This read comes before the command, so the read after it holds only what the command showed.
    Boxes();
    (ctrl_.*c.mark)();
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(Selection(), c.selection);
    const std::vector<std::string> boxes = Boxes();
    if (c.message) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find(c.message), std::string::npos) << boxes[0];
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{});
      // A marking that worked leaves a step that can be undone.
      EXPECT_TRUE(ctrl_.CanUndo());
    }
  }
}

TEST_F(QuvoRichEdit, TheFormulaMarkOnGivesTheFormulaColourOffTheAutomaticColour) {
  Load(Sheet({"a = 1"}));
  ctrl_.SetSel(0, 5);
  ctrl_.SetFormulaMark(TRUE);
  EXPECT_EQ(FormatAt(0, 0).color, RGB(7, 13, 255));
  EXPECT_NE(Rtf().find("\\red7\\green13\\blue255;"), std::string::npos);
  ctrl_.SetFormulaMark(FALSE);
  EXPECT_TRUE(FormatAt(0, 0).autoColor);
  const std::string rtf = Rtf();
  // Once the mark is off, no text refers to colour-table entry 1 any more.
  EXPECT_EQ(rtf.find("\\cf1"), std::string::npos) << rtf;
  EXPECT_EQ(::GetFocus(), ctrl_.GetSafeHwnd());
  // A COLORREF keeps red in its low byte, so 0xFF0D07 is red 0x07, green 0x0D and blue 0xFF, which
  // is RGB(7, 13, 255).
  EXPECT_EQ(ctrl_.GetFormulaColor(), static_cast<COLORREF>(0xFF0D07));
}

TEST_F(QuvoRichEdit, SelectAfterEqualsTakesTheRestOfTheCaretsParagraph) {
  Load(Sheet({"x = 1 + 2", "y = 3"}));
  ctrl_.SetSel(1, 1);
  ctrl_.SelectAfterEquals();
  // The selection starts at the "=" itself, position 2, and runs to the end of the paragraph at 9.
  EXPECT_EQ(Selection(), "2-9");
  ctrl_.SetSel(10, 10);  // "y = 3": the first "=" behind the caret
  ctrl_.SelectAfterEquals();
  // The second paragraph starts at 10, so the paragraph break counts as one character here; the
  // "=" is at 12 and the end at 15.
  EXPECT_EQ(Selection(), "12-15");
  ctrl_.SetSel(13, 13);  // no "=" behind
  ctrl_.SelectAfterEquals();
  // With no "=" behind the caret, the selection is left unchanged.
  EXPECT_EQ(Selection(), "13-13");
}

TEST(QuvoRichEditFormula, ReadUnitTakesThePlainTextOfTheLastBrackets) {
  struct Case {
    const char* rtf;
    const char* unit;
  } cases[] = {
      {"A = 2 [m] * 3 = 6 [\\b kN/m\\b0 ]", "kN/m"},
      {"A = 2", ""},
      {"A = 2 ] x [", ""},
  };
  for (const Case& c : cases) {
    CQuvoRichEditCtrl::CFormula formula;
    formula.rtfText = c.rtf;
    // The unit is set to "old" first, so each row proves that ReadUnit overwrites it, and writes
    // an empty unit when there are no brackets or when "]" comes before "[".
    formula.unit = "old";
    formula.ReadUnit();
    EXPECT_EQ(formula.unit, c.unit) << c.rtf;
  }
}

}  // namespace
