// The path model: Windows paths inside, host paths at the file-system edge.
//
// - Drive C: is the host root "/"; another drive X: is the host folder named by the environment variable
//   QUVO_DRIVE_X (e.g. QUVO_DRIVE_D=/mnt/data); without it the drive does not exist (ERROR_PATH_NOT_FOUND).
//   UNC paths ("\\server\share") do not exist (ERROR_BAD_NETPATH). A path without drive ("\x", "x\y") uses
//   the current folder, which is always on drive C:. '/' separates like '\'; "." and ".." are resolved in the
//   text, as Windows does. A "\\?\" prefix is dropped.
// - A component not found as written is looked up ignoring case (ASCII and code page 1252 letters); when
//   several names match, the first in byte order wins. A component that does not exist at all is kept as
//   written (so new files get the case the caller wrote).
// - File names are code page 1252 inside and UTF-8 on disk. A name on disk that is not valid UTF-8 shows its
//   bytes as code page 1252 characters and is still found by the lookup; characters that code page 1252 lacks
//   show as '?'.
// - Names the user gave keep their bytes: a host path bound with BindHostPath is what its Windows path maps
//   to, whatever its name's encoding and whatever other files differ from it only in case.
// - A file that is made as an output (ToHostPathAsWritten) is made under its name as written; the look-up
//   ignoring case serves the files that are read.
// Registry keys and other logical backslash paths are never mapped: only the file functions map.
#pragma once

#include <string>

#include "platform/win/windef.h"

namespace winplat {

// The host path (UTF-8) for a Windows path; empty when it cannot be mapped (error code in *error when given:
// ERROR_PATH_NOT_FOUND, ERROR_BAD_NETPATH, ERROR_INVALID_NAME).
std::string ToHostPath(const char* winPath, DWORD* error = nullptr);
// ToHostPath for a file that is made as an output: the folders are looked up as ToHostPath looks them up, the
// last name is taken as written (another file whose name differs in case only is not this one's).
std::string ToHostPathAsWritten(const char* winPath, DWORD* error = nullptr);
// Binds the Windows path of the host path (returned; a relative host path is taken from the current folder)
// to exactly this host path for the rest of the process: a name that is no UTF-8 keeps its bytes, and no file
// whose name differs in case only stands in for it.
std::string BindHostPath(const std::string& hostPath);
// Whether the system can carry the host path as a Windows path: empty when it can, otherwise the first
// character that no Windows name of the system can hold, told for a message ("a line feed", "a backslash",
// "':'", "the control character U+007F", "U+03B1 (a character code page 1252 lacks)"): the control characters
// (C0, DEL and C1) among them. Bytes that are no UTF-8 are carried (as the code page 1252 characters of the
// same values; bind the path to keep them on the way back), but for the five the code page leaves undefined,
// whose characters are C1 controls.
std::string UncarriableCharacter(const std::string& hostPath);
// The Windows path for a host path ("/work/x" -> "C:\work\x"); a relative host path is taken from the current
// folder; the result has no trailing backslash except the drive root "C:\".
std::string ToWindowsPath(const std::string& hostPath);
// The full Windows path (GetFullPathName rules); empty when the text is not a valid path.
std::string FullWindowsPath(const char* winPath);
// A message text (code page 1252) with every Windows path in it written as the host path it names, for
// showing to the user: a path begins at a drive letter with ":\" and runs to the next quote, line end, tab or
// the end of the text ("Datei 'C:\proj\P 1.rtf' fehlt" gives "Datei '/proj/P 1.rtf' fehlt"). A path on a
// drive that does not exist stays as it is.
std::string HostPathsInText(const std::string& text);

}  // namespace winplat
