// A private installation for one test: <tmp>/bin/tragon2005 as the host program (so <tmp> is the
// installation root), <tmp>/pi for program descriptions, a private registry file and helpers for files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/mfc/afx.h"
#include "platform/qxdom/qxdom.h"

namespace fwtest {

class InstallFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Host path below the temporary root ("pi/a.pi") and its Windows form.
  std::string Host(const std::string& relative) const { return root_ + "/" + relative; }
  CString Win(const std::string& relative) const;

  std::string root_;
};

std::string ReadBytes(const std::string& hostPath);
void WriteBytes(const std::string& hostPath, const std::string& bytes);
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
