// The stored form "lastUeberlagerung" of the load-combination data and its protocols.
#include <algorithm>
#include <string>

#include "loads/LKData.h"
#include "loads/LoadTexts.h"
#include "loads/LoadsOwner.h"
#include "platform/pexa/pexa.h"
#include "platform/win/fileapi.h"
#include "platform/win/winplat_files.h"

namespace {

const char* const kElement = "lastUeberlagerung";

struct GammaAttribute {
  const char* name;
  double CLKData::LK_SicherheitsbeiwerteType::*field;
};

using Factors = CLKData::LK_SicherheitsbeiwerteType;
const GammaAttribute kGammas[] = {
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

// The attributes of one "einwirkung"; false for an action number that stored data may not carry.
bool ReadAction(HQXELEM element, CLKData::LK_EinwType& action) {
  action.einw = QXDOM_GetInt(element, "einw");
  action.title = QXDOM_GetString(element, "title");
  action.lastfaelle = QXDOM_GetString(element, "lastfaelle");
  action.indexGruppe = QXDOM_GetInt(element, "indexGruppe");
  action.indexGruppeHHHH = QXDOM_GetInt(element, "indexGruppeHHHH");
  action.indexKategorie = QXDOM_GetInt(element, "indexKategorie");
  action.indexKLED = QXDOM_GetInt(element, "indexKLED");
  action.einwNichtAufteilen = QXDOM_GetInt(element, "einwNichtAufteilen") != 0;
  action.lastfallMax = QXDOM_GetInt(element, "lastfallMax");
  action.lastfallMin = QXDOM_GetInt(element, "lastfallMin");
  action.alternativgruppe = QXDOM_GetInt(element, "alternativgruppe");
  action.desc = QXDOM_GetString(element, "desc");
  action.readonly = QXDOM_GetInt(element, "readonly") != 0;
  action.maxmin = QXDOM_GetInt(element, "maxmin");
  action.indexLuda = QXDOM_GetInt(element, "indexLuda");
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

void WriteAction(HQXELEM element, const CLKData::LK_EinwType& action) {
  QXDOM_SetInt(element, "einw", action.einw);
  QXDOM_SetString(element, "title", action.title);
  QXDOM_SetString(element, "lastfaelle", action.lastfaelle);
  QXDOM_SetInt(element, "indexGruppe", action.indexGruppe);
  QXDOM_SetInt(element, "indexGruppeHHHH", action.indexGruppeHHHH);
  QXDOM_SetInt(element, "indexKategorie", action.indexKategorie);
  QXDOM_SetInt(element, "indexKLED", action.indexKLED);
  QXDOM_SetInt(element, "einwNichtAufteilen", action.einwNichtAufteilen ? 1 : 0);
  QXDOM_SetInt(element, "lastfallMax", action.lastfallMax);
  QXDOM_SetInt(element, "lastfallMin", action.lastfallMin);
  QXDOM_SetInt(element, "alternativgruppe", action.alternativgruppe);
  QXDOM_SetString(element, "desc", action.desc);
  QXDOM_SetInt(element, "readonly", action.readonly ? 1 : 0);
  QXDOM_SetInt(element, "maxmin", action.maxmin);
  QXDOM_SetInt(element, "indexLuda", action.indexLuda);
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
      LK_SicherheitsbeiwerteType::LK_KombinatationsbeiwerteType entry;
      entry.name = QXDOM_GetString(set, "name");
      entry.psi0 = QXDOM_GetDouble(set, "psi0");
      entry.psi1 = QXDOM_GetDouble(set, "psi1");
      entry.psi2 = QXDOM_GetDouble(set, "psi2");
      sicherheitsbeiwerte.kombinationsbeiwerte.push_back(entry);
    }
    for (const GammaAttribute& gamma : kGammas) sicherheitsbeiwerte.*gamma.field = QXDOM_GetDouble(factors, gamma.name);
  }

  lastfaelle.clear();
  if (HQXELEM cases = QXDOM_FindFirstChild(element, "lastfaelle")) {
    for (HQXELEM entry = QXDOM_FindFirstChild(cases, "lastfall"); entry; entry = QXDOM_FindNextChild(entry, "lastfall")) {
      LK_LastfallType loadCase;
      loadCase.lf = QXDOM_GetInt(entry, "lf");
      loadCase.einw = QXDOM_GetInt(entry, "einw");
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
      result.art = QXDOM_GetString(entry, "art");
      result.regel = QXDOM_GetString(entry, "regel");
      result.regelUser = QXDOM_GetString(entry, "regelUser");
      result.desc = QXDOM_GetString(entry, "desc");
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

  if (lknorm == 2) PEXA_SetVariable(session, "h", std::max(schneeHoehe, 1.0));
  if (lknorm >= 3 && lknorm <= 5) PEXA_SetVariable(session, "psi2_kran", psi2_kran);

  CStringArray titles;
  BuildTitles(titles);
  for (size_t i = 0; i < einwirkungen.size() && static_cast<INT_PTR>(i) < titles.GetSize(); ++i)
    einwirkungen[i].title = titles[static_cast<INT_PTR>(i)];

  LoadDefaultFactors();
  HQXELEM factors = QXDOM_AddChildElement(element, "sicherheitsbeiwerte");
  for (const GammaAttribute& gamma : kGammas) QXDOM_SetDouble(factors, gamma.name, sicherheitsbeiwerte.*gamma.field);
  for (const auto& entry : sicherheitsbeiwerte.kombinationsbeiwerte) {
    HQXELEM set = QXDOM_AddChildElement(factors, "kombinationsbeiwerte");
    QXDOM_SetString(set, "name", entry.name);
    QXDOM_SetDouble(set, "psi0", entry.psi0);
    QXDOM_SetDouble(set, "psi1", entry.psi1);
    QXDOM_SetDouble(set, "psi2", entry.psi2);
  }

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
    HQXELEM entry = QXDOM_AddChildElement(cases, "lastfall");
    QXDOM_SetInt(entry, "lf", loadCase.lf);
    QXDOM_SetInt(entry, "einw", loadCase.einw);
  }

  if (!einwirkungen.empty()) {
    HQXELEM actions = QXDOM_AddChildElement(element, "einwirkungen");
    for (LK_EinwType& action : einwirkungen) {
      if (action.einw <= 0) continue;
      if (action.alternativgruppe <= 0) action.alternativgruppe = 0;
      WriteAction(QXDOM_AddChildElement(actions, "einwirkung"), action);
    }
  }

  if (!results.empty()) {
    HQXELEM combinations = QXDOM_AddChildElement(element, "results");
    for (const LK_ResultType& result : results) {
      HQXELEM entry = QXDOM_AddChildElement(combinations, "result");
      QXDOM_SetString(entry, "art", result.art);
      QXDOM_SetString(entry, "regel", result.regel);
      QXDOM_SetString(entry, "regelUser", result.regelUser);
      if (!result.desc.IsEmpty()) QXDOM_SetString(entry, "desc", result.desc);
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
    QXDOM_StoreFileInAttr(files, attribute, file.c_str(), 1);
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
