// The script host's editor as the module registers it: the dialog driven as a user drives it (the script
// shown, the error above it, the caret at the error, typing with Return and Tab, OK and Cancel), from the
// script dialog's buttons and from a script that fails to load; macro files written back or the failure said.
#include <gtest/gtest.h>

#include <string>

#include "document/DocumentScripts.h"
#include "document/QuvoSubData.h"
#include "document/editor/QuvoDlgEditScript.h"
#include "document/editor/QuvoDlgVBS.h"
#include "env/RegSettings.h"
#include "platform/qxscript/qxscript.h"
#include "platform/ui/uiplat.h"
#include "platform/win/errhandlingapi.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/SmallDialogIds.h"
#include "tests/document/editor/DialogPictures.h"
#include "tests/document/editor/DialogTestSupport.h"

namespace {

// The title every editor step waits for; PushEditor sets it as the expected caption, so a step
// cannot run against another dialog.
constexpr const char kCaption[] = "Skript bearbeiten";

// Reads a control's whole text: the length first, then a buffer with room for the terminator, then
// trimmed back to the length so the std::string ends without a NUL.
std::string TextOf(HWND h) {
  const int n = ::GetWindowTextLength(h);
  std::string text(static_cast<size_t>(n) + 1, '\0');
  ::GetWindowText(h, text.data(), n + 1);
  text.resize(static_cast<size_t>(n));
  return text;
}

HWND ScriptEdit(HWND dlg) { return ::GetDlgItem(dlg, IDC_SCRIPT_EDIT_TEXT); }

// The caret offset when the selection is empty, or -1 when a range is selected, so a selection is
// never taken for a caret.
long Caret(HWND dlg) {
  DWORD a = 0, b = 0;
  ::SendMessage(ScriptEdit(dlg), EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  return a == b ? static_cast<long>(b) : -1;
}

// Each test registers the script editor before it runs and unregisters it after; TearDown also
// drops any forced open failures, so one test's failing file cannot carry into the next.
class ScriptEditorTest : public DialogDocumentTest {
 protected:
  void SetUp() override {
    DialogDocumentTest::SetUp();
    RegisterScriptEditor();
  }
  void TearDown() override {
    UnregisterScriptEditor();
    winplat::ClearOpenFailuresForTests();
    DialogDocumentTest::TearDown();
  }
  // The editor's script: what the user does before closing with `close`.
  static void PushEditor(ui::ModalStep step, int close) {
    ui::ModalScript script;
    script.expect = kCaption;
    // The step runs first, then the click on `close` ends the dialog; the script is queued before
    // the call that opens the editor.
    script.Do(std::move(step)).Click(close);
    ui::PushModalScript(script);
  }
};

const char kScript[] = "a = 1\r\nb = (\r\nc = 3";

TEST_F(ScriptEditorTest, ShowsTheScriptInAFixedWidthFontWithTheErrorAboveAndTheCaretAtTheError) {
  struct Case {
    const char* rule;
    const char* error;
    int line, column;
    long caret;
    const char* label;  // nullptr: hidden
  };
  const Case cases[] = {
      {"the caret at the error's line and column", "Syntaxfehler", 2, 5, 11,
       "Fehler in Zeile 2, Spalte 5: Syntaxfehler"},
      {"a column past its line puts the caret at the line's end", "Syntaxfehler", 1, 99, 5,
       "Fehler in Zeile 1, Spalte 99: Syntaxfehler"},
      {"a line past the text puts the caret at the text's end", "Erwartet: 'End If'", 9, 1, 19,
       "Fehler in Zeile 9, Spalte 1: Erwartet: 'End If'"},
      {"an error without a position is shown as it is, the caret at the start", "Datei nicht gefunden", 0, 0, 0,
       "Datei nicht gefunden"},
      {"no error: no label, the caret at the start", "", -1, -1, 0, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    PushEditor(
        [&](HWND h) {
          EXPECT_EQ(TextOf(ScriptEdit(h)), kScript);
          EXPECT_EQ(::GetFocus(), ScriptEdit(h));
          EXPECT_EQ(Caret(h), c.caret);
          HWND label = ::GetDlgItem(h, IDC_SCRIPT_EDIT_ERROR);
          EXPECT_EQ(::IsWindowVisible(label) != FALSE, c.label != nullptr);
          if (c.label) {
            EXPECT_EQ(TextOf(label), c.label);
          }
          LOGFONT lf{};
          HFONT font = reinterpret_cast<HFONT>(::SendMessage(ScriptEdit(h), WM_GETFONT, 0, 0));
          ASSERT_NE(font, nullptr);
          ASSERT_NE(::GetObject(font, sizeof(lf), &lf), 0);
          EXPECT_EQ(ui::ResolveFace(lf.lfFaceName), "Liberation Mono");
          // Only the line-2 case is compared with the stored picture; the font resolves to
          // Liberation Mono, while the face drawn in the picture is Courier New.
          if (c.line == 2) {
            const ui::Rendering r = dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, h, "script_editor",
                                                                   {c.label, "a = 1", "b = (", "c = 3", "Abbrechen"});
            const ui::Primitive* line = r.FindText("b = (");
            ASSERT_NE(line, nullptr);
            EXPECT_EQ(line->face, "Courier New");
          }
        },
        IDOK);
    // With OK and no typing, the editor returns the script unchanged, whatever the error.
    EXPECT_EQ(QXSCRIPT_EditMacro(1, kScript, c.error, c.line, c.column), kScript);
  }
}

TEST_F(ScriptEditorTest, TypingWithReturnAndTabEditsTheScriptOkGivesItCancelTheOldText) {
  // The same keystrokes run twice and only the close button differs, so the result shows that OK
  // returns the edits and Cancel the text given.
  for (const int close : {IDOK, IDCANCEL}) {
    SCOPED_TRACE(close == IDOK ? "OK" : "Cancel");
    PushEditor(
        [](HWND h) {
          // From the error on line 2 to its end; Return and Tab go into the script, not to the dialog.
          ui::KeyPress(VK_END);
          ui::KeyPress(VK_RETURN);
          ui::KeyPress(VK_TAB);
          ui::TypeText("d = 4");
          // Still in the modal loop after Return: the key went into the edit and did not press the
          // default button.
          EXPECT_TRUE(ui::IsInModalLoop(h));
          EXPECT_EQ(::GetFocus(), ScriptEdit(h));
          ui::KeyPress(VK_DOWN);
          ui::TypeText("'");
          ui::KeyPress(VK_HOME, MK_CONTROL);
          ui::TypeText("'");
        },
        close);
    const CString result = QXSCRIPT_EditMacro(1, kScript, "Syntaxfehler", 2, 3);
    EXPECT_EQ(result, close == IDOK ? "'a = 1\r\nb = (\r\n\td = 4\r\nc = 3'" : kScript);
  }
}

// A script longer than the edit and a line wider than it (a long comment) can be seen whole: the edit has both
// scroll bars over the script, and the end of the long line scrolls into view.
TEST_F(ScriptEditorTest, ALongAndWideScriptScrollsBothWaysWithBars) {
  // One comment line wider than the edit, followed by 60 short lines, 61 lines in all.
  std::string script = "' Bemessung nach Norm: die Bewehrung wird aus dem Moment, der Nutzhoehe und der Festigkeit des "
                       "Betonstahls ermittelt, Ende";
  for (int i = 0; i < 60; ++i) script += "\r\nx" + std::to_string(i) + " = " + std::to_string(i);
  PushEditor(
      [](HWND h) {
        HWND edit = ScriptEdit(h);
        EXPECT_EQ(::GetWindowLong(edit, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), WS_VSCROLL | WS_HSCROLL);
        SCROLLINFO v{sizeof v, SIF_ALL, 0, 0, 0, 0, 0}, across{sizeof across, SIF_ALL, 0, 0, 0, 0, 0};
        ::GetScrollInfo(edit, SB_VERT, &v);
        ::GetScrollInfo(edit, SB_HORZ, &across);
        // The vertical range is zero-based, so 61 lines give a maximum of 60; a page under 61
        // means not all lines fit at once.
        EXPECT_EQ(v.nMax, 60);
        EXPECT_LT(static_cast<int>(v.nPage), 61);
        // The horizontal range is larger than one page, so the long line needs horizontal
        // scrolling.
        EXPECT_GT(across.nMax + 1, static_cast<int>(across.nPage));
        dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, h, "script_editor_scrolled", {"' Bemessung", "x1 = 1"});
        ::SendMessage(edit, WM_VSCROLL, SB_BOTTOM, 0);
        // After scrolling to the bottom, the second line has left the view and the last one is
        // drawn.
        EXPECT_EQ(ui::RenderWindow(h).FindText("x1 = 1"), nullptr);
        EXPECT_NE(ui::RenderWindow(h).FindText("x59 = 59"), nullptr);
        ::SendMessage(edit, WM_VSCROLL, SB_TOP, 0);
        ::SendMessage(edit, WM_HSCROLL, SB_BOTTOM, 0);
        const ui::Rendering r = dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, h, "script_editor_scrolled_right", {});
        const ui::Primitive* comment = r.FindText("Ende");
        ASSERT_NE(comment, nullptr);
        RECT shown{}, dialog{};  // the edit's client area in the picture (the dialog's window)
        ::GetClientRect(edit, &shown);
        ::MapWindowPoints(edit, nullptr, reinterpret_cast<POINT*>(&shown), 2);
        ::GetWindowRect(h, &dialog);
        ::OffsetRect(&shown, -dialog.left, -dialog.top);
        // After scrolling right, the end of the comment lies inside the edit's client area, in the
        // picture's coordinates: its right edge no further than the area's right and past its
        // left.
        EXPECT_LE(comment->bounds.right, shown.right);
        EXPECT_GT(comment->bounds.right, shown.left);
      },
      IDCANCEL);
  // Cancel returns the text given, here the whole long script.
  EXPECT_EQ(QXSCRIPT_EditMacro(1, script.c_str(), "", -1, -1), script.c_str());
}

TEST_F(ScriptEditorTest, TheDocumentScriptIsWrittenInTheEditorAndCalculates) {
  // Empty macro files, so the load after the dialog's OK succeeds without opening an editor.
  m_dir.Write("orvan.bas", "");
  m_dir.Write("user.bas", "");
  CQuvoSubData data;
  ui::ModalScript dialog;
  dialog.expect = "Visual Basic Scripting";
  // The script dialog opens the editor through its Edit Script button and then closes with OK; the
  // editor's script, pushed next, answers that button.
  dialog.Click(IDC_VBS_EDIT_SCRIPT).Click(IDOK);
  ui::PushModalScript(dialog);
  // Each typed "\r" is a Return, which the edit stores as CRLF, as the expected script shows.
  PushEditor([](HWND) { ui::TypeText("Function Doppelt(x)\rDoppelt = 2 * x\rEnd Function\r"); }, IDOK);
  RunScriptCommand(nullptr, data);
  EXPECT_EQ(data.m_sScript, "Function Doppelt(x)\r\nDoppelt = 2 * x\r\nEnd Function\r\n");
  // On OK the document's script is loaded into the session: Doppelt(21) gives 42.
  EXPECT_EQ(QXSCRIPT_Execute(data.m_hSession, "Doppelt(21)"), 42.0);
}

TEST_F(ScriptEditorTest, AMacroFileFailingToLoadIsEditedAtItsErrorAndWrittenBack) {
  m_dir.Write("orvan.bas", "");
  m_dir.Write("user.bas", "Function F()\r\n  F = (\r\nEnd Function\r\n");
  CQuvoSubData data;
  PushEditor(
      [](HWND h) {
        EXPECT_EQ(TextOf(::GetDlgItem(h, IDC_SCRIPT_EDIT_ERROR)).find("Fehler in Zeile 2"), 0u);
        ui::KeyPress(VK_END);
        ui::TypeText("1)");
      },
      IDOK);
  // The first load fails and writes the edited file back; the second loads the mended file, so F()
  // gives 1.
  EXPECT_FALSE(data.LoadMacros(FALSE));
  EXPECT_EQ(m_dir.Read("user.bas"), "Function F()\r\n  F = (1)\r\nEnd Function\r\n");
  EXPECT_TRUE(data.LoadMacros(FALSE));
  EXPECT_EQ(QXSCRIPT_Execute(data.m_hSession, "F()"), 1.0);
}

TEST_F(ScriptEditorTest, AMacroFileThatCannotBeReadOrWrittenIsSaidWithItsReason) {
  struct Case {
    const char* rule;
    int passFirst;  // opens that succeed before the failing one: 1 lets the read pass
    bool editorShown;
    std::string message;
  };
  // The path the failures are forced on and the one both messages name.
  const std::string file = UserFile();
  // With one open passing, the read succeeds, the editor is shown and the write fails; with none,
  // the read itself fails and no editor is shown. Either way the file keeps "x = 1" and exactly
  // one message box gives the reason.
  const Case cases[] = {
      {"a file that cannot be written keeps its text; the user is told", 1, true,
       "Die Makrodatei " + file + " kann nicht geschrieben werden:\n" + winplat::SystemErrorText(ERROR_ACCESS_DENIED)},
      {"a file that cannot be read is not edited; the user is told", 0, false,
       "Die Makrodatei " + file + " kann nicht gelesen werden:\n" +
           winplat::ReadFailureReason(winplat::FileKind::kMacroFile, ERROR_ACCESS_DENIED)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    m_dir.Write("user.bas", "x = 1\r\n");
    winplat::ClearMessageBoxLog();
    // The failure stays in force until it is cleared after the call, so the edit never reaches the
    // file.
    winplat::FailOpenForTests(file.c_str(), ERROR_ACCESS_DENIED, -1, c.passFirst);
    if (c.editorShown) PushEditor([](HWND) { ui::TypeText("y = 2\r"); }, IDOK);
    // EditMacroFile returns false in both cases.
    EXPECT_FALSE(CQuvoDlgVBS::EditMacroFile(1, file.c_str(), "", -1, -1));
    winplat::ClearOpenFailuresForTests();
    EXPECT_EQ(m_dir.Read("user.bas"), "x = 1\r\n");
    const auto boxes = winplat::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.message);
  }
}

}  // namespace
