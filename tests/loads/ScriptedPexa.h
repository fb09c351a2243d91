// A scripted load-combination library for tests: a few groups and categories per design code (numbered as the
// library of platform/pexa numbers them), factors that tell where they came from, protocols written as small
// files, and generation that makes one combination per load case. Every call is recorded.
#pragma once

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/pexa/pexa.h"
#include "platform/win/winplat_files.h"

namespace loadstest {

// One group as the scripted library reports it: GetLastGruppeType returns type, and GetLastKat
// lists categories once SetLastGruppe has selected the group.
struct ScriptedGroup {
  std::string name;
  int type;
  std::vector<std::string> categories;
};

// Keeps state per session id in m_sessions and group lists per code name in m_cache, while the
// public vectors gather what callers passed so tests can inspect them afterwards.
class ScriptedPexa : public pexa::ILibrary {
 public:
  // Categories of variable actions: codes 0, 4, 5 share one numbering (wind 6, snow 7), code 3 another
  // (wind 8, snow 11), as in the library of platform/pexa.
  static std::vector<std::string> DinCategories() {
    // Twelve names, index 0 to 11; GroupsOf cuts this list to its first nine for "SIA 260:2003",
    // which still keeps wind at 6 and snow at 7.
    return {"Allgemein", "Wohnräume", "Büros", "Versammlung", "Verkauf", "Lager", "Wind", "Schnee", "Temperatur",
            "Baugrund", "Sonstige", "Kran"};
  }
  static std::vector<std::string> EcCategories() {
    std::vector<std::string> c;
    // Seventeen placeholder names, index 0 to 16, of which 8 and 11 are then renamed.
    for (int i = 0; i < 17; ++i) c.push_back("EC-Kat " + std::to_string(i));
    c[8] = "Wind";
    c[11] = "Schnee";
    return c;
  }
  // "DIN 18800" gets four groups with one category each; every other name gets seven groups of
  // types 0 to 6, where "EC" takes the seventeen EC categories and all others the twelve DIN ones,
  // and the variable and the alternative group share one list.
  static std::vector<ScriptedGroup> GroupsOf(const std::string& code) {
    if (code == "DIN 18800")
      return {{"Ständig", 0, {"G"}}, {"Veränderlich", 1, {"Q"}}, {"Alternativ", 2, {"Q"}}, {"Außergewöhnlich", 3, {"A"}}};
    std::vector<std::string> variable = code == "EC" ? EcCategories() : DinCategories();
    // Keeps categories 0 to 8, so "Temperatur" is the last one.
    if (code == "SIA 260:2003") variable.resize(9);
    return {{"Ständig", 0, {"Eigengewicht"}},   {"Veränderlich", 1, variable}, {"Alternativ", 2, variable},
            {"Außergewöhnlich", 3, {"Anprall"}}, {"Vorspannung", 4, {"P"}},     {"Erdbeben", 5, {"E"}},
            {"Bauzustand", 6, {"B"}}};
  }

  // Replaces the groups of every code (for tests of codes the library might offer).
  std::vector<ScriptedGroup> overrideGroups;
  // Only when set does Groups return overrideGroups, for every session and norm, bypassing the
  // cache.
  bool overrideSet = false;
  // When set, Protokoll still records the path but returns FALSE without opening a file.
  bool protocolFails = false;

  std::vector<std::string> calls;                             // "DefEinw 1 0 0 1", ...
  std::vector<std::string> protocolFiles;                     // Windows paths the protocols went to
  std::vector<std::pair<int, bool>> checks;                   // EnableNachweis
  std::vector<std::pair<int, int>> psiRequests;               // GetPsi (group, category)
  std::map<std::string, double> variables;                    // SetVariable, last values
  std::vector<std::string> norms;                             // SetNorm names in order
  // Sessions started and not yet closed.
  int openSessions = 0;

  // Ids start at 1 and rise; indexing m_sessions creates a session with norm "DIN 18800" and no
  // group selected.
  int StartSession() override {
    ++openSessions;
    const int id = ++m_lastSession;
    m_sessions[id];
    return id;
  }
  void CloseSession(int session) override {
    // erase returns 0 for an unknown or already closed id, so the counter only drops once per
    // started session.
    if (m_sessions.erase(session)) --openSessions;
  }
  // Every name is recorded, also rejected ones, and null as "".
  BOOL SetNorm(int session, LPCSTR name) override {
    const std::string n = name ? name : "";
    norms.push_back(n);
    // A rejected name leaves the session's norm and selection as they were.
    if (n != "DIN 1055-100" && n != "DIN 18800" && n != "SIA 260:2003" && n != "EC" && n != "EC_NAD" && n != "EC_NAF")
      return FALSE;
    S(session).norm = n;
    // Group indices differ between codes, so an earlier selection would point at the wrong group.
    S(session).selected = -1;
    return TRUE;
  }
  void SetVariable(int, LPCSTR name, double value) override { variables[name ? name : ""] = value; }
  int GetNumOfLastGruppen(int session) override { return static_cast<int>(Groups(session).size()); }
  CString GetLastGruppe(int session, int group) override {
    const auto& g = Groups(session);
    // An index outside the list yields an empty string.
    return group >= 0 && group < static_cast<int>(g.size()) ? CString(g[static_cast<size_t>(group)].name.c_str()) : CString();
  }
  int GetLastGruppeType(int session, int group) override {
    const auto& g = Groups(session);
    // Out of range gives 0, the same as the permanent group's type.
    return group >= 0 && group < static_cast<int>(g.size()) ? g[static_cast<size_t>(group)].type : 0;
  }
  // Exact name match, first one wins; on failure the previous selection stays.
  BOOL SetLastGruppe(int session, LPCSTR name) override {
    const auto& g = Groups(session);
    for (size_t i = 0; i < g.size(); ++i) {
      if (name && g[i].name == name) {
        S(session).selected = static_cast<int>(i);
        return TRUE;
      }
    }
    return FALSE;
  }
  // Zero while no group is selected, e.g. right after SetNorm.
  int GetNumOfLastKat(int session) override {
    const int selected = S(session).selected;
    const auto& g = Groups(session);
    return selected >= 0 && selected < static_cast<int>(g.size())
               ? static_cast<int>(g[static_cast<size_t>(selected)].categories.size())
               : 0;
  }
  CString GetLastKat(int session, int category) override {
    const int selected = S(session).selected;
    const auto& g = Groups(session);
    if (selected < 0 || selected >= static_cast<int>(g.size())) return CString();
    const auto& c = g[static_cast<size_t>(selected)].categories;
    return category >= 0 && category < static_cast<int>(c.size()) ? CString(c[static_cast<size_t>(category)].c_str())
                                                                     : CString();
  }
  // psi0 = 0.1 * (group + 1), psi1 = category / 100, psi2 = 0.5.
  void GetPsi(int, int group, int category, double psi[3]) override {
    psiRequests.emplace_back(group, category);
    psi[0] = 0.1 * (group + 1);
    psi[1] = category / 100.0;
    psi[2] = 0.5;
  }
  // The pair (kind + situation / 100, the same + 1000) names where it came from.
  void GetGamma(int, int kind, int situation, double gamma[2]) override {
    gamma[0] = kind + situation / 100.0;
    gamma[1] = gamma[0] + 1000.0;
  }
  // The file is a one-line RTF holding gammaPsi, rules and the number of rule slots set by
  // SetNumOfKombi.
  BOOL Protokoll(int session, int gammaPsi, int rules, LPCSTR file) override {
    protocolFiles.push_back(file ? file : "");
    if (protocolFails) return FALSE;
    FILE* f = winplat::OpenFile(file, "wb");
    if (!f) return FALSE;
    std::fprintf(f, "{\\rtf1 protocol %d %d rules %zu}", gammaPsi, rules, S(session).userRules.size());
    std::fclose(f);
    return TRUE;
  }
  // Resets all slots to empty (kind, rule) pairs; SetKombiStr and SetKombiTypStr store only into
  // slots made here.
  void SetNumOfKombi(int session, int count) override { S(session).userRules.assign(static_cast<size_t>(count), {}); }
  void SetKombiStr(int session, int index, LPCSTR rule) override {
    if (index >= 0 && index < static_cast<int>(S(session).userRules.size()))
      S(session).userRules[static_cast<size_t>(index)].second = rule;
    // Recorded even when index is outside the slots.
    calls.push_back(std::string("SetKombiStr ") + std::to_string(index) + " " + rule);
  }
  void SetKombiTypStr(int session, int index, LPCSTR kind) override {
    if (index >= 0 && index < static_cast<int>(S(session).userRules.size()))
      S(session).userRules[static_cast<size_t>(index)].first = kind;
    calls.push_back(std::string("SetKombiTypStr ") + std::to_string(index) + " " + kind);
  }
  // Combinations of an earlier Calc stay until the next Calc.
  void ClearLFEW(int session) override {
    S(session).cases.clear();
    calls.push_back("ClearLFEW");
  }
  // The BOOL is recorded as a number, e.g. "SetNoGammaPsi 1".
  void SetNoGammaPsi(int, BOOL flag) override { calls.push_back("SetNoGammaPsi " + std::to_string(flag)); }
  void EnableNachweis(int, int check, BOOL flag) override { checks.emplace_back(check, flag != FALSE); }
  // Only recorded; no session state changes.
  void DefEinw(int, int number, int kind, int category, int option) override {
    calls.push_back("DefEinw " + std::to_string(number) + " " + std::to_string(kind) + " " + std::to_string(category) +
                    " " + std::to_string(option));
  }
  // Cases keep call order, duplicates included; action appears only in the record.
  void SetLastfall(int session, int loadCase, int action) override {
    S(session).cases.push_back(loadCase);
    calls.push_back("SetLastfall " + std::to_string(loadCase) + " " + std::to_string(action));
  }
  // One combination per load case: "1.35*(first) + 1.50*(this)".
  BOOL Calc(int session) override {
    calls.push_back("Calc");
    Session& s = S(session);
    s.combinations.clear();
    for (int lc : s.cases)
      s.combinations.push_back("1.35*(" + std::to_string(s.cases.front()) + ") + 1.50*(" + std::to_string(lc) + ")");
    return TRUE;
  }
  int GetNumOfKombi(int session) override { return static_cast<int>(S(session).combinations.size()); }
  // Even indices give "GZT", odd ones "GZG", without a range check.
  CString GetKombiTypStr(int, int index) override { return index % 2 ? "GZG" : "GZT"; }
  CString GetKombiStr(int session, int index) override {
    const auto& c = S(session).combinations;
    return index >= 0 && index < static_cast<int>(c.size()) ? CString(c[static_cast<size_t>(index)].c_str()) : CString();
  }
  // The factor count equals the number of load cases, so the array given to GetKombi needs that
  // many entries.
  int GetNumOfFaktoren(int session) override { return static_cast<int>(S(session).cases.size()); }
  // Example: three cases and index 2 give {1.35, 0.0, 1.5}; index 0 gives {1.35, 0.0, 0.0}.
  void GetKombi(int session, int index, double* factors) override {
    const auto& cases = S(session).cases;
    for (size_t i = 0; i < cases.size(); ++i) factors[i] = i == 0 ? 1.35 : (static_cast<int>(i) == index ? 1.5 : 0.0);
  }

 private:
  struct Session {
    std::string norm = "DIN 18800";
    int selected = -1;
    std::vector<int> cases;
    std::vector<std::string> combinations;
    std::vector<std::pair<std::string, std::string>> userRules;
  };
  // operator[] creates a default session for any id not present, closed ones included.
  Session& S(int session) { return m_sessions[session]; }
  // Entries of a std::map keep their address, so the returned reference stays valid as other norms
  // are cached.
  const std::vector<ScriptedGroup>& Groups(int session) {
    if (overrideSet) return overrideGroups;
    Session& s = S(session);
    auto it = m_cache.find(s.norm);
    // GroupsOf runs once per norm name.
    if (it == m_cache.end()) it = m_cache.emplace(s.norm, GroupsOf(s.norm)).first;
    return it->second;
  }

  int m_lastSession = 0;
  std::map<int, Session> m_sessions;
  std::map<std::string, std::vector<ScriptedGroup>> m_cache;
};

// Puts a scripted library behind the PEXA_ functions while the object lives.
class ScopedScriptedPexa {
 public:
  // The raw pointer is taken before the move so tests can still reach the library that the pexa
  // side now holds.
  ScopedScriptedPexa() {
    auto library = std::make_unique<ScriptedPexa>();
    m_library = library.get();
    m_previous = pexa::SetLibraryForTests(std::move(library));
  }
  // Hands the library that was active before back to pexa.
  ~ScopedScriptedPexa() { pexa::SetLibraryForTests(std::move(m_previous)); }
  // Not copyable, so the previous library is handed back only once.
  ScopedScriptedPexa(const ScopedScriptedPexa&) = delete;
  ScopedScriptedPexa& operator=(const ScopedScriptedPexa&) = delete;

  // Lets tests set switches and read records through the guard.
  ScriptedPexa* operator->() const { return m_library; }
  ScriptedPexa& operator*() const { return *m_library; }

 private:
  ScriptedPexa* m_library = nullptr;
  std::unique_ptr<pexa::ILibrary> m_previous;
};

}  // namespace loadstest
