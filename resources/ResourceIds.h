// Ids of the dialogs, controls and strings of the suite's resource script (suite.rc). The script is built
// together with these definitions, so code and layouts share one set of numbers.
#pragma once

// Progress dialog
#define IDD_PROGRESS 504
#define IDS_PROGRESS_CAPTION 505
#define IDC_PROGRESS_BAR 11000
#define IDC_PROGRESS_PERCENT 11001
#define IDC_PROGRESS_STATUS 11002
#define IDS_CALC_DOCUMENT 40051

// Information box
#define IDD_SHORTINFO 508
#define IDC_SHORTINFO_TEXT 13368

// Imported-value warning
#define IDD_IMPVAL_WARNING 562
#define IDC_IMPVAL_TREE 11159
#define IDC_IMPVAL_REMOVE_ALL 11160

// Folder browser
#define IDD_BROWSE_FOLDER 9100
#define IDC_BROWSE_TITLE 9101
#define IDC_BROWSE_TREE 9102
#define IDC_BROWSE_STATUS 9103
