// Diagnostics of the class library: ASSERT, VERIFY, TRACE and the debug dump context.
#pragma once

#include "platform/win/windef.h"

// Reports a failed assertion (file and line on standard error) and aborts the program.
[[noreturn]] void AfxAssertFailedLine(const char* lpszFileName, int nLine);
// printf-style diagnostics on standard error; compiled out of release builds by TRACE.
void AfxTrace(const char* lpszFormat, ...) __attribute__((format(printf, 1, 2)));

#ifndef NDEBUG
#define ASSERT(f) ((f) ? (void)0 : AfxAssertFailedLine(__FILE__, __LINE__))
#define VERIFY(f) ASSERT(f)
#define TRACE(...) AfxTrace(__VA_ARGS__)
#define DEBUG_ONLY(f) (f)
#else
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#define DEBUG_ONLY(f) ((void)0)
#endif
#define TRACE0(sz) TRACE("%s", sz)
#define TRACE1(sz, p1) TRACE(sz, p1)
#define TRACE2(sz, p1, p2) TRACE(sz, p1, p2)
#define TRACE3(sz, p1, p2, p3) TRACE(sz, p1, p2, p3)
#define ASSERT_VALID(pOb) ((void)0)
#define ASSERT_KINDOF(class_name, object) ASSERT((object)->IsKindOf(RUNTIME_CLASS(class_name)))
#define ASSERT_POINTER(p, type) ASSERT((p) != nullptr)
#define ENSURE(cond) \
  do {                                     \
    if (!(cond)) AfxThrowInvalidArgException(); \
  } while (0)
#define ENSURE_ARG(cond) ENSURE(cond)
#define UNUSED_ALWAYS(x) (void)(x)
#define UNUSED(x) (void)(x)

[[noreturn]] void AfxThrowInvalidArgException();

// Target of CObject::Dump: writes text to standard error.
class CDumpContext {
 public:
  int GetDepth() const { return m_nDepth; }
  void SetDepth(int nNewDepth) { m_nDepth = nNewDepth; }
  CDumpContext& operator<<(const char* lpsz);
  CDumpContext& operator<<(const void* lp);
  CDumpContext& operator<<(int n);
  CDumpContext& operator<<(unsigned int u);
  CDumpContext& operator<<(long l);
  CDumpContext& operator<<(unsigned long ul);
  CDumpContext& operator<<(long long ll);
  CDumpContext& operator<<(unsigned long long ull);
  CDumpContext& operator<<(double d);
  void Flush();

 private:
  int m_nDepth = 0;
};

extern CDumpContext afxDump;
