// Small text and arithmetic helpers of the Windows API (code page 1252 text).
#pragma once

#include "platform/win/windef.h"

// a * b / c with a 64-bit intermediate, rounded half away from zero; -1 when c is 0 or the result overflows.
int MulDiv(int nNumber, int nNumerator, int nDenominator);
int lstrlen(LPCSTR lpString);  // 0 for NULL
// Copies at most iMaxLength - 1 characters and always terminates (when iMaxLength > 0).
LPSTR lstrcpyn(LPSTR lpString1, LPCSTR lpString2, int iMaxLength);
int lstrcmp(LPCSTR lpString1, LPCSTR lpString2);   // byte order; NULL sorts first
int lstrcmpi(LPCSTR lpString1, LPCSTR lpString2);  // ignoring case (ASCII and code page 1252 letters)
