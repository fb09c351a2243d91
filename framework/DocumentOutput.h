// The printable output of a document part: calculated with the formula colour, then exported as RTF.
#pragma once

#include "platform/mfc/CString.h"

class CQuvoSubData;

// Calculates the document part and writes its printable RTF to path (its start page, the version text in
// the header); FALSE when nothing was written.
BOOL PrintDocumentPart(CQuvoSubData& part, LPCTSTR path, LPCTSTR version = "");
