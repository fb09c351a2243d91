// Generation of load combinations from the defined actions and load cases of a session.
#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/pexa/detail/codes.h"

namespace pexa::detail {

// Limits that keep generation bounded: combinations kept per generation, candidates looked at per check
// kind (a candidate that repeats an earlier combination of the kind is dropped) and the highest load-case
// number taken.
constexpr int kMaxCombinations = 10000;
constexpr long kMaxCandidatesPerKind = 200000;
constexpr int kMaxLoadCase = 100000;

struct GenAction {
  int number = 0;
  int group = 0;     // the group's type: 0 to 6 (see GroupDef)
  int category = 0;
  int option = 0;    // permanent actions: the favourable case is checked too
  std::vector<int> loadCases;  // ascending
};

struct GenInput {
  const CodeDef* code = nullptr;
  double gInfFactor = 1.0;
  double psi2Crane = 0.0;
  double altitude = 0.0;
  std::vector<GenAction> actions;  // ascending by number, each with at least one load case
  std::array<bool, kCheckKinds> enabled{};
  bool noGammaPsi = false;
};

struct Combination {
  int checkKind = 0;
  std::string kind;   // kind text
  std::string rule;   // "1.35*(1) + 1.50*(2) + 1.50*0.70*(3)"
  std::vector<std::pair<int, double>> factors;  // (load case, factor), ascending by load case, factor != 0
};

struct GenResult {
  std::vector<Combination> combinations;
  bool truncated = false;  // a limit was reached; the combinations found until then are kept
};

GenResult GenerateCombinations(const GenInput& input);

// A partial-factor pair as PEXA_GetGamma gives it: (kind 0 permanent, 1 variable, 3 accidental) in a
// design situation; zeros for other kinds and situations the code does not define.
std::array<double, 2> GammaPair(const CodeDef& code, int kind, int situation, double gInfFactor);

}  // namespace pexa::detail
