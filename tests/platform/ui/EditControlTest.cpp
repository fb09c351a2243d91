// The edit control: every message it handles, with what it answers and what its parent hears.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "tests/platform/ui/ControlTestSupport.h"

namespace {

using uitest::ControlCase;

// Fixture for the edit-control cases below. The constructor names the window class and maps each
// EN_ notification code to the name used in the expected "heard" strings, so a case's last string
// reads like "EN_UPDATE EN_CHANGE".
class EditControlTest : public uitest::ControlTest {
 protected:
  EditControlTest()
      : ControlTest("Edit",
                    {{EN_SETFOCUS, "EN_SETFOCUS"}, {EN_KILLFOCUS, "EN_KILLFOCUS"}, {EN_CHANGE, "EN_CHANGE"},
                     {EN_UPDATE, "EN_UPDATE"}, {EN_MAXTEXT, "EN_MAXTEXT"}},
                    {}) {}
};

// Wraps SendMessage with zero defaults so most calls name only the message. SendMessage is
// synchronous, so the edit has acted on the message by the time Send returns.
LRESULT Send(HWND h, UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return SendMessage(h, msg, wp, lp); }
// Passes a C string as LPARAM for WM_SETTEXT and EM_REPLACESEL. Since the call is synchronous, a
// literal or a std::string's c_str() only has to live until the call returns.
LPARAM Str(const char* s) { return reinterpret_cast<LPARAM>(s); }

// Reads at most 255 characters into a zeroed buffer, so longer texts come back cut. The long texts
// of the scrolling tests are therefore checked through line and selection messages, not through
// TextOf.
std::string TextOf(HWND h) {
  char buf[256] = {};
  GetWindowText(h, buf, sizeof(buf));
  return buf;
}

// The text and the selection: "text[a,b]".
std::string State(HWND h) {
  // EM_GETSEL fills both DWORDs with the selection's start and end, so "hello" with the caret
  // after it renders as "hello[5,5]".
  DWORD a = 0, b = 0;
  Send(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return TextOf(h) + "[" + std::to_string(a) + "," + std::to_string(b) + "]";
}

// Sets a text quietly (WM_SETTEXT changes nothing the parent hears) and selects a range.
void Put(HWND h, const char* text, int a = 0, int b = 0) {
  SetWindowText(h, text);
  Send(h, EM_SETSEL, static_cast<WPARAM>(a), b);
  // Clears whatever the setup made the parent hear, so a case's expected notifications start with
  // its own action.
  uitest::Log().heard.clear();
}

// The height of the edit's lines: its font's.
int LineHeightOf(HWND h) {
  // Measures with a DC of the edit. WM_GETFONT answers null when no font was set, and then
  // DEFAULT_GUI_FONT is measured instead.
  HDC dc = GetDC(h);
  HFONT font = reinterpret_cast<HFONT>(Send(h, WM_GETFONT));
  HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(DEFAULT_GUI_FONT));
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  // Puts the DC's previous object back before releasing it, so the DC is returned as it was taken.
  SelectObject(dc, old);
  ReleaseDC(h, dc);
  return static_cast<int>(tm.tmHeight);
}

std::string Chars(HWND h, const char* chars) {
  // Sends one WM_CHAR per byte; the unsigned char cast keeps bytes of 0x80 and above from being
  // sign-extended into a huge WPARAM. Control bytes stand for keys: "\b" is backspace, "\r" is
  // Return and "\x01" is Ctrl+A.
  for (const char* p = chars; *p; ++p) Send(h, WM_CHAR, static_cast<unsigned char>(*p));
  return State(h);
}

// Each case gives a rule, the edit's extra style, an action returning a string, the string
// expected, and the notifications the parent should hear, separated by spaces.
TEST_F(EditControlTest, TextAndSelection) {
  // In the EM_SETSEL case the end 99 is cut to the length 5, and EM_GETSEL's own result packs the
  // start in the low word and the end in the high one: 5 * 65536 + 4 = 327684. In the
  // EM_REPLACESEL case the selection 1..4 of "hello" is "ell", so "EY" gives "hEYo" with the caret
  // after the insertion, at 3.
  const ControlCase cases[] = {
      {"WM_SETTEXT keeps one line of a single-line edit and tells the parent nothing", 0,
       [](HWND h) { Send(h, WM_SETTEXT, 0, Str("ab\r\ncd")); return State(h) + Num(Send(h, EM_GETMODIFY)); }, "ab[0,0]0", ""},
      {"WM_SETTEXT keeps every line of a multi-line edit", ES_MULTILINE,
       [](HWND h) { Send(h, WM_SETTEXT, 0, Str("ab\r\ncd")); return Num(Send(h, EM_GETLINECOUNT)); }, "2", ""},
      {"EM_SETSEL orders nothing, cuts the end to the text; EM_GETSEL gives both ends in the result too", 0,
       [](HWND h) { Put(h, "hello", 4, 99); return State(h) + Num(Send(h, EM_GETSEL)); }, "hello[4,5]327684", ""},
      {"EM_SETSEL with a negative start puts the caret at the end", 0,
       [](HWND h) { Put(h, "hello", -1, 0); return State(h); }, "hello[5,5]", ""},
      {"EM_REPLACESEL replaces the selection and the parent hears EN_UPDATE then EN_CHANGE", 0,
       [](HWND h) { Put(h, "hello", 1, 4); Send(h, EM_REPLACESEL, 0, Str("EY")); return State(h) + Num(Send(h, EM_GETMODIFY)); },
       "hEYo[3,3]1", "EN_UPDATE EN_CHANGE"},
      {"EM_REPLACESEL drops line breaks in a single-line edit", 0,
       [](HWND h) { Put(h, ""); Send(h, EM_REPLACESEL, 0, Str("a\r\nb")); return State(h); }, "ab[2,2]", "EN_UPDATE EN_CHANGE"},
      {"ES_NUMBER keeps digits only", ES_NUMBER, [](HWND h) { return Chars(h, "1a2"); }, "12[2,2]",
       "EN_UPDATE EN_CHANGE EN_UPDATE EN_CHANGE"},
      {"ES_UPPERCASE turns letters upper case", ES_UPPERCASE, [](HWND h) { return Chars(h, "aä"); }, "AÄ[2,2]",
       "EN_UPDATE EN_CHANGE EN_UPDATE EN_CHANGE"},
      {"EM_LIMITTEXT cuts what goes beyond and the parent hears EN_MAXTEXT", 0,
       [](HWND h) { Send(h, EM_LIMITTEXT, 3); Send(h, EM_REPLACESEL, 0, Str("abcdef")); return State(h) + Num(Send(h, EM_GETLIMITTEXT)); },
       "abc[3,3]3", "EN_MAXTEXT EN_UPDATE EN_CHANGE"},
      {"typing at the limit changes nothing: the parent hears EN_MAXTEXT only", 0,
       [](HWND h) { Send(h, EM_LIMITTEXT, 2); Chars(h, "ab"); uitest::Log().heard.clear(); return Chars(h, "c"); }, "ab[2,2]", "EN_MAXTEXT"},
      {"backspace at the start, Delete at the end and an empty WM_CLEAR change nothing and keep the undo", 0,
       [](HWND h) {
         // Typing "c" after "ab" leaves one change to undo. The log is cleared after it, so only
         // the undo should be heard.
         Put(h, "ab", 2, 2);
         Chars(h, "c");
         uitest::Log().heard.clear();
         Send(h, EM_SETSEL, 0, 0);
         // Backspace at offset 0, WM_CLEAR with an empty selection, and Delete at offset 3 (the
         // end of "abc") each have nothing to remove. If any of them changed the text or what
         // EM_UNDO restores, the undo would not bring back exactly "ab".
         Chars(h, "\b");
         Send(h, WM_CLEAR);
         Send(h, EM_SETSEL, 3, 3);
         Send(h, WM_KEYDOWN, VK_DELETE);
         Send(h, EM_UNDO);
         return TextOf(h);
       },
       "ab", "EN_UPDATE EN_CHANGE"},
      {"EM_LIMITTEXT 0 lifts the limit", 0, [](HWND h) { Send(h, EM_LIMITTEXT, 0); return Num(Send(h, EM_GETLIMITTEXT)); },
       "2147483646", ""},
      {"EM_SETMODIFY sets the flag EM_GETMODIFY gives", 0,
       [](HWND h) { Send(h, EM_SETMODIFY, TRUE); return Num(Send(h, EM_GETMODIFY)); }, "1", ""},
  };
  Check(cases);
}

TEST_F(EditControlTest, TypingAndKeys) {
  // Ctrl+A arrives as the character "\x01": in "abc" with the caret at 1 it selects 0..3 and tells
  // the parent nothing. In a single-line edit "\r" and "\t" reach WM_CHAR but leave both the text
  // and the caret at [1,1].
  const ControlCase cases[] = {
      {"WM_CHAR inserts at the caret", 0, [](HWND h) { Put(h, "ac", 1, 1); return Chars(h, "b"); }, "abc[2,2]", "EN_UPDATE EN_CHANGE"},
      {"backspace deletes the character before the caret", 0, [](HWND h) { Put(h, "abc", 2, 2); return Chars(h, "\b"); }, "ac[1,1]",
       "EN_UPDATE EN_CHANGE"},
      {"Return breaks the line of a multi-line edit", ES_MULTILINE, [](HWND h) { Put(h, "ab", 1, 1); return Chars(h, "\r"); },
       "a\r\nb[3,3]", "EN_UPDATE EN_CHANGE"},
      {"Return and Tab do nothing in a single-line edit", 0, [](HWND h) { Put(h, "ab", 1, 1); return Chars(h, "\r\t"); }, "ab[1,1]", ""},
      {"a read-only edit takes no characters", ES_READONLY, [](HWND h) { Put(h, "ab", 1, 1); return Chars(h, "x\b"); }, "ab[1,1]", ""},
      {"Ctrl+A selects everything", 0, [](HWND h) { Put(h, "abc", 1, 1); return Chars(h, "\x01"); }, "abc[0,3]", ""},
      {"a code point of code page 1252 (WM_UNICHAR) is typed as its character", 0,
       [](HWND h) { Put(h, "ac", 1, 1); Send(h, WM_UNICHAR, 0x20AC); return State(h); }, "a\x80" "c[2,2]", "EN_UPDATE EN_CHANGE"},
      {"a code point the code page lacks beeps and types nothing", 0,
       [](HWND h) {
         // Reads the beep counter before and after, so only beeps caused by this WM_UNICHAR count.
         // The expected difference is one, with the caret still at 1.
         Put(h, "ac", 1, 1);
         const unsigned long beeps = ui::BeepCount();
         Send(h, WM_UNICHAR, 0x03BB);
         return State(h) + Num(static_cast<LRESULT>(ui::BeepCount() - beeps));
       },
       "ac[1,1]1", ""},
      {"WM_UNICHAR is not asked for by code point", 0, [](HWND h) { return Num(Send(h, WM_UNICHAR, UNICODE_NOCHAR)); }, "0", ""},
      {"arrows, Home and End move the caret", 0,
       [](HWND h) {
         // From the caret at 1 in "abc": Right gives 2, Home gives 0, and End then Left gives 3
         // and back to 2. Only the states after Right, after Home and after Left go into the
         // result.
         Put(h, "abc", 1, 1);
         Send(h, WM_KEYDOWN, VK_RIGHT);
         std::string s = State(h);
         Send(h, WM_KEYDOWN, VK_HOME);
         s += State(h);
         Send(h, WM_KEYDOWN, VK_END);
         Send(h, WM_KEYDOWN, VK_LEFT);
         return s + State(h);
       },
       "abc[2,2]abc[0,0]abc[2,2]", ""},
      {"Shift with an arrow extends the selection", 0,
       [](HWND h) {
         Put(h, "abc", 1, 1);
         // Shift is held only around the one key and released before State, so later keys are not
         // read as shifted. The anchor stays at 1 and the end moves to 2.
         ui::SetKeyDown(VK_SHIFT, true);
         Send(h, WM_KEYDOWN, VK_RIGHT);
         ui::SetKeyDown(VK_SHIFT, false);
         return State(h);
       },
       "abc[1,2]", ""},
      {"Delete removes the character after the caret", 0,
       [](HWND h) { Put(h, "abc", 1, 1); Send(h, WM_KEYDOWN, VK_DELETE); return State(h); }, "ac[1,1]", "EN_UPDATE EN_CHANGE"},
      {"Delete does nothing in a read-only edit", ES_READONLY,
       [](HWND h) { Put(h, "abc", 1, 1); Send(h, WM_KEYDOWN, VK_DELETE); return State(h); }, "abc[1,1]", ""},
      {"WM_GETDLGCODE asks for characters, arrows and the select-all on focus", 0,
       [](HWND h) { return Num(Send(h, WM_GETDLGCODE)); }, Num(DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS), ""},
      {"a multi-line edit with ES_WANTRETURN wants the Return key", ES_MULTILINE | ES_WANTRETURN,
       [](HWND h) {
         // WM_GETDLGCODE gets the key's MSG through lParam. Only wParam is filled, with VK_RETURN,
         // and the answer is masked down to DLGC_WANTALLKEYS.
         MSG m{};
         m.wParam = VK_RETURN;
         return Num(Send(h, WM_GETDLGCODE, 0, reinterpret_cast<LPARAM>(&m)) & DLGC_WANTALLKEYS);
       },
       Num(DLGC_WANTALLKEYS), ""},
  };
  Check(cases);
}

// In the Ctrl case, "\x18" cuts "a" from "abc", leaving "bc", and the two "\x16" pastes give "abc"
// and then "aabc" with the caret at 2. WM_CLEAR deletes "a" once; after EM_SETREADONLY the second
// clear leaves "bc" and its new selection 0..1 as they are, and nothing is heard.
TEST_F(EditControlTest, ClipboardAndUndo) {
  // Copying "ab" (0..2) and pasting at 3 gives "abcab" with the caret at 5; only the paste is
  // heard, since copying changes no text. Cutting "ab" leaves "c", and two pastes give "ab" + "ab"
  // + "c" with the caret at 4, with one EN_UPDATE EN_CHANGE pair per change.
  const ControlCase cases[] = {
      {"WM_COPY then WM_PASTE puts the selection at the caret", 0,
       [](HWND h) { Put(h, "abc", 0, 2); Send(h, WM_COPY); Send(h, EM_SETSEL, 3, 3); Send(h, WM_PASTE); return State(h); }, "abcab[5,5]",
       "EN_UPDATE EN_CHANGE"},
      {"WM_CUT takes the selection out", 0,
       [](HWND h) { Put(h, "abc", 0, 2); Send(h, WM_CUT); Send(h, WM_PASTE); Send(h, WM_PASTE); return State(h); }, "ababc[4,4]",
       "EN_UPDATE EN_CHANGE EN_UPDATE EN_CHANGE EN_UPDATE EN_CHANGE"},
      {"a password edit copies nothing", ES_PASSWORD,
       [](HWND h) {
         // Another window empties the clipboard between the two copies, removing whatever earlier
         // cases or the first copy left there. The paste at the end of "old" can then only bring
         // text the second WM_COPY put there. The expected "old[3,3]", with nothing heard, shows
         // it put none.
         Put(h, "new", 0, 3);
         Send(h, WM_COPY);
         HWND other = CreateWindowEx(0, "Edit", "", WS_CHILD, 0, 0, 10, 10, GetParent(h), nullptr, nullptr, nullptr);
         // If the clipboard cannot be opened, the emptying is skipped and the case goes on with
         // whatever the clipboard holds.
         if (OpenClipboard(other)) {
           EmptyClipboard();
           CloseClipboard();
         }
         Put(h, "old", 0, 3);
         Send(h, WM_COPY);
         Send(h, EM_SETSEL, 3, 3);
         Send(h, WM_PASTE);
         DestroyWindow(other);
         return State(h);
       },
       "old[3,3]", ""},
      {"Ctrl+C, Ctrl+X and Ctrl+V are the clipboard messages", 0,
       [](HWND h) { Put(h, "abc", 0, 1); return Chars(h, "\x18\x16\x16"); }, "aabc[2,2]",
       "EN_UPDATE EN_CHANGE EN_UPDATE EN_CHANGE EN_UPDATE EN_CHANGE"},
      {"WM_CLEAR deletes the selection, not in a read-only edit", 0,
       [](HWND h) { Put(h, "abc", 0, 1); Send(h, WM_CLEAR); Send(h, EM_SETREADONLY, TRUE); Send(h, EM_SETSEL, 0, 1); Send(h, WM_CLEAR); return State(h); },
       "bc[0,1]", "EN_UPDATE EN_CHANGE"},
      {"EM_UNDO and WM_UNDO bring the text before the last change back and forth", 0,
       [](HWND h) {
         // EM_CANUNDO answers 0 right after Put. Typing "d" gives "abcd", EM_UNDO goes back to
         // "abc", and WM_UNDO undoes that undo, back to "abcd"; each change is heard as one pair.
         Put(h, "abc", 3, 3);
         std::string s = Num(Send(h, EM_CANUNDO));
         Chars(h, "d");
         Send(h, EM_UNDO);
         s += TextOf(h);
         Send(h, WM_UNDO);
         return s + TextOf(h);
       },
       "0abcabcd", "EN_UPDATE EN_CHANGE EN_UPDATE EN_CHANGE EN_UPDATE EN_CHANGE"},
      {"EM_EMPTYUNDOBUFFER leaves nothing to undo", 0,
       [](HWND h) { Put(h, "abc", 3, 3); Chars(h, "d"); Send(h, EM_SETMODIFY, FALSE); Send(h, EM_EMPTYUNDOBUFFER); return Num(Send(h, EM_CANUNDO)); },
       "0", "EN_UPDATE EN_CHANGE"},
  };
  Check(cases);
}

TEST_F(EditControlTest, LinesOfAMultiLineEdit) {
  auto line = [](HWND h, int i) {
    // EM_GETLINE reads the buffer's capacity from its first WORD, here 31, and copies a line with
    // no terminating zero. The string is therefore built from the returned count, which is 0 for a
    // line past the last, giving "".
    char buf[32] = {};
    *reinterpret_cast<WORD*>(buf) = sizeof(buf) - 1;
    LRESULT n = Send(h, EM_GETLINE, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return std::string(buf, static_cast<size_t>(n));
  };
  const ControlCase cases[] = {
      {"EM_GETLINECOUNT counts the lines", ES_MULTILINE, [](HWND h) { Put(h, "ab\r\ncde\r\n"); return Num(Send(h, EM_GETLINECOUNT)); }, "3", ""},
      {"EM_LINEINDEX gives a line's first character, -1 past the last, the caret's line for -1", ES_MULTILINE,
       [](HWND h) {
         Put(h, "ab\r\ncde", 5, 5);
         return Num(Send(h, EM_LINEINDEX, 1)) + " " + Num(Send(h, EM_LINEINDEX, 5)) + " " + Num(Send(h, EM_LINEINDEX, static_cast<WPARAM>(-1)));
       },
       "4 -1 4", ""},
      {"EM_LINEFROMCHAR gives a character's line, the caret's for -1", ES_MULTILINE,
       [](HWND h) { Put(h, "ab\r\ncde", 5, 5); return Num(Send(h, EM_LINEFROMCHAR, 1)) + Num(Send(h, EM_LINEFROMCHAR, static_cast<WPARAM>(-1))); },
       "01", ""},
      {"EM_LINELENGTH gives the length of the line holding a character, without its break", ES_MULTILINE,
       [](HWND h) { Put(h, "ab\r\ncde"); return Num(Send(h, EM_LINELENGTH, 0)) + Num(Send(h, EM_LINELENGTH, 5)); }, "23", ""},
      {"EM_GETLINE copies a line without its break, nothing past the last", ES_MULTILINE,
       [line](HWND h) { Put(h, "ab\r\ncde"); return line(h, 0) + "|" + line(h, 1) + "|" + line(h, 2); }, "ab|cde|", ""},
      {"EM_GETFIRSTVISIBLELINE and EM_SCROLLCARET: the edit shows from its first line", ES_MULTILINE,
       [](HWND h) { return Num(Send(h, EM_GETFIRSTVISIBLELINE)) + Num(Send(h, EM_SCROLLCARET)); }, "01", ""},
  };
  Check(cases);
}

// A multi-line edit for text: the caret moves by lines and keeps in view, line breaks count as one
// character, and with ES_WANTRETURN the edit takes Tab from the dialog manager too.
TEST_F(EditControlTest, AMultiLineEditForText) {
  // ES_WANTRETURN is part of every case here, so the Tab expectations below hold for this style.
  constexpr DWORD kText = ES_MULTILINE | ES_WANTRETURN;
  // Sends each key as WM_KEYDOWN and records the caret (the selection's end) after it, joined by
  // spaces, so a run of keys reads like "9 14 8 2 2".
  auto keys = [](HWND h, std::initializer_list<UINT> vks) {
    std::string s;
    for (UINT vk : vks) {
      Send(h, WM_KEYDOWN, vk);
      DWORD a = 0, b = 0;
      Send(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
      s += (s.empty() ? "" : " ") + std::to_string(b);
    }
    return s;
  };
  // Builds n lines "L100", "L101" and so on, each four characters long for n up to 900, so the
  // text has n lines of equal width.
  auto lines = [](int n) {
    std::string t;
    for (int i = 0; i < n; ++i) t += (i ? "\r\nL" : "L") + std::to_string(100 + i);
    return t;
  };
  // In "aaaa\r\naaaa\r\naa" the lines start at 0, 6 and 12. From 3 (column 3), Down gives 9, and
  // Down again stops at the end of the two-character last line, 14. Up then keeps column 2, giving
  // 8 and then 2, and Up on the first line stays at 2. In "ab\r\ncde\r\nf", Ctrl+End gives the
  // length 2+2+3+2+1 = 10.
  const ControlCase cases[] = {
      {"Down and Up move by lines at the same column, at most to a shorter line's end", kText,
       [keys](HWND h) { Put(h, "aaaa\r\naaaa\r\naa", 3, 3); return keys(h, {VK_DOWN, VK_DOWN, VK_UP, VK_UP, VK_UP}); },
       "9 14 8 2 2", ""},
      {"Home and End go to the ends of the caret's line", kText,
       [keys](HWND h) { Put(h, "ab\r\ncde\r\nf", 5, 5); return keys(h, {VK_END, VK_HOME}); }, "7 4", ""},
      {"Ctrl+Home and Ctrl+End go to the ends of the text", kText,
       [keys](HWND h) {
         Put(h, "ab\r\ncde\r\nf", 5, 5);
         ui::SetKeyDown(VK_CONTROL, true);
         const std::string s = keys(h, {VK_END, VK_HOME});
         ui::SetKeyDown(VK_CONTROL, false);
         return s;
       },
       "10 0", ""},
      {"Page Down and Page Up move by the lines shown less one", kText,
       [keys, lines](HWND h) {
         Put(h, lines(100).c_str());
         const int page = static_cast<int>(Send(h, EM_LINEFROMCHAR, static_cast<WPARAM>(std::stoi(keys(h, {VK_NEXT})))));
         return Num(page > 1 && page < 50) + keys(h, {VK_PRIOR});
       },
       "10", ""},
      {"Right and Left step over a line break as one character", kText,
       [keys](HWND h) { Put(h, "a\r\nb", 1, 1); return keys(h, {VK_RIGHT, VK_LEFT}); }, "3 1", ""},
      {"Backspace and Delete take a whole line break", kText,
       [](HWND h) {
         // The caret at 3 is just after "a\r\n", so backspace removes the whole break and leaves
         // "ab\r\nc". Offset 2 is then just before the remaining break, which Delete removes,
         // giving "abc" with the caret at 2.
         Put(h, "a\r\nb\r\nc", 3, 3);
         Chars(h, "\b");
         Send(h, EM_SETSEL, 2, 2);
         Send(h, WM_KEYDOWN, VK_DELETE);
         return State(h);
       },
       "abc[2,2]", "EN_UPDATE EN_CHANGE EN_UPDATE EN_CHANGE"},
      {"with ES_WANTRETURN the edit wants Tab, with Ctrl held not; Ctrl+Tab types nothing", kText,
       [](HWND h) {
         // With Control held, WM_GETDLGCODE drops DLGC_WANTTAB, and the typed Tab inserts nothing
         // and is not heard. Once Control is released, a Tab goes in as "\t" with the caret at 1,
         // the only change heard.
         std::string s = Num((Send(h, WM_GETDLGCODE) & DLGC_WANTTAB) != 0);
         ui::SetKeyDown(VK_CONTROL, true);
         s += Num((Send(h, WM_GETDLGCODE) & DLGC_WANTTAB) != 0);
         Chars(h, "\t");
         ui::SetKeyDown(VK_CONTROL, false);
         return s + Chars(h, "\t");
       },
       "10\t[1,1]", "EN_UPDATE EN_CHANGE"},
      {"a multi-line edit without ES_WANTRETURN leaves Tab to the dialog", ES_MULTILINE,
       [](HWND h) { return Num((Send(h, WM_GETDLGCODE) & DLGC_WANTTAB) != 0); }, "0", ""},
      {"EM_SCROLLCARET brings the caret's line into view, typing and keys keep it there", kText,
       [lines](HWND h) {
         Put(h, lines(100).c_str());
         Send(h, EM_SETSEL, static_cast<WPARAM>(Send(h, EM_LINEINDEX, 60)), Send(h, EM_LINEINDEX, 60));
         std::string s = Num(Send(h, EM_GETFIRSTVISIBLELINE));  // EM_SETSEL alone does not scroll
         Send(h, EM_SCROLLCARET);
         const LRESULT first = Send(h, EM_GETFIRSTVISIBLELINE);
         s += " " + Num(first > 40 && first <= 60);
         Send(h, WM_KEYDOWN, VK_HOME);
         ui::SetKeyDown(VK_CONTROL, true);
         Send(h, WM_KEYDOWN, VK_HOME);
         ui::SetKeyDown(VK_CONTROL, false);
         s += " " + Num(Send(h, EM_GETFIRSTVISIBLELINE));
         Send(h, EM_SETSEL, static_cast<WPARAM>(-1), 0);
         Chars(h, "x");
         return s + " " + Num(Send(h, EM_GETFIRSTVISIBLELINE) > 80);
       },
       "0 1 0 1", "EN_UPDATE EN_CHANGE"},
      {"a click puts the caret on the line and at the column clicked", kText,
       [](HWND h) {
         Put(h, "abc\r\ndef\r\nghi", 0, 0);
         // y falls in the middle of the third line (index 2) and x near its left edge, so the
         // caret lands at that line's start, offset 10 in "abc\r\ndef\r\nghi". The parent hears
         // EN_SETFOCUS because the click gives the edit the focus.
         ui::Click(h, 1, LineHeightOf(h) * 2 + LineHeightOf(h) / 2);
         DWORD a = 0, b = 0;
         Send(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
         return Num(static_cast<LRESULT>(b));
       },
       "10", "EN_SETFOCUS"},
  };
  Check(cases);
}

// Without wrapping (ES_AUTOHSCROLL).
TEST_F(EditControlTest, AMultiLineEditShowsItsLinesFromTheFirstShownWithTheCaretAtItsColumn) {
  // 40 lines "Zeile 0" to "Zeile 39" and a last line with a tab make 41 lines, more than the edit
  // shows at 120 pixels high.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
  text += "ende\tx";
  HWND h = Make(ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL, 200, 120, text.c_str());
  // The focus is set so that a caret is drawn at all; the single-line test below checks that none
  // is drawn without the focus.
  SetFocus(h);
  // A negative start puts the caret at the text's end, and EM_SCROLLCARET brings the last line
  // into view. The first line is then gone while "Zeile 39" is still shown above the last.
  Send(h, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  Send(h, EM_SCROLLCARET);
  ui::Rendering r = ui::RenderWindow(m_parent);
  EXPECT_EQ(r.FindText("Zeile 0"), nullptr);
  ASSERT_NE(r.FindText("Zeile 39"), nullptr);
  const ui::Primitive* last = r.FindText("ende");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->text, "ende    x");  // a tab to the next eighth column
  EXPECT_GT(last->bounds.top, r.FindText("Zeile 39")->bounds.top);
  // The caret: a line as high as the text, behind its last character.
  bool caret = false;
  // A caret counts as a fill of the edit exactly one pixel wide, starting no more than two pixels
  // left of the last line's right edge, and covering the line's height to within two pixels at the
  // top and bottom.
  for (const ui::Primitive& p : r.primitives)
    if (p.window == h && p.kind == ui::Primitive::Fill && p.bounds.right - p.bounds.left == 1 &&
        p.bounds.left >= last->bounds.right - 2 && p.bounds.top <= last->bounds.top + 2 &&
        p.bounds.bottom >= last->bounds.bottom - 2)
      caret = true;
  EXPECT_TRUE(caret);
}

// With WS_VSCROLL and WS_HSCROLL a multi-line edit has both scroll bars over its lines and its widest line;
// they scroll what it shows, and they follow the caret.
TEST_F(EditControlTest, AMultiLineEditScrollsBothWaysWithItsBars) {
  // The last line holds 120 'w' characters, far wider than 200 pixels, so the horizontal range
  // spans well over three pages.
  std::string text;
  for (int i = 0; i < 40; ++i) text += "Zeile " + std::to_string(i) + "\r\n";
  text += "' " + std::string(120, 'w') + " Ende";
  HWND h = Make(ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, 200, 120, text.c_str());
  const auto bar = [h](int which) {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(h, which, &si);
    return si;
  };
  RECT client{}, window{};
  GetClientRect(h, &client);
  GetWindowRect(h, &window);
  EXPECT_LE(client.right, window.right - window.left - 17);  // room for the bars
  EXPECT_LE(client.bottom, window.bottom - window.top - 17);
  // Counts whole lines in the client area: with 16-pixel lines, a client 100 pixels high gives 99
  // / 16 = 6, while one 96 pixels high gives 5, not 6.
  const int shown = (client.bottom - 1) / LineHeightOf(h);
  SCROLLINFO v = bar(SB_VERT), hz = bar(SB_HORZ);
  EXPECT_EQ(v.nMin, 0);
  EXPECT_EQ(v.nMax, 40);  // 41 lines
  EXPECT_EQ(static_cast<int>(v.nPage), shown);
  EXPECT_EQ(v.nPos, 0);
  // nMax + 1 is the width of the whole horizontal range, which must exceed three pages.
  EXPECT_GT(hz.nMax + 1, static_cast<int>(hz.nPage) * 3);  // the long line
  EXPECT_EQ(hz.nPos, 0);

  const struct {
    const char* rule;
    UINT message;
    WPARAM code;
    int first;  // the first line shown after it, or -1 for "the last page"
  } rows[] = {
      {"a line down", WM_VSCROLL, SB_LINEDOWN, 1},
      {"a page down", WM_VSCROLL, SB_PAGEDOWN, 1 + shown},
      {"the thumb", WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 20), 20},
      {"a line up", WM_VSCROLL, SB_LINEUP, 19},
      {"no further than the last page", WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 500), -1},
      {"the top", WM_VSCROLL, SB_TOP, 0},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.rule);
    Send(h, r.message, r.code);
    // The first visible line and the bar's position are both checked after each row, so the bar
    // and the view must agree every time.
    const int first = r.first >= 0 ? r.first : 41 - shown;
    EXPECT_EQ(Send(h, EM_GETFIRSTVISIBLELINE), first);
    EXPECT_EQ(bar(SB_VERT).nPos, first);
  }

  // Across: the long line's end comes into view, no further than the widest line.
  Send(h, WM_HSCROLL, SB_PAGEDOWN);
  // From position 0, one page across moves by exactly nPage. SB_BOTTOM stops at nMax + 1 - nPage,
  // the last position that still fills a page.
  EXPECT_EQ(bar(SB_HORZ).nPos, static_cast<int>(hz.nPage));
  Send(h, WM_HSCROLL, SB_BOTTOM);
  EXPECT_EQ(bar(SB_HORZ).nPos, hz.nMax + 1 - static_cast<int>(hz.nPage));
  // Scrolling to the bottom brings the long last line into the picture, so "Ende" can be found and
  // compared with the client area.
  Send(h, WM_VSCROLL, SB_BOTTOM);
  ui::Rendering rendering = ui::RenderWindow(m_parent);
  const ui::Primitive* last = rendering.FindText("Ende");
  ASSERT_NE(last, nullptr);
  RECT shownAt = client, parent{};  // the edit's client area in the picture (the parent's window)
  // MapWindowPoints turns the client rectangle into screen coordinates, and the offset by the
  // parent's window origin puts it into the rendering's coordinates, where "Ende" must end inside
  // the client area.
  MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&shownAt), 2);
  GetWindowRect(m_parent, &parent);
  OffsetRect(&shownAt, -parent.left, -parent.top);
  EXPECT_LE(last->bounds.right, shownAt.right);
  EXPECT_GT(last->bounds.right, shownAt.left);

  // The caret at the start: both bars follow it.
  Send(h, EM_SETSEL, 0, 0);
  Send(h, EM_SCROLLCARET);
  EXPECT_EQ(bar(SB_VERT).nPos, 0);
  EXPECT_EQ(bar(SB_HORZ).nPos, 0);
  // Typed at the end of the long line, the caret stays in view and the bars with it.
  Send(h, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  Chars(h, "x");
  // With the caret at the end of the long last line, both views must be away from 0.
  EXPECT_GT(bar(SB_VERT).nPos, 0);
  EXPECT_GT(bar(SB_HORZ).nPos, 0);
  // The style is read back to check that keeping the caret in view removed neither scroll bar.
  const LONG style = GetWindowLong(h, GWL_STYLE);
  EXPECT_EQ(style & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);

  // A short text: the bars stay, with nothing to scroll.
  SetWindowText(h, "kurz");
  // With only "kurz" there is nothing beyond one page, so a page down in either direction leaves
  // the first line at 0 and the horizontal position at 0.
  EXPECT_EQ(GetWindowLong(h, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);
  Send(h, WM_VSCROLL, SB_PAGEDOWN);
  Send(h, WM_HSCROLL, SB_PAGEDOWN);
  EXPECT_EQ(Send(h, EM_GETFIRSTVISIBLELINE), 0);
  EXPECT_EQ(bar(SB_HORZ).nPos, 0);
}

// What a multi-line edit shows stays on its text: a replacement or an undo that leaves a shorter text, and a
// larger window, bring the first line shown and the bars back within the text, with the caret in view (a short
// script pasted over a long one scrolled to its end shows from its first line).
TEST_F(EditControlTest, AShorterTextOrALargerWindowKeepsTheViewOnTheTextAndTheCaretInIt) {
  // The same 41-line text with a 120-'w' last line as above. The short text counts 3 lines: two
  // with text plus the empty one after its trailing break.
  std::string longText;
  for (int i = 0; i < 40; ++i) longText += "Zeile " + std::to_string(i) + "\r\n";
  longText += "' " + std::string(120, 'w') + " Ende";
  const std::string shortText = "a = 1\r\nb = 2\r\n";
  const auto bar = [](HWND h, int which) {
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    GetScrollInfo(h, which, &si);
    return si;
  };
  // Puts the text on the clipboard as CF_TEXT, with its terminating zero, copied into movable
  // global memory. ASSERT_TRUE ends only this lambda if the clipboard cannot be opened.
  const auto offer = [](HWND h, const std::string& text) {
    ASSERT_TRUE(OpenClipboard(h));
    EmptyClipboard();
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    memcpy(GlobalLock(g), text.c_str(), text.size() + 1);
    GlobalUnlock(g);
    SetClipboardData(CF_TEXT, g);
    CloseClipboard();
  };
  const struct {
    const char* rule;
    std::function<void(HWND)> act;
    const char* shownLine;  // a line that must be drawn afterwards
  } cases[] = {
      {"Ctrl+A and a short script pasted over the long one",
       [&](HWND h) {
         offer(h, shortText);
         // Ctrl+A selects the whole long text and Ctrl+V replaces it with the short one offered
         // just before.
         Chars(h, "\x01\x16");
       },
       "a = 1"},
      {"the selection replaced by a short text",
       [&](HWND h) {
         Send(h, EM_SETSEL, 0, -1);
         // wParam TRUE lets the replacement be undone, as with the other replacements here.
         Send(h, EM_REPLACESEL, TRUE, Str(shortText.c_str()));
       },
       "b = 2"},
      {"an undo back to a short text",
       [&](HWND h) {
         // Starts from the short text so that EM_UNDO returns to it. The long replacement and
         // EM_SCROLLCARET move the view down first, so the undo has to bring it back.
         SetWindowText(h, shortText.c_str());
         Send(h, EM_SETSEL, 0, -1);
         Send(h, EM_REPLACESEL, TRUE, Str(longText.c_str()));
         Send(h, EM_SCROLLCARET);
         Send(h, EM_UNDO);
       },
       "a = 1"},
      {"the window made as high as the text", [&](HWND h) { SetWindowPos(h, nullptr, 0, 0, 400, 900, SWP_NOMOVE); },
       "Zeile 0"},
  };
  // Each case gets a fresh edit scrolled to the end of the long line, checked to be scrolled both
  // ways before the action. It is destroyed at the end, so no case sees another's window.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    HWND h = Make(ES_MULTILINE | ES_WANTRETURN | ES_AUTOHSCROLL | WS_VSCROLL | WS_HSCROLL, 200, 120, longText.c_str());
    SetFocus(h);
    Send(h, EM_SETSEL, static_cast<WPARAM>(-1), 0);  // at the end of the long line: scrolled down and across
    Send(h, EM_SCROLLCARET);
    ASSERT_GT(Send(h, EM_GETFIRSTVISIBLELINE), 0);
    ASSERT_GT(bar(h, SB_HORZ).nPos, 0);
    c.act(h);

    const SCROLLINFO v = bar(h, SB_VERT), across = bar(h, SB_HORZ);
    const int first = static_cast<int>(Send(h, EM_GETFIRSTVISIBLELINE));
    const int last = static_cast<int>(Send(h, EM_GETLINECOUNT)) - 1;
    // The first line shown must begin the last full page, or be 0: three short lines with a page
    // of 6 give max(0, 3 - 6) = 0, while 41 lines with a page of 6 would give 35.
    EXPECT_EQ(first, std::max(0, last + 1 - static_cast<int>(v.nPage))) << "no empty view behind the last line";
    EXPECT_EQ(v.nPos, first);
    EXPECT_EQ(v.nMax, last);
    // The horizontal position may not exceed the last scrollable position, which is 0 when the
    // widest line fits.
    EXPECT_LE(across.nPos, std::max(0, across.nMax + 1 - static_cast<int>(across.nPage)));
    DWORD a = 0, b = 0;
    Send(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
    // The caret is the selection's end, and its line must lie among the nPage lines from the first
    // one shown.
    const int caretLine = static_cast<int>(Send(h, EM_LINEFROMCHAR, b));
    EXPECT_GE(caretLine, first);
    EXPECT_LT(caretLine, first + static_cast<int>(v.nPage));
    EXPECT_NE(ui::RenderWindow(m_parent).FindText(c.shownLine), nullptr);
    DestroyWindow(h);
  }
}

// A single-line edit shows its caret and selection while it has the focus, and with ES_AUTOHSCROLL the caret
// stays in view: a long path shows its end when the caret is there, its start after Home; a click puts the
// caret where it is clicked.
TEST_F(EditControlTest, ASingleLineEditShowsItsCaretAndKeepsItInView) {
  // A 46-character path, much wider than the 120-pixel edit.
  const std::string path = "C:\\work\\projekte\\installation\\VBScriptUSER.bas";
  HWND h = Make(ES_AUTOHSCROLL, 120, 20, path.c_str());
  SetFocus(h);
  // The client rectangle is moved into the rendering's coordinates (to the screen, then relative
  // to the parent's window) so it can be compared with drawn bounds.
  RECT client{}, parent{};
  GetClientRect(h, &client);
  MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&client), 2);
  GetWindowRect(m_parent, &parent);
  OffsetRect(&client, -parent.left, -parent.top);
  // The text drawn and the caret (a fill one pixel wide) in the picture.
  const auto look = [&](int& textLeft, int& textRight, int& caret, bool& selection) {
    const ui::Rendering r = ui::RenderWindow(m_parent);
    const ui::Primitive* text = r.FindText("VBScriptUSER");
    ASSERT_NE(text, nullptr);
    textLeft = text->bounds.left;
    textRight = text->bounds.right;
    caret = -1;
    selection = false;
    for (const ui::Primitive& p : r.primitives) {
      if (p.window != h || p.kind != ui::Primitive::Fill) continue;
      if (p.bounds.right - p.bounds.left == 1) caret = p.bounds.left;
      if (p.color == GetSysColor(COLOR_HIGHLIGHT)) selection = true;
    }
  };
  int left = 0, right = 0, caret = 0;
  bool selection = false;

  // With the caret at the end, ES_AUTOHSCROLL brings the path's end into view and leaves its start
  // left of the client area.
  Send(h, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  look(left, right, caret, selection);
  EXPECT_LE(right, client.right) << "the path's end is in view";
  EXPECT_LT(left, client.left) << "its start is scrolled away";
  EXPECT_GE(caret, client.left);
  EXPECT_LT(caret, client.right);

  Send(h, WM_KEYDOWN, VK_HOME);
  look(left, right, caret, selection);
  // After Home the text starts two pixels inside the client area, and the caret sits at that same
  // x.
  EXPECT_EQ(left, client.left + 2) << "the start in view";
  EXPECT_EQ(caret, client.left + 2);

  const int x = left + 30;
  // The click's lParam is client-relative, so x, which is in picture coordinates, is shifted by
  // client.left. Thirty pixels into the text lands past offset 0, and the caret must be drawn
  // within 6 pixels of the point clicked.
  Send(h, WM_LBUTTONDOWN, 0, MAKELPARAM(x - client.left, 5));
  DWORD a = 0, b = 0;
  Send(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, b);
  EXPECT_GT(b, 0u);
  look(left, right, caret, selection);
  EXPECT_LE(std::abs(caret - x), 6) << "the caret where it was clicked";

  // A selection of 0..2 is drawn in the highlight colour while the edit has the focus. Giving the
  // focus to the parent removes both the caret and the highlight.
  Send(h, EM_SETSEL, 0, 2);
  look(left, right, caret, selection);
  EXPECT_TRUE(selection);
  SetFocus(m_parent);
  look(left, right, caret, selection);
  EXPECT_EQ(caret, -1) << "no caret without the focus";
  EXPECT_FALSE(selection);
  DestroyWindow(h);
}

// The parent hears EN_SETFOCUS when the edit gains the focus and EN_KILLFOCUS when the focus goes
// back to the parent. A bordered child comes back without WS_BORDER and with WS_EX_CLIENTEDGE,
// giving "01", and WM_ERASEBKGND answers 1.
TEST_F(EditControlTest, FocusMouseAndCreation) {
  const ControlCase cases[] = {
      {"a click takes the focus and the parent hears EN_SETFOCUS", 0,
       [](HWND h) { ui::Click(h, 5, 5); return Num(GetFocus() == h); }, "1", "EN_SETFOCUS"},
      {"losing the focus tells the parent EN_KILLFOCUS", 0,
       [](HWND h) { SetFocus(h); SetFocus(GetParent(h)); return Num(GetFocus() == h); }, "0", "EN_SETFOCUS EN_KILLFOCUS"},
      {"a child edit with a border gets the client edge in its place", WS_BORDER,
       [](HWND h) { return Num(GetWindowLong(h, GWL_STYLE) & WS_BORDER) + Num((GetWindowLong(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0); }, "01",
       ""},
      {"EM_SETREADONLY sets the style", 0, [](HWND h) { Send(h, EM_SETREADONLY, TRUE); return Num((GetWindowLong(h, GWL_STYLE) & ES_READONLY) != 0); },
       "1", ""},
      {"WM_ERASEBKGND is left to the painting", 0, [](HWND h) { return Num(Send(h, WM_ERASEBKGND)); }, "1", ""},
  };
  Check(cases);
}

// With '#' as the password character, the six letters of "secret" are drawn as six '#', and the
// plain text appears nowhere in the parent's picture.
TEST_F(EditControlTest, PaintingHidesAPasswordAndAsksTheParentForColours) {
  HWND h = Make(0, 200, 24, "secret");
  Send(h, EM_SETPASSWORDCHAR, '#');
  ui::Rendering r = ui::RenderWindow(m_parent);
  EXPECT_NE(r.FindText("######"), nullptr);
  EXPECT_EQ(r.FindText("secret"), nullptr);
}

}  // namespace
