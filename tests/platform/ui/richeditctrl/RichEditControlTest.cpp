// The rich-edit control edited as a user edits it, through messages, keys and the mouse: each step checked
// on the document model and on the RTF the control streams out.
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/win/winplat_msgbox.h"
#include "tests/platform/ui/richeditctrl/RichEditTestSupport.h"

namespace {

using uitest::RichEditControlTest;

// The RTF of a table as the editor builds it: rows of cells with the given right edges.
std::string TableRtf(int rows, std::initializer_list<int> edges) {
  // The header declares the ANSI code page 1252 and a one-entry font table, and sets 10 pt text
  // (\fs counts half-points). Each row is defined by \trowd, then one \cellx per right edge in
  // twips, then its cells.
  std::string rtf = "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f1\\fswiss\\fcharset0 Arial;}}\\f1\\fs20";
  for (int r = 0; r < rows; ++r) {
    rtf += "\\trowd\\trgaph28";
    for (int e : edges) rtf += "\\cellx" + std::to_string(e);
    rtf += "\\pard\\intbl";
    // One \cell per edge, so the cell count always matches the edges given. The control shows the
    // last \cell of a row together with \row as a single row-end mark.
    for (size_t c = 0; c < edges.size(); ++c) rtf += "\\cell";
    rtf += "\\row";
  }
  // The closing \par ends the paragraph that follows the table. In the test below it shows as the
  // empty last paragraph after the rows.
  return rtf + "\\par}";
}

TEST_F(RichEditControlTest, TypingAFormulaSelectingItWithShiftArrowsMakingItBoldAndUndoingStepByStep) {
  HWND h = MakeEdit();
  SetFocus(h);
  ui::TypeText("A = b * 2");
  ui::KeyPress(VK_RETURN);
  ui::TypeText("next");
  // Marked joins paragraphs with "|". The typed Return split the text into two paragraphs, and the
  // caret now sits at the end of "next".
  EXPECT_EQ(Marked(h), "A = b * 2|next");
  // Up to the first line's end, then Shift+Left three times selects "* 2".
  ui::KeyPress(VK_UP);
  ui::KeyPress(VK_END);
  // "A = b * 2" is 9 characters long, so End on the first line leaves an empty selection at 9.
  EXPECT_EQ(SelectionOf(h), "9-9");
  for (int i = 0; i < 3; ++i) ui::KeyPress(VK_LEFT, MK_SHIFT);
  // Each Shift+Left moves the active end one character back while the anchor stays at 9. Three
  // presses give 6-9, which covers "* 2" at 6, 7 and 8.
  EXPECT_EQ(SelectionOf(h), "6-9");
  // CharFormat builds a CHARFORMAT2 whose mask names only bold. Every other attribute of the
  // selection is left as it is.
  CHARFORMAT2 bold = CharFormat(CFM_BOLD, CFE_BOLD);
  SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&bold));
  EXPECT_EQ(Marked(h), "A = b {b:* 2}|next");
  // The bold run reaches the paragraph's end, so the streamed RTF has \b and then \par with no \b0
  // between them.
  EXPECT_NE(StreamOut(h).find("A = b \\b * 2\\par"), std::string::npos) << StreamOut(h);
  // Ctrl+Shift+Home moves the active end to the start, the anchor stays; Delete removes the selection.
  ui::KeyPress(VK_HOME, MK_SHIFT | MK_CONTROL);
  // The anchor set at 9 by the Shift+Left presses is kept, so only the active end jumps to 0.
  EXPECT_EQ(SelectionOf(h), "0-9");
  ui::KeyPress(VK_DELETE);
  // Delete removes the characters of the first paragraph but not its paragraph mark, which leaves
  // it empty before "next".
  EXPECT_EQ(Marked(h), "|next");
  // Undo: the deletion, the bold, then the typing; redo brings them back in order.
  const std::string steps[] = {"A = b {b:* 2}|next", "A = b * 2|next"};
  for (const std::string& s : steps) {
    EXPECT_TRUE(SendMessage(h, EM_UNDO, 0, 0));
    EXPECT_EQ(Marked(h), s);
  }
  ui::KeyPress('Z', MK_CONTROL);
  // Ctrl+Z undoes a step of the typing. Only the change is checked here, not how much of the
  // typing a step covers.
  EXPECT_NE(Marked(h), "A = b * 2|next");
  ui::KeyPress('Y', MK_CONTROL);
  EXPECT_EQ(Marked(h), "A = b * 2|next");
  // Once Ctrl+Y has redone the typing step, two redos replay the bold and then the deletion. That
  // brings back the state before undoing and leaves nothing more to redo.
  EXPECT_TRUE(SendMessage(h, EM_REDO, 0, 0));
  EXPECT_TRUE(SendMessage(h, EM_REDO, 0, 0));
  EXPECT_EQ(Marked(h), "|next");
  EXPECT_FALSE(SendMessage(h, EM_CANREDO, 0, 0));
  // Backspace and Ctrl+Backspace at the end.
  ui::KeyPress(VK_END, MK_CONTROL);
  ui::KeyPress(VK_BACK);
  EXPECT_EQ(Marked(h), "|nex");
  // Ctrl+Backspace removes the whole word before the caret. The second paragraph stays, but empty.
  ui::KeyPress(VK_BACK, MK_CONTROL);
  EXPECT_EQ(Marked(h), "|");
}

TEST_F(RichEditControlTest, TheMouseSelectsByClickDragDoubleClickAndShiftClick) {
  HWND h = MakeEdit();
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("alpha beta gamma"));
  // The lambda maps a character position to a client point through the rich-edit form of
  // EM_POSFROMCHAR, which takes a POINTL pointer in wParam. The offset of 1 and 2 pixels lands
  // inside the character's cell rather than on its top-left edge.
  auto at = [&](LONG cp) {
    POINTL p{};
    SendMessage(h, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&p), cp);
    return POINT{p.x + 1, p.y + 2};
  };
  // Position 6 is the start of "beta", because "alpha " takes positions 0 to 5.
  ui::Click(h, at(6).x, at(6).y);
  EXPECT_EQ(SelectionOf(h), "6-6");
  EXPECT_EQ(GetFocus(), h);
  // Drag from "beta" to the middle of "gamma".
  const POINT from = at(6), to = at(13);
  // The button messages are sent one by one, instead of using ui::Click, so that mouse capture can
  // be checked while the button is down.
  SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
  EXPECT_EQ(GetCapture(), h);
  SendMessage(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(to.x, to.y));
  SendMessage(h, WM_LBUTTONUP, 0, MAKELPARAM(to.x, to.y));
  // "beta " covers 6 to 10 and "gamma" starts at 11, so a drag ending at 13 selects from the start
  // of "beta" into the middle of "gamma".
  EXPECT_EQ(SelectionOf(h), "6-13");
  EXPECT_EQ(GetCapture(), nullptr);
  ui::DoubleClick(h, at(2).x, at(2).y);
  // A double-click inside "alpha" selects only the word, 0 to 5, without the space behind it.
  EXPECT_EQ(SelectionOf(h), "0-5");
  ui::SetKeyDown(VK_SHIFT, true);
  // With Shift held, the click extends from the anchor 0 left by the double-click to 16, the end
  // of the 16-character text.
  ui::Click(h, at(16).x, at(16).y);
  ui::SetKeyDown(VK_SHIFT, false);
  EXPECT_EQ(SelectionOf(h), "0-16");
  // The character nearest a point is the one EM_POSFROMCHAR placed there.
  POINTL p{at(11).x, at(11).y};
  EXPECT_EQ(SendMessage(h, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&p)), 11);
}

TEST_F(RichEditControlTest, CopyAndPasteCarryRtfBetweenControlsAndPlainTextTakesTheInsertionFormat) {
  HWND a = MakeEdit(), b = MakeEdit();
  // The plain text reads "x = 12i end". Color 1 is the second entry of the color table, and "12"
  // is bold in that color. "i" is a subscript, and the space after \nosupersub only ends the
  // control word.
  StreamIn(a, R"({\rtf1{\colortbl;\red7\green13\blue255;}x = {\b\cf1 12}\sub i\nosupersub  end})");
  // Positions 4 to 6 cover "12": x, space, =, space come first at 0 to 3.
  Select(a, 4, 6);
  SendMessage(a, WM_COPY, 0, 0);
  SendMessage(b, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("[]"));
  Select(b, 1, 1);
  SendMessage(b, WM_PASTE, 0, 0);
  // "{bc:...}" marks a bold, colored run. The pasted text lands between the brackets with its
  // format.
  EXPECT_EQ(Marked(b), "[{bc:12}]");
  // After the paste the caret sits behind the two pasted characters, at 3.
  EXPECT_EQ(SelectionOf(b), "3-3");
  const std::string rtf = StreamOut(b);
  // The pasted color must reach the second control's color table, and the streamed RTF must switch
  // both the color and bold off again before "]".
  EXPECT_NE(rtf.find("\\red7\\green13\\blue255"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("[\\cf1\\b 12\\cf0\\b0 ]"), std::string::npos) << rtf;
  // Ctrl+X cuts from the first control; Ctrl+V at the end of the second pastes it.
  SetFocus(a);
  // Position 6 is the subscript "i", right after "12".
  Select(a, 6, 7);
  ui::KeyPress('X', MK_CONTROL);
  EXPECT_EQ(Marked(a), "x = {bc:12} end");
  SetFocus(b);
  // Position 3 is behind "12" and before "]", so the cut subscript run follows the bold run.
  SendMessage(b, EM_SETSEL, 3, 3);
  ui::KeyPress('V', MK_CONTROL);
  EXPECT_EQ(Marked(b), "[{bc:12}{_:i}]");
  // Text alone on the clipboard comes in the format at the caret.
  ASSERT_TRUE(OpenClipboard(b));
  EmptyClipboard();
  // Five bytes are copied: "p", CR, LF, "q" and the terminating zero.
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, 8);
  memcpy(GlobalLock(g), "p\r\nq", 5);
  GlobalUnlock(g);
  SetClipboardData(CF_TEXT, g);
  CloseClipboard();
  // Position 2 lies between "1" and "2" of the bold, colored run, so the plain text takes that
  // run's format.
  SendMessage(b, EM_SETSEL, 2, 2);
  SendMessage(b, WM_PASTE, 0, 0);
  // The CR LF in the pasted text splits the paragraph. Each half keeps the caret's format, and the
  // caret is left at the start of the second paragraph.
  EXPECT_EQ(Marked(b), "[{bc:1p}|{bc:q2}{_:i}]");
  EXPECT_TRUE(SendMessage(b, EM_CANPASTE, 0, 0));
}

TEST_F(RichEditControlTest, FindAndReplaceThroughMessages) {
  HWND h = MakeEdit();
  // A paragraph break counts as one character, so "Load" is at 0, "load" at 5, "loads" at 10 and
  // "LOAD" at 16. The text is 20 characters long.
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Load load loads\r\nLOAD"));
  struct Case {
    const char* rule;
    const char* what;
    WPARAM flags;
    CHARRANGE range;
    LONG hit;
  } cases[] = {
      {"forward ignores case", "load", FR_DOWN, {1, -1}, 5},
      {"forward with case", "Load", FR_DOWN | FR_MATCHCASE, {0, -1}, 0},
      {"whole words skip a word's head", "load", FR_DOWN | FR_WHOLEWORD, {6, -1}, 16},
      {"backward from cpMin", "load", 0, {15, 0}, 10},
      {"backward, whole word with case, to the start", "LOAD", FR_WHOLEWORD | FR_MATCHCASE, {21, -1}, 16},
      {"the range bounds the search", "load", FR_DOWN, {1, 9}, 5},
      {"a hit must lie inside the range", "load", FR_DOWN, {1, 8}, -1},
      {"no hit", "loadx", FR_DOWN, {0, -1}, -1},
  };
  for (const Case& c : cases) {
    FINDTEXTEX ft{c.range, c.what, {}};
    EXPECT_EQ(SendMessage(h, EM_FINDTEXTEX, c.flags, reinterpret_cast<LPARAM>(&ft)), c.hit) << c.rule;
    // On a miss chrgText becomes -1 to -1. On a hit it spans the four characters of the match.
    EXPECT_EQ(ft.chrgText.cpMin, c.hit) << c.rule;
    EXPECT_EQ(ft.chrgText.cpMax, c.hit < 0 ? -1 : c.hit + 4) << c.rule;
  }
  // Replace every "load" (any case) from the start, keeping undo; one undo step per replacement.
  int replaced = 0;
  // Every search starts at the position right after the previous replacement, so the inserted
  // "force" is never searched again. Each replacement is one character longer than the match, and
  // the later text shifts by that much.
  for (LONG from = 0;;) {
    FINDTEXTEX ft{{from, -1}, "load", {}};
    if (SendMessage(h, EM_FINDTEXTEX, FR_DOWN, reinterpret_cast<LPARAM>(&ft)) < 0) break;
    SendMessage(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&ft.chrgText));
    SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("force"));
    // "force" is 5 characters, so cpMin + 5 is the first position after it.
    from = ft.chrgText.cpMin + 5;
    ++replaced;
  }
  // The four hits are "Load", "load", the head of "loads" and "LOAD". Case is ignored because
  // FR_MATCHCASE is not set.
  EXPECT_EQ(replaced, 4);
  EXPECT_EQ(Marked(h), "force force forces|force");
  // EM_REPLACESEL with TRUE makes each replacement its own undo step, so one undo restores only
  // the last one.
  SendMessage(h, EM_UNDO, 0, 0);
  EXPECT_EQ(Marked(h), "force force forces|LOAD");
  // Without undo the history goes.
  SendMessage(h, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>("x"));
  EXPECT_FALSE(SendMessage(h, EM_CANUNDO, 0, 0));
}

TEST_F(RichEditControlTest, AnInsertedTableIsFilledByTyping) {
  HWND h = MakeEdit();
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("before"));
  // The caret at 6 is the end of "before", where the table is inserted.
  SendMessage(h, EM_SETSEL, 6, 6);
  SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(TableRtf(2, {1000, 3000, 3500}).c_str()));
  // The table starts a new paragraph after "before". Each row shows as two cell marks and a row
  // mark, and the RTF's final \par leaves an empty paragraph behind.
  EXPECT_EQ(Marked(h), "before|[c][c][r][c][c][r]|");
  // Each cell gets its text typed at its start (cell marks follow each other: cell i starts at 7 + i).
  SetFocus(h);
  const char* texts[] = {"a", "b", "", "d", "e", "f"};
  // "before" takes 0 to 5 and its paragraph break 6, so the first cell starts at 7.
  LONG cell = 7;
  for (const char* t : texts) {
    SendMessage(h, EM_SETSEL, cell, cell);
    ui::TypeText(t);
    // Each cell's start moves by the length of the typed text plus one for the cell's mark. For
    // example, "a" at 7 moves "b" to 9, and the empty text at 11 moves "d" only to 12.
    cell += static_cast<LONG>(strlen(t)) + 1;
  }
  EXPECT_EQ(Marked(h), "before|a[c]b[c][r]d[c]e[c]f[r]|");
  const richedit::RichDocument& doc = Doc(h);
  // The fourth paragraph of the document model holds the row's cell edges as they were streamed
  // in.
  EXPECT_EQ(doc.paragraphs[3].row.cellEdges, (std::vector<int>{1000, 3000, 3500}));
  const std::string rtf = StreamOut(h);
  EXPECT_NE(rtf.find("\\cellx1000\\cellx3000\\cellx3500"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\pard\\intbl"), std::string::npos) << rtf;
  // The spaces around " a\cell " are the delimiters of the control words before and after the
  // cell's text.
  EXPECT_NE(rtf.find(" a\\cell "), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\cell\\cell"), std::string::npos) << rtf;  // the empty cell
  // Backspace at a cell's start keeps the cell; undo takes the typing back.
  SendMessage(h, EM_SETSEL, 9, 9);
  ui::KeyPress(VK_BACK);
  EXPECT_EQ(Marked(h), "before|a[c]b[c][r]d[c]e[c]f[r]|");
  // Five undos match the five typed texts that were not empty. The empty one and the refused
  // Backspace add no step.
  for (int i = 0; i < 5; ++i) SendMessage(h, EM_UNDO, 0, 0);
  EXPECT_EQ(Marked(h), "before|[c][c][r][c][c][r]|");
}

TEST_F(RichEditControlTest, AlignmentKeysAndReadOnlyRefusals) {
  HWND h = MakeEdit();
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one\r\ntwo"));
  SetFocus(h);
  // The caret at 5 lies in the second paragraph, "two". The alignment keys must change only that
  // paragraph.
  SendMessage(h, EM_SETSEL, 5, 5);
  const std::pair<UINT, int> keys[] = {{'E', richedit::kAlignCenter}, {'R', richedit::kAlignRight}, {'L', richedit::kAlignLeft}};
  for (auto [key, align] : keys) {
    ui::KeyPress(key, MK_CONTROL);
    EXPECT_EQ(Doc(h).paragraphs[1].align, align) << static_cast<char>(key);
    EXPECT_EQ(Doc(h).paragraphs[0].align, richedit::kAlignLeft);
  }
  ui::KeyPress('A', MK_CONTROL);
  // "one", the paragraph break and "two" make 7 characters.
  EXPECT_EQ(SelectionOf(h), "0-7");
  // Enter goes to the dialog unless the control wants it.
  MSG enter{h, WM_KEYDOWN, VK_RETURN, 0, 0, {0, 0}};
  // The control made with MakeEdit's default styles does not claim Return in WM_GETDLGCODE, so a
  // dialog keeps it for its default button.
  EXPECT_FALSE(SendMessage(h, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
  HWND wants = MakeEdit(ES_MULTILINE | ES_WANTRETURN);
  EXPECT_TRUE(SendMessage(wants, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter)) & DLGC_WANTALLKEYS);
  DestroyWindow(wants);
  SetFocus(h);
  // While read-only, typing, Delete, cut and paste must all leave the text unchanged.
  SendMessage(h, EM_SETREADONLY, TRUE, 0);
  ui::TypeText("x");
  ui::KeyPress(VK_DELETE);
  ui::KeyPress('X', MK_CONTROL);
  ui::KeyPress('V', MK_CONTROL);
  EXPECT_EQ(Marked(h), "one|two");
  // Copying still works.
  ui::KeyPress('C', MK_CONTROL);
  ASSERT_TRUE(OpenClipboard(h));
  HGLOBAL g = GetClipboardData(CF_TEXT);
  ASSERT_NE(g, nullptr);
  EXPECT_STREQ(static_cast<const char*>(GlobalLock(g)), "one\r\ntwo");
  GlobalUnlock(g);
  CloseClipboard();
  // The text limit refuses typing beyond it.
  SendMessage(h, EM_SETREADONLY, FALSE, 0);
  // The limit of 8 leaves room for one more character behind the 7 present. "a" goes in, and "b"
  // is refused with EN_MAXTEXT.
  SendMessage(h, EM_EXLIMITTEXT, 0, 8);
  SendMessage(h, EM_SETSEL, 7, 7);
  // The log is cleared first so that Take returns only what typing sent.
  uitest::Log().heard.clear();
  ui::TypeText("ab");
  EXPECT_EQ(Marked(h), "one|twoa");
  EXPECT_EQ(uitest::Log().Take(), "EN_MAXTEXT");
}

TEST_F(RichEditControlTest, TheParentHearsOfSelectionAndTextChangesAsTheEventMaskAsks) {
  struct Case {
    const char* rule;
    DWORD mask;
    std::function<void(HWND)> act;
    std::string notes;
  } cases[] = {
      {"no mask, no notes", ENM_NONE, [](HWND h) { Select(h, 1, 2); }, ""},
      {"a selection set by message", ENM_SELCHANGE, [](HWND h) { Select(h, 1, 2); }, "EN_SELCHANGE"},
      {"the same selection again is no change", ENM_SELCHANGE, [](HWND h) { Select(h, 0, 0); }, ""},
      {"a replacement moves the caret", ENM_SELCHANGE | ENM_CHANGE,
       [](HWND h) { SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("xy")); }, "EN_CHANGE EN_SELCHANGE"},
      {"a format edit changes the text only", ENM_SELCHANGE | ENM_CHANGE,
       [](HWND h) {
         Select(h, 0, 2);
         // The log is cleared after Select so that only the format change's notes are counted.
         uitest::Log().heard.clear();
         CHARFORMAT2 cf = CharFormat(CFM_ITALIC, CFE_ITALIC);
         SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
       },
       "EN_CHANGE"},
      {"typing", ENM_SELCHANGE | ENM_CHANGE,
       [](HWND h) {
         SetFocus(h);
         uitest::Log().heard.clear();
         ui::TypeText("q");
       },
       "EN_CHANGE EN_SELCHANGE"},
      {"a key move", ENM_SELCHANGE,
       [](HWND h) {
         SetFocus(h);
         uitest::Log().heard.clear();
         ui::KeyPress(VK_RIGHT);
       },
       "EN_SELCHANGE"},
  };
  for (const Case& c : cases) {
    HWND h = MakeEdit();
    SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("abc"));
    // EM_SETEVENTMASK returns the previous mask, which for a fresh control is ENM_NONE.
    EXPECT_EQ(SendMessage(h, EM_SETEVENTMASK, 0, c.mask), ENM_NONE);
    EXPECT_EQ(static_cast<DWORD>(SendMessage(h, EM_GETEVENTMASK, 0, 0)), c.mask);
    uitest::Log().heard.clear();
    // The log is cleared before the action, so heard holds only the action's notes, joined by
    // spaces.
    c.act(h);
    std::string heard = uitest::Log().Take();
    // Focus notes are not what this table is about.
    for (const char* focus : {"EN_SETFOCUS ", "EN_KILLFOCUS "})
      for (size_t at; (at = heard.find(focus)) != std::string::npos;) heard.erase(at, strlen(focus));
    EXPECT_EQ(heard, c.notes) << c.rule;
    DestroyWindow(h);
  }
}

// The clipboard holding blocks of these formats (bytes as given, a zero after each).
void PutOnClipboard(HWND owner, const std::vector<std::pair<UINT, std::string>>& blocks) {
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  for (const auto& [format, bytes] : blocks) {
    // The block is allocated two bytes longer than the bytes copied, which leaves room after the
    // text for either a one-byte or a two-byte terminator.
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 2);
    memcpy(GlobalLock(g), bytes.data(), bytes.size());
    GlobalUnlock(g);
    // Once SetClipboardData accepts the handle, the clipboard owns it, so it is not freed here.
    SetClipboardData(format, g);
  }
  CloseClipboard();
}

std::string Utf16Block(const std::u16string& text) {
  // The UTF-16 units are taken as raw bytes in the machine's own order, two per unit, with no
  // terminator added.
  return std::string(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
}

// Runs with their face: "<...>" in the symbol font, "[...]" in another face than the text's.
std::string Faces(HWND h, const std::string& textFace) {
  std::string out;
  const richedit::RichDocument& doc = *ui::RichEditDocument(h);
  for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
    for (const richedit::RichRun& r : doc.paragraphs[p].runs) {
      // Runs are compared in their code page 1252 form, and runs that come out empty are skipped.
      const std::string text = richedit::EncodeCp1252(r.text);
      if (text.empty()) continue;
      // A run is shown as the symbol font only when both its charset is 2 and its face matches.
      // FacesAndHeights checks only the charset.
      if (r.format.charset == 2 && r.format.face == "Symbol") out += "<" + text + ">";
      else out += r.format.face == textFace ? text : "[" + text + "]";
    }
    if (p + 1 < doc.paragraphs.size()) out += "|";
  }
  return out;
}

TEST_F(RichEditControlTest, TypedAndPastedGreekLettersAreTheSymbolFontsAndOtherCharactersTheCodePageLacksAreRefused) {
  const std::string refusedText = " nicht eingefügt: der Text nimmt nur die Zeichen der Codepage 1252 und griechische Buchstaben auf.";
  struct Case {
    const char* rule;
    // Every case starts from "ab" with the caret at 1, between the two letters.
    std::function<void(HWND)> act;  // at the caret between "a" and "b" of "ab" in Times New Roman 12 pt
    const char* text;               // afterwards, by face (see Faces)
    std::string message;            // the refusal's text, empty for none (then no beep either)
  };
  const Case cases[] = {
      {"a typed Greek letter is the symbol font's letter, and typing goes on in the text's font",
       [](HWND h) {
         // U+03C4 must come out as a "t" run in the symbol font, and the "x" typed next as plain
         // text in the text's face.
         SendMessage(h, WM_UNICHAR, 0x03C4, 1);
         ui::TypeText("x");
       },
       "a<t>xb", ""},
      {"a typed character of code page 1252 given as its code point is typed as it is",
       [](HWND h) { SendMessage(h, WM_UNICHAR, 0x20AC, 1); }, "a\x80" "b", ""},
      {"a typed sign the code page lacks is refused and named",
       [](HWND h) { SendMessage(h, WM_UNICHAR, 0x2264, 1); }, "ab", "Unerlaubtes Zeichen: das Zeichen U+2264 wurde" + refusedText},
      {"a character beyond 16 bits is named by its code point",
       [](HWND h) { SendMessage(h, WM_UNICHAR, 0x1D70F, 1); }, "ab", "Unerlaubtes Zeichen: das Zeichen U+1D70F wurde" + refusedText},
      {"pasted Unicode text: Greek letters in the symbol font, over several paragraphs",
       [](HWND h) {
         PutOnClipboard(h, {{CF_UNICODETEXT, Utf16Block(u"\u03bb = 2\r\n\u03a3 \u00e4")}});
         SendMessage(h, WM_PASTE, 0, 0);
       },
       "a<l> = 2|<S> \xE4" "b", ""},
      {"Unicode text comes before the code page's text, which lost the letter",
       [](HWND h) {
         PutOnClipboard(h, {{CF_TEXT, "?"}, {CF_UNICODETEXT, Utf16Block(u"\u03b1")}});
         ui::KeyPress('V', MK_CONTROL);
       },
       "a<a>b", ""},
      {"pasted text keeps what it may bring and names each refused sign once",
       [](HWND h) {
         // U+2264 occurs twice but is named once. Two distinct refused signs switch the message to
         // its plural form.
         PutOnClipboard(h, {{CF_UNICODETEXT, Utf16Block(u"x\u2264y\u2264z\u22c5")}});
         SendMessage(h, WM_PASTE, 0, 0);
       },
       "axyzb", "Unerlaubtes Zeichen: die Zeichen U+2264, U+22C5 wurden" + refusedText},
      {"text of the code page alone is pasted as before",
       [](HWND h) {
         PutOnClipboard(h, {{CF_TEXT, "p?q"}});
         SendMessage(h, WM_PASTE, 0, 0);
       },
       "ap?qb", ""},
      {"a read-only control takes nothing and says nothing",
       [](HWND h) {
         SendMessage(h, EM_SETREADONLY, TRUE, 0);
         SendMessage(h, WM_UNICHAR, 0x03C4, 1);
         SendMessage(h, WM_UNICHAR, 0x2264, 1);
       },
       "ab", ""},
  };
  // The refusal is the application's box: it carries the application's title.
  winplat::SetApplicationTitle("QX-Quvo");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    HWND h = MakeEdit();
    StreamIn(h, R"({\rtf1{\fonttbl{\f0 Times New Roman;}}\f0\fs24 ab})");
    SetFocus(h);
    SendMessage(h, EM_SETSEL, 1, 1);
    winplat::ClearMessageBoxLog();
    // Beeps are counted as a difference, so only the beep the action causes is checked: exactly
    // one with a refusal box, none without.
    const unsigned long beeps = ui::BeepCount();
    c.act(h);
    EXPECT_EQ(Faces(h, "Times New Roman"), c.text);
    for (const richedit::RichParagraph& p : Doc(h).paragraphs)
      for (const richedit::RichRun& r : p.runs) EXPECT_EQ(r.format.size, 24);
    const auto boxes = winplat::GetMessageBoxLog();
    EXPECT_EQ(ui::BeepCount() - beeps, c.message.empty() ? 0u : 1u);
    ASSERT_EQ(boxes.size(), c.message.empty() ? 0u : 1u);
    if (!boxes.empty()) {
      EXPECT_EQ(boxes[0].text, c.message);
      EXPECT_EQ(boxes[0].caption, "QX-Quvo");
    }
    DestroyWindow(h);
  }
  winplat::SetApplicationTitle(nullptr);
  // The control takes characters as code points.
  HWND h = MakeEdit();
  // WM_UNICHAR with UNICODE_NOCHAR asks whether the control takes code points, and TRUE is the
  // answer that it does.
  EXPECT_EQ(SendMessage(h, WM_UNICHAR, UNICODE_NOCHAR, 0), TRUE);
  DestroyWindow(h);
}

// RTF of word processors pasted (tests/host/sheets/kinds): what the engine kept as text or left out is said
// in a message, each kind once with its count; a sheet kept whole, and plain text after it, say nothing.
TEST_F(RichEditControlTest, PastedRtfSaysWhatWasKeptAsTextOrLeftOut) {
  const struct {
    const char* sheet;
    const char* text;     // some of the text pasted
    const char* message;  // after "Beim Einfügen: ", "" for none
  } cases[] = {
      {"Breaks", "Umbruch[Seitenumbruch]Last", ""},
      {"ShapePicture", "Bild oben.", ""},
      {"Borders", "Nutzlast", ""},
      {"Footnotes", "Norm1 fuer Decken. 1 Tabelle 3 der Norm.",
       "1 Fußnote als Text am Ende ihres Absatzes übernommen; 1 Endnote als Text am Ende ihres Absatzes übernommen"},
      {"HeadersFooters", "Erster Abschnitt", "1 Kopfzeile ausgelassen; 1 Fußzeile ausgelassen"},
      {"Comments", "dokumentiert. [JD: Bitte pruefen.]", "1 Kommentar als Text am Ende seines Absatzes übernommen"},
      {"TextBoxes", "Auflagern. Auflager A", "2 Textfelder als Text am Ende ihrer Absätze übernommen"},
      {"Fields", "Blatt von zwei.",
       "1 Seitenzahlfeld als sein Text übernommen; 1 Datumsfeld als sein Text übernommen; 1 Seitenzahl ausgelassen; "
       "1 Formelfeld als Text seiner Anweisung übernommen"},
      {"NestedTable", "HEA 240\t60,3 kg/m", "1 verschachtelte Tabelle als Text ihrer Zelle übernommen"},
      {"Lists", "a)\tBiegung", "2 Absätze tieferer Listenebenen als Text nummeriert"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    // UI_KIND_SHEETS names the directory of the sample RTF files. Each file is read whole, in
    // binary mode.
    std::ifstream file(std::string(UI_KIND_SHEETS) + "/" + c.sheet + ".rtf", std::ios::binary);
    const std::string rtf((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // An empty string means the file was missing or unreadable, and the case stops here.
    ASSERT_FALSE(rtf.empty());
    HWND h = MakeEdit();
    SetFocus(h);
    // The RTF goes on the clipboard under the registered "Rich Text Format" format, the format
    // that carries rich text between programs.
    PutOnClipboard(h, {{RegisterClipboardFormat("Rich Text Format"), rtf}});
    winplat::ClearMessageBoxLog();
    ui::KeyPress('V', MK_CONTROL);
    EXPECT_NE(AllText(h).find(c.text), std::string::npos) << AllText(h);
    const auto boxes = winplat::GetMessageBoxLog();
    // An empty message in the table means no box at all. A message that is not empty means exactly
    // one box.
    ASSERT_EQ(boxes.size(), *c.message ? 1u : 0u);
    // The control's list of what was left out or kept as text is empty exactly when no message is
    // expected.
    EXPECT_EQ(ui::RichEditDropped(h)->empty(), !*c.message);
    if (*c.message) {
      // The box text is the fixed prefix, the table's message and a final period.
      EXPECT_EQ(boxes[0].text, std::string("Beim Einfügen: ") + c.message + ".");
      EXPECT_EQ(boxes[0].caption, "Eingefügter Text");
    }
    // Plain text pasted after it leaves nothing out.
    PutOnClipboard(h, {{CF_TEXT, "x"}});
    SendMessage(h, WM_PASTE, 0, 0);
    EXPECT_TRUE(ui::RichEditDropped(h)->empty());
    // The plain-text paste must clear the list and must not add a box to the log.
    EXPECT_EQ(winplat::GetMessageBoxLog().size(), boxes.size());
    DestroyWindow(h);
  }
}

// The clipboard's block of a format: its bytes up to the block's end, empty when it holds none.
std::string ClipboardBlock(HWND owner, UINT format) {
  std::string bytes;
  // If the clipboard cannot be opened, the result is the same as when the format is absent: an
  // empty string.
  if (!OpenClipboard(owner)) return bytes;
  if (HGLOBAL g = GetClipboardData(format)) {
    // All GlobalSize bytes of the block are taken, so a stored terminator becomes part of the
    // result.
    bytes.assign(static_cast<const char*>(GlobalLock(g)), GlobalSize(g));
    GlobalUnlock(g);
  }
  CloseClipboard();
  return bytes;
}

TEST_F(RichEditControlTest, CopiedTextCarriesTheCharactersTheSymbolFontShows) {
  struct Case {
    const char* rule;
    // In each body, letters inside \f1 are stored as Latin letters in the symbol font, and the
    // Unicode block must carry the sign the font shows for them.
    const char* body;     // after the font table: \f0 Times New Roman, \f1 the symbol font; all of it is copied
    std::u16string shown; // the Unicode text other programs read
    const char* cp1252;   // the code page's text
  };
  const Case cases[] = {
      {"a Greek letter of the symbol font goes out as that letter", R"({\f1 s} = M/W)", u"\u03c3 = M/W", "s = M/W"},
      {"capitals and the letters of their own variants",
       R"({\f1 S}{\f1 D} {\f1 J}{\f1 j}{\f1 V}{\f1 v})", u"\u03a3\u0394 \u03d1\u03d5\u03c2\u03d6", "SD JjVv"},
      {"the symbol font's other signs go out as what they show", R"(d {\f1\'c6} 10 {\f1\'b3} 8)",
       u"d \u2205 10 \u2265 8", "d \xC6 10 \xB3 8"},
      {"the code page's characters stay, paragraphs end in CR LF", R"(Ma\'df \'e4\par zwei \'80)",
       u"Ma\u00df \u00e4\r\nzwei \u20ac", "Ma\xDF \xE4\r\nzwei \x80"},
      {"hidden text stays out of both", R"(a{\v b}c)", u"ac", "ac"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    HWND h = MakeEdit();
    // \f1 has charset 2, which makes its runs symbol-font runs for the control.
    StreamIn(h, std::string(R"({\rtf1{\fonttbl{\f0 Times New Roman;}{\f1\fcharset2 Symbol;}}\f0\fs24 )") + c.body + "}");
    // The range 0 to -1 selects the whole text before the copy.
    SendMessage(h, EM_SETSEL, 0, -1);
    SendMessage(h, WM_COPY, 0, 0);
    // Both blocks are expected with their terminator: a zero unit for UTF-16 and a zero byte for
    // the code page text.
    EXPECT_EQ(ClipboardBlock(h, CF_UNICODETEXT), Utf16Block(c.shown + u'\0'));
    // The code page text keeps the stored bytes of symbol-font runs, not the signs they show.
    EXPECT_EQ(ClipboardBlock(h, CF_TEXT), std::string(c.cp1252) + '\0');
    DestroyWindow(h);
  }
}

// Runs by face as Faces gives them, each with its height in half-points where it is not 24 ("<l:28>").
std::string FacesAndHeights(HWND h, const std::string& textFace) {
  std::string out;
  const richedit::RichDocument& doc = *ui::RichEditDocument(h);
  for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
    for (const richedit::RichRun& r : doc.paragraphs[p].runs) {
      std::string text = richedit::EncodeCp1252(r.text);
      if (text.empty()) continue;
      // The height is appended inside the run's marks, after the text and a colon, so "<l:28>" is
      // a symbol-font "l" at 28 half-points.
      if (r.format.size != 24) text += ":" + std::to_string(r.format.size);
      // Any run with charset 2 counts as the symbol font, whatever its face.
      if (r.format.charset == 2) out += "<" + text + ">";
      else out += r.format.face == textFace ? text : "[" + text + "]";
    }
    if (p + 1 < doc.paragraphs.size()) out += "|";
  }
  return out;
}

TEST_F(RichEditControlTest, WhatFollowsAGreekLetterIsInTheTextsOwnFontAndHeight) {
  struct Case {
    const char* rule;
    const char* rtf;                // the text, in Times New Roman 12 pt; the symbol font is \f1
    LONG caret;
    std::function<void(HWND)> act;  // at the caret
    const char* text;               // afterwards (see FacesAndHeights)
  };
  // The paste goes through Ctrl+V, so the control needs the focus that the loop gives it.
  const auto paste = [](HWND h, const std::u16string& text) {
    PutOnClipboard(h, {{CF_UNICODETEXT, Utf16Block(text)}});
    ui::KeyPress('V', MK_CONTROL);
  };
  const char* ab = R"({\rtf1{\fonttbl{\f0 Times New Roman;}{\f1\fcharset2 Symbol;}}\f0\fs24 ab})";
  // The symbol-font "l" at 1 is enlarged to 28 half-points. A caret at 2 sits right behind it.
  const char* greekBetween = R"({\rtf1{\fonttbl{\f0 Times New Roman;}{\f1\fcharset2 Symbol;}}\f0\fs24 a{\f1\fs28 l}b})";
  // Here the symbol-font letter opens the paragraph, so nothing in the text's own font comes
  // before it.
  const char* greekFirst = R"({\rtf1{\fonttbl{\f0 Times New Roman;}{\f1\fcharset2 Symbol;}}\f0\fs24{\f1 l} = 1})";
  const Case cases[] = {
      {"a typed Greek letter, then Latin letters", ab, 1,
       [](HWND h) {
         SendMessage(h, WM_UNICHAR, 0x03BB, 1);
         ui::TypeText(" = x");
       },
       "a<l> = xb"},
      {"a pasted single Greek letter, then Latin letters", ab, 1,
       [paste](HWND h) {
         paste(h, u"\u03bb");
         ui::TypeText(" = x/2");
       },
       "a<l> = x/2b"},
      {"a pasted Greek letter, then Return and the next line", ab, 2,
       [paste](HWND h) {
         paste(h, u"\u03bb");
         // "\r" types Return. The second line must also be in the text's font and height.
         ui::TypeText(" = 1\ry = 1");
       },
       "ab<l> = 1|y = 1"},
      {"text pasted behind a pasted Greek letter", ab, 1,
       [paste](HWND h) {
         paste(h, u"\u03bb");
         paste(h, u"x");
       },
       "a<l>xb"},
      {"the caret put behind a Greek letter: its enlarged height does not carry over either", greekBetween, 2,
       [](HWND) { ui::TypeText("x"); }, "a<l:28>xb"},
      {"plain text put in behind a Greek letter", greekBetween, 2,
       [](HWND h) { SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("[Seitenumbruch]")); },
       "a<l:28>[Seitenumbruch]b"},
      {"a Greek letter that starts the paragraph: the text behind it gives the font", greekFirst, 1,
       [](HWND) { ui::TypeText("x"); }, "<l>x = 1"},
      {"the symbol font chosen at the caret types on in it", ab, 1,
       [](HWND h) {
         // The mask names only the face, so the selection's other attributes, including its
         // height, stay as they are.
         CHARFORMAT2 cf = CharFormat(CFM_FACE, 0);
         std::strcpy(cf.szFaceName, "Symbol");
         SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
         ui::TypeText("lx");
       },
       "a<lx>b"},
      {"text over a selected Greek letter takes the letter's format", greekBetween, 1,
       [](HWND h) {
         // The selection 1 to 2 covers exactly the enlarged symbol-font letter.
         SendMessage(h, EM_SETSEL, 1, 2);
         SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("m"));
       },
       "a<m:28>b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    HWND h = MakeEdit();
    StreamIn(h, c.rtf);
    SetFocus(h);
    SendMessage(h, EM_SETSEL, c.caret, c.caret);
    c.act(h);
    EXPECT_EQ(FacesAndHeights(h, "Times New Roman"), c.text);
    DestroyWindow(h);
  }
}

TEST_F(RichEditControlTest, TextInAndOutByTheExtendedMessages) {
  HWND h = MakeEdit();
  StreamIn(h, R"({\rtf1 a{\v hid}b\par c})");
  // AllText includes hidden text and writes the paragraph end as CR LF.
  EXPECT_EQ(AllText(h), "ahidb\r\nc");  // hidden text included
  char buf[64];
  // GT_NOHIDDENTEXT leaves out "hid". Without GT_USECRLF the paragraph end comes out as one CR, so
  // 4 characters are returned.
  GETTEXTEX gt{sizeof(buf), GT_NOHIDDENTEXT, 1252, nullptr, nullptr};
  EXPECT_EQ(SendMessage(h, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gt), reinterpret_cast<LPARAM>(buf)), 4);
  EXPECT_STREQ(buf, "ab\rc");
  // UTF-16 into the selection, keeping undo.
  SendMessage(h, EM_SETSEL, 1, 4);
  const char16_t greek[] = u"\u03b1\u00e4\u20ac";
  // Code page 1200 is UTF-16. ST_KEEPUNDO makes the replacement an undo step, which the undo below
  // relies on.
  SETTEXTEX st{ST_SELECTION | ST_KEEPUNDO, 1200};
  SendMessage(h, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&st), reinterpret_cast<LPARAM>(greek));
  char16_t wide[16] = {};
  GETTEXTEX gw{sizeof(wide), GT_DEFAULT, 1200, nullptr, nullptr};
  // The 7 units are a, the three inserted characters, b, CR and c.
  EXPECT_EQ(SendMessage(h, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&gw), reinterpret_cast<LPARAM>(wide)), 7);
  EXPECT_EQ(std::u16string(wide), u"a\u03b1\u00e4\u20acb\rc");
  EXPECT_NE(StreamOut(h).find("\\u945?\\'e4\\'80"), std::string::npos) << StreamOut(h);
  EXPECT_TRUE(SendMessage(h, EM_UNDO, 0, 0));
  EXPECT_EQ(AllText(h), "ahidb\r\nc");
  // RTF given as UTF-16 is read as RTF; the whole text replaced without undo.
  SETTEXTEX all{ST_DEFAULT, 1200};
  // Text that begins with "{\rtf" is read as RTF even when given as UTF-16. ST_DEFAULT replaces
  // everything and keeps no undo.
  SendMessage(h, EM_SETTEXTEX, reinterpret_cast<WPARAM>(&all), reinterpret_cast<LPARAM>(u"{\\rtf1 {\\b B}\\par}"));
  EXPECT_EQ(Marked(h), "{b:B}");
  EXPECT_FALSE(SendMessage(h, EM_CANUNDO, 0, 0));
  GETTEXTLENGTHEX gl{GTL_DEFAULT, 1252};
  // Only "B" is counted: the final \par adds no paragraph to the text.
  EXPECT_EQ(SendMessage(h, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&gl), 0), 1);
  // Stream-in into the selection is one undo step; of the whole text it ends the history.
  SendMessage(h, EM_SETSEL, 1, 1);
  // SFF_SELECTION inserts the stream at the caret, 1, as one undo step. The inserted text does not
  // take the bold around it.
  StreamIn(h, R"({\rtf1 x})", SF_RTF | SFF_SELECTION);
  EXPECT_EQ(Marked(h), "{b:B}x");  // the RTF gives its own format
  EXPECT_TRUE(SendMessage(h, EM_UNDO, 0, 0));
  EXPECT_EQ(Marked(h), "{b:B}");
  // Without SFF_SELECTION the stream replaces the whole text and clears the undo history.
  StreamIn(h, R"({\rtf1 y})");
  EXPECT_FALSE(SendMessage(h, EM_CANUNDO, 0, 0));
  // A range and the selection's text.
  SendMessage(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("one\r\ntwo"));
  // Over "one\r\ntwo", positions 2 to 6 cover "e", the paragraph break, "t" and "w". The break
  // comes out as a single CR.
  TEXTRANGE tr{{2, 6}, buf};
  EXPECT_EQ(SendMessage(h, EM_GETTEXTRANGE, 0, reinterpret_cast<LPARAM>(&tr)), 4);
  EXPECT_STREQ(buf, "e\rtw");
  // From 4 to the end the selection covers "two", whose length of 3 is returned.
  SendMessage(h, EM_SETSEL, 4, -1);
  EXPECT_EQ(SendMessage(h, EM_GETSELTEXT, 0, reinterpret_cast<LPARAM>(buf)), 3);
  EXPECT_STREQ(buf, "two");
  EXPECT_EQ(SendMessage(h, EM_SELECTIONTYPE, 0, 0), SEL_TEXT | SEL_MULTICHAR);
}

}  // namespace
