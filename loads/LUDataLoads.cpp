// Loads and own actions made from the load definitions of a transfer: the mapping of source actions to own
// actions, the loads per definition, the envelopes of alternative groups acting in one direction, sorting,
// the transfer factor and the clean-up of alternative groups.
#include <algorithm>
#include <cmath>

#include "env/TranslatedText.h"
#include "loads/LUData.h"
#include "loads/LoadTexts.h"
#include "loads/LoadsOwner.h"

namespace {

// Turns the load definitions of one transfer into its own loads and own actions. MapSourceActions
// builds the source-to-own mapping tables, creating own actions where none fit.
// CollectGroupExtremes gathers per-group envelopes and marks groups whose values act in fewer than
// two force or moment directions. BuildLoads makes loads per definition but skips members of those
// single-direction groups, which BuildGroupEnvelopeLoads covers with envelope loads. FinishLoads
// sorts, applies the factor and releases created groups left with one member. Each created own
// action carries this transfer's index, and its alternative group is recorded in createdGroups.
// kPresent is the magnitude below which a value counts as absent.
constexpr double kPresent = 0.001;

// Strictly above the threshold: exactly 0.001 counts as absent.
bool Present(double value) { return std::fabs(value) > kPresent; }
bool Negative(double value) { return value < -kPresent; }
// -1 and 0 both mean no alternative group; this maps -1 to 0 so the two compare equal.
int NoneAsZero(int group) { return group == -1 ? 0 : group; }

}  // namespace

// Returns the first source action with that number, or null when none has it.
const CLKData::LK_EinwType* CLUDataObj::FindSourceAction(int number) const {
  for (const CLKData::LK_EinwType& action : source.einwirkungen)
    if (action.einw == number) return &action;
  return nullptr;
}

void CLUDataObj::CollectGroupExtremes() {
  for (int a = 0; a < 3; ++a) {
    groupAmax[a].clear();
    groupAmin[a].clear();
    groupMmax[a].clear();
    groupMmin[a].clear();
  }
  singleDirectionGroup.clear();
  int n = 0;
  for (const CLKData::LK_EinwType& action : source.einwirkungen)
    if (action.alternativgruppe > 0 && action.alternativgruppe <= kMaxAlternativeGroup)
      n = std::max(n, action.alternativgruppe);
  if (n == 0) return;

  const size_t size = static_cast<size_t>(n) + 1;
  for (int a = 0; a < 3; ++a) {
    // Tables are indexed by group number, with size n + 1. The start value of 0 means a maximum
    // never falls below 0 and a minimum never rises above 0.
    groupAmax[a].assign(size, CDouble(0.0));
    groupAmin[a].assign(size, CDouble(0.0));
    groupMmax[a].assign(size, CDouble(0.0));
    groupMmin[a].assign(size, CDouble(0.0));
  }
  singleDirectionGroup.assign(size, false);

  for (const LastDef& d : lastDefs) {
    if (d.iEinw < 1) continue;
    const CLKData::LK_EinwType* action = FindSourceAction(d.iEinw);
    if (!action || action->alternativgruppe < 1 || action->alternativgruppe > n) continue;
    // Definitions without a source action in a valid group, or with a direction outside 0 to 2,
    // add nothing. For example, two definitions in group 2 along direction 1 with Amax 5 and 3 and
    // Amin -2 and 1 give groupAmax[1][2] = 5 and groupAmin[1][2] = -2.
    if (d.iRichtg < 0 || d.iRichtg > 2) continue;
    const size_t u = static_cast<size_t>(action->alternativgruppe);
    const int a = d.iRichtg;
    groupAmax[a][u] = std::max(groupAmax[a][u].GetValue(), d.Amax.GetValue());
    groupAmin[a][u] = std::min(groupAmin[a][u].GetValue(), d.Amin.GetValue());
    groupMmax[a][u] = std::max(groupMmax[a][u].GetValue(), d.Mmax.GetValue());
    groupMmin[a][u] = std::min(groupMmin[a][u].GetValue(), d.Mmin.GetValue());
  }
  // A group is single-direction when fewer than two of its six force and moment slots hold a
  // value; a group with force along one axis only counts 1. Group 0 and groups with no values
  // count 0 and are marked too.
  for (int g = 0; g <= n; ++g) singleDirectionGroup[static_cast<size_t>(g)] = CountPresentPairs(g) < 2;
}

int CLUDataObj::CountPresentPairs(int group) const {
  if (group < 0 || static_cast<size_t>(group) >= singleDirectionGroup.size()) return 0;
  const size_t g = static_cast<size_t>(group);
  int count = 0;
  for (int a = 0; a < 3; ++a) {
    // A positive maximum or a negative minimum marks the force of that axis as present. This gives
    // at most 6 per group.
    if (Present(groupAmax[a][g].GetValue()) || Negative(groupAmin[a][g].GetValue())) ++count;
    if (Present(groupMmax[a][g].GetValue()) || Negative(groupMmin[a][g].GetValue())) ++count;
  }
  return count;
}

bool CLUDataObj::GroupHasMember(int group) const {
  return std::any_of(source.einwirkungen.begin(), source.einwirkungen.end(),
                     [group](const CLKData::LK_EinwType& action) { return action.alternativgruppe == group; });
}

void CLUDataObj::MapSourceActions() {
  // Mapping starts over: both tables are emptied, and groups made by the previous mapping are
  // released before new actions are made.
  mappingLoaded = true;
  EinwSrc2DestMax.clear();
  EinwSrc2DestMin.clear();
  DissolveCreatedGroups();
  CLKData* own = OwnLK();
  if (!own) return;

  // Copies: creating own actions may not disturb the walk over the source actions.
  const std::vector<CLKData::LK_EinwType> sourceActions = source.einwirkungen;
  for (const CLKData::LK_EinwType& s : sourceActions) {
    const int n = s.einw;
    const bool used = std::any_of(lastDefs.begin(), lastDefs.end(),
                                  [n](const LastDef& d) { return d.iEinw == n && d.HasValue(kPresent); });
    if (!used) continue;
    const int G = s.indexGruppeHHHH, K = s.indexKategorie, A = NoneAsZero(s.alternativgruppe);
    int max = -1, min = -1;

    // Permanent source actions, or every action when einwModus is 0, map to the first own action
    // of the same kind (permanent or variable) in the max table. One is created when none exists.
    if (G == 0 || einwModus == 0) {
      const auto takes = [G](const CLKData::LK_EinwType& a) { return G == 0 ? a.indexGruppeHHHH == 0 : a.indexGruppeHHHH > 0; };
      const auto it = std::find_if(own->einwirkungen.begin(), own->einwirkungen.end(), takes);
      if (it != own->einwirkungen.end())
        SetMapping(n, 0, it->einw);
      else
        CreateOwnAction(n, G == 0 ? 0 : 1, 0, 0, 0);
      continue;
    }

    if (A < 1) {
      std::vector<int> candidates;
      CollectOwnActions(G, K, candidates);
      // Walks the candidates from the end, so the earliest matching own action in the list wins
      // for each of max and min.
      for (size_t i = candidates.size(); i-- > 0;) {
        const CLKData::LK_EinwType& a = own->einwirkungen[static_cast<size_t>(candidates[i])];
        if (a.indexGruppeHHHH <= 0 || a.indexKategorie != K) continue;
        if (a.maxmin == 0) max = a.einw;
        if (a.maxmin == 1) min = a.einw;
      }
    } else if (static_cast<size_t>(A) < singleDirectionGroup.size() && !singleDirectionGroup[static_cast<size_t>(A)]) {
      // In a group spread over several directions, one free own action of the same group serves
      // both max and min. Members of single-direction groups keep -1 and get new actions below.
      max = min = FindFreeGroupAction(G, K, A);
    }
    bool positive = false, negative = false;
    FindSourceSigns(G, K, positive, negative);

    // einwKatModus 0 maps only the maximum. Mode 1 maps max and min according to the signs found
    // in the source values. Mode 2 maps both and creates whichever is missing.
    if (einwKatModus == 0) {
      if (max < 0)
        CreateOwnAction(n, G, K, A, 0);
      else
        SetMapping(n, 0, max);
    } else if (einwKatModus == 1) {
      if (positive) {
        if (max < 0)
          CreateOwnAction(n, G, K, A, 0);
        else
          SetMapping(n, 0, max);
      }
      if (negative) {
        if (min < 0)
          CreateOwnAction(n, G, K, A, 1);
        else
          SetMapping(n, 1, min);
      }
    } else if (einwKatModus == 2) {
      if (max > 0) SetMapping(n, 0, max);
      if (min > 0) SetMapping(n, 1, min);
      if (max == -1) CreateOwnAction(n, G, K, A, 0);
      if (min == -1) CreateOwnAction(n, G, K, A, 1);
    }
  }
}

int CLUDataObj::CreateOwnAction(int sourceNumber, int group, int category, int alternativeGroup, int which) {
  CLKData* own = OwnLK();
  if (!own) return -1;
  int largest = 0;
  for (const CLKData::LK_EinwType& a : own->einwirkungen) largest = std::max(largest, a.einw);
  // The new number is one above the largest existing one; with own actions 1, 4 and 2, it is 5.
  const int number = largest + 1;

  // The group list first: it makes the map that the group position is looked up in.
  CStringArray groups;
  own->GetGroupList(groups);
  CLKData::LK_EinwType action;
  action.einw = number;
  action.indexGruppe = own->FindGroupPosition(group);
  action.indexGruppeHHHH = group;
  action.indexKategorie = category;
  action.indexKLED = own->DefaultKLED(group, category);
  action.einwNichtAufteilen = own->DefaultNichtAufteilen(category);
  action.alternativgruppe = NoneAsZero(alternativeGroup);
  action.maxmin = which;
  // Marks the action as made by this transfer, so RefreshAll removes it before recalculating.
  action.indexLuda = index;
  if (action.indexGruppe >= 0) {
    // Group 3 takes its name from position 1 of the group list and gets a prefix in its
    // description.
    const int position = group == 3 ? 1 : action.indexGruppe;
    const CString groupName = position < groups.GetSize() ? groups[position] : CString();
    CString categoryName;
    if (!groupName.IsEmpty() && category >= 0) {
      CStringArray categories;
      own->GetCategoryList(groupName, categories);
      if (category < categories.GetSize()) categoryName = categories[category];
    }
    if (!categoryName.IsEmpty()) {
      const CString prefix = group == 3 ? TranslateLoadText(kSectionLU, "außergew. ") : CString();
      // The description is set only when a category name is found; otherwise it stays empty.
      action.desc = FormatTranslated(TranslateLoadText(kSectionLU, "%d: %s%s"), {number, prefix, categoryName});
    }
  }
  // With sourceNumber 0, as the envelope code passes, SetMapping records nothing and only the
  // action is made.
  SetMapping(sourceNumber, which, number);
  const bool exists = std::any_of(own->einwirkungen.begin(), own->einwirkungen.end(),
                                  [number](const CLKData::LK_EinwType& a) { return a.einw == number; });
  if (number > 0 && !exists) {
    own->einwirkungen.push_back(action);
    // Created groups are remembered so FinishLoads and DissolveCreatedGroups can release them.
    if (action.alternativgruppe > 0) createdGroups.push_back(action.alternativgruppe);
  }
  return number;
}

void CLUDataObj::SetMapping(int sourceNumber, int which, int ownNumber) {
  // Source numbers must be from 1 to kMaxActionNumber, the same bound ReadTable uses for the
  // stored length. Own numbers must be positive.
  if (sourceNumber <= 0 || ownNumber <= 0 || sourceNumber > kMaxActionNumber) return;
  std::vector<int>* table = which == 0 ? &EinwSrc2DestMax : which == 1 ? &EinwSrc2DestMin : nullptr;
  if (!table) return;
  // Grows with zeros, which mean no mapping. For example, an empty table set at source 3 becomes
  // {0,0,0,own}.
  if (table->size() <= static_cast<size_t>(sourceNumber)) table->resize(static_cast<size_t>(sourceNumber) + 1, 0);
  (*table)[static_cast<size_t>(sourceNumber)] = ownNumber;
}

void CLUDataObj::SetAltGroup(int ownNumber, int group) {
  group = NoneAsZero(group);
  // The group is recorded even when no owner or no matching action exists.
  createdGroups.push_back(group);
  CLKData* own = OwnLK();
  if (!own) return;
  for (CLKData::LK_EinwType& a : own->einwirkungen) {
    if (a.einw == ownNumber) {
      a.alternativgruppe = group;
      break;
    }
  }
}

void CLUDataObj::CollectOwnActions(int group, int category, std::vector<int>& list) const {
  list.clear();
  const CLKData* own = OwnLK();
  if (!own) return;
  for (size_t i = 0; i < own->einwirkungen.size(); ++i) {
    const CLKData::LK_EinwType& a = own->einwirkungen[i];
    // Collects positions in own->einwirkungen, not action numbers.
    if (a.indexGruppeHHHH == group && a.indexKategorie == category) list.push_back(static_cast<int>(i));
  }
}

int CLUDataObj::FindFreeGroupAction(int group, int category, int alternativeGroup) const {
  const CLKData* own = OwnLK();
  if (!own) return -1;
  std::vector<int> candidates;
  CollectOwnActions(group, category, candidates);
  const auto mapped = [](const std::vector<int>& table, int number) {
    return std::find(table.begin(), table.end(), number) != table.end();
  };
  for (int i : candidates) {
    const CLKData::LK_EinwType& a = own->einwirkungen[static_cast<size_t>(i)];
    if (NoneAsZero(a.alternativgruppe) != NoneAsZero(alternativeGroup)) continue;
    // Free means not yet mapped from any source in either table. Because MapSourceActions empties
    // the tables first, this means not yet taken in the current pass.
    if (!mapped(EinwSrc2DestMax, a.einw) && !mapped(EinwSrc2DestMin, a.einw)) return a.einw;
  }
  return -1;
}

bool CLUDataObj::FindSourceSigns(int group, int category, bool& hasPositive, bool& hasNegative) const {
  hasPositive = hasNegative = false;
  for (const LastDef& d : lastDefs) {
    // A definition belongs to the source action its number names; envelopes belong to none.
    const CLKData::LK_EinwType* action = d.iEinw >= 1 ? FindSourceAction(d.iEinw) : nullptr;
    if (!action || action->indexGruppeHHHH != group || action->indexKategorie != category) continue;
    // The maxima and minima of forces and moments are all checked, so a negative maximum also
    // counts as negative.
    for (const CDouble* value : {&d.Amax, &d.Amin, &d.Mmax, &d.Mmin}) {
      if (value->GetValue() > kPresent) hasPositive = true;
      if (value->GetValue() < -kPresent) hasNegative = true;
    }
  }
  return hasPositive && hasNegative;
}

void CLUDataObj::SetLoadValues(CLoad& load, int loadType, int forceDirection, int momentDirection, double F,
                               double M) {
  // All slots are cleared first, so only the slots chosen below carry values.
  for (int i = 0; i < kLoadValueCount; ++i) load.Val(i) = 0.0;
  const bool forceInRange = forceDirection >= 0 && forceDirection <= 2;
  // A moment direction of -1 means the moment follows the force axis.
  const int momentAxis = momentDirection == -1 ? forceDirection : momentDirection;
  const bool momentInRange = momentAxis >= 0 && momentAxis <= 2;
  switch (loadType) {
    case LT_GLEICHLAST:
      if (forceInRange) load.Val(forceDirection) = F;
      break;
    case LT_LINIENMOMENT:
      if (momentInRange) load.Val(3 + momentAxis) = M;
      break;
    case LT_EINZELLAST_MOMENT:
    case LT_LINIENLAST_MOMENT:
      if (momentDirection == -1) {
        // With the moment following the force, force axis 0 puts its moment in slot 4, axis 1 in
        // slot 3 and axis 2 in slot 5.
        static const int kMomentOfForce[3] = {4, 3, 5};
        if (forceInRange) {
          load.Val(forceDirection) = F;
          load.Val(kMomentOfForce[forceDirection]) = M;
        }
      } else {
        if (forceInRange) load.Val(forceDirection) = F;
        if (momentInRange) load.Val(3 + momentAxis) = M;
      }
      break;
    // Other load types keep all slots at zero, and IsValidLoad then rejects them.
    default:
      break;
  }
}

bool CLUDataObj::IsValidLoad(const CLoad& load) {
  // A load needs a direction of 0 to 2, a type of 0 to 13, a positive action number, and at least
  // one value above kPresent.
  if (load.direction < 0 || load.direction > 2 || load.ltype < 0 || load.ltype > 13 || load.lc <= 0) return false;
  for (int i = 0; i < kLoadValueCount; ++i)
    if (Present(load.Val(i).GetValue())) return true;
  return false;
}

CString CLUDataObj::DescFor(int number) const {
  // Numbers of 0 or below are envelope definitions. An unknown source number gives an empty
  // description.
  if (number <= 0) return "extremal";
  const CLKData::LK_EinwType* action = FindSourceAction(number);
  return action ? CString("infolge Einw. ") + action->desc : CString();
}

void CLUDataObj::AppendLoad(CLoad& load, int lc, int loadType, int forceDirection, int momentDirection, double F,
                            double M, const CString& desc) {
  load.lc = lc;
  load.desc = desc;
  SetLoadValues(load, loadType, forceDirection, momentDirection, F, M);
  // The load is set up whether or not it is kept; rejected loads simply do not reach loads.
  if (IsValidLoad(load)) loads.push_back(load);
}

namespace {

CLoad BaseLoad(const CLUDataObj::LastDef& d) {
  CLoad load;
  load.lc = d.iEinw;
  load.ltype = d.iLastTyp;
  // Every load is placed at node 1, with geometry taken from the definition.
  load.node = 1;
  load.direction = d.iRichtg;
  load.bHasDirection = FALSE;
  load.offset = d.xa;
  load.length = d.xl;
  load.ey = d.ey;
  load.ez = d.ez;
  load.desc = d.desc;
  load.LCGen = d.LCGen;
  return load;
}

}  // namespace

void CLUDataObj::BuildLoads(const LastDef& d) {
  const int n = d.iEinw;
  CLoad load = BaseLoad(d);
  const CLKData::LK_EinwType* action = FindSourceAction(n);
  // Members of single-direction groups get no loads here; BuildGroupEnvelopeLoads covers them.
  if (action && action->alternativgruppe > 0 && static_cast<size_t>(action->alternativgruppe) < singleDirectionGroup.size() &&
      singleDirectionGroup[static_cast<size_t>(action->alternativgruppe)])
    return;

  double Fmax = d.Amax.GetValue(), Fmin = d.Amin.GetValue();
  double Mmax = d.Mmax.GetValue(), Mmin = d.Mmin.GetValue();
  // Mext takes the moment of larger magnitude, and a tie goes to the maximum.
  const double Mext = std::fabs(Mmax) >= std::fabs(Mmin) ? Mmax : Mmin;
  // A minimum almost equal to the maximum is dropped, so no duplicate minimum load is made. For
  // example, with Fmax 4.0 and Fmin 4.0005, Fmin becomes 0.
  if (std::fabs(Fmax - Fmin) < 0.001) Fmin = 0.0;
  if (std::fabs(Mmax - Mmin) < 0.001) Mmin = 0.0;
  int dmax = MappedAction(n, 0), dmin = MappedAction(n, 1);

  if (einwModus == 0) {
    // In mode 0, only envelope definitions (numbers of 0 or below) produce loads.
    if (n > 0) return;
    CLKData* own = OwnLK();
    if (!own) return;
    for (int k = 1; k <= 2; ++k) {
      double F, M;
      if (k == 1) {
        F = d.Ag.GetValue();
        M = d.Mg.GetValue();
      } else {
        // Without G-variant and permanent values, the plain maximum is used. For example, with
        // AmaxG 0, Ag 0 and Amax 6, F is 6.
        F = (!Present(d.AmaxG.GetValue()) && !Present(d.Ag.GetValue())) ? d.Amax.GetValue() : d.AmaxG.GetValue();
        M = (!Present(d.MmaxG.GetValue()) && !Present(d.Mg.GetValue())) ? Mext : d.MmaxG.GetValue();
      }
      if (std::fabs(F) < 0.001 && std::fabs(M) < 0.001) continue;
      // The permanent share goes to the first own permanent action, the rest to the first variable one.
      const auto it = std::find_if(own->einwirkungen.begin(), own->einwirkungen.end(), [k](const CLKData::LK_EinwType& a) {
        return a.einw > 0 && (k == 1 ? a.indexGruppeHHHH == 0 : a.indexGruppeHHHH > 0);
      });
      const int lc = it != own->einwirkungen.end() ? it->einw : CreateOwnAction(n, k == 1 ? 0 : 1, 0, 0, 0);
      CLoad made = load;
      AppendLoad(made, lc, d.iLastTyp, d.iRichtg, d.iRichtgM, F, M, "extremal");
    }
    return;
  }

  // Only modes 1 to 3 continue, and only for definitions with a source number and some value.
  if (einwModus < 1 || einwModus > 3) return;
  if ((std::fabs(Fmax) < 0.001 && std::fabs(Fmin) < 0.001 && std::fabs(Mmax) < 0.001 && std::fabs(Mmin) < 0.001) ||
      n < 1)
    return;
  // Own actions are made only for source actions that exist.
  auto create = [&](int which) {
    return action ? CreateOwnAction(n, action->indexGruppeHHHH, action->indexKategorie, action->alternativgruppe, which)
                  : -1;
  };
  const CString desc = DescFor(n);

  if (einwModus == 1) {
    if (dmax == -1) dmax = create(0);
    if (dmax == -1) return;
    CLoad made = load;
    // Mode 1 makes a single load from the maximum force and the larger moment.
    AppendLoad(made, dmax, d.iLastTyp, d.iRichtg, d.iRichtgM, Fmax, Mext, desc);
    return;
  }

  // Taken before any action is created here. It is used when the source action has no alternative
  // group, so max and min end up paired in an unused group.
  const int freeGroup = NextFreeAlternativeGroup();
  if (dmax == -1) dmax = create(0);
  if (dmax == -1) return;
  CLoad made = load;
  AppendLoad(made, dmax, d.iLastTyp, d.iRichtg, d.iRichtgM, Fmax, Mmax, desc);
  if (einwModus == 3 || Negative(Fmin) || Negative(Mmin)) {
    // Only mode 2 creates a missing minimum action. In mode 3, dmin comes from the mapping alone,
    // and when it is -1 IsValidLoad drops the minimum load because its action number is not
    // positive.
    if (einwModus == 2 && dmin == -1) dmin = create(1);
    CLoad minimum = load;
    AppendLoad(minimum, dmin, d.iLastTyp, d.iRichtg, d.iRichtgM, Fmin, Mmin, desc);
    const int g = action && action->alternativgruppe > 0 ? action->alternativgruppe : freeGroup;
    SetAltGroup(dmax, g);
    SetAltGroup(dmin, g);
  }
}

void CLUDataObj::BuildGroupEnvelopeLoads() {
  if (einwModus == 0) return;
  // Group 0 is skipped; envelopes are made only for groups 1 and above.
  for (size_t gi = 1; gi < singleDirectionGroup.size(); ++gi) {
    const int g = static_cast<int>(gi);
    // Groups without a member or without a value have nothing to envelope.
    if (!singleDirectionGroup[gi] || !GroupHasMember(g) || CountPresentPairs(g) == 0) continue;

    int m = 0, dmax = -1, dmin = -1;
    const CLKData::LK_EinwType* fields = nullptr;
    // The first member that has a max mapping supplies the action numbers and the description.
    // When none is mapped, fields ends at the last member, m stays 0 and the description is
    // "extremal".
    for (const CLKData::LK_EinwType& s : source.einwirkungen) {
      if (s.alternativgruppe != g) continue;
      fields = &s;
      const int mapped = MappedAction(s.einw, 0);
      if (s.einw >= 1 && mapped > 0) {
        m = s.einw;
        dmax = mapped;
        dmin = MappedAction(m, 1);
        break;
      }
    }
    // Copied: making own actions leaves the source actions alone, but the copy keeps the values fixed.
    const CLKData::LK_EinwType member = *fields;
    auto create = [&](int which) {
      // Source number 0 makes SetMapping skip, so these own actions appear in no table.
      return CreateOwnAction(0, member.indexGruppeHHHH, member.indexKategorie, member.alternativgruppe, which);
    };
    if (dmax == -1) dmax = create(0);

    LastDef fresh;
    fresh.xa = xa;
    fresh.xl = xl;
    // A fresh definition at direction 0 gets the load type and moment direction from the rules.
    // Each axis then sets its own direction.
    fresh.iRichtg = 0;
    ApplyDirectionRule(fresh);
    ApplyLoadTypeRule(fresh);
    const CLoad base = BaseLoad(fresh);
    const CString desc = DescFor(m);

    for (int a = 0; a < 3; ++a) {
      const double Fmax = groupAmax[a][gi].GetValue(), Fmin = groupAmin[a][gi].GetValue();
      const double Mmax = groupMmax[a][gi].GetValue(), Mmin = groupMmin[a][gi].GetValue();
      const double Mext = std::fabs(Mmax) >= std::fabs(Mmin) ? Mmax : Mmin;
      CLoad load = base;
      load.direction = a;
      if (einwModus == 1) {
        AppendLoad(load, dmax, fresh.iLastTyp, a, fresh.iRichtgM, Fmax, Mext, desc);
        continue;
      }
      AppendLoad(load, dmax, fresh.iLastTyp, a, fresh.iRichtgM, Fmax, Mmax, desc);
      if (einwModus == 3 || Negative(Fmin) || Negative(Mmin)) {
        // The minimum action is created at most once per group and shared by all three axes.
        if (dmin == -1) dmin = create(1);
        CLoad minimum = base;
        minimum.direction = a;
        AppendLoad(minimum, dmin, fresh.iLastTyp, a, fresh.iRichtgM, Fmin, Mmin, desc);
        SetAltGroup(dmax, g);
        SetAltGroup(dmin, g);
      }
    }
  }
}

void CLUDataObj::FinishLoads() {
  // A stable sort keeps loads of the same action in the order they were built.
  std::stable_sort(loads.begin(), loads.end(), [](const CLoad& a, const CLoad& b) { return a.lc < b.lc; });
  for (CLoad& load : loads)
    for (int i = 0; i < kLoadValueCount; ++i) load.Val(i) *= Faktor;
  CLKData* own = OwnLK();
  if (!own) return;
  for (int group : createdGroups) {
    if (group <= 0) continue;
    const auto members = std::count_if(own->einwirkungen.begin(), own->einwirkungen.end(),
                                       [group](const CLKData::LK_EinwType& a) { return a.alternativgruppe == group; });
    // Created groups that still have two or more own members keep their number; the rest are
    // released to 0.
    if (members >= 2) continue;
    for (CLKData::LK_EinwType& a : own->einwirkungen)
      if (a.alternativgruppe == group) a.alternativgruppe = 0;
  }
}
