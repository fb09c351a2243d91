// Generation of the load combinations by the load-combination library.
#include <algorithm>

#include "env/TranslatedText.h"
#include "loads/LKData.h"
#include "loads/LoadTexts.h"
#include "platform/pexa/pexa.h"

namespace {

constexpr int kCheckKinds = 16;
constexpr int kNotPassed = 0;
constexpr int kAccidentalRule = -1;  // kind 1: checkSwitch2 with an accidental action, or checkSwitch3

// Per check kind the switch passed (1 to 16 for checkSwitch1 to 16), kAccidentalRule or kNotPassed.
const int kChecksDin[kCheckKinds] = {1, kAccidentalRule, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 16};
const int kChecks18800[kCheckKinds] = {1, kAccidentalRule, 4, 15, 15, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const int kChecksSia[kCheckKinds] = {1, kAccidentalRule, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 16, 0};
const int kChecksEc[kCheckKinds] = {1, kAccidentalRule, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 15, 16, 0};

const int* ChecksOfCode(int code) {
  switch (code) {
    case CLKData::kDin1055:
    case CLKData::kEcNad:
    case CLKData::kEcNaf: return kChecksDin;
    case CLKData::kDin18800: return kChecks18800;
    case CLKData::kSia260: return kChecksSia;
    case CLKData::kEc: return kChecksEc;
    default: return nullptr;
  }
}

// Every "(n)" of a rule with a pseudo load-case number n is replaced by its text, in one pass, so that a text
// put in is never replaced again.
CString ReplacePseudoLoadCases(const CString& rule, const std::vector<CString>& texts) {
  CString out;
  const int length = rule.GetLength();
  for (int i = 0; i < length;) {
    if (rule[i] == '(' && i + 1 < length && rule[i + 1] != '0') {
      int j = i + 1;
      long long n = 0;
      while (j < length && rule[j] >= '0' && rule[j] <= '9' && n < 1000000000) n = n * 10 + (rule[j++] - '0');
      if (j > i + 1 && j < length && rule[j] == ')' && n >= 1 && n < static_cast<long long>(texts.size())) {
        out += texts[static_cast<size_t>(n)];
        i = j + 1;
        continue;
      }
    }
    out += rule[i++];
  }
  return out;
}

}  // namespace

// What Generate has handed to the library: the number of load cases and of actions, whether one of them is
// accidental, and in the pseudo modes the text of each pseudo load case (by its number, from 1).
struct CLKData::Handed {
  int loadCases = 0;
  int actions = 0;
  bool accidental = false;
  std::vector<CString> pseudoTexts = std::vector<CString>(1);
};

bool CLKData::Generate() {
  if (skipGeneration) return false;
  CStringArray groups;
  GetGroupList(groups);  // the listed groups, which LibraryGroupOf maps
  PEXA_ClearLFEW(session);
  PEXA_SetNoGammaPsi(session, noGammaPsi ? TRUE : FALSE);
  Handed handed;
  if (modus == kModeLoadCases)
    HandOverLoadCases(handed);
  else
    HandOverPseudoLoadCases(handed);
  if (!CanCombine(handed)) return false;
  SetLibraryVariables();
  EnableChecks(handed.accidental);
  PEXA_Calc(session);
  TakeCombinations();
  SetUserRules(handed);
  return true;
}

int CLKData::LibraryGroupOf(const LK_EinwType& action) const {
  const int index = GetGroupLibraryIndex(action.indexGruppe);
  return index >= 0 ? index : action.indexGruppeHHHH;
}

// The load cases with their actions, then the actions in their library groups; an unknown group counts as
// permanent, an unknown category as the first.
void CLKData::HandOverLoadCases(Handed& handed) {
  const int libraryGroups = PEXA_GetNumOfLastGruppen(session);
  for (const LK_LastfallType& loadCase : lastfaelle) {
    if (loadCase.einw == 0) continue;
    PEXA_SetLastfall(session, loadCase.lf, loadCase.einw);
    ++handed.loadCases;
  }
  for (LK_EinwType& action : einwirkungen) {
    if (action.einw <= 0 || action.indexGruppeHHHH < 0) continue;
    if (action.indexGruppeHHHH >= libraryGroups) action.indexGruppeHHHH = kGroupPermanent;
    const int group = action.indexGruppeHHHH;
    int categories = 0;
    if (PEXA_SetLastGruppe(session, PEXA_GetLastGruppe(session, group))) categories = PEXA_GetNumOfLastKat(session);
    if (action.indexKategorie < 0 || action.indexKategorie >= categories) action.indexKategorie = 0;
    // The option: the favourable case of a permanent action too.
    const bool favourableToo = group == kGroupPermanent ? nachweisMitGammaInf : true;
    PEXA_DefEinw(session, action.einw, group, action.indexKategorie, favourableToo ? 1 : 0);
    ++handed.actions;
    action.lastfallMax = 0;
    action.lastfallMin = 0;
    action.indexGruppeHHHH = LibraryGroupOf(action);
    if (group == kGroupAccidental) handed.accidental = true;
  }
}

// Pseudo load cases numbered in action order: one for a permanent action, a maximum and a minimum one for
// every other. Then the actions: variable ones as alternatives (their two load cases exclude each other);
// other groups are not passed.
void CLKData::HandOverPseudoLoadCases(Handed& handed) {
  std::vector<CString>& texts = handed.pseudoTexts;
  for (LK_EinwType& action : einwirkungen) {
    const bool permanent = action.indexGruppe == kGroupPermanent;
    action.lastfallMax = static_cast<int>(texts.size());
    texts.push_back(permanent ? "(" + action.lastfaelle + ")" : "(max " + action.lastfaelle + ")");
    PEXA_SetLastfall(session, action.lastfallMax, action.einw);
    ++handed.loadCases;
    if (!permanent) {
      action.lastfallMin = static_cast<int>(texts.size());
      texts.push_back("(min " + action.lastfaelle + ")");
      PEXA_SetLastfall(session, action.lastfallMin, action.einw);
      ++handed.loadCases;
    }
    action.indexGruppeHHHH = LibraryGroupOf(action);
  }
  for (const LK_EinwType& action : einwirkungen) {
    if (action.einw <= 0 || action.indexGruppeHHHH < 0) continue;
    switch (action.indexGruppeHHHH) {
      case kGroupPermanent:
        // Defined under its own number: its pseudo load case names that number.
        PEXA_DefEinw(session, action.einw, kGroupPermanent, 0, nachweisMitGammaInf ? 1 : 0);
        break;
      case kGroupVariable:
      case kGroupAlternative:
        PEXA_DefEinw(session, action.einw, kGroupAlternative, action.indexKategorie, 0);
        break;
      case kGroupAccidental:
        PEXA_DefEinw(session, action.einw, kGroupAccidental, action.indexKategorie, 0);
        handed.accidental = true;
        break;
      default:
        continue;
    }
    ++handed.actions;
  }
}

// Load cases and actions to combine, each action number once.
bool CLKData::CanCombine(const Handed& handed) const {
  if (handed.loadCases == 0) return false;
  if (handed.actions == 0) {
    ShowLoadMessage(TranslateLoadText(kSectionLK, "Es ist keine Einwirkung definiert worden"));
    return false;
  }
  return CheckUniqueNumbers();
}

// The further variables in pairs, the design code's own, then "GInfFactor".
void CLKData::SetLibraryVariables() {
  const INT_PTR variables = std::min<INT_PTR>(libVarNames.GetSize(), static_cast<INT_PTR>(libVarValues.size()));
  for (INT_PTR i = 0; i < variables; ++i)
    PEXA_SetVariable(session, libVarNames[i], libVarValues[static_cast<size_t>(i)]);
  SetCodeVariables();
  PEXA_SetVariable(session, "GInfFactor", GInfFactor);
}

// The design code's check kinds with the flags of their switches.
void CLKData::EnableChecks(bool accidental) {
  const int* checks = ChecksOfCode(lknorm);
  if (!checks) return;
  for (int kind = 0; kind < kCheckKinds; ++kind) {
    if (checks[kind] == kNotPassed) continue;
    const bool on =
        checks[kind] == kAccidentalRule ? ((checkSwitch2 && accidental) || checkSwitch3) : CheckSwitch(checks[kind]);
    PEXA_EnableNachweis(session, kind, on ? TRUE : FALSE);
  }
}

// The generated combinations: kind, rule and, when asked for, the factors of the load cases.
void CLKData::TakeCombinations() {
  results.clear();
  const int combinations = std::max(0, PEXA_GetNumOfKombi(session));
  results.resize(static_cast<size_t>(combinations));
  for (int i = 0; i < combinations; ++i) {
    LK_ResultType& result = results[static_cast<size_t>(i)];
    result.art = PEXA_GetKombiTypStr(session, i);
    result.regel = PEXA_GetKombiStr(session, i);
    result.regelUser = result.regel;
    if (readFactors) {
      result.factors.assign(static_cast<size_t>(std::max(0, PEXA_GetNumOfFaktoren(session))), 0.0);
      if (!result.factors.empty()) PEXA_GetKombi(session, i, result.factors.data());
    }
  }
}

// The rules as users read them: in the pseudo modes, each pseudo load case as the text of its load cases.
void CLKData::SetUserRules(const Handed& handed) {
  for (LK_ResultType& result : results)
    result.regelUser =
        modus == kModeLoadCases ? result.regel : ReplacePseudoLoadCases(result.regel, handed.pseudoTexts);
}
