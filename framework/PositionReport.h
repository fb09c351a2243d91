// What a calculated position shows, for a host that reports on the positions it calculates: the formulas
// of its calculation document with their error marks and unmet checks, the imported values that were not
// refreshed from their sources, and the export values its calculation dropped because nothing defines
// their names.
#pragma once

#include <optional>
#include <vector>

#include "document/FormulaEvaluation.h"
#include "platform/mfc/CString.h"
#include "platform/qxdom/qxdom.h"
#include "platform/win/windef.h"
#include "platform/win/winplat_files.h"

class CPositionReport {
 public:
  // Notes the export values of the position before its calculation.
  void Begin(HQXDOC doc);
  // Reads the calculated position. Its imported values are refreshed from their sources, which are looked
  // up in the current directory as the calculation looked them up: an imported value is stale when its
  // source or the value is missing, or when its source was never calculated (its values are placeholders).
  // `counted`: what the calculation that wrote the document text counted in it (CalculationOutput); without
  // it the text is read and counted here.
  void Finish(HQXDOC doc, const std::optional<FormulaSummary>& counted = std::nullopt);

  // Whether anything of the above needs the user's attention.
  BOOL HasProblems() const;

  FormulaSummary m_formulas;
  CStringArray m_staleImports;    // variable paths of the imported values not refreshed
  // The source positions of those that are there but cannot be read for their size (over the limit of a
  // position file, or reading longer than their size says), each once, by full path.
  std::vector<winplat::UnreadFile> m_unreadSources;
  CStringArray m_droppedExports;  // variable names of the export values the calculation dropped

 private:
  CStringArray m_exportsBefore;
};
