// The PEXA_ functions: each forwards to the library in place (the library's own unless a test put another).
#include "platform/pexa/pexa.h"

namespace pexa {
namespace {

// The own library is created on the first call, so the PEXA_ functions need no setup. The returned
// reference lets SetLibraryForTests replace the pointer in place.
std::unique_ptr<ILibrary>& Current() {
  static std::unique_ptr<ILibrary> library;
  if (!library) library = CreateLibrary();
  return library;
}

// Current never returns null, so this dereference always has a library.
ILibrary& Lib() { return *Current(); }

}  // namespace

std::unique_ptr<ILibrary> SetLibraryForTests(std::unique_ptr<ILibrary> library) {
  // The caller owns the previous library, so its sessions live on until that pointer is dropped.
  // Session numbers from it are unknown to the new library, and calls with them do nothing.
  std::unique_ptr<ILibrary> previous = std::move(Current());
  // A null argument puts a fresh own library with no sessions back in place.
  Current() = library ? std::move(library) : CreateLibrary();
  return previous;
}

}  // namespace pexa

using pexa::Lib;

// Each PEXA_ function hands its arguments to the current library unchanged and returns its result,
// adding no checks of its own.
int PEXA_StartSession() { return Lib().StartSession(); }
void PEXA_CloseSession(int session) { Lib().CloseSession(session); }
BOOL PEXA_SetNorm(int session, LPCSTR name) { return Lib().SetNorm(session, name); }
void PEXA_SetVariable(int session, LPCSTR name, double value) { Lib().SetVariable(session, name, value); }
int PEXA_GetNumOfLastGruppen(int session) { return Lib().GetNumOfLastGruppen(session); }
CString PEXA_GetLastGruppe(int session, int group) { return Lib().GetLastGruppe(session, group); }
int PEXA_GetLastGruppeType(int session, int group) { return Lib().GetLastGruppeType(session, group); }
BOOL PEXA_SetLastGruppe(int session, LPCSTR name) { return Lib().SetLastGruppe(session, name); }
int PEXA_GetNumOfLastKat(int session) { return Lib().GetNumOfLastKat(session); }
CString PEXA_GetLastKat(int session, int category) { return Lib().GetLastKat(session, category); }
// The psi and gamma arrays are passed on as plain pointers; the library zeroes them or leaves a
// null one alone.
void PEXA_GetPsi(int session, int group, int category, double psi[3]) {
  Lib().GetPsi(session, group, category, psi);
}
void PEXA_GetGamma(int session, int kind, int situation, double gamma[2]) {
  Lib().GetGamma(session, kind, situation, gamma);
}
BOOL PEXA_Protokoll(int session, int gammaPsi, int rules, LPCSTR file) {
  return Lib().Protokoll(session, gammaPsi, rules, file);
}
void PEXA_SetNumOfKombi(int session, int count) { Lib().SetNumOfKombi(session, count); }
void PEXA_SetKombiStr(int session, int index, LPCSTR rule) { Lib().SetKombiStr(session, index, rule); }
void PEXA_SetKombiTypStr(int session, int index, LPCSTR kind) { Lib().SetKombiTypStr(session, index, kind); }
void PEXA_ClearLFEW(int session) { Lib().ClearLFEW(session); }
void PEXA_SetNoGammaPsi(int session, BOOL flag) { Lib().SetNoGammaPsi(session, flag); }
void PEXA_EnableNachweis(int session, int check, BOOL flag) { Lib().EnableNachweis(session, check, flag); }
void PEXA_DefEinw(int session, int number, int kind, int category, int option) {
  Lib().DefEinw(session, number, kind, category, option);
}
void PEXA_SetLastfall(int session, int loadCase, int action) { Lib().SetLastfall(session, loadCase, action); }
BOOL PEXA_Calc(int session) { return Lib().Calc(session); }
int PEXA_GetNumOfKombi(int session) { return Lib().GetNumOfKombi(session); }
CString PEXA_GetKombiTypStr(int session, int index) { return Lib().GetKombiTypStr(session, index); }
CString PEXA_GetKombiStr(int session, int index) { return Lib().GetKombiStr(session, index); }
int PEXA_GetNumOfFaktoren(int session) { return Lib().GetNumOfFaktoren(session); }
void PEXA_GetKombi(int session, int index, double* factors) { Lib().GetKombi(session, index, factors); }
