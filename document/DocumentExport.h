// The printable output of a calculation document: its body renumbered to the output template's header
// tables, the editor's markers turned into RTF, written through the RTF export library.
#pragma once

#include "document/RtfChunkBuffer.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"
#include "platform/rtfx/rtfx.h"
#include "platform/win/windef.h"

// The printable output's path: the position file's path with the extension of its file name replaced by
// ".rtf". Empty when the file name has no extension or nothing in front of it; nothing is written then.
CString GetDocumentOutputPath(LPCTSTR positionPath);

// Writes the document's printable output next to the position file (GetDocumentOutputPath), numbered from
// startPage, with the version text (none: "V " alone) in the page header. The document's text is not
// changed. FALSE when no output path can be made or the export library fails. *templateNotRead, when given,
// names the output template when it is there but was not read (rtfx::LastTemplateNotRead).
BOOL ExportDocumentRtf(LPCTSTR positionPath, int startPage, LPCTSTR version, const CRtfChunkBuffer& buffer,
                       winplat::UnreadFile* templateNotRead = nullptr);

// Renumbers the buffer's body to the template's header tables (colours, fonts, styles; the document's
// entries that the template lacks get numbers behind the template's) and converts the editor's markers:
// the text before the generator group goes, page-break marks become page breaks, the wavy underline of
// error marks goes, "/*" ... "*/" becomes hidden text, table rows are kept on one page, the final "}" goes.
// merged, when given, receives the tables the body is numbered by: the template's as the export library
// writes them, extended by the document's. An unreadable template leaves the body's numbers and gives the
// document's own tables. The buffer holds one block afterwards. FALSE when the template could not be read.
BOOL MergeTemplateTables(LPCTSTR templatePath, CRtfChunkBuffer& buffer, rtfx::HeaderTables* merged = nullptr);

// Copies block 0 of the buffer with the number behind every occurrence of the control word (followed by one
// to three digits, not escaped, outside skipStart..skipEnd when neither is -1) that equals an old number
// replaced by the new number at the same position (the last such position). The buffer holds the copy as
// one block.
void RenumberControlWords(CRtfChunkBuffer& buffer, const CArray<int, int>& oldNumbers,
                          const CArray<int, int>& newNumbers, LPCTSTR word, int skipStart, int skipEnd);
