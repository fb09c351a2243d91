// The calculation of one load transfer: reading the source position's actions and support reactions, and the
// direction and load-type rules between the module families of source and own position.
#include <algorithm>
#include <cmath>

#include "env/TextFunctions.h"
#include "env/TranslatedText.h"
#include "loads/LUData.h"
#include "loads/LoadTexts.h"
#include "loads/LoadsOwner.h"
#include "platform/win/winplat_files.h"

namespace {

// Deepest folder level of a source's exports that is read.
constexpr int kMaxFolderDepth = 64;

// Joins the root's "progname" and "modulename", each with trailing blanks trimmed, and lowers the
// result so the prefix tests below can compare against lower-case literals. For example, "DRELH "
// and "5" give "drelh5".
CString ProgramId(HQXELEM root) {
  CString prog = QXDOM_GetString(root, "progname");
  CString module = QXDOM_GetString(root, "modulename");
  prog.TrimRight(' ');
  module.TrimRight(' ');
  CString id = prog + module;
  id.MakeLower();
  return id;
}

// True only when the prefix is found at index 0. These are prefix tests, so "drelh41" also passes
// the "drelh4" test below.
bool StartsWith(const CString& text, LPCTSTR prefix) { return text.Find(prefix) == 0; }

bool StartsWithAny(const CString& text, std::initializer_list<LPCTSTR> prefixes) {
  for (LPCTSTR prefix : prefixes)
    if (StartsWith(text, prefix)) return true;
  return false;
}

// The 4–7 set decides the roof-to-beam rule and the drelh-to-drel load type. The 4–8 set decides
// where actions are read from and whether e comes from the source.
bool IsDrelh4To7(const CString& id) { return StartsWithAny(id, {"drelh4", "drelh5", "drelh6", "drelh7"}); }
bool IsDrelh4To8(const CString& id) { return IsDrelh4To7(id) || StartsWith(id, "drelh8"); }
// Unlike the prefix tests, these are exact comparisons, so "drelb10" does not count; these modules
// have their direction forced to 2.
bool IsDrelbOrDrels1(const CString& id) {
  return id == "drelb1" || id == "drelb2" || id == "drelb3" || id == "drels1";
}

// Only kind 1 has its folder headers, directions and values read (ReadFolderHeader,
// ReadFolderDirection and ReadValue return early otherwise). Any other id, like kinds 2 and 3,
// yields definitions without values.
int SourceKindOf(const CString& id) {
  if (StartsWithAny(id, {"velm", "drelh", "drelb", "drels1", "drels2", "drels3", "drels4", "paxob1", "paxob2", "paxob3",
                         "paxob4", "paxob5", "paxoh", "paxos1", "paxos2", "drellw", "paxolw", "feskb"}))
    return 1;
  if (StartsWith(id, "kesh")) return 2;
  if (StartsWith(id, "solp")) return 3;
  return 0;
}

// Sources whose group-2 actions CalcWith folds into group 1.
bool ConvertsAlternatives(const CString& id) {
  return StartsWithAny(id, {"kesh", "drels2", "paxob3", "paxos2", "drels3", "drels4", "solps1", "solps2"});
}

// Module families as the rules group them.
enum class Fam { kVelm, kDrel, kPaxoFesk, kOther };

// Only the first four characters count, so "paxo" and "fesk" form one family and every "drel"
// module is kDrel.
Fam FamilyOf(const CString& id) {
  const CString family = id.Left(4);
  if (family == "velm") return Fam::kVelm;
  if (family == "drel") return Fam::kDrel;
  if (family == "paxo" || family == "fesk") return Fam::kPaxoFesk;
  return Fam::kOther;
}

// A factor whose magnitude is at most 0.001 (or is NaN, where the test is false) leaves the values
// as they are. For example, e = 0 read from a source does not zero the forces.
void Scale(CDouble* const* values, int count, double factor) {
  if (!(std::fabs(factor) > 0.001)) return;
  for (int i = 0; i < count; ++i) *values[i] *= factor;
}

// Reverses the five values (max, min, permanent, max without and min without the permanent share) and puts
// the pairs back in order.
void Reverse(CDouble& max, CDouble& min, CDouble& permanent, CDouble& maxG, CDouble& minG) {
  // Negating swaps the meaning of the pairs: max 5 and min −2 become −5 and 2, and the swap
  // restores max ≥ min as max 2 and min −5. The permanent value is only negated.
  for (CDouble* value : {&max, &min, &permanent, &maxG, &minG}) *value *= -1.0;
  if (max.GetValue() < min.GetValue()) std::swap(max, min);
  if (maxG.GetValue() < minG.GetValue()) std::swap(maxG, minG);
}

// A code c ≥ 10 selects axis c−10, and c ≤ −10 selects axis −c−10 and reverses the signs. A code
// of 0 leaves the definition's axis and signs untouched.
struct DirectionCodes {
  int force = 0;   // 0: none
  int moment = 0;  // 0: none
};

// Both gives force and moment the same code; ForceOnly leaves the moment direction as it was.
DirectionCodes Both(int code) { return {code, code}; }
DirectionCodes ForceOnly(int code) { return {code, 0}; }

}  // namespace

// Null unless CalcWith or ReadSourceWith has attached a document set. The returned document stays
// owned by that set and is not closed here.
HQXDOC CLUDataObj::OpenSource() { return m_sources ? m_sources->Open(position) : nullptr; }

// During a refresh the refresh's set is used, so each source opens once. Otherwise a local set
// opens the source and closes it on return.
void CLUDataObj::Calc() {
  if (m_sources) {
    CalcWith(*m_sources);
    return;
  }
  CLUSourceDocuments sources;
  CalcWith(sources);
}

void CLUDataObj::ReadSource() {
  if (m_sources) {
    ReadSourceWith(*m_sources);
    return;
  }
  CLUSourceDocuments sources;
  ReadSourceWith(sources);
}

// A second call for the same position does nothing. cachedPosition is set only after both
// documents are available, so a failed read is retried on the next call.
void CLUDataObj::ReadSourceWith(CLUSourceDocuments& sources) {
  if (position == cachedPosition) return;
  // The set is attached only for OpenSource and the previous pointer is restored at once, so the
  // caller's m_sources is unchanged.
  CLUSourceDocuments* const previous = m_sources;
  m_sources = &sources;
  HQXDOC sourceDoc = OpenSource();
  m_sources = previous;
  HQXDOC ownDoc = OwnDoc();
  if (!sourceDoc || !ownDoc) return;

  cachedPosition = position;
  HQXELEM sourceRoot = QXDOM_GetRootElement(sourceDoc);
  HQXELEM ownRoot = QXDOM_GetRootElement(ownDoc);
  progModul = ProgramId(sourceRoot);
  ownProgModul = ProgramId(ownRoot);
  sourceKind = SourceKindOf(progModul);
  convertAlternatives = ConvertsAlternatives(progModul);

  // The action list lives under the root's "export_einw" for velm and drelh4–8, under
  // input/Einwirkungen/BauZustand for paxob3, and under "input" for all others.
  HQXELEM sourceInput = QXDOM_FindFirstChild(sourceRoot, "input");
  HQXELEM actionsParent = sourceInput;
  if (StartsWith(progModul, "velm") || IsDrelh4To8(progModul)) {
    actionsParent = QXDOM_FindFirstChild(sourceRoot, "export_einw");
  } else if (StartsWith(progModul, "paxob3")) {
    actionsParent = QXDOM_FindFirstChild(QXDOM_FindFirstChild(sourceInput, "Einwirkungen"), "BauZustand");
  }
  // Nothing of an earlier source stays behind.
  source.einwirkungen.clear();
  source.lastfaelle.clear();
  source.results.clear();
  source.ReadData(actionsParent);

  HQXELEM ownInput = QXDOM_FindFirstChild(ownRoot, "input");
  HQXELEM ownLK = QXDOM_FindFirstChild(ownInput, "lastUeberlagerung");
  // The norm is taken from the own position's superposition settings, or 0 when that element is
  // absent.
  source.SetNorm(ownLK ? QXDOM_GetInt(ownLK, "lknorm") : 0);

  // The own actions are reloaded from the own input only while no mapping has been loaded and an
  // owner is set.
  if (!mappingLoaded && owner) owner->GetLKData().ReadData(ownInput);
}

// The Restore guard puts back the previous set on every return path, including the early ones
// below.
void CLUDataObj::CalcWith(CLUSourceDocuments& sources) {
  CLUSourceDocuments* const previous = m_sources;
  m_sources = &sources;
  struct Restore {
    CLUDataObj* self;
    CLUSourceDocuments* previous;
    ~Restore() { self->m_sources = previous; }
  } restore{this, previous};

  // An empty position or a missing own document returns before anything is changed, so loads keep
  // their earlier content.
  if (position.IsEmpty() || !OwnDoc()) return;
  // The own program id decides the stored load type even when the source cannot be read.
  ownProgModul = ProgramId(QXDOM_GetRootElement(OwnDoc()));
  // An unreadable source shows its message once per document set and leaves loads as they were.
  HQXDOC sourceDoc = OpenSource();
  if (!sourceDoc) {
    sources.ShowOnce(FormatTranslated(TranslateLoadText(kSectionLU, "Lastübernahme: Pos. %s kann nicht gelesen werden"),
                                      {position}));
    return;
  }

  ReadSourceWith(sources);
  // Unless the user set e, it is 1.0 for most sources. For velm and drelh4–8 it is input/quer "e",
  // or 0 when missing or not finite, which Scale then ignores.
  if (!eModByUser) {
    e = 1.0;
    if (StartsWith(progModul, "velm") || IsDrelh4To8(progModul)) {
      HQXELEM quer = QXDOM_FindFirstChild(QXDOM_FindFirstChild(QXDOM_GetRootElement(sourceDoc), "input"), "quer");
      e = quer ? QXDOM_GetDouble(quer, "e") : 0.0;
      if (!std::isfinite(e)) e = 0.0;
    }
  }
  // Point loads carry no length, so xl is cleared before it is copied into the definitions.
  if (!IsLineLoad()) xl = 0.0;

  // Only numbers above 0 name actions (stored data holds no others).
  const bool sourceHasActions =
      std::any_of(source.einwirkungen.begin(), source.einwirkungen.end(),
                  [](const CLKData::LK_EinwType& action) { return action.einw > 0; });
  if (!sourceHasActions) {
    CString text;
    text.Format("LUData: Lasten von Pos. %s können nicht übernommen werden, da in Pos. %s keine Einwirkungen "
                "definiert sind",
                static_cast<LPCTSTR>(position), static_cast<LPCTSTR>(position));
    sources.ShowOnce(text);
    return;
  }

  // einwModus 2 maps to 1, 3 maps to 2, and anything else to 0.
  einwKatModus = einwModus == 2 ? 1 : einwModus == 3 ? 2 : 0;

  // Each calculation that gets this far gets its own log name, for example "LuData_1.log" and then
  // "LuData_2.log".
  ++logCounter;
  const bool developer = IsDeveloperUser();
  if (developer) {
    CString name;
    name.Format("LuData_%d.log", logCounter);
    m_log = winplat::OpenFile(name, "w");
    WriteDump("Calc() Anfang");
  }
  // Closes and clears m_log on every exit after this point, so WriteDump elsewhere writes nothing.
  struct CloseLog {
    FILE*& log;
    ~CloseLog() {
      if (log) std::fclose(log);
      log = nullptr;
    }
  } closeLog{m_log};

  // Only top-level export folders whose desc equals the support name, ignoring case, are used.
  // Several can match, and they are read in document order.
  std::vector<HQXELEM> supports;
  HQXELEM exports = QXDOM_FindFirstChild(QXDOM_GetRootElement(sourceDoc), "exports");
  for (HQXELEM folder = QXDOM_FindFirstChild(exports, "folder"); folder; folder = QXDOM_FindNextChild(folder, "folder"))
    if (FindSupportFolder(folder)) supports.push_back(folder);
  if (supports.empty()) {
    sources.ShowOnce(FormatTranslated(
        TranslateLoadText(kSectionLU, "Lastübernahme: Auflagerung %s wurde nicht in Pos. %s gefunden"),
        {auflager, position}));
    return;
  }

  // Clearing happens only after a support was found, so each earlier failure keeps the previous
  // definitions and loads.
  lastDefs.clear();
  loads.clear();
  // Direction and action carried by currentDef restart for each calculation but carry over between
  // the matching support folders.
  currentDef = LastDef();
  for (HQXELEM folder : supports) ReadFolder(folder);

  if (developer) WriteDefinitionLog("Lasten.log", "Lasten angelesen\n");
  SplitForceMoment();
  if (developer) WriteDefinitionLog("LastenGetrenntt.log", "Lasten angelesen und getrennt\n");

  // Every definition gets the transfer's xa and xl. The direction rule runs first because it may
  // reverse signs before the load-type rule scales forces by e.
  for (LastDef& d : lastDefs) {
    d.xa = xa;
    d.xl = xl;
    ApplyDirectionRule(d);
    ApplyLoadTypeRule(d);
  }

  // Done once per source read. The flag is cleared here and is set again only when ReadSourceWith
  // reads a different position.
  if (convertAlternatives) {
    for (CLKData::LK_EinwType& action : source.einwirkungen) {
      if (action.indexGruppeHHHH != 2) continue;
      action.indexGruppeHHHH = 1;
      if (progModul == "paxob3") action.alternativgruppe = -1;
    }
    convertAlternatives = false;
  }

  // The order matters: group extremes are needed for the mapping, and the mapping is needed before
  // any load is built.
  CollectGroupExtremes();
  MapSourceActions();
  for (const LastDef& d : lastDefs) BuildLoads(d);
  BuildGroupEnvelopeLoads();
  FinishLoads();

  if (m_log) WriteDump("Calc() Ende");
}

// An empty desc never matches, even when auflager is empty.
bool CLUDataObj::FindSupportFolder(HQXELEM folder) const {
  if (QXDOM_GetElementName(folder) != "folder") return false;
  const CString desc = QXDOM_GetString(folder, "desc");
  return !desc.IsEmpty() && desc.CompareNoCase(auflager) == 0;
}

void CLUDataObj::ReadFolder(HQXELEM folder) { ReadFolderAt(folder, 0); }

// Values of this folder accumulate in currentDef, which still holds the axis, action and load type
// set by enclosing and earlier folders.
void CLUDataObj::ReadFolderAt(HQXELEM folder, int depth) {
  for (HQXELEM value = QXDOM_FindFirstChild(folder, "value"); value; value = QXDOM_FindNextChild(value, "value"))
    ReadValue(value);

  // A definition is stored once any value exceeds 0.001 and the action is not −1. Only values and
  // eccentricities are reset, so axis and action carry on into sibling folders.
  if (currentDef.HasValue(0.001) && currentDef.iEinw >= 0) {
    lastDefs.push_back(currentDef);
    for (int i = 0; i < 5; ++i) {
      *currentDef.Forces(i) = 0.0;
      *currentDef.Moments(i) = 0.0;
    }
    currentDef.spare = 0.0;
    currentDef.ey = 0.0;
    currentDef.ez = 0.0;
  }

  // Folders at depth 64 still have their values read; only their subfolders are skipped.
  if (depth >= kMaxFolderDepth) return;
  for (HQXELEM child = QXDOM_FindFirstChild(folder, "folder"); child; child = QXDOM_FindNextChild(child, "folder")) {
    ReadFolderDirection(child);
    ReadFolderHeader(child);
    ReadFolderAt(child, depth + 1);
  }
}

void CLUDataObj::ReadFolderDirection(HQXELEM folder) {
  // For drelb1–3 and drels1, each subfolder starts at axis 2 before its desc is checked.
  if (IsDrelbOrDrels1(progModul)) currentDef.iRichtg = 2;
  const CString desc = QXDOM_GetString(folder, "desc");
  // Only the exact, case-sensitive "x-x", "y-y" and "z-z" change the axis; any other desc keeps
  // the previous one.
  if (desc.IsEmpty() || sourceKind != 1) return;
  if (desc == "x-x")
    currentDef.iRichtg = 0;
  else if (desc == "y-y")
    currentDef.iRichtg = 1;
  else if (desc == "z-z")
    currentDef.iRichtg = 2;
}

void CLUDataObj::ReadFolderHeader(HQXELEM folder) {
  if (QXDOM_GetElementName(folder) != "folder" || sourceKind != 1) return;
  const CString desc = QXDOM_GetString(folder, "desc");
  if (desc.IsEmpty()) return;
  CString lower = desc;
  lower.MakeLower();
  // Any header containing "extremal", in any case, selects action 0, the value checked after
  // ReadFolderAt.
  if (lower.Find("extremal") >= 0) {
    currentDef.iEinw = 0;
    currentDef.EinwDesc = lower;
    return;
  }
  CString numberText;
  // For drels3/4 the action is first set to −1, so a header without a usable number after "ew"
  // produces no definition. For example, "EW5" gives 5.
  if (progModul == "drels3" || progModul == "drels4") {
    currentDef.iEinw = -1;
    currentDef.EinwDesc = desc;
    const int ew = lower.Find("ew");
    if (ew >= 0) numberText = lower.Mid(ew + 2);
  } else {
    // Other modules take the text before the first colon, so "3: Wind" gives 3.
    const int colon = lower.Find(':');
    numberText = colon >= 0 ? lower.Left(colon) : lower;
  }
  int number = TextToInt(numberText);
  // A number of 0 or below keeps the previous action (−1 for drels3/4).
  if (number <= 0) return;
  // paxob3 headers count actions by category, so they are turned into the source's own action
  // numbers.
  if (progModul == "paxob3" && number != 1) number = TranslateSourceActionNumber(number);
  currentDef.iEinw = number;
  currentDef.EinwDesc = desc;
}

int CLUDataObj::TranslateSourceActionNumber(int number) const {
  if (number == 1) return 1;
  int wanted = 0;
  enum { kVariable, kAlternative, kAccidental } kind;
  // Numbers 2–6 select the nth variable action, 7–13 the nth alternative one, and 14 the first
  // accidental one, counted in list order. For example, 8 gives the second alternative action.
  if (number >= 2 && number <= 6) {
    kind = kVariable;
    wanted = number - 1;
  } else if (number >= 7 && number <= 13) {
    kind = kAlternative;
    wanted = number - 6;
  } else if (number == 14) {
    kind = kAccidental;
    wanted = 1;
  } else {
    return -1;
  }
  int seen = 0;
  for (const CLKData::LK_EinwType& action : source.einwirkungen) {
    // An action is alternative when it is in group 2, or in group 1 with alternativgruppe −1; the
    // rest of group 1 is variable.
    const bool alternative =
        action.indexGruppeHHHH == 2 || (action.indexGruppeHHHH == 1 && action.alternativgruppe == -1);
    const bool variable = action.indexGruppeHHHH == 1 && !alternative;
    const bool matches = (kind == kVariable && variable) || (kind == kAlternative && alternative) ||
                         (kind == kAccidental && action.indexGruppeHHHH == 3);
    // Returns −1 when fewer matching actions exist. As iEinw, that keeps the folder's values from
    // being stored.
    if (matches && ++seen == wanted) return action.einw;
  }
  return -1;
}

void CLUDataObj::ReadValue(HQXELEM value) {
  if (QXDOM_GetElementName(value) != "value") return;
  const CString desc = QXDOM_GetString(value, "desc");
  if (desc.IsEmpty()) return;
  const CString unit = QXDOM_GetString(value, "unit");
  bool moment = false;
  // The unit sets the load type even when the source kind is not 1. An unknown unit keeps the
  // previous type and treats the value as a force.
  if (unit == "kN") {
    currentDef.iLastTyp = LT_EINZELLAST_MOMENT;
  } else if (unit == "kNm") {
    currentDef.iLastTyp = LT_EINZELLAST_MOMENT;
    moment = true;
  } else if (unit == "kN/m") {
    currentDef.iLastTyp = LT_GLEICHLAST;
  } else if (unit == "kNm/m") {
    currentDef.iLastTyp = LT_LINIENLAST_MOMENT;
    moment = true;
  }
  // Only kind-1 sources deliver numbers; other kinds leave the values of currentDef untouched.
  if (sourceKind != 1) return;

  double number = QXDOM_GetDouble(value, "val");
  if (!std::isfinite(number)) number = 0.0;
  LastDef& d = currentDef;
  CDouble& max = moment ? d.Mmax : d.Amax;
  CDouble& min = moment ? d.Mmin : d.Amin;
  CDouble& permanent = moment ? d.Mg : d.Ag;
  CDouble& maxG = moment ? d.MmaxG : d.AmaxG;
  CDouble& minG = moment ? d.MminG : d.AminG;
  // For drels3/4 every value is first taken as max, and a desc starting with "min" then also sets
  // min.
  if (progModul.Find("drels3") >= 0 || progModul.Find("drels4") >= 0) max = number;
  CString lower = desc;
  lower.MakeLower();
  // The tests do not exclude each other: "max (max-g)" sets both max and maxG. The prefix test
  // ignores case, while the bracket tests are case-sensitive.
  if (StartsWith(lower, "max")) max = number;
  if (StartsWith(lower, "min")) min = number;
  if (desc.Find("(g)") >= 0) permanent = number;
  if (desc.Find("(max-g)") >= 0) maxG = number;
  if (desc.Find("(min-g)") >= 0) minG = number;
}

void CLUDataObj::SplitForceMoment() {
  const size_t count = lastDefs.size();
  // The count is fixed before the loop, so appended copies are not examined again.
  for (size_t i = 0; i < count; ++i) {
    bool hasMoment = false, hasForce = false;
    for (int v = 0; v < 5; ++v) {
      if (std::fabs(lastDefs[i].Moments(v)->GetValue()) > 0.01) hasMoment = true;
      if (std::fabs(lastDefs[i].Forces(v)->GetValue()) > 0.01) hasForce = true;
    }
    // A definition with a moment above 0.01 keeps only its moments, and the copy keeps only the
    // forces. For example, Amax 5 with Mmax 2 becomes one definition with Mmax 2 and an appended
    // one with Amax 5.
    if (!hasMoment) continue;
    LastDef copy = lastDefs[i];
    LastDef& d = lastDefs[i];
    for (int v = 0; v < 5; ++v) {
      *d.Forces(v) = 0.0;
      *copy.Moments(v) = 0.0;
    }
    // For drelb1–3 and drels1 the moment part acts about axis 2.
    if (IsDrelbOrDrels1(progModul)) d.iRichtg = 2;
    // The force copy is appended only when a force was found, and it must still pass the 0.001
    // threshold.
    if (hasForce && copy.HasValue(0.001)) lastDefs.push_back(copy);
  }
}

// ReadSource is cheap after the first call because of the cachedPosition check.
bool CLUDataObj::RoofToBeam() {
  ReadSource();
  return FamilyOf(ownProgModul) == Fam::kDrel && (FamilyOf(progModul) == Fam::kVelm || IsDrelh4To7(progModul));
}

bool CLUDataObj::BeamToBeam() {
  ReadSource();
  return FamilyOf(ownProgModul) == Fam::kDrel && FamilyOf(progModul) == Fam::kDrel && !IsDrelh4To7(progModul);
}

// directionOptions is rebuilt for each definition, so after a calculation it holds the texts of
// the last definition's family pair.
void CLUDataObj::ApplyDirectionRule(LastDef& d) {
  directionOptions.RemoveAll();
  roofToBeam = RoofToBeam();
  beamToBeam = BeamToBeam();
  roofOrBeamRule = roofToBeam || beamToBeam;

  auto options = [this](std::initializer_list<const char*> texts) {
    for (const char* text : texts) directionOptions.Add(TranslateLoadText(kSectionLU, text));
  };
  auto supportTexts = [&options] {
    options({"Ax wirkt in x-Richtg der Stütze", "Ax wirkt in y-Richtg der Stütze",
             "Ax wirkt in negativer x-Richtg der Stütze", "Ax wirkt in negativer y-Richtg der Stütze"});
  };
  auto beamTexts = [&options] {
    options({"Ax wirkt in x-Richtg des Trägers", "Ax wirkt in y-Richtg des Trägers",
             "Ax wirkt in negativer x-Richtg des Trägers", "Ax wirkt in negativer y-Richtg des Trägers"});
  };

  const Fam src = FamilyOf(progModul), own = FamilyOf(ownProgModul);
  // k is the axis the source folder gave; r is the transfer's chosen option 0–3. Any other r
  // leaves codes at 0 in most branches.
  const int k = d.iRichtg, r = richtung;
  const bool rValid = r >= 0 && r <= 3;
  DirectionCodes codes;

  // From velm to paxo/fesk, axis 2 maps to 12 and axis 0 follows r, for example r = 3 gives −11.
  // Axis 1 keeps its direction.
  if (src == Fam::kVelm && own == Fam::kPaxoFesk) {
    options({"Ah wirkt in x-Richtg der Stütze", "Ah wirkt in y-Richtg der Stütze",
             "Ah wirkt in negativer x-Richtg der Stütze", "Ah wirkt in negativer y-Richtg der Stütze"});
    static const int kForce[4] = {10, 11, -10, -11};
    if (k == 2) codes = ForceOnly(12);
    else if (k == 0 && rValid) codes = ForceOnly(kForce[r]);
  } else if (src == Fam::kVelm && own == Fam::kDrel) {
    // Only r 0 and 1 are valid here, matching the two texts offered.
    options({"Ah wirkt in y-Richtg des Trägers", "Ah wirkt in negativer y-Richtg des Trägers"});
    if (k == 2) codes = ForceOnly(12);
    else if (k == 0 && (r == 0 || r == 1)) codes = ForceOnly(r == 0 ? 11 : -11);
  } else if (src == Fam::kDrel && own == Fam::kPaxoFesk) {
    supportTexts();
    static const int kX[4] = {10, 11, -10, -11}, kY[4] = {11, 10, -11, -10};
    if (k == 2) codes = Both(12);
    else if (k == 0 && rValid) codes = Both(kX[r]);
    else if (k == 1 && rValid) codes = Both(kY[r]);
  } else if (src == Fam::kDrel && own == Fam::kDrel) {
    beamTexts();
    static const int kX[4] = {10, -11, -10, 11}, kY[4] = {11, 10, -11, -10};
    if (k == 2 && rValid) codes = Both(12);
    else if (k == 0 && rValid) codes = Both(kX[r]);
    else if (k == 1 && rValid) codes = Both(kY[r]);
  } else if (src == Fam::kDrel && own == Fam::kVelm) {
    options({"Ay wirkt in hor. Richtg des Dachs", "Ay wirkt in negativer hor. Richtg des Dachs"});
    if (k == 2) codes = ForceOnly(12);
    else if (k == 1 && (r == 0 || r == 1)) codes = ForceOnly(r == 0 ? 11 : -11);
  } else if (src == Fam::kPaxoFesk && own == Fam::kDrel) {
    beamTexts();
    // Force and moment get different codes here. For example, r = 1 with k = 0 gives force −11,
    // which is axis 1 with reversed signs, and moment 10, which is axis 0.
    static const DirectionCodes kX[4] = {{10, 11}, {-11, 10}, {-10, -11}, {11, -10}};
    static const DirectionCodes kY[4] = {{11, 10}, {10, -11}, {-11, -10}, {-10, 11}};
    if (k == 2) codes = Both(12);
    else if (k == 0 && rValid) codes = kX[r];
    else if (k == 1 && rValid) codes = kY[r];
  } else if (src == Fam::kPaxoFesk && own == Fam::kVelm) {
    options({"Ax wirkt in hor. Richtg des Dachs", "Ay wirkt in hor. Richtg des Dachs",
             "Ax wirkt in negativer hor. Richtg des Dachs", "Ay wirkt in negativer hor. Richtg des Dachs"});
    static const int kForce[4] = {11, 11, -11, -11};
    if (k == 2) codes = ForceOnly(10);
    else if ((k == 0 || k == 1) && rValid) codes = ForceOnly(kForce[r]);
  } else if (src == Fam::kPaxoFesk && own == Fam::kPaxoFesk) {
    supportTexts();
    static const DirectionCodes kX[4] = {{10, 11}, {11, 10}, {-10, -11}, {-11, -10}};
    static const DirectionCodes kY[4] = {{11, 10}, {-10, 11}, {-11, -10}, {-10, -11}};
    if (k == 2) codes = Both(12);
    else if (k == 0 && rValid) codes = kX[r];
    else if (k == 1 && rValid) codes = kY[r];
  }

  // A source/own pair that matches none of the branches leaves codes at 0, so the definition keeps
  // its axis and signs.
  if (codes.force >= 10) {
    d.iRichtg = codes.force - 10;
  } else if (codes.force <= -10) {
    d.iRichtg = -codes.force - 10;
    Reverse(d.Amax, d.Amin, d.Ag, d.AmaxG, d.AminG);
  }
  if (codes.moment >= 10) {
    d.iRichtgM = codes.moment - 10;
  } else if (codes.moment <= -10) {
    d.iRichtgM = -codes.moment - 10;
    // Moments are reversed only when their axis equals the force axis after the update. For
    // example, {−10, −11} gives force axis 0 reversed and moment axis 1 with its signs kept.
    if (d.iRichtg == d.iRichtgM) Reverse(d.Mmax, d.Mmin, d.Mg, d.MmaxG, d.MminG);
  }
}

void CLUDataObj::ApplyLoadTypeRule(LastDef& d) {
  const CString src = progModul.Left(4), own = ownProgModul.Left(4);
  // Only forces are scaled by e; moments never are.
  CDouble* const forces[5] = {&d.Amax, &d.Amin, &d.Ag, &d.AmaxG, &d.AminG};
  // The rules are applied in sequence and later ones override earlier ones, replacing the type
  // read from the unit. Without a match the type is LT_EINZELLAST_MOMENT.
  int t = (src == "velm" && (own == "drel" || own == "fesk") && einzelLast == 0) ? LT_LINIENLAST_MOMENT
                                                                                  : LT_EINZELLAST_MOMENT;
  if (src == "velm" && (own == "drel" || own == "fesk") && einzelLast != 0) {
    Scale(forces, 5, e);
    t = LT_EINZELLAST_MOMENT;
  }
  if (src == "velm" && own == "paxo") {
    Scale(forces, 5, e);
    t = LT_EINZELLAST_MOMENT;
  }
  if (src == "drel" && (own == "paxo" || own == "fesk" || own == "velm")) t = LT_EINZELLAST_MOMENT;
  if (src == "paxo" && own == "drel") t = LT_EINZELLAST_MOMENT;
  if (src == "fesk" && own == "drel") {
    if (richtung == 0 || richtung == 2) t = LT_LINIENLAST_MOMENT;
    if (richtung == 1 || richtung == 3) t = LT_EINZELLAST_MOMENT;
  }
  if (src == "paxo" && own == "velm") t = LT_EINZELLAST_MOMENT;
  if (src == "fesk" && own == "velm") t = LT_LINIENLAST_MOMENT;
  if ((src == "paxo" || src == "fesk") && (own == "paxo" || own == "fesk")) t = LT_EINZELLAST_MOMENT;
  // The else-if keeps drelh4–7 sources out of the drel-to-drel rule below.
  if (IsDrelh4To7(progModul) && own == "drel") {
    t = LT_LINIENLAST_MOMENT;
    if (einzelLast != 0) {
      Scale(forces, 5, e);
      t = LT_EINZELLAST_MOMENT;
    }
  } else if (src == "drel" && own == "drel") {
    // With streckenLast and e = 2, forces are halved and stored as a line load. An e of 0.0001 or
    // below gives a line load without scaling.
    t = LT_EINZELLAST_MOMENT;
    if (streckenLast != 0) {
      if (e > 0.0001) Scale(forces, 5, 1.0 / e);
      t = LT_LINIENLAST_MOMENT;
    }
  }
  d.iLastTyp = t;
}

// ---------------------------------------------------------------------------------------------------------
// Diagnostics for the developer user

void CLUDataObj::WriteDump(const char* title) {
  // Writes only while CalcWith has the developer log open; at other times it does nothing.
  FILE* f = m_log;
  if (!f) return;
  std::fprintf(f, "%s\n\n", title);
  std::fprintf(f, "PosName=%s,  AuflName=%s\n", static_cast<LPCTSTR>(position), static_cast<LPCTSTR>(auflager));
  std::fprintf(f, "ProgModusl=%s,  ProgModulDest=%s\n", static_cast<LPCTSTR>(progModul),
               static_cast<LPCTSTR>(ownProgModul));
  // Prints 1 when the source delivered any action and 0 otherwise.
  std::fprintf(f, "m_bEinwIsOK=%d\n", source.einwirkungen.empty() ? 0 : 1);
  std::fprintf(f, "iRichtg= %d, iEinwModus=%d, iEinwKatModus=%d, m_iEinwModusHHHH=%d \n", richtung, einwModus,
               einwKatModus, einwMod);
  std::fprintf(f, "Einwirkung-Source\n");
  std::fprintf(f, "Norm Lastüberlagerung (source) lknorm=%d\n", source.lknorm);
  int i = 0;
  for (const CLKData::LK_EinwType& a : source.einwirkungen)
    std::fprintf(f, "i=%2d, EinwNr=%2d, GruppeHHHH=%d, Kategorie=%2d,  AlternativGrp=%d,  indexLuda=%d,  desc=%s\n",
                 i++, a.einw, a.indexGruppeHHHH, a.indexKategorie, a.alternativgruppe, a.indexLuda,
                 static_cast<LPCTSTR>(a.desc));
  std::fprintf(f, "\nEinwirkung-Dest\n");
  const CLKData* own = OwnLK();
  std::fprintf(f, "Norm Lastüberlagerung (dest) lknorm=%d\n", own ? own->lknorm : 0);
  i = 0;
  if (own) {
    for (const CLKData::LK_EinwType& a : own->einwirkungen)
      std::fprintf(f, "i=%2d, EinwNr=%2d, GruppeHHHH=%d, Kategorie=%2d,  AlternativGrp=%d,  indexLuda=%d,  desc =%s\n",
                   i++, a.einw, a.indexGruppeHHHH, a.indexKategorie, a.alternativgruppe, a.indexLuda,
                   static_cast<LPCTSTR>(a.desc));
  }
  std::fprintf(f, "\nEinwirkung-Max/Min\n");
  std::fprintf(f, "Index==EinwNrSrc,  Inhalt(Index)=EinwNrDestMax/Min\n");
  // Both mappings are printed up to the longer one, with 0 for entries the shorter one lacks.
  const size_t mappings = std::max(EinwSrc2DestMax.size(), EinwSrc2DestMin.size());
  for (size_t m = 0; m < mappings; ++m)
    std::fprintf(f, "i=%2d,  EinwMax=%2d,  EinwMin=%2d\n", static_cast<int>(m),
                 m < EinwSrc2DestMax.size() ? EinwSrc2DestMax[m] : 0,
                 m < EinwSrc2DestMin.size() ? EinwSrc2DestMin[m] : 0);
  WriteDefinitions(f, "angelesen Lasten");
  std::fprintf(f, "\nWeggeschriebene Lasten m_load\n");
  for (const CLoad& load : loads)
    std::fprintf(f,
                 "Einw=%2d, Typ=%2d, Richtung=%d, xa=%6.2lf, xl=%6.2lf, val0=%7.2lf, val1=%7.2lf, val2=%7.2lf, "
                 "val3=%7.2lf, val4=%7.2lf, val5=%7.2lf\n",
                 load.lc, load.ltype, load.direction, load.offset.GetValue(), load.length.GetValue(),
                 load.val0.GetValue(), load.val1.GetValue(), load.val2.GetValue(), load.val3.GetValue(),
                 load.val4.GetValue(), load.val5.GetValue());
  // A separator of 95 '#' characters, printed twice.
  const CString hashes('#', 95);
  std::fprintf(f, "%s\n%s\n", static_cast<LPCTSTR>(hashes), static_cast<LPCTSTR>(hashes));
}

void CLUDataObj::WriteDefinitions(FILE* f, const char* title) const {
  std::fprintf(f, "\n%s\n", title);
  std::fprintf(f, "Position=%s, Auflager=%s\n", static_cast<LPCTSTR>(position), static_cast<LPCTSTR>(auflager));
  for (const LastDef& d : lastDefs) {
    std::fprintf(f, "\n");
    std::fprintf(f, "desc=%s,  EinwDesc=%s\n", static_cast<LPCTSTR>(d.desc), static_cast<LPCTSTR>(d.EinwDesc));
    std::fprintf(f, "iEinw=%2d, iRichtg=%d, iRichtgM=%d, iLastTyp=%d\n", d.iEinw, d.iRichtg, d.iRichtgM, d.iLastTyp);
    std::fprintf(f, "Amax=%8.2lf, Amin=%8.2lf, Ag=%8.2lf, Amax-g=%8.2lf, Amin-g=%8.2lf\n", d.Amax.GetValue(),
                 d.Amin.GetValue(), d.Ag.GetValue(), d.AmaxG.GetValue(), d.AminG.GetValue());
    std::fprintf(f, "Mmax=%8.2lf, Mmin=%8.2lf, Mg=%8.2lf, Mmax-g=%8.2lf, Mmin-g=%8.2lf\n", d.Mmax.GetValue(),
                 d.Mmin.GetValue(), d.Mg.GetValue(), d.MmaxG.GetValue(), d.MminG.GetValue());
  }
}

// Opens its own file with mode "w" on each call and closes it again. Nothing is written when the
// file cannot be opened.
void CLUDataObj::WriteDefinitionLog(const char* fileName, const char* title) const {
  FILE* f = winplat::OpenFile(fileName, "w");
  if (!f) return;
  WriteDefinitions(f, title);
  std::fclose(f);
}
