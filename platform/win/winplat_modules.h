// Module extras: names that mean the image holding this layer, and test hooks.
#pragma once

#include <string>

#include "platform/win/windef.h"

namespace winplat {

// LoadLibrary/GetModuleHandle of this name (ignoring case and folder) give the image that holds this layer;
// GetProcAddress then finds its exported functions.
void RegisterSelfModule(const char* name);
// A library that the program holds itself instead of a file (a layer linked into it): LoadLibrary of this
// file name, with or without a folder, runs attach on the first load and gives a handle while attach says
// TRUE (ERROR_DLL_INIT_FAILED otherwise); FreeLibrary counts the loads down. GetProcAddress finds nothing in
// it. A second registration of the name replaces the first.
void RegisterBuiltinLibrary(const char* name, BOOL (*attach)());
// LoadLibrary of this file name fails as for a missing file while missing is set.
void SetLibraryMissingForTests(const char* name, bool missing);
// The module of the image holding this layer (a library, or the program itself when linked into it).
HMODULE GetSelfModuleHandle();
// What GetModuleFileName(NULL) returns (a Windows path); nullptr goes back to the real program.
void SetMainModulePathForTests(const char* winPath);
// The loader's message of the last failed LoadLibrary/GetProcAddress of this thread.
std::string GetLastLoaderMessage();

}  // namespace winplat
