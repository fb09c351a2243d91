// Reading a calculation document's RTF without an RTF parser: the colour table, the plain text of a
// fragment (letters in the Symbol font and Greek letters written as "\uN" become Greek letter names) and
// the scan that cuts the runs of the formula colour into formula records.
#pragma once

#include <functional>

#include "document/FormulaRecord.h"
#include "document/RtfChunkBuffer.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/win/windef.h"

// The colour table of block 0 as COLORREF values (red in the low byte), in table order.
void ReadRtfColorTable(const CRtfChunkBuffer& buffer, CArray<COLORREF, COLORREF>& colors);

// The position of the colour in the colour table (the last equal entry wins); 1 when it is absent.
int FindColorIndex(const CRtfChunkBuffer& buffer, COLORREF color);

// The plain text of an RTF fragment that starts at `offset` of the document. With a non-empty list of the
// document's Symbol-font switches (negative offset: a Symbol run starts there; positive: it ends) and a
// fragment shorter than 10000 characters, letters inside a Symbol run become Greek letter names. Control
// words and bracketed parts are dropped, a "\cell " leaves one blank, "/*" and "*/" are removed. A character
// written as "\uN" with its fallback reads as the Greek letter name of the Symbol font's letter that shows
// it (a Greek letter in any font, the font's own characters in a Symbol run), else as itself where code page
// 1252 has it, else as "_" (see CFormula::heldOut).
void RtfToPlainText(CString& text, const CString& fragment, int offset, const CArray<int, int>* switches);

// The fragment with every character of a control word and of a bracketed part replaced by a blank.
void BlankRtfControls(CString& text, const CString& rtf);

// Cuts the runs of the formula colour in block 0 into formula records of kind 0, in text order (the list
// is emptied first). No record when the colour is not in the colour table.
void ScanFormulas(const CRtfChunkBuffer& buffer, CFormulaList& list, COLORREF color);

// The same records handed to `take` one at a time, in text order, without a list: the record handed is the
// scan's own, filled again for the next piece (the receiver may change it, and keeps nothing of it). The
// scan ends early when `take` returns false.
void ScanFormulas(const CRtfChunkBuffer& buffer, COLORREF color, const std::function<bool(CFormula&)>& take);

// Names every font of the font table whose name (without "_", ignoring case) is not "symbol"
// "gill sans MT"; the buffer holds the text as one block afterwards. Nothing unless it holds one block.
void ReplaceDocumentFonts(CRtfChunkBuffer& buffer);
