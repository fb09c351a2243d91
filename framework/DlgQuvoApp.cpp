#include "framework/DlgQuvoApp.h"

#include "databases/DatabasesStartup.h"
#include "document/FormulaEvaluation.h"
#include "document/editor/QuvoDlgEditScript.h"
#include "env/FontCache.h"
#include "env/ProcessObject.h"
#include "env/RegSettings.h"
#include "formula/DlgImpValWarning.h"
#include "formula/FormulaEngine.h"
#include "formula/VarDef.h"
#include "framework/BaseData.h"
#include "framework/PlauDlg.h"
#include "framework/PlausibilityUi.h"
#include "framework/PosConverter.h"
#include "framework/ProgDB.h"
#include "geometry/GeoConstants.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/mfc/AfxRich.h"
#include "platform/velt/velt.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/winplat_modules.h"
#include "platform/win/winuser.h"
#include "resources/SuiteResources.h"

namespace {

int g_loadCount = 0;
CProcessObject<CDlgQuvoApp> g_app;
// The module's own program table and position converter, made active (SetProgDB, SetPosConverter) while loaded.
CProcessObject<CProgDB> g_moduleProgDB;
CProcessObject<CPosConverter> g_modulePosConverter;
CProcessObject<CString> g_lastImportPosition;
CProcessObject<CString> g_lastImportVariable;
// Stand in before the load and after the unload, one each so that the two choices stay apart.
CString g_noPosition;
CString g_noVariable;
// The caption of message boxes before the load, given back at the unload.
bool g_hadAppName = false;
CString g_appNameBefore;

}  // namespace

CDlgQuvoApp::CDlgQuvoApp() {
  if (!LoadLibrary("MSFTEDIT.DLL")) AfxMessageBox("Could not load the RichControl Dll.", MB_OK | MB_ICONWARNING);
}

void ModuleLoad() {
  if (g_loadCount++ > 0) return;
  // The module's message boxes carry the application's title, as its search messages do.
  const LPCTSTR before = AfxGetAppName();
  g_hadAppName = before != nullptr;
  g_appNameBefore = before != nullptr ? before : "";
  AfxSetAppName(kQuvoAppTitle);
  suiteres::RegisterSuiteResourcesOnFirstUse();
  // The rich-edit library is the window layer's own: loading it registers the control's window classes.
  winplat::RegisterBuiltinLibrary("MSFTEDIT.DLL", &AfxInitRichEdit2);
  g_app.Create();
  FormulaEngineStartup();
  RegisterImpValWarningDialog();
  RegisterPlausibilityDialogs();
  RegisterScriptEditor();
  SetProgDB(g_moduleProgDB.Create());
  GlobalSettings.Create();
  ResetDisplayColors();
  SetPosConverter(g_modulePosConverter.Create());
  VELT_RegisterModule();
  DatabasesStartup();
  GeometryStartup();
  DocumentEngineStartup();
  g_lastImportPosition.Create();
  g_lastImportVariable.Create();
}

void ModuleUnload() {
  if (g_loadCount == 0 || --g_loadCount > 0) return;
  g_lastImportVariable.Destroy();
  g_lastImportPosition.Destroy();
  DocumentEngineShutdown();
  GeometryShutdown();
  DeleteDerivedFonts();
  DatabasesShutdown();
  SetPosConverter(nullptr);
  g_modulePosConverter.Destroy();
  GlobalSettings.Destroy();
  SetProgDB(nullptr);
  g_moduleProgDB.Destroy();
  SetPlausibilityUi(nullptr);
  UnregisterScriptEditor();
  CVarDef::SetImpValWarningPrompt(nullptr);
  FormulaEngineShutdown();
  g_app.Destroy();
  AfxSetAppName(g_hadAppName ? g_appNameBefore.GetString() : nullptr);
}

bool IsModuleLoaded() { return g_loadCount > 0; }

CString& LastImportPosition() { return g_lastImportPosition ? *g_lastImportPosition : g_noPosition; }
CString& LastImportVariable() { return g_lastImportVariable ? *g_lastImportVariable : g_noVariable; }
