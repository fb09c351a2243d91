/*
 * Translates load texts under one fixed application and module, and shows load messages in an OK
 * box.
 */
#include "loads/LoadTexts.h"

#include "platform/mfc/AfxMsgBox.h"
#include "platform/vanq/vanq.h"
#include "platform/win/winuser.h"

CString TranslateLoadText(LPCTSTR section, LPCTSTR text) {
  return VANQ_Translate("Orvan Eingabe", "tragon_i_common", section, text);
}

void ShowLoadMessage(const CString& text) { AfxMessageBox(text, MB_OK); }
