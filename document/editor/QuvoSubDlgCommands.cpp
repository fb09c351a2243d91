// The editor's commands: character and paragraph format, editing, the dialogs, and the line-spacing,
// numbering and context menus.
#include "document/editor/QuvoSubDlg.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "document/editor/HelpFiles.h"
#include "document/editor/QuvoDlgReplace.h"
#include "document/editor/QuvoDlgSearch.h"
#include "document/editor/QuvoDlgSettings.h"
#include "document/editor/QuvoDlgVBS.h"
#include "env/MenuCreator.h"
#include "formula/OrvanParser.h"
#include "platform/mfc/AfxMsgBox.h"
#include "resources/EditorIds.h"

namespace {

// One indent step and the numbering and bullet tabs, twips.
constexpr int kIndentStep = 567;
// Stored as the numbering's tab and as the hanging offset of numbered paragraphs. At 1440 twips
// per inch this is about one centimetre, so each indent step and each numbering tab is about 1 cm
// wide.
constexpr WORD kNumberingTab = 567;
constexpr WORD kBulletTab = 227;

// Context-menu ids.
enum ContextId : UINT {
  // TrackMenu's result is compared against these ids in OnContextCommand, and id 0 goes to
  // separators, so no command may use 0.
  CM_COPY = 100,
  CM_PASTE = 101,
  CM_CUT = 102,
  CM_SAVE_BLOCK = 103,
  CM_DELETE = 104,
  CM_DELETE_ALL = 105,
  CM_HIDE_IN_OUTPUT = 106,
  CM_FORMULA = 107,
  CM_SUM_RANGE = 108,
  // The ranges must not overlap, because OnContextCommand tests them one after another; the style
  // range stays below 210 only while kStyleCount is at most 10.
  CM_STYLE_FIRST = 200,   // 200 .. 209: style 0 .. 9
  CM_HEIGHT_FIRST = 210,  // 210 .. 222: the text heights
  CM_ALIGN_FIRST = 300,   // 300 .. 303: left, centred, right, justified
  CM_BOLD = 304,
  CM_ITALIC = 305,
  CM_UNDERLINE = 306,
  CM_SUPERSCRIPT = 307,
  CM_SUBSCRIPT = 308,
  CM_TABLE_WIDTHS = 309,
  CM_SYMBOLS = 310,
  CM_TABLE = 311,
  CM_DATABASE = 313,
  CM_DOCUMENT_FIRST = 330,  // 330 .. 332: folder 0 .. 2
  CM_TAKEOVER_PROTOCOL = 340,
  CM_PAGE_BREAK = 341,
  CM_SINGLE_VALUE = 400,
  // This range has no upper id of its own; OnContextCommand bounds it by the size of the
  // variable-name array built with the menu.
  CM_VARIABLE_FIRST = 410,  // 410 + i: variable i's short name
};

// This is the bound that ApplyTextHeightEntry and the height range of the context menu check
// against.
constexpr int kHeightCount = static_cast<int>(std::size(CQuvoSubDlg::kTextHeights));

}  // namespace

// ---- Character format ----

// The button's state (flipped by the toolbar before the command) is the new state of the effect.
void CQuvoSubDlg::SetCharEffect(CToolBar& bar, UINT id, DWORD effect, BOOL& mirror) {
  // SetCharEffects takes a mask and the new bits, so passing 0 with the effect as mask clears just
  // that effect and leaves the others.
  mirror = IsButtonPressed(bar, id);
  m_ctrlDoc.SetCharEffects(effect, mirror ? effect : 0);
}

void CQuvoSubDlg::OnBold() { SetCharEffect(m_wndToolBar1, ID_QUVO_BOLD, CFE_BOLD, m_bBold); }
void CQuvoSubDlg::OnItalic() { SetCharEffect(m_wndToolBar1, ID_QUVO_ITALIC, CFE_ITALIC, m_bItalic); }
void CQuvoSubDlg::OnUnderline() { SetCharEffect(m_wndToolBar1, ID_QUVO_UNDERLINE, CFE_UNDERLINE, m_bUnderline); }

// Sub- or superscript on while its button is pressed; off, both go.
void CQuvoSubDlg::SetScript(UINT pressedId, DWORD effect) {
  // CFM_SUBSCRIPT covers both the subscript and the superscript bit, so setting one effect under
  // this mask also clears the other. Passing 0 removes both.
  const BOOL on = IsButtonPressed(m_wndToolBar1, pressedId);
  m_ctrlDoc.SetCharEffects(CFM_SUBSCRIPT, on ? effect : 0);
  m_bSubscript = on && effect == CFE_SUBSCRIPT;
  m_bSuperscript = on && effect == CFE_SUPERSCRIPT;
  // The two effects exclude each other, so the opposite button is released whichever one was used.
  PressButton(m_wndToolBar1, pressedId == ID_QUVO_SUBSCRIPT ? ID_QUVO_SUPERSCRIPT : ID_QUVO_SUBSCRIPT, FALSE);
}

void CQuvoSubDlg::OnSubscript() { SetScript(ID_QUVO_SUBSCRIPT, CFE_SUBSCRIPT); }
void CQuvoSubDlg::OnSuperscript() { SetScript(ID_QUVO_SUPERSCRIPT, CFE_SUPERSCRIPT); }

void CQuvoSubDlg::OnFormulaMark() {
  m_bFormula = IsButtonPressed(m_wndToolBar1, ID_QUVO_FORMULA);
  m_ctrlDoc.SetFormulaMark(m_bFormula);
}

void CQuvoSubDlg::OnFormulaKey() {
  // A key press does not flip the button the way a toolbar click does, so it is flipped here
  // before OnFormulaMark reads it as the new state.
  FlipButton(m_wndToolBar1, ID_QUVO_FORMULA);
  OnFormulaMark();
}

void CQuvoSubDlg::OnSymbolFont() {
  m_bSymbolFont = IsButtonPressed(m_wndToolBar1, ID_QUVO_SYMBOLFONT);
  if (m_bSymbolFont) return m_ctrlDoc.SetFontName("Symbol");
  // Back to the text's own font: the one a caret at the selection's start takes from the text.
  long start = 0, end = 0;
  m_ctrlDoc.GetSel(start, end);
  CHARFORMAT2 text{};
  m_ctrlDoc.GetTextFormatAt(start, text);
  // The face of the text is used only when the format reports one face and it is not a symbol
  // charset; otherwise Arial is used, so turning the button off never leaves Symbol set.
  m_ctrlDoc.SetFontName((text.dwMask & CFM_FACE) && text.bCharSet != SYMBOL_CHARSET ? text.szFaceName : "Arial");
}

// ---- Paragraph format ----

void CQuvoSubDlg::SetAlignmentMirror(int mirror) {
  // The mirror is 0 left, 1 centred, 2 right or 3 justified. SyncToolbarState then re-reads the
  // control, so the buttons show what the control actually took.
  m_nAlign = mirror;
  m_ctrlDoc.SetAlignment(richformat::AlignmentOfMirror(mirror));
  SyncToolbarState();
}

void CQuvoSubDlg::OnAlignLeft() { SetAlignmentMirror(0); }
void CQuvoSubDlg::OnAlignCenter() { SetAlignmentMirror(1); }
void CQuvoSubDlg::OnAlignRight() { SetAlignmentMirror(2); }
void CQuvoSubDlg::OnAlignJustify() { SetAlignmentMirror(3); }

void CQuvoSubDlg::SetStyle(int index) {
  m_nStyle = index;
  // The combo may not exist yet, for example before the toolbar is created, so the format is still
  // applied without it.
  if (m_wndToolBar2.m_comboStyle.GetSafeHwnd() != nullptr) m_wndToolBar2.m_comboStyle.SetCurSel(index);
  m_ctrlDoc.SetHeadingStyle(richformat::HeadingOfStyleIndex(index));
}

void CQuvoSubDlg::OnStyleKey(UINT id) {
  // Style keys come in two id runs: ID_QUVO_STYLE_0 onward gives 0..5, and ID_QUVO_STYLE_6 onward
  // gives 6 and up. For example, ID_QUVO_STYLE_6 + 2 gives style 8. This relies on the first run
  // lying below ID_QUVO_STYLE_6.
  SetStyle(id >= ID_QUVO_STYLE_6 ? static_cast<int>(id - ID_QUVO_STYLE_6) + 6 : static_cast<int>(id - ID_QUVO_STYLE_0));
}

void CQuvoSubDlg::OnStyleChange() {
  const int index = m_wndToolBar2.m_comboStyle.GetCurSel();
  // GetCurSel gives a negative value when nothing is chosen, for example while text is typed, and
  // then the style stays.
  if (index >= 0) SetStyle(index);
}

void CQuvoSubDlg::ApplyTextHeightEntry(int index) {
  if (index < 0 || index >= kHeightCount) return;
  // The list holds points, and the control takes twips, so 12 becomes 240.
  m_ctrlDoc.SetTextHeight(kTextHeights[index] * 20);
}

void CQuvoSubDlg::OnHeightChange() { ApplyTextHeightEntry(m_wndToolBar2.m_comboHeight.GetCurSel()); }

void CQuvoSubDlg::OnZoomChange() { ApplyZoom(); }

void CQuvoSubDlg::OnLineSpacing() {
  static const char* const kEntries[] = {"1 - facher Zeilenabstand", "1.5 - facher Zeilenabstand",
                                         "2 - facher Zeilenabstand"};
  CMenuCreator menu;
  // Menu ids run 1..3 for spacing indexes 0..2. A spacing that SyncToolbarState could not map
  // (255) ticks no entry.
  for (UINT k = 1; k <= 3; ++k) menu.AddEntry(Translate(kEntries[k - 1]), k, FALSE, m_nLineSpacing == k - 1);
  CPoint cursor;
  ::GetCursorPos(&cursor);
  const UINT k = menu.TrackMenu(cursor.x, cursor.y, this);
  // A cancelled menu, or any result outside 1..3, leaves the spacing unchanged.
  if (k < 1 || k > 3) return;
  m_nLineSpacing = static_cast<BYTE>(k - 1);
  m_ctrlDoc.SetLineSpacing(static_cast<BYTE>(k - 1));
}

// Numbering kind 0 (none) or 1..6 starting at 1, number and period, with its tab; the paragraphs hang by
// the tab unless the numbering goes.
void CQuvoSubDlg::ApplyNumbering(int kind, WORD tab) {
  m_nNumbering = kind;
  // wNumbering values 2..6 are the numbered kinds listed in the menu, and 1 is bullets. The tab is
  // both the numbering tab and the hanging offset on the next line.
  m_ctrlDoc.SetNumbering(static_cast<WORD>(kind), PFNS_PERIOD, tab);
  // The left indent is reset to 0 in both cases, so numbering also drops any indent set before.
  m_ctrlDoc.SetIndents(0, kind != 0 ? tab : 0);
  SyncToolbarState();
}

void CQuvoSubDlg::OnNumbering() {
  static const char* const kEntries[] = {"Keine Numerierung",    "(1, 2, 3, 4, ...)",   "(a, b, c, d, ...)",
                                         "(A, B, C, D, ...)",    "(i, ii, iii, iv, ...)", "(I, II, III, IV, ...)"};
  CMenuCreator menu;
  for (UINT k = 1; k <= 6; ++k) {
    // The "none" entry is also ticked for bullets (1), since bullets are not one of this menu's
    // numberings.
    const BOOL ticked = k == 1 ? m_nNumbering < 2 : m_nNumbering == static_cast<int>(k);
    menu.AddEntry(Translate(kEntries[k - 1]), k, FALSE, ticked);
  }
  CPoint cursor;
  ::GetCursorPos(&cursor);
  const UINT k = menu.TrackMenu(cursor.x, cursor.y, this);
  if (k < 1 || k > 6) return;
  // Entry 1 maps to kind 0 and entries 2..6 map to kinds 2..6 unchanged, so entry 3, "(a, b, c,
  // ...)", sets wNumbering 3.
  ApplyNumbering(k == 1 ? 0 : static_cast<int>(k), kNumberingTab);
}

// This toggles bullets: from 1 it goes to 0, and from none or any numbering it goes to bullets
// with the narrower bullet tab.
void CQuvoSubDlg::OnBullets() { ApplyNumbering(m_nNumbering == 1 ? 0 : 1, kBulletTab); }

void CQuvoSubDlg::OnIndent() {
  SyncDocument(TRUE);
  // This adds to the indent that SyncToolbarState last read, not to a fresh read of the control;
  // for example, 567 becomes 1134. The offset is kept so a hanging numbering stays hanging.
  m_nLeftIndent += kIndentStep;
  m_ctrlDoc.SetIndents(m_nLeftIndent, m_nOffset);
}

void CQuvoSubDlg::OnOutdent() {
  SyncDocument(TRUE);
  // The indent is clamped at zero, so 300 becomes 0 rather than -267.
  m_nLeftIndent = std::max(0, m_nLeftIndent - kIndentStep);
  // A negative hanging offset, which pulls the first line left, is raised to 0 here.
  m_nOffset = std::max(0, m_nOffset);
  m_ctrlDoc.SetIndents(m_nLeftIndent, m_nOffset);
}

// ---- Editing ----

void CQuvoSubDlg::OnCut() { m_ctrlDoc.Cut(); }
void CQuvoSubDlg::OnCopy() { m_ctrlDoc.Copy(); }
void CQuvoSubDlg::OnPaste() { m_ctrlDoc.Paste(); }
void CQuvoSubDlg::OnUndo() { m_ctrlDoc.Undo(); }
void CQuvoSubDlg::OnRedo() { m_ctrlDoc.Redo(); }

// The marker text is translated before it is inserted, and InsertOutsideFormula places it so that
// it does not land inside a formula.
void CQuvoSubDlg::InsertPageBreak() { m_ctrlDoc.InsertOutsideFormula(Translate("[Seitenumbruch]")); }
void CQuvoSubDlg::OnPageBreak() { InsertPageBreak(); }

// Created at the first request; a window its Cancel destroyed is made again.
void CQuvoSubDlg::ShowSymbolDialog() {
  // The dialog is created again when it was never created or when its window is gone.
  if (!m_bSymbolDlgCreated || m_dlgSymbol.GetSafeHwnd() == nullptr) {
    m_dlgSymbol.m_pEditor = this;
    // A failed Create leaves the flag FALSE, so the next request tries again.
    m_bSymbolDlgCreated = m_dlgSymbol.Create(this);
    if (!m_bSymbolDlgCreated) return;
  }
  // Each request brings the dialog to the front, also when it is shown already behind the editor.
  m_dlgSymbol.ShowWindow(SW_SHOW);
  m_dlgSymbol.SetActiveWindow();
  m_bSymbolDlgShowing = TRUE;
}

void CQuvoSubDlg::OnShowSymbols() { ShowSymbolDialog(); }

// ---- Dialogs ----

void CQuvoSubDlg::OnSearch() {
  // Without document data the dialog commands do nothing, since each of them works on m_pSubData.
  if (m_pSubData != nullptr) RunSearchCommand(this, m_ctrlDoc, *m_pSubData);
}
void CQuvoSubDlg::OnSearchAgain() {
  if (m_pSubData != nullptr) SearchAgain(m_ctrlDoc, *m_pSubData);
}
void CQuvoSubDlg::OnReplace() {
  if (m_pSubData != nullptr) RunReplaceCommand(this, m_ctrlDoc, *m_pSubData);
}
void CQuvoSubDlg::OnReplaceAgain() {
  if (m_pSubData != nullptr) ReplaceAgain(m_ctrlDoc, *m_pSubData);
}
void CQuvoSubDlg::OnScript() {
  if (m_pSubData != nullptr) RunScriptCommand(this, *m_pSubData);
}
void CQuvoSubDlg::OnSettings() {
  if (m_pSubData != nullptr) RunSettingsCommand(this, *m_pSubData);
}
void CQuvoSubDlg::OnHelp() {
  // Help opens only while the editor is visible, so a hidden editor does not answer the help
  // command.
  if (IsWindowVisible()) OpenHelpFile("qx-quvo.chm", "H_ufig_gestellte_Fragen.htm");
}

void CQuvoSubDlg::OnCalculate() {
  Calculate();
  while (OfferScriptEdit()) Calculate();
}

// ---- Context menu ----

void CQuvoSubDlg::ShowContextMenu() {
  // This refreshes the mirrors first, so the ticks below show the format at the caret.
  SyncToolbarState();

  CString heightText;
  if (m_wndToolBar2.m_comboHeight.GetSafeHwnd() != nullptr) m_wndToolBar2.m_comboHeight.GetWindowText(heightText);
  // The height is read from the box's text. A mixed selection leaves that text empty, and atoi
  // then gives 0, so no height entry is ticked.
  const int boxHeight = atoi(heightText);

  CMenuCreator menu;
  auto add = [&menu](LPCTSTR text, UINT id, BOOL ticked = FALSE) { menu.AddEntry(Translate(text), id, FALSE, ticked); };
  // Separators are not translated and use id 0, which OnContextCommand never receives because of
  // the check before the call.
  auto separator = [&menu](LPCTSTR text) { menu.AddEntry(text, 0, TRUE); };

  add("Kopieren", CM_COPY);
  add("Einfügen", CM_PASTE);
  add("Aussschneiden", CM_CUT);
  add("Als Baustein speichern", CM_SAVE_BLOCK);
  add("Löschen", CM_DELETE);
  add("Alles Löschen", CM_DELETE_ALL);
  separator("-");
  add("Formel", CM_FORMULA, m_bFormula);
  add("Setze Bereich für SUMME", CM_SUM_RANGE);
  // A backslash in an entry's text nests it, so all styles share one "Formatvorlage" submenu.
  for (int n = 0; n < kStyleCount; ++n)
    menu.AddEntry(Translate("Formatvorlage") + "\\" + Translate(StyleName(n)), CM_STYLE_FIRST + n, FALSE,
                  m_nStyle == n);
  for (int i = 0; i < kHeightCount; ++i) {
    CString text;
    text.Format("%ld", static_cast<long>(kTextHeights[i]));
    menu.AddEntry(Translate("Texthöhe") + "\\" + text, CM_HEIGHT_FIRST + i, FALSE, boxHeight == kTextHeights[i]);
  }
  static const char* const kAlignments[] = {"Links", "Zentrisch", "Rechts", "Block"};
  for (int a = 0; a < 4; ++a)
    menu.AddEntry(Translate("Ausrichtung") + "\\" + Translate(kAlignments[a]), CM_ALIGN_FIRST + a, FALSE,
                  m_nAlign == a);
  const CString format = Translate("Formatierung") + "\\";
  menu.AddEntry(format + Translate("Fett"), CM_BOLD, FALSE, m_bBold);
  menu.AddEntry(format + Translate("Kursiv"), CM_ITALIC, FALSE, m_bItalic);
  menu.AddEntry(format + Translate("Unterstrichen"), CM_UNDERLINE, FALSE, m_bUnderline);
  menu.AddEntry(format + Translate("Hochgestellt"), CM_SUPERSCRIPT, FALSE, m_bSuperscript);
  menu.AddEntry(format + Translate("Tiefgestellt"), CM_SUBSCRIPT, FALSE, m_bSubscript);
  add("Tabellenbreiten ändern", CM_TABLE_WIDTHS);
  add("In Ausgabe verbergen", CM_HIDE_IN_OUTPUT);
  separator("--");
  const CString insert = Translate("Einfügen ") + "\\";
  menu.AddEntry(insert + Translate("Sonderzeichen"), CM_SYMBOLS);
  menu.AddEntry(insert + Translate("Tabelle"), CM_TABLE);
  menu.AddEntry(insert + Translate("Datenbank"), CM_DATABASE);
  static const char* const kFolders[] = {"Aktuelles Projekt", "Anwendervorlage", "Bibliothek"};
  for (int f = 0; f < 3; ++f)
    menu.AddEntry(insert + Translate("Dokument") + "\\" + Translate(kFolders[f]), CM_DOCUMENT_FIRST + f);
  menu.AddEntry(insert + Translate("Übernahmeprotokoll"), CM_TAKEOVER_PROTOCOL);
  menu.AddEntry(insert + Translate("Seitenumbruch"), CM_PAGE_BREAK);
  separator("---");
  const CString transfer = Translate("Wertübernahme") + "\\";
  menu.AddEntry(transfer + Translate("Einzelwert direkt übernehmen"), CM_SINGLE_VALUE);

  CStringArray lines, names;
  if (m_pSubData != nullptr && m_pSubData->m_pOwner != nullptr)
    m_pSubData->m_pOwner->GetModuleScope().GetVariableList(lines, names);
  // The separator inside the value submenu appears only when there are variables below it.
  if (lines.GetSize() > 0) menu.AddEntry(transfer + "----", 0, TRUE);
  for (int i = 0; i < lines.GetSize(); ++i) {
    // The description's first "/" opens one more level; the bracket behind the tab (name, value and a
    // unit such as "kN/m") stays in the entry's text.
    CString line = lines[i];
    const int tab = line.Find('\t');
    const int slash = line.Find('/');
    // For example, "Lasten/g\t(g = 5 kN/m)" becomes "Lasten\g\t(g = 5 kN/m)". A slash found only
    // after the tab is left alone, so the unit stays whole.
    if (slash >= 0 && (tab < 0 || slash < tab)) line.SetAt(slash, '\\');
    menu.AddEntry(transfer + line, CM_VARIABLE_FIRST + static_cast<UINT>(i));
  }

  CPoint cursor;
  ::GetCursorPos(&cursor);
  const UINT id = menu.TrackMenu(cursor.x, cursor.y, this);
  // The names array goes along with the id, because entry i inserts names[i].
  if (id != 0) OnContextCommand(id, names);
}

void CQuvoSubDlg::OnContextCommand(UINT id, const CStringArray& variableNames) {
  switch (id) {
    case CM_COPY: OnCopy(); break;
    case CM_PASTE: OnPaste(); break;
    case CM_CUT: OnCut(); break;
    case CM_SAVE_BLOCK: SaveAsBuildingBlock(); break;
    // Replacing the selection with empty text deletes it.
    case CM_DELETE: m_ctrlDoc.ReplaceSel(""); break;
    case CM_DELETE_ALL:
      // The whole text goes back to the template only after the user answers Yes.
      if (AfxMessageBox(Translate("Soll der gesamte Text wirklich gelöscht werden?"), MB_YESNO | MB_ICONQUESTION) ==
          IDYES)
        m_ctrlDoc.ResetToTemplate();
      break;
    case CM_HIDE_IN_OUTPUT: m_ctrlDoc.HideSelectionInOutput(); break;
    case CM_FORMULA: OnFormulaKey(); break;
    case CM_SUM_RANGE: m_ctrlDoc.MarkSumRange(); break;
    // The handlers read the button's state as the new state, so the button is flipped first. For
    // example, bold off flips to pressed, and OnBold then sets bold.
    case CM_BOLD: FlipButton(m_wndToolBar1, ID_QUVO_BOLD); OnBold(); break;
    case CM_ITALIC: FlipButton(m_wndToolBar1, ID_QUVO_ITALIC); OnItalic(); break;
    case CM_UNDERLINE: FlipButton(m_wndToolBar1, ID_QUVO_UNDERLINE); OnUnderline(); break;
    case CM_SUPERSCRIPT: FlipButton(m_wndToolBar1, ID_QUVO_SUPERSCRIPT); OnSuperscript(); break;
    case CM_SUBSCRIPT: FlipButton(m_wndToolBar1, ID_QUVO_SUBSCRIPT); OnSubscript(); break;
    case CM_TABLE_WIDTHS: OnChangeTable(); break;
    case CM_SYMBOLS: ShowSymbolDialog(); break;
    case CM_TABLE: OnNewTable(); break;
    case CM_DATABASE: OnDatabaseTable(); break;
    case CM_TAKEOVER_PROTOCOL: InsertTakeoverProtocol(); break;
    case CM_PAGE_BREAK: InsertPageBreak(); break;
    case CM_SINGLE_VALUE: ImportSingleValue(); break;
    default:
      // Ranged ids are tested only after the fixed ids, in the same order as their numbers.
      if (id >= CM_STYLE_FIRST && id < CM_STYLE_FIRST + kStyleCount) {
        SetStyle(static_cast<int>(id - CM_STYLE_FIRST));
      } else if (id >= CM_HEIGHT_FIRST && id < CM_HEIGHT_FIRST + kHeightCount) {
        const int index = static_cast<int>(id - CM_HEIGHT_FIRST);
        // The box shows the chosen entry, so the next SyncToolbarState and ShowTextHeight find it
        // already selected.
        if (m_wndToolBar2.m_comboHeight.GetSafeHwnd() != nullptr) m_wndToolBar2.m_comboHeight.SetCurSel(index);
        ApplyTextHeightEntry(index);
      } else if (id >= CM_ALIGN_FIRST && id < CM_ALIGN_FIRST + 4) {
        SetAlignmentMirror(static_cast<int>(id - CM_ALIGN_FIRST));
      } else if (id >= CM_DOCUMENT_FIRST && id < CM_DOCUMENT_FIRST + 3) {
        InsertDocument(static_cast<int>(id - CM_DOCUMENT_FIRST));
      } else if (id >= CM_VARIABLE_FIRST && id < CM_VARIABLE_FIRST + static_cast<UINT>(variableNames.GetSize())) {
        m_ctrlDoc.ReplaceSel(variableNames[static_cast<int>(id - CM_VARIABLE_FIRST)]);
      }
      break;
  }
  // Every id, including one that matched nothing, ends with the toolbar re-read from the caret and
  // a repaint.
  SyncToolbarState();
  Invalidate();
}
