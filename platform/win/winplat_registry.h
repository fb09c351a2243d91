// The registry store: where it lives and how it is written.
//
// The store is a REGEDIT4 text file (code page 1252) named by the environment variable QUVO_REGISTRY_FILE,
// default ~/.config/quvo/registry.reg (folders are created). It is read at first use and read again whenever
// the file changed on disk (checked when a key is opened or created and before every change). Every change
// is written at once, atomically (a private temporary file in the same folder, then rename), under an
// advisory lock on "<file>.lock" so that processes do not lose each other's changes; the lock file is removed
// when the change is done. A value set to what it holds, or a key created that exists, takes no lock and writes
// no file; nor does any other call that leaves the store as it was write the file. A change that cannot
// be written is undone and fails with ERROR_CANTWRITE. Lines that cannot be read are skipped (the good lines
// load); before such a file is first rewritten its old content is kept as "<file>.bak". A file that exists
// but cannot be read is never written over (changes fail with ERROR_CANTWRITE).
// Text values are written "name"="text" (escapes \\ and \") when they are one zero-terminated line without
// zeros inside; other REG_SZ data are written hex(1): so they come back byte for byte. REG_DWORD of 4 bytes
// is dword:xxxxxxxx; REG_BINARY hex:; other types hex(<type in hex>): (hex(2) expand, hex(7) multi, hex(b)
// qword). Volatile keys are not written; they are dropped when the file is read again after another process
// changed it. Lines end in "\n".
#pragma once

#include <string>

#include "platform/win/windef.h"

namespace winplat {

// The branch root\subKey (NULL or "" for the whole root) with everything below it as REGEDIT4 text, starting
// with the "REGEDIT4" line; only the header when the key does not exist.
std::string ExportRegistryBranch(HKEY root, const char* subKey);
// Forgets the store in memory (open keys become invalid) and uses the given file (nullptr: the environment
// variable or the default) from the next call on. The file itself is not touched.
void ResetRegistryForTests(const char* hostFile = nullptr);
// The host path of the file the store uses now.
std::string RegistryFilePath();
// Why the last change that failed with ERROR_CANTWRITE could not be written to the file: the system's text of
// the error (folder, lock, reading or writing the file; for a file that cannot be read, winplat::ReadFailureReason
// also tells a size over the settings store's limit and a file that reads longer than its size says). Empty
// when the last change was written.
std::string RegistryWriteError();
// Why the store's file exists but cannot be read (winplat::ReadFailureReason; the store then holds no value
// of it), in the language asked for; empty when it was read or does not exist. The store follows its file first.
std::string RegistryReadError(DWORD languageId = 0);

}  // namespace winplat
