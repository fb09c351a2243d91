/*
 * Builds load combinations for every enabled check kind of a code by running one PartGenerator per
 * part of each kind. A generator first gathers permanent units with their factor states, the
 * prestress load cases, the variable actions with leading and accompanying factor pieces, and the
 * accidental or seismic load cases. It then walks every extra load case, every choice of leading
 * and accompanying actions, and every permanent state, and emits each candidate as a sorted list
 * of (load case, factor) pairs with its rule text. Within a part, candidate and seen-set counts
 * are kept per generator, while the work and stored-factor counters are shared by reference over
 * the whole call. The first limit reached sets truncated and stops all further generation.
 */
#include "platform/pexa/detail/generator.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace pexa::detail {
namespace {

// Work bounds besides the counts of the header: load-case entries looked at per generation and factor
// entries kept over all combinations.
constexpr long long kMaxWork = 50'000'000;
// kMaxWork adds up the load-case list sizes of every term of every candidate, zero-factor terms
// included; kMaxStoredFactors counts the factor pairs of all kept combinations of all kinds.
constexpr long long kMaxStoredFactors = 2'000'000;

// The factors shown in a term; their product is the load case's factor.
struct Piece {
  // An empty parts list has the value 1.0, so Piece{} applies the load case unscaled and prints no
  // prefix; Piece{{1.50, 0.70}} has the value 1.05 and prints as "1.50*0.70*".
  std::vector<double> parts;
  double Value() const {
    double v = 1.0;
    for (double p : parts) v *= p;
    return v;
  }
};

enum class LeadFactor { None, Gamma, GammaPsi0, One, Psi1, Psi2 };
enum class AccFactor { None, GammaPsi0, Psi0, Psi2 };
enum class Extra { None, Accidental, Seismic };

// With uls false, permanent, prestress and extra terms get empty pieces (factor 1, no prefix), and
// no favourable state is added.
struct ExpressionRule {
  bool uls = true;
  LeadFactor lead = LeadFactor::None;
  AccFactor acc = AccFactor::None;
  Extra extra = Extra::None;
  bool forceFavourable = false;  // the favourable case of permanent actions is always generated
  bool reduceUnfavourable = false;  // 6.10b: xi on unfavourable permanent actions
};

// Fields not listed take their defaults; Check::None yields the default rule, but Run returns
// before using it.
ExpressionRule RuleFor(Check check) {
  switch (check) {
    case Check::None: break;
    case Check::Fundamental: return {true, LeadFactor::Gamma, AccFactor::GammaPsi0};
    case Check::Fundamental610a: return {true, LeadFactor::GammaPsi0, AccFactor::GammaPsi0};
    case Check::Fundamental610b:
      return {true, LeadFactor::Gamma, AccFactor::GammaPsi0, Extra::None, false, true};
    case Check::Equilibrium: return {true, LeadFactor::Gamma, AccFactor::GammaPsi0, Extra::None, true};
    case Check::Geotechnical: return {true, LeadFactor::Gamma, AccFactor::GammaPsi0};
    case Check::Accidental: return {true, LeadFactor::Psi1, AccFactor::Psi2, Extra::Accidental};
    case Check::AccidentalPsi2: return {true, LeadFactor::Psi2, AccFactor::Psi2, Extra::Accidental};
    case Check::Seismic: return {true, LeadFactor::None, AccFactor::Psi2, Extra::Seismic};
    case Check::Characteristic: return {false, LeadFactor::One, AccFactor::Psi0};
    case Check::Frequent: return {false, LeadFactor::Psi1, AccFactor::Psi2};
    case Check::QuasiPermanent: return {false, LeadFactor::None, AccFactor::Psi2};
    case Check::OneVariable: return {true, LeadFactor::Gamma, AccFactor::None};
    case Check::AllVariable: return {true, LeadFactor::None, AccFactor::GammaPsi0};
    case Check::AccidentalAll: return {true, LeadFactor::None, AccFactor::Psi0, Extra::Accidental};
    case Check::ServiceOne: return {false, LeadFactor::One, AccFactor::None};
    case Check::ServiceAll: return {false, LeadFactor::None, AccFactor::Psi0};
  }
  return {};
}

struct PermanentUnit {
  std::vector<int> loadCases;
  // Each entry is one state the unit can take in a candidate; a unit with one state never
  // multiplies the count.
  std::vector<Piece> states;  // unfavourable first
};

struct VariableAction {
  // Group 1 gives one variant holding all of its load cases together; group 2 gives one variant
  // per load case.
  std::vector<std::vector<int>> variants;  // one set of load cases acts at a time
  PsiValues psi;
};

// Points into vectors the generator owns, which are no longer resized once enumeration starts.
struct Term {
  const std::vector<int>* loadCases;
  const Piece* piece;
};

std::string FormatFactor(double value) {
  char buffer[64];
  // Two decimals per part, so a product such as 1.35*0.85 is shown through its parts rather than
  // as its rounded value.
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

// Generates the combinations of one part of a check kind into the result.
class PartGenerator {
 public:
  // work and stored belong to GenerateCombinations and carry over from one part to the next.
  PartGenerator(const GenInput& input, int checkKind, const CheckPart& part, GenResult& result,
                long long& work, long long& stored)
      : input_(input), kind_(checkKind), part_(part), rule_(RuleFor(part.check)), result_(result),
        work_(work), stored_(stored) {}

  void Run() {
    const SituationFactors& f = input_.code->situations[part_.situation];
    // A situation the code leaves undefined produces no combinations for this part.
    if (part_.check == Check::None || !f.defined) return;
    factors_ = f;
    BuildPermanent();
    BuildVariable();
    std::vector<const std::vector<int>*> extras;
    if (rule_.extra != Extra::None) {
      // Group types 3 and 6 are the accidental and seismic groups of GroupDef.
      const int group = rule_.extra == Extra::Accidental ? 3 : 6;
      for (const GenAction& a : input_.actions) {
        if (a.group != group) continue;
        // Every accidental or seismic load case forms its own set, so each candidate has exactly
        // one of them.
        for (int lc : a.loadCases) extraSets_.push_back({lc});
      }
      // Without any such load case, a part that needs one generates nothing.
      if (extraSets_.empty()) return;
      // Pointers are taken only after extraSets_ is complete, because an earlier push_back could
      // move the stored sets.
      for (const std::vector<int>& set : extraSets_) extras.push_back(&set);
      extraPiece_ = rule_.uls ? Piece{{f.a}} : Piece{};
    } else {
      // A single null entry gives one pass with no extra term.
      extras.push_back(nullptr);
    }
    for (const std::vector<int>* extra : extras) {
      if (stop_) return;
      extra_ = extra;
      VariableConfigurations();
    }
  }

 private:
  // All group 0 actions form one shared unit, which is favourable if any of them has an option
  // set; each group 4 action is a unit of its own. Example: gSup 1.35, gInf 1.00 and gInfFactor 1
  // give the states {1.35} and {1.00}; for 6.10b with xi 0.85 the first state is {0.85, 1.35},
  // value 1.1475.
  void BuildPermanent() {
    const double sup = factors_.gSup;
    const double inf = factors_.gInf * input_.gInfFactor;
    auto unit = [&](std::vector<int> loadCases, bool favourable) {
      PermanentUnit u;
      u.loadCases = std::move(loadCases);
      if (!rule_.uls) {
        u.states.push_back(Piece{});
      } else {
        Piece unfavourable = rule_.reduceUnfavourable ? Piece{{input_.code->xi, sup}} : Piece{{sup}};
        u.states.push_back(unfavourable);
        // The favourable state is left out when it equals the unfavourable value, since it would
        // only repeat candidates.
        if ((favourable || rule_.forceFavourable) && inf != unfavourable.Value()) u.states.push_back(Piece{{inf}});
      }
      permanent_.push_back(std::move(u));
    };
    std::vector<int> oneSource;
    bool favourable = false;
    for (const GenAction& a : input_.actions) {
      if (a.group != 0) continue;
      oneSource.insert(oneSource.end(), a.loadCases.begin(), a.loadCases.end());
      favourable = favourable || a.option != 0;
    }
    if (!oneSource.empty()) unit(std::move(oneSource), favourable);
    for (const GenAction& a : input_.actions) {
      if (a.group == 4) unit(a.loadCases, a.option != 0);
    }
    for (const GenAction& a : input_.actions) {
      if (a.group == 5) prestress_.insert(prestress_.end(), a.loadCases.begin(), a.loadCases.end());
    }
    // In ULS, prestress shows the factor 1.00 in the rule text.
    prestressPiece_ = rule_.uls ? Piece{{1.0}} : Piece{};
  }

  void BuildVariable() {
    for (const GenAction& a : input_.actions) {
      if (a.group != 1 && a.group != 2) continue;
      VariableAction v;
      v.psi = CategoryPsi(*input_.code, a.group, a.category, input_.altitude, input_.psi2Crane);
      if (a.group == 1) {
        v.variants.push_back(a.loadCases);
      } else {
        for (int lc : a.loadCases) v.variants.push_back({lc});
      }
      variable_.push_back(std::move(v));
    }
    // The pieces are computed once per action and indexed in parallel with variable_.
    for (const VariableAction& v : variable_) {
      leadPieces_.push_back(LeadPiece(v.psi));
      accPieces_.push_back(AccPiece(v.psi));
    }
  }

  Piece LeadPiece(const PsiValues& psi) const {
    switch (rule_.lead) {
      case LeadFactor::None: break;
      case LeadFactor::Gamma: return {{factors_.q}};
      case LeadFactor::GammaPsi0: return {{factors_.q, psi.psi0}};
      case LeadFactor::One: return {};
      case LeadFactor::Psi1: return {{psi.psi1}};
      case LeadFactor::Psi2: return {{psi.psi2}};
    }
    // LeadFactor::None gives factor 0, which Emit skips; lead is -1 in that case anyway.
    return {{0.0}};
  }

  Piece AccPiece(const PsiValues& psi) const {
    switch (rule_.acc) {
      case AccFactor::None: break;
      case AccFactor::GammaPsi0: return {{factors_.q, psi.psi0}};
      case AccFactor::Psi0: return {{psi.psi0}};
      case AccFactor::Psi2: return {{psi.psi2}};
    }
    return {{0.0}};
  }

  // Variable actions: none at all first; then each action leading in turn (each of its variants), the
  // others accompanying in every choice of variant or absence (the first action changing slowest).
  void VariableConfigurations() {
    // Example: action A with one variant and group 2 action B with two variants give, after the
    // all-absent case, A leading with B 0, 1 or absent, then B0 leading and B1 leading, each with
    // A present or absent.
    const int n = static_cast<int>(variable_.size());
    std::vector<int> choice(n, -1);  // -1 absent, else the variant
    int lead = -1;
    // Without a leading factor, either only permanent actions are combined, or all variable
    // actions accompany, the all-absent choice last.
    if (rule_.lead == LeadFactor::None) {
      if (rule_.acc == AccFactor::None) {
        Permanents(choice, lead);
      } else {
        Accompanying(choice, lead);
      }
      return;
    }
    Permanents(choice, lead);
    for (lead = 0; lead < n && !stop_; ++lead) {
      for (int v = 0; v < static_cast<int>(variable_[lead].variants.size()) && !stop_; ++v) {
        std::fill(choice.begin(), choice.end(), -1);
        choice[lead] = v;
        if (rule_.acc == AccFactor::None) {
          Permanents(choice, lead);
        } else {
          Accompanying(choice, lead);
        }
      }
    }
  }

  // Every choice for the actions other than the leading one: each variant in order, then absent.
  void Accompanying(std::vector<int>& choice, int lead) {
    // Works like an odometer whose digits run 0, 1, and so on up to the variant count minus 1,
    // then -1 (absent); the last action turns fastest. It ends after the choice in which every
    // other action is absent. With no other actions, Permanents runs once.
    const int n = static_cast<int>(variable_.size());
    std::vector<int> others;
    for (int i = 0; i < n; ++i) {
      if (i != lead) {
        others.push_back(i);
        choice[i] = 0;
      }
    }
    while (!stop_) {
      Permanents(choice, lead);
      int k = static_cast<int>(others.size()) - 1;
      for (; k >= 0; --k) {
        int& c = choice[others[k]];
        const int variants = static_cast<int>(variable_[others[k]].variants.size());
        if (c == -1) {
          c = 0;  // absent was the last choice: wrap around and carry
          continue;
        }
        c = c + 1 < variants ? c + 1 : -1;
        break;
      }
      if (k < 0) return;
    }
  }

  // Every combination of the permanent units' states, the first unit changing slowest.
  void Permanents(const std::vector<int>& choice, int lead) {
    // Another odometer over state indices, the last unit turning fastest; with no units, Emit runs
    // once with no permanent terms.
    std::vector<int> state(permanent_.size(), 0);
    while (!stop_) {
      Emit(choice, lead, state);
      int k = static_cast<int>(permanent_.size()) - 1;
      for (; k >= 0; --k) {
        if (++state[k] < static_cast<int>(permanent_[k].states.size())) break;
        state[k] = 0;
      }
      if (k < 0) return;
    }
  }

  void Emit(const std::vector<int>& choice, int lead, const std::vector<int>& state) {
    // Counted before any work, per part, so duplicate candidates count too.
    if (++candidates_ > kMaxCandidatesPerKind) {
      Truncate();
      return;
    }
    terms_.clear();
    for (size_t i = 0; i < permanent_.size(); ++i) {
      terms_.push_back({&permanent_[i].loadCases, &permanent_[i].states[state[i]]});
    }
    if (!prestress_.empty()) terms_.push_back({&prestress_, &prestressPiece_});
    if (extra_) terms_.push_back({extra_, &extraPiece_});
    if (lead >= 0) terms_.push_back({&variable_[lead].variants[choice[lead]], &leadPieces_[lead]});
    for (size_t i = 0; i < variable_.size(); ++i) {
      if (static_cast<int>(i) == lead || choice[i] < 0) continue;
      terms_.push_back({&variable_[i].variants[choice[i]], &accPieces_[i]});
    }

    factors_list_.clear();
    for (const Term& t : terms_) {
      const double value = t.piece->Value();
      work_ += static_cast<long long>(t.loadCases->size());
      // Zero-factor terms, such as psi2 = 0, drop out, so different choices can produce the same
      // list; seen_ then removes the repeats.
      if (value == 0.0) continue;
      for (int lc : *t.loadCases) factors_list_.emplace_back(lc, value);
    }
    if (work_ > kMaxWork) {
      Truncate();
      return;
    }
    if (factors_list_.empty()) return;
    // Sorting by load case, then factor, makes the list comparable in seen_; factors are compared
    // as exact doubles.
    std::sort(factors_list_.begin(), factors_list_.end());
    if (seen_.count(factors_list_)) return;
    // The limits are checked only for a new, unseen list.
    if (static_cast<int>(result_.combinations.size()) >= kMaxCombinations ||
        stored_ + static_cast<long long>(factors_list_.size()) > kMaxStoredFactors) {
      Truncate();
      return;
    }
    seen_.insert(factors_list_);
    stored_ += static_cast<long long>(factors_list_.size());

    Combination c;
    c.checkKind = kind_;
    c.kind = part_.text;
    // The rule text follows term order (permanent, prestress, extra, leading, accompanying) rather
    // than load-case order, for example "1.35*(1) + 1.50*(2) + 1.50*0.70*(3)".
    for (const Term& t : terms_) {
      if (t.piece->Value() == 0.0) continue;
      std::string prefix;
      if (!input_.noGammaPsi) {
        for (double p : t.piece->parts) prefix += FormatFactor(p) + "*";
      }
      for (int lc : *t.loadCases) {
        if (!c.rule.empty()) c.rule += " + ";
        c.rule += prefix + "(" + std::to_string(lc) + ")";
      }
    }
    c.factors = factors_list_;
    result_.combinations.push_back(std::move(c));
  }

  // stop_ ends this generator's loops; GenerateCombinations reads truncated to skip the remaining
  // parts and kinds.
  void Truncate() {
    result_.truncated = true;
    stop_ = true;
  }

  const GenInput& input_;
  int kind_;
  const CheckPart& part_;
  ExpressionRule rule_;
  GenResult& result_;
  long long& work_;
  long long& stored_;
  SituationFactors factors_;

  std::vector<PermanentUnit> permanent_;
  std::vector<int> prestress_;
  Piece prestressPiece_;
  std::vector<VariableAction> variable_;
  std::vector<Piece> leadPieces_, accPieces_;
  std::vector<std::vector<int>> extraSets_;
  const std::vector<int>* extra_ = nullptr;
  Piece extraPiece_;

  std::vector<Term> terms_;
  std::vector<std::pair<int, double>> factors_list_;
  std::set<std::vector<std::pair<int, double>>> seen_;
  long candidates_ = 0;
  bool stop_ = false;
};

}  // namespace

// A null code gives an empty result; otherwise kinds run in ascending order and the parts of each
// kind in their listed order.
GenResult GenerateCombinations(const GenInput& input) {
  GenResult result;
  if (!input.code) return result;
  long long work = 0, stored = 0;
  for (int kind = 0; kind < kCheckKinds; ++kind) {
    if (!input.enabled[kind]) continue;
    for (const CheckPart& part : input.code->checks[kind].parts) {
      if (part.check == Check::None) continue;
      PartGenerator(input, kind, part, result, work, stored).Run();
      if (result.truncated) return result;
    }
  }
  return result;
}

// Kind 0 gives {gInf scaled by gInfFactor, gSup}, kind 1 gives {0, q} because favourable variable
// actions count 0, and kind 3 gives a for both entries; a situation outside the range also gives
// zeros.
std::array<double, 2> GammaPair(const CodeDef& code, int kind, int situation, double gInfFactor) {
  if (situation < 0 || situation >= kSituationCount) return {0.0, 0.0};
  const SituationFactors& f = code.situations[situation];
  if (!f.defined) return {0.0, 0.0};
  switch (kind) {
    case 0: return {f.gInf * gInfFactor, f.gSup};
    case 1: return {0.0, f.q};
    case 3: return {f.a, f.a};
    default: return {0.0, 0.0};
  }
}

}  // namespace pexa::detail
