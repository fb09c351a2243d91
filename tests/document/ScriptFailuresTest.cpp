// Scripts that fail while a document is read or calculated: the document part names each source that did
// not load whole and each defined hook that failed, and a formula whose user function depends on such a
// source shows that source's error in its mark.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/DocumentScripts.h"
#include "document/FormulaEvaluation.h"
#include "document/QuvoSubData.h"
#include "document/detail/RtfText.h"
#include "platform/qxscript/qxscript.h"
#include "platform/win/winplat_files.h"
#include "platform/win/winplat_msgbox.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/EngineTestSupport.h"

using enginetest::Body;
using enginetest::Doc;
using enginetest::Fill;
using enginetest::kColor;
using enginetest::Text;

namespace {

const char kOk[] = "Function Ok(x)\r\n  Ok = y + x\r\nEnd Function\r\n";

// The error the script host gives for a text loaded on its own: message, line and column.
ScriptFailure ErrorOfText(const std::string& text) {
  const int session = QXSCRIPT_StartSession();
  QXSCRIPT_AddMacro(session, text.c_str());
  ScriptFailure failure;
  failure.error = QXSCRIPT_GetLastError(session, &failure.line, &failure.column);
  QXSCRIPT_EndSession(session);
  return failure;
}

class ScriptFailuresTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    m_owner.fileName = "C:\\proj\\Pos 1.qxx";
    m_part.m_pOwner = &m_owner;
    qxscript::SetStepLimit(200000);  // an endless loop stops soon
  }
  void TearDown() override {
    qxscript::SetStepLimit(qxscript::kDefaultStepLimit);
    DocumentTest::TearDown();
  }

  // Loads the scripts as reading the document does and calculates one formula that calls Ok.
  std::string Calculate() {
    m_part.LoadMacros(TRUE);
    Fill(m_part.m_rtfText, Doc("\\cf1 a = @Ok(1) = 0.00\\cf0"));
    CalculateSubDocument(m_part.m_rtfText, kColor, m_part);
    return Body(Text(m_part.m_rtfText));
  }

  FakeOwner m_owner;
  CQuvoSubData m_part;
};

// The failing top-level code, at line 1 of its source (unless said), before the function the formula calls.
struct Case {
  const char* rule;
  std::string code;
  int line;
};

const Case kCases[] = {
    {"a refused call stops the top-level code", "Execute \"y = 5\"\r\ny = 5\r\n", 1},
    {"an object is refused", "o = CreateObject(\"Scripting.FileSystemObject\")\r\ny = 5\r\n", 1},
    {"a division by zero", "y = 5\r\nz = 1 / 0\r\n", 2},
    {"an endless loop is stopped by the step limit", "y = 5\r\nDo\r\nLoop\r\n", 0},
    {"a deep recursion is stopped", "Function R(n)\r\n  R = R(n + 1)\r\nEnd Function\r\ny = R(1)\r\n", 2},
    {"a syntax error adds nothing", "y = 5\r\nIf y Then\r\n", 0},
};

TEST_F(ScriptFailuresTest, DocumentScriptThatFailsIsNamedAndMarksTheFormula) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rule);
    m_part.m_sScript = (c.code + kOk).c_str();
    const ScriptFailure expected = ErrorOfText(m_part.m_sScript.str());
    ASSERT_NE(expected.error, "");
    if (c.line > 0) {
      EXPECT_EQ(expected.line, c.line) << expected.error.str();
    }

    const std::string body = Calculate();
    ASSERT_EQ(m_part.m_scriptFailures.size(), 1u);
    EXPECT_EQ(m_part.m_scriptFailures[0], expected);
    const CString description = DescribeScriptFailure(expected);
    EXPECT_NE(description.Find("Skript nicht geladen (Dokumentskript"), -1) << description.str();
    EXPECT_NE(body.find("[(" + rtfengine::EscapeMarkText(description).str() + ")]"), std::string::npos) << body;
  }
}

TEST_F(ScriptFailuresTest, MacroFileThatFailsIsNamedWithItsPath) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.rule);
    m_dir.Write("user.bas", c.code + kOk);
    m_part.m_sScript.Empty();
    ScriptFailure expected = ErrorOfText(c.code + kOk);
    expected.file = UserFile().c_str();

    const std::string body = Calculate();
    ASSERT_EQ(m_part.m_scriptFailures.size(), 1u);
    EXPECT_EQ(m_part.m_scriptFailures[0], expected);
    const CString description = DescribeScriptFailure(expected);
    // The mark names the file by its host path, never by the Windows path inside.
    EXPECT_NE(description.Find(("Makrodatei " + m_dir.Host("user.bas") + ",").c_str()), -1) << description.str();
    EXPECT_EQ(description.Find(":\\"), -1) << description.str();
    EXPECT_NE(body.find("[(" + rtfengine::EscapeMarkText(description).str() + ")]"), std::string::npos) << body;
  }
}

TEST_F(ScriptFailuresTest, ScriptsThatLoadWholeNameNothing) {
  // Neither macro file is there: a document without them is normal.
  m_part.m_sScript = (std::string("y = 5\r\n") + kOk).c_str();
  EXPECT_EQ(Calculate(), "\\cf1 a = @Ok(1) = 6.00\\cf0");
  EXPECT_TRUE(m_part.m_scriptFailures.empty());

  // A function of a source that loaded whole keeps its own result when another source failed.
  m_dir.Write("orvan.bas", "z = 1 / 0\r\n");
  EXPECT_EQ(Calculate(), "\\cf1 a = @Ok(1) = 6.00\\cf0");
  ASSERT_EQ(m_part.m_scriptFailures.size(), 1u);
  EXPECT_EQ(m_part.m_scriptFailures[0].file, MakerFile().c_str());
}

TEST_F(ScriptFailuresTest, BuiltInFunctionIsNotBlamedOnAScriptThatDidNotCompile) {
  m_part.m_sScript = "Function Ok(\r\n";
  m_part.LoadMacros(TRUE);
  Fill(m_part.m_rtfText, Doc("\\cf1 a = @Abs(-2) = 0.00\\cf0"));
  CalculateSubDocument(m_part.m_rtfText, kColor, m_part);
  EXPECT_EQ(Body(Text(m_part.m_rtfText)), "\\cf1 a = @Abs(-2) = 2.00\\cf0");
}

TEST_F(ScriptFailuresTest, HookThatIsDefinedAndFailsIsNamedOthersStaySilent) {
  m_part.m_sScript = (std::string("y = 5\r\n") + kOk +
                      "Sub OnStartCalculation(name, folder)\r\n  z = 1 / 0\r\nEnd Sub\r\n")
                         .c_str();
  EXPECT_EQ(Calculate(), "\\cf1 a = @Ok(1) = 6.00\\cf0");
  ASSERT_EQ(m_part.m_scriptFailures.size(), 1u);
  const ScriptFailure& failure = m_part.m_scriptFailures[0];
  EXPECT_EQ(failure.hook, "OnStartCalculation");
  EXPECT_EQ(failure.file, "");
  EXPECT_EQ(failure.line, 6);
  EXPECT_NE(failure.error, "");
  EXPECT_EQ(DescribeScriptFailure(failure).Find("Fehler in OnStartCalculation (Dokumentskript, Zeile 6"), 0);

  // Calculated again, the hook holds one failure, that of its last run.
  CalculateSubDocument(m_part.m_rtfText, kColor, m_part);
  EXPECT_EQ(m_part.m_scriptFailures.size(), 1u);
}

TEST_F(ScriptFailuresTest, MacroFileWithByteOrderMarkIsEditedAsTheCharactersTheEngineReads) {
  // "ä" is two bytes in the file, one character in the editor the engineer wrote it with.
  const std::string line1 = "x = \"\xE4\" +* 1\r\n";
  const ScriptFailure plain = ErrorOfText(line1);
  ASSERT_EQ(plain.line, 1);
  m_dir.Write("user.bas", "\xEF\xBB\xBFx = \"\xC3\xA4\" +* 1\r\n");
  m_part.LoadMacros(TRUE);
  ASSERT_EQ(m_part.m_scriptFailures.size(), 1u);
  EXPECT_EQ(m_part.m_scriptFailures[0].line, 1);
  EXPECT_EQ(m_part.m_scriptFailures[0].column, plain.column);

  // The script editor shows the characters, as the engine reads them: the caret stands at the engine's column.
  // What the engineer types goes back into the file in UTF-8, behind its mark.
  std::vector<int> columns;
  std::vector<std::string> shown;
  qxscript::SetMacroEditor([&](const CString& text, const CString&, int, int column) {
    columns.push_back(column);
    shown.push_back(text.str());
    return text + "' \xF6\r\n";
  });
  EXPECT_TRUE(EditMacroFile(m_part.m_hSession, UserFile().c_str(), "Syntaxfehler", 1, plain.column));
  EXPECT_EQ(m_dir.Read("user.bas"), "\xEF\xBB\xBFx = \"\xC3\xA4\" +* 1\r\n' \xC3\xB6\r\n");
  m_dir.Write("user.bas", "\xEF\xBB\xBFy = 1\r\nx = \"\xC3\xA4\" +* 1\r\n");
  EXPECT_TRUE(EditMacroFile(m_part.m_hSession, UserFile().c_str(), "Syntaxfehler", 2, plain.column));
  EXPECT_EQ(columns, (std::vector<int>{plain.column, plain.column}));
  EXPECT_EQ(shown, (std::vector<std::string>{line1, "y = 1\r\n" + line1}));

  // A text the editor cannot show whole is not edited: the file stays and the engineer is told why.
  const char* const unshowable[] = {
      "\xEF\xBB\xBFx = \"\xCE\xB1\"\r\n",  // a Greek letter, which code page 1252 lacks
      "\xEF\xBB\xBFx = \"\xE4\"\r\n",       // a byte that is no UTF-8
  };
  for (const char* file : unshowable) {
    m_dir.Write("user.bas", file);
    winplat::ClearMessageBoxLog();
    EXPECT_FALSE(EditMacroFile(m_part.m_hSession, UserFile().c_str(), "Syntaxfehler", 1, 1));
    EXPECT_EQ(m_dir.Read("user.bas"), file);
    const auto boxes = winplat::GetMessageBoxLog();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("kann nicht bearbeitet werden"), std::string::npos) << boxes[0].text;
  }
  qxscript::SetMacroEditor(nullptr);
  EXPECT_EQ(columns.size(), 2u);
}

TEST_F(ScriptFailuresTest, MacroFileOverItsLimitNamesTheLimit) {
  m_dir.Write("user.bas", kOk);
  std::filesystem::resize_file(m_dir.Host("user.bas"), winplat::LimitOf(winplat::FileKind::kMacroFile).maxBytes + 1);
  m_part.m_sScript.Empty();
  const std::string body = Calculate();
  ASSERT_EQ(m_part.m_scriptFailures.size(), 1u);
  const std::string error = m_part.m_scriptFailures[0].error.str();
  EXPECT_EQ(m_part.m_scriptFailures[0].file, UserFile().c_str());
  EXPECT_NE(error.find(winplat::ReadFailureReason(winplat::FileKind::kMacroFile, ERROR_FILE_TOO_LARGE)),
            std::string::npos)
      << error;
  EXPECT_NE(error.find("64 MB"), std::string::npos) << error;
  EXPECT_NE(body.find("Skript nicht geladen (Makrodatei"), std::string::npos) << body;
}

}  // namespace
