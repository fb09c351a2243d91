// Control ids of the editor's script, script editor, special-character and settings dialogs (the dialogs' own ids are in
// EditorIds.h).
#pragma once

// Script dialog (104)
#define IDC_VBS_ORVAN_FILE 1009      // the maker's macro file (read-only)
#define IDC_VBS_USER_FILE 1010       // the user's macro file
#define IDC_VBS_EDIT_ORVAN 1011
#define IDC_VBS_EDIT_USER 1012
#define IDC_VBS_EDIT_SCRIPT 1013     // the document's own script
#define IDC_VBS_CHOOSE_USER 1014     // "..."
#define IDC_VBS_HELP 1015
#define IDC_VBS_SCRIPT_HELP 1016

// Script editor (105)
#define IDC_SCRIPT_EDIT_ERROR 1001   // the error and its position, hidden when there is none
#define IDC_SCRIPT_EDIT_TEXT 1002    // the script

// Special-character dialog (11513); its glyph buttons are 11570 .. 11714
#define IDC_SYMBOL_EXTRA_HEIGHT 1001 // points added to the glyph's height
#define IDC_SYMBOL_SPIN 1003

// Settings dialog (103)
#define IDC_SETTINGS_GEN_ERRORS 1007
#define IDC_SETTINGS_OVERWRITTEN 1008
#define IDC_SETTINGS_UNKNOWN_VAR 1009
#define IDC_SETTINGS_LT_CMD 1023
#define IDC_SETTINGS_LT_HIDE 1024
#define IDC_SETTINGS_START_PAGE 1025
