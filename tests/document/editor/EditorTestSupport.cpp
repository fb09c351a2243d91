#include "tests/document/editor/EditorTestSupport.h"

#include <cstdio>

#include "resources/ResourceIds.h"
#include "tests/document/editor/DialogPictures.h"

namespace editortest {

namespace {

ProgressSpy* g_spy = nullptr;
WNDPROC g_percentProc = nullptr;
HWND g_percentWindow = nullptr;

LRESULT CALLBACK PercentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SETTEXT && g_spy && lParam) g_spy->percentages.emplace_back(reinterpret_cast<LPCSTR>(lParam));
  const WNDPROC previous = g_percentProc;
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
    g_percentProc = nullptr;
    g_percentWindow = nullptr;
  }
  return ::CallWindowProc(previous, hwnd, message, wParam, lParam);
}

// Watches the percentage field of the calculation's progress dialog from now on.
void WatchProgress(ProgressSpy& spy) {
  HWND progress = ::FindWindow(nullptr, "Berechne aktuelles Dokument");
  HWND percent = progress ? ::GetDlgItem(progress, IDC_PROGRESS_PERCENT) : nullptr;
  if (!percent || percent == g_percentWindow) return;
  char text[32] = {0};
  ::GetWindowText(percent, text, sizeof text);
  spy.percentages.emplace_back(text);
  g_spy = &spy;
  g_percentWindow = percent;
  g_percentProc = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtr(percent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PercentProc)));
}

}  // namespace

COrvanParser& EditorOwner::GetModuleScope() {
  if (spy) {
    WatchProgress(*spy);
    if (host && !::IsWindowEnabled(host)) spy->ownerDisabledWhileCalculating = true;
  }
  return FakeOwner::GetModuleScope();
}

BOOL EditorOwner::RunValueImportDialog(CWnd*) {
  trail += "D";
  if (!answer) return FALSE;
  for (const CImportData::ImpVal& value : transfer) MergeImpValIntoVarDef(varDef, value);
  return TRUE;
}

BOOL EditorOwner::RunSingleValueImport(CWnd*, CString& name) {
  trail += "S";
  if (!answer) return FALSE;
  name = MergeSingleValueImport(varDef, single);
  return TRUE;
}

void EditorTest::SetUp() {
  DocumentTest::SetUp();
  ui::ResetForTests();
  winplat::SetMessageBoxEcho(false);
  winplat::ClearMessageBoxLog();
  winplat::SetMainModulePathForTests(m_dir.Win("bin\\tragon2005.exe").c_str());
  winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, m_dir.Win("common").c_str());
  std::filesystem::create_directories(m_dir.Host("Vorlagen"));
  std::filesystem::copy_file(DOCUMENT_TEXT_TEMPLATE, m_dir.Host("Vorlagen/Freie Textvorlage.rtf"));
  m_project = std::filesystem::path(m_dir.Host()) / "proj";
  std::filesystem::create_directory(m_project);
  std::filesystem::current_path(m_project);
  suiteres::RegisterSuiteResources();
  DocumentEngineStartup();

  ASSERT_TRUE(m_host.Make(900, 700));
  m_owner.host = m_host.GetSafeHwnd();
  m_owner.spy = &m_spy;
  m_owner.fileName = (m_dir.Win("proj") + "\\Pos 2.qxx").c_str();
  m_part.m_pOwner = &m_owner;
  m_part.m_pEditor = &m_editor;
  m_editor.m_pSubData = &m_part;
  m_editor.m_bRestricted = FALSE;
  ASSERT_TRUE(m_editor.Create(IDD_QUVO_SUBDLG, &m_host));
  m_editor.MoveWindow(0, 0, 880, 660);
  m_editor.ShowWindow(SW_SHOW);
  ASSERT_NE(Ctrl().GetSafeHwnd(), nullptr);
}

void EditorTest::TearDown() {
  m_editor.DestroyWindow();
  m_host.DestroyWindow();
  DocumentEngineShutdown();
  EXPECT_EQ(ui::TakeModalFailures(), std::vector<std::string>{});
  DocumentTest::TearDown();
}

void EditorTest::Load(const std::string& rtf) {
  CRtfChunkBuffer buffer;
  buffer.AppendCopy(rtf.c_str(), static_cast<int>(rtf.size()) + 1);
  Ctrl().StreamInRtf(buffer, FALSE);
}

std::string EditorTest::Text() {
  CString text;
  Ctrl().GetWindowText(text);
  return text.str();
}

std::string EditorTest::Rtf() {
  CRtfChunkBuffer buffer;
  Ctrl().StreamOutRtf(buffer, FALSE);
  return buffer.GetBlockCount() == 1 ? std::string(buffer.GetBlock(0)) : std::string();
}

std::string EditorTest::Selection() {
  long start = 0, end = 0;
  Ctrl().GetSel(start, end);
  return std::to_string(start) + "-" + std::to_string(end);
}

std::vector<std::string> EditorTest::Imports() {
  std::vector<std::string> out;
  for (int i = 0; i < m_owner.varDef.GetSize(); ++i) {
    const CVarDef::CVarDefEntry* entry = m_owner.varDef.GetEntry(i);
    if (entry->GetType() != CVarDef::TYPE_IMPVAL) continue;
    const CImportData::ImpVal& v = static_cast<const CVarDef::CVarDefImpVal*>(entry)->m_impVal;
    char number[32];
    std::snprintf(number, sizeof number, "%g", v.value);
    out.push_back(v.varPath.str() + "|" + v.varName.str() + "|" + number + "|" + v.unit.str() +
                  (v.message.IsEmpty() ? "" : "!"));
  }
  return out;
}

std::vector<std::string> EditorTest::Kinds() {
  std::vector<std::string> out;
  for (int i = 0; i < m_owner.varDef.GetSize(); ++i) {
    const CVarDef::CVarDefEntry* entry = m_owner.varDef.GetEntry(i);
    if (entry->GetType() == CVarDef::TYPE_HEADER)
      out.push_back("H:" + static_cast<const CVarDef::CVarDefHeader*>(entry)->m_sTitle.str());
    else if (entry->GetType() == CVarDef::TYPE_IMPVAL)
      out.push_back("I:" + static_cast<const CVarDef::CVarDefImpVal*>(entry)->m_impVal.varPath.str());
    else if (entry->GetType() == CVarDef::TYPE_VARIABLE)
      out.push_back("V");
    else
      out.push_back("?");
  }
  return out;
}

void EditorTest::Picture(const std::string& name, const std::vector<std::string>& texts) {
  const ui::Rendering r = ui::RenderWindow(m_editor.GetSafeHwnd());
  EXPECT_TRUE(ui::SavePng(r, std::string(DOCUMENT_ARTIFACT_DIR) + "/" + name + ".png"));
  for (const std::string& t : texts) EXPECT_NE(r.FindText(t), nullptr) << name << ": " << t;
  dialogtest::ExpectComboEntriesWhole(m_editor.GetSafeHwnd(), name);
}

std::vector<std::string> EditorTest::Boxes() {
  std::vector<std::string> out;
  for (const winplat::MessageBoxRecord& r : winplat::GetMessageBoxLog()) out.push_back(r.caption + ": " + r.text);
  winplat::ClearMessageBoxLog();
  return out;
}

void EditorTest::MakeSource(const std::string& fileName, const std::vector<Export>& exports) {
  HQXDOC doc = QXDOM_CreateDoc("");
  ASSERT_NE(doc, nullptr);
  HQXELEM list = QXDOM_AddChildElement(QXDOM_GetRootElement(doc), "exports");
  for (const Export& e : exports) {
    HQXELEM value = QXDOM_AddChildElement(list, "value");
    QXDOM_SetString(value, "desc", e.desc);
    QXDOM_SetString(value, "varName", e.varName);
    QXDOM_SetDouble(value, "val", e.val);
    QXDOM_SetString(value, "unit", e.unit);
  }
  ASSERT_TRUE(QXDOM_SaveDocAs(doc, fileName.c_str())) << fileName;
  QXDOM_CloseDoc(doc);
}

}  // namespace editortest
