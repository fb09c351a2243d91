// The module library loaded as the host loads it: calcFunc and interfaceFunc on fixture positions in a
// private installation (the module linked into its program folder, the shipped program description).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "FrameworkTestEnv.h"
#include "env/Folders.h"
#include "framework/DlgQuvoApp.h"
#include "framework/HostInterface.h"
#include "framework/InterfaceProtocol.h"
#include "framework/PlausibilityUi.h"
#include "framework/QuvoData.h"
#include "formula/VarDefEntries.h"
#include "platform/mfc/CException.h"
#include "platform/ui/uiplat.h"
#include "platform/win/fileapi.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/pathmap.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"
#include "platform/win/winplat_strings.h"
#include "resources/SuiteResources.h"

namespace {

// The RTF prologue every fixture sheet starts with: font and colour tables, then the body group
// that Sheet closes. The kBeam lines wrap each formula in \cf1 … \cf0, switching to the table's
// first colour and back.
const std::string kHeader =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Arial;}"
    "{\\f1\\froman\\fprq2\\fcharset2 Symbol;}}\r\n"
    "{\\colortbl ;\\red7\\green13\\blue255;}\r\n"
    "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\lang1031\\f0\\fs20 ";

// Builds a whole sheet: the header, each line followed by a paragraph break, then the brace
// closing the group opened in kHeader. For example, {"a", "b"} gives the header, then "a\par\r\n"
// and "b\par\r\n", then "}\r\n".
std::string Sheet(const std::vector<std::string>& lines) {
  std::string text = kHeader;
  for (const std::string& l : lines) text += l + "\\par\r\n";
  return text + "}\r\n";
}

// Fixture that writes positions into proj and opens them for the module's entries. Every handle in
// docs_ is closed in TearDown. That includes documents opened through Open and the interface
// parameter documents the tests push there.
class Module : public fwtest::ModuleFixture {
 protected:
  void TearDown() override {
    // The tests' documents are closed first, before the base fixture's teardown runs.
    for (HQXDOC d : docs_) QXDOM_CloseDoc(d);
    ModuleFixture::TearDown();
  }

  // Writes a position of this module with the sheet, export values (desc, name) and imports (path, name).
  void WritePosition(const std::string& file, const std::string& sheet,
                     const std::vector<std::pair<const char*, const char*>>& exports = {},
                     const std::vector<std::pair<const char*, const char*>>& imports = {}) {
    // The document gets its content only through CQuvoData::WriteDoc. The data object lives in its
    // own block, so it is destroyed before the document is saved and closed.
    HQXDOC doc = QXDOM_CreateDoc("");
    {
      CQuvoData data;
      data.m_hDoc = doc;
      data.m_strProgName = "Quvo";
      // The size plus one copies the terminating null along with the sheet text.
      data.m_subData.m_rtfText.AppendCopy(sheet.c_str(), static_cast<int>(sheet.size()) + 1);
      data.m_subData.m_bIsEmpty = FALSE;
      for (const auto& [desc, name] : exports) {
        CQuvoSubData::CVariableDef v;
        v.desc = desc;
        v.varName = name;
        data.m_subData.m_exportValues.Add(v);
      }
      for (const auto& [path, name] : imports) {
        // CreateEntry gives a base entry, which is cast to the import-value type that TYPE_IMPVAL
        // asks for and then added to m_varDef.
        auto* entry = static_cast<CVarDef::CVarDefImpVal*>(CVarDef::CreateEntry(CVarDef::TYPE_IMPVAL));
        entry->m_impVal.varPath = path;
        entry->m_impVal.varName = name;
        data.m_varDef.Add(entry);
      }
      data.WriteDoc(doc);
    }
    // The document is closed right after saving, so a later Open reads the position back from the
    // file.
    ASSERT_TRUE(QXDOM_SaveDocAs(doc, Win("proj/" + file)));
    QXDOM_CloseDoc(doc);
  }
  // Opens a saved position and records it for TearDown; the handle is returned unchecked.
  HQXDOC Open(const std::string& file) {
    HQXDOC doc = QXDOM_OpenDoc(Win("proj/" + file));
    docs_.push_back(doc);
    return doc;
  }
  std::vector<HQXDOC> docs_;
};

// Once calculated, l = 5 and q = 4 give A = q*l/2 = 4*5/2 = 10.00 kN. The zeros are what the sheet
// holds before any calculation.
const std::string kBeam = Sheet({"Tr\\'e4ger", "\\cf1 l = 5 = 0.00 [m]\\cf0", "\\cf1 q = 4 = 0.00 [kN/m]\\cf0",
                                 "\\cf1 A = q*l/2 = 0.00 [kN]\\cf0 Auflagerkraft"});

// What escapes calcFunc or interfaceFunc is told to the user with what failed, and the entry gives 0.
TEST(ModuleEntry, AnEscapingExceptionIsReportedWithWhatFailed) {
  // Each case runs its body through RunModuleEntry under the name calcFunc. It compares the return
  // value and the joined text of every message box shown during that case.
  struct Case {
    const char* rule;
    std::function<int()> body;
    int result;
    std::string box;  // empty: no box
  } cases[] = {
      {"a result passes", [] { return 1; }, 1, ""},
      {"a standard exception gives its text", []() -> int { throw std::runtime_error("Speicher voll"); }, 0,
       "Fehler in calcFunc:\nSpeicher voll"},
      {"a library exception gives its message",
       []() -> int { AfxThrowFileException(CFileException::diskFull, -1, "C:\\proj\\P1.qxx"); }, 0,
       "Fehler in calcFunc:\nDisk full while accessing C:\\proj\\P1.qxx."},
      {"anything else is an unknown failure", []() -> int { throw 7; }, 0,
       "Fehler in calcFunc:\nAn unknown error has occurred."},
      {"the user was told already", []() -> int { AfxThrowUserException(); }, 0, ""},
  };
  // The echo is turned off, and each case clears the log first, so the log holds only that case's
  // boxes.
  winplat::SetMessageBoxEcho(false);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rule);
    winplat::ClearMessageBoxLog();
    EXPECT_EQ(RunModuleEntry("calcFunc", c.body), c.result);
    const auto boxes = winplat::GetMessageBoxLog();
    std::string shown;
    // The boxes are joined, so an empty string means none was shown, and an extra box makes the
    // text differ from the expected one.
    for (const auto& box : boxes) shown += box.text;
    EXPECT_EQ(shown, c.box);
  }
}

// The position exports A as "Auflagerkraft A". Two empty result children are added first, so the
// checks below show that one result is left, with no children and no attributes.
TEST_F(Module, CalcFuncCalculatesTheDocumentAndWritesTheOutputOnRequest) {
  WritePosition("P1.qxx", kBeam, {{"Auflagerkraft A", "A"}});
  HQXDOC doc = Open("P1.qxx");
  HQXELEM root = QXDOM_GetRootElement(doc);
  QXDOM_AddChildElement(root, "result");
  QXDOM_AddChildElement(root, "result");

  // A second argument of 0 calculates without writing the output file; 1 requests it.
  EXPECT_EQ(calc_(DocumentValue(doc), 0), 1);
  EXPECT_NE(fwtest::StoredPartText(doc).find("A = q*l/2 = 10.00 [kN]"), std::string::npos) << fwtest::StoredPartText(doc);
  EXPECT_EQ(fwtest::ExportedValue(doc, "Auflagerkraft A"), 10.0);
  HQXELEM result = QXDOM_FindFirstChild(root, "result");
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(QXDOM_FindNextChild(result, "result"), nullptr) << "one result";
  EXPECT_EQ(QXDOM_GetFirstChild(result), nullptr);
  EXPECT_EQ(QXDOM_GetFirstAttrHandle(result), nullptr);
  EXPECT_FALSE(dir_.Exists("proj/P1.rtf")) << "no output without the flag";

  // With the flag set, P1.rtf appears next to the position once the document is saved.
  ASSERT_EQ(calc_(DocumentValue(doc), 1), 1);
  ASSERT_TRUE(QXDOM_SaveDoc(doc));
  ASSERT_TRUE(dir_.Exists("proj/P1.rtf"));
  const std::string rtf = dir_.Read("proj/P1.rtf");
  EXPECT_EQ(rtf.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(rtf.find("A = q*l/2 = 10.00 [kN]"), std::string::npos);

  // Calculating the calculated position again changes nothing.
  const std::string saved = dir_.Read("proj/P1.qxx");
  // Recalculating a calculated position with output must leave both the saved position and its
  // output byte for byte the same.
  ASSERT_EQ(calc_(DocumentValue(doc), 1), 1);
  ASSERT_TRUE(QXDOM_SaveDoc(doc));
  EXPECT_EQ(dir_.Read("proj/P1.qxx"), saved);
  EXPECT_EQ(dir_.Read("proj/P1.rtf"), rtf);
  EXPECT_EQ(Messages(), "");
  // The record tells whether the last calcFunc call asked for output and whether the output was
  // written.
  CalculationOutput output = GetLastCalculationOutput();
  EXPECT_TRUE(output.requested && output.written);

  // An output that cannot be written: calcFunc still returns 1, the host learns it from the record.
  chmod(Host("proj/P1.rtf").c_str(), 0444);
  // The reset makes the record reflect only the next call. With P1.rtf read-only, the write fails
  // with ERROR_ACCESS_DENIED and the old file stays as it was.
  ResetLastCalculationOutput();
  ASSERT_EQ(calc_(DocumentValue(doc), 1), 1);
  output = GetLastCalculationOutput();
  EXPECT_TRUE(output.requested);
  EXPECT_FALSE(output.written);
  EXPECT_EQ(output.error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(dir_.Read("proj/P1.rtf"), rtf);
  ResetLastCalculationOutput();
  // A call without the flag also rewrites the record, so requested goes back to false.
  ASSERT_EQ(calc_(DocumentValue(doc), 0), 1);
  EXPECT_FALSE(GetLastCalculationOutput().requested);
}

// The load sequence: the rich-edit library loads silently; the program table builds a settings object of
// its own before the settings object, so their lines appear twice.
TEST_F(Module, LoadSequence) {
  // Each "CRegSettings():29" line in startup.log counts one settings object built during the
  // fixture's load.
  const std::string log = dir_.Read("startup.log");
  size_t settings = 0;
  for (size_t at = log.find("CRegSettings():29"); at != std::string::npos; at = log.find("CRegSettings():29", at + 1))
    ++settings;
  EXPECT_EQ(settings, 2u) << log;
  const size_t material = log.find("CMateHandler():110"), profiles = log.find("CStdProfile():34");
  // The last settings construction must precede the material handler, which must precede the
  // standard profiles. A missing line gives npos, and then the comparisons fail.
  EXPECT_TRUE(log.rfind("CRegSettings():29") < material && material < profiles) << log;
  EXPECT_EQ(loadMessages_, "");
  EXPECT_NE(GetModuleHandle("MSFTEDIT.DLL"), nullptr);
  // Loading again only counts.
  HMODULE again = LoadLibrary("DlgQuvo.dll");
  EXPECT_EQ(again, module_);
  EXPECT_EQ(Messages(), "");
  FreeLibrary(again);
  EXPECT_TRUE(IsModuleLoaded());
  EXPECT_NE(GetPlausibilityUi(), nullptr) << "the module shows its plausibility dialogs";
}

// The suite's resources are registered at their first use after the load, as though the load had registered
// them: its strings and dialogs are there without registering them, and a template registered after the load
// replaces the suite's.
TEST_F(Module, SuiteResourcesAreThereAtFirstUseAndLaterTemplatesReplaceThem) {
  // Unloads the module and clears the registered strings, so the load below returns 0: nothing is
  // registered before the reload.
  FreeLibrary(module_);
  winplat::ClearStringResources();
  char text[64];
  ASSERT_EQ(::LoadString(nullptr, IDS_CALC_DOCUMENT, text, sizeof text), 0);
  module_ = LoadLibrary("DlgQuvo.dll");
  ASSERT_NE(module_, nullptr);

  ui::DialogTemplate own;
  own.id = IDD_IMPVAL_WARNING;
  own.caption = "Eigene";
  // A template for IDD_IMPVAL_WARNING registered after the load must be the one found.
  // IDD_PROGRESS must still come from the suite.
  ui::RegisterDialogTemplate(own);
  const ui::DialogTemplate* warning = ui::FindDialogTemplate(MAKEINTRESOURCE(IDD_IMPVAL_WARNING));
  EXPECT_EQ(warning ? warning->caption : "", "Eigene");
  EXPECT_NE(ui::FindDialogTemplate(MAKEINTRESOURCE(IDD_PROGRESS)), nullptr);
  EXPECT_GT(::LoadString(nullptr, IDS_CALC_DOCUMENT, text, sizeof text), 0);
  EXPECT_STREQ(text, "Berechne aktuelles Dokument");
  suiteres::RegisterSuiteResources();  // the suite's template back for the tests after this one
}

// The value-import dialogs' last choices: kept apart whether the module is loaded or not.
TEST_F(Module, LastImportChoicesStayApartLoadedAndUnloaded) {
  // The same assignments run once with the module loaded and once after it is freed. Each pass
  // reads back what it wrote.
  for (const bool loaded : {true, false}) {
    if (!loaded) {
      FreeLibrary(module_);
      module_ = nullptr;
      ASSERT_FALSE(IsModuleLoaded());
    }
    LastImportPosition() = "Pos 1";
    LastImportVariable() = "Lasten\\q";
    EXPECT_EQ(LastImportPosition().str(), "Pos 1") << loaded;
    EXPECT_EQ(LastImportVariable().str(), "Lasten\\q") << loaded;
  }
}

// Without the rich-edit library the load says so once and the module stays loaded.
TEST_F(Module, MissingRichEditLibraryIsReportedAndTheLoadGoesOn) {
  FreeLibrary(module_);
  module_ = nullptr;
  ASSERT_FALSE(IsModuleLoaded());
  // While the module is unloaded, no plausibility UI is set.
  EXPECT_EQ(GetPlausibilityUi(), nullptr) << "unloaded, the message-box fallback";
  // The library is marked missing only for this load. It is unmarked before the asserts, so a
  // failing assert cannot leave it missing for later tests.
  winplat::SetLibraryMissingForTests("MSFTEDIT.DLL", true);
  module_ = LoadLibrary("DlgQuvo.dll");
  winplat::SetLibraryMissingForTests("MSFTEDIT.DLL", false);
  ASSERT_NE(module_, nullptr);
  EXPECT_TRUE(IsModuleLoaded());
  EXPECT_EQ(Messages(), "Could not load the RichControl Dll.\n");
}

// The beam exports A as "Auflagerkraft A", and the column imports "Beam\Auflagerkraft A" as A.
// Once the beam gives A = 10, the column gives N = 2*A = 20.
TEST_F(Module, TheColumnSeesTheBeamsChangedReaction) {
  WritePosition("Beam.qxx", kBeam, {{"Auflagerkraft A", "A"}});
  WritePosition("Column.qxx", Sheet({"\\cf1 N = 2*A = 0.00 [kN]\\cf0"}), {}, {{"Beam\\Auflagerkraft A", "A"}});
  // The guard restores the current directory at the end of the scope. Meanwhile proj is current,
  // the folder holding both positions.
  CCurrentDirGuard folder;
  SetCurrentDirectory(Win("proj"));
  auto calculate = [&](const std::string& file) {
    HQXDOC doc = QXDOM_OpenDoc(Win("proj/" + file));
    // Each calculation goes through interfaceFunc with a SilentCalc parameter document, whose one
    // int parameter is the position's handle. The parameter document is pushed to docs_ so
    // TearDown closes it.
    EXPECT_EQ(interface_(DocumentValue([&] {
                HQXDOC params = CreateInterfaceDoc("SilentCalc", false);
                AddInterfaceParam(params, "int", DocumentValue(doc));
                docs_.push_back(params);
                return params;
              }())),
              1);
    // The text is read while the handle is still open, before the position is saved and closed.
    const std::string text = fwtest::StoredPartText(doc);
    EXPECT_TRUE(QXDOM_SaveDoc(doc));
    QXDOM_CloseDoc(doc);
    return text;
  };
  calculate("Beam.qxx");
  const std::string column = calculate("Column.qxx");
  EXPECT_NE(column.find("N = 2*A = 20.00"), std::string::npos) << column << Messages();
  // The output file's name is accepted in either case.
  EXPECT_TRUE(dir_.Exists("proj/column.rtf") || dir_.Exists("proj/Column.rtf")) << "SilentCalc writes the output";

  // The beam's load changes: after its calculation the column has the new reaction.
  std::string changed = kBeam;
  // q = 6 gives A = 6*5/2 = 15, so the column should show N = 2*15 = 30.
  changed.replace(changed.find("q = 4"), 5, "q = 6");
  WritePosition("Beam.qxx", changed, {{"Auflagerkraft A", "A"}});
  calculate("Beam.qxx");
  EXPECT_NE(calculate("Column.qxx").find("N = 2*A = 30.00"), std::string::npos);
}

// Each case builds a parameter document for one action, adds typed parameters and may raise
// numOfParams. It then checks interfaceFunc's result and the message shown.
TEST_F(Module, InterfaceActionsCheckCountsTypesAndHandles) {
  // targets is reached through the id's value. After all cases it is expected to be empty.
  vecExportToStruct targets = {{"a", "b"}};
  CInterfaceObjectId targetsId(&targets, "vecExportToStruct*");
  struct Param {
    const char* type;
    int value;
  };
  struct Case {
    const char* action;
    std::vector<Param> params;
    int extraCount;  // added to "numOfParams"
    bool warning;
    int result;
    const char* message;
  } cases[] = {
      {"Annotation", {{"CWnd*", 0}, {"CString*", 0}, {"BOOL", 0}}, 0, true, 1, ""},
      {"Annotation", {{"CWnd*", 0}, {"CString*", 0}, {"BOOL", 0}}, 1, true, 0, "Wrong number of parameters!"},
      {"Annotation", {{"CWnd*", 0}, {"int", 0}, {"BOOL", 0}}, 0, true, 0, "Type mismatch!"},
      {"CanExportTo", {{"vecExportToStruct*", 0}, {"whatever", 5}}, 0, true, 1, ""},
      {"CanExportTo", {{"vecExportToStruct*", 12345}, {"int", 5}}, 0, true, 0, "Type mismatch!"},
      {"CreatePreviewDlg", {{"CWnd*", 0}, {"CWnd*", 0}, {"BOOL", 1}}, 0, false, 0, ""},
      {"RegisterShowRtfTip", {{"TYPE_SHOWRTFTIP", 7}}, 0, true, 1, ""},
      {"Export", {{"int", 0}, {"CString*", 0}, {"CString*", 0}, {"CString*", 0}}, 0, true, 0,
       "Export wird von diesem Modul in der vorliegenden Version nicht unterst\xFCtzt."},
      {"SilentCalc", {{"int", 99999}}, 0, false, 0, "Type mismatch!"},
      {"Unbekannt", {}, 0, false, 0, ""},
      {"Unbekannt", {}, 0, true, 0, "Funktion 'Unbekannt' nicht implementiert!"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.action);
    winplat::ClearMessageBoxLog();
    HQXDOC params = CreateInterfaceDoc(c.action, c.warning);
    docs_.push_back(params);
    // A vecExportToStruct* parameter with value 0 is replaced by the id of targets. A value such
    // as 12345 is passed as it stands and gives a type mismatch.
    for (const Param& p : c.params)
      AddInterfaceParam(params, p.type, std::string(p.type) == "vecExportToStruct*" && p.value == 0 ? targetsId.Value()
                                                                                                   : p.value);
    HQXELEM root = QXDOM_GetRootElement(params);
    // extraCount makes the declared count disagree with the parameters given; for example, 3
    // parameters with extraCount 1 declare 4.
    QXDOM_SetInt(root, "numOfParams", QXDOM_GetInt(root, "numOfParams") + c.extraCount);
    EXPECT_EQ(interface_(DocumentValue(params)), c.result);
    // An expected message is compared with a trailing newline added; an empty one means no box.
    EXPECT_EQ(Messages(), c.message[0] ? std::string(c.message) + "\n" : "");
  }
  EXPECT_TRUE(targets.empty());

  // A parameter without its "num" is a type mismatch.
  winplat::ClearMessageBoxLog();
  HQXDOC params = CreateInterfaceDoc("SilentCalc", false);
  docs_.push_back(params);
  AddInterfaceParam(params, "int", 1);
  // Deleting num from the only parameter turns an otherwise valid SilentCalc into a type mismatch.
  QXDOM_DeleteAttr(QXDOM_FindFirstChild(QXDOM_GetRootElement(params), "param"), "num");
  EXPECT_EQ(interface_(DocumentValue(params)), 0);
  EXPECT_EQ(Messages(), "Type mismatch!\n");
  // calcFunc with a value that names no document.
  winplat::ClearMessageBoxLog();
  // 424242 is a value for which this test made no document.
  EXPECT_EQ(calc_(424242, 1), 0);
  EXPECT_EQ(Messages(), "Type mismatch!\n");
}

}  // namespace
