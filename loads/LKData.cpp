#include "loads/LKData.h"

#include <algorithm>
#include <array>

#include "env/TranslatedText.h"
#include "loads/LoadTexts.h"
#include "platform/pexa/pexa.h"

namespace {

const char* const kNormNames[6] = {"DIN 1055-100", "DIN 18800", "SIA 260:2003", "EC", "EC_NAD", "EC_NAF"};

// Category re-coding between the numbering of codes 0, 4, 5 and that of code 3.
const int kDinToEc[12] = {1, 3, 4, 5, 6, 7, 8, 11, 10, 12, 15, 16};
const int kEcToDin[17] = {0, 0, 1, 1, 2, 3, 4, 5, 6, 8, 8, 7, 9, 11, 11, 10, 11};

bool SharesDinNumbering(int code) { return code == 0 || code == 4 || code == 5; }

}  // namespace

const std::array<bool CLKData::*, 16> CLKData::kCheckSwitches = {
    &CLKData::checkSwitch1,  &CLKData::checkSwitch2,  &CLKData::checkSwitch3,  &CLKData::checkSwitch4,
    &CLKData::checkSwitch5,  &CLKData::checkSwitch6,  &CLKData::checkSwitch7,  &CLKData::checkSwitch8,
    &CLKData::checkSwitch9,  &CLKData::checkSwitch10, &CLKData::checkSwitch11, &CLKData::checkSwitch12,
    &CLKData::checkSwitch13, &CLKData::checkSwitch14, &CLKData::checkSwitch15, &CLKData::checkSwitch16};

CLKData::CLKData() : session(PEXA_StartSession()) {}

CLKData::CLKData(const CLKData& other) : session(PEXA_StartSession()) { CopyData(other); }

CLKData& CLKData::operator=(const CLKData& other) {
  if (this != &other) CopyData(other);
  return *this;
}

CLKData::~CLKData() { PEXA_CloseSession(session); }

void CLKData::CopyData(const CLKData& other) {
  const int own = session;
  libVarNames.RemoveAll();
  libVarNames.Append(other.libVarNames);
  libVarValues = other.libVarValues;
  owner = other.owner;
  lknorm = other.lknorm;
  modus = other.modus;
  version = other.version;
  normSet = other.normSet;
  removeEmptyEinwirkungen = other.removeEmptyEinwirkungen;
  mitAlternativLasten = other.mitAlternativLasten;
  mitAlternativGruppen = other.mitAlternativGruppen;
  showGroupType5 = other.showGroupType5;
  showGroupType6 = other.showGroupType6;
  userRules = other.userRules;
  protocolGammaPsi = other.protocolGammaPsi;
  protocolKombRegeln = other.protocolKombRegeln;
  nachweisMitGammaInf = other.nachweisMitGammaInf;
  skipGeneration = other.skipGeneration;
  for (bool CLKData::*checkSwitch : kCheckSwitches) this->*checkSwitch = other.*checkSwitch;
  noGammaPsi = other.noGammaPsi;
  readFactors = other.readFactors;
  gammaPsiFile = other.gammaPsiFile;
  kombRegelnFile = other.kombRegelnFile;
  schneeHoehe = other.schneeHoehe;
  psi2_kran = other.psi2_kran;
  GInfFactor = other.GInfFactor;
  lastfallTexts.RemoveAll();
  lastfallTexts.Append(other.lastfallTexts);
  groupIndexMap = other.groupIndexMap;
  lastfaelle = other.lastfaelle;
  einwirkungen = other.einwirkungen;
  results = other.results;
  sicherheitsbeiwerte = other.sicherheitsbeiwerte;
  session = own;
}

bool CLKData::CheckSwitch(int i) const { return i >= 1 && i <= 16 && this->*kCheckSwitches[i - 1]; }

CString CLKData::GetNormName(int code) {
  if (code < 0 || code > 5) return CString();
  return kNormNames[code];
}

void CLKData::SetNorm(int code) {
  const int old = lknorm;
  lknorm = code;
  if (SharesDinNumbering(old) && code == 3) {
    for (LK_EinwType& action : einwirkungen) {
      if ((action.indexGruppe == 1 || action.indexGruppe == 2) && action.indexKategorie >= 0 &&
          action.indexKategorie <= 11)
        action.indexKategorie = kDinToEc[action.indexKategorie];
    }
  } else if (old == 3 && SharesDinNumbering(code)) {
    for (LK_EinwType& action : einwirkungen) {
      if ((action.indexGruppe == 1 || action.indexGruppe == 2) && action.indexKategorie >= 0 &&
          action.indexKategorie <= 16)
        action.indexKategorie = kEcToDin[action.indexKategorie];
    }
  }
  normSet = true;
  if (code >= 0 && code <= 5) PEXA_SetNorm(session, kNormNames[code]);
}

void CLKData::ChangeNorm(int code) {
  if (code == lknorm) return;
  SetNorm(code);
  for (LK_EinwType& action : einwirkungen) {
    if (code == 3 || code == 4) action.indexKLED = DefaultKLED(action.indexGruppeHHHH, action.indexKategorie);
    if (code == 7) action.indexKategorie = 0;
  }
  results.clear();
}

void CLKData::SetCodeVariables() {
  if (lknorm == kSia260) PEXA_SetVariable(session, "h", std::max(schneeHoehe, 1.0));
  if (lknorm >= kEc && lknorm <= kEcNaf) PEXA_SetVariable(session, "psi2_kran", psi2_kran);
}

void CLKData::SetModus(int mode) {
  if (mode < 1 || mode > 3)
    ShowLoadMessage(TranslateLoadText(kSectionLK, "CLKData::SetModus unzulässiger Modus vorgegeben"));
  modus = mode;
}

void CLKData::GetGroupList(CStringArray& names) {
  names.RemoveAll();
  groupIndexMap.clear();
  const int count = PEXA_GetNumOfLastGruppen(session);
  for (int i = 0; i < count; ++i) {
    const CString name = PEXA_GetLastGruppe(session, i);
    const int type = PEXA_GetLastGruppeType(session, i);
    if (type == 2 && !mitAlternativLasten) continue;
    if (type == 5 && !showGroupType5) continue;
    if (type == 6 && !showGroupType6) continue;
    if (modus == 1 && type >= 2 && type <= 4) continue;
    if (name.IsEmpty()) continue;
    names.Add(name);
    groupIndexMap.push_back(i);
  }
}

void CLKData::GetCategoryList(LPCTSTR groupName, CStringArray& names) {
  names.RemoveAll();
  PEXA_SetLastGruppe(session, groupName);
  const int count = PEXA_GetNumOfLastKat(session);
  for (int i = 0; i < count; ++i) names.Add(PEXA_GetLastKat(session, i));
}

void CLKData::GetKLEDNames(CStringArray& names) {
  names.RemoveAll();
  for (const char* name : {"ständig", "lang", "mittel", "kurz", "sehr kurz"}) names.Add(name);
}

int CLKData::FindGroupPosition(int libraryIndex) const {
  if (libraryIndex < 0) return -1;
  const auto it = std::find(groupIndexMap.begin(), groupIndexMap.end(), libraryIndex);
  return it == groupIndexMap.end() ? -1 : static_cast<int>(it - groupIndexMap.begin());
}

int CLKData::GetGroupLibraryIndex(int position) const {
  if (position < 0 || static_cast<size_t>(position) >= groupIndexMap.size()) return -1;
  return groupIndexMap[static_cast<size_t>(position)];
}

int CLKData::DefaultKLED(int group, int category) {
  // The group's categories are counted with the group selected in the library.
  int categories = 0;
  if (group >= 0 && group < PEXA_GetNumOfLastGruppen(session) &&
      PEXA_SetLastGruppe(session, PEXA_GetLastGruppe(session, group)))
    categories = PEXA_GetNumOfLastKat(session);
  if (lknorm == 1 || category >= categories || group == 0 || group == 4) return 0;
  if (group == 3) return 4;
  if (lknorm == 0 || lknorm == 2 || lknorm == 4 || lknorm == 5) {
    if (category == 2) return 1;
    if (category == 3 || category == 5 || category == 6 || category == 7) return 3;
    return 2;
  }
  if (lknorm == 3) return (category == 8 || category == 11) ? 3 : 2;
  return 2;
}

bool CLKData::DefaultNichtAufteilen(int category) {
  if (lknorm == 1 || category >= PEXA_GetNumOfLastKat(session)) return false;
  if (lknorm == 0 || lknorm == 2 || lknorm == 4) return category == 6;
  if (lknorm == 3) return category == 8;
  return false;
}

void CLKData::BuildTitles(CStringArray& titles) {
  titles.RemoveAll();
  CStringArray groups;
  GetGroupList(groups);
  for (const LK_EinwType& action : einwirkungen) {
    CString group, category;
    if (action.indexGruppe >= 0 && action.indexGruppe < groups.GetSize()) group = groups[action.indexGruppe];
    if (!group.IsEmpty() && action.indexKategorie > 0 && modus != 1) {
      CStringArray categories;
      GetCategoryList(group, categories);
      if (action.indexKategorie < categories.GetSize()) category = categories[action.indexKategorie];
    }
    CString title;
    if (category.IsEmpty())
      title.Format("%d: %s", action.einw, static_cast<LPCTSTR>(TranslateLoadText(kSectionLK, group)));
    else
      title.Format("%d: %s, %s", action.einw, static_cast<LPCTSTR>(TranslateLoadText(kSectionLK, group)),
                   static_cast<LPCTSTR>(TranslateLoadText(kSectionLK, category)));
    titles.Add(title);
  }
}

namespace {

// Where each stored partial factor comes from: an action kind and a design situation of the library, and
// which value of the pair (0 the first, 1 the second: for permanent actions favourable and unfavourable).
struct DefaultGamma {
  double CLKData::LK_SicherheitsbeiwerteType::*factor;
  PexaGammaKind kind;
  PexaSituation situation;
  int ofPair;
};

using Gammas = CLKData::LK_SicherheitsbeiwerteType;
const DefaultGamma kDefaultGammas[] = {
    {&Gammas::gamma_g_guenstig, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_PERSISTENT, 0},
    {&Gammas::gamma_g_unguenstig, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_PERSISTENT, 1},
    {&Gammas::gamma_q_guenstig, PEXA_GAMMA_VARIABLE, PEXA_SITUATION_PERSISTENT, 0},
    {&Gammas::gamma_q_unguenstig, PEXA_GAMMA_VARIABLE, PEXA_SITUATION_PERSISTENT, 1},
    // gamma_G,inf and gamma_G,sup are the equilibrium factors of the persistent situation.
    {&Gammas::gamma_g_inf, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_EQU_PERSISTENT, 0},
    {&Gammas::gamma_g_sup, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_EQU_PERSISTENT, 1},
    {&Gammas::gamma_a, PEXA_GAMMA_ACCIDENTAL, PEXA_SITUATION_ACCIDENTAL, 0},
    // Equilibrium: stabilising and destabilising permanent actions, destabilising variable actions.
    {&Gammas::gamma_g_stb1, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_EQU_PERSISTENT, 0},
    {&Gammas::gamma_g_dst1, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_EQU_PERSISTENT, 1},
    {&Gammas::gamma_g_stb2, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_EQU_TRANSIENT, 0},
    {&Gammas::gamma_g_dst2, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_EQU_TRANSIENT, 1},
    {&Gammas::gamma_g_stb3, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_EQU_ACCIDENTAL, 0},
    {&Gammas::gamma_g_dst3, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_EQU_ACCIDENTAL, 1},
    {&Gammas::gamma_q_dst1, PEXA_GAMMA_VARIABLE, PEXA_SITUATION_EQU_PERSISTENT, 1},
    {&Gammas::gamma_q_dst2, PEXA_GAMMA_VARIABLE, PEXA_SITUATION_EQU_TRANSIENT, 1},
    {&Gammas::gamma_q_dst3, PEXA_GAMMA_VARIABLE, PEXA_SITUATION_EQU_ACCIDENTAL, 1},
    // Geotechnical: unfavourable permanent and variable actions.
    {&Gammas::gamma_g_1, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_GEO_PERSISTENT, 1},
    {&Gammas::gamma_g_2, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_GEO_TRANSIENT, 1},
    {&Gammas::gamma_g_3, PEXA_GAMMA_PERMANENT, PEXA_SITUATION_GEO_ACCIDENTAL, 1},
    {&Gammas::gamma_q_1, PEXA_GAMMA_VARIABLE, PEXA_SITUATION_GEO_PERSISTENT, 1},
    {&Gammas::gamma_q_2, PEXA_GAMMA_VARIABLE, PEXA_SITUATION_GEO_TRANSIENT, 1},
    {&Gammas::gamma_q_3, PEXA_GAMMA_VARIABLE, PEXA_SITUATION_GEO_ACCIDENTAL, 1},
};

// Fixed factors of the permanent earth pressure at rest in the three situations, not taken from the library.
struct FixedGamma {
  double CLKData::LK_SicherheitsbeiwerteType::*factor;
  double value;
};
const FixedGamma kFixedGammas[] = {
    {&Gammas::gamma_e0g_1, 1.2}, {&Gammas::gamma_e0g_2, 1.1}, {&Gammas::gamma_e0g_3, 1.0}};

}  // namespace

void CLKData::LoadDefaultFactors() {
  sicherheitsbeiwerte.kombinationsbeiwerte.clear();
  SetNorm(lknorm);
  PEXA_SetVariable(session, "GInfFactor", GInfFactor);

  const int groups = PEXA_GetNumOfLastGruppen(session);
  int g = -1;
  for (int i = 0; i < groups && g < 0; ++i)
    if (PEXA_GetLastGruppeType(session, i) == 1) g = i;
  // Without a group of variable actions the last group stands in for it.
  if (g < 0) g = groups - 1;
  if (g >= 0 && PEXA_SetLastGruppe(session, PEXA_GetLastGruppe(session, g))) {
    const int categories = PEXA_GetNumOfLastKat(session);
    for (int b = 0; b < categories; ++b) {
      double psi[3] = {0.0, 0.0, 0.0};
      PEXA_GetPsi(session, g, b, psi);
      LK_SicherheitsbeiwerteType::LK_KombinatationsbeiwerteType set;
      set.name = PEXA_GetLastKat(session, b);
      set.psi0 = psi[0];
      set.psi1 = psi[1];
      set.psi2 = psi[2];
      sicherheitsbeiwerte.kombinationsbeiwerte.push_back(set);
    }
  }

  for (const DefaultGamma& row : kDefaultGammas) {
    double pair[2] = {0.0, 0.0};
    PEXA_GetGamma(session, row.kind, row.situation, pair);
    sicherheitsbeiwerte.*row.factor = pair[row.ofPair];
  }
  for (const FixedGamma& row : kFixedGammas) sicherheitsbeiwerte.*row.factor = row.value;
}

bool CLKData::CreateDefaultEinwirkungen() {
  if (modus != 1 && !einwirkungen.empty()) return false;
  for (const LK_LastfallType& loadCase : lastfaelle) {
    if (loadCase.einw > 3) {
      ShowLoadMessage(TranslateLoadText(
          kSectionLK,
          "vereinfachte Kombinationsregeln können nicht generiert werden, da EinwirkungsNr. > 3 vorhanden"));
      return false;
    }
  }
  einwirkungen.assign(3, LK_EinwType());
  einwirkungen[0].einw = 1;
  einwirkungen[1].einw = 2;
  einwirkungen[1].indexGruppe = 1;
  einwirkungen[1].indexGruppeHHHH = 1;
  einwirkungen[1].indexKLED = 2;
  einwirkungen[2].einw = 3;
  einwirkungen[2].indexGruppe = 1;
  einwirkungen[2].indexGruppeHHHH = 1;
  einwirkungen[2].indexKategorie = lknorm == 7 ? 0 : 6;
  einwirkungen[2].indexKLED = 3;
  einwirkungen[2].einwNichtAufteilen = true;
  UpdateEinwirkungenFromLastfaelle();
  return true;
}

void CLKData::UpdateEinwirkungenFromLastfaelle() {
  lastfallTexts.RemoveAll();
  for (const LK_LastfallType& loadCase : lastfaelle) {
    if (loadCase.einw < 0 || loadCase.einw > kMaxActionNumber) continue;
    if (lastfallTexts.GetSize() < loadCase.einw + 1) lastfallTexts.SetSize(loadCase.einw + 1);
    CString text = lastfallTexts[loadCase.einw];
    if (!text.IsEmpty()) text += ", ";
    text.AppendFormat("%d ", loadCase.lf);
    lastfallTexts[loadCase.einw] = text;
  }
  const int count = static_cast<int>(lastfallTexts.GetSize());
  for (int i = 1; i < count; ++i) {
    auto it = std::find_if(einwirkungen.begin(), einwirkungen.end(),
                           [i](const LK_EinwType& action) { return action.einw == i; });
    if (it != einwirkungen.end()) {
      it->lastfaelle = lastfallTexts[i];
    } else if (!lastfallTexts[i].IsEmpty()) {
      // Only numbers that load cases name get a new action.
      LK_EinwType action;
      action.einw = i;
      action.lastfaelle = lastfallTexts[i];
      einwirkungen.push_back(action);
    }
  }
  for (LK_EinwType& action : einwirkungen)
    action.lastfaelle = (action.einw >= 0 && action.einw < count) ? lastfallTexts[action.einw] : CString();
  if (removeEmptyEinwirkungen) {
    std::erase_if(einwirkungen, [this](const LK_EinwType& action) {
      return std::none_of(lastfaelle.begin(), lastfaelle.end(),
                          [&action](const LK_LastfallType& loadCase) { return loadCase.einw == action.einw; });
    });
  }
}

CLKData::LK_EinwType CLKData::FindEinwirkung(int number) const {
  for (const LK_EinwType& action : einwirkungen)
    if (action.einw == number) return action;
  return LK_EinwType();
}

CString CLKData::GetLastfallText(int number) const {
  if (number > 0 && number < lastfallTexts.GetSize()) return lastfallTexts[number];
  return CString();
}

bool CLKData::HasAlternativeEinwirkung() const {
  return std::any_of(einwirkungen.begin(), einwirkungen.end(),
                     [](const LK_EinwType& a) { return a.einw > 0 && a.indexGruppeHHHH == 2; });
}

bool CLKData::HasAccidental() const {
  return std::any_of(einwirkungen.begin(), einwirkungen.end(),
                     [](const LK_EinwType& a) { return a.einw > 0 && a.indexGruppeHHHH == 3; });
}

bool CLKData::HasGroupPosition4() const {
  return std::any_of(einwirkungen.begin(), einwirkungen.end(), [](const LK_EinwType& a) {
    return a.einw > 0 && a.indexGruppeHHHH >= 0 && a.indexGruppe == 4;
  });
}

bool CLKData::CheckUniqueNumbers() const {
  for (size_t i = 0; i < einwirkungen.size(); ++i) {
    if (einwirkungen[i].einw <= 0) continue;
    for (size_t j = 0; j < i; ++j) {
      if (einwirkungen[j].einw == einwirkungen[i].einw) {
        ShowLoadMessage(FormatTranslated(TranslateLoadText(kSectionLK, "Einwirkung %d ist mehrfach definiert worden"),
                                         {einwirkungen[i].einw}));
        return false;
      }
    }
  }
  return true;
}
