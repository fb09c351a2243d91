// Control ids of the editor's search, replace, input-value and formula-overview dialogs and of the table and
// database-import dialogs (finddialogs.rc; the dialog ids are in EditorIds.h).
#pragma once

// Search and replace
#define IDC_QUVO_SEARCH_TEXT 11557
#define IDC_QUVO_SEARCH_CASE 11558
#define IDC_QUVO_SEARCH_WORD 11559
#define IDC_QUVO_SEARCH_UP 11560
#define IDC_QUVO_SEARCH_DOWN 11561
#define IDC_QUVO_SEARCH_WHOLE 11562
#define IDC_QUVO_REPLACE_TEXT 11563
#define IDC_QUVO_REPLACE_ASK 11564
#define IDC_QUVO_REPLACE_ALL 11565

// Input values and formula overview
#define IDC_QUVO_INPUTVAL_GRID 11622
#define IDC_QUVO_FORMULA_GRID 11556

// Table dialog
#define IDC_QUVO_GRID_WIDTH_LABEL 1016
#define IDC_QUVO_GRID_WIDTH 1017
#define IDC_QUVO_GRID_MODE 1018
#define IDC_QUVO_GRID_APPLY_WIDTH 1019
#define IDC_QUVO_GRID_APPLY_COUNTS 1021
#define IDC_QUVO_GRID_HELP 1022
#define IDC_QUVO_GRID_PLOT 11522
#define IDC_QUVO_GRID_COLUMNS 11549
#define IDC_QUVO_GRID_ROWS 11550
#define IDC_QUVO_GRID_SAVE 11555
#define IDC_QUVO_GRID_LOAD 11556

// Database import dialog
#define IDC_QUVO_MAT_TREE 11561
#define IDC_QUVO_MAT_GRID 11562
