// File access of the RTF export library (Windows paths, mapped by the platform's path model).
#pragma once

#include <string>

namespace rtfx {

// Largest file read whole (pictures, templates).
inline constexpr size_t kMaxReadBytes = size_t(64) << 20;

// Reads a whole file; FALSE when it cannot be read or exceeds maxBytes.
bool ReadWholeFile(const char* winPath, std::string& out, size_t maxBytes = kMaxReadBytes);

// Writes the data to a private temporary file in the target's folder, flushes it and renames it
// over the target. On any failure the temporary file is removed and the target is left as it was.
bool WriteFileReplacing(const char* winPath, const std::string& data);

}  // namespace rtfx
