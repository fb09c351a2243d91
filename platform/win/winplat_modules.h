// Module extras: names that mean the image holding this layer, and test hooks.
#pragma once

#include <string>

#include "platform/win/windef.h"

namespace winplat {

// LoadLibrary/GetModuleHandle of this name (ignoring case and folder) give the image that holds this layer;
// GetProcAddress then finds its exported functions.
void RegisterSelfModule(const char* name);
// The module of the image holding this layer (a library, or the program itself when linked into it).
HMODULE GetSelfModuleHandle();
// What GetModuleFileName(NULL) returns (a Windows path); nullptr goes back to the real program.
void SetMainModulePathForTests(const char* winPath);
// The loader's message of the last failed LoadLibrary/GetProcAddress of this thread.
std::string GetLastLoaderMessage();

}  // namespace winplat
