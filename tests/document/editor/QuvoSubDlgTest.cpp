// The editor dialog as the main dialog creates it (restricted flag cleared), driven through its keys, toolbar
// commands, boxes and menus.
#include "document/editor/QuvoSubDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "env/RegSettings.h"
#include "env/Settings.h"
#include "tests/document/editor/DialogPictures.h"
#include "tests/document/editor/EditorTestSupport.h"

namespace {

// Joins a file name to the artifact directory with a forward slash; the picture test writes its
// PNG there.
std::string Artifact(const char* name) { return std::string(DOCUMENT_ARTIFACT_DIR) + "/" + name; }

// A window that writes down the commands it receives (the application's main window).
class CRecordingWnd : public CWnd {
 public:
  // The wParam of each WM_COMMAND in the order it arrived, so a test can check both the command id
  // and how often it came.
  std::vector<WPARAM> commands;
  BOOL Make() { return CreateEx(0, AfxRegisterWndClass(0), "Main", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr); }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The command is recorded before default processing, so the window still handles every message
    // as usual.
    if (message == WM_COMMAND) commands.push_back(wParam);
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class QuvoSubDlgTest : public editortest::EditorTest {
 protected:
  void SetUp() override {
    // The stored zoom index is removed before the base set-up, because the fixture's editor
    // already exists afterwards and its zoom box starts at "100 %" in the zoom tests.
    SetQuvoSetting("iZoom", nullptr);
    EditorTest::SetUp();
    CreateRegSettings();
  }
  void TearDown() override {
    DestroyRegSettings();
    // Removed again so that a zoom stored by this test does not reach the next one.
    SetQuvoSetting("iZoom", nullptr);
    EditorTest::TearDown();
  }

  // A second editor as the main dialog makes it: the document part, the restricted flag, then the window.
  BOOL Open(CQuvoSubDlg& editor, BOOL restricted) {
    // Both fields are set before Create; the restricted test sees the flag in effect as soon as
    // the window exists.
    editor.m_pSubData = &m_part;
    editor.m_bRestricted = restricted;
    if (!editor.Create(IDD_QUVO_SUBDLG, &m_host)) return FALSE;
    // A fixed size gives the layout checks a known starting width.
    editor.MoveWindow(0, 0, 800, 560);
    editor.ShowWindow(SW_SHOW);
    return TRUE;
  }

  CToolBarCtrl& Bar1() { return m_editor.GetFirstToolBar().GetToolBarCtrl(); }
  CToolBarCtrl& Bar2() { return m_editor.GetSecondToolBar().GetToolBarCtrl(); }
  CQuvoSubDlg::CSecondToolBar& Boxes() { return m_editor.GetSecondToolBar(); }

  static std::string WindowText(CWnd& wnd) {
    CString t;
    wnd.GetWindowText(t);
    return t.str();
  }
  // A key as the host forwards it: the message goes to the editor's PreTranslateMessage with the modifiers
  // held. Whether the editor handled it.
  BOOL Key(UINT vk, UINT modifiers = 0) {
    // With Alt the key goes as WM_SYSKEYDOWN with lParam bit 29, the context code Windows sets
    // while Alt is held. Ctrl and Shift are reported only through the key state. All three
    // modifiers are released afterwards, whatever was pressed, so one call cannot leave a key held
    // for the next.
    const bool alt = (modifiers & FALT) != 0;
    if (alt) ui::SetKeyDown(VK_MENU, true);
    if (modifiers & MK_CONTROL) ui::SetKeyDown(VK_CONTROL, true);
    if (modifiers & MK_SHIFT) ui::SetKeyDown(VK_SHIFT, true);
    MSG msg{};
    msg.hwnd = Ctrl().GetSafeHwnd();
    msg.message = alt ? WM_SYSKEYDOWN : WM_KEYDOWN;
    msg.wParam = vk;
    msg.lParam = alt ? (1 << 29) : 0;
    const BOOL handled = m_editor.PreTranslateMessage(&msg);
    ui::SetKeyDown(VK_MENU, false);
    ui::SetKeyDown(VK_CONTROL, false);
    ui::SetKeyDown(VK_SHIFT, false);
    return handled;
  }
  // A click on a toolbar button: a toggle button flips, then the command reaches the editor.
  void ClickButton(CToolBar& bar, UINT id) {
    CRect r;
    // The click lands on the centre of the button's item rectangle, which is found through the
    // index of its command, so it passes through the toolbar's own mouse handling.
    bar.GetItemRect(bar.CommandToIndex(id), &r);
    ui::Click(bar.GetSafeHwnd(), r.CenterPoint().x, r.CenterPoint().y);
  }
  void SelectBox(CComboBox& box, int index) {
    // SetCurSel sends no CBN_SELCHANGE, so the notification is sent to the editor by hand with the
    // box's id and window, as a user's choice would send it.
    box.SetCurSel(index);
    m_editor.SendMessage(WM_COMMAND, MAKEWPARAM(box.GetDlgCtrlID(), CBN_SELCHANGE),
                        reinterpret_cast<LPARAM>(box.GetSafeHwnd()));
  }
  CHARFORMAT2 CharFormat() {
    CHARFORMAT2 cf{};
    // cbSize must be the size of CHARFORMAT2 for the control to fill the extended fields such as
    // crTextColor.
    cf.cbSize = sizeof(cf);
    Ctrl().GetCharFormat(cf);
    return cf;
  }
  PARAFORMAT2 ParaFormat() {
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof(pf);
    Ctrl().GetParaFormat(pf);
    return pf;
  }
  static bool Bold(const CHARFORMAT2& cf) { return (cf.dwEffects & CFE_BOLD) != 0; }
};

using editortest::Sheet;

// ---- Keys ----

TEST_F(QuvoSubDlgTest, AltDigitsSetTheParagraphStyleAndTheStyleBox) {
  struct Row {
    UINT key;
    const char* box;
    bool bold;
  };
  // Alt+0 gives "Standard" and Alt+1 to Alt+9 give headings 1 to 9. The rows come out of order and
  // return to "Standard" twice, so each step must undo the bold of the one before. Only 0-3 is
  // selected for the key, yet the whole paragraph is checked.
  const Row rows[] = {
      {'9', "Überschrift 9", true}, {'0', "Standard", false},     {'1', "Überschrift 1", true},
      {'5', "Überschrift 5", true}, {'6', "Überschrift 6", true}, {'0', "Standard", false},
  };
  Load(Sheet({"Heading text"}));
  for (const Row& row : rows) {
    Ctrl().SetSel(0, 3);
    EXPECT_TRUE(Key(row.key, FALT)) << row.box;
    EXPECT_EQ(row.box, WindowText(Boxes().m_comboStyle));
    Ctrl().SetSel(0, -1);
    EXPECT_EQ(row.bold, Bold(CharFormat())) << row.box;  // the whole paragraph
  }
}

TEST_F(QuvoSubDlgTest, AcceleratorTableHoldsTheEditorsKeys) {
  struct Row {
    WORD key;
    BYTE modifiers;
    WORD command;
  };
  const Row rows[] = {
      {'0', FALT, 40036},           {'1', FALT, 40037},           {'2', FALT, 40038},
      {'3', FALT, 40039},           {'4', FALT, 40040},           {'5', FALT, 40041},
      {'6', FALT, 40045},           {'7', FALT, 40046},           {'8', FALT, 40047},
      {'9', FALT, 40048},           {'M', FALT, 40043},           {'S', FALT, 40051},
      {VK_F1, 0, 40033},            {VK_F3, 0, 40035},            {VK_F3, FALT, 40042},
      {VK_F5, 0, 11544},            {VK_F5, FSHIFT, 40052},       {VK_F9, 0, 40034},  // F-keys are no letters
      {VK_RETURN, FCONTROL, 40001},
  };
  ACCEL table[32];
  // The table copied from the editor's accelerator handle must hold exactly these 19 rows in this
  // order, and 32 slots leave room to catch extra entries. The modifiers are masked because fVirt
  // also carries FVIRTKEY.
  const int count = ::CopyAcceleratorTable(m_editor.m_hAccel, table, 32);
  ASSERT_EQ(static_cast<int>(std::size(rows)), count);
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(rows[i].key, table[i].key) << rows[i].command;
    EXPECT_EQ(rows[i].modifiers, table[i].fVirt & (FALT | FSHIFT | FCONTROL)) << rows[i].command;
    EXPECT_EQ(rows[i].command, table[i].cmd);
  }
}

TEST_F(QuvoSubDlgTest, F9MarksTheSelectionAsFormulaAndBack) {
  Load(Sheet({"a = 1"}));
  Ctrl().SetSel(0, 5);
  // The first F9 presses the formula button and gives the selection the control's formula colour.
  // The second F9 releases the button and gives back the automatic colour.
  EXPECT_TRUE(Key(VK_F9));
  EXPECT_TRUE(Bar1().IsButtonChecked(ID_QUVO_FORMULA));
  EXPECT_EQ(Ctrl().GetFormulaColor(), CharFormat().crTextColor);
  EXPECT_TRUE(Key(VK_F9));
  EXPECT_FALSE(Bar1().IsButtonChecked(ID_QUVO_FORMULA));
  EXPECT_NE(0u, CharFormat().dwEffects & CFE_AUTOCOLOR);
}

TEST_F(QuvoSubDlgTest, CtrlEnterInsertsThePageBreakText) {
  Load(Sheet({"one"}));
  Ctrl().SetSel(3, 3);
  // The page-break text goes in at the caret, here at the end of "one".
  EXPECT_TRUE(Key(VK_RETURN, MK_CONTROL));
  EXPECT_EQ("one[Seitenumbruch]", Text());
}

// Without the help file F1 says which file it misses, in one message.
TEST_F(QuvoSubDlgTest, F1WithoutTheHelpFileNamesTheMissingFile) {
  // This first read empties the message log, so the read after the key holds only what F1 showed.
  EditorTest::Boxes();
  EXPECT_TRUE(Key(VK_F1));
  const std::vector<std::string> boxes = EditorTest::Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Datei '" + m_dir.Win("bin\\qx-quvo.chm") + "' nicht gefunden!"), std::string::npos)
      << boxes[0];
}

TEST_F(QuvoSubDlgTest, EnterAndEscapeNeverCloseTheEditor) {
  // The editor does not take Escape, and IDOK and IDCANCEL sent as commands leave the dialog
  // existing and visible.
  EXPECT_FALSE(Key(VK_ESCAPE));
  Command(IDOK);
  Command(IDCANCEL);
  EXPECT_TRUE(::IsWindow(m_editor.GetSafeHwnd()));
  EXPECT_TRUE(m_editor.IsWindowVisible());
}

// ---- Paragraph format ----

TEST_F(QuvoSubDlgTest, IndentStepsBy567TwipsAndOutdentStopsAtZero) {
  Load(Sheet({"text"}));
  // Outdenting at indent 0 keeps 0 both in the control and in the m_nLeftIndent mirror.
  Command(ID_QUVO_OUTDENT);
  EXPECT_EQ(0, ParaFormat().dxStartIndent);
  EXPECT_EQ(0, m_editor.m_nLeftIndent);
  Command(ID_QUVO_INDENT);
  Command(ID_QUVO_INDENT);
  // Each indent adds 567 twips, so two make 2 × 567 = 1134.
  EXPECT_EQ(1134, ParaFormat().dxStartIndent);
  // Three outdents from 1134 would reach -567, but the indent stops at 0 and the hanging offset
  // stays 0 as well.
  for (int i = 0; i < 3; ++i) Command(ID_QUVO_OUTDENT);
  EXPECT_EQ(0, ParaFormat().dxStartIndent);
  EXPECT_EQ(0, ParaFormat().dxOffset);
}

TEST_F(QuvoSubDlgTest, AlignmentButtonsAlignTheParagraphAndPressOnlyTheirButton) {
  struct Row {
    UINT id;
    WORD alignment;
    int mirror;
  };
  // The mirror is m_nAlign: 0 left, 1 centre, 2 right, 3 justify. The last row goes back to left,
  // so it also checks that the justify button is released.
  const Row rows[] = {{ID_QUVO_ALIGN_CENTER, PFA_CENTER, 1},
                      {ID_QUVO_ALIGN_RIGHT, PFA_RIGHT, 2},
                      {ID_QUVO_ALIGN_JUSTIFY, PFA_JUSTIFY, 3},
                      {ID_QUVO_ALIGN_LEFT, PFA_LEFT, 0}};
  const UINT all[] = {ID_QUVO_ALIGN_LEFT, ID_QUVO_ALIGN_CENTER, ID_QUVO_ALIGN_RIGHT, ID_QUVO_ALIGN_JUSTIFY};
  Load(Sheet({"text"}));
  for (const Row& row : rows) {
    ClickButton(m_editor.GetSecondToolBar(), row.id);
    EXPECT_EQ(row.alignment, ParaFormat().wAlignment) << row.id;
    EXPECT_EQ(row.mirror, m_editor.m_nAlign);
    // After each click exactly one of the four alignment buttons is pressed: the one clicked.
    for (UINT id : all) EXPECT_EQ(id == row.id, Bar2().IsButtonChecked(id) != FALSE) << row.id << " " << id;
  }
}

TEST_F(QuvoSubDlgTest, LineSpacingMenuTicksTheCurrentEntryAndSetsTheSpacing) {
  Load(Sheet({"text"}));
  // The choice is queued before the command opens the menu, and the command takes it. Before any
  // choice the first entry, single spacing, is ticked.
  ui::PushMenuChoice(2);
  Command(ID_QUVO_LINE_SPACING);
  std::vector<ui::MenuItemView> menu = ui::LastTrackedMenu();
  ASSERT_EQ(3u, menu.size());
  EXPECT_EQ("1 - facher Zeilenabstand", menu[0].text);
  EXPECT_NE(0u, menu[0].flags & MF_CHECKED);
  // Choice 2 sets dyLineSpacing 30 and the mirror to 1; when the menu opens again it ticks its
  // second entry instead of the first.
  EXPECT_EQ(30, ParaFormat().dyLineSpacing);
  EXPECT_EQ(1, m_editor.m_nLineSpacing);
  ui::PushMenuChoice(0);
  Command(ID_QUVO_LINE_SPACING);
  menu = ui::LastTrackedMenu();
  EXPECT_EQ(0u, menu[0].flags & MF_CHECKED);
  EXPECT_NE(0u, menu[1].flags & MF_CHECKED);
}

TEST_F(QuvoSubDlgTest, NumberingMenuTicksNoNumberingWhileBulletsAreOn) {
  Load(Sheet({"text"}));
  // Bullets set PFN_BULLET with a 227-twip hanging offset and press the bullet button.
  Command(ID_QUVO_BULLETS);
  EXPECT_EQ(PFN_BULLET, ParaFormat().wNumbering);
  EXPECT_EQ(227, ParaFormat().dxOffset);
  EXPECT_TRUE(Bar2().IsButtonChecked(ID_QUVO_BULLETS));
  // Opened while bullets are on, the menu ticks "Keine Numerierung". Choice 3 sets numbering style
  // 3 with a 567-twip offset and releases the bullet button.
  ui::PushMenuChoice(3);
  Command(ID_QUVO_NUMBERING);
  std::vector<ui::MenuItemView> menu = ui::LastTrackedMenu();
  ASSERT_EQ(6u, menu.size());
  EXPECT_EQ("Keine Numerierung", menu[0].text);
  EXPECT_NE(0u, menu[0].flags & MF_CHECKED);
  EXPECT_EQ(3, ParaFormat().wNumbering);
  EXPECT_EQ(567, ParaFormat().dxOffset);
  EXPECT_FALSE(Bar2().IsButtonChecked(ID_QUVO_BULLETS));
  ui::PushMenuChoice(1);
  Command(ID_QUVO_NUMBERING);
  // With style 3 on, the menu ticks its third entry. Choice 1 then clears both the numbering and
  // the offset to 0.
  EXPECT_NE(0u, ui::LastTrackedMenu()[2].flags & MF_CHECKED);
  EXPECT_EQ(0, ParaFormat().wNumbering);
  EXPECT_EQ(0, ParaFormat().dxOffset);
}

// ---- Character format and the toolbar state ----

TEST_F(QuvoSubDlgTest, ToggleButtonsSetTheirEffectAndScriptsExcludeEachOther) {
  Load(Sheet({"text"}));
  Ctrl().SetSel(0, 4);
  // Bold toggles: the first click sets it on the selection and in m_bBold, and the second clears
  // it.
  ClickButton(m_editor.GetFirstToolBar(), ID_QUVO_BOLD);
  EXPECT_TRUE(Bold(CharFormat()));
  EXPECT_TRUE(m_editor.m_bBold);
  ClickButton(m_editor.GetFirstToolBar(), ID_QUVO_BOLD);
  EXPECT_FALSE(Bold(CharFormat()));

  ClickButton(m_editor.GetFirstToolBar(), ID_QUVO_SUBSCRIPT);
  EXPECT_EQ(static_cast<DWORD>(CFE_SUBSCRIPT), CharFormat().dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT));
  // Superscript on subscripted text replaces it: only CFE_SUPERSCRIPT remains and the subscript
  // button is released. A second superscript click leaves neither effect.
  ClickButton(m_editor.GetFirstToolBar(), ID_QUVO_SUPERSCRIPT);
  EXPECT_EQ(static_cast<DWORD>(CFE_SUPERSCRIPT), CharFormat().dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT));
  EXPECT_FALSE(Bar1().IsButtonChecked(ID_QUVO_SUBSCRIPT));
  ClickButton(m_editor.GetFirstToolBar(), ID_QUVO_SUPERSCRIPT);
  EXPECT_EQ(0u, CharFormat().dwEffects & (CFE_SUBSCRIPT | CFE_SUPERSCRIPT));
}

TEST_F(QuvoSubDlgTest, ToolbarStateFollowsTheSelectionAndKeepsMixedValues) {
  Load(Sheet({"plain {\\b bold}"}));
  struct Row {
    long start, end;
    bool bold;  // button and mirror afterwards
  };
  // 0-5 plain, 6-10 bold, 3-8 mixed: the mixed rows keep what the row before left.
  const Row rows[] = {{6, 10, true}, {3, 8, true}, {0, 5, false}, {3, 8, false}};
  for (const Row& row : rows) {
    Ctrl().SetSel(row.start, row.end);
    // Called by hand for each row; the button and m_bBold must agree after every call.
    m_editor.SyncToolbarState();
    EXPECT_EQ(row.bold, Bar1().IsButtonChecked(ID_QUVO_BOLD) != FALSE) << row.start << "-" << row.end;
    EXPECT_EQ(row.bold, m_editor.m_bBold != FALSE) << row.start << "-" << row.end;
  }
  Ctrl().SetSel(7, 9);  // the control reports the selection change itself
  EXPECT_TRUE(Bar1().IsButtonChecked(ID_QUVO_BOLD));
  Ctrl().SetSel(0, 5);
  EXPECT_FALSE(Bar1().IsButtonChecked(ID_QUVO_BOLD));
  // The plain text has 10 points and the "Standard" style, and the boxes show both once the caret
  // is in it.
  EXPECT_EQ("10", WindowText(Boxes().m_comboHeight));
  EXPECT_EQ("Standard", WindowText(Boxes().m_comboStyle));
}

// The boxes and buttons show the format at the caret from the moment a position is opened, and after every
// change: caret moves, box choices, the control's own format keys, undo and a calculation. The height box's
// list ticks the height it shows, so that choosing another one applies it.
TEST_F(QuvoSubDlgTest, TheBoxesAndButtonsShowTheCaretsFormatFromTheStartAndAfterEveryChange) {
  // \fs gives the size in half-points, so fs24 makes the 12-point heading and fs20 the 10-point
  // rest. \cf2 colours the formula line from the colour table.
  const std::string rtf = Sheet({"\\b\\fs24 Kopfzeile\\b0\\fs20 ", "Text der Position", "\\cf2 a = 2*3 = 0\\cf0 "});
  // The length plus one copies the terminating null into the part's RTF store as well.
  m_part.m_rtfText.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
  CComboBox& height = Boxes().m_comboHeight;
  // The index of the list entry whose text is exactly the point number, or -1 if there is none;
  // GetCurSel must equal it, not just match the edit text.
  const auto heightEntry = [&height](int points) {
    return height.FindStringExact(-1, std::to_string(points).c_str());
  };
  const auto expect = [&](const char* when, int points, bool bold, int align) {
    SCOPED_TRACE(when);
    EXPECT_EQ(WindowText(height), std::to_string(points));
    EXPECT_EQ(height.GetCurSel(), heightEntry(points)) << "the list ticks the height shown";
    EXPECT_EQ(Bar1().IsButtonChecked(ID_QUVO_BOLD) != FALSE, bold);
    const UINT aligns[] = {ID_QUVO_ALIGN_LEFT, ID_QUVO_ALIGN_CENTER, ID_QUVO_ALIGN_RIGHT, ID_QUVO_ALIGN_JUSTIFY};
    for (int a = 0; a < 4; ++a) EXPECT_EQ(Bar2().IsButtonChecked(aligns[a]) != FALSE, a == align) << a;
  };
  // A key the control takes itself, with its modifier held.
  const auto controlKey = [this](UINT message, WPARAM key) {
    ui::SetKeyDown(VK_CONTROL, true);
    MSG msg{};
    msg.hwnd = Ctrl().GetSafeHwnd();
    msg.message = message;
    msg.wParam = key;
    // The message goes first through the control's PreTranslateMessage while Ctrl is held; if that
    // does not take it, the message is sent to the control, so the control's own key handling
    // applies the format.
    if (!Ctrl().PreTranslateMessage(&msg)) Ctrl().SendMessage(message, key, 0);
    ui::SetKeyDown(VK_CONTROL, false);
  };

  // Loading the part alone must set the boxes; nothing else has happened yet and the caret is at
  // 0.
  ASSERT_TRUE(m_editor.SyncDocument(FALSE));
  ASSERT_EQ(Selection(), "0-0");
  expect("opened, the caret in the bold 12-pt heading", 12, true, 0);
  Ctrl().SendMessage(WM_KEYDOWN, VK_DOWN, 0);
  expect("the caret moved down by key", 10, false, 0);
  Ctrl().SendMessage(WM_KEYDOWN, VK_RIGHT, 0);
  // One step right puts the caret inside "Text", so the 8 chosen in the box formats that word.
  SelectBox(height, heightEntry(8));
  expect("8 chosen in the box on a 10-pt line: the word takes it", 8, false, 0);
  // Character 6 is what Ctrl+F types, because Ctrl with a letter gives the letter's place in the
  // alphabet; the control turns it into bold at the caret.
  controlKey(WM_CHAR, 6);
  expect("Ctrl+F at the caret", 8, true, 0);
  Ctrl().SetSel(0, 3);
  expect("the heading selected", 12, true, 0);
  controlKey(WM_KEYDOWN, 'E');
  expect("Ctrl+E centres it", 12, true, 1);
  // Ctrl+Z undoes the centring, so the left button is pressed again.
  controlKey(WM_KEYDOWN, 'Z');
  expect("undone", 12, true, 0);
  // The calculation rewrites the document, and afterwards the boxes must still show the selected
  // 12-point bold heading.
  Command(ID_QUVO_CALCULATE);
  expect("calculated", 12, true, 0);
  SelectBox(height, heightEntry(10));
  expect("10 chosen for the selection", 10, true, 0);
  // Selecting everything covers 12, 8 and 10 points, so the height box has neither text nor a
  // selected entry.
  Ctrl().SetSel(0, -1);
  EXPECT_EQ(WindowText(height), "") << "heights that differ: no text";
  EXPECT_EQ(height.GetCurSel(), -1) << "and no entry";
}

// ---- Zoom ----

TEST_F(QuvoSubDlgTest, PageWidthZoomsByTheFormattingRectangleAndFollowsTheWindow) {
  CRect rect(20, 5, 670, 400);  // 650 pixels wide
  Ctrl().SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rect));
  // Entry 0 sets the zoom from the width of the formatting rectangle; the 650-pixel rectangle
  // gives 100 %.
  SelectBox(Boxes().m_comboZoom, 0);
  EXPECT_EQ("Seitenbreite", WindowText(Boxes().m_comboZoom));
  EXPECT_EQ(100, Ctrl().GetZoomPercent());
  Ctrl().SetZoom(50);
  m_editor.MoveWindow(0, 0, 900, 560);  // WM_SIZE applies the page width again
  CRect wider;
  Ctrl().GetRect(&wider);  // the rectangle kept its distances from the edges
  EXPECT_GT(wider.Width(), 650);
  // For example, if the 100 extra pixels of the window widen the rectangle to 750, the zoom
  // becomes 750 × 100 / 650 = 115 by integer division.
  EXPECT_EQ(wider.Width() * 100 / 650, Ctrl().GetZoomPercent());

  // A rectangle too narrow for any zoom the control can show keeps the zoom.
  Ctrl().SetZoom(120);
  // By the same rule a 5-pixel rectangle gives 5 × 100 / 650 = 0 %, so the 120 set before stays.
  rect.right = rect.left + 5;
  Ctrl().SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(&rect));
  SelectBox(Boxes().m_comboZoom, 0);
  EXPECT_EQ(120, Ctrl().GetZoomPercent());
}

TEST_F(QuvoSubDlgTest, ZoomChoiceIsStoredAsItsIndexAndReadByTheNextEditor) {
  // The fixture's editor shows "100 %" because the setting was removed in SetUp.
  EXPECT_EQ("100 %", WindowText(Boxes().m_comboZoom));
  // The zoom the setting reads (here its default) is not stored again.
  EXPECT_TRUE(m_editor.SyncDocument(TRUE));
  CString stored;
  EXPECT_FALSE(ReadSetting(kQuvoSettingsSubKey, "iZoom", stored));
  // Entry 3 is 70 %, and the setting stores the index 3, not the percentage.
  SelectBox(Boxes().m_comboZoom, 3);
  EXPECT_EQ(70, Ctrl().GetZoomPercent());
  EXPECT_TRUE(m_editor.SyncDocument(TRUE));
  EXPECT_EQ(3, ReadSettingInt(kQuvoSettingsSubKey, "iZoom", -1));
  CQuvoSubDlg second;
  // A second editor opened after the store reads index 3 and shows "70 %" in its own box.
  ASSERT_TRUE(Open(second, FALSE));
  EXPECT_EQ("70 %", WindowText(second.GetSecondToolBar().m_comboZoom));
  second.DestroyWindow();
}

TEST_F(QuvoSubDlgTest, CtrlWheelShowsTheControlsZoomInTheBox) {
  // Never zoomed: the control reports no ratio, which is 100 %.
  m_editor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 0), 0);
  EXPECT_EQ("100 %", WindowText(Boxes().m_comboZoom));
  Ctrl().SetZoom(110);
  // The low word of wParam carries the key state and the high word the wheel delta. With
  // MK_CONTROL the editor copies the control's zoom, here 110, into the box.
  m_editor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(MK_CONTROL, 120), 0);
  EXPECT_EQ("110 %", WindowText(Boxes().m_comboZoom));
  Ctrl().SetZoom(80);
  m_editor.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);  // without Ctrl the box stays
  EXPECT_EQ("110 %", WindowText(Boxes().m_comboZoom));
}

// ---- Tooltips ----

TEST_F(QuvoSubDlgTest, TooltipsShowTheCommandTextsCutTo79Characters) {
  ui::ResourceSet longText;
  // A 100-character string resource under id 39999 gives a command text longer than the tooltip
  // buffer.
  longText.strings.emplace_back(39999, std::string(100, 'x'));
  ui::RegisterResourceSet(longText);
  struct Row {
    UINT_PTR id;
    bool byWindow;
    std::string text;
  };
  // The ANSI and wide structures each hold an 80-character szText, so 79 characters and the
  // terminating null fit. Id 0 gives an empty text. The zoom box is named by its window handle,
  // flagged with TTF_IDISHWND.
  const Row rows[] = {
      {ID_QUVO_BOLD, false, "[Strg-F] Markierung Fett"},
      {ID_QUVO_CALC_OPEN_OUTPUT, false, "Dokument berechnen und Ergebnisdokument öffnen"},
      {reinterpret_cast<UINT_PTR>(Boxes().m_comboZoom.GetSafeHwnd()), true, "Ansicht zoomen"},
      {0, false, ""},
      {39999, false, std::string(79, 'x')},
  };
  for (const Row& row : rows) {
    NMTTDISPINFOA a{};
    a.hdr.code = TTN_NEEDTEXTA;
    a.hdr.idFrom = row.id;
    a.uFlags = row.byWindow ? TTF_IDISHWND : 0;
    // The handler returns 0 for every row.
    EXPECT_EQ(0, m_editor.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&a)));
    EXPECT_EQ(row.text, std::string(a.szText)) << row.text;

    NMTTDISPINFOW w{};
    w.hdr.code = TTN_NEEDTEXTW;
    w.hdr.idFrom = row.id;
    w.uFlags = a.uFlags;
    m_editor.SendMessage(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&w));
    std::string narrow;
    // The wide text is narrowed one character at a time so that it can be compared with the same
    // expected string.
    for (int i = 0; w.szText[i] != 0; ++i) narrow.push_back(static_cast<char>(w.szText[i]));
    EXPECT_EQ(row.text, narrow) << row.text;
  }
}

// ---- Context menu ----

TEST_F(QuvoSubDlgTest, ContextMenuHasItsEntriesTicksAndSubmenus) {
  // The "/" in this description gives the value-transfer entry one extra level.
  m_owner.scope.SetVariable("A_y", "Lager/Kraft", "kN", 12.5);
  Load(Sheet({"{\\b text}"}));
  Ctrl().SetSel(0, 2);
  ui::PushMenuChoice(0);
  EXPECT_TRUE(RightButton(Ctrl().GetSafeHwnd()));
  const std::vector<ui::MenuItemView> menu = ui::LastTrackedMenu();
  std::vector<std::string> top;
  // Separators are written as "|" so the expected list shows where they sit.
  for (const ui::MenuItemView& item : menu) top.push_back((item.flags & MF_SEPARATOR) ? "|" : item.text);
  // "Einfügen " with a trailing space is the insert submenu, and the space is all that sets it
  // apart from the paste entry "Einfügen"; find below matches exact texts.
  EXPECT_EQ((std::vector<std::string>{"Kopieren", "Einfügen", "Aussschneiden", "Als Baustein speichern", "Löschen",
                                      "Alles Löschen", "|", "Formel", "Setze Bereich für SUMME", "Formatvorlage",
                                      "Texthöhe", "Ausrichtung", "Formatierung", "Tabellenbreiten ändern",
                                      "In Ausgabe verbergen", "|", "Einfügen ", "|", "Wertübernahme"}),
            top);
  // Returns a static empty item when no entry has the text.
  auto find = [&menu](const std::string& text) -> const ui::MenuItemView& {
    for (const ui::MenuItemView& item : menu)
      if (item.text == text) return item;
    static ui::MenuItemView none;
    return none;
  };
  // The style submenu has 10 entries with "Standard" ticked. The height submenu has 13 entries,
  // and "10" at index 4 is ticked as the plain text's height. The first alignment entry is ticked,
  // the first formatting entry is ticked for the bold selection, and "Formel" is not ticked.
  EXPECT_EQ(10u, find("Formatvorlage").children.size());
  EXPECT_NE(0u, find("Formatvorlage").children[0].flags & MF_CHECKED);  // "Standard"
  EXPECT_EQ(13u, find("Texthöhe").children.size());
  EXPECT_EQ("10", find("Texthöhe").children[4].text);
  EXPECT_NE(0u, find("Texthöhe").children[4].flags & MF_CHECKED);
  EXPECT_NE(0u, find("Ausrichtung").children[0].flags & MF_CHECKED);
  EXPECT_NE(0u, find("Formatierung").children[0].flags & MF_CHECKED);  // bold
  EXPECT_EQ(0u, find("Formel").flags & MF_CHECKED);

  const ui::MenuItemView& insert = find("Einfügen ");
  std::vector<std::pair<std::string, UINT>> inserts;
  for (const ui::MenuItemView& item : insert.children) inserts.emplace_back(item.text, item.id);
  ASSERT_EQ(6u, inserts.size());
  EXPECT_EQ(std::make_pair(std::string("Sonderzeichen"), 310u), inserts[0]);
  EXPECT_EQ("Dokument", inserts[3].first);
  EXPECT_EQ(3u, insert.children[3].children.size());
  EXPECT_EQ(std::make_pair(std::string("Seitenumbruch"), 341u), inserts[5]);

  // The variable's line: its first "/" opens one more level.
  const ui::MenuItemView& transfer = find("Wertübernahme");
  // The value-transfer submenu holds entry 400, a separator, and "Lager", whose one child carries
  // the description's rest, a tab, name=value and the unit, under id 410.
  ASSERT_EQ(3u, transfer.children.size());
  EXPECT_EQ(400u, transfer.children[0].id);
  EXPECT_NE(0u, transfer.children[1].flags & MF_SEPARATOR);
  EXPECT_EQ("Lager", transfer.children[2].text);
  ASSERT_EQ(1u, transfer.children[2].children.size());
  EXPECT_EQ("Kraft\t(A_y=12.5 kN)", transfer.children[2].children[0].text);
  EXPECT_EQ(410u, transfer.children[2].children[0].id);
}

// The value-transfer entries: a menu path splits at backslashes; of the line only the description's first
// "/" opens a level, the bracket with name, value and unit stays whole.
TEST_F(QuvoSubDlgTest, ValueTransferEntriesKeepTheirUnitsWhole) {
  const struct {
    const char* rule;
    const char* name;
    const char* desc;
    const char* unit;
    double value;
    std::vector<std::string> path;  // the levels below "Wertübernahme"
  } rows[] = {
      {"a unit with \"/\" stays in its line", "fy", "fy", "kN/cm2", 23.5, {"fy\t(fy=23.5 kN/cm2)"}},
      {"a path with \"\\\" opens its levels", "Lasten\\q1", "Nutzlast", "kN", 5, {"Lasten", "Nutzlast\t(q1=5 kN)"}},
      {"both: the path's levels, the unit whole", "Lasten\\g1", "Eigenlast", "kN/m", 12.5,
       {"Lasten", "Eigenlast\t(g1=12.5 kN/m)"}},
      {"a description's \"/\" opens a level, the unit's not", "A_y", "Lager/Kraft", "kN/m2", 2,
       {"Lager", "Kraft\t(A_y=2 kN/m2)"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.rule);
    m_owner.scope.RemoveAll();
    m_owner.scope.SetVariable(row.name, row.desc, row.unit, row.value);
    Load(Sheet({"text"}));
    Ctrl().SetSel(4, 4);
    // Choice 410 takes the variable's entry, which inserts the name at the caret behind "text".
    ui::PushMenuChoice(410);
    EXPECT_TRUE(RightButton(Ctrl().GetSafeHwnd()));
    const std::vector<ui::MenuItemView> menu = ui::LastTrackedMenu();
    const ui::MenuItemView* level = nullptr;
    for (const ui::MenuItemView& item : menu)
      if (item.text == "Wertübernahme") level = &item;
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(3u, level->children.size());
    std::vector<std::string> path;
    // Walks down from the third child, past entry 400 and the separator, while a level has exactly
    // one child; the walk ends on the leaf, which must have no children and id 410.
    for (level = &level->children[2];; level = &level->children[0]) {
      path.push_back(level->text);
      if (level->children.size() != 1) break;
    }
    EXPECT_EQ(row.path, path);
    EXPECT_TRUE(level->children.empty());
    EXPECT_EQ(410u, level->id);
    // The entry inserts the short name.
    const std::string shortName = std::string(row.name).substr(std::string(row.name).rfind('\\') + 1);
    EXPECT_EQ("text" + shortName, Text());
  }
}

TEST_F(QuvoSubDlgTest, ContextMenuOpensFromToolbarsAndBoxesAndItsEntriesAct) {
  m_owner.scope.SetVariable("A_y", "Auflagerkraft", "kN", 12.5);
  Load(Sheet({"text"}));
  // The menu must open from both toolbars, the zoom box and the editor itself, not only from the
  // text.
  const HWND places[] = {m_editor.GetFirstToolBar().GetSafeHwnd(), m_editor.GetSecondToolBar().GetSafeHwnd(),
                         Boxes().m_comboZoom.GetSafeHwnd(), m_editor.GetSafeHwnd()};
  for (HWND place : places) {
    ui::PushMenuChoice(0);
    EXPECT_TRUE(RightButton(place));
    EXPECT_FALSE(ui::LastTrackedMenu().empty());
  }
  Ctrl().SetSel(4, 4);
  ui::PushMenuChoice(410);
  RightButton(Ctrl().GetSafeHwnd());
  EXPECT_EQ("textA_y", Text());
  // 341 is the page-break entry of the insert submenu, and it inserts the same text as Ctrl+Enter.
  ui::PushMenuChoice(341);
  RightButton(Ctrl().GetSafeHwnd());
  EXPECT_EQ("textA_y[Seitenumbruch]", Text());
  Ctrl().SetSel(0, 4);
  ui::PushMenuChoice(304);  // bold flips its button, then acts
  RightButton(Ctrl().GetSafeHwnd());
  EXPECT_TRUE(Bold(CharFormat()));
  EXPECT_TRUE(Bar1().IsButtonChecked(ID_QUVO_BOLD));
}

TEST_F(QuvoSubDlgTest, DeleteAllNeedsTheUsersYes) {
  Load(Sheet({"keep me"}));
  // The answer is queued before entry 105 asks its question. IDNO keeps the text, and exactly one
  // question is shown; IDYES empties it.
  winplat::PushMessageBoxAnswer(IDNO);
  ui::PushMenuChoice(105);
  RightButton(Ctrl().GetSafeHwnd());
  EXPECT_EQ("keep me", Text());
  const std::vector<winplat::MessageBoxRecord> boxes = winplat::GetMessageBoxLog();
  ASSERT_EQ(1u, boxes.size());
  EXPECT_EQ("Soll der gesamte Text wirklich gelöscht werden?", boxes[0].text);
  winplat::PushMessageBoxAnswer(IDYES);
  ui::PushMenuChoice(105);
  RightButton(Ctrl().GetSafeHwnd());
  EXPECT_EQ("", Text());
}

// ---- Document ----

TEST_F(QuvoSubDlgTest, StoreSetsTheEmptyFlagOnlyForTheFinalMarkAlone) {
  // An empty sheet is stored as one RTF block with m_bIsEmpty set.
  Load(Sheet({""}));
  ASSERT_TRUE(m_editor.SyncDocument(TRUE));
  EXPECT_TRUE(m_part.m_bIsEmpty);
  EXPECT_EQ(1, m_part.m_rtfText.GetBlockCount());
  Ctrl().SetSel(0, 0);
  // One typed character is enough to clear the flag on the next store.
  Ctrl().ReplaceSel("x");
  Ctrl().SetSel(1, 1);
  ASSERT_TRUE(m_editor.SyncDocument(TRUE));
  EXPECT_FALSE(m_part.m_bIsEmpty);
  long s = 0, e = 0;
  Ctrl().GetSel(s, e);
  EXPECT_EQ(1, s);  // the selection is restored
  EXPECT_NE(std::string::npos, std::string(m_part.m_rtfText.GetBlock(0)).find("x"));
}

TEST_F(QuvoSubDlgTest, LoadCalculatesAndAReloadFlaggedTextOnceMore) {
  const std::string rtf = Sheet({"first", "\\cf2 a = 2*3 = 0.00\\cf0 "});
  // Each calculation reports "100%" once to the spy. The lambda counts those reports and clears
  // them, giving the calculations since its last call.
  auto calculations = [this] {
    const long n = std::count(m_spy.percentages.begin(), m_spy.percentages.end(), "100%");
    m_spy.percentages.clear();
    return n;
  };
  m_part.m_rtfText.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
  // With the reload flag set, a load calculates twice and clears the flag, so the next load
  // calculates once. The result of 2*3 is written as 6.00, with the two decimals of 0.00.
  m_part.m_bReload = TRUE;
  EXPECT_TRUE(m_editor.SyncDocument(FALSE));
  EXPECT_FALSE(m_part.m_bReload);
  EXPECT_EQ("first\r\na = 2*3 = 6.00", Text());
  EXPECT_EQ(2, calculations());
  EXPECT_TRUE(m_editor.SyncDocument(FALSE));
  EXPECT_EQ(1, calculations());
}

TEST_F(QuvoSubDlgTest, WithoutDocumentPartTheDataRoadDoesNothing) {
  // Without a document part, SyncDocument fails in both directions, and EditInputValues leaves the
  // text alone and takes no queued dialog.
  m_editor.m_pSubData = nullptr;
  Load(Sheet({"text"}));
  EXPECT_FALSE(m_editor.SyncDocument(TRUE));
  EXPECT_FALSE(m_editor.SyncDocument(FALSE));
  m_editor.EditInputValues(TRUE, nullptr);
  EXPECT_EQ("text", Text());
  EXPECT_EQ(0, ui::PendingModalScripts());
}

// ---- Input values ----

TEST(QuvoSubDlgInputValue, WrittenWithTheFormulasDigitsUnlessThatChangesTheValue) {
  struct Row {
    double value;
    int digits;
    int written;
  };
  const Row rows[] = {
      {25.5, 2, 2},        // the digits show the value
      {25.5, 0, 1},        // rounding to 26 would change it
      {3.0, 0, 0},
      {0.125, 1, 3},
      {1.0 / 3.0, 2, 6},   // at most 6 decimals
      {-1.25, 1, 2},
      {2.5e-7, 3, 0},      // beyond 6 decimals nothing shows: trailing zeros dropped
  };
  // Traced rows: 25.5 with 0 digits would print 26, so one decimal is used. 0.125 with 1 digit
  // prints 0.1, and three keep the value. 1/3 never ends, so the cap of 6 applies. 2.5e-7 at 6
  // decimals is 0.000000, and once the trailing zeros are dropped no decimal is left.
  for (const Row& row : rows) EXPECT_EQ(row.written, CQuvoSubDlg::InputValueDigits(row.value, row.digits)) << row.value;
}

TEST_F(QuvoSubDlgTest, EnteredInputValuesGoIntoTheFormulasAssigningThem) {
  const std::string rtf = Sheet({"\\cf2 b = 30\\cf0 ", "\\cf2 c = b*2 = 0.00\\cf0 "});
  m_part.m_rtfText.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
  CQuvoSubData::CVariableDef input;
  input.varName = "b";
  input.val = 30;
  m_part.m_inputValues.Add(input);

  // With FALSE, the dialog does not open without a position document, nor for a document whose
  // info says it is no template.
  m_editor.EditInputValues(FALSE, &m_part);  // no position document: nothing asked
  m_owner.positionDoc = m_doc;
  QXDOM_SetInt(AddChild("info"), "bIsTemplate", 0);
  m_editor.EditInputValues(FALSE, &m_part);  // not a template: nothing asked
  // Neither call tried to open a modal dialog.
  EXPECT_EQ(0u, ui::TakeModalFailures().size());

  // A template asks; Cancel changes nothing.
  QXDOM_SetInt(QXDOM_FindFirstChild(Root(), "info"), "bIsTemplate", 1);
  // The script answers the dialog found by its resource id: it writes 7 into the input value and
  // closes with Cancel, so the stored RTF still holds "b = 30".
  ui::PushModalScript(ui::ModalScript{"#" + std::to_string(IDD_QUVO_INPUTVAL), {}}
                          .Do([this](HWND) { m_part.m_inputValues[0].val = 7; })
                          .Close(IDCANCEL));
  m_editor.EditInputValues(FALSE, &m_part);
  EXPECT_EQ(0, ui::PendingModalScripts());
  EXPECT_NE(std::string::npos, std::string(m_part.m_rtfText.GetBlock(0)).find("b = 30\\cf0"));
  m_owner.positionDoc = nullptr;

  ui::PushModalScript(ui::ModalScript{"#" + std::to_string(IDD_QUVO_INPUTVAL), {}}
                          .Do([this](HWND) { m_part.m_inputValues[0].val = 25.5; })
                          .Close(IDOK));
  // With TRUE the dialog opens although no position document is set any more. OK writes 25.5 both
  // into the formula and into the scope.
  m_editor.EditInputValues(TRUE, &m_part);
  const std::string stored(m_part.m_rtfText.GetBlock(0));
  EXPECT_NE(std::string::npos, stored.find("b = 25.5\\cf0")) << stored;  // not 26: that would be calculated
  double b = 0;
  ASSERT_TRUE(m_owner.scope.Evaluate("b", b));
  EXPECT_EQ(25.5, b);
}

TEST_F(QuvoSubDlgTest, InputValuesGoIntoEveryFormulaOfTheirNameWithAResultField) {
  struct Row {
    const char* rule;
    std::vector<std::string> formulas;  // one paragraph each, in the formula colour
    double value;                       // entered for "l"
    std::vector<std::string> shown;     // the formulas afterwards
    bool said;                          // a message names "l" as not written
  };
  // In "l = 5,0 = 5.00 [m]" the number takes the result's two decimals, giving 6.00. With 6.1234
  // the number needs four decimals while the result keeps 6.12. In "l = 1 = 1.0" one decimal gives
  // 6.0. "m = l*2" is left alone because its name is m.
  const Row rows[] = {
      {"name = number: the number is the result field, written with its digits", {"l = 5"}, 6, {"l = 6"}, false},
      {"name = number = result: the number and the result", {"l = 5,0 = 5.00 [m]"}, 6, {"l = 6.00 = 6.00 [m]"}, false},
      {"name = expression = result: the value replaces the expression", {"l = 2*3 = 6.00"}, 7, {"l = 7.00 = 7.00"}, false},
      {"the result keeps its digits where the value needs more", {"l = 5,0 = 5.00 [m]"}, 6.1234,
       {"l = 6.1234 = 6.12 [m]"}, false},
      {"every formula of the name", {"l = 5,0 = 5.00", "m = l*2 = 10.00", "l = 1 = 1.0"}, 6,
       {"l = 6.00 = 6.00", "m = l*2 = 10.00", "l = 6.0 = 6.0"}, false},
      {"a name and an expression has no result field: not written, and said", {"l = 2*3"}, 6, {"l = 2*3"}, true},
      {"no formula of the name (compared with its case): said", {"L = 5 = 5.00"}, 6, {"L = 5 = 5.00"}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rule);
    std::vector<std::string> paragraphs;
    for (const std::string& f : row.formulas) paragraphs.push_back("\\cf2 " + f + "\\cf0 ");
    const std::string rtf = Sheet(paragraphs);
    m_part.m_rtfText.Clear();
    m_part.m_rtfText.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
    m_part.m_inputValues.RemoveAll();
    m_owner.scope.RemoveAll();  // an "l" of the row before would be overwritten, and the formula marked so
    CQuvoSubData::CVariableDef input;
    input.varName = "l";
    input.val = 5;
    m_part.m_inputValues.Add(input);
    // The script enters the row's value for "l" and confirms with OK.
    ui::PushModalScript(ui::ModalScript{"#" + std::to_string(IDD_QUVO_INPUTVAL), {}}
                            .Do([&](HWND) { m_part.m_inputValues[0].val = row.value; })
                            .Close(IDOK));
    m_editor.EditInputValues(TRUE, &m_part);
    EXPECT_EQ(ui::PendingModalScripts(), 0);
    ASSERT_EQ(m_part.m_rtfText.GetBlockCount(), 1);
    // The stored part is loaded back into the control so that its plain text, with paragraphs
    // joined by "\r\n", can be compared.
    Load(m_part.m_rtfText.GetBlock(0));
    std::string shown;
    for (const std::string& f : row.shown) shown += (shown.empty() ? "" : "\r\n") + f;
    EXPECT_EQ(Text(), shown);
    const std::vector<std::string> boxes = editortest::EditorTest::Boxes();
    if (row.said) {
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_NE(boxes[0].find("nicht in das Dokument geschrieben: l"), std::string::npos) << boxes[0];
    } else {
      EXPECT_EQ(boxes, std::vector<std::string>{});
    }
  }
}

// ---- Restricted mode and button 1000 ----

TEST_F(QuvoSubDlgTest, RestrictedModeHidesButton1000AndDisablesCalculateAndOpen) {
  // The fixture's editor is not restricted: button 1000 shows and calculate-and-open is enabled.
  EXPECT_TRUE(::IsWindowVisible(::GetDlgItem(m_editor.GetSafeHwnd(), IDC_QUVO_BUTTON1000)));
  EXPECT_TRUE(Bar2().IsButtonEnabled(ID_QUVO_CALC_OPEN_OUTPUT));
  CQuvoSubDlg restricted;
  // An editor opened restricted hides button 1000 and disables calculate-and-open.
  ASSERT_TRUE(Open(restricted, TRUE));
  EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(restricted.GetSafeHwnd(), IDC_QUVO_BUTTON1000)));
  EXPECT_FALSE(restricted.GetSecondToolBar().GetToolBarCtrl().IsButtonEnabled(ID_QUVO_CALC_OPEN_OUTPUT));
  restricted.DestroyWindow();
}

TEST_F(QuvoSubDlgTest, ToolbarsFillTheWidthAndLeaveButton1000InTheCorner) {
  // In the editor's client coordinates.
  auto rectOf = [](CWnd& editor, HWND child) {
    CRect r;
    ::GetWindowRect(child, &r);
    editor.ScreenToClient(&r);
    return r;
  };
  const HWND button = ::GetDlgItem(m_editor.GetSafeHwnd(), IDC_QUVO_BUTTON1000);
  // At both widths the second bar spans the client width, the first bar ends where button 1000
  // begins, and the button ends at the right edge.
  for (int width : {880, 700}) {
    SCOPED_TRACE(width);
    m_editor.MoveWindow(0, 0, width, 660);
    CRect client;
    m_editor.GetClientRect(&client);
    const CRect first = rectOf(m_editor, m_editor.GetFirstToolBar().GetSafeHwnd());
    const CRect second = rectOf(m_editor, m_editor.GetSecondToolBar().GetSafeHwnd());
    const CRect corner = rectOf(m_editor, button);
    EXPECT_EQ(second.left, 0);
    EXPECT_EQ(second.right, client.right);
    EXPECT_EQ(first.right, corner.left);
    EXPECT_EQ(corner.right, client.right);
    // The button is what shows and takes the mouse at its place; the first bar reaches up to it.
    CPoint inButton = corner.CenterPoint(), beside(corner.left - 1, corner.CenterPoint().y);
    m_editor.ClientToScreen(&inButton);
    m_editor.ClientToScreen(&beside);
    // WindowFromPoint finds the button at its centre and the first bar one pixel to its left, so
    // neither window covers the other there.
    EXPECT_EQ(::WindowFromPoint(inButton), button);
    EXPECT_EQ(::WindowFromPoint(beside), m_editor.GetFirstToolBar().GetSafeHwnd());
  }
  // Without the button the first bar takes the whole width too.
  CQuvoSubDlg restricted;
  ASSERT_TRUE(Open(restricted, TRUE));
  // Without the button, the restricted editor's first bar reaches the right edge.
  restricted.MoveWindow(0, 0, 880, 660);
  CRect client;
  restricted.GetClientRect(&client);
  EXPECT_EQ(rectOf(restricted, restricted.GetFirstToolBar().GetSafeHwnd()).right, client.right);
  restricted.DestroyWindow();
}

TEST_F(QuvoSubDlgTest, Button1000SendsItsCommandToTheMainWindow) {
  const HWND button = ::GetDlgItem(m_editor.GetSafeHwnd(), IDC_QUVO_BUTTON1000);
  ui::ClickCenter(button);  // no application: nothing happens
  CWinApp app;
  CRecordingWnd main;
  ASSERT_TRUE(main.Make());
  // With an application whose main window records commands, one click sends exactly
  // ID_QUVO_MAIN_COMMAND once.
  app.m_pMainWnd = &main;
  ui::ClickCenter(button);
  EXPECT_EQ((std::vector<WPARAM>{ID_QUVO_MAIN_COMMAND}), main.commands);
  app.m_pMainWnd = nullptr;
  main.DestroyWindow();
}

// ---- Special-character dialog ----

TEST_F(QuvoSubDlgTest, SpecialCharacterDialogIsCreatedOnceAndShowsAgainAfterCancel) {
  // The first Alt+S creates the special-character dialog and shows it, setting m_bSymbolDlgCreated
  // and m_bSymbolDlgShowing.
  EXPECT_TRUE(Key('S', FALT));
  ASSERT_TRUE(m_editor.m_bSymbolDlgCreated);
  EXPECT_TRUE(m_editor.m_bSymbolDlgShowing);
  EXPECT_TRUE(m_editor.m_dlgSymbol.IsWindowVisible());
  // Cancel only hides the dialog, and the next Alt+S shows the same window again.
  m_editor.m_dlgSymbol.SendMessage(WM_COMMAND, IDCANCEL, 0);
  EXPECT_FALSE(::IsWindowVisible(m_editor.m_dlgSymbol.GetSafeHwnd()));
  EXPECT_TRUE(Key('S', FALT));
  EXPECT_TRUE(m_editor.m_dlgSymbol.IsWindowVisible());
  // Hiding the editor hides the dialog but keeps m_bSymbolDlgShowing set, and showing the editor
  // brings the dialog back.
  m_editor.ShowWindow(SW_HIDE);
  EXPECT_FALSE(m_editor.m_dlgSymbol.IsWindowVisible());
  EXPECT_TRUE(m_editor.m_bSymbolDlgShowing);
  m_editor.ShowWindow(SW_SHOW);
  EXPECT_TRUE(m_editor.m_dlgSymbol.IsWindowVisible());
}

// Each request brings the dialog to the front, also while it is shown behind the editor (the editor became the
// active window, as a click into its text or an inserted glyph makes it).
TEST_F(QuvoSubDlgTest, EachRequestBringsTheSpecialCharacterDialogToTheFront) {
  const struct {
    const char* rule;
    std::function<void()> request;
  } cases[] = {
      {"Alt+S", [this] { EXPECT_TRUE(Key('S', FALT)); }},
      {"the command", [this] { Command(ID_QUVO_SHOW_SYMBOLS); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    c.request();
    ASSERT_TRUE(m_editor.m_dlgSymbol.IsWindowVisible());
    ::SetActiveWindow(Ctrl().GetSafeHwnd());
    // The control is made active and given the focus, so the dialog is not the active window
    // before the second request.
    Ctrl().SetFocus();
    ASSERT_NE(::GetActiveWindow(), m_editor.m_dlgSymbol.GetSafeHwnd());
    c.request();
    EXPECT_TRUE(m_editor.m_dlgSymbol.IsWindowVisible());
    // The second request must make the dialog the active window again.
    EXPECT_EQ(::GetActiveWindow(), m_editor.m_dlgSymbol.GetSafeHwnd());
  }
}

// ---- Picture ----

TEST_F(QuvoSubDlgTest, RendersTheTextBelowBothToolbarsAndTheirBoxes) {
  Load(Sheet({"Statische Berechnung", "{\\cf2 a = 2.50}"}));
  ui::Rendering r = ui::RenderWindow(m_editor.GetSafeHwnd());
  // The rendering is saved as editor.png. The style box, the zoom box and the first line of text
  // must all start inside the client area.
  ASSERT_TRUE(ui::SavePng(r, Artifact("editor.png")));
  CRect client;
  m_editor.GetClientRect(&client);
  for (const char* text : {"Standard", "100 %", "Statische Berechnung"}) {
    const ui::Primitive* p = r.FindText(text);
    ASSERT_NE(nullptr, p) << text;
    EXPECT_TRUE(client.PtInRect(CPoint(p->bounds.left, p->bounds.top))) << text;
  }
  // The text starts at y 50 or below, and both toolbars end by y 50, with the first bar above the
  // second.
  EXPECT_GE(r.FindText("Statische Berechnung")->bounds.top, 50);
  CRect bar1, bar2;
  m_editor.GetFirstToolBar().GetWindowRect(&bar1);
  m_editor.GetSecondToolBar().GetWindowRect(&bar2);
  m_editor.ScreenToClient(&bar1);
  m_editor.ScreenToClient(&bar2);
  EXPECT_LE(bar1.bottom, bar2.top);
  EXPECT_LE(bar2.bottom, 50);
  // An image counts for a bar when its rectangle starts inside that bar and ends by its bottom;
  // more than 10 and more than 5 such images show the buttons were drawn.
  int images[2] = {0, 0};
  for (const ui::Primitive& p : r.primitives) {
    if (p.kind != ui::Primitive::Image) continue;
    const CRect box(p.bounds);
    if (CRect(bar1).PtInRect(box.TopLeft()) && box.bottom <= bar1.bottom) ++images[0];
    if (CRect(bar2).PtInRect(box.TopLeft()) && box.bottom <= bar2.bottom) ++images[1];
  }
  EXPECT_GT(images[0], 10);
  EXPECT_GT(images[1], 5);
  // The boxes show each of their entries whole ("Überschrift 9", "Seitenbreite").
  dialogtest::ExpectComboEntriesWhole(m_editor.GetSafeHwnd(), "editor");
  // Button 1000 shows its image in the top right corner, clear of the toolbars.
  CRect button;
  ::GetWindowRect(::GetDlgItem(m_editor.GetSafeHwnd(), IDC_QUVO_BUTTON1000), &button);
  m_editor.ScreenToClient(&button);
  // Button 1000 is a 20 by 20 square in the top right corner, does not overlap the first bar, and
  // at least one image starts inside it.
  EXPECT_EQ(CRect(client.right - 20, 0, client.right, 20), button);
  CRect overlap;
  EXPECT_FALSE(overlap.IntersectRect(&button, &bar1));
  bool buttonImage = false;
  for (const ui::Primitive& p : r.primitives)
    buttonImage |= p.kind == ui::Primitive::Image && button.PtInRect(CPoint(p.bounds.left, p.bounds.top));
  EXPECT_TRUE(buttonImage);
}

}  // namespace
