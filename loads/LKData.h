// The load-combination data of a position: actions (Einwirkungen) with their groups and categories, load cases
// (Lastfälle), generated combinations, the partial safety and combination factors of the design code, and the
// switches for generation and protocols. One session of the load-combination library lives as long as the
// object.
#pragma once

#include <array>
#include <vector>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

class ILoadsOwner;

// Largest action number kept from stored data; larger numbers are dropped (they size tables).
inline constexpr int kMaxActionNumber = 9999;
// Alternative group numbers kept from stored data: 1 to this; others read as 0.
inline constexpr int kMaxAlternativeGroup = 199;

class CLKData {
 public:
  // Design codes (lknorm, stored as "lknorm"); GetNormName gives the name the library receives.
  enum DesignCode {
    kDin1055 = 0,   // "DIN 1055-100"
    kDin18800 = 1,  // "DIN 18800"
    kSia260 = 2,    // "SIA 260:2003"
    kEc = 3,        // "EC": EN 1990
    kEcNad = 4,     // "EC_NAD": EN 1990 with the German annex
    kEcNaf = 5,     // "EC_NAF": EN 1990 with the French annex
  };
  // Combination modes (modus, stored as "modus").
  enum Mode {
    kModeSimplified = 1,  // simplified rules: pseudo load cases of the actions, fewer groups, no categories
    kModeActions = 2,     // pseudo load cases of the actions
    kModeLoadCases = 3,   // the load cases with their actions
  };
  // Groups of the library's full group list (indexGruppeHHHH).
  enum LibraryGroup {
    kGroupPermanent = 0,    // permanent ("ständig"); also the first listed group
    kGroupVariable = 1,     // variable ("veränderlich")
    kGroupAlternative = 2,  // variable actions that are alternatives to one another
    kGroupAccidental = 3,   // accidental ("außergewöhnlich")
    kGroupIndependent = 4,  // independent permanent actions
  };

  struct LK_EinwType {
    int einw = 0;
    CString title;
    CString lastfaelle;
    int indexGruppe = 0;
    int indexGruppeHHHH = 0;
    int indexKategorie = 0;
    int indexKLED = 0;
    bool einwNichtAufteilen = false;
    int lastfallMax = 0;
    int lastfallMin = 0;
    int alternativgruppe = 0;
    CString desc;
    bool readonly = false;
    int maxmin = 0;
    int indexLuda = 0;
  };

  struct LK_LastfallType {
    int lf = 0;
    int einw = 0;
  };

  struct LK_ResultType {
    CString art;
    CString regel;
    CString regelUser;
    CString desc;
    std::vector<double> factors;
  };

  struct LK_SicherheitsbeiwerteType {
    struct LK_KombinatationsbeiwerteType {
      CString name;
      double psi0 = 0.0;
      double psi1 = 0.0;
      double psi2 = 0.0;
    };
    std::vector<LK_KombinatationsbeiwerteType> kombinationsbeiwerte;
    double gamma_g_guenstig = 0.0, gamma_g_unguenstig = 0.0, gamma_q_guenstig = 0.0, gamma_q_unguenstig = 0.0;
    double gamma_g_sup = 0.0, gamma_g_inf = 0.0, gamma_a = 0.0;
    double gamma_g_stb1 = 0.0, gamma_g_stb2 = 0.0, gamma_g_stb3 = 0.0;
    double gamma_g_dst1 = 0.0, gamma_g_dst2 = 0.0, gamma_g_dst3 = 0.0;
    double gamma_q_dst1 = 0.0, gamma_q_dst2 = 0.0, gamma_q_dst3 = 0.0;
    double gamma_g_1 = 0.0, gamma_g_2 = 0.0, gamma_g_3 = 0.0;
    double gamma_q_1 = 0.0, gamma_q_2 = 0.0, gamma_q_3 = 0.0;
    double gamma_e0g_1 = 0.0, gamma_e0g_2 = 0.0, gamma_e0g_3 = 0.0;
  };

  CLKData();
  // A copy opens a session of its own; assignment copies the data and keeps this object's session.
  CLKData(const CLKData& other);
  CLKData& operator=(const CLKData& other);
  ~CLKData();

  int GetSession() const { return session; }

  // Design code and mode.
  void SetNorm(int code);
  void ChangeNorm(int code);
  void SetModus(int mode);
  // The design-code name PEXA_SetNorm receives; empty outside 0 to 5.
  static CString GetNormName(int code);

  // Groups and categories of the library.
  void GetGroupList(CStringArray& names);
  void GetCategoryList(LPCTSTR groupName, CStringArray& names);
  static void GetKLEDNames(CStringArray& names);
  int FindGroupPosition(int libraryIndex) const;
  int GetGroupLibraryIndex(int position) const;
  int DefaultKLED(int group, int category);
  bool DefaultNichtAufteilen(int category);

  // Titles and factors.
  void BuildTitles(CStringArray& titles);
  void LoadDefaultFactors();

  // Actions.
  bool CreateDefaultEinwirkungen();
  void UpdateEinwirkungenFromLastfaelle();
  LK_EinwType FindEinwirkung(int number) const;
  CString GetLastfallText(int number) const;
  bool HasAlternativeEinwirkung() const;
  bool HasAccidental() const;
  bool HasGroupPosition4() const;
  bool CheckUniqueNumbers() const;

  // Stored form "lastUeberlagerung" below a parent element, and the protocols under the owner's "rtfFiles".
  void ReadData(HQXELEM parent);
  static void ReadEinwirkungen(HQXELEM parent, std::vector<LK_EinwType>& actions);
  void WriteData(HQXELEM parent);
  void WriteProtocols();

  // Combination generation; true when combinations were generated.
  bool Generate();

  CStringArray libVarNames;
  std::vector<double> libVarValues;
  ILoadsOwner* owner = nullptr;
  int lknorm = 1;
  int modus = 3;
  int version = 0;
  bool normSet = false;
  bool removeEmptyEinwirkungen = true;
  bool mitAlternativLasten = false;
  bool mitAlternativGruppen = false;
  bool showGroupType5 = false;
  bool showGroupType6 = false;
  bool userRules = false;
  bool protocolGammaPsi = true;
  bool protocolKombRegeln = true;
  bool nachweisMitGammaInf = true;

  bool skipGeneration = false;
  bool checkSwitch1 = true, checkSwitch2 = true, checkSwitch3 = false, checkSwitch4 = true;
  bool checkSwitch5 = true, checkSwitch6 = true, checkSwitch7 = true, checkSwitch8 = false;
  bool checkSwitch9 = false, checkSwitch10 = false, checkSwitch11 = false, checkSwitch12 = false;
  bool checkSwitch13 = false, checkSwitch14 = false, checkSwitch15 = false, checkSwitch16 = false;
  bool noGammaPsi = false;
  bool readFactors = false;

  CString gammaPsiFile = "PEXA_GammaPsi.rtf";
  CString kombRegelnFile = "PEXA_KombRegeln.rtf";
  double schneeHoehe = 0.0;
  double psi2_kran = 0.77;
  double GInfFactor = 1.0;

  CStringArray lastfallTexts;
  std::vector<int> groupIndexMap;
  std::vector<LK_LastfallType> lastfaelle;
  std::vector<LK_EinwType> einwirkungen;
  std::vector<LK_ResultType> results;
  LK_SicherheitsbeiwerteType sicherheitsbeiwerte;

 private:
  void CopyData(const CLKData& other);
  void ConvertOldAction(LK_EinwType& action) const;
  void StoreProtocol(HQXELEM root, int gammaPsi, int rules, const CString& fileName, LPCTSTR attribute);
  bool CheckSwitch(int i) const;
  // The design code's own library variables: "h" for SIA 260, "psi2_kran" for the Eurocodes.
  void SetCodeVariables();

  // Generate's steps, in its order (LKGenerate.cpp). Handed: what went to the library.
  struct Handed;
  void HandOverLoadCases(Handed& handed);
  void HandOverPseudoLoadCases(Handed& handed);
  bool CanCombine(const Handed& handed) const;
  void SetLibraryVariables();
  void EnableChecks(bool accidental);
  void TakeCombinations();
  void SetUserRules(const Handed& handed);
  // The library group of an action's listed group (its stored one when the group is not listed).
  int LibraryGroupOf(const LK_EinwType& action) const;

  static const std::array<bool CLKData::*, 16> kCheckSwitches;

  int session = 0;
};
