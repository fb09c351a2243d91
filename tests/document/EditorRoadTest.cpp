// The engineer's road through the editor, every key as the host forwards it: offered to the editor's
// PreTranslateMessage, translated and dispatched when the editor leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/document/EditorTestSupport.h"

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

}  // namespace
