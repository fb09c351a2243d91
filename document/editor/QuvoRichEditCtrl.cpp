// The document control: the work after every stream-in and the marking commands.
#include "document/editor/QuvoRichEditCtrl.h"

#include "document/FormulaRewrite.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/vanq/vanq.h"

IMPLEMENT_DYNAMIC(CQuvoRichEditCtrl, COleRichEditCtrl)

namespace {

constexpr unsigned char kDiameterSign = 198;  // in the font "Symbol"

CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "RichEditCtrl", text); }

}  // namespace

CQuvoRichEditCtrl::CQuvoRichEditCtrl() : m_formulaColor(RGB(7, 13, 255)) { InitFormulaTables(); }

void CQuvoRichEditCtrl::OnTextInserted() {
  // The loops rely on each successful FindText leaving the placeholder selected; ReplaceSel
  // consumes it, so each loop ends when none is left. The font is set on the selection first, so
  // the inserted sign takes it.
  while (FindText("$SYMBOL_D$", FALSE, FALSE, 1, TRUE)) {
    SetFontName("Symbol");
    CString sign;
    sign.Format("%c", kDiameterSign);
    ReplaceSel(sign);
  }
  while (FindText("$FC2$", FALSE, FALSE, 1, TRUE)) {
    long p = 0, pEnd = 0;
    // p is where the removed "$FC2$" stood; once "$FC0$" is removed, q is where that one stood, so
    // p..q spans exactly the enclosed text.
    GetSel(p, pEnd);
    ReplaceSel("");
    if (!FindText("$FC0$", FALSE, FALSE, 1, TRUE)) continue;  // the marker alone goes
    long q = 0, qEnd = 0;
    GetSel(q, qEnd);
    ReplaceSel("");
    SetSel(p, q);
    SetTextColor(m_formulaColor);
    SetFocus();
    // Collapsing the selection at q leaves the caret behind the run, where the next search starts.
    SetSel(q, q);
  }
  while (FindText("$R$", FALSE, FALSE, 1, TRUE)) {
    ReplaceSel("");
    SetAlignment(PFA_RIGHT);
  }
  CString text;
  GetWindowText(text);
  // Collected from the whole window text, after every placeholder has gone.
  CollectHiddenCommands(text);
}

void CQuvoRichEditCtrl::CollectHiddenCommands(const CString& text) { ::CollectHiddenCommands(text, m_hiddenCommands); }

// e.g. name X with arguments a and b gives the entry X|a|b.
void CQuvoRichEditCtrl::AddHiddenCommand(LPCTSTR name, const CStringArray& arguments) {
  CString entry(name);
  for (INT_PTR i = 0; i < arguments.GetSize(); ++i) {
    entry += '|';
    entry += arguments[i];
  }
  m_hiddenCommands.Add(entry);
}

void CQuvoRichEditCtrl::MarkSelection(LPCTSTR before, LPCTSTR after, LPCTSTR emptyMessage, bool outsideFormulas) {
  long s = 0, e = 0;
  if (!GetSel(s, e)) {
    AfxMessageBox(Translate(emptyMessage), MB_OK);
    return;
  }
  if (!outsideFormulas) {
    SetSel(e, e);
    ReplaceSel(after);
    SetSel(s, s);
    ReplaceSel(before);
    SetSel(s, e + static_cast<long>(CString(before).GetLength() + CString(after).GetLength()));
    return;
  }
  // A start inside a formula moves to the formula's start, an end inside one behind it.
  if (IsFormulaCharacter(s - 1) && IsFormulaCharacter(s))
    while (IsFormulaCharacter(s - 1)) --s;
  SetSel(e, e);
  // CaretOutsideFormula may move the insertion point past a formula, so the end is read back from
  // the selection instead of being computed.
  InsertOutsideFormula(after);
  long end = 0, ignored = 0;
  GetSel(ignored, end);
  SetSel(s, s);
  InsertOutsideFormula(before);
  // The end read after the first insertion shifts by the start marker's length once that marker
  // goes in at s.
  SetSel(s, end + static_cast<long>(CString(before).GetLength()));
}

void CQuvoRichEditCtrl::HideSelectionInOutput() {
  MarkSelection("/*", "*/", "Bitte markieren Sie zunächst den zu verbergenden Text", false);
}

void CQuvoRichEditCtrl::MarkSumRange() {
  MarkSelection("/*S+*/", "/*S-*/", "Bitte markieren Sie zunächst den Bereich, der aufsummiert werden soll", true);
}

void CQuvoRichEditCtrl::SetFormulaMark(BOOL on) {
  if (on)
    SetTextColor(m_formulaColor);
  else
    SetAutoTextColor();
  SetFocus();
}

bool CQuvoRichEditCtrl::IsFormulaCharacter(long pos) {
  if (pos < 0) return false;
  CString character;
  if (GetTextRange(static_cast<int>(pos), static_cast<int>(pos) + 1, character) != 1) return false;
  if (static_cast<unsigned char>(character[0]) < 0x20 && character[0] != '\t') return false;
  // The test changes the selection; its callers set their own selection again afterwards.
  SetSel(pos, pos + 1);
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof cf;
  const DWORD mask = GetSelectionCharFormat(cf);
  // Only an explicit colour equal to the formula colour counts; the automatic colour never does,
  // even where it renders the same.
  return (mask & CFM_COLOR) != 0 && (cf.dwEffects & CFE_AUTOCOLOR) == 0 && cf.crTextColor == m_formulaColor;
}

long CQuvoRichEditCtrl::CaretOutsideFormula() {
  long start = 0, end = 0;
  GetSel(start, end);
  if (start != end) ReplaceSel("");
  long at = start;
  // Only a caret between two formula characters lies inside a run; a caret at the edge of a run
  // stays where it is.
  if (IsFormulaCharacter(at - 1) && IsFormulaCharacter(at)) {
    while (IsFormulaCharacter(at)) ++at;
  }
  SetSel(at, at);
  return at;
}

void CQuvoRichEditCtrl::InsertOutsideFormula(LPCTSTR text) {
  const long at = CaretOutsideFormula();
  ReplaceSel(text);
  long end = at, ignored = 0;
  GetSel(ignored, end);
  SetSel(at, end);
  // The inserted text is recoloured, so it does not take on the formula colour of a neighbouring
  // run.
  SetAutoTextColor();
  SetSel(end, end);
}

void CQuvoRichEditCtrl::SelectAfterEquals() {
  long caret = 0, end = 0;
  GetSel(caret, end);
  CString text;
  // -1 reads to the end of the text; equals and lineEnd are offsets from the caret. e.g. caret at
  // 100 and text "a = 5\r..." give the selection 102..105.
  GetTextRange(static_cast<int>(caret), -1, text);
  const int equals = text.Find('=');
  if (equals < 0) return;
  int lineEnd = equals;
  while (lineEnd < text.GetLength() && text[lineEnd] != '\r' && text[lineEnd] != '\n') ++lineEnd;
  SetSel(caret + equals, caret + lineEnd);
}
