#include "platform/vanq/vanq.h"

CString VANQ_Translate(LPCSTR /*application*/, LPCSTR /*module*/, LPCSTR /*section*/, LPCSTR text) {
  return CString(text ? text : "");
}

void VANQ_HWNDTranslate(HWND /*window*/, LPCSTR /*application*/, LPCSTR /*module*/, LPCSTR /*section*/) {}
