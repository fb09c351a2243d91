// How the calculation pipeline shows the results of a plausibility check. The window layer puts its
// dialogs here; without them, messages go to a message box and the check's own answer decides.
#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "framework/PlauCtrlV2.h"

class IPlausibilityUi {
 public:
  // The modal dialog with the messages of a failed check.
  virtual void ShowMessages(const CStringArray& messages) = 0;
  // The list dialog: IDOK after the user was moved to the chosen item's field, IDCANCEL when cancelled,
  // 3 for "Berechnung starten".
  virtual int ShowList(CPlauCtrlV2& list) = 0;

 protected:
  ~IPlausibilityUi() = default;
};

// The dialogs in use (null: the message-box fallback).
void SetPlausibilityUi(IPlausibilityUi* ui);
IPlausibilityUi* GetPlausibilityUi();
// Shows through the registered dialogs or the fallback.
void ShowPlausibilityMessages(const CStringArray& messages);
int ShowPlausibilityList(CPlauCtrlV2& list);
