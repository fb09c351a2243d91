/*
 * Windows string and arithmetic helpers over plain C strings: NULL counts as an empty string or
 * sorts first, and case-insensitive comparison goes through the code page 1252 case folding.
 */
#include "platform/win/winstring.h"

#include <cstring>
#include <string_view>

#include "platform/win/codepage.h"

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  long long product = static_cast<long long>(nNumber) * nNumerator;
  long long d = nDenominator;
  bool negative = (product < 0) != (d < 0);
  // Magnitudes are taken as unsigned so that negating the product or an INT_MIN denominator cannot
  // overflow; e.g. MulDiv(-7, 1, 2): ap 7, ad 2, q = (7 + 1) / 2 = 4, result -4.
  unsigned long long ap = product < 0 ? 0ULL - static_cast<unsigned long long>(product) : product;
  unsigned long long ad = d < 0 ? 0ULL - static_cast<unsigned long long>(d) : d;
  unsigned long long q = (ap + ad / 2) / ad;  // half away from zero
  // 0x80000000 is accepted only as a negative result, INT_MIN.
  if (q > 0x80000000ULL || (!negative && q > 0x7FFFFFFFULL)) return -1;
  return negative ? static_cast<int>(0 - static_cast<long long>(q)) : static_cast<int>(q);
}

int lstrlen(LPCSTR lpString) { return lpString ? static_cast<int>(std::strlen(lpString)) : 0; }

LPSTR lstrcpyn(LPSTR lpString1, LPCSTR lpString2, int iMaxLength) {
  if (!lpString1 || iMaxLength <= 0) return lpString1;
  int i = 0;
  if (lpString2)
    for (; i < iMaxLength - 1 && lpString2[i]; ++i) lpString1[i] = lpString2[i];
  lpString1[i] = '\0';
  return lpString1;
}

int lstrcmp(LPCSTR a, LPCSTR b) {
  // Both NULL give 0; a lone NULL gives -1 when it is the first argument and 1 when it is the
  // second.
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  int r = std::strcmp(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int lstrcmpi(LPCSTR a, LPCSTR b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  int r = winplat::CompareNoCaseCp1252(a, b);
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
