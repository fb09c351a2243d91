// The library's own implementation of pexa::ILibrary: a table of sessions, each with its design code,
// variables, user rules, actions and load cases, and its generated combinations.
#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/pexa/detail/codes.h"
#include "platform/pexa/detail/generator.h"
#include "platform/pexa/detail/protocol.h"
#include "platform/pexa/pexa.h"
#include "platform/win/winplat_files.h"

namespace pexa {
namespace {

using detail::CodeDef;

// The most user rules a session takes.
constexpr int kMaxUserRules = 100000;

// One action as DefEinw stored it: the group index, category and option are handed to the
// generator unchanged, and Calc skips an action whose group index lies outside the code's groups.
struct Action {
  int group = 0;
  int category = 0;
  int option = 0;
};

// All state of one session. code is null until SetNorm finds a name. selectedGroup is -1 when no
// group is selected. userRules and userKinds always have the same length. result and factorCount
// hold what the last Calc produced.
struct Session {
  const CodeDef* code = nullptr;
  int selectedGroup = -1;
  double altitude = 0.0;
  double psi2Crane = 0.0;
  double gInfFactor = 1.0;
  std::map<std::string, double> otherVariables;
  std::vector<std::string> userRules, userKinds;
  std::map<int, Action> actions;
  std::map<int, int> loadCases;  // load case -> action
  // Kinds 0 to 5 (the basic ultimate and serviceability checks) are on until switched.
  std::array<bool, detail::kCheckKinds> enabled{true, true, true, true, true, true};
  bool noGammaPsi = false;
  detail::GenResult result;
  // The highest load case number at the last Calc, and so the length of the array GetKombi fills;
  // load cases 2 and 7 give 7.
  int factorCount = 0;
};

// Each byte goes through unsigned char before tolower, so bytes above 127 are not passed as
// negative values. The strings match only if both end together, so "h" does not match "hx".
bool EqualsIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b) {
    const unsigned char x = static_cast<unsigned char>(*a), y = static_cast<unsigned char>(*b);
    if (std::tolower(x) != std::tolower(y)) return false;
  }
  return *a == *b;
}

// Every public method holds mutex_ for its whole body, so calls from several threads are
// serialised; Find, Group and Combination expect the lock to be held already.
class Library final : public ILibrary {
 public:
  int StartSession() override {
    std::lock_guard<std::mutex> lock(mutex_);
    // next_ starts at 0, so the first session is 1. After INT_MAX it wraps to 1 and skips numbers
    // still in the map, so a returned id is never 0, never negative and never one in use.
    do {
      next_ = next_ == INT_MAX ? 1 : next_ + 1;
    } while (sessions_.count(next_));
    sessions_.emplace(next_, Session{});
    return next_;
  }

  void CloseSession(int session) override {
    std::lock_guard<std::mutex> lock(mutex_);
    sessions_.erase(session);
  }

  BOOL SetNorm(int session, LPCSTR name) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    if (!s || !name) return FALSE;
    const CodeDef* code = detail::FindCode(name);
    if (!code) return FALSE;
    s->code = code;
    // Group indices belong to one code, so a new code drops the selection; a failed lookup leaves
    // both code and selection as they were.
    s->selectedGroup = -1;
    return TRUE;
  }

  void SetVariable(int session, LPCSTR name, double value) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    // NaN and infinities are dropped before the name is looked at, so no variable changes.
    if (!s || !name || !std::isfinite(value)) return;
    if (EqualsIgnoringCase(name, "h")) {
      s->altitude = value;
    } else if (EqualsIgnoringCase(name, "psi2_kran")) {
      s->psi2Crane = value;
    } else if (EqualsIgnoringCase(name, "GInfFactor")) {
      s->gInfFactor = value;
    } else {
      // Unrecognised names are stored with their exact spelling, so "Foo" and "foo" are kept
      // apart.
      s->otherVariables[name] = value;
    }
  }

  int GetNumOfLastGruppen(int session) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const Session* s = Find(session);
    return s && s->code ? static_cast<int>(s->code->groups.size()) : 0;
  }

  CString GetLastGruppe(int session, int group) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const detail::GroupDef* g = Group(Find(session), group);
    return g ? CString(g->name) : CString();
  }

  int GetLastGruppeType(int session, int group) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const detail::GroupDef* g = Group(Find(session), group);
    return g ? g->type : 0;
  }

  BOOL SetLastGruppe(int session, LPCSTR name) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    if (!s) return FALSE;
    // The selection is cleared before the checks, so a failed call also leaves the category calls
    // with no group. Unlike SetVariable, the name comparison is case-sensitive.
    s->selectedGroup = -1;
    if (!s->code || !name) return FALSE;
    for (size_t i = 0; i < s->code->groups.size(); ++i) {
      if (std::strcmp(s->code->groups[i].name, name) == 0) {
        s->selectedGroup = static_cast<int>(i);
        return TRUE;
      }
    }
    return FALSE;
  }

  int GetNumOfLastKat(int session) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const Session* s = Find(session);
    // The category calls use the group chosen by SetLastGruppe, not a passed index.
    const detail::GroupDef* g = s ? Group(s, s->selectedGroup) : nullptr;
    return g ? static_cast<int>(g->categories.size()) : 0;
  }

  CString GetLastKat(int session, int category) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const Session* s = Find(session);
    const detail::GroupDef* g = s ? Group(s, s->selectedGroup) : nullptr;
    if (!g || category < 0 || category >= static_cast<int>(g->categories.size())) return CString();
    return CString(g->categories[category].name);
  }

  void GetPsi(int session, int group, int category, double psi[3]) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!psi) return;
    // The output is zeroed first, so an unknown session, or one without code, gives three zeros.
    psi[0] = psi[1] = psi[2] = 0.0;
    const Session* s = Find(session);
    if (!s || !s->code) return;
    // Results depend on the current "h" and "psi2_kran" values, so later SetVariable calls change
    // them.
    const detail::PsiValues v = detail::CategoryPsi(*s->code, group, category, s->altitude, s->psi2Crane);
    psi[0] = v.psi0;
    psi[1] = v.psi1;
    psi[2] = v.psi2;
  }

  void GetGamma(int session, int kind, int situation, double gamma[2]) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!gamma) return;
    gamma[0] = gamma[1] = 0.0;
    const Session* s = Find(session);
    if (!s || !s->code) return;
    const std::array<double, 2> g = detail::GammaPair(*s->code, kind, situation, s->gInfFactor);
    gamma[0] = g[0];
    gamma[1] = g[1];
  }

  BOOL Protokoll(int session, int gammaPsi, int rules, LPCSTR file) override {
    // The RTF is built under the lock, and the file is written after the lock is released, so
    // other sessions' calls are not held up by the disk.
    std::string bytes;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      const Session* s = Find(session);
      if (!s || !file || !*file || (!gammaPsi && !rules)) return FALSE;
      detail::ProtocolData data;
      data.code = s->code;
      data.gInfFactor = s->gInfFactor;
      data.psi2Crane = s->psi2Crane;
      data.altitude = s->altitude;
      // Once a count above zero is set, user rules replace the generated ones even if their texts
      // are empty; the truncated flag is reported only for generated rules.
      if (!s->userRules.empty()) {
        data.userRules = true;
        for (size_t i = 0; i < s->userRules.size(); ++i) data.rules.push_back({s->userKinds[i], s->userRules[i]});
      } else {
        data.truncated = s->result.truncated;
        for (const detail::Combination& c : s->result.combinations) data.rules.push_back({c.kind, c.rule});
      }
      bytes = detail::BuildProtocol(data, gammaPsi != 0, rules != 0);
    }
    return winplat::ReplaceFileAtomically(file, bytes) ? TRUE : FALSE;
  }

  void SetNumOfKombi(int session, int count) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    if (!s) return;
    // A negative count becomes 0, which returns to the generated rules. Reassigning also empties
    // every text set before.
    count = std::clamp(count, 0, kMaxUserRules);
    s->userRules.assign(count, std::string());
    s->userKinds.assign(count, std::string());
  }

  void SetKombiStr(int session, int index, LPCSTR rule) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    // An index outside the current count is ignored, and a null text is stored as empty.
    if (!s || index < 0 || index >= static_cast<int>(s->userRules.size())) return;
    s->userRules[index] = rule ? rule : "";
  }

  void SetKombiTypStr(int session, int index, LPCSTR kind) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    if (!s || index < 0 || index >= static_cast<int>(s->userKinds.size())) return;
    s->userKinds[index] = kind ? kind : "";
  }

  // Forgets actions, load cases and the last generation, but keeps the code, variables, user
  // rules, check switches and the noGammaPsi flag.
  void ClearLFEW(int session) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    if (!s) return;
    s->actions.clear();
    s->loadCases.clear();
    s->result = {};
    s->factorCount = 0;
  }

  void SetNoGammaPsi(int session, BOOL flag) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (Session* s = Find(session)) s->noGammaPsi = flag != FALSE;
  }

  void EnableNachweis(int session, int check, BOOL flag) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    if (!s || check < 0 || check >= detail::kCheckKinds) return;
    s->enabled[check] = flag != FALSE;
  }

  void DefEinw(int session, int number, int kind, int category, int option) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    if (!s || number <= 0) return;
    // The kind argument is stored as the group index. Defining the same number again overwrites
    // it.
    s->actions[number] = Action{kind, category, option};
  }

  void SetLastfall(int session, int loadCase, int action) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    // A load case may name an action not yet defined; Calc leaves such load cases out.
    if (!s || loadCase <= 0 || loadCase > detail::kMaxLoadCase) return;
    if (action <= 0) {
      s->loadCases.erase(loadCase);
    } else {
      s->loadCases[loadCase] = action;
    }
  }

  BOOL Calc(int session) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Session* s = Find(session);
    if (!s) return FALSE;
    s->result = {};
    // Result and factorCount are set before the code check, so a session without code still
    // reports its highest load case and no combinations.
    s->factorCount = s->loadCases.empty() ? 0 : s->loadCases.rbegin()->first;
    if (!s->code) return FALSE;

    detail::GenInput input;
    input.code = s->code;
    input.gInfFactor = s->gInfFactor;
    input.psi2Crane = s->psi2Crane;
    input.altitude = s->altitude;
    input.enabled = s->enabled;
    input.noGammaPsi = s->noGammaPsi;
    std::map<int, std::vector<int>> byAction;
    // This turns load case -> action into action -> load cases in ascending order: {1:10, 2:20,
    // 3:10} gives {10:[1,3], 20:[2]}.
    for (const auto& [lc, action] : s->loadCases) byAction[action].push_back(lc);
    const int groups = static_cast<int>(s->code->groups.size());
    // Only defined actions are walked, so load cases of undefined actions never reach the
    // generator, and actions without load cases are skipped.
    for (const auto& [number, action] : s->actions) {
      auto it = byAction.find(number);
      if (it == byAction.end() || action.group < 0 || action.group >= groups) continue;
      input.actions.push_back({number, action.group, action.category, action.option, it->second});
    }
    s->result = detail::GenerateCombinations(input);
    // A truncated result stays in the session for the getters even though FALSE is returned.
    return !s->result.combinations.empty() && !s->result.truncated ? TRUE : FALSE;
  }

  int GetNumOfKombi(int session) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const Session* s = Find(session);
    return s ? static_cast<int>(s->result.combinations.size()) : 0;
  }

  CString GetKombiTypStr(int session, int index) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const detail::Combination* c = Combination(Find(session), index);
    return c ? CString(c->kind.c_str()) : CString();
  }

  CString GetKombiStr(int session, int index) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const detail::Combination* c = Combination(Find(session), index);
    return c ? CString(c->rule.c_str()) : CString();
  }

  int GetNumOfFaktoren(int session) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const Session* s = Find(session);
    return s ? s->factorCount : 0;
  }

  void GetKombi(int session, int index, double* factors) override {
    std::lock_guard<std::mutex> lock(mutex_);
    const Session* s = Find(session);
    if (!s || !factors) return;
    // The caller's buffer must hold GetNumOfFaktoren values. All are zeroed first, so a bad index
    // yields zeros. With factorCount 3 and factors {1:1.35, 3:1.5}, the buffer becomes 1.35, 0,
    // 1.5.
    std::fill(factors, factors + s->factorCount, 0.0);
    const detail::Combination* c = Combination(s, index);
    if (!c) return;
    for (const auto& [lc, factor] : c->factors) {
      if (lc >= 1 && lc <= s->factorCount) factors[lc - 1] = factor;
    }
  }

 private:
  // The pointer stays valid while other sessions are added, but not after its own session is
  // closed, so it is used only within one locked call.
  Session* Find(int session) {
    auto it = sessions_.find(session);
    return it == sessions_.end() ? nullptr : &it->second;
  }

  static const detail::GroupDef* Group(const Session* s, int group) {
    if (!s || !s->code || group < 0 || group >= static_cast<int>(s->code->groups.size())) return nullptr;
    return &s->code->groups[group];
  }

  static const detail::Combination* Combination(const Session* s, int index) {
    if (!s || index < 0 || index >= static_cast<int>(s->result.combinations.size())) return nullptr;
    return &s->result.combinations[index];
  }

  std::mutex mutex_;
  std::map<int, Session> sessions_;
  // The last id handed out.
  int next_ = 0;
};

}  // namespace

// Each call makes a separate library with no sessions.
std::unique_ptr<ILibrary> CreateLibrary() { return std::make_unique<Library>(); }

}  // namespace pexa
