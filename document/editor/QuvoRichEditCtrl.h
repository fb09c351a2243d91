// The document control of the editor: the rich-edit control with the formula engine's work after every
// stream-in (placeholders, formula runs, right-aligned paragraphs, hidden commands) and the marking commands
// whose markers the engine and the printed output read.
#pragma once

#include "document/FormulaRecord.h"
#include "document/RtfTables.h"
#include "document/editor/OleRichEditCtrl.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

class CQuvoRichEditCtrl : public COleRichEditCtrl {
  DECLARE_DYNAMIC(CQuvoRichEditCtrl)

 public:
  using CFormula = ::CFormula;
  using CRtfTableMap = ::CRtfTableMap;
  using CRtfColorTable = ::CRtfColorTable;
  using CRtfFontTable = ::CRtfFontTable;
  using CRtfStyleTable = ::CRtfStyleTable;

  // The formula colour RGB(7, 13, 255); the formula engine's tables are filled.
  CQuvoRichEditCtrl();
  ~CQuvoRichEditCtrl() override = default;

  // After every stream-in, searching forward from the start of what came in: each "$SYMBOL_D$" becomes
  // the diameter sign (code 198 in the font "Symbol"); the text between "$FC2$" and the next "$FC0$" gets
  // the formula colour and the markers go (a "$FC2$" without "$FC0$" behind it just goes); each "$R$" goes
  // and right-aligns its paragraph; then the hidden commands of the whole text are collected.
  void OnTextInserted() override;

  // The hidden commands "$C_" name "(" quoted arguments ")" of the text: name, then "|" and each argument.
  void CollectHiddenCommands(const CString& text);
  void AddHiddenCommand(LPCTSTR name, const CStringArray& arguments);
  const CStringArray& GetHiddenCommands() const { return m_hiddenCommands; }

  // Marks the selection as hidden in the printed output ("/*" ... "*/") or as a summation range
  // ("/*S+*/" ... "/*S-*/"), markers included in the selection afterwards; an empty selection is refused
  // with a message. The summation markers stand outside the formulas, in the text colour (in a formula's run
  // they would become part of it): a range that begins or ends inside a formula takes the whole formula.
  void HideSelectionInOutput();
  void MarkSumRange();
  // The selection's colour becomes the formula colour, or the automatic colour when off.
  void SetFormulaMark(BOOL on);
  // Selects from the first "=" behind the caret to the end of its paragraph; nothing without one.
  void SelectAfterEquals();

  COLORREF GetFormulaColor() const { return m_formulaColor; }

  // Makes room for something that is no formula (a page break, a marker, a table): the selection goes, and a
  // caret inside a formula run moves behind the run, so that the formula stays whole. Returns the caret.
  long CaretOutsideFormula();
  // Puts a text that is no formula in place of the selection (see CaretOutsideFormula), in the text colour;
  // the caret stands behind it.
  void InsertOutsideFormula(LPCTSTR text);

 private:
  // Whether the character at pos is one of a formula run: in the formula colour and no paragraph or cell end.
  bool IsFormulaCharacter(long pos);
  // Puts markers around the selection (outside the formulas when asked); the selection with the markers is
  // selected afterwards.
  void MarkSelection(LPCTSTR before, LPCTSTR after, LPCTSTR emptyMessage, bool outsideFormulas);

  CStringArray m_hiddenCommands;
  COLORREF m_formulaColor;
};
