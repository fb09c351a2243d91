// File helpers of the platform layer that Windows does not offer, and file hooks for tests.
#pragma once

#include <cstdio>
#include <string>

#include "platform/win/windef.h"

namespace winplat {

// Creates a new, empty, private (0600) file with a unique name (mkstemps) in the folder winFolder (NULL: the
// temporary folder of GetTempPath) named "<prefix>XXXXXX<extension>" and returns its Windows path; empty on
// failure (GetLastError). The caller deletes it after use.
std::string MakePrivateTempFile(const char* prefix = "quvo", const char* extension = nullptr,
                                const char* winFolder = nullptr);

// fopen of a Windows path (mode as for fopen, "b" and "t" accepted). Applies the share modes of open handles
// (a file opened without FILE_SHARE_WRITE cannot be opened for writing), the read-only attribute and the
// failure hooks below. NULL on failure with GetLastError set.
FILE* OpenFile(const char* winPath, const char* mode);

// Whether a file name matches a FindFirstFile pattern (Windows wildcard rules, case ignored): '*' any text,
// '?' one character or none before a dot or the end, "*.*" everything, "*." names without a dot, "*.ext"
// names whose last extension is ext.
bool MatchFileName(const char* pattern, const char* name);

// Tests: the next `count` opens of this path (CreateFile, OpenFile) fail with `error` (count < 0: until
// cleared); the path is compared after mapping.
void FailOpenForTests(const char* winPath, DWORD error, int count);
void ClearOpenFailuresForTests();

}  // namespace winplat
