// Test helpers of the platform layer: private temporary folders (shared test support) and UTF-8 literals.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/TempDir.h"

using quvotest::TempDir;

// A u8"..." literal as the bytes of a std::string.
inline std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }
