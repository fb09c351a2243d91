// Test support of the material databases: an installation, data folders and a registry store of the test's
// own, and look-ups in a database tree.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/qxmate/qxmate.h"
#include "platform/win/windows.h"
#include "platform/win/winplat.h"
#include "tests/support/RegistryFile.h"
#include "tests/support/TempDir.h"

namespace qxmatetest {

inline std::string Str(const CString& s) { return std::string(static_cast<LPCSTR>(s)); }

// The host program in inst\bin, the common application data in common, the user's in user; with folders
// set the suite's data folders exist (common\orvan, user\local\orvan), else they fall back to inst.
class QxmateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_temp.MakeFolder("inst/bin");
    m_temp.MakeFolder("common");
    m_temp.MakeFolder("user");
    winplat::SetMainModulePathForTests(m_temp.Win("inst\\bin\\host.exe").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_COMMON_APPDATA, m_temp.Win("common").c_str());
    winplat::SetSpecialFolderForTests(CSIDL_APPDATA, m_temp.Win("user").c_str());
  }

  void MakeDataFolders() const {
    m_temp.MakeFolder("common/orvan");
    m_temp.MakeFolder("user/local/orvan");
  }

  void SetUserMatDoc(const std::string& value) const {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "software\\Orvan\\Velthub", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                             &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueEx(key, "usermatdoc", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                  static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
  }

  quvotest::TempDir m_temp{"quvo_qxmate"};
  quvotest::RegistryFile m_registry{m_temp.Host("registry.reg")};
};

// The first child named name whose "Name" is text; null when there is none.
inline HQXELEM Child(HQXELEM parent, const char* name, const std::string& text) {
  for (HQXELEM e = QXDOM_FindFirstChild(parent, name); e; e = QXDOM_FindNextChild(e, name)) {
    if (Str(QXDOM_GetString(e, "Name")) == text) return e;
  }
  return nullptr;
}

}  // namespace qxmatetest
