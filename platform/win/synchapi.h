// Waiting, events and Sleep.
#pragma once

#include "platform/win/windef.h"

#define INFINITE 0xFFFFFFFF
#define WAIT_OBJECT_0 0x00000000L
#define WAIT_ABANDONED 0x00000080L
#define WAIT_FAILED ((DWORD)0xFFFFFFFF)
#define STATUS_PENDING 0x00000103L

// Process, thread (ends with its process) and event handles. Time-outs use the real clock.
DWORD WaitForSingleObject(HANDLE hHandle, DWORD dwMilliseconds);
DWORD WaitForMultipleObjects(DWORD nCount, const HANDLE* lpHandles, BOOL bWaitAll, DWORD dwMilliseconds);

// Unnamed events only (a name gives ERROR_NOT_SUPPORTED).
HANDLE CreateEvent(LPSECURITY_ATTRIBUTES lpEventAttributes, BOOL bManualReset, BOOL bInitialState, LPCSTR lpName);
BOOL SetEvent(HANDLE hEvent);
BOOL ResetEvent(HANDLE hEvent);

// Sleeps on the real clock, or advances the fake clock of the tests (winplat_clock.h) without sleeping.
void Sleep(DWORD dwMilliseconds);
