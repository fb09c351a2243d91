/*
 * Calculates the part in the formula colour, then exports its RTF from its start page.
 */
#include "framework/DocumentOutput.h"

#include "document/DocumentExport.h"
#include "document/FormulaEvaluation.h"
#include "document/QuvoSubData.h"

BOOL PrintDocumentPart(CQuvoSubData& part, LPCTSTR path, LPCTSTR version) {
  CalculateSubDocument(part.m_rtfText, kFormulaColor, part);
  return ExportDocumentRtf(path, part.m_iPage, version, part.m_rtfText);
}
