// The RTF protocols of the load-combination library: the factor protocol and the rule protocol.
#pragma once

#include <string>
#include <vector>

#include "platform/pexa/detail/codes.h"

namespace pexa::detail {

struct ProtocolRule {
  std::string kind;
  std::string rule;
};

struct ProtocolData {
  const CodeDef* code = nullptr;  // null: no code selected
  double gInfFactor = 1.0;
  double psi2Crane = 0.0;
  double altitude = 0.0;
  std::vector<ProtocolRule> rules;
  bool userRules = false;  // the rules are the user's (not generated)
  bool truncated = false;  // generation stopped at a limit
};

// An RTF document (code page 1252) with the factor section, the rule section or both.
std::string BuildProtocol(const ProtocolData& data, bool factors, bool rules);

}  // namespace pexa::detail
