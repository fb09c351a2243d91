// Modules: the running program, this library and libraries loaded by name.
#pragma once

#include "platform/win/windef.h"

// "Foo.dll" (".dll" added when there is no extension) resolves to "libFoo.so". Search: the name as a path
// (when it has a folder part: that folder only, as given and as libFoo.so); for a bare name the host
// program's folder, the folder of the image holding this layer, then the system's library search. The current
// folder is not searched. Names registered with winplat::RegisterSelfModule resolve to the image holding this
// layer. Failure: NULL and ERROR_MOD_NOT_FOUND (winplat::GetLastLoaderMessage has the loader's text).
HMODULE LoadLibrary(LPCSTR lpLibFileName);
BOOL FreeLibrary(HMODULE hLibModule);
// Ordinals (values below 0x10000) are not supported: ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE hModule, LPCSTR lpProcName);
// NULL: the running program. A name: the program (its file name with or without ".exe"), a self module name,
// or a library loaded before. Not found: NULL, ERROR_MOD_NOT_FOUND.
HMODULE GetModuleHandle(LPCSTR lpModuleName);

#define GET_MODULE_HANDLE_EX_FLAG_PIN 0x00000001
#define GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT 0x00000002
#define GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS 0x00000004
// FROM_ADDRESS: the module holding the address (lpModuleName is the address); else as GetModuleHandle.
BOOL GetModuleHandleEx(DWORD dwFlags, LPCSTR lpModuleName, HMODULE* phModule);
// NULL: the running program (from /proc/self/exe, or the test override). Other modules: their image file.
// As Windows path; truncated to nSize - 1 characters with ERROR_INSUFFICIENT_BUFFER (returns nSize).
DWORD GetModuleFileName(HMODULE hModule, LPSTR lpFilename, DWORD nSize);

// Custom resources (a name and a type, each an id made with MAKEINTRESOURCE or a text compared without regard
// to case; "#123" is the id 123), registered by the resources layer. The module handle is not looked at: every
// resource belongs to the running program. Not found: NULL, ERROR_RESOURCE_NAME_NOT_FOUND. A resource stays
// loaded for the life of the program: its bytes never move and FreeResource does nothing.
HRSRC FindResource(HMODULE hModule, LPCSTR lpName, LPCSTR lpType);
HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo);
DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo);
LPVOID LockResource(HGLOBAL hResData);
BOOL FreeResource(HGLOBAL hResData);
