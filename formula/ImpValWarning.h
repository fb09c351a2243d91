// The question the variable definitions put when imported values could not be refreshed from their sources:
// which of them to drop. The window layer answers it with the dialog (resource 562); without one registered
// nothing is dropped.
#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

// Shows the failed imports to the user and lets the user drop some; the window layer implements it with
// the dialog (resource 562). Returns IDOK when the (possibly emptied) lines are to be applied.
class IImpValWarningPrompt {
 public:
  virtual ~IImpValWarningPrompt() = default;
  virtual INT_PTR ShowImpValWarning(CStringArray& lines) = 0;
};
