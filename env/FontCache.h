// Derived fonts (bold, italic, double height, normal weight) kept for the process's lifetime, so that a
// control's font never dies while the control shows it.
#pragma once

#include "platform/mfc/AfxWin.h"

// The cached font of the key "%s-%d-%d-%d-%d" (face, italic, underline, height, weight), created on the first
// request; it stays in the cache even when its creation failed (then it has no handle).
CFont* GetDerivedFont(LPCTSTR faceName, BOOL italic, BOOL underline, int height, int weight);
// Give the control the derived font of its own font, redrawing it; a control without a font of its own is left
// unchanged.
void SetCtrlFontBold(CWnd* control);
void SetCtrlFontDoubleHeight(CWnd* control);
void SetCtrlFontItalic(CWnd* control);
void SetCtrlFontNormal(CWnd* control);
// Number of fonts in the cache, and deleting them all (at unload).
int GetDerivedFontCount();
void DeleteDerivedFonts();
