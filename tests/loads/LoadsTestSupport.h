// Fixtures of the loads tests: a project folder that is the current directory, the load-combination library
// (the real one of platform/pexa, or a scripted one that records its calls), a position data stand-in that owns the load-combination data and the transfers, and writers of
// source position files as load transfers read them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "loads/LKData.h"
#include "loads/LUData.h"
#include "loads/LoadsOwner.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/winplat_msgbox.h"
#include "tests/loads/ScriptedPexa.h"
#include "tests/support/TempDir.h"

namespace loadstest {

// The position data stand-in: its document (root "progname", "modulename", "input" with the design code in
// "lastUeberlagerung"), its load-combination data with the design code set, and its transfers.
class FakeOwner : public ILoadsOwner {
 public:
  FakeOwner(const char* prog, const char* module, int lknorm);
  ~FakeOwner();
  FakeOwner(const FakeOwner&) = delete;
  FakeOwner& operator=(const FakeOwner&) = delete;

  HQXDOC GetPositionDoc() const override { return doc; }
  CLKData& GetLKData() override { return lk; }
  CString GetPositionFileName() const override { return fileName; }
  CString GetProgramIdOfFile(LPCTSTR path) override;

  HQXELEM Input() const;
  // Adds a transfer to the list and to "input", as a position file holds it.
  CLUDataObj& AddTransfer(const char* position, const char* support, int einwModus);

  HQXDOC doc = nullptr;
  CLKData lk;
  CLUDataList transfers;
  CString fileName;
};

// One action of a source position's "lastUeberlagerung".
struct SourceAction {
  int einw;
  int indexGruppeHHHH;
  int indexKategorie;
  int alternativgruppe = 0;
  const char* desc = "";
  int indexGruppe = -1;  // -1: the same as indexGruppeHHHH
};

// One reaction value of a source's support: a folder "<number>: <name>" with "max" and "min" values.
struct Reaction {
  const char* folder;
  double max;
  double min;
  const char* unit = "kN";
};

struct SourceDesc {
  const char* prog = "DREL";
  const char* module = "B2";
  int lknorm = 0;
  std::vector<SourceAction> actions;
  std::vector<std::pair<int, int>> loadCases;  // (lf, einw)
  bool withActions = true;
  // The support "A" with its direction folder; replaced by exports when that is set.
  const char* direction = "z-z";
  std::vector<Reaction> reactions;
  std::function<void(HQXELEM exports)> exports;
  double quer = -1.0;  // "input\quer" "e" when not negative
};

// The four actions of the usual beam in the shared category numbering of "DIN 1055-100", "EC_NAD" and
// "EC_NAF": permanent, imposed load (variable, category 0: A, B), snow (7: up to 1000 m), wind (6).
SourceDesc BeamSource();

// Writes "<name>.qxx" in the current folder.
void WriteSource(const std::string& name, const SourceDesc& source);
// The element that holds a source's "lastUeberlagerung" for its program id.
HQXELEM ActionsParentFor(HQXELEM root, const CString& programId);

// Messages shown since the test began (texts in code page 1252).
std::vector<std::string> Messages();

// A project folder as the current directory and the load-combination library of platform/pexa.
class LoadsTest : public testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(m_project);
    std::filesystem::current_path(m_project);
    winplat::SetMessageBoxEcho(false);
    winplat::ClearMessageBoxLog();
  }

  quvotest::TempDir m_dir{"quvo-loads"};
  const std::filesystem::path m_root{m_dir.Host()};
  const std::filesystem::path m_project{m_root / "proj"};
};

// The same with the scripted library in place of the real one: for tests of what the load data hands to
// the library and of how it takes the library's answers.
class ScriptedLoadsTest : public LoadsTest {
 protected:
  ScopedScriptedPexa m_pexa;
};

}  // namespace loadstest
