// The design codes of the load-combination library: action groups and categories with their combination
// factors, partial factors per design situation, and what each check kind generates.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/pexa/pexa.h"

namespace pexa::detail {

// How a category's combination factors are found.
enum class PsiRule {
  Table,           // the values of the table
  SnowByAltitude,  // SIA 260 snow: by the altitude "h"
  Crane,           // psi2 is the library variable "psi2_kran"
};

struct CategoryDef {
  const char* name;
  double psi0 = 0, psi1 = 0, psi2 = 0;
  PsiRule rule = PsiRule::Table;
};

// Group types: 0 permanent (one source), 1 variable, 2 alternative variable (the load cases of an action
// exclude each other), 3 accidental, 4 independent permanent (each action a source of its own),
// 5 prestress, 6 seismic. A group's index in a code's list is its type.
struct GroupDef {
  const char* name;
  int type;
  std::vector<CategoryDef> categories;
};

// Partial factors of one design situation: permanent actions favourable (inf) and unfavourable (sup),
// variable actions unfavourable (favourable ones are 0), the accidental or seismic action.
struct SituationFactors {
  bool defined = false;
  double gInf = 0, gSup = 0, q = 0, a = 0;
};

// Design situations (the second argument of PEXA_GetGamma).
enum Situation : int {
  kPersistent = PEXA_SITUATION_PERSISTENT,
  kAccidental = PEXA_SITUATION_ACCIDENTAL,
  kEquPersistent = PEXA_SITUATION_EQU_PERSISTENT,
  kEquTransient = PEXA_SITUATION_EQU_TRANSIENT,
  kEquAccidental = PEXA_SITUATION_EQU_ACCIDENTAL,
  kGeoPersistent = PEXA_SITUATION_GEO_PERSISTENT,
  kGeoTransient = PEXA_SITUATION_GEO_TRANSIENT,
  kGeoAccidental = PEXA_SITUATION_GEO_ACCIDENTAL,
  kSeismic = PEXA_SITUATION_SEISMIC,
  kSituationCount = PEXA_SITUATION_SEISMIC + 1,
};

// What a check kind generates.
enum class Check {
  None,
  Fundamental,      // 6.10: gamma_G G + gamma_P P + gamma_Q Q1 + gamma_Q psi0 Qi
  Fundamental610a,  // 6.10a: gamma_G G + gamma_Q psi0 Q (every variable action)
  Fundamental610b,  // 6.10b: xi gamma_G,sup G + gamma_Q Q1 + gamma_Q psi0 Qi
  Equilibrium,      // 6.10 with the EQU factors, the stabilising case of the permanent actions always
  Geotechnical,     // 6.10 with the GEO factors
  Accidental,       // 6.11b: G + P + Ad + psi1 Q1 + psi2 Qi
  AccidentalPsi2,   // 6.11b with psi2,1 for the leading action (e.g. fire)
  Seismic,          // 6.12b: G + P + AEd + psi2 Qi
  Characteristic,   // 6.14b: G + P + Q1 + psi0 Qi
  Frequent,         // 6.15b: G + P + psi1 Q1 + psi2 Qi
  QuasiPermanent,   // 6.16b: G + P + psi2 Qi
  OneVariable,      // DIN 18800 Grundkombination 1: gamma_F G + gamma_F Qi, one variable action at a time
  AllVariable,      // DIN 18800 Grundkombination 2: gamma_F G + gamma_F psi Q, every variable action
  AccidentalAll,    // DIN 18800 aussergewoehnliche Kombination: G + FA + psi Q, every variable action
  ServiceOne,       // DIN 18800 Gebrauchstauglichkeit with one variable action, gamma_F = 1
  ServiceAll,       // DIN 18800 Gebrauchstauglichkeit with every variable action and psi, gamma_F = 1
};

// One part of a check kind: what it generates, the design situation whose factors it takes, and the kind
// text of its combinations. A check kind has one or two parts.
struct CheckPart {
  Check check = Check::None;
  int situation = kPersistent;
  const char* text = "";
};

constexpr int kCheckKinds = 16;

struct CheckDef {
  std::array<CheckPart, 2> parts{};
};

struct CodeDef {
  const char* name;
  std::vector<GroupDef> groups;
  std::array<SituationFactors, kSituationCount> situations{};
  double xi = 0;  // reduction factor of 6.10b; 0 where the code does not use 6.10a/6.10b
  std::array<CheckDef, kCheckKinds> checks{};
};

// The six codes in the order of their numbers ("DIN 1055-100" first).
const std::vector<CodeDef>& Codes();
// The code of that name (exact); null for another name.
const CodeDef* FindCode(std::string_view name);

struct PsiValues {
  double psi0 = 0, psi1 = 0, psi2 = 0;
};
// The combination factors of a category, the library variables applied; zeros outside the lists.
PsiValues CategoryPsi(const CodeDef& code, int group, int category, double altitude, double psi2Crane);

}  // namespace pexa::detail
