// The engineer's road through the editor, every key as the host forwards it: offered to the editor's
// PreTranslateMessage, translated and dispatched when the editor leaves it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "tests/document/editor/EditorTestSupport.h"
#include "tests/support/Programs.h"
#include "tests/support/TempDir.h"

namespace {

using editortest::EditorTest;

class EditorRoadTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // An empty sheet, opened as the host's SetData opens it.
    ASSERT_TRUE(m_editor.SyncDocument(FALSE));
    Ctrl().SetFocus();
  }

  // The host's loop: every message is offered to the editor first.
  void HostPump() {
    MSG msg;
    for (int n = 0; n < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
      if (m_editor.PreTranslateMessage(&msg)) continue;
      ::TranslateMessage(&msg);
      ::DispatchMessage(&msg);
    }
  }
  // A key pressed and released at the focus window, with MK_SHIFT, MK_CONTROL or FALT held.
  void Key(UINT vk, UINT modifiers = 0) {
    const bool alt = (modifiers & FALT) != 0;
    if (modifiers & MK_SHIFT) ui::SetKeyDown(VK_SHIFT, true);
    if (modifiers & MK_CONTROL) ui::SetKeyDown(VK_CONTROL, true);
    if (alt) ui::SetKeyDown(VK_MENU, true);
    ui::SetKeyDown(vk, true);
    ::PostMessage(::GetFocus(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, alt ? (1 | (1 << 29)) : 1);
    HostPump();
    ui::SetKeyDown(vk, false);
    ::PostMessage(::GetFocus(), alt ? WM_SYSKEYUP : WM_KEYUP, vk, static_cast<LPARAM>(0xC0000001u));
    HostPump();
    if (modifiers & MK_SHIFT) ui::SetKeyDown(VK_SHIFT, false);
    if (modifiers & MK_CONTROL) ui::SetKeyDown(VK_CONTROL, false);
    if (alt) ui::SetKeyDown(VK_MENU, false);
  }
  // Characters as the keyboard's translation gives them.
  void Type(const std::string& text) {
    for (unsigned char c : text) {
      ::PostMessage(::GetFocus(), WM_CHAR, c, 1);
      HostPump();
    }
  }
  // The user puts the caret (or a selection) into the text with the mouse.
  void Place(const std::string& what, size_t offset = 0, size_t length = 0) {
    const size_t at = PlainText().find(what);
    ASSERT_NE(at, std::string::npos) << what;
    Ctrl().SetSel(static_cast<long>(at + offset), static_cast<long>(at + offset + length));
  }
  // The text as the control counts characters (a paragraph mark is one).
  std::string PlainText() {
    std::string text = Text();
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
      if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return out;
  }
  FormulaSummary Summary() { return SummariseFormulas(m_part.m_rtfText, kFormulaColor); }
  int ZoomBoxIndex() { return m_editor.GetSecondToolBar().m_comboZoom.GetCurSel(); }
};

TEST_F(EditorRoadTest, TwoFormulasTypedMarkedAndCalculatedThenATypoMarkedAndMended) {
  Type("l = 5,0 = 0 [m]");
  Key(VK_HOME, MK_SHIFT);
  Key(VK_F9);
  Key(VK_END);
  Key(VK_RETURN);
  Type("M = 10*l^2/8 = 0 [kNm]");
  // The new line goes on in the formula colour, and the F9 button shows it; F9 is a toggle: it takes the
  // mark off, and a second F9 puts it on again.
  Key(VK_HOME, MK_SHIFT);
  EXPECT_TRUE(m_editor.m_bFormula);
  Key(VK_F9);
  EXPECT_FALSE(m_editor.m_bFormula);
  EXPECT_EQ(Rtf().find("\\cf1 l = 5,0 = 0 [m]\\par\r\nM"), std::string::npos) << Rtf();
  Key(VK_F9);
  EXPECT_TRUE(m_editor.m_bFormula);

  // A zoom of 120 % and a selection in the second line, which F5 keeps.
  m_editor.GetSecondToolBar().m_comboZoom.SetCurSel(13);
  m_editor.ApplyZoom();
  ASSERT_EQ(Ctrl().GetZoomPercent(), 120);
  Place("10*l", 3, 1);
  const std::string selection = Selection();
  Key(VK_F5);
  EXPECT_EQ(Text(), "l = 5,0 = 5 [m]\r\nM = 10*l^2/8 = 31 [kNm]");
  ASSERT_FALSE(m_spy.percentages.empty());
  EXPECT_EQ(m_spy.percentages.back(), "100%");
  EXPECT_EQ(Selection(), selection);
  EXPECT_EQ(Ctrl().GetZoomPercent(), 120);
  EXPECT_EQ(ZoomBoxIndex(), 13);
  EXPECT_EQ(Summary().formulas, 2);
  EXPECT_EQ(Summary().errorMarks, 0);
  Picture("editor_road_calculated", {"l = 5,0 = 5 [m]", "120 %"});

  // A typo: the selected "l" becomes "k", an unknown name; F5 marks the formula.
  Type("k");
  Key(VK_F5);
  EXPECT_EQ(Summary().errorMarks, 1);
  EXPECT_NE(Text().find("M = 10*k^2/8"), std::string::npos) << Text();
  Picture("editor_road_error_mark", {"M = 10*k^2/8"});

  // Mended: the mark goes with the next F5.
  Place("10*k", 3, 1);
  Type("l");
  Key(VK_F5);
  EXPECT_EQ(Summary().errorMarks, 0);
  EXPECT_EQ(Text(), "l = 5,0 = 5 [m]\r\nM = 10*l^2/8 = 31 [kNm]");
  EXPECT_EQ(Ctrl().GetZoomPercent(), 120);
}

// A times sign typed into a formula, as a word processor offers it for multiplication: F5 marks the formula
// and prints no value of the part before it; with "*" in its place the formula calculates.
TEST_F(EditorRoadTest, ATimesSignTypedIntoAFormulaMarksItWithF5) {
  Type("M = 3");
  Key(VK_RETURN);
  Type("x = 2\xd7M = 0");
  Ctrl().SetSel(0, -1);
  Key(VK_F9);
  Key(VK_F5);
  EXPECT_EQ(Text(), "M = 3\r\nx = 2\xd7M = 0[(Unerlaubtes Zeichen ('\xd7'))]");
  EXPECT_EQ(Summary().formulas, 2);
  EXPECT_EQ(Summary().errorMarks, 1);
  EXPECT_EQ(m_owner.GetModuleScope().FindVariable("x"), nullptr);

  Place("\xd7", 0, 1);
  Type("*");
  Key(VK_F5);
  EXPECT_EQ(Text(), "M = 3\r\nx = 2*M = 6");
  EXPECT_EQ(Summary().errorMarks, 0);
}

// Sheets of word processors with Greek letters as Unicode letters in a text font, opened and calculated with
// F5: LibreOffice's (from the flat ODF file of the host's tests), pandoc's (from its markdown) and Word's
// (written by hand). The letters are the names the Symbol font's letters give, in a formula's name and in
// its expression; a character that no code page 1252 holds marks its formula.
TEST_F(EditorRoadTest, GreekLettersOfWordProcessorSheetsCalculateWithF5) {
  const std::string office = quvotest::FindProgram("soffice");
  const std::string pandoc = quvotest::FindProgram("pandoc");
  QUVO_NEED_PROGRAM(office, "soffice");
  QUVO_NEED_PROGRAM(pandoc, "pandoc");
  const std::string sheets = DOCUMENT_HOST_TESTS_DIR "/sheets/";
  quvotest::TempDir dir("quvo-greek-sheets");
  ASSERT_EQ(quvotest::RunProgram({office, "-env:UserInstallation=file://" + dir.Host("office-profile"), "--headless",
                                  "--norestore", "--convert-to", "rtf", "--outdir", dir.Host(), sheets + "Sheet.fodt"},
                                 dir.Host("out.txt"), dir.Host("out.txt")),
            0)
      << dir.Read("out.txt");
  ASSERT_EQ(quvotest::RunProgram({pandoc, "-s", "-t", "rtf", "--template", sheets + "Sheet.pandoc.rtf",
                                  sheets + "Sheet.md", "-o", dir.Host("Pandoc.rtf")},
                                 dir.Host("out.txt"), dir.Host("out.txt")),
            0)
      << dir.Read("out.txt");
  const std::map<std::string, double> sheetValues = {{"tau", 3}, {"V", 9}, {"sigma", 1.5}};
  const struct {
    const char* what;
    std::string rtf;
    std::map<std::string, double> values;  // variables the calculation defines
    std::vector<std::string> results;      // in the calculated text
    int formulas;
    int errorMarks;
  } cases[] = {
      {"LibreOffice", quvotest::ReadHostFile(dir.Host("Sheet.rtf")), sheetValues,
       {"\\u964? = b / 2 = 3.00 [kN/cm2]", "V = \\u964? * 3 = 9.00 [kN]"}, 8, 0},
      {"pandoc", dir.Read("Pandoc.rtf"), sheetValues,
       {"\\u964? = b / 2 = 3.00 [kN/cm2]", "V = \\u964? * 3 = 9.00 [kN]"}, 8, 0},
      {"Word", quvotest::ReadHostFile(DOCUMENT_HOST_TESTS_DIR "/fixtures/GreekWord.rtf"),
       {{"tau", 6}, {"Q", 12}, {"mu", 0.3}, {"R", 3.6}},
       {"\\u964? = 4 * 1,5 = 6.00 [kN/cm2]", "Q = 2 * \\u964? = 12.00 [kN]", "R = \\u956? * Q = 3.60 [kN]",
        "\\u8901? 2 = 0.00[(Unerlaubtes Zeichen (U+22C5))]"},
       5, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Load(c.rtf);
    Key(VK_F5);
    const std::string rtf = Rtf();
    for (const std::string& result : c.results) EXPECT_NE(rtf.find(result), std::string::npos) << result << "\n" << rtf;
    for (const auto& [name, value] : c.values) {
      const COrvanParser::ParserVariable* variable = m_owner.GetModuleScope().FindVariable(name.c_str());
      ASSERT_NE(variable, nullptr) << name;
      EXPECT_DOUBLE_EQ(variable->value, value) << name;
    }
    EXPECT_EQ(Summary().formulas, c.formulas);
    EXPECT_EQ(Summary().errorMarks, c.errorMarks);
  }
}

}  // namespace
