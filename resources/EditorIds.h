// Ids of the editor's resources: its dialogs, toolbars, accelerators, bitmaps and commands. Command ids double
// as the string-table ids of their tooltip texts.
#pragma once

// Dialogs
#define IDD_QUVO_SUBDLG 11623        // the editor (no caption)
#define IDD_QUVO_VBS 104             // "Visual Basic Scripting"
#define IDD_QUVO_SCRIPT_EDIT 105     // "Skript bearbeiten", the script host's editor
#define IDD_QUVO_SYMBOL 11513        // special characters (modeless)
#define IDD_QUVO_SEARCH 11510        // "Suchen"
#define IDD_QUVO_REPLACE 11511       // "Ersetzen"
#define IDD_QUVO_INPUTVAL 11622      // "Eingabeparameter"
#define IDD_QUVO_SETTINGS 103        // "QX-Quvo Einstellungen"
#define IDD_QUVO_GRID 11503          // "Tabelle"
#define IDD_QUVO_FORMULA 11505       // "Übersicht Formeln"
#define IDD_QUVO_MAT 11512           // "Datenbank Import"

// Toolbars (each with a bitmap strip of the same id), accelerators, bitmaps
#define IDR_QUVO_TOOLBAR1 11506
#define IDR_QUVO_TOOLBAR2 11508
#define IDR_QUVO_ACCEL 11511
#define IDB_QUVO_BUTTON1000 102

// Editor controls
#define IDC_QUVO_BUTTON1000 1000
#define IDC_QUVO_RICHEDIT 4677

// Editor commands: first toolbar
#define ID_QUVO_CUT 11529
#define ID_QUVO_COPY 11535
#define ID_QUVO_PASTE 11536
#define ID_QUVO_UNDO 11537
#define ID_QUVO_REDO 11538
#define ID_QUVO_SEARCH 11539
#define ID_QUVO_REPLACE 11540
#define ID_QUVO_NEW_TABLE 11541
#define ID_QUVO_CHANGE_TABLE 11542
#define ID_QUVO_SETTINGS 40011
#define ID_QUVO_OVERVIEW 11545
#define ID_QUVO_CALCULATE 11544
#define ID_QUVO_FORMULA 11525
#define ID_QUVO_BOLD 11503
#define ID_QUVO_ITALIC 11504
#define ID_QUVO_UNDERLINE 11505
#define ID_QUVO_SUBSCRIPT 11526
#define ID_QUVO_SUPERSCRIPT 11527
#define ID_QUVO_SYMBOLFONT 40049
#define ID_QUVO_INSERT_MENU 40050
#define ID_QUVO_HELP 40033

// Editor commands: second toolbar
#define IDC_QUVO_STYLE_COMBO 11522
#define IDC_QUVO_HEIGHT_COMBO 11524
#define ID_QUVO_ALIGN_LEFT 11506
#define ID_QUVO_ALIGN_CENTER 11507
#define ID_QUVO_ALIGN_RIGHT 11509
#define ID_QUVO_ALIGN_JUSTIFY 11528
#define ID_QUVO_LINE_SPACING 11530
#define ID_QUVO_NUMBERING 11531
#define ID_QUVO_BULLETS 11532
#define ID_QUVO_INDENT 11533
#define ID_QUVO_OUTDENT 11534
#define IDC_QUVO_ZOOM_COMBO 11546
#define ID_QUVO_SCRIPT 40003
#define ID_QUVO_TAKEOVER 11547
#define ID_QUVO_CALC_OPEN_OUTPUT 40044

// Editor commands reached by keys only
#define ID_QUVO_PAGE_BREAK 40001
#define ID_QUVO_MAIN_COMMAND 40032   // sent to the application's main window by button 1000
#define ID_QUVO_FORMULA_KEY 40034    // F9
#define ID_QUVO_SEARCH_AGAIN 40035   // F3
#define ID_QUVO_STYLE_0 40036        // Alt+0 .. Alt+5: 40036 .. 40041
#define ID_QUVO_STYLE_5 40041
#define ID_QUVO_REPLACE_AGAIN 40042  // Alt+F3
#define ID_QUVO_DATABASE_TABLE 40043 // Alt+M
#define ID_QUVO_STYLE_6 40045        // Alt+6 .. Alt+9: 40045 .. 40048
#define ID_QUVO_STYLE_9 40048
#define ID_QUVO_SHOW_SYMBOLS 40051   // Alt+S
#define ID_QUVO_WRITE_CALCULATE 40052 // Shift+F5

