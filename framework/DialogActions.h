// The six actions of the host interface on the module's main dialog ("PreTranslateMessage",
// "CreateInputDlg", "SetData", "GetData", "CreateEmptyDoc", "PosAnnotation"), run after the dispatcher
// checked their parameter count and types. A dialog parameter is this module's main dialog only when its
// object's run-time class is "CQuvoDlg"; any other window skips the action with its fixed result.
#pragma once

#include <vector>

#include "framework/InterfaceProtocol.h"

// The action's result; 0 for an action that is not one of the six.
int RunDialogAction(const CString& action, const std::vector<InterfaceParam>& params);

// The protocol's answer to a parameter that names no object of its type: "Type mismatch!", then 0.
int RefuseParameter();
