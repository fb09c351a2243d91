// Showing a position's printable output: the viewer program, or a conversion to PDF or DOCX, as the user's
// settings choose; printing a file through the shell; the preview of an output in a rich-edit control.
#pragma once

#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

class CWnd;

// Opens the RTF file as the settings "formatOutput" (0 viewer, 1 PDF, 2 DOCX, else nothing) and "bPDF_Open"
// say; files whose path contains "gesamtdokument" (any case) always go to the viewer.
void OpenOutputDocument(LPCTSTR path);
// Converts the RTF file to PDF beside it with "TevoPdf.exe", waiting for the end; with openPdf the PDF file
// (the path with its last four characters replaced by ".pdf") is opened through the shell afterwards.
void ConvertRtfToPdf(LPCTSTR path, BOOL openPdf);
// Starts "TevoDocx.exe" on the RTF file; without waiting unless wait is set (as a batch run needs the file).
void ConvertRtfToDocx(LPCTSTR path, BOOL wait = FALSE);
// A batch run's conversions: every RTF file to PDF (docx: DOCX) beside it, the files of one folder in one run
// of the converter ("TevoPdf.exe", "TevoDocx.exe" with the files one after another), waiting for the end.
// Nothing is shown: reasons gets, for each file, why its converted file was not written (empty when it was), in
// English as the host says it.
void ConvertRtfFiles(const CStringArray& paths, BOOL docx, CStringArray& reasons);
// Asks the shell to print the file.
void PrintDocument(LPCTSTR path);
// Streams the RTF file into the rich-edit control as its whole text, redraws it and puts the caret at the
// start; FALSE (the control unchanged) when the file cannot be read or the window is no rich-edit control.
BOOL LoadOutputPreview(CWnd* richEdit, LPCTSTR path);
