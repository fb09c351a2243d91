// A library session for the tests and readers of its lists.
#pragma once

#include <string>
#include <vector>

#include "platform/pexa/pexa.h"

namespace pexatest {

// Opens a library session for each test, optionally sets its norm, and closes it when the scope
// ends, and reads the library's indexed lists into vectors. Session cannot be copied, so each id
// is closed once, and its int conversion lets it be passed straight to PEXA_ calls. The readers
// ask for a count and then fetch each entry by index. CategoryNames first selects the group by its
// name, because the category calls take no group argument.
class Session {
 public:
  Session() : id_(PEXA_StartSession()) {}
  // The result of SetNorm is discarded, so a rejected code only shows up in later checks.
  explicit Session(const char* code) : Session() { PEXA_SetNorm(id_, code); }
  ~Session() { PEXA_CloseSession(id_); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  operator int() const { return id_; }

 private:
  int id_;
};

inline std::vector<std::string> GroupNames(int session) {
  std::vector<std::string> names;
  // The count is asked for again on each pass; an unknown session gives zero and therefore an
  // empty list.
  for (int i = 0; i < PEXA_GetNumOfLastGruppen(session); ++i) names.push_back(PEXA_GetLastGruppe(session, i).GetString());
  return names;
}

inline std::vector<std::string> CategoryNames(int session, int group) {
  std::vector<std::string> names;
  // If the group cannot be selected by name, the list comes back empty.
  if (!PEXA_SetLastGruppe(session, PEXA_GetLastGruppe(session, group))) return names;
  for (int i = 0; i < PEXA_GetNumOfLastKat(session); ++i) names.push_back(PEXA_GetLastKat(session, i).GetString());
  return names;
}

struct Psi {
  double psi0, psi1, psi2;
};

inline Psi GetPsi(int session, int group, int category) {
  // Entries the library does not write keep -1, which tells them apart from a real 0.
  double psi[3] = {-1, -1, -1};
  PEXA_GetPsi(session, group, category, psi);
  return {psi[0], psi[1], psi[2]};
}

struct Generated {
  std::string kind, rule;
  std::vector<double> factors;
};

inline std::vector<Generated> Combinations(int session) {
  std::vector<Generated> out;
  // The factor count is read once and sizes every factor vector; entries GetKombi leaves alone
  // stay -1.
  const int n = PEXA_GetNumOfFaktoren(session);
  for (int i = 0; i < PEXA_GetNumOfKombi(session); ++i) {
    Generated g{PEXA_GetKombiTypStr(session, i).GetString(), PEXA_GetKombiStr(session, i).GetString(),
                std::vector<double>(n, -1.0)};
    PEXA_GetKombi(session, i, g.factors.data());
    out.push_back(std::move(g));
  }
  return out;
}

// Only the combinations of one kind text, their rules.
inline std::vector<std::string> RulesOfKind(const std::vector<Generated>& all, const std::string& kind) {
  std::vector<std::string> rules;
  for (const Generated& g : all) {
    if (g.kind == kind) rules.push_back(g.rule);
  }
  return rules;
}

}  // namespace pexatest
