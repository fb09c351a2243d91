// The editor as the main dialog holds it: a host window, the editor created as its child on a document part
// whose owner is a fake position (its operations counted, its value-transfer dialog merging given values),
// in a private installation whose project folder is the current directory; and a spy on the progress
// dialog of a calculation.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "document/FormulaEvaluation.h"
#include "document/editor/QuvoSubDlg.h"
#include "formula/ImpValMerge.h"
#include "formula/VarDefEntries.h"
#include "platform/ui/commdlg.h"
#include "platform/ui/uiplat.h"
#include "platform/win/shlobj.h"
#include "platform/win/winplat_folders.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winplat_msgbox.h"
#include "resources/EditorIds.h"
#include "resources/SuiteResources.h"
#include "tests/document/DocumentTestSupport.h"
#include "tests/document/editor/RichEditCtrlTestSupport.h"

namespace editortest {

// The texts the progress dialog's percentage field showed during a calculation, and whether the host
// window was disabled while the formulas were evaluated.
struct ProgressSpy {
  std::vector<std::string> percentages;
  bool ownerDisabledWhileCalculating = false;
};

class EditorOwner : public FakeOwner {
 public:
  COrvanParser& GetModuleScope() override;
  HQXDOC GetPositionDoc() const override { return positionDoc; }
  void WriteDoc(HQXDOC doc) override { trail += doc == positionDoc ? "W" : "w"; }
  void OpenOutput() override { trail += "O"; }
  void UpdateVariables() override { trail += "U"; }
  // Merges `transfer` on OK (answer TRUE).
  BOOL RunValueImportDialog(CWnd* parent) override;
  // Merges `single` and names its variable on OK (answer TRUE).
  BOOL RunSingleValueImport(CWnd* parent, CString& name) override;

  HQXDOC positionDoc = nullptr;
  std::vector<CImportData::ImpVal> transfer;
  CImportData::ImpVal single;
  BOOL answer = TRUE;
  std::string trail;  // W WriteDoc (of the position document), O OpenOutput, U UpdateVariables, D the dialog, S the single-value dialog
  HWND host = nullptr;
  ProgressSpy* spy = nullptr;
};

// The host window of the editor.
class CHostWindow : public CWnd {
 public:
  BOOL Make(int cx, int cy) {
    return CreateEx(0, AfxRegisterWndClass(0), "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, cx, cy, nullptr,
                    nullptr);
  }
};

class EditorTest : public DocumentTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  CQuvoRichEditCtrl& Ctrl() { return m_editor.GetDocumentCtrl(); }
  // A command of the editor, as its toolbars and keys send it.
  void Command(UINT id) { m_editor.SendMessage(WM_COMMAND, id, 0); }
  // A right button on the window as the host forwards it: the editor's context menu.
  BOOL RightButton(HWND hwnd) {
    MSG msg{};
    msg.hwnd = hwnd;
    msg.message = WM_RBUTTONDOWN;
    return m_editor.PreTranslateMessage(&msg);
  }
  // Streams a sheet in as the whole text (no calculation).
  void Load(const std::string& rtf);
  // The control's whole text ("\r\n" between paragraphs), hidden text included.
  std::string Text();
  std::string Rtf();
  std::string Selection();
  // The owner's imported values as "path|name|value|unit" (value "%g") and "!" when it carries a message.
  std::vector<std::string> Imports();
  // The owner's list as entry kinds: "H:title", "I:path", "V", "?".
  std::vector<std::string> Kinds();
  // The editor rendered into the test artifacts as <name>.png; each text must be drawn.
  void Picture(const std::string& name, const std::vector<std::string>& texts);
  // Message boxes since the last call, "caption: text".
  static std::vector<std::string> Boxes();
  // A position file in the project folder exporting values: {desc, varName, val, unit} each.
  struct Export {
    const char* desc;
    const char* varName;
    double val;
    const char* unit;
  };
  void MakeSource(const std::string& fileName, const std::vector<Export>& exports);

  std::filesystem::path m_project;
  ProgressSpy m_spy;
  EditorOwner m_owner;
  CQuvoSubData m_part;
  CHostWindow m_host;
  CQuvoSubDlg m_editor;
};

// A plain sheet of paragraphs in the editor's fonts and colours (formula colour as colour 2).
using richctltest::Sheet;

// A step of a file dialog: picks a file of the frame's list as the user does.
inline ui::ModalStep Pick(const std::string& entry) {
  return [entry](HWND frame) {
    HWND list = GetDlgItem(frame, kFileDlgList);
    const LRESULT i = SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(entry.c_str()));
    ASSERT_GE(i, 0) << entry;
    SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
    SendMessage(frame, WM_COMMAND, MAKEWPARAM(kFileDlgList, LBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
  };
}

}  // namespace editortest
