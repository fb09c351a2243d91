// Names and places of the pictures the position data exports for its output document.
#pragma once

#include "platform/mfc/CString.h"

// The picture's file name for an output path: the output file's name up to its first dot, then the suffix
// ("c:\proj\pos1.rtf", "2D.emf" gives "pos12D.emf"). Paths split at '\' and '/'. Empty when the path names
// no file.
CString GraphExportName(const CString& rtfPath, LPCTSTR suffix);
// The folder of the output path with its final separator ("c:\proj\"); empty when the path has none.
CString GraphExportFolder(const CString& rtfPath);
