// Ids of the plausibility dialogs (both run on template 518).
#pragma once

#define IDD_PLAUSIBILITY 518
#define IDC_PLAU_TREE 10098            // the messages as a tree of their backslash levels
#define IDC_PLAU_JUMP 11116            // "Zum Eingabefeld springen", the default button
#define IDC_PLAU_ERRORS 11117          // count of errors
#define IDC_PLAU_WARNINGS 11118        // count of warnings
#define IDC_PLAU_ERRORS_LABEL 11119
#define IDC_PLAU_WARNINGS_LABEL 11120
#define IDC_PLAU_MESSAGES_LABEL 11137  // "Meldung(en)" above the tree
#define IDC_PLAU_CALCULATE 3           // "Berechnung starten"
