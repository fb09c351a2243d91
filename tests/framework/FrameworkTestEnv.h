// A private installation for one test: <tmp>/bin/tragon2005 as the host program (so <tmp> is the
// installation root), <tmp>/pi for program descriptions, a private registry file and helpers for files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/AfxWin.h"
#include "platform/mfc/afx.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/windows.h"
#include "tests/support/RegistryFile.h"
#include "tests/support/TempDir.h"

namespace fwtest {

class InstallFixture : public ::testing::Test {
 protected:
  void SetUp() override;

  // Host path below the temporary root ("pi/a.pi") and its Windows form.
  std::string Host(const std::string& relative) const { return dir_.Host(relative); }
  CString Win(const std::string& relative) const { return CString(dir_.Win(relative).c_str()); }

  quvotest::TempDir dir_{"quvo-fw"};
  quvotest::RegistryFile registry_{dir_.Host("registry.reg")};
};

// The module library loaded as the host loads it: linked into the installation's program folder beside the
// shipped program description, with a project folder "proj"; message boxes are recorded, not echoed.
class ModuleFixture : public InstallFixture {
 protected:
  typedef int (*CalcFunc)(int, int);
  typedef int (*InterfaceFunc)(int);

  void SetUp() override;
  void TearDown() override;
  // The message boxes recorded so far, one line each.
  static std::string Messages();

  std::string loadMessages_;  // the message boxes of the load
  HMODULE module_ = nullptr;
  CalcFunc calc_ = nullptr;
  InterfaceFunc interface_ = nullptr;
};

// A window of the host program that the module's main dialog goes into.
class CHostWindow : public CWnd {
 public:
  BOOL Make(int cx, int cy) {
    return CreateEx(0, AfxRegisterWndClass(0), "Host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, cx, cy, nullptr,
                    nullptr);
  }
};

// The document part's text as stored in a position document; empty without one.
std::string StoredPartText(HQXDOC doc);
// The value of the root's "exports" entry with that description; NaN when there is none.
double ExportedValue(HQXDOC doc, const char* desc);

// Copies the shipped example project (Beam, Column, Slab) into the folder (a host path), made when missing.
void CopyExampleProject(const std::string& hostFolder);

using quvotest::ReadHostFile;
using quvotest::WriteHostFile;
bool Exists(const std::string& hostPath);

// One integer attribute on an element reached by a path of element names ("input\\geom", "" for the root).
struct IntAttr {
  const char* path;
  const char* name;
  int value;
};

// Writes a position file: root "progname", "modulename", "version" first, then the integer attributes
// (elements created along their paths).
void WritePosition(const CString& winPath, const char* prog, const char* module, const char* version,
                   const std::vector<IntAttr>& values = {});

// The element at a path below the root, created when missing.
HQXELEM MakePath(HQXDOC doc, const char* path);

}  // namespace fwtest
