/*
 * Routes the pipeline's displays through one registered IPlausibilityUi and falls back to message
 * boxes when none is set. The pointer is not owned, and each SetPlausibilityUi call replaces it.
 */
#include "framework/PlausibilityUi.h"

#include "platform/mfc/AfxMsgBox.h"
#include "platform/win/winuser.h"

namespace {
IPlausibilityUi* g_ui = nullptr;
}  // namespace

void SetPlausibilityUi(IPlausibilityUi* ui) { g_ui = ui; }
IPlausibilityUi* GetPlausibilityUi() { return g_ui; }

void ShowPlausibilityMessages(const CStringArray& messages) {
  if (g_ui) {
    g_ui->ShowMessages(messages);
    return;
  }
  CString text;
  for (INT_PTR i = 0; i < messages.GetSize(); ++i) {
    // One line per message, with no trailing newline.
    if (i) text += "\n";
    text += messages[i];
  }
  AfxMessageBox(text, MB_OK | MB_ICONWARNING);
}

int ShowPlausibilityList(CPlauCtrlV2& list) {
  if (g_ui) return g_ui->ShowList(list);
  CStringArray messages;
  for (int i = 0; i < list.GetCount(); ++i) messages.Add(list.GetItem(i).text);
  ShowPlausibilityMessages(messages);
  return 3;  // as "Berechnung starten": the check's own answer decides
}
