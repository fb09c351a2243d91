// The load-combination library: design codes with their action groups and categories, partial safety and
// combination factors, generation of combinations, protocols.
//
// Every function takes the session that PEXA_StartSession returned first. Sessions are independent of each
// other; a call with an unknown or closed session does nothing and returns 0, an empty text or FALSE. Group
// and category indices outside the lists give zeros and empty texts. Texts are returned as copies.
#pragma once

#include <memory>

#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

// Sessions.
int PEXA_StartSession();
void PEXA_CloseSession(int session);

// Selects the design code: "DIN 1055-100", "DIN 18800", "SIA 260:2003", "EC", "EC_NAD" (EN 1990 with the German
// annex) or "EC_NAF" (EN 1990 with the French annex). FALSE, the selection unchanged, for another name.
BOOL PEXA_SetNorm(int session, LPCSTR name);
// Library variables (names ignoring case): "h" (altitude of the site in m, snow of SIA 260; 0 until set),
// "psi2_kran" (psi2 of crane loads; 0 until set), "GInfFactor" (factor on the favourable partial factor of
// permanent actions; 1 until set). Other names are kept and unused; a value that is no finite number is
// ignored.
void PEXA_SetVariable(int session, LPCSTR name, double value);

// The action groups of the selected code, in the library's order; a group's type is its index:
//   0 "Ständige Einwirkungen": permanent actions of one source, all taken unfavourable or all favourable;
//   1 "Veränderliche Einwirkungen": variable actions whose categories carry combination factors; the load
//     cases of one action act together;
//   2 "Alternative veränderliche Einwirkungen": variable actions whose load cases exclude each other;
//   3 "Außergewöhnliche Einwirkungen": each load case is an accidental action of its own;
//   4 "Unabhängige ständige Einwirkungen": each action unfavourable or favourable on its own;
//   5 "Vorspannung" and 6 "Erdbeben" (each load case a seismic action); "DIN 18800" has groups 0 to 4 only.
// Types 2, 5 and 6 are groups that settings can hide, 2 to 4 are hidden in the simplified mode. Groups 1 and
// 2 share the variable categories: twelve for "DIN 1055-100", "EC_NAD" and "EC_NAF" (one numbering: wind is
// 6), seventeen for "EC" (the rows of EN 1990 Table A1.1; wind is 8), nine for "SIA 260:2003" (wind 6, snow
// 7 by the altitude "h"), one for "DIN 18800". Before PEXA_SetNorm a session has no code and no groups.
int PEXA_GetNumOfLastGruppen(int session);
CString PEXA_GetLastGruppe(int session, int group);
int PEXA_GetLastGruppeType(int session, int group);
// Selects a group by name for the category calls; FALSE when the code has no group of that name.
BOOL PEXA_SetLastGruppe(int session, LPCSTR name);
int PEXA_GetNumOfLastKat(int session);
CString PEXA_GetLastKat(int session, int category);

// psi0, psi1, psi2 of a category of a group (indices into the lists above).
void PEXA_GetPsi(int session, int group, int category, double psi[3]);
// Action kinds of PEXA_GetGamma.
enum PexaGammaKind : int {
  PEXA_GAMMA_PERMANENT = 0,   // {gamma_G,inf (times "GInfFactor"), gamma_G,sup}
  PEXA_GAMMA_VARIABLE = 1,    // {0, gamma_Q}
  PEXA_GAMMA_ACCIDENTAL = 3,  // {gamma_A, gamma_A}
};
// Design situations of PEXA_GetGamma.
enum PexaSituation : int {
  PEXA_SITUATION_PERSISTENT = 0,  // persistent and transient, STR/GEO (set B)
  PEXA_SITUATION_ACCIDENTAL = 1,
  PEXA_SITUATION_EQU_PERSISTENT = 6,  // equilibrium (EQU, set A)
  PEXA_SITUATION_EQU_TRANSIENT = 7,
  PEXA_SITUATION_EQU_ACCIDENTAL = 8,
  PEXA_SITUATION_GEO_PERSISTENT = 9,  // geotechnical (GEO, set C)
  PEXA_SITUATION_GEO_TRANSIENT = 10,
  PEXA_SITUATION_GEO_ACCIDENTAL = 11,
  PEXA_SITUATION_SEISMIC = 12,
};
// The pair of partial safety factors of an action kind in a design situation. Zeros for other kinds and for
// situations the code does not define.
void PEXA_GetGamma(int session, int kind, int situation, double gamma[2]);

// Writes an RTF protocol to a file (a Windows path): (1, 0) the safety and combination factors, (0, 1) the
// combination rules (the user's rules when they were handed over, else the generated ones), (1, 1) both.
// FALSE when the file cannot be written or nothing is asked for.
BOOL PEXA_Protokoll(int session, int gammaPsi, int rules, LPCSTR file);
// User combination rules for the rule protocol (a count of 0 returns to the generated rules).
void PEXA_SetNumOfKombi(int session, int count);
void PEXA_SetKombiStr(int session, int index, LPCSTR rule);
void PEXA_SetKombiTypStr(int session, int index, LPCSTR kind);

// Generation: the defined actions, load cases and generated combinations are forgotten; partial and
// combination factors are left out of the rules when the flag is set; check kinds (0 to 15) are switched on
// or off (0 to 5 are on in a new session); an action is defined with its number (above 0), its group (the
// group index above), its category and an option (permanent actions: the favourable case is generated too);
// a load case (1 to 100000) is assigned to an action (0 removes the assignment); PEXA_Calc generates.
// Load cases of undefined actions, and actions of groups the code lacks, are left out.
//
// Check kinds of "DIN 1055-100", "SIA 260:2003", "EC", "EC_NAD", "EC_NAF" (expressions of EN 1990):
//   0 STR/GEO persistent and transient (6.10)      1 accidental (6.11b, psi1 for the leading action)
//   2 EQU persistent (6.10, set A)                  3 characteristic (6.14b)
//   4 frequent (6.15b)                              5 quasi-permanent (6.16b)
//   6 EQU transient                                 7 EQU accidental (6.11b)
//   8 GEO persistent (6.10, set C)                  9 GEO transient
//   10 GEO accidental (6.11b)                       11 seismic (6.12b)
//   12, 13 expressions 6.10a and 6.10b (xi = 0.85), "EC" only: the annexes of Germany and France use 6.10
//   14 accidental with psi2 for the leading action (6.11b, e.g. fire)      15 nothing
// Check kinds of "DIN 18800" (DIN 18800-1 Elements 710 to 718): 0 Grundkombination 1 and 2, 1
// aussergewoehnliche Kombination, 2 Lagesicherheit, 3 and 4 Gebrauchstauglichkeit with Grundkombination 1 and
// 2; others nothing.
// Each variable action leads in turn (each load case of an alternative action on its own), the others
// accompany in every choice of one of their load cases or absence; a combination equal to an earlier one
// of its kind is dropped. At most 10000 combinations are kept and at most 200000 candidates looked at per
// kind; past a limit generation stops, keeps what it found, PEXA_Calc returns FALSE and the rule protocol
// says so. PEXA_Calc returns TRUE when it generated combinations within the limits.
void PEXA_ClearLFEW(int session);
void PEXA_SetNoGammaPsi(int session, BOOL flag);
void PEXA_EnableNachweis(int session, int check, BOOL flag);
void PEXA_DefEinw(int session, int number, int kind, int category, int option);
void PEXA_SetLastfall(int session, int loadCase, int action);
BOOL PEXA_Calc(int session);
// The generated combinations: their kind text, their rule (load cases named "(n)", e.g.
// "1.35*(1) + 1.50*(2) + 1.50*0.70*(3)": partial factor, combination factor, load case; serviceability rules
// without partial factors), and the factors of each load case (PEXA_GetNumOfFaktoren values, one per load
// case number from 1 to the highest one assigned; 0 where a load case does not act; all 0 for a bad index).
int PEXA_GetNumOfKombi(int session);
CString PEXA_GetKombiTypStr(int session, int index);
CString PEXA_GetKombiStr(int session, int index);
int PEXA_GetNumOfFaktoren(int session);
void PEXA_GetKombi(int session, int index, double* factors);

namespace pexa {

// The library behind the PEXA_ functions, so that tests can put a scripted library in its place.
class ILibrary {
 public:
  virtual ~ILibrary() = default;
  virtual int StartSession() = 0;
  virtual void CloseSession(int session) = 0;
  virtual BOOL SetNorm(int session, LPCSTR name) = 0;
  virtual void SetVariable(int session, LPCSTR name, double value) = 0;
  virtual int GetNumOfLastGruppen(int session) = 0;
  virtual CString GetLastGruppe(int session, int group) = 0;
  virtual int GetLastGruppeType(int session, int group) = 0;
  virtual BOOL SetLastGruppe(int session, LPCSTR name) = 0;
  virtual int GetNumOfLastKat(int session) = 0;
  virtual CString GetLastKat(int session, int category) = 0;
  virtual void GetPsi(int session, int group, int category, double psi[3]) = 0;
  virtual void GetGamma(int session, int kind, int situation, double gamma[2]) = 0;
  virtual BOOL Protokoll(int session, int gammaPsi, int rules, LPCSTR file) = 0;
  virtual void SetNumOfKombi(int session, int count) = 0;
  virtual void SetKombiStr(int session, int index, LPCSTR rule) = 0;
  virtual void SetKombiTypStr(int session, int index, LPCSTR kind) = 0;
  virtual void ClearLFEW(int session) = 0;
  virtual void SetNoGammaPsi(int session, BOOL flag) = 0;
  virtual void EnableNachweis(int session, int check, BOOL flag) = 0;
  virtual void DefEinw(int session, int number, int kind, int category, int option) = 0;
  virtual void SetLastfall(int session, int loadCase, int action) = 0;
  virtual BOOL Calc(int session) = 0;
  virtual int GetNumOfKombi(int session) = 0;
  virtual CString GetKombiTypStr(int session, int index) = 0;
  virtual CString GetKombiStr(int session, int index) = 0;
  virtual int GetNumOfFaktoren(int session) = 0;
  virtual void GetKombi(int session, int index, double* factors) = 0;
};

// The library's own implementation.
std::unique_ptr<ILibrary> CreateLibrary();
// Puts another library behind the PEXA_ functions (null: the library's own again); returns the previous one.
std::unique_ptr<ILibrary> SetLibraryForTests(std::unique_ptr<ILibrary> library);

}  // namespace pexa
