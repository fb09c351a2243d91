// Test hooks of the special folders (see shlobj.h for the defaults and the environment variables).
#pragma once

namespace winplat {

// What SHGetFolderPath returns for csidl (a Windows path); NULL removes the override.
void SetSpecialFolderForTests(int csidl, const char* winPath);
void ClearSpecialFoldersForTests();

}  // namespace winplat
