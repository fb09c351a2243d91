// Environment variables, computer and user name.
#pragma once

#include "platform/win/windef.h"

#define MAX_COMPUTERNAME_LENGTH 15
#define UNLEN 256

// Values are code page 1252 inside and UTF-8 in the host environment. Names match exactly first, then
// ignoring case (as on Windows). Returns the length without the zero, or the size needed with it when the
// buffer is too small; 0 and ERROR_ENVVAR_NOT_FOUND when the variable is not set.
DWORD GetEnvironmentVariable(LPCSTR lpName, LPSTR lpBuffer, DWORD nSize);
BOOL SetEnvironmentVariable(LPCSTR lpName, LPCSTR lpValue);  // NULL value removes the variable
// %NAME% of a set variable is replaced, others are kept. Returns the size needed including the zero; the
// buffer is written only when it is large enough.
DWORD ExpandEnvironmentStrings(LPCSTR lpSrc, LPSTR lpDst, DWORD nSize);

// Host name up to the first '.', upper case, at most MAX_COMPUTERNAME_LENGTH characters. *nSize in: buffer
// size; out: length without the zero, or the size needed (ERROR_BUFFER_OVERFLOW).
BOOL GetComputerName(LPSTR lpBuffer, LPDWORD nSize);
// Login name of the effective user. *pcbBuffer out: length including the zero (ERROR_INSUFFICIENT_BUFFER
// with the size needed).
BOOL GetUserName(LPSTR lpBuffer, LPDWORD pcbBuffer);
