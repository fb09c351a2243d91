// The editor's script, special-character and settings dialogs, run as a user runs them (modal scripts,
// clicks), with the settings they read and write and the pictures they show.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "document/DocumentScripts.h"
#include "document/QuvoSubData.h"
#include "document/editor/QuvoDlgSettings.h"
#include "document/editor/QuvoDlgSymbol.h"
#include "document/editor/QuvoDlgVBS.h"
#include "document/editor/QuvoSubDlg.h"
#include "env/RegSettings.h"
#include "env/Settings.h"
#include "platform/qxscript/qxscript.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/uiplat.h"
#include "platform/win/shlobj.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/EditorIds.h"
#include "resources/SmallDialogIds.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/editor/DialogPictures.h"
#include "tests/document/editor/DialogTestSupport.h"
#include "tests/document/editor/EditorTestSupport.h"

namespace {

// The text of a window, cut off at 511 characters; the captions and paths read here are shorter.
std::string WindowText(HWND h) {
  char buf[512] = {0};
  ::GetWindowText(h, buf, sizeof(buf));
  return buf;
}

// A control's rectangle in the coordinates of a rendering of its top-level window.
RECT InWindow(HWND top, HWND control) {
  RECT w, c;
  ::GetWindowRect(top, &w);
  ::GetWindowRect(control, &c);
  ::OffsetRect(&c, -w.left, -w.top);
  return c;
}

// Whether inner lies within outer, letting inner reach one pixel past outer's right and bottom
// edges.
bool Inside(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right + 1 &&
         inner.bottom <= outer.bottom + 1;
}

// An integer from the Quvo settings key, or fallback when the value is absent; the tests pass -1
// to tell a missing value from a stored 0.
long SettingInt(const char* name, long fallback) { return ReadSettingInt(kQuvoSettingsSubKey, name, fallback); }

class SmallDialogsTest : public DialogDocumentTest {
 protected:
  // The main module is placed in the test directory's bin folder, where the help files are then
  // looked for, and the common application-data folder is redirected into the test directory; the
  // text template is copied in, and the dialogs' settings are removed so each test starts from
  // their defaults.
  void SetUp() override {
    DialogDocumentTest::SetUp();
    winplat::SetMainModulePathForTests(m_dir.Win("bin\\tragon2005.exe").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, m_dir.Win("common").c_str());
    m_dir.Write("Vorlagen/Freie Textvorlage.rtf", quvotest::ReadHostFile(DOCUMENT_TEXT_TEMPLATE));
    for (const char* name : {"symbolDlgPosX", "symbolDlgPosY", "symbolH", "bGenErrors", "bVariableOverwritten",
                             "bUnknownVar", "ltCmd", "ltHide"})
      SetQuvoSetting(name, nullptr);
  }
};

// ---------------------------------------------------------------------------------------------------------
// Settings dialog

TEST_F(SmallDialogsTest, SettingsDialogReadsAndWritesTheSettingsAndTheStartPage) {
  // The start-page field shows m_iPage, so 7 is expected in it.
  CQuvoSubData data;
  data.m_iPage = 7;
  // With nothing stored, the two error marks open ticked; these values turn the unknown-variable
  // mark off and the hide mark on, and ltCmd, cleared in SetUp, opens off.
  SetQuvoSetting("bUnknownVar", "0");
  SetQuvoSetting("ltHide", "1");

  ui::ModalScript script;
  script.expect = "QX-Quvo Einstellungen";
  script.Do([](HWND h) {
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(h, IDC_SETTINGS_GEN_ERRORS));
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(h, IDC_SETTINGS_OVERWRITTEN));
    EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(h, IDC_SETTINGS_UNKNOWN_VAR));
    EXPECT_EQ(BST_UNCHECKED, ::IsDlgButtonChecked(h, IDC_SETTINGS_LT_CMD));
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(h, IDC_SETTINGS_LT_HIDE));
    EXPECT_EQ("7", WindowText(::GetDlgItem(h, IDC_SETTINGS_START_PAGE)));
    ui::Rendering r = dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, 
        h, "settings_dialog",
        {"Fehlermeldungen im Dokument eintragen", "Nicht definierte Variable wird benutzt",
         "Lastübernahmeprotokoll in der Ausgabe ausblenden", "Anfangsseitennummer:", "Abbrechen"});
    // The long text of 1023 wraps inside its box.
    const ui::Primitive* end = r.FindText("eingefügt.");
    ASSERT_NE(nullptr, end);
    EXPECT_TRUE(Inside(InWindow(h, ::GetDlgItem(h, IDC_SETTINGS_LT_CMD)), end->bounds));
  });
  // Error marks off: the two variable marks are disabled but keep their ticks.
  script.Click(IDC_SETTINGS_GEN_ERRORS).Do([](HWND h) {
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_SETTINGS_OVERWRITTEN)));
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_SETTINGS_UNKNOWN_VAR)));
    EXPECT_EQ(BST_CHECKED, ::IsDlgButtonChecked(h, IDC_SETTINGS_OVERWRITTEN));
  });
  // Ends with the error marks toggled off, ltCmd toggled on, start page 12, and OK.
  script.Click(IDC_SETTINGS_LT_CMD).SetText(IDC_SETTINGS_START_PAGE, "12").Click(IDOK);
  ui::PushModalScript(script);
  RunSettingsCommand(nullptr, data);

  // Every mark is written, including the disabled overwritten mark, whose kept tick is stored as
  // 1.
  EXPECT_EQ(data.m_iPage, 12);
  EXPECT_EQ(SettingInt("bGenErrors", -1), 0);
  EXPECT_EQ(SettingInt("bVariableOverwritten", -1), 1);
  EXPECT_EQ(SettingInt("bUnknownVar", -1), 0);
  EXPECT_EQ(SettingInt("ltCmd", -1), 1);
  EXPECT_EQ(SettingInt("ltHide", -1), 1);
}

TEST_F(SmallDialogsTest, SettingsDialogKeepsABadStartPageOpenAndCancelChangesNothing) {
  CQuvoSubData data;
  data.m_iPage = 3;
  SetQuvoSetting("bGenErrors", "0");

  ui::ModalScript script;
  script.Do([](HWND h) {
    // Error marks off from the start: the variable marks open disabled.
    EXPECT_FALSE(::IsWindowEnabled(::GetDlgItem(h, IDC_SETTINGS_OVERWRITTEN)));
  });
  // A start page that is not a whole number keeps the dialog open with one message box; the ltCmd
  // click after it is then dropped by Cancel.
  script.SetText(IDC_SETTINGS_START_PAGE, "drei").Click(IDOK).Do([](HWND h) {
    EXPECT_TRUE(ui::IsInModalLoop(h));
    const auto boxes = winplat::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Bitte geben Sie eine ganze Zahl ein.");
  });
  script.Click(IDC_SETTINGS_LT_CMD).Click(IDCANCEL);
  ui::PushModalScript(script);
  RunSettingsCommand(nullptr, data);

  // Cancel leaves the page and writes no setting: ltCmd is still absent, so the fallback -1 comes
  // back.
  EXPECT_EQ(data.m_iPage, 3);
  EXPECT_EQ(SettingInt("bGenErrors", -1), 0);
  EXPECT_EQ(SettingInt("ltCmd", -1), -1);
}

// ---------------------------------------------------------------------------------------------------------
// Script dialog

class ScriptDialogTest : public SmallDialogsTest {
 protected:
  // The macro editor returns the next reply (the text unchanged when none is left) and counts its calls.
  void ReplyWith(std::vector<std::string> replies) {
    m_replies = std::move(replies);
    // Replaces the host's macro editor; the lambda holds this and reads the fixture's members.
    // Replies are taken from the front, so several edits in one test get them in order.
    qxscript::SetMacroEditor([this](const CString& text, const CString&, int, int) {
      ++m_edits;
      // With no reply left, the editor gives back the text it was given, which the unchanged-file
      // test relies on.
      if (m_replies.empty()) return text;
      CString reply(m_replies.front().c_str());
      m_replies.erase(m_replies.begin());
      return reply;
    });
  }
  std::vector<std::string> m_replies;
  // Counts every call, including those answered with the text unchanged; ReplyWith does not reset
  // it.
  int m_edits = 0;
};

// Defines UserFn returning 2; kBadScript leaves the parameter list open, so loading it fails.
const char kGoodScript[] = "Function UserFn()\r\n  UserFn = 2\r\nEnd Function\r\n";
const char kBadScript[] = "Function UserFn(\r\n";

TEST_F(ScriptDialogTest, AFailingScriptReopensTheDialogUntilItLoadsOrTheUserCancels) {
  struct Case {
    const char* rule;
    std::vector<std::string> editorReplies;  // what the editor of the failing file returns, in turn
    int dialogs;                             // how often the dialog shows
    bool cancelLast;
    const char* fileAfter;
  };
  // Case one: OK fails on the bad user file, the editor returns the good script, it is written,
  // and the second showing loads it. Case two: the editor returns the bad script, the second
  // showing fails again, the editor, out of replies, gives the text back, and a third showing is
  // cancelled, leaving the bad script in the file.
  const Case cases[] = {
      {"the user mends the file at the first error: the dialog shows twice", {kGoodScript}, 2, false, kGoodScript},
      {"still failing after the first edit: the third showing is cancelled", {kBadScript}, 2, true, kBadScript},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    m_dir.Write("orvan.bas", "");
    m_dir.Write("user.bas", kBadScript);
    ReplyWith(c.editorReplies);
    CQuvoSubData data;
    data.m_sScript = "Function DocFn()\r\n  DocFn = 3\r\nEnd Function\r\n";
    // One script per showing that closes with OK, then a cancelling one when the case needs it.
    for (int i = 0; i < c.dialogs; ++i) {
      ui::ModalScript script;
      script.expect = "Visual Basic Scripting";
      script.Do([&](HWND h) {
        EXPECT_EQ(WindowText(::GetDlgItem(h, IDC_VBS_ORVAN_FILE)), m_dir.Host("orvan.bas"));
        EXPECT_EQ(WindowText(::GetDlgItem(h, IDC_VBS_USER_FILE)), m_dir.Host("user.bas"));
      });
      script.Click(IDOK);
      ui::PushModalScript(script);
    }
    if (c.cancelLast) {
      ui::ModalScript cancel;
      cancel.expect = "Visual Basic Scripting";
      cancel.Click(IDCANCEL);
      ui::PushModalScript(cancel);
    }
    RunScriptCommand(nullptr, data);
    // No script left over: the dialog showed exactly as often as the case says.
    EXPECT_EQ(ui::PendingModalScripts(), 0);
    EXPECT_EQ(m_dir.Read("user.bas"), c.fileAfter);
    // In both cases the user-file setting is written as its Windows path.
    EXPECT_EQ(ReadSettingText(kQuvoSettingsSubKey, kUserMacroFileValue, ""), UserFile().c_str());
  }
}

TEST_F(ScriptDialogTest, TheDocumentScriptIsEditedInTheDialogAndGivenToTheDocumentOnOk) {
  m_dir.Write("orvan.bas", "");
  m_dir.Write("user.bas", "");
  const char kEdited[] = "Function DocFn()\r\n  DocFn = 4\r\nEnd Function\r\n";
  // Cancel runs before OK, each with fresh data; the editor is called once either way.
  for (const INT_PTR result : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(result == IDOK ? "OK" : "Cancel");
    ReplyWith({kEdited});
    CQuvoSubData data;
    data.m_sScript = "Function DocFn()\r\n  DocFn = 3\r\nEnd Function\r\n";
    ui::ModalScript script;
    script.Click(IDC_VBS_EDIT_SCRIPT).Click(static_cast<int>(result));
    ui::PushModalScript(script);
    RunScriptCommand(nullptr, data);
    EXPECT_EQ(m_edits, 1);
    EXPECT_EQ(data.m_sScript, result == IDOK ? kEdited : "Function DocFn()\r\n  DocFn = 3\r\nEnd Function\r\n");
    if (result == IDOK) {
      EXPECT_EQ(QXSCRIPT_Execute(data.m_hSession, "DocFn()"), 4.0);
    }
    // ReplyWith leaves the count, so it is reset for the next pass.
    m_edits = 0;
  }
}

// The files are shown by their host paths; the settings keep Windows paths, also for a host path typed.
TEST_F(ScriptDialogTest, TheFilesAreShownByTheirHostPathsAndKeptAsWindowsPaths) {
  m_dir.Write("orvan.bas", "");
  m_dir.Write("Makros/neu.bas", kGoodScript);
  struct Case {
    const char* rule;
    std::string typed;  // empty: the field left as shown
    std::string kept;
  };
  // Case one leaves the field as shown; case two types the host path of another file, which is
  // kept converted to its Windows path. The maker-file setting is written in both cases.
  const Case cases[] = {
      {"the path shown is kept as it was", "", UserFile()},
      {"a host path typed is kept as its Windows path", m_dir.Host("Makros/neu.bas"), m_dir.Win("Makros\\neu.bas")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    // Restored on each pass, so the second case starts from the same user file as the first.
    SetQuvoSetting("userMacroFile", UserFile().c_str());
    CQuvoSubData data;
    ui::ModalScript script;
    script.expect = "Visual Basic Scripting";
    script.Do([&](HWND h) {
      EXPECT_EQ(WindowText(::GetDlgItem(h, IDC_VBS_ORVAN_FILE)), m_dir.Host("orvan.bas"));
      EXPECT_EQ(WindowText(::GetDlgItem(h, IDC_VBS_USER_FILE)), m_dir.Host("user.bas"));
    });
    if (!c.typed.empty()) script.SetText(IDC_VBS_USER_FILE, c.typed);
    script.Click(IDOK);
    ui::PushModalScript(script);
    RunScriptCommand(nullptr, data);
    EXPECT_EQ(ReadSettingText(kQuvoSettingsSubKey, kMakerMacroFileValue, ""), MakerFile().c_str());
    EXPECT_EQ(ReadSettingText(kQuvoSettingsSubKey, kUserMacroFileValue, ""), c.kept.c_str());
  }
}

TEST_F(ScriptDialogTest, TheUserFileIsChosenThroughTheFileDialog) {
  m_dir.Write("orvan.bas", "");
  m_dir.Write("user.bas", "");
  m_dir.Write("Makros/eigene.vbs", kGoodScript);
  m_dir.Write("Makros/notiz.txt", "");
  // The stored user file does not exist, but its folder does, and the chooser starts there.
  SetQuvoSetting("userMacroFile", m_dir.Win("Makros\\alt.bas").c_str());
  CQuvoSubData data;

  ui::ModalScript dialog;
  dialog.expect = "Visual Basic Scripting";
  // The chooser's script, pushed after this one, answers the file dialog this click opens; the
  // chosen file's host path then fills the field.
  dialog.Click(IDC_VBS_CHOOSE_USER);
  dialog.Do([&](HWND h) {
    EXPECT_EQ(WindowText(::GetDlgItem(h, IDC_VBS_USER_FILE)), m_dir.Host("Makros/eigene.vbs"));
    dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, h, "script_dialog",
                                   {"Hier können Sie eigene Funktionen", "Orvan Makrodatei", "Benutzer Makrodatei",
                                    "Aktuelles Dokument", "Visual Basic Script Hilfe", "Abbrechen"});
  });
  // Help files that are not installed: each button names the file it misses, and the dialog stays.
  dialog.Click(IDC_VBS_HELP).Click(IDC_VBS_SCRIPT_HELP).Do([&](HWND h) {
    EXPECT_TRUE(ui::IsInModalLoop(h));
    const auto boxes = winplat::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 2u);
    // The help files are looked for beside the main module set in SetUp, and the messages give
    // their Windows paths.
    EXPECT_EQ(boxes[0].text, "Datei '" + m_dir.Win("bin\\qx-quvo.chm") + "' nicht gefunden!");
    EXPECT_EQ(boxes[1].text, "Datei '" + m_dir.Win("bin\\script56.chm") + "' nicht gefunden!");
    // Cleared so later checks see only their own boxes.
    winplat::ClearMessageBoxLog();
  });
  dialog.Click(IDOK);
  ui::ModalScript chooser;
  chooser.Do([&](HWND h) {
    // It starts in the folder of the current user file and lists the script files only.
    EXPECT_EQ(WindowText(::GetDlgItem(h, kFileDlgFolder)), m_dir.Host("Makros"));
    HWND list = ::GetDlgItem(h, kFileDlgList);
    std::string names;
    for (int i = 0; i < static_cast<int>(::SendMessage(list, LB_GETCOUNT, 0, 0)); ++i) {
      char name[MAX_PATH] = {0};
      ::SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
      names += std::string(name) + ";";
    }
    // Only the parent entry and the .vbs file: notiz.txt is filtered out, and alt.bas was never
    // written.
    EXPECT_EQ(names, "..\\;eigene.vbs;");
  });
  // The name typed is taken relative to the folder shown.
  chooser.SetText(kFileDlgName, "eigene.vbs").Click(IDOK);
  ui::PushModalScript(dialog);
  ui::PushModalScript(chooser);
  RunScriptCommand(nullptr, data);

  EXPECT_EQ(ReadSettingText(kQuvoSettingsSubKey, kUserMacroFileValue, ""), m_dir.Win("Makros\\eigene.vbs").c_str());
  // OK stores the chosen file's Windows path and loads it, so UserFn from that file can be called.
  EXPECT_EQ(QXSCRIPT_Execute(data.m_hSession, "UserFn()"), 2.0);
}

TEST_F(ScriptDialogTest, AnUnchangedMacroFileIsLeftAlone) {
  m_dir.Write("user.bas", kGoodScript);
  // The stat call only asserts that the file exists before its time stamp is set back.
  struct stat before {};
  ASSERT_EQ(::stat(m_dir.Host("user.bas").c_str(), &before), 0);
  // A day back, so a rewrite would change the time stamp even at a coarse resolution.
  std::filesystem::last_write_time(m_dir.Host("user.bas"),
                                   std::filesystem::file_time_type::clock::now() - std::chrono::hours(24));
  const auto stamp = std::filesystem::last_write_time(m_dir.Host("user.bas"));
  // No replies: the editor returns the file's own text.
  ReplyWith({});
  EXPECT_TRUE(CQuvoDlgVBS::EditMacroFile(1, UserFile().c_str(), "", -1, -1));
  EXPECT_EQ(m_edits, 1);
  // The editor was called once, but the unchanged text was not written: the time stamp and the
  // content are both as before.
  EXPECT_EQ(std::filesystem::last_write_time(m_dir.Host("user.bas")), stamp);
  EXPECT_EQ(m_dir.Read("user.bas"), kGoodScript);

  // A missing file that the editor gives back without a text is not made.
  EXPECT_TRUE(CQuvoDlgVBS::EditMacroFile(1, MakerFile().c_str(), "", -1, -1));
  // MakerFile() names orvan.bas, never written in this test; the editor got an empty text back and
  // no file was made.
  EXPECT_FALSE(m_dir.Exists("orvan.bas"));
}

// Without macro files (as installed), OK loads the scripts without opening an editor or making a file; the
// buttons of the two files open the editor on an empty text, whose Cancel makes nothing either.
TEST_F(ScriptDialogTest, MacroFilesThatAreNotThereAreNoErrorAndAreNotMade) {
  // No macro file is written here; only the document script defines UserFn.
  ReplyWith({});
  CQuvoSubData data;
  data.m_sScript = kGoodScript;
  ui::ModalScript script;
  script.expect = "Visual Basic Scripting";
  script.Click(IDC_VBS_EDIT_ORVAN).Click(IDC_VBS_EDIT_USER).Click(IDOK);
  ui::PushModalScript(script);
  RunScriptCommand(nullptr, data);
  EXPECT_EQ(ui::PendingModalScripts(), 0) << "the dialog shows once";
  EXPECT_EQ(m_edits, 2) << "the two buttons, nothing on OK";
  EXPECT_FALSE(m_dir.Exists("orvan.bas"));
  EXPECT_FALSE(m_dir.Exists("user.bas"));
  // The document script alone is loaded, so UserFn gives 2 without either macro file.
  EXPECT_EQ(QXSCRIPT_Execute(data.m_hSession, "UserFn()"), 2.0);
  EXPECT_TRUE(winplat::GetMessageBoxLog().empty());
}

// ---------------------------------------------------------------------------------------------------------
// Special-character dialog

// The editor as the main dialog holds it; Alt+S's command shows its special-character dialog.
class SymbolDialogTest : public editortest::EditorTest {
 protected:
  // Only the dialog's position and height settings are cleared; the editor base prepares the rest.
  void SetUp() override {
    editortest::EditorTest::SetUp();
    for (const char* name : {"symbolDlgPosX", "symbolDlgPosY", "symbolH"}) SetQuvoSetting(name, nullptr);
  }
  // After the base tears down, no modal script may be left waiting; the ui state and the settings
  // store are then reset for the next test.
  void TearDown() override {
    editortest::EditorTest::TearDown();
    EXPECT_EQ(ui::PendingModalScripts(), 0);
    ui::ResetForTests();
    DestroyRegSettings();
  }
  // Sends the editor the command that shows the dialog, then requires the dialog to exist, be
  // visible and be flagged as showing by the editor.
  void Open() {
    m_editor.SendMessage(WM_COMMAND, ID_QUVO_SHOW_SYMBOLS);
    ASSERT_NE(m_dlg.GetSafeHwnd(), nullptr);
    ASSERT_TRUE(m_dlg.IsWindowVisible());
    ASSERT_TRUE(m_editor.m_bSymbolDlgShowing);
  }
  HWND Button(UINT id) { return ::GetDlgItem(m_dlg.m_hWnd, static_cast<int>(id)); }
  // Face and height in twips of the character at pos, as "Symbol 240".
  std::string FormatAt(long pos) {
    // Selects the single character at pos, so the selection's format is that character's alone.
    Ctrl().SetSel(pos, pos + 1);
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof cf;
    Ctrl().GetSelectionCharFormat(cf);
    return std::string(cf.szFaceName) + " " + std::to_string(cf.yHeight);
  }
  std::string DocText() { return Text(); }

  // A reference bound to the editor's own dialog member, so it names the dialog the command opens.
  CQuvoDlgSymbol& m_dlg = m_editor.m_dlgSymbol;
};

TEST_F(SymbolDialogTest, ButtonsShowTheirGlyphInTheSymbolFont) {
  Open();
  struct Case {
    UINT id;
    const char* caption;
  };
  // Captions are checked at the first and last ids, 11570 and 11714, and at points between; the
  // ids just outside, 11569 and 11715, give an empty caption.
  for (const Case& c : {Case{11570, "a"}, Case{11595, "z"}, Case{11596, "A"}, Case{11621, "Z"}, Case{11622, "\xA1"},
                        Case{11713, "\xFC"}, Case{11714, "^"}}) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(WindowText(Button(c.id)), c.caption);
    LOGFONT lf{};
    ASSERT_TRUE(::GetObject(reinterpret_cast<HFONT>(::SendMessage(Button(c.id), WM_GETFONT, 0, 0)), sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, "Symbol");
    // Every checked button uses the Symbol face, height 18 and normal weight.
    EXPECT_EQ(lf.lfHeight, 18);
    EXPECT_EQ(lf.lfWeight, FW_NORMAL);
  }
  EXPECT_EQ(CQuvoDlgSymbol::GlyphCaption(11569), "");
  EXPECT_EQ(CQuvoDlgSymbol::GlyphCaption(11715), "");

  ui::Rendering r = dialogtest::CheckDialogPicture(DOCUMENT_ARTIFACT_DIR, m_dlg.m_hWnd, "symbol_dialog",
                                                   {"Griechische Buchstaben", "Sonderzeichen", "Texthöhe der Sonderzeichen"});
  // The caption begins with two spaces.
  EXPECT_EQ(WindowText(m_dlg.m_hWnd), "  Sonderzeichen einfügen");
  // Each glyph is drawn in its button with the symbol font.
  for (UINT id : {11570u, 11596u, 11622u, 11713u}) {
    bool drawn = false;
    // A glyph counts as drawn when a text primitive in the Symbol face with the button's caption
    // lies within that button's rectangle.
    for (const ui::Primitive& p : r.primitives)
      if (p.kind == ui::Primitive::Text && p.face == "Symbol" && p.text == WindowText(Button(id)).c_str())
        drawn = drawn || Inside(InWindow(m_dlg.m_hWnd, Button(id)), p.bounds);
    EXPECT_TRUE(drawn) << id;
  }
}

TEST_F(SymbolDialogTest, AGlyphGetsTheSymbolFontAtTheExtraHeightAndTypingGoesOnInTheTextsFont) {
  struct Case {
    const char* rule;
    long caret;           // in "Wort"
    const char* symbolH;  // the setting; null: the default 2
    const char* glyph;    // its face and height
  };
  // RTF \fs20 is 10 points, 200 twips; the glyph is raised by the extra height: the default 2
  // gives 12 points, 240 twips, and 5 gives 15 points, 300 twips.
  const Case cases[] = {
      {"at the end of the text, default extra height", 4, nullptr, "Symbol 240"},
      {"inside a word the letters around keep their height", 2, nullptr, "Symbol 240"},
      {"at the start of a word", 0, "5", "Symbol 300"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    SetQuvoSetting("symbolH", c.symbolH);
    Open();
    Ctrl().SetSel(0, -1);
    // Replaces the whole text with "Wort" in Times New Roman at 10 points.
    Ctrl().ReplaceSel("{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs20 Wort}");
    ASSERT_EQ(DocText().substr(0, 4), "Wort");
    Ctrl().SetSel(c.caret, c.caret);
    ui::ClickCenter(Button(11570));  // alpha
    ui::PumpMessages();
    ui::TypeText("x");
    // With caret 2 the text becomes "Woaxrt": the alpha button inserts "a" and the typed "x"
    // follows it.
    const std::string expected = std::string("Wort").insert(static_cast<size_t>(c.caret), "ax");
    ASSERT_EQ(DocText().substr(0, 6), expected);
    for (long i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      // Only the inserted glyph is in Symbol; the letters around it and the typed x keep the
      // text's font and height.
      const char* expectedFormat = i == c.caret ? c.glyph : "Times New Roman 200";
      EXPECT_EQ(FormatAt(i), expectedFormat);
    }
    // Destroyed so the next case's Open builds the dialog with that case's height setting.
    m_dlg.DestroyWindow();
  }
}

TEST_F(SymbolDialogTest, ATypedGreekLetterIsTheLetterTheButtonInserts) {
  // Height 0 adds nothing, so the glyph keeps the text's 200 twips.
  SetQuvoSetting("symbolH", "0");
  Open();
  Ctrl().SetSel(0, -1);
  Ctrl().ReplaceSel("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 =}");
  Ctrl().SetSel(0, 0);
  ui::ClickCenter(Button(11589));  // tau
  ui::PumpMessages();
  Ctrl().SetSel(2, 2);
  // 0x03C4 is the Unicode small tau; typed after the "=", it must come out as the button's glyph
  // at offset 0 does.
  Ctrl().SendMessage(WM_UNICHAR, 0x03C4);  // as the desktop's input method delivers it
  // "t=t": the button's tau at 0, the equals sign, and the typed tau at 2.
  ASSERT_EQ(DocText().substr(0, 3), "t=t");
  EXPECT_EQ(FormatAt(0), "Symbol 200");
  EXPECT_EQ(FormatAt(2), "Symbol 200");
  m_dlg.DestroyWindow();
}

TEST_F(SymbolDialogTest, AnExtraHeightOutsideTheSpinRangeInsertsNothing) {
  SetQuvoSetting("symbolH", "99");  // a stored height out of range opens as the largest
  Open();
  // 99 is shown as 32, the top of the spin's range.
  EXPECT_EQ(m_dlg.GetDlgItemInt(IDC_SYMBOL_EXTRA_HEIGHT), 32u);
  const std::string before = DocText();
  // Above the range, below it, and not a number: each is refused with one message box and nothing
  // is inserted.
  for (const char* typed : {"40", "-3", "zwei"}) {
    SCOPED_TRACE(typed);
    winplat::ClearMessageBoxLog();
    m_dlg.SetDlgItemText(IDC_SYMBOL_EXTRA_HEIGHT, typed);
    ui::ClickCenter(Button(11596));
    ui::PumpMessages();
    EXPECT_EQ(DocText(), before);
    EXPECT_EQ(winplat::GetMessageBoxLog().size(), 1u);
  }
  m_dlg.DestroyWindow();
  // Destroying the dialog stores the height; the refused entries leave it at 32.
  EXPECT_EQ(SettingInt("symbolH", -1), 32);  // the last height that was in range
}

TEST_F(SymbolDialogTest, TheDialogOpensWhereItWasClosedWithItsExtraHeight) {
  Open();
  CRect rect;
  m_dlg.GetWindowRect(&rect);
  // With no stored position the dialog opens at (300, 200) with extra height 2.
  EXPECT_EQ(rect.TopLeft(), CPoint(300, 200));
  EXPECT_EQ(m_dlg.GetDlgItemInt(IDC_SYMBOL_EXTRA_HEIGHT), 2u);
  const CSize size = rect.Size();

  // Moves the dialog without resizing it and sets height 7, both for destroy to store.
  m_dlg.SetWindowPos(nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  m_dlg.SetDlgItemText(IDC_SYMBOL_EXTRA_HEIGHT, "7");
  // Escape hides the dialog and clears the editor's flag; Enter does nothing.
  ui::KeyPress(VK_RETURN);
  EXPECT_TRUE(m_dlg.IsWindowVisible());
  m_dlg.SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_FALSE(m_dlg.IsWindowVisible());
  EXPECT_FALSE(m_editor.m_bSymbolDlgShowing);
  m_dlg.DestroyWindow();
  // Destroying stores the moved position and the height typed.
  EXPECT_EQ(SettingInt("symbolDlgPosX", -1), 120);
  EXPECT_EQ(SettingInt("symbolDlgPosY", -1), 80);
  EXPECT_EQ(SettingInt("symbolH", -1), 7);

  Open();
  m_dlg.GetWindowRect(&rect);
  EXPECT_EQ(rect.TopLeft(), CPoint(120, 80));
  // Reopened at the stored place with the size it had before.
  EXPECT_EQ(rect.Size(), size);
  EXPECT_EQ(m_dlg.GetDlgItemInt(IDC_SYMBOL_EXTRA_HEIGHT), 7u);
  // The spin steps within 0 .. 32.
  int lower = -1, upper = -1;
  ::SendDlgItemMessage(m_dlg.m_hWnd, IDC_SYMBOL_SPIN, UDM_GETRANGE32, reinterpret_cast<WPARAM>(&lower),
                       reinterpret_cast<LPARAM>(&upper));
  EXPECT_EQ(lower, 0);
  EXPECT_EQ(upper, 32);
}

}  // namespace
