// Kernel object handles (files, processes, threads, events).
#pragma once

#include "platform/win/windef.h"

// Handles are ids in a checked table: a closed, foreign or wrongly typed handle is refused with
// ERROR_INVALID_HANDLE and never dereferenced. Ids are not reused. Find handles are closed with FindClose.
BOOL CloseHandle(HANDLE hObject);
