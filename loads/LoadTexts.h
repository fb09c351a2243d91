// User texts of the loads: translated for the application "Orvan Eingabe", module "tragon_i_common".
#pragma once

#include "platform/mfc/CString.h"

// Sections of the translation.
inline constexpr const char* kSectionLK = "LKDlg";
inline constexpr const char* kSectionLU = "LUDlg";
inline constexpr const char* kSectionLoad = "Load";

CString TranslateLoadText(LPCTSTR section, LPCTSTR text);
// Shows a message box with an OK button.
void ShowLoadMessage(const CString& text);
