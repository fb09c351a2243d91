// The rich-edit control of the window layer: window class "RichEdit20A" showing an RTF document model
// (platform/richedit/richtext.h). Text comes in by WM_SETTEXT or by streaming plain text or RTF through a
// caller's callback (EM_STREAMIN) and goes out the same way (EM_STREAMOUT, plain text or RTF). The class exists after
// ui::RegisterRichEditClass (the class library's AfxInitRichEdit2 calls it).
#pragma once

#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"
#include "platform/richedit/richtext.h"
#include "platform/ui/winui.h"

#define RICHEDIT_CLASSA "RichEdit20A"
#define RICHEDIT_CLASS RICHEDIT_CLASSA

#define EM_EXGETSEL (WM_USER + 52)
#define EM_EXSETSEL (WM_USER + 55)
#define EM_SETBKGNDCOLOR (WM_USER + 67)
#define EM_STREAMIN (WM_USER + 73)
#define EM_STREAMOUT (WM_USER + 74)

// Stream formats and flags.
#define SF_TEXT 0x0001
#define SF_RTF 0x0002
#define SFF_SELECTION 0x8000

typedef DWORD (*EDITSTREAMCALLBACK)(DWORD_PTR dwCookie, LPBYTE pbBuff, LONG cb, LONG* pcb);

// The callback is called until it reports 0 bytes or returns non-zero; its return value ends up in dwError.
typedef struct _editstream {
  DWORD_PTR dwCookie;
  DWORD dwError;
  EDITSTREAMCALLBACK pfnCallback;
} EDITSTREAM;

typedef struct _charrange {
  LONG cpMin;
  LONG cpMax;
} CHARRANGE;

namespace ui {

// Registers the window class; TRUE when it exists afterwards (a second call changes nothing).
BOOL RegisterRichEditClass();
// The document a rich-edit window shows (nullptr for another window).
const richedit::RichDocument* RichEditDocument(HWND hwnd);
// The most a stream delivers into the control; the rest of a longer stream is not read.
constexpr size_t kRichEditStreamLimit = 16u << 20;

}  // namespace ui
