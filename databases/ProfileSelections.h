// Stored material and profile selections inside other modules' position files.
#pragma once

#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"

void WriteMaterialSelection(HQXELEM parent, LPCTSTR key, LPCTSTR kategorie, LPCTSTR gruppe, LPCTSTR spez,
                            int normId, LPCTSTR normName);
// Outputs may be null; they stay unchanged when the key element is missing.
void ReadMaterialSelection(HQXELEM parent, LPCTSTR key, CString* kategorie, CString* gruppe, CString* spez,
                           CString* din, BOOL offerTransfer);
void WriteProfileSelection(HQXELEM element, LPCTSTR key, LPCTSTR series, LPCTSTR profile);
// Inserts the stored names in front of the outputs' content.
void ReadProfileSelection(HQXELEM element, LPCTSTR key, CString& series, CString& profile);
