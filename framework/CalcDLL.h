// A calculation or output routine of the suite, named by the program table: a function of a library, or a
// function of the host program registered by name.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/windef.h"

// A routine's form: the position document as a parameter value (DocumentValue) and a flag; the result is
// ignored.
typedef int (*CalcProc)(int doc, int flag);

// Functions of the host program that program-table entries name with the library "tragon2005.exe"; the
// routine name is looked up here, never read as an address.
void RegisterHostCalcProc(LPCTSTR name, CalcProc proc);
void UnregisterHostCalcProcs();

class CCalcDLL {
 public:
  // Loads the library and looks the routine up; reports a missing library or routine with a message box.
  CCalcDLL(LPCTSTR libraryName, LPCTSTR routineName);
  virtual ~CCalcDLL();
  CCalcDLL(const CCalcDLL&) = delete;
  CCalcDLL& operator=(const CCalcDLL&) = delete;

  // Calls the routine; an exception of a library routine, or a missing routine, is reported.
  void Call(HQXDOC doc, int flag);

  HMODULE m_hModule;
  CalcProc m_proc;

 private:
  bool m_bHost;
};
