// The design-code tables. Every value names the table of the standard it comes from.
//
// Category orders: codes "DIN 1055-100", "EC_NAD" and "EC_NAF" share one numbering of the variable
// categories (twelve), "EC" has another (seventeen, the rows of EN 1990 Table A1.1 in their order). The
// re-coding tables of the load data map like to like between them:
//   shared -> EC: A,B->B  C,D->D  E->E  F->F  G->G  H->H  wind->wind  snow<=1000->snow<=1000
//                 snow>1000->snow>1000  temperature->temperature  cranes->cranes  other->other
//   EC -> shared: A,B->A,B  C,D->C,D  ...  both snow rows above 1000 m->snow>1000  settlements, execution
//                 and other->other.
// Wind is category 6 of the shared numbering and of SIA 260 and category 8 of EC (not split); category 2
// (storage, E) is of long duration, categories 3, 5, 6, 7 (F, H, wind, snow up to 1000 m) of short duration.
// Where a standard gives no combination factors for a category, the action is taken without reduction
// (psi = 1.0): no value is invented.
#include "platform/pexa/detail/codes.h"

#include <cmath>

namespace pexa::detail {
namespace {

// Groups common to the codes: the variable and the alternative variable group carry the code's categories.
std::vector<GroupDef> MakeGroups(const std::vector<CategoryDef>& variable, bool prestressAndSeismic) {
  std::vector<GroupDef> groups = {
      {"Ständige Einwirkungen", 0, {{"Ständige Einwirkung"}}},
      {"Veränderliche Einwirkungen", 1, variable},
      {"Alternative veränderliche Einwirkungen", 2, variable},
      {"Außergewöhnliche Einwirkungen", 3, {{"Anprall"}, {"Explosion"}, {"Brand"}, {"Sonstige"}}},
      {"Unabhängige ständige Einwirkungen", 4, {{"Ständige Einwirkung"}}},
  };
  if (prestressAndSeismic) {
    groups.push_back({"Vorspannung", 5, {{"Vorspannung"}}});
    groups.push_back({"Erdbeben", 6, {{"Erdbeben"}}});
  }
  return groups;
}

// Crane loads: EN 1991-3:2006 Table A.2 (psi0 = 1.0, psi1 = 0.9; psi2 = the ratio of the permanent to the
// total crane action, the library variable "psi2_kran").
constexpr CategoryDef kCrane = {"Kranlasten", 1.0, 0.9, 0.0, PsiRule::Crane};

// DIN 1055-100:2001-03, Anhang A, Tabelle A.2 (Kombinationsbeiwerte im Hochbau).
std::vector<CategoryDef> Din1055Categories() {
  return {
      {"Nutzlasten Kategorie A, B", 0.7, 0.5, 0.3},           // Tab. A.2: A Wohnräume, B Büros
      {"Nutzlasten Kategorie C, D", 0.7, 0.7, 0.6},           // Tab. A.2: C Versammlungs-, D Verkaufsräume
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},              // Tab. A.2: E Lagerräume
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},          // Tab. A.2: F Fahrzeuglast <= 30 kN
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},          // Tab. A.2: G 30 kN bis 160 kN
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},              // Tab. A.2: H Dächer
      {"Windlasten", 0.6, 0.5, 0.0},                          // Tab. A.2: Windlasten
      {"Schneelasten bis NN +1000 m", 0.5, 0.2, 0.0},         // Tab. A.2: Schnee- und Eislasten <= NN+1000 m
      {"Schneelasten über NN +1000 m", 0.7, 0.5, 0.2},        // Tab. A.2: Schnee- und Eislasten > NN+1000 m
      {"Temperatureinwirkungen", 0.6, 0.5, 0.0},              // Tab. A.2: Temperatur (nicht Brand)
      kCrane,                                                 // no row in Tab. A.2: EN 1991-3 Table A.2
      {"Sonstige Einwirkungen", 0.8, 0.7, 0.5},               // Tab. A.2: sonstige veränderliche Einwirkungen
  };
}

// DIN EN 1990/NA:2010-12, Tabelle NA.A.1.1 (Zahlenwerte für Kombinationsbeiwerte im Hochbau).
std::vector<CategoryDef> EnGermanCategories() {
  return {
      {"Nutzlasten Kategorie A, B", 0.7, 0.5, 0.3},           // NA.A.1.1: A Wohnräume, B Büros
      {"Nutzlasten Kategorie C, D", 0.7, 0.7, 0.6},           // NA.A.1.1: C, D
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},              // NA.A.1.1: E Lagerräume
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},          // NA.A.1.1: F Fahrzeuglast <= 30 kN
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},          // NA.A.1.1: G 30 kN bis 160 kN
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},              // NA.A.1.1: H Dächer
      {"Windlasten", 0.6, 0.2, 0.0},                          // NA.A.1.1: Windlasten
      {"Schneelasten bis NN +1000 m", 0.5, 0.2, 0.0},         // NA.A.1.1: Orte bis NN +1000 m
      {"Schneelasten über NN +1000 m", 0.7, 0.5, 0.2},        // NA.A.1.1: Orte über NN +1000 m
      {"Temperatureinwirkungen", 0.6, 0.5, 0.0},              // NA.A.1.1: Temperatur (nicht Brand)
      kCrane,                                                 // EN 1991-3 Table A.2 (DIN EN 1991-3/NA)
      {"Sonstige Einwirkungen", 0.8, 0.7, 0.5},               // NA.A.1.1: sonstige Einwirkungen
  };
}

// NF EN 1990/NA (NF P 06-100-2), Tableau A1.1(F); categories A to H as EN 1990 Table A1.1.
std::vector<CategoryDef> EnFrenchCategories() {
  return {
      {"Nutzlasten Kategorie A, B", 0.7, 0.5, 0.3},           // A1.1(F): A habitation, B bureaux
      {"Nutzlasten Kategorie C, D", 0.7, 0.7, 0.6},           // A1.1(F): C réunion, D commerces
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},              // A1.1(F): E stockage
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},          // A1.1(F): F véhicules <= 30 kN
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},          // A1.1(F): G 30 kN à 160 kN
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},              // A1.1(F): H toits
      {"Windlasten", 0.6, 0.2, 0.0},                          // A1.1(F): vent
      {"Schneelasten bis 1000 m", 0.5, 0.2, 0.0},             // A1.1(F): neige, altitude <= 1000 m
      {"Schneelasten über 1000 m", 0.7, 0.5, 0.2},            // A1.1(F): neige, altitude > 1000 m
      {"Temperatureinwirkungen", 0.6, 0.5, 0.0},              // A1.1(F): température (hors incendie)
      kCrane,                                                 // EN 1991-3 Table A.2
      {"Sonstige Einwirkungen", 1.0, 1.0, 1.0},               // no row in A1.1(F): without reduction
  };
}

// EN 1990:2002+A1:2005, Table A1.1 (recommended values of psi factors for buildings).
std::vector<CategoryDef> EnCategories() {
  return {
      {"Nutzlasten Kategorie A", 0.7, 0.5, 0.3},              // A1.1: A domestic, residential areas
      {"Nutzlasten Kategorie B", 0.7, 0.5, 0.3},              // A1.1: B office areas
      {"Nutzlasten Kategorie C", 0.7, 0.7, 0.6},              // A1.1: C congregation areas
      {"Nutzlasten Kategorie D", 0.7, 0.7, 0.6},              // A1.1: D shopping areas
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},              // A1.1: E storage areas
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},          // A1.1: F traffic area, vehicle <= 30 kN
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},          // A1.1: G 30 kN < vehicle <= 160 kN
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},              // A1.1: H roofs
      {"Windlasten", 0.6, 0.2, 0.0},                          // A1.1: wind loads on buildings
      {"Schneelasten Finnland, Island, Norwegen, Schweden", 0.7, 0.5, 0.2},  // A1.1: snow FI, IS, NO, SE
      {"Schneelasten über 1000 m", 0.7, 0.5, 0.2},            // A1.1: snow, other states, H > 1000 m
      {"Schneelasten bis 1000 m", 0.5, 0.2, 0.0},             // A1.1: snow, other states, H <= 1000 m
      {"Temperatureinwirkungen", 0.6, 0.5, 0.0},              // A1.1: temperature (non-fire)
      {"Baugrundsetzungen", 1.0, 1.0, 1.0},                   // no row in A1.1: without reduction
      {"Einwirkungen im Bauzustand", 1.0, 1.0, 1.0},          // no row in A1.1: without reduction
      kCrane,                                                 // EN 1991-3 Table A.2
      {"Sonstige Einwirkungen", 1.0, 1.0, 1.0},               // no row in A1.1: without reduction
  };
}

// SIA 260:2003, Tabelle 2 (Reduktionsbeiwerte psi). Snow by the altitude h of the site, see CategoryPsi.
std::vector<CategoryDef> SiaCategories() {
  return {
      {"Nutzlasten Kategorie A, B", 0.7, 0.5, 0.3},           // Tab. 2: A Wohnflächen, B Büroflächen
      {"Nutzlasten Kategorie C, D", 0.7, 0.7, 0.6},           // Tab. 2: C Versammlungs-, D Verkaufsflächen
      {"Nutzlasten Kategorie E", 1.0, 0.9, 0.8},              // Tab. 2: E Lagerflächen
      {"Verkehrslasten Kategorie F", 0.7, 0.7, 0.6},          // Tab. 2: F Verkehrsflächen leichte Fahrzeuge
      {"Verkehrslasten Kategorie G", 0.7, 0.5, 0.3},          // Tab. 2: G Verkehrsflächen schwere Fahrzeuge
      {"Dachlasten Kategorie H", 0.0, 0.0, 0.0},              // Tab. 2: H nicht zugängliche Dächer
      {"Wind", 0.6, 0.5, 0.0},                                // Tab. 2: Wind
      {"Schnee", 0.0, 0.0, 0.0, PsiRule::SnowByAltitude},     // Tab. 2: Schnee, nach der Höhe h
      {"Temperatur", 0.6, 0.5, 0.0},                          // Tab. 2: Temperatur
  };
}

// DIN 18800-1:1990-11 knows one combination factor, psi = 0.9 for the combinations with every variable
// action (Element 710 and 712); it has neither psi1 nor psi2.
std::vector<CategoryDef> Din18800Categories() { return {{"Veränderliche Einwirkung", 0.9, 0.0, 0.0}}; }

SituationFactors Factors(double gInf, double gSup, double q, double a) { return {true, gInf, gSup, q, a}; }

// Partial factors of the EN 1990 family.
//   STR/GEO, set B: EN 1990 Table A1.2(B) (gamma_G,sup 1.35, gamma_G,inf 1.00, gamma_Q 1.50), the same in
//     DIN EN 1990/NA Tabelle NA.A.1.2(B), NF EN 1990/NA Tableau A1.2(B)(F) and DIN 1055-100 Tabelle A.3.
//   EQU, set A: EN 1990 Table A1.2(A) (gamma_G,sup 1.10, gamma_G,inf 0.90, gamma_Q 1.50); NA.A.1.2(A);
//     A1.2(A)(F); DIN 1055-100 Tabelle A.3 (Lagesicherheit).
//   GEO, set C: EN 1990 Table A1.2(C) (gamma_G 1.00, gamma_Q 1.30); NA.A.1.2(C); A1.2(C)(F);
//     DIN 1055-100 Tabelle A.3.
//   Accidental and seismic: EN 1990 Table A1.3 (all 1.00); NA.A.1.3; A1.3(F); DIN 1055-100 Tabelle A.3.
// The tables give one set for persistent and transient situations.
std::array<SituationFactors, kSituationCount> EnSituations() {
  std::array<SituationFactors, kSituationCount> s{};
  s[kPersistent] = Factors(1.00, 1.35, 1.50, 0.0);
  s[kAccidental] = Factors(1.00, 1.00, 1.00, 1.00);
  s[kEquPersistent] = Factors(0.90, 1.10, 1.50, 0.0);
  s[kEquTransient] = Factors(0.90, 1.10, 1.50, 0.0);
  s[kEquAccidental] = Factors(1.00, 1.00, 1.00, 1.00);
  s[kGeoPersistent] = Factors(1.00, 1.00, 1.30, 0.0);
  s[kGeoTransient] = Factors(1.00, 1.00, 1.30, 0.0);
  s[kGeoAccidental] = Factors(1.00, 1.00, 1.00, 1.00);
  s[kSeismic] = Factors(1.00, 1.00, 1.00, 1.00);
  return s;
}

// SIA 260:2003, Tabelle 1 (Lastbeiwerte): Typ 2 (Tragsicherheit) gamma_G,sup 1.35, gamma_G,inf 0.80,
// gamma_Q 1.50; Typ 1 (Gesamtstabilität) 1.10 / 0.90 / 1.50; Typ 3 (Grundbruch, Böschungen) 1.00 / 1.00 /
// 1.30; aussergewöhnliche Bemessungssituation and Erdbeben 1.00.
std::array<SituationFactors, kSituationCount> SiaSituations() {
  std::array<SituationFactors, kSituationCount> s{};
  s[kPersistent] = Factors(0.80, 1.35, 1.50, 0.0);
  s[kAccidental] = Factors(1.00, 1.00, 1.00, 1.00);
  s[kEquPersistent] = Factors(0.90, 1.10, 1.50, 0.0);
  s[kEquTransient] = Factors(0.90, 1.10, 1.50, 0.0);
  s[kEquAccidental] = Factors(1.00, 1.00, 1.00, 1.00);
  s[kGeoPersistent] = Factors(1.00, 1.00, 1.30, 0.0);
  s[kGeoTransient] = Factors(1.00, 1.00, 1.30, 0.0);
  s[kGeoAccidental] = Factors(1.00, 1.00, 1.00, 1.00);
  s[kSeismic] = Factors(1.00, 1.00, 1.00, 1.00);
  return s;
}

// DIN 18800-1:1990-11, Element 710 to 718: gamma_F = 1.35 for permanent and 1.5 for variable actions,
// 1.0 for favourable permanent actions; accidental combinations gamma_F = 1.0; position stability
// (Lagesicherheit) with gamma_F = 0.9 for favourable permanent actions. No geotechnical or seismic sets.
std::array<SituationFactors, kSituationCount> Din18800Situations() {
  std::array<SituationFactors, kSituationCount> s{};
  s[kPersistent] = Factors(1.00, 1.35, 1.50, 0.0);
  s[kAccidental] = Factors(1.00, 1.00, 1.00, 1.00);
  s[kEquPersistent] = Factors(0.90, 1.35, 1.50, 0.0);
  return s;
}

// Check kinds 0 to 15 of the codes with the EN 1990 combinations. Kind texts name the expression of
// EN 1990 for the Eurocode family.
std::array<CheckDef, kCheckKinds> EnChecks(bool numbers, bool splitFundamental) {
  auto t = [numbers](const char* plain, const char* numbered) { return numbers ? numbered : plain; };
  std::array<CheckDef, kCheckKinds> c{};
  c[0].parts[0] = {Check::Fundamental, kPersistent,
                   t("GZT ständig/vorübergehend", "GZT ständig/vorübergehend (6.10)")};
  c[1].parts[0] = {Check::Accidental, kAccidental, t("GZT außergewöhnlich", "GZT außergewöhnlich (6.11b)")};
  c[2].parts[0] = {Check::Equilibrium, kEquPersistent,
                   t("GZT Lagesicherheit (EQU) ständig", "GZT Lagesicherheit (EQU) ständig (6.10)")};
  c[3].parts[0] = {Check::Characteristic, kPersistent,
                   t("GZG charakteristisch", "GZG charakteristisch (6.14b)")};
  c[4].parts[0] = {Check::Frequent, kPersistent, t("GZG häufig", "GZG häufig (6.15b)")};
  c[5].parts[0] = {Check::QuasiPermanent, kPersistent, t("GZG quasi-ständig", "GZG quasi-ständig (6.16b)")};
  c[6].parts[0] = {Check::Equilibrium, kEquTransient,
                   t("GZT Lagesicherheit (EQU) vorübergehend", "GZT Lagesicherheit (EQU) vorübergehend (6.10)")};
  c[7].parts[0] = {Check::Accidental, kEquAccidental,
                   t("GZT Lagesicherheit (EQU) außergewöhnlich",
                     "GZT Lagesicherheit (EQU) außergewöhnlich (6.11b)")};
  c[8].parts[0] = {Check::Geotechnical, kGeoPersistent,
                   t("GZT Geotechnik (GEO) ständig", "GZT Geotechnik (GEO) ständig (6.10)")};
  c[9].parts[0] = {Check::Geotechnical, kGeoTransient,
                   t("GZT Geotechnik (GEO) vorübergehend", "GZT Geotechnik (GEO) vorübergehend (6.10)")};
  c[10].parts[0] = {Check::Accidental, kGeoAccidental,
                    t("GZT Geotechnik (GEO) außergewöhnlich", "GZT Geotechnik (GEO) außergewöhnlich (6.11b)")};
  c[11].parts[0] = {Check::Seismic, kSeismic, t("GZT Erdbeben", "GZT Erdbeben (6.12b)")};
  if (splitFundamental) {
    c[12].parts[0] = {Check::Fundamental610a, kPersistent, "GZT ständig/vorübergehend (6.10a)"};
    c[13].parts[0] = {Check::Fundamental610b, kPersistent, "GZT ständig/vorübergehend (6.10b)"};
  }
  c[14].parts[0] = {Check::AccidentalPsi2, kAccidental,
                    t("GZT außergewöhnlich, Leiteinwirkung quasi-ständig",
                      "GZT außergewöhnlich, Leiteinwirkung quasi-ständig (6.11b)")};
  return c;
}

std::array<CheckDef, kCheckKinds> Din18800Checks() {
  std::array<CheckDef, kCheckKinds> c{};
  c[0].parts = {CheckPart{Check::OneVariable, kPersistent, "Grundkombination 1"},
                CheckPart{Check::AllVariable, kPersistent, "Grundkombination 2"}};
  c[1].parts[0] = {Check::AccidentalAll, kAccidental, "Außergewöhnliche Kombination"};
  c[2].parts[0] = {Check::Equilibrium, kEquPersistent, "Lagesicherheit"};
  c[3].parts[0] = {Check::ServiceOne, kPersistent, "Gebrauchstauglichkeit, Grundkombination 1"};
  c[4].parts[0] = {Check::ServiceAll, kPersistent, "Gebrauchstauglichkeit, Grundkombination 2"};
  return c;
}

std::vector<CodeDef> MakeCodes() {
  std::vector<CodeDef> codes;
  codes.push_back({"DIN 1055-100", MakeGroups(Din1055Categories(), true), EnSituations(), 0.0,
                   EnChecks(false, false)});
  codes.push_back({"DIN 18800", MakeGroups(Din18800Categories(), false), Din18800Situations(), 0.0,
                   Din18800Checks()});
  codes.push_back({"SIA 260:2003", MakeGroups(SiaCategories(), true), SiaSituations(), 0.0,
                   EnChecks(false, false)});
  // EN 1990 Table A1.2(B), Note 1: expression 6.10, or 6.10a and 6.10b with xi = 0.85 (recommended value);
  // the annexes of Germany (NDP zu A.1.3.1(4)) and France (A1.3.1(4)) use 6.10.
  codes.push_back({"EC", MakeGroups(EnCategories(), true), EnSituations(), 0.85, EnChecks(true, true)});
  codes.push_back({"EC_NAD", MakeGroups(EnGermanCategories(), true), EnSituations(), 0.0,
                   EnChecks(true, false)});
  codes.push_back({"EC_NAF", MakeGroups(EnFrenchCategories(), true), EnSituations(), 0.0,
                   EnChecks(true, false)});
  return codes;
}

}  // namespace

const std::vector<CodeDef>& Codes() {
  static const std::vector<CodeDef> codes = MakeCodes();
  return codes;
}

const CodeDef* FindCode(std::string_view name) {
  for (const CodeDef& code : Codes()) {
    if (name == code.name) return &code;
  }
  return nullptr;
}

PsiValues CategoryPsi(const CodeDef& code, int group, int category, double altitude, double psi2Crane) {
  if (group < 0 || group >= static_cast<int>(code.groups.size())) return {};
  const std::vector<CategoryDef>& categories = code.groups[group].categories;
  if (category < 0 || category >= static_cast<int>(categories.size())) return {};
  const CategoryDef& c = categories[category];
  switch (c.rule) {
    case PsiRule::Table:
      return {c.psi0, c.psi1, c.psi2};
    case PsiRule::Crane:
      return {c.psi0, c.psi1, psi2Crane};
    case PsiRule::SnowByAltitude:
      // SIA 260:2003 Tabelle 2, Schnee: sites up to 1000 m above sea level psi 0.6 / 0.2 / 0.0, higher
      // sites 0.6 / 0.5 / 0.2.
      if (altitude > 1000.0) return {0.6, 0.5, 0.2};
      return {0.6, 0.2, 0.0};
  }
  return {};
}

}  // namespace pexa::detail
