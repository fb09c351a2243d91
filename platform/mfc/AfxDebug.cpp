/*
 * Sends assertion reports, printf-style traces and object dumps to standard error. The shared
 * afxDump object keeps only a depth value, and each of its insertion operators writes one value
 * and returns the same object, so calls can be chained.
 */
#include "platform/mfc/AfxDebug.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

// The single dump context that dump code writes to. Its depth starts at 0 and nothing in this file
// reads it.
CDumpContext afxDump;

void AfxAssertFailedLine(const char* lpszFileName, int nLine) {
  std::fprintf(stderr, "Assertion failed: %s(%d)\n", lpszFileName ? lpszFileName : "?", nLine);
  // Flushed before abort so that the report still appears when the process ends at once.
  std::fflush(stderr);
  std::abort();
}

void AfxTrace(const char* lpszFormat, ...) {
  va_list args;
  va_start(args, lpszFormat);
  std::vfprintf(stderr, lpszFormat, args);
  va_end(args);
}

CDumpContext& CDumpContext::operator<<(const char* lpsz) {
  // A null string prints as "(null)" and is never passed to fputs.
  std::fputs(lpsz ? lpsz : "(null)", stderr);
  return *this;
}
CDumpContext& CDumpContext::operator<<(const void* lp) {
  std::fprintf(stderr, "%p", lp);
  return *this;
}
CDumpContext& CDumpContext::operator<<(int n) {
  std::fprintf(stderr, "%d", n);
  return *this;
}
CDumpContext& CDumpContext::operator<<(unsigned int u) {
  std::fprintf(stderr, "%u", u);
  return *this;
}
CDumpContext& CDumpContext::operator<<(long l) {
  std::fprintf(stderr, "%ld", l);
  return *this;
}
CDumpContext& CDumpContext::operator<<(unsigned long ul) {
  std::fprintf(stderr, "%lu", ul);
  return *this;
}
CDumpContext& CDumpContext::operator<<(long long ll) {
  std::fprintf(stderr, "%lld", ll);
  return *this;
}
CDumpContext& CDumpContext::operator<<(unsigned long long ull) {
  std::fprintf(stderr, "%llu", ull);
  return *this;
}
CDumpContext& CDumpContext::operator<<(double d) {
  std::fprintf(stderr, "%g", d);
  return *this;
}
void CDumpContext::Flush() { std::fflush(stderr); }
