// Test support of the engineering databases: an installation of the test's own (host program in inst\bin,
// so the installation root and the data folders are inst), fixture material databases and profile
// databases built through the cross-section library, and the databases' load sequence.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "databases/DatabasesStartup.h"
#include "databases/MateHandler.h"
#include "databases/StdProfile.h"
#include "platform/nimb/nimb.h"
#include "platform/win/windows.h"
#include "platform/win/winplat.h"
#include "platform/win/winplat_msgbox.h"
#include "tests/support/RegistryFile.h"
#include "tests/support/TempDir.h"

namespace dbtest {

inline std::string Str(const CString& s) { return std::string(static_cast<LPCSTR>(s)); }

inline std::vector<std::string> List(const CStringArray& list) {
  std::vector<std::string> out;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) out.push_back(Str(list[i]));
  return out;
}

// A profile to put into a fixture database: an I section (h, b, tw, tf, r in cm) or, with angle set, an
// angle (h, b, t = tw, r1 = r, toe radius tf).
struct FixtureProfile {
  std::string path;  // "\folder\name" or "\name"
  double h, b, tw, tf, r;
  bool angle = false;
};

// Writes a profile database file (Windows path) holding the profiles. TRUE on success.
inline bool MakeProfileDb(const std::string& winPath, const std::vector<FixtureProfile>& profiles) {
  int db = NIMB_DB_Open(winPath.c_str(), 3);
  if (db < 0) return false;
  bool ok = true;
  for (const FixtureProfile& p : profiles) {
    int h = NIMB_PRO_Create();
    NIMB_PRO_Init(h, 0);
    ok = ok && (p.angle ? nimb::AddAngle(h, p.h, p.b, p.tw, p.r, p.tf) : nimb::AddRolledI(h, p.h, p.b, p.tw, p.tf, p.r)) == 0;
    ok = ok && NIMB_DB_AddProject(db, p.path.c_str(), h) == 0;
    NIMB_PRO_Delete(h);
  }
  ok = ok && NIMB_DB_Save(db, nullptr) == 0;
  NIMB_DB_Close(db);
  return ok;
}

// The IPE 200 and HEB 200 of EN 10365 in cm.
inline FixtureProfile Ipe200(const std::string& path) { return {path, 20, 10, 0.56, 0.85, 1.2}; }
inline FixtureProfile Heb200(const std::string& path) { return {path, 20, 20, 0.9, 1.5, 1.8}; }

class DatabasesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_temp.MakeFolder("inst/bin");
    m_temp.MakeFolder("common");
    m_temp.MakeFolder("user");
    winplat::SetMainModulePathForTests(m_temp.Win("inst\\bin\\host.exe").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, m_temp.Win("common").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_APPDATA, m_temp.Win("user").c_str());
    winplat::SetMessageBoxEcho(false);
  }
  void TearDown() override { DatabasesShutdown(); }

  std::string Inst(const std::string& relative) const { return m_temp.Win("inst\\" + relative); }
  void WriteMaterial(const std::string& xml) const { m_temp.Write("inst/material.dat", xml); }
  void WriteUserMaterial(const std::string& xml) const { m_temp.Write("inst/user.material.dat", xml); }
  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::string text = m_temp.Read("inst/startup.log");
    size_t start = 0;
    while (start < text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      size_t bracket = line.find("] ");
      lines.push_back(bracket == std::string::npos ? line : line.substr(bracket + 2));
      start = end + 1;
    }
    return lines;
  }

  quvotest::TempDir m_temp{"quvo_databases"};
  quvotest::RegistryFile m_registry{m_temp.Host("registry.reg")};
};

}  // namespace dbtest
