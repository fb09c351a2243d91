// Load-transfer records, their stored form "lastUebernahme" / "lu", and the list with its refresh.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>

#include "env/FileSystem.h"
#include "env/TranslatedText.h"
#include "formula/ImportData.h"
#include "loads/LUData.h"
#include "loads/LoadTexts.h"
#include "loads/LoadsOwner.h"
#include "platform/qxdom/QxFields.h"

namespace {

// Keeps load-transfer records and writes them back under one "lastUebernahme" element, where each
// record is an "lu" child. An "lu" holds the attributes in kTransferFields, two mapping tables of
// source to own action numbers, and the "load" children. CLUDataList owns the records. RefreshAll
// first removes the own actions that transfers created and clears alternative groups left with a
// single member. It then recalculates each active transfer through one CLUSourceDocuments, which
// opens each source document at most once and closes it after its last reader. CLUDataObj also
// serves the transfer dialog with source supports, candidate positions and mapping lookups.
const char* const kListElement = "lastUebernahme";

// The attributes of one "lu"; its mapping tables and loads follow as children.
const QxField<CLUDataObj, CDouble> kTransferFields[] = {{"version", &CLUDataObj::version},
                                                        {"position", &CLUDataObj::position},
                                                        {"auflager", &CLUDataObj::auflager},
                                                        {"progModul", &CLUDataObj::progModul},
                                                        {"einwModus", &CLUDataObj::einwModus},
                                                        {"einwKatModus", &CLUDataObj::einwKatModus},
                                                        {"richtung", &CLUDataObj::richtung},
                                                        {"xa", &CLUDataObj::xa},
                                                        {"xl", &CLUDataObj::xl},
                                                        {"e", &CLUDataObj::e},
                                                        {"Faktor", &CLUDataObj::Faktor},
                                                        {"eModByUser", &CLUDataObj::eModByUser},
                                                        {"einzelLast", &CLUDataObj::einzelLast},
                                                        {"streckenLast", &CLUDataObj::streckenLast},
                                                        {"aktiv", &CLUDataObj::aktiv},
                                                        {"einwMod", &CLUDataObj::einwMod}};

// Stored mapping table: "dataLength" entries as 32-bit little-endian integers in "data". The length is
// bounded (it sizes the table) and entries the bytes do not hold are dropped.
void ReadTable(HQXELEM lu, LPCTSTR name, std::vector<int>& table) {
  // The table is emptied first, so a missing element or a zero length leaves it empty rather than
  // holding the previous contents.
  table.clear();
  HQXELEM element = QXDOM_FindFirstChild(lu, name);
  if (!element) return;
  // The stored length is clamped before it sizes the buffer: a negative value gives 0, and a value
  // above kMaxActionNumber + 1 gives that bound.
  const int length = std::clamp(QXDOM_GetInt(element, "dataLength"), 0, kMaxActionNumber + 1);
  if (length == 0) return;
  std::vector<unsigned char> bytes(static_cast<size_t>(length) * 4);
  const DWORD read = QXDOM_GetBinDataEx(element, "data", bytes.data(), static_cast<DWORD>(bytes.size()));
  // Only whole 4-byte entries count. For example, with dataLength 3 and 10 bytes returned, count
  // is 2 and the last two bytes are ignored.
  const size_t count = read / 4;
  table.resize(count);
  for (size_t i = 0; i < count; ++i) {
    const unsigned char* p = &bytes[i * 4];
    // Bytes are assembled low byte first, so the bytes 01 00 00 00 give 1 whatever the host byte
    // order.
    const uint32_t value = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
    table[i] = static_cast<int>(value);
  }
}

void WriteTable(HQXELEM lu, LPCTSTR name, const std::vector<int>& table) {
  // An empty table writes no element, and ReadTable turns a missing element back into an empty
  // table, so an empty table survives the round trip.
  if (table.empty()) return;
  HQXELEM element = QXDOM_AddChildElement(lu, name);
  std::vector<unsigned char> bytes(table.size() * 4);
  for (size_t i = 0; i < table.size(); ++i) {
    const uint32_t value = static_cast<uint32_t>(table[i]);
    // Each value is split into bytes lowest first, the inverse of the assembly in ReadTable.
    for (int b = 0; b < 4; ++b) bytes[i * 4 + static_cast<size_t>(b)] = static_cast<unsigned char>(value >> (8 * b));
  }
  QXDOM_SetInt(element, "dataLength", static_cast<int>(table.size()));
  QXDOM_SetBinData(element, "data", static_cast<DWORD>(bytes.size()), bytes.data(), 1);
}

// Programs are compared by the first four characters of their id, so ids that differ only after
// the fourth character count as the same family.
CString Family(const CString& programId) { return programId.Left(4); }

}  // namespace

// ---------------------------------------------------------------------------------------------------------
// CLUSourceDocuments

namespace {
// Process-wide count of source documents open through all CLUSourceDocuments instances;
// GetDocumentsOpenNow reads it, while m_opened counts only one instance's opens.
std::atomic<int> g_sourceDocumentsOpen{0};
}  // namespace

CLUSourceDocuments::~CLUSourceDocuments() {
  for (auto& entry : m_documents) {
    // The counter goes down only when QXDOM_CloseDoc reports success, so it tracks what actually
    // closed.
    if (entry.second && QXDOM_CloseDoc(entry.second)) --g_sourceDocumentsOpen;
  }
}

int CLUSourceDocuments::GetDocumentsOpenNow() { return g_sourceDocumentsOpen.load(); }

HQXDOC CLUSourceDocuments::Open(const CString& position) {
  CString key = position;
  // Keys are lower-cased, so "Pos1" and "pos1" share one entry and one open document.
  key.MakeLower();
  auto it = m_documents.find(key.str());
  if (it != m_documents.end()) return it->second;
  HQXDOC doc = nullptr;
  if (IsPlainPositionName(position)) {
    // Only names that IsPlainPositionName accepts are opened, with ".qxx" appended.
    doc = QXDOM_OpenDoc(position + ".qxx");
    if (doc) {
      ++m_opened;
      ++g_sourceDocumentsOpen;
    }
  }
  // A failed or refused open is cached as a null handle, so later calls for the same position
  // return null without trying again.
  m_documents.emplace(key.str(), doc);
  return doc;
}

void CLUSourceDocuments::Close(const CString& position) {
  CString key = position;
  key.MakeLower();
  auto it = m_documents.find(key.str());
  if (it == m_documents.end()) return;
  if (it->second && QXDOM_CloseDoc(it->second)) --g_sourceDocumentsOpen;
  // Erasing the entry means a later Open of the same position opens the document again.
  m_documents.erase(it);
}

void CLUSourceDocuments::ShowOnce(const CString& text) {
  // Messages are deduplicated by exact text. m_shownInOrder keeps the first occurrence of each in
  // the order shown, and only that first occurrence is displayed.
  if (!m_shown.insert(text.str()).second) return;
  m_shownInOrder.push_back(text);
  ShowLoadMessage(text);
}

// ---------------------------------------------------------------------------------------------------------
// CLUDataObj: records and stored form

CDouble* CLUDataObj::LastDef::Forces(int i) {
  // i must be 0 to 4: the maximum, minimum, permanent, and the two G-variants of the force.
  CDouble* const forces[5] = {&Amax, &Amin, &Ag, &AmaxG, &AminG};
  return forces[i];
}

CDouble* CLUDataObj::LastDef::Moments(int i) {
  // Same index order as Forces, so Forces(i) and Moments(i) are a matching pair.
  CDouble* const moments[5] = {&Mmax, &Mmin, &Mg, &MmaxG, &MminG};
  return moments[i];
}

bool CLUDataObj::LastDef::HasValue(double threshold) const {
  // The cast only lets the non-const accessors be used; the loop reads values and never writes.
  LastDef& self = const_cast<LastDef&>(*this);
  // A value equal to the threshold does not count; it must exceed it in magnitude.
  for (int i = 0; i < 5; ++i)
    if (std::fabs(self.Forces(i)->GetValue()) > threshold || std::fabs(self.Moments(i)->GetValue()) > threshold)
      return true;
  return false;
}

CLUDataObj::CLUDataObj() { Reset(); }

CLUDataObj::CLUDataObj(const CLUDataObj& other) { *this = other; }

// Copies the stored attributes, tables, loads, source, owner and group envelopes. m_log is not
// copied, so the destructor closes a log file only in the object that holds it.
CLUDataObj& CLUDataObj::operator=(const CLUDataObj& other) {
  if (this == &other) return *this;
  version = other.version;
  position = other.position;
  auflager = other.auflager;
  progModul = other.progModul;
  einwModus = other.einwModus;
  einwKatModus = other.einwKatModus;
  richtung = other.richtung;
  xa = other.xa;
  xl = other.xl;
  e = other.e;
  Faktor = other.Faktor;
  eModByUser = other.eModByUser;
  einzelLast = other.einzelLast;
  streckenLast = other.streckenLast;
  aktiv = other.aktiv;
  einwMod = other.einwMod;
  EinwSrc2DestMax = other.EinwSrc2DestMax;
  EinwSrc2DestMin = other.EinwSrc2DestMin;
  loads = other.loads;
  source = other.source;
  owner = other.owner;
  roofToBeam = other.roofToBeam;
  beamToBeam = other.beamToBeam;
  roofOrBeamRule = other.roofOrBeamRule;
  for (int a = 0; a < 3; ++a) {
    groupAmax[a] = other.groupAmax[a];
    groupAmin[a] = other.groupAmin[a];
    groupMmax[a] = other.groupMmax[a];
    groupMmin[a] = other.groupMmin[a];
  }
  singleDirectionGroup = other.singleDirectionGroup;
  createdGroups = other.createdGroups;
  ownProgModul = other.ownProgModul;
  index = other.index;
  mappingLoaded = other.mappingLoaded;
  m_lastElement = other.m_lastElement;
  return *this;
}

CLUDataObj::~CLUDataObj() {
  if (m_log) std::fclose(m_log);
}

void CLUDataObj::Reset() {
  // Reset leaves loads, source, owner, createdGroups, index and the last read element as they are;
  // only stored attributes, tables and envelopes return to defaults.
  version = 1;
  position.Empty();
  auflager.Empty();
  progModul.Empty();
  einwModus = 0;
  einwKatModus = 1;
  richtung = 0;
  xa = 0.0;
  xl = 0.0;
  e = 1.0;
  Faktor = 1.0;
  eModByUser = false;
  einzelLast = 0;
  streckenLast = 0;
  aktiv = true;
  einwMod = 0;
  EinwSrc2DestMax.clear();
  EinwSrc2DestMin.clear();
  singleDirectionGroup.clear();
  for (int a = 0; a < 3; ++a) {
    groupAmax[a].clear();
    groupAmin[a].clear();
    groupMmax[a].clear();
    groupMmin[a].clear();
  }
  mappingLoaded = false;
}

BOOL CLUDataObj::ReadData(HQXELEM lu) {
  if (!lu) return FALSE;
  QXDOM_ReadFields(lu, *this, kTransferFields);
  // Written as a negated comparison so a NaN also falls back: any e below 0.001, or not a number,
  // becomes 1.0.
  if (!(e >= 0.001)) e = 1.0;
  // Only the magnitude is tested, so a negative factor such as -2 is kept, while 0.0005 or NaN
  // becomes 1.0.
  if (!(std::fabs(Faktor) >= 0.001)) Faktor = 1.0;
  ReadTable(lu, "EinwSrc2DestMax", EinwSrc2DestMax);
  ReadTable(lu, "EinwSrc2DestMin", EinwSrc2DestMin);
  // The element is remembered so ReloadLoads can read the "load" children again later without the
  // caller passing it.
  m_lastElement = lu;
  ReloadLoads();
  return TRUE;
}

void CLUDataObj::ReloadLoads() {
  // Nothing when no element was read, or when it is gone (rewritten or its document closed): the loads in
  // memory stay rather than being emptied by a stale handle.
  if (!m_lastElement || !QXDOM_GetDocOfElement(m_lastElement)) return;
  // Loads are rebuilt from scratch, in the order of the "load" children.
  loads.clear();
  for (HQXELEM element = QXDOM_FindFirstChild(m_lastElement, "load"); element;
       element = QXDOM_FindNextChild(element, "load")) {
    CLoad load;
    load.ReadData(element);
    loads.push_back(load);
  }
}

void CLUDataObj::WriteData(HQXELEM lastUebernahme) {
  // Each call adds a new "lu"; the caller is responsible for removing old ones first, as
  // CLUDataList::WriteData does.
  HQXELEM lu = QXDOM_AddChildElement(lastUebernahme, "lu");
  if (!lu) return;
  QXDOM_WriteFields(lu, *this, kTransferFields);
  WriteTable(lu, "EinwSrc2DestMax", EinwSrc2DestMax);
  WriteTable(lu, "EinwSrc2DestMin", EinwSrc2DestMin);
  // Inactive transfers keep their attributes and tables in the stored form but write no loads.
  if (!aktiv) return;
  const bool lineLoads = IsLineLoad();
  for (CLoad& load : loads) {
    if (lineLoads) {
      // The load type is set on the loads in memory, not on copies, so after writing they carry
      // the stored type.
      load.ltype = LT_LINIENLAST_MOMENT;
    } else {
      load.ltype = LT_EINZELLAST_MOMENT;
      // Point loads are written with zero length, whatever length they carried.
      load.length = 0.0;
    }
    load.WriteData(QXDOM_AddChildElement(lu, "load"));
  }
}

// Decides by the source program family and the own family. For example, source "fesk" with own
// "drel" and richtung 1 matches no rule and gives a point load, while richtung 0 or 2 gives a line
// load. With no own program id, the result is a line load.
bool CLUDataObj::IsLineLoad() const {
  if (ownProgModul.IsEmpty()) return true;
  const CString src = Family(progModul), own = Family(ownProgModul);
  if (src == "velm" && (own == "drel" || own == "fesk") && einzelLast == 0) return true;
  if (src == "drel" && own == "drel" && streckenLast != 0) return true;
  if (src == "fesk" && own == "velm") return true;
  if (src == "fesk" && own == "drel" && (richtung == 0 || richtung == 2)) return true;
  return false;
}

// ---------------------------------------------------------------------------------------------------------
// CLUDataObj: what the transfer dialog uses

void CLUDataObj::ListSupports(LPCTSTR file, CStringArray& names) {
  names.RemoveAll();
  const CString path = file ? file : "";
  // Only plain position names are opened; anything else returns an empty list.
  if (!IsPlainPositionName(path)) return;
  HQXDOC doc = QXDOM_OpenDoc(path);
  if (!doc) return;
  HQXELEM exports = QXDOM_FindFirstChild(QXDOM_GetRootElement(doc), "exports");
  for (HQXELEM folder = QXDOM_FindFirstChild(exports, "folder"); folder; folder = QXDOM_FindNextChild(folder, "folder")) {
    const CString desc = QXDOM_GetString(folder, "desc");
    // Folders without a "desc" are skipped, so the list can be shorter than the folder count.
    if (!desc.IsEmpty()) names.Add(desc);
  }
  // The document is opened and closed here directly, outside CLUSourceDocuments, so it is not
  // counted in g_sourceDocumentsOpen.
  QXDOM_CloseDoc(doc);
}

void CLUDataObj::ListCandidatePositions(CStringArray& names) {
  static const char* const kExcluded[] = {"relt", "yarf", "grux", "orba", "zunk", "snud", "zake", "kobu", "quvo",
                                          "birn", "kibo", "harv", "noph", "tavi", "fesn", "jupe", "kesh", "solp"};
  names.RemoveAll();
  const CString ownName = owner ? CFileSystem::GetFileName(owner->GetPositionFileName()) : CString();
  CFileSystem files;
  CStringList* list = files.ListFiles("*.qxx", kFileMask);
  SortStringList(*list, FALSE);
  for (POSITION pos = list->GetHeadPosition(); pos != nullptr;) {
    const CString path = list->GetNext(pos);
    // The own position file is left out, compared by file name without case.
    if (!ownName.IsEmpty() && CFileSystem::GetFileName(path).CompareNoCase(ownName) == 0) continue;
    CString id = owner ? owner->GetProgramIdOfFile(path) : CString();
    id.MakeLower();
    const bool excluded =
        std::any_of(std::begin(kExcluded), std::end(kExcluded), [&id](const char* prefix) { return id.Find(prefix) == 0; });
    if (!excluded) names.Add(path);
  }
  // The list returned by ListFiles is owned here and deleted once copied.
  delete list;
}

int CLUDataObj::MappedAction(int sourceNumber, int which) const {
  const std::vector<int>* table = which == 0 ? &EinwSrc2DestMax : which == 1 ? &EinwSrc2DestMin : nullptr;
  // Tables are indexed by source action number, so entry 0 is never a mapping. For example, with
  // the table {0,0,7}, source 2 gives 7 and source 3 gives -1. A which other than 0 or 1 also
  // gives -1.
  if (!table || sourceNumber <= 0 || static_cast<size_t>(sourceNumber) >= table->size()) return -1;
  const int own = (*table)[static_cast<size_t>(sourceNumber)];
  // 0 in the table means no own action.
  return own > 0 ? own : -1;
}

int CLUDataObj::GetMapping(int sourceNumber, int which) const { return MappedAction(sourceNumber, which); }

void CLUDataObj::GetDirectionOptions(CStringArray& texts) {
  LastDef empty;
  // ApplyDirectionRule is run on a throwaway definition only to fill directionOptions, which is
  // then copied out.
  ApplyDirectionRule(empty);
  texts.RemoveAll();
  texts.Append(directionOptions);
}

int CLUDataObj::NextFreeAlternativeGroup() const {
  const CLKData* own = OwnLK();
  bool used[100] = {};
  if (own) {
    for (const CLKData::LK_EinwType& action : own->einwirkungen)
      if (action.alternativgruppe >= 1 && action.alternativgruppe <= 99) used[action.alternativgruppe] = true;
  }
  // Returns the lowest group number from 1 to 99 that no own action uses; with 1, 2 and 4 in use,
  // this gives 3. When all 99 are taken it falls back to 1, and group numbers outside 1 to 99 are
  // ignored.
  for (int g = 1; g <= 99; ++g)
    if (!used[g]) return g;
  return 1;
}

void CLUDataObj::DissolveCreatedGroups() {
  if (CLKData* own = OwnLK()) {
    for (CLKData::LK_EinwType& action : own->einwirkungen) {
      // Own actions in any group this transfer created are released to group 0.
      if (std::find(createdGroups.begin(), createdGroups.end(), action.alternativgruppe) != createdGroups.end())
        action.alternativgruppe = 0;
    }
  }
  // The list is forgotten afterwards, so a second call changes nothing.
  createdGroups.clear();
}

void CLUDataObj::ApplyRules(LastDef& d) {
  // The range goes in before the rules run, since the rules work on the definition passed in.
  d.xa = xa;
  d.xl = xl;
  ApplyDirectionRule(d);
  ApplyLoadTypeRule(d);
}

HQXDOC CLUDataObj::OwnDoc() const { return owner ? owner->GetPositionDoc() : nullptr; }

CLKData* CLUDataObj::OwnLK() const { return owner ? &owner->GetLKData() : nullptr; }

// ---------------------------------------------------------------------------------------------------------
// CLUDataList

void CLUDataList::Reset() {
  // Dropping the owner too means RefreshAll does nothing until an owner is set again.
  m_transfers.clear();
  owner = nullptr;
}

void CLUDataList::ReadData(HQXELEM parent) {
  if (!parent) return;
  // Reading replaces the whole list, and records are kept in stored order.
  m_transfers.clear();
  HQXELEM list = QXDOM_FindFirstChild(parent, kListElement);
  for (HQXELEM lu = QXDOM_FindFirstChild(list, "lu"); lu; lu = QXDOM_FindNextChild(lu, "lu")) {
    auto transfer = std::make_unique<CLUDataObj>();
    transfer->ReadData(lu);
    m_transfers.push_back(std::move(transfer));
  }
}

void CLUDataList::WriteData(HQXELEM parent) {
  // An empty list writes nothing, leaving any previously stored list in place.
  if (!parent || m_transfers.empty()) return;
  // Old list elements are deleted first so repeated writes do not add a second list. Elements read
  // earlier become stale, which ReloadLoads checks for.
  QXDOM_DeleteAllElements(parent, kListElement);
  HQXELEM list = QXDOM_AddChildElement(parent, kListElement);
  for (auto& transfer : m_transfers) transfer->WriteData(list);
  // The owner's action list goes with the transfers, because the refresh adds and changes own
  // actions.
  if (owner) owner->GetLKData().WriteData(parent);
}

// The list stores its own copy; later changes to the argument do not reach it.
void CLUDataList::Add(const CLUDataObj& transfer) { m_transfers.push_back(std::make_unique<CLUDataObj>(transfer)); }

int CLUDataList::RefreshAll() {
  m_failures.clear();
  if (!owner) return 0;
  std::vector<CLKData::LK_EinwType>& actions = owner->GetLKData().einwirkungen;
  // Removes own actions that a transfer created, marked by indexLuda > 0. The walk runs from the
  // end so erasing does not shift the indices still to visit.
  for (size_t i = actions.size(); i-- > 0;)
    if (actions[i].indexLuda > 0) actions.erase(actions.begin() + static_cast<std::ptrdiff_t>(i));

  // Counts the members of each alternative group among the remaining actions. For example, groups
  // {3,3,5} give 3 two members and 5 one, so 5 is cleared to 0.
  std::map<int, int> members;
  for (const CLKData::LK_EinwType& action : actions)
    if (action.alternativgruppe > 0) ++members[action.alternativgruppe];
  for (CLKData::LK_EinwType& action : actions)
    if (action.alternativgruppe > 0 && members[action.alternativgruppe] <= 1) action.alternativgruppe = 0;

  // Every source is opened once in this refresh, read afresh, and closed after the last transfer that reads
  // it, so that no more than the sources still needed are open at a time.
  auto calculated = [](const CLUDataObj& t) { return t.aktiv && !t.position.IsEmpty() && !t.auflager.IsEmpty(); };
  // For each lower-cased position, this records the index of the last transfer that is calculated.
  // For example, transfers "A", "b", "a" give a at 2 and b at 1, so "A" stays open until index 2.
  std::map<std::string, size_t> lastUse;
  for (size_t k = 0; k < m_transfers.size(); ++k) {
    if (!calculated(*m_transfers[k])) continue;
    CString key = m_transfers[k]->position;
    key.MakeLower();
    lastUse[key.str()] = k;
  }
  CLUSourceDocuments sources;
  for (size_t k = 0; k < m_transfers.size(); ++k) {
    CLUDataObj& transfer = *m_transfers[k];
    // Inactive transfers are skipped before their owner or index is set, so they keep what they
    // had.
    if (!transfer.aktiv) continue;
    transfer.owner = owner;
    // Indices are 1-based, so created own actions carry indexLuda >= 1 and are found by the
    // removal above on the next refresh.
    transfer.index = static_cast<int>(k) + 1;
    transfer.mappingLoaded = true;
    transfer.cachedPosition.Empty();
    if (!calculated(transfer)) continue;
    transfer.CalcWith(sources);
    CString key = transfer.position;
    key.MakeLower();
    // Closes the source once no later calculated transfer needs it.
    if (lastUse[key.str()] == k) sources.Close(transfer.position);
  }
  m_sourcesOpened = sources.GetOpenCount();
  // The failures are the distinct messages shown during this refresh, in the order shown. The
  // return value is always 0.
  m_failures = sources.GetShown();
  return 0;
}

bool CLUDataList::GetTransferInfo(int i, CString& positionName, CString& support, double& xaValue, double& xlValue,
                                  bool& hasX, bool& hasY, bool& hasZ) const {
  if (i < 0 || i >= GetSize()) return false;
  const CLUDataObj& transfer = GetAt(i);
  positionName = transfer.position;
  support = transfer.auflager;
  xaValue = transfer.xa.GetValue();
  xlValue = transfer.xl.GetValue();
  hasX = hasY = hasZ = false;
  for (const CLoad& load : transfer.loads) {
    // Each axis counts when either its force slot (0 to 2) or its moment slot (3 to 5) is
    // non-zero.
    if (load.val0 != 0.0 || load.val3 != 0.0) hasX = true;
    if (load.val1 != 0.0 || load.val4 != 0.0) hasY = true;
    if (load.val2 != 0.0 || load.val5 != 0.0) hasZ = true;
  }
  // Reports usable only when position, support, an active state and at least one loaded axis are
  // all present.
  return !positionName.IsEmpty() && !support.IsEmpty() && transfer.aktiv && (hasX || hasY || hasZ);
}
