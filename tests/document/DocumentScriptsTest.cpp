// The scripts of the document: macro files, hooks, user functions and the editing of failing scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/DocumentScripts.h"
#include "document/QuvoSubData.h"
#include "platform/qxscript/qxscript.h"
#include "platform/win/winplat_modules.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/support/SaveFailures.h"

namespace {

const char kMakerScript[] = "Function MakerFn()\r\n  MakerFn = 1\r\nEnd Function\r\n";
const char kUserScript[] = "Function UserFn()\r\n  UserFn = 2\r\nEnd Function\r\n";
const char kDocScript[] = "Function DocFn()\r\n  DocFn = 3\r\nEnd Function\r\n";

// What the macro editor was given, and the text it returns.
struct EditorCall {
  std::string text;
  std::string error;
  int line = 0;
  int column = 0;
};

class ScriptsTest : public DocumentTest {
 protected:
  // Installs an editor that records its calls and returns `reply`.
  void RecordEdits(std::string reply) {
    qxscript::SetMacroEditor([this, reply](const CString& text, const CString& error, int line, int column) {
      m_edits.push_back({text.str(), error.str(), line, column});
      return CString(reply.c_str());
    });
  }
  // The error the script host reports for a file, from a session of its own.
  EditorCall ErrorOfFile(const std::string& winPath) const {
    const int session = QXSCRIPT_StartSession();
    QXSCRIPT_LoadMacroFile(session, winPath.c_str());
    EditorCall call;
    call.error = QXSCRIPT_GetLastError(session, &call.line, &call.column).str();
    QXSCRIPT_EndSession(session);
    return call;
  }
  double Run(const CQuvoSubData& part, const char* call) const { return QXSCRIPT_Execute(part.m_hSession, call); }
  std::string LastError(const CQuvoSubData& part) const {
    return QXSCRIPT_GetLastError(part.m_hSession, nullptr, nullptr).str();
  }
  // A stored document part with its script.
  HQXELEM StoredPart(const std::string& script) const {
    HQXELEM quvo = AddChild("Quvo");
    QXDOM_SetBinData(quvo, "rtfData", 9, "{\\rtf1 }", 1);
    QXDOM_SetBinData(quvo, "VBScript", static_cast<DWORD>(script.size()), script.data(), 1);
    return quvo;
  }

  std::vector<EditorCall> m_edits;
};

TEST_F(ScriptsTest, MacroFilePathsComeFromTheSettingsOrTheInstallationRoot) {
  CString maker;
  CString user;
  GetMacroFilePaths(maker, user);
  EXPECT_EQ(maker, MakerFile().c_str());
  EXPECT_EQ(user, UserFile().c_str());

  SetQuvoSetting("orvanMacroFile", nullptr);
  SetQuvoSetting("userMacroFile", nullptr);
  struct Case {
    const char* program;
    const char* maker;
    const char* user;
  };
  for (const Case& c : {Case{"C:\\Programme\\Orvan\\bin\\tragon2005.exe", "C:\\Programme\\Orvan\\VBScriptORVAN.bas",
                             "C:\\Programme\\Orvan\\VBScriptUSER.bas"},
                        Case{"C:\\bin\\tragon2005.exe", "C:\\VBScriptORVAN.bas", "C:\\VBScriptUSER.bas"}}) {
    SCOPED_TRACE(c.program);
    winplat::SetMainModulePathForTests(c.program);
    GetMacroFilePaths(maker, user);
    EXPECT_EQ(maker, c.maker);
    EXPECT_EQ(user, c.user);
  }
}

TEST(DocumentHooks, CallTextsCarryBaseNameAndFolder) {
  struct Case {
    int hook;
    const char* fileName;
    const char* call;
  };
  const Case cases[] = {
      {HOOK_INIT_DOCUMENT, "C:\\Projekte\\P1\\Pos 3.qxx", "OnInitDocument( \"Pos 3\", \"C:\\Projekte\\P1\")"},
      {HOOK_EXIT_DOCUMENT, "C:\\Projekte\\P1\\Pos 3.qxx", "OnExitDocument( \"Pos 3\", \"C:\\Projekte\\P1\")"},
      {HOOK_START_CALCULATION, "C:\\Projekte\\P1\\Pos 3.qxx",
       "OnStartCalculation( \"Pos 3\", \"C:\\Projekte\\P1\")"},
      {HOOK_END_CALCULATION, "C:\\Projekte\\P1\\Pos 3.qxx", "OnEndCalculation( \"Pos 3\", \"C:\\Projekte\\P1\")"},
      {HOOK_INIT_DOCUMENT, "C:\\Pro\"j\\Pos \"A\".qxx", "OnInitDocument( \"Pos \"\"A\"\"\", \"C:\\Pro\"\"j\")"},
      {HOOK_INIT_DOCUMENT, "/home/ing/Projekt 1/Pos 3.qxx", "OnInitDocument( \"Pos 3\", \"/home/ing/Projekt 1\")"},
      {HOOK_INIT_DOCUMENT, "C:\\a/b\\c/Pos.qxx", "OnInitDocument( \"Pos\", \"C:\\a/b\\c\")"},
      {HOOK_INIT_DOCUMENT, "Pos 3.qxx", "OnInitDocument( \"Pos 3\", \"\")"},
      {HOOK_INIT_DOCUMENT, "", "OnInitDocument( \"\", \"\")"},
      {0, "C:\\P\\Pos.qxx", ""},
      {5, "C:\\P\\Pos.qxx", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    EXPECT_EQ(FormatDocumentHookCall(c.hook, c.fileName), c.call);
  }
}

TEST_F(ScriptsTest, HooksRunAfterReadingAndWritingWithTheOwnersFile) {
  const std::string script =
      "Dim trail\r\n"
      "Sub OnInitDocument(name, folder)\r\n  trail = trail & \"init(\" & name & \",\" & folder & \")\"\r\nEnd Sub\r\n"
      "Sub OnExitDocument(name, folder)\r\n  trail = trail & \"exit(\" & name & \",\" & folder & \")\"\r\nEnd Sub\r\n"
      "Function ShowTrail()\r\n  SetStrResult trail\r\nEnd Function\r\n";
  auto trailOf = [&](const CQuvoSubData& part) {
    Run(part, "ShowTrail");
    return QXSCRIPT_GetStrResult(part.m_hSession).str();
  };

  FakeOwner owner;
  owner.fileName = "C:\\Projekte\\P1\\Pos \"3\".qxx";
  CQuvoSubData part;
  part.m_pOwner = &owner;
  part.LoadFromDom(StoredPart(script));
  EXPECT_EQ(trailOf(part), "init(Pos \"3\",C:\\Projekte\\P1)");
  ASSERT_TRUE(part.SaveToDom(AddChild("Quvo"), AddChild("exports")));
  EXPECT_EQ(trailOf(part), "init(Pos \"3\",C:\\Projekte\\P1)exit(Pos \"3\",C:\\Projekte\\P1)");

  CQuvoSubData alone;
  alone.LoadFromDom(StoredPart(script));
  ASSERT_TRUE(alone.SaveToDom(AddChild("Quvo"), nullptr));
  alone.ExecuteDocumentHook(HOOK_INIT_DOCUMENT);
  EXPECT_EQ(trailOf(alone), "");
}

TEST_F(ScriptsTest, GlobalSetByAHookServesTheUserFunctions) {
  const std::string script =
      "Dim factor\r\n"
      "Sub OnInitDocument(name, folder)\r\n  factor = 2\r\nEnd Sub\r\n"
      "Sub OnStartCalculation(name, folder)\r\n  factor = 3\r\nEnd Sub\r\n"
      "Function Twice(x)\r\n  Twice = x * factor\r\nEnd Function\r\n";
  FakeOwner owner;
  owner.fileName = "C:\\Projekte\\P1\\Pos 3.qxx";
  CQuvoSubData part;
  part.m_pOwner = &owner;
  part.LoadFromDom(StoredPart(script));
  EXPECT_EQ(Run(part, "Twice( 1.5)"), 3.0);
  EXPECT_EQ(Run(part, "Twice( 1.5)"), 3.0);

  part.ExecuteDocumentHook(HOOK_START_CALCULATION);
  EXPECT_EQ(Run(part, "Twice( 1.5)"), 4.5);
  EXPECT_EQ(Run(part, "Twice( 1.5)"), 4.5);
  part.ExecuteDocumentHook(HOOK_END_CALCULATION);  // no such Sub: nothing changes
  EXPECT_EQ(Run(part, "Twice( 1.5)"), 4.5);
  EXPECT_EQ(LastError(part), "");
}

TEST_F(ScriptsTest, SilentLoadGoesOnWithoutTheUserFile) {
  m_dir.Write("orvan.bas", kMakerScript);
  CQuvoSubData part;
  part.m_sScript = kDocScript;
  QXSCRIPT_AddMacro(part.m_hSession, "Function Stale()\r\n  Stale = 7\r\nEnd Function\r\n");
  RecordEdits("never");
  EXPECT_TRUE(part.LoadMacros(TRUE));
  EXPECT_TRUE(m_edits.empty());
  EXPECT_EQ(Run(part, "MakerFn"), 1.0);
  EXPECT_EQ(Run(part, "DocFn"), 3.0);
  EXPECT_EQ(Run(part, "Stale"), 0.0);  // the session was cleared first
  EXPECT_NE(LastError(part), "");
}

TEST_F(ScriptsTest, ReadingADocumentLoadsAllThreeSourcesAgain) {
  m_dir.Write("orvan.bas", kMakerScript);
  m_dir.Write("user.bas", kUserScript);
  CQuvoSubData part;
  QXSCRIPT_AddMacro(part.m_hSession, "Function Stale()\r\n  Stale = 7\r\nEnd Function\r\n");
  part.LoadFromDom(StoredPart(kDocScript));
  EXPECT_EQ(Run(part, "MakerFn"), 1.0);
  EXPECT_EQ(Run(part, "UserFn"), 2.0);
  EXPECT_EQ(Run(part, "DocFn"), 3.0);
  EXPECT_EQ(Run(part, "Stale"), 0.0);
}

TEST_F(ScriptsTest, InteractiveLoadEditsABrokenMakerFileAndLoadsTheRest) {
  const std::string broken = "Function MakerFn(\r\n  MakerFn = 1\r\nEnd Function\r\n";
  m_dir.Write("orvan.bas", broken);
  m_dir.Write("user.bas", kUserScript);
  const EditorCall expected = ErrorOfFile(MakerFile());
  ASSERT_NE(expected.error, "");

  CQuvoSubData part;
  part.m_sScript = kDocScript;
  RecordEdits(kMakerScript);
  EXPECT_FALSE(part.LoadMacros(FALSE));
  ASSERT_EQ(m_edits.size(), 1u);
  EXPECT_EQ(m_edits[0].text, broken);
  EXPECT_EQ(m_edits[0].error, expected.error);
  EXPECT_EQ(m_edits[0].line, expected.line);
  EXPECT_EQ(m_edits[0].column, expected.column);
  EXPECT_EQ(m_dir.Read("orvan.bas"), kMakerScript);
  EXPECT_EQ(Run(part, "UserFn"), 2.0);
  EXPECT_EQ(Run(part, "DocFn"), 3.0);

  EXPECT_TRUE(part.LoadMacros(FALSE));  // the edited file loads now
  EXPECT_EQ(Run(part, "MakerFn"), 1.0);
  EXPECT_EQ(m_edits.size(), 1u);
}

// A macro file that is not there is no error: the interactive load edits only what fails and makes no file.
TEST_F(ScriptsTest, InteractiveLoadEditsTheDocumentScriptAndPassesOverMissingMacroFiles) {
  struct Case {
    const char* rule;
    const char* docScript;
    size_t edits;
    BOOL loaded;
  };
  const Case cases[] = {
      {"no macro file and a sound script: nothing to edit", kDocScript, 0, TRUE},
      {"no macro file and a failing script: the script alone is edited", "Function DocFn(\r\n", 1, FALSE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    m_edits.clear();
    CQuvoSubData part;
    part.m_sScript = c.docScript;
    RecordEdits(kDocScript);
    EXPECT_EQ(part.LoadMacros(FALSE), c.loaded);
    ASSERT_EQ(m_edits.size(), c.edits);
    if (c.edits) {
      EXPECT_EQ(m_edits[0].text, c.docScript);
      EXPECT_NE(m_edits[0].error, "");
    }
    EXPECT_FALSE(m_dir.Exists("orvan.bas"));
    EXPECT_FALSE(m_dir.Exists("user.bas"));
    EXPECT_EQ(part.m_sScript, kDocScript);
    EXPECT_EQ(part.m_scriptFailures.size(), c.edits) << "the script's failure only";
  }
}

// A macro file that is not there is edited from an empty text; the editor says so by the file's host path,
// and the file is made only when the editor gives back a text.
TEST_F(ScriptsTest, AMissingMacroFileIsSaidInTheEditorAndMadeOnlyWithAText) {
  for (const char* reply : {"", kUserScript}) {
    SCOPED_TRACE(*reply ? "a text" : "no text");
    m_edits.clear();
    RecordEdits(reply);
    EXPECT_TRUE(EditMacroFile(1, UserFile().c_str(), "", -1, -1));
    ASSERT_EQ(m_edits.size(), 1u);
    EXPECT_EQ(m_edits[0].text, "");
    EXPECT_EQ(m_edits[0].error, "Die Makrodatei " + m_dir.Host("user.bas") +
                                    " gibt es noch nicht. Sie wird mit dem Text angelegt, den Sie hier schreiben "
                                    "und mit OK speichern.");
    EXPECT_EQ(m_dir.Exists("user.bas"), *reply != '\0');
    if (*reply) {
      EXPECT_EQ(m_dir.Read("user.bas"), reply);
    }
  }
}

// ---------------------------------------------------------------------------------------------------------
// Editing a macro file

TEST_F(ScriptsTest, EditMacroFileReplacesTheFileWithTheEditedText) {
  m_dir.Write("orvan.bas", kMakerScript);
  RecordEdits("neu");
  EXPECT_TRUE(EditMacroFile(1, MakerFile().c_str(), "Syntaxfehler", 3, 7));
  ASSERT_EQ(m_edits.size(), 1u);
  EXPECT_EQ(m_edits[0].text, kMakerScript);
  EXPECT_EQ(m_edits[0].error, "Syntaxfehler");
  EXPECT_EQ(m_edits[0].line, 3);
  EXPECT_EQ(m_edits[0].column, 7);
  EXPECT_EQ(m_dir.Read("orvan.bas"), "neu");

  EXPECT_TRUE(EditMacroFile(1, UserFile().c_str(), "", -1, -1));  // missing: written new
  EXPECT_EQ(m_edits.back().text, "");
  EXPECT_EQ(m_dir.Read("user.bas"), "neu");
}

TEST_F(ScriptsTest, EditMacroFileLeavesAFileItCannotEditAsItWas) {
  const std::string withNul("Sub A\r\nEnd Sub\0rest", 19);
  m_dir.Write("orvan.bas", withNul);
  RecordEdits("neu");
  EXPECT_FALSE(EditMacroFile(1, MakerFile().c_str(), "", -1, -1));
  EXPECT_EQ(m_dir.Read("orvan.bas"), withNul);
  EXPECT_FALSE(EditMacroFile(1, m_dir.Win("missing\\user.bas").c_str(), "", -1, -1));
  EXPECT_FALSE(EditMacroFile(1, "", "", -1, -1));
  EXPECT_EQ(m_edits.size(), 1u);  // only the file in the missing folder reached the editor

  m_dir.Write("user.bas", kUserScript);
  qxscript::SetMacroEditor([](const CString& text, const CString&, int, int) { return text + "'"; });
  quvotest::ExpectSavesFailCleanly({{"macro file", m_dir.Host("user.bas"), 1,
                                     [&] { return EditMacroFile(1, UserFile().c_str(), "", -1, -1); }, true}});
}

}  // namespace
