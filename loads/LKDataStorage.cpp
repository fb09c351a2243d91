// The stored form "lastUeberlagerung" of the load-combination data and its protocols.
#include <string>
#include <utility>

#include "loads/LKData.h"
#include "loads/LoadTexts.h"
#include "loads/LoadsOwner.h"
#include "platform/pexa/pexa.h"
#include "platform/qxdom/QxFields.h"
#include "platform/win/fileapi.h"
#include "platform/win/winplat_files.h"

namespace {

const char* const kElement = "lastUeberlagerung";

using Factors = CLKData::LK_SicherheitsbeiwerteType;
const QxField<Factors> kGammas[] = {
    {"gamma_g_guenstig", &Factors::gamma_g_guenstig}, {"gamma_g_unguenstig", &Factors::gamma_g_unguenstig},
    {"gamma_q_guenstig", &Factors::gamma_q_guenstig}, {"gamma_q_unguenstig", &Factors::gamma_q_unguenstig},
    {"gamma_g_sup", &Factors::gamma_g_sup},           {"gamma_g_inf", &Factors::gamma_g_inf},
    {"gamma_a", &Factors::gamma_a},                   {"gamma_g_stb1", &Factors::gamma_g_stb1},
    {"gamma_g_stb2", &Factors::gamma_g_stb2},         {"gamma_g_stb3", &Factors::gamma_g_stb3},
    {"gamma_g_dst1", &Factors::gamma_g_dst1},         {"gamma_g_dst2", &Factors::gamma_g_dst2},
    {"gamma_g_dst3", &Factors::gamma_g_dst3},         {"gamma_q_dst1", &Factors::gamma_q_dst1},
    {"gamma_q_dst2", &Factors::gamma_q_dst2},         {"gamma_q_dst3", &Factors::gamma_q_dst3},
    {"gamma_g_1", &Factors::gamma_g_1},               {"gamma_g_2", &Factors::gamma_g_2},
    {"gamma_g_3", &Factors::gamma_g_3},               {"gamma_q_1", &Factors::gamma_q_1},
    {"gamma_q_2", &Factors::gamma_q_2},               {"gamma_q_3", &Factors::gamma_q_3},
    {"gamma_e0g_1", &Factors::gamma_e0g_1},           {"gamma_e0g_2", &Factors::gamma_e0g_2},
    {"gamma_e0g_3", &Factors::gamma_e0g_3}};

using CombinationFactors = Factors::LK_KombinatationsbeiwerteType;
const QxField<CombinationFactors> kCombinationFactors[] = {{"name", &CombinationFactors::name},
                                                           {"psi0", &CombinationFactors::psi0},
                                                           {"psi1", &CombinationFactors::psi1},
                                                           {"psi2", &CombinationFactors::psi2}};

using Action = CLKData::LK_EinwType;
const QxField<Action> kActionFields[] = {{"einw", &Action::einw},
                                         {"title", &Action::title},
                                         {"lastfaelle", &Action::lastfaelle},
                                         {"indexGruppe", &Action::indexGruppe},
                                         {"indexGruppeHHHH", &Action::indexGruppeHHHH},
                                         {"indexKategorie", &Action::indexKategorie},
                                         {"indexKLED", &Action::indexKLED},
                                         {"einwNichtAufteilen", &Action::einwNichtAufteilen},
                                         {"lastfallMax", &Action::lastfallMax},
                                         {"lastfallMin", &Action::lastfallMin},
                                         {"alternativgruppe", &Action::alternativgruppe},
                                         {"desc", &Action::desc},
                                         {"readonly", &Action::readonly},
                                         {"maxmin", &Action::maxmin},
                                         {"indexLuda", &Action::indexLuda}};

using LoadCase = CLKData::LK_LastfallType;
const QxField<LoadCase> kLoadCaseFields[] = {{"lf", &LoadCase::lf}, {"einw", &LoadCase::einw}};

// A combination's "desc" is written only when it has one.
using Combination = CLKData::LK_ResultType;
const QxField<Combination> kCombinationFields[] = {
    {"art", &Combination::art}, {"regel", &Combination::regel}, {"regelUser", &Combination::regelUser}};
const QxField<Combination> kCombinationDesc[] = {{"desc", &Combination::desc}};

// The attributes of one "einwirkung"; false for an action number that stored data may not carry.
bool ReadAction(HQXELEM element, CLKData::LK_EinwType& action) {
  QXDOM_ReadFields(element, action, kActionFields);
  if (action.alternativgruppe < 0 || action.alternativgruppe > kMaxAlternativeGroup) action.alternativgruppe = 0;
  if (action.indexGruppeHHHH == 0 && action.indexGruppe > 0) action.indexGruppeHHHH = action.indexGruppe;
  return action.einw <= kMaxActionNumber;
}

void ClearPermanentOnlyFields(CLKData::LK_EinwType& action) {
  if (action.indexGruppeHHHH != 0) return;
  action.alternativgruppe = 0;
  action.einwNichtAufteilen = false;
  action.indexKLED = 0;
  action.indexKategorie = 0;
}

}  // namespace

void CLKData::ConvertOldAction(LK_EinwType& action) const {
  int& group = action.indexGruppeHHHH;
  if (group <= 0)
    group = 0;
  else if (group <= 5)
    group = 1;
  else if (group <= 12)
    group = 2;
  else if (group == 13)
    group = 3;
  else if (group == 14)
    group = 4;

  if (mitAlternativLasten) {
    action.indexGruppe = group;
  } else if (group == 0 || group == 1) {
    action.indexGruppe = group;
  } else if (group == 3 || group == 4) {
    action.indexGruppe = group - 1;
  } else if (group == 2) {
    ShowLoadMessage("Beim Konvertieren der Einwirkungen ist ein Fehler mit einer alternativen Einwirkung aufgetreten");
  }

  if (lknorm == 1) {
    action.indexKategorie = 0;
  } else {
    static const int kOldCategories[10] = {0, 0, 1, 2, 6, 7, 8, 9, 10, 11};
    if (action.indexKategorie >= 1 && action.indexKategorie <= 9)
      action.indexKategorie = kOldCategories[action.indexKategorie];
    if (group == 4) action.indexKategorie = 0;
  }
}

void CLKData::ReadData(HQXELEM parent) {
  if (!parent) return;
  lknorm = 1;
  HQXELEM element = QXDOM_FindFirstChild(parent, kElement);
  if (!element) return;

  modus = QXDOM_GetInt(element, "modus");
  lknorm = QXDOM_GetIntWithDefault(element, "lknorm", 0, 0);
  version = QXDOM_GetIntWithDefault(element, "version", 0, 0);
  nachweisMitGammaInf = QXDOM_GetIntWithDefault(element, "nachweisMitGammaInf", 1, 1) != 0;
  mitAlternativLasten = QXDOM_GetIntWithDefault(element, "mitAlternativLasten", mitAlternativLasten ? 1 : 0, 1) != 0;
  mitAlternativGruppen =
      QXDOM_GetIntWithDefault(element, "mitAlternativGruppen", mitAlternativGruppen ? 1 : 0, 1) != 0;
  schneeHoehe = QXDOM_GetDouble(element, "schneeHoehe");
  psi2_kran = 0.77;
  GInfFactor = QXDOM_GetDoubleWithDefault(element, "GInfFactor", 1.0, 1);

  if (HQXELEM factors = QXDOM_FindFirstChild(element, "sicherheitsbeiwerte")) {
    sicherheitsbeiwerte.kombinationsbeiwerte.clear();
    for (HQXELEM set = QXDOM_FindFirstChild(factors, "kombinationsbeiwerte"); set;
         set = QXDOM_FindNextChild(set, "kombinationsbeiwerte")) {
      CombinationFactors entry;
      QXDOM_ReadFields(set, entry, kCombinationFactors);
      sicherheitsbeiwerte.kombinationsbeiwerte.push_back(entry);
    }
    QXDOM_ReadFields(factors, sicherheitsbeiwerte, kGammas);
  }

  lastfaelle.clear();
  if (HQXELEM cases = QXDOM_FindFirstChild(element, "lastfaelle")) {
    for (HQXELEM entry = QXDOM_FindFirstChild(cases, "lastfall"); entry; entry = QXDOM_FindNextChild(entry, "lastfall")) {
      LK_LastfallType loadCase;
      QXDOM_ReadFields(entry, loadCase, kLoadCaseFields);
      // Action numbers size the text table: numbers outside it are dropped.
      if (loadCase.einw < 0 || loadCase.einw > kMaxActionNumber) continue;
      lastfaelle.push_back(loadCase);
    }
  }

  einwirkungen.clear();
  if (HQXELEM actions = QXDOM_FindFirstChild(element, "einwirkungen")) {
    for (HQXELEM entry = QXDOM_FindFirstChild(actions, "einwirkung"); entry;
         entry = QXDOM_FindNextChild(entry, "einwirkung")) {
      LK_EinwType action;
      if (!ReadAction(entry, action)) continue;
      if (version < 1) ConvertOldAction(action);
      ClearPermanentOnlyFields(action);
      einwirkungen.push_back(action);
    }
  }
  if (einwirkungen.empty()) CreateDefaultEinwirkungen();

  results.clear();
  if (HQXELEM combinations = QXDOM_FindFirstChild(element, "results")) {
    for (HQXELEM entry = QXDOM_FindFirstChild(combinations, "result"); entry;
         entry = QXDOM_FindNextChild(entry, "result")) {
      LK_ResultType result;
      QXDOM_ReadFields(entry, result, kCombinationFields);
      QXDOM_ReadFields(entry, result, kCombinationDesc);
      results.push_back(result);
    }
  }
}

void CLKData::ReadEinwirkungen(HQXELEM parent, std::vector<LK_EinwType>& actions) {
  actions.clear();
  HQXELEM element = parent ? QXDOM_FindFirstChild(parent, kElement) : nullptr;
  HQXELEM list = element ? QXDOM_FindFirstChild(element, "einwirkungen") : nullptr;
  if (!list) return;
  for (HQXELEM entry = QXDOM_FindFirstChild(list, "einwirkung"); entry; entry = QXDOM_FindNextChild(entry, "einwirkung")) {
    LK_EinwType action;
    if (!ReadAction(entry, action)) continue;
    ClearPermanentOnlyFields(action);
    actions.push_back(action);
  }
}

void CLKData::WriteData(HQXELEM parent) {
  if (!parent || !normSet) return;
  QXDOM_DeleteAllElements(parent, kElement);
  HQXELEM element = QXDOM_AddChildElement(parent, kElement);
  QXDOM_SetInt(element, "modus", modus);
  QXDOM_SetInt(element, "lknorm", lknorm);
  QXDOM_SetInt(element, "version", 2);
  QXDOM_SetInt(element, "nachweisMitGammaInf", nachweisMitGammaInf ? 1 : 0);
  QXDOM_SetInt(element, "mitAlternativLasten", mitAlternativLasten ? 1 : 0);
  QXDOM_SetInt(element, "mitAlternativGruppen", mitAlternativGruppen ? 1 : 0);
  QXDOM_SetDouble(element, "schneeHoehe", schneeHoehe);
  QXDOM_SetDouble(element, "psi2_kran", psi2_kran);
  QXDOM_SetDouble(element, "GInfFactor", GInfFactor);

  SetCodeVariables();

  CStringArray titles;
  BuildTitles(titles);
  for (size_t i = 0; i < einwirkungen.size() && static_cast<INT_PTR>(i) < titles.GetSize(); ++i)
    einwirkungen[i].title = titles[static_cast<INT_PTR>(i)];

  LoadDefaultFactors();
  HQXELEM factors = QXDOM_AddChildElement(element, "sicherheitsbeiwerte");
  QXDOM_WriteFields(factors, std::as_const(sicherheitsbeiwerte), kGammas);
  for (const auto& entry : sicherheitsbeiwerte.kombinationsbeiwerte)
    QXDOM_WriteFields(QXDOM_AddChildElement(factors, "kombinationsbeiwerte"), entry, kCombinationFactors);

  CStringArray groups;
  GetGroupList(groups);
  for (LK_EinwType& action : einwirkungen) {
    CString group, category;
    if (action.indexGruppe >= 0 && action.indexGruppe < groups.GetSize()) group = groups[action.indexGruppe];
    if (!group.IsEmpty() && action.indexKategorie >= 0 && modus != 1) {
      CStringArray categories;
      GetCategoryList(group, categories);
      if (action.indexKategorie < categories.GetSize()) category = categories[action.indexKategorie];
    }
    if (category.IsEmpty()) {
      if (action.indexGruppeHHHH == 0 || action.indexGruppeHHHH == 4)
        category = "ständig";
      else if (action.indexGruppeHHHH == 1 || action.indexGruppeHHHH == 2)
        category = "veränderlich";
      else if (action.indexGruppeHHHH == 3)
        category = "außergewöhnlich";
    }
    if (category.IsEmpty())
      action.desc.Format("%d", action.einw);
    else
      action.desc.Format("%d: %s", action.einw, static_cast<LPCTSTR>(category));
  }

  HQXELEM cases = nullptr;
  for (const LK_LastfallType& loadCase : lastfaelle) {
    if (loadCase.lf <= 0 || loadCase.einw <= 0) continue;
    if (!cases) cases = QXDOM_AddChildElement(element, "lastfaelle");
    QXDOM_WriteFields(QXDOM_AddChildElement(cases, "lastfall"), loadCase, kLoadCaseFields);
  }

  if (!einwirkungen.empty()) {
    HQXELEM actions = QXDOM_AddChildElement(element, "einwirkungen");
    for (LK_EinwType& action : einwirkungen) {
      if (action.einw <= 0) continue;
      if (action.alternativgruppe <= 0) action.alternativgruppe = 0;
      QXDOM_WriteFields(QXDOM_AddChildElement(actions, "einwirkung"), std::as_const(action), kActionFields);
    }
  }

  if (!results.empty()) {
    HQXELEM combinations = QXDOM_AddChildElement(element, "results");
    for (const LK_ResultType& result : results) {
      HQXELEM entry = QXDOM_AddChildElement(combinations, "result");
      QXDOM_WriteFields(entry, result, kCombinationFields);
      if (!result.desc.IsEmpty()) QXDOM_WriteFields(entry, result, kCombinationDesc);
    }
  }
}

void CLKData::StoreProtocol(HQXELEM root, int gammaPsi, int rules, const CString& fileName, LPCTSTR attribute) {
  // The library writes into a private temporary file named after the protocol, which is deleted after use.
  CString prefix = fileName, extension;
  const int dot = prefix.ReverseFind('.');
  if (dot > 0) {
    extension = prefix.Mid(dot);
    prefix = prefix.Left(dot);
  }
  const std::string file = winplat::MakePrivateTempFile(prefix + "_", extension.IsEmpty() ? nullptr : extension.GetString());
  if (file.empty()) return;
  if (PEXA_Protokoll(session, gammaPsi, rules, file.c_str())) {
    HQXELEM files = QXDOM_FindFirstChild(root, "rtfFiles");
    if (!files) files = QXDOM_AddChildElement(root, "rtfFiles");
    QXDOM_StoreFileInAttr(files, attribute, file.c_str(), 1, winplat::FileKind::kPrintable);
  }
  ::DeleteFile(file.c_str());
}

void CLKData::WriteProtocols() {
  if (!normSet || !owner) return;
  HQXELEM root = QXDOM_GetRootElement(owner->GetPositionDoc());
  if (!root) return;
  if (protocolGammaPsi) StoreProtocol(root, 1, 0, gammaPsiFile, "lastueberlagerung_gammaPsi");
  if (protocolKombRegeln) {
    if (userRules) {
      PEXA_SetNumOfKombi(session, static_cast<int>(results.size()));
      for (size_t i = 0; i < results.size(); ++i) {
        PEXA_SetKombiStr(session, static_cast<int>(i), results[i].regel);
        PEXA_SetKombiTypStr(session, static_cast<int>(i), results[i].art);
      }
    }
    StoreProtocol(root, 0, 1, kombRegelnFile, "lastueberlagerung_kombRegeln");
  }
}
