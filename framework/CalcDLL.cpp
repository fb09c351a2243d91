/*
 * Finds a routine either among host functions registered by name or as an export of a loaded
 * library, and calls it with the position document as a value. The library name "tragon2005.exe",
 * in any letter case, selects the host table, a map kept behind one mutex. Any other name is
 * loaded with LoadLibrary and stays loaded until the object is destroyed, so the object must
 * outlive every call. Exceptions thrown by a library routine are caught and shown; those of a host
 * function reach the caller.
 */
#include "framework/CalcDLL.h"

#include <map>
#include <mutex>
#include <string>

#include "env/TranslatedText.h"
#include "framework/InterfaceProtocol.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/mfc/CException.h"
#include "platform/win/winuser.h"
#include "platform/vanq/vanq.h"
#include "platform/win/libloaderapi.h"

namespace {

CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_common", "CalcDLL", text); }

std::mutex g_hostMutex;

std::map<std::string, CalcProc>& HostProcs() {
  static std::map<std::string, CalcProc> procs;
  return procs;
}

}  // namespace

void RegisterHostCalcProc(LPCTSTR name, CalcProc proc) {
  std::lock_guard<std::mutex> lock(g_hostMutex);
  // A null name is ignored; a null proc removes that name.
  if (!name) return;
  if (proc)
    HostProcs()[name] = proc;
  else
    HostProcs().erase(name);
}

void UnregisterHostCalcProcs() {
  std::lock_guard<std::mutex> lock(g_hostMutex);
  HostProcs().clear();
}

CCalcDLL::CCalcDLL(LPCTSTR libraryName, LPCTSTR routineName) : m_hModule(nullptr), m_proc(nullptr), m_bHost(false) {
  const CString library(libraryName ? libraryName : "");
  const CString routine(routineName ? routineName : "");
  if (library.CompareNoCase("tragon2005.exe") == 0) {
    m_bHost = true;
    std::lock_guard<std::mutex> lock(g_hostMutex);
    const auto it = HostProcs().find(routine.GetString());
    // An unknown name leaves m_proc null with no message here; Call reports it.
    if (it != HostProcs().end()) m_proc = it->second;
    return;
  }
  m_hModule = LoadLibrary(library);
  if (!m_hModule) {
    AfxMessageBox(FormatTranslated(Translate("Die dll '%s' wurde nicht gefunden!"), {library}), MB_OK);
    return;
  }
  m_proc = reinterpret_cast<CalcProc>(GetProcAddress(m_hModule, routine));
  if (!m_proc)
    AfxMessageBox(FormatTranslated(Translate("Die Funktion '%s' in der dll '%s' wurde nicht gefunden!"),
                                   {routine, library}),
                  MB_OK);
}

CCalcDLL::~CCalcDLL() {
  if (m_hModule) FreeLibrary(m_hModule);
}

void CCalcDLL::Call(HQXDOC doc, int flag) {
  if (!m_proc) {
    AfxMessageBox(Translate("Fehler beim Aufruf der Berechnungsroutine.\nPosition kann nicht gerechnet werden!"),
                  MB_OK);
    return;
  }
  if (m_bHost) {
    // Host functions are not wrapped, so their exceptions reach the caller, such as Recalc's catch
    // block.
    m_proc(DocumentValue(doc), flag);
    return;
  }
  try {
    m_proc(DocumentValue(doc), flag);
  } catch (...) {
    CString text = Translate("Fehler in der Rechenroutine.");
    CString what;
    if (AfxDescribeCurrentException(what)) text += "\n" + what;
    AfxMessageBox(text, MB_OK);
  }
}
