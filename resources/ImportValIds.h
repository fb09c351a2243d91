// Ids of the value-import dialogs: the value transfer (522) and the single-value import (536), with the
// pictures of their buttons and tree items.
#pragma once

#define IDD_IMPORTVAL 522
#define IDD_SIMPLE_IMPORTVAL 536

#define IDC_IMPORTVAL_POSITIONS 11076   // list of the project's positions
#define IDC_IMPORTVAL_TREE 11077        // exports of the selected position
#define IDC_IMPORTVAL_GRID 11079        // values taken over (dialog 522)
#define IDC_IMPORTVAL_ADD 11080
#define IDC_IMPORTVAL_REMOVE 11081
#define IDC_IMPORTVAL_REMOVE_ALL 11082

#define IDB_IMPORTVAL_REMOVE_ALL 146
#define IDB_IMPORTVAL_REMOVE 166
#define IDB_IMPORTVAL_ADD 167
#define IDI_IMPORTVAL_VALUE 173         // image of a value in the exports tree
