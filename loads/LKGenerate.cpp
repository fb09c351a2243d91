// Generation of the load combinations by the load-combination library.
#include <algorithm>

#include "env/TranslatedText.h"
#include "loads/LKData.h"
#include "loads/LoadTexts.h"
#include "platform/pexa/pexa.h"

namespace {

constexpr int kAccidentalRule = -1;  // kind 1: checkSwitch2 with an accidental action, or checkSwitch3

// Per check kind 0 to 15 the switch passed (1 to 16 for checkSwitch1 to 16), kAccidentalRule, or 0: not passed.
const int kChecksDin[16] = {1, kAccidentalRule, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 16};
const int kChecks18800[16] = {1, kAccidentalRule, 4, 15, 15, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
const int kChecksSia[16] = {1, kAccidentalRule, 4, 5, 7, 8, 9, 10, 11, 12, 13, 14, 15, 15, 16, 0};
const int kChecksEc[16] = {1, kAccidentalRule, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 15, 15, 16, 0};

const int* ChecksOfCode(int code) {
  switch (code) {
    case 0: case 4: case 5: return kChecksDin;
    case 1: return kChecks18800;
    case 2: return kChecksSia;
    case 3: return kChecksEc;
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

bool CLKData::Generate() {
  if (skipGeneration) return false;

  CStringArray groups;
  GetGroupList(groups);
  PEXA_ClearLFEW(session);
  PEXA_SetNoGammaPsi(session, noGammaPsi ? TRUE : FALSE);

  const int libraryGroups = PEXA_GetNumOfLastGruppen(session);
  int handedCases = 0;
  int definedActions = 0;
  bool accidental = false;
  std::vector<CString> pseudoTexts(1);  // index: pseudo load-case number

  auto listedGroupIndex = [this](const LK_EinwType& action) {
    const int index = GetGroupLibraryIndex(action.indexGruppe);
    return index >= 0 ? index : action.indexGruppeHHHH;
  };

  if (modus == 3) {
    for (const LK_LastfallType& loadCase : lastfaelle) {
      if (loadCase.einw == 0) continue;
      PEXA_SetLastfall(session, loadCase.lf, loadCase.einw);
      ++handedCases;
    }
    for (LK_EinwType& action : einwirkungen) {
      if (action.einw <= 0 || action.indexGruppeHHHH < 0) continue;
      if (action.indexGruppeHHHH >= libraryGroups) action.indexGruppeHHHH = 0;
      const int group = action.indexGruppeHHHH;
      int categories = 0;
      if (PEXA_SetLastGruppe(session, PEXA_GetLastGruppe(session, group))) categories = PEXA_GetNumOfLastKat(session);
      if (action.indexKategorie < 0 || action.indexKategorie >= categories) action.indexKategorie = 0;
      PEXA_DefEinw(session, action.einw, group, action.indexKategorie, group == 0 ? (nachweisMitGammaInf ? 1 : 0) : 1);
      ++definedActions;
      action.lastfallMax = 0;
      action.lastfallMin = 0;
      action.indexGruppeHHHH = listedGroupIndex(action);
      if (group == 3) accidental = true;
    }
  } else {
    for (LK_EinwType& action : einwirkungen) {
      const bool permanent = action.indexGruppe == 0;
      action.lastfallMax = static_cast<int>(pseudoTexts.size());
      pseudoTexts.push_back(permanent ? "(" + action.lastfaelle + ")" : "(max " + action.lastfaelle + ")");
      PEXA_SetLastfall(session, action.lastfallMax, action.einw);
      ++handedCases;
      if (!permanent) {
        action.lastfallMin = static_cast<int>(pseudoTexts.size());
        pseudoTexts.push_back("(min " + action.lastfaelle + ")");
        PEXA_SetLastfall(session, action.lastfallMin, action.einw);
        ++handedCases;
      }
      action.indexGruppeHHHH = listedGroupIndex(action);
    }
    for (const LK_EinwType& action : einwirkungen) {
      if (action.einw <= 0 || action.indexGruppeHHHH < 0) continue;
      switch (action.indexGruppeHHHH) {
        case 0:
          // Defined under its own number: its pseudo load case names that number.
          PEXA_DefEinw(session, action.einw, 0, 0, nachweisMitGammaInf ? 1 : 0);
          break;
        case 1:
        case 2:
          PEXA_DefEinw(session, action.einw, 2, action.indexKategorie, 0);
          break;
        case 3:
          PEXA_DefEinw(session, action.einw, 3, action.indexKategorie, 0);
          accidental = true;
          break;
        default:
          continue;
      }
      ++definedActions;
    }
  }

  if (handedCases == 0) return false;
  if (definedActions == 0) {
    ShowLoadMessage(TranslateLoadText(kSectionLK, "Es ist keine Einwirkung definiert worden"));
    return false;
  }
  if (!CheckUniqueNumbers()) return false;

  const INT_PTR variables = std::min<INT_PTR>(libVarNames.GetSize(), static_cast<INT_PTR>(libVarValues.size()));
  for (INT_PTR i = 0; i < variables; ++i)
    PEXA_SetVariable(session, libVarNames[i], libVarValues[static_cast<size_t>(i)]);
  if (lknorm == 2) PEXA_SetVariable(session, "h", std::max(schneeHoehe, 1.0));
  if (lknorm >= 3 && lknorm <= 5) PEXA_SetVariable(session, "psi2_kran", psi2_kran);
  PEXA_SetVariable(session, "GInfFactor", GInfFactor);

  if (const int* checks = ChecksOfCode(lknorm)) {
    for (int kind = 0; kind < 16; ++kind) {
      if (checks[kind] == 0) continue;
      const bool on = checks[kind] == kAccidentalRule ? ((checkSwitch2 && accidental) || checkSwitch3)
                                                      : CheckSwitch(checks[kind]);
      PEXA_EnableNachweis(session, kind, on ? TRUE : FALSE);
    }
  }

  PEXA_Calc(session);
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

  for (LK_ResultType& result : results) {
    result.regelUser = modus == 3 ? result.regel : ReplacePseudoLoadCases(result.regel, pseudoTexts);
  }
  return true;
}
