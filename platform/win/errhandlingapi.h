// Last-error value, error mode and system message texts.
#pragma once

#include <cstdarg>
#include <string>

#include "platform/win/windef.h"

// Per thread, as on Windows. Every function of this layer sets it on failure; most set ERROR_SUCCESS on success.
DWORD GetLastError();
void SetLastError(DWORD dwErrCode);

#define SEM_FAILCRITICALERRORS 0x0001
#define SEM_NOGPFAULTERRORBOX 0x0002
#define SEM_NOALIGNMENTFAULTEXCEPT 0x0004
#define SEM_NOOPENFILEERRORBOX 0x8000
// No critical-error boxes exist here; the mode is only kept and returned.
UINT SetErrorMode(UINT uMode);
UINT GetErrorMode();

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

// FROM_SYSTEM gives the system text (ending in "\r\n") of the common codes in the user's language, German (the
// interface's), or in English for an English language id; a code without a German text gives its English one;
// unknown codes fail with ERROR_MR_MID_NOT_FOUND. FROM_STRING formats lpSource. Inserts %1..%99 (optionally %n!fmt! with printf
// conversions s, d, i, u, x, X, c), %% %n %. %! and %0 follow the Windows rules. ALLOCATE_BUFFER stores a
// LocalAlloc'ed buffer in *(LPSTR*)lpBuffer (free it with LocalFree).
DWORD FormatMessage(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                    DWORD nSize, va_list* Arguments);

namespace winplat {
// The language of what the host program says on its standard error: English.
inline constexpr DWORD kEnglish = MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT);
// Whether a language id asks for English (its primary language); every other id means the user's language.
inline constexpr bool IsEnglish(DWORD languageId) { return (languageId & 0x3FF) == LANG_ENGLISH; }
// The system's text for an error code (FormatMessage FROM_SYSTEM, code page 1252) without its line end, in the
// user's language unless another is asked for; empty for ERROR_SUCCESS and for a code without a text.
std::string SystemErrorText(DWORD error, DWORD languageId = 0);
}  // namespace winplat

typedef void* HLOCAL;
#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
HLOCAL LocalAlloc(UINT uFlags, size_t uBytes);
HLOCAL LocalFree(HLOCAL hMem);  // NULL on success
