// Load transfers (Lastübernahme): the support reactions that another position of the project exports for one
// of its supports, turned into loads and actions of this position. A position keeps its transfers in a
// CLUDataList, stored as "lastUebernahme" with one "lu" per transfer.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formula/Double.h"
#include "loads/LKData.h"
#include "loads/Load.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

class ILoadsOwner;

// The source positions of one refresh: each is opened once (its name + ".qxx" in the current folder; a name
// with a folder part is refused like a missing file) and closed when the object ends. A message is shown once.
class CLUSourceDocuments {
 public:
  CLUSourceDocuments() = default;
  CLUSourceDocuments(const CLUSourceDocuments&) = delete;
  CLUSourceDocuments& operator=(const CLUSourceDocuments&) = delete;
  ~CLUSourceDocuments();

  // The open document of a source position; null when it is refused or cannot be read.
  HQXDOC Open(const CString& position);
  // Closes the document of a source position that no later transfer of the refresh reads.
  void Close(const CString& position);
  // Shows the message unless the same text was shown before.
  void ShowOnce(const CString& text);
  // The messages shown, in order.
  const std::vector<CString>& GetShown() const { return m_shownInOrder; }
  // How many files were opened.
  int GetOpenCount() const { return m_opened; }
  // How many source documents are open through such objects in the whole process right now (0 after every
  // refresh and calculation: the sources are closed again).
  static int GetDocumentsOpenNow();

 private:
  std::map<std::string, HQXDOC> m_documents;  // by lower-case name; null for a source that failed
  std::set<std::string> m_shown;
  std::vector<CString> m_shownInOrder;
  int m_opened = 0;
};

class CLUDataObj {
 public:
  // One load definition: the reactions of one source action at the support.
  struct LastDef {
    int iRichtg = 0;
    int iRichtgM = -1;
    int iEinw = 0;
    CLoadCaseList LCGen;
    int iLastTyp = 0;
    CString desc;
    CString EinwDesc;
    CDouble spare;
    CDouble xa, xl, ey, ez;
    CDouble Amax, Amin, Ag, AmaxG, AminG;
    CDouble Mmax, Mmin, Mg, MmaxG, MminG;

    // The five forces and the five moments.
    CDouble* Forces(int i);
    CDouble* Moments(int i);
    bool HasValue(double threshold) const;
  };

  CLUDataObj();
  CLUDataObj(const CLUDataObj& other);
  CLUDataObj& operator=(const CLUDataObj& other);
  ~CLUDataObj();

  void Reset();
  // Reads a "lu" element; false when there is none.
  BOOL ReadData(HQXELEM lu);
  // Adds a "lu" child to the "lastUebernahme" element.
  void WriteData(HQXELEM lastUebernahme);
  bool IsLineLoad() const;

  // What the transfer dialog uses.
  static void ListSupports(LPCTSTR file, CStringArray& names);
  void ListCandidatePositions(CStringArray& names);
  int GetMapping(int sourceNumber, int which) const;
  void GetDirectionOptions(CStringArray& texts);
  int NextFreeAlternativeGroup() const;
  void DissolveCreatedGroups();
  void ApplyRules(LastDef& d);
  void ReloadLoads();

  // The calculation from the source position.
  void Calc();
  void ReadSource();
  bool FindSupportFolder(HQXELEM folder) const;
  void ReadFolder(HQXELEM folder);
  void ReadFolderHeader(HQXELEM folder);
  void ReadValue(HQXELEM value);
  void SplitForceMoment();
  void ApplyDirectionRule(LastDef& d);
  void ApplyLoadTypeRule(LastDef& d);
  int TranslateSourceActionNumber(int number) const;
  void ReadFolderDirection(HQXELEM folder);
  bool RoofToBeam();
  bool BeamToBeam();

  // Loads and own actions made from the definitions.
  void CollectGroupExtremes();
  void MapSourceActions();
  void BuildLoads(const LastDef& d);
  void BuildGroupEnvelopeLoads();
  void FinishLoads();
  int CreateOwnAction(int sourceNumber, int group, int category, int alternativeGroup, int which);
  void SetMapping(int sourceNumber, int which, int ownNumber);
  void SetAltGroup(int ownNumber, int group);
  void CollectOwnActions(int group, int category, std::vector<int>& list) const;  // indices of own actions
  int FindFreeGroupAction(int group, int category, int alternativeGroup) const;
  bool FindSourceSigns(int group, int category, bool& hasPositive, bool& hasNegative) const;
  static void SetLoadValues(CLoad& load, int loadType, int forceDirection, int momentDirection, double F, double M);
  static bool IsValidLoad(const CLoad& load);
  CString DescFor(int number) const;

  // Stored fields.
  int version = 1;
  CString position;
  CString auflager;
  CString progModul;
  int einwModus = 0;
  int einwKatModus = 1;
  int richtung = 0;
  CDouble xa, xl;
  double e = 1.0;
  double Faktor = 1.0;
  bool eModByUser = false;
  int einzelLast = 0;
  int streckenLast = 0;
  bool aktiv = true;
  int einwMod = 0;
  std::vector<int> EinwSrc2DestMax;
  std::vector<int> EinwSrc2DestMin;
  std::vector<CLoad> loads;

  // Working fields.
  std::vector<LastDef> lastDefs;
  LastDef currentDef;
  CString ownProgModul;
  int index = 0;
  CLKData source;
  int sourceKind = 0;
  bool convertAlternatives = false;
  ILoadsOwner* owner = nullptr;
  CString cachedPosition;
  CStringArray directionOptions;
  bool roofToBeam = false;
  bool beamToBeam = false;
  bool roofOrBeamRule = false;
  int logCounter = 0;
  std::vector<CDouble> groupAmax[3], groupAmin[3], groupMmax[3], groupMmin[3];
  std::vector<bool> singleDirectionGroup;
  std::vector<int> createdGroups;
  bool mappingLoaded = false;

 private:
  friend class CLUDataList;

  // The open documents of the refresh under way (or of a calculation of its own).
  HQXDOC OpenSource();
  HQXDOC OwnDoc() const;
  CLKData* OwnLK() const;
  void CalcWith(CLUSourceDocuments& sources);
  void ReadSourceWith(CLUSourceDocuments& sources);
  void ReadFolderAt(HQXELEM folder, int depth);
  int MappedAction(int sourceNumber, int which) const;
  const CLKData::LK_EinwType* FindSourceAction(int number) const;
  int CountPresentPairs(int group) const;
  bool GroupHasMember(int group) const;
  void AppendLoad(CLoad& load, int lc, int loadType, int forceDirection, int momentDirection, double F, double M,
                  const CString& desc);
  void WriteDump(const char* title);
  void WriteDefinitions(FILE* file, const char* title) const;
  void WriteDefinitionLog(const char* fileName, const char* title) const;

  CLUSourceDocuments* m_sources = nullptr;
  HQXELEM m_lastElement = nullptr;
  FILE* m_log = nullptr;
};

class CLUDataList {
 public:
  CLUDataList() = default;
  CLUDataList(const CLUDataList&) = delete;
  CLUDataList& operator=(const CLUDataList&) = delete;

  void Reset();
  void ReadData(HQXELEM parent);
  void WriteData(HQXELEM parent);
  // Recomputes every active transfer from its source position; returns 0.
  int RefreshAll();

  int GetSize() const { return static_cast<int>(m_transfers.size()); }
  CLUDataObj& GetAt(int i) { return *m_transfers[static_cast<size_t>(i)]; }
  const CLUDataObj& GetAt(int i) const { return *m_transfers[static_cast<size_t>(i)]; }
  // Appends a copy of the transfer.
  void Add(const CLUDataObj& transfer);
  // How many source files the last refresh opened.
  int GetSourcesOpened() const { return m_sourcesOpened; }
  // The failures of the last refresh: the messages its transfers showed (each once), in order; empty when
  // every transfer was made. The position data reports them without showing them again: the transfer
  // shows its message once and reading goes on.
  const std::vector<CString>& GetRefreshFailures() const { return m_failures; }

  // Transfer i (from 0): its source and support, xa, xl and whether any of its loads has a value in x, y, z.
  // True when source and support are set, the transfer is active and one flag is set.
  bool GetTransferInfo(int i, CString& positionName, CString& support, double& xaValue, double& xlValue, bool& hasX,
                       bool& hasY, bool& hasZ) const;

  ILoadsOwner* owner = nullptr;

 private:
  std::vector<std::unique_ptr<CLUDataObj>> m_transfers;
  int m_sourcesOpened = 0;
  std::vector<CString> m_failures;
};
