// The editor: creation, layout, toolbars and their boxes, tooltips, the key and mouse entry, showing and
// hiding.
#include "document/editor/QuvoSubDlg.h"

#include <algorithm>
#include <cstring>

#include "env/Settings.h"
#include "platform/vanq/vanq.h"
#include "platform/win/codepage.h"
#include "resources/EditorIds.h"

IMPLEMENT_DYNAMIC(CQuvoSubDlg, CDialog)

namespace {

// The toolbar positions that become toggle buttons.
constexpr int kFirstBarToggleFrom = 18, kFirstBarToggleTo = 24;   // 11525 .. 40049
constexpr int kSecondBarToggleFrom = 5, kSecondBarToggleTo = 8;   // the four alignments

// The tooltip text buffers hold 80 characters with the terminator.
constexpr int kToolTipChars = 80;

}  // namespace

BEGIN_MESSAGE_MAP(CQuvoSubDlg, CDialog)
ON_WM_SIZE()
ON_WM_SHOWWINDOW()
ON_WM_MOUSEWHEEL()
ON_COMMAND(ID_QUVO_BOLD, OnBold)
ON_COMMAND(ID_QUVO_ITALIC, OnItalic)
ON_COMMAND(ID_QUVO_UNDERLINE, OnUnderline)
ON_COMMAND(ID_QUVO_SUBSCRIPT, OnSubscript)
ON_COMMAND(ID_QUVO_SUPERSCRIPT, OnSuperscript)
ON_COMMAND(ID_QUVO_FORMULA, OnFormulaMark)
ON_COMMAND(ID_QUVO_FORMULA_KEY, OnFormulaKey)
ON_COMMAND(ID_QUVO_SYMBOLFONT, OnSymbolFont)
ON_COMMAND(ID_QUVO_ALIGN_LEFT, OnAlignLeft)
ON_COMMAND(ID_QUVO_ALIGN_CENTER, OnAlignCenter)
ON_COMMAND(ID_QUVO_ALIGN_RIGHT, OnAlignRight)
ON_COMMAND(ID_QUVO_ALIGN_JUSTIFY, OnAlignJustify)
ON_COMMAND_RANGE(ID_QUVO_STYLE_0, ID_QUVO_STYLE_5, OnStyleKey)
ON_COMMAND_RANGE(ID_QUVO_STYLE_6, ID_QUVO_STYLE_9, OnStyleKey)
ON_CBN_SELCHANGE(IDC_QUVO_STYLE_COMBO, OnStyleChange)
ON_CBN_SELCHANGE(IDC_QUVO_HEIGHT_COMBO, OnHeightChange)
ON_CBN_SELCHANGE(IDC_QUVO_ZOOM_COMBO, OnZoomChange)
ON_COMMAND(ID_QUVO_LINE_SPACING, OnLineSpacing)
ON_COMMAND(ID_QUVO_NUMBERING, OnNumbering)
ON_COMMAND(ID_QUVO_BULLETS, OnBullets)
ON_COMMAND(ID_QUVO_INDENT, OnIndent)
ON_COMMAND(ID_QUVO_OUTDENT, OnOutdent)
ON_COMMAND(ID_QUVO_CUT, OnCut)
ON_COMMAND(ID_QUVO_COPY, OnCopy)
ON_COMMAND(ID_QUVO_PASTE, OnPaste)
ON_COMMAND(ID_QUVO_UNDO, OnUndo)
ON_COMMAND(ID_QUVO_REDO, OnRedo)
ON_COMMAND(ID_QUVO_PAGE_BREAK, OnPageBreak)
ON_COMMAND(ID_QUVO_SHOW_SYMBOLS, OnShowSymbols)
ON_COMMAND(ID_QUVO_SEARCH, OnSearch)
ON_COMMAND(ID_QUVO_SEARCH_AGAIN, OnSearchAgain)
ON_COMMAND(ID_QUVO_REPLACE, OnReplace)
ON_COMMAND(ID_QUVO_REPLACE_AGAIN, OnReplaceAgain)
ON_COMMAND(ID_QUVO_SCRIPT, OnScript)
ON_COMMAND(ID_QUVO_SETTINGS, OnSettings)
ON_COMMAND(ID_QUVO_HELP, OnHelp)
ON_BN_CLICKED(IDC_QUVO_BUTTON1000, OnMainCommand)
ON_COMMAND(ID_QUVO_CALCULATE, OnCalculate)
ON_COMMAND(ID_QUVO_WRITE_CALCULATE, OnWriteAndCalculate)
ON_COMMAND(ID_QUVO_CALC_OPEN_OUTPUT, OnCalculateAndOpenOutput)
ON_COMMAND(ID_QUVO_TAKEOVER, OnValueTransfer)
ON_COMMAND(ID_QUVO_OVERVIEW, OnFormulaOverview)
ON_COMMAND(ID_QUVO_NEW_TABLE, OnNewTable)
ON_COMMAND(ID_QUVO_CHANGE_TABLE, OnChangeTable)
ON_COMMAND(ID_QUVO_DATABASE_TABLE, OnDatabaseTable)
ON_COMMAND(ID_QUVO_INSERT_MENU, OnInsertMenu)
END_MESSAGE_MAP()

CQuvoSubDlg::CQuvoSubDlg(CWnd* pParent) : CDialog(IDD_QUVO_SUBDLG, pParent), m_dlgSymbol(this) {}

// The block-list document is closed only if one was opened.
CQuvoSubDlg::~CQuvoSubDlg() {
  if (m_hBlockListDoc != nullptr) QXDOM_CloseDoc(m_hBlockListDoc);
}

CString CQuvoSubDlg::Translate(LPCTSTR text) {
  return VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "SubDlg", text);
}

// The index counts the zoom box's entries; kDefaultZoomIndex applies when none is stored.
long CQuvoSubDlg::StoredZoomIndex() { return ReadSettingInt(kQuvoSettingsSubKey, "iZoom", kDefaultZoomIndex); }

// Index 0 names the standard style, any other index the heading of that level, e.g. 3 gives
// "Überschrift 3"; FillCombos translates the result.
CString CQuvoSubDlg::StyleName(int index) {
  if (index == 0) return "Standard";
  CString name;
  name.Format("Überschrift %d", index);
  return name;
}

void CQuvoSubDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  // Button 1000 is the only control bound here; the document control and the toolbars are created
  // in OnInitDialog.
  DDX_Control(pDX, IDC_QUVO_BUTTON1000, m_btnMainCommand);
}

// ---- Creation and layout ----

BOOL CQuvoSubDlg::OnInitDialog() {
  CDialog::OnInitDialog();

  // Created at a placeholder rectangle; Layout right after sizes it to the client area.
  m_ctrlDoc.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_WANTRETURN | ES_NOHIDESEL | ES_AUTOHSCROLL |
                       ES_AUTOVSCROLL | ES_MULTILINE,
                   CRect(100, 100, 200, 200), this, IDC_QUVO_RICHEDIT);
  m_ctrlDoc.ResetToTemplate();
  // The toolbars don't exist yet at this point, so LayoutBars runs again once they are created,
  // and Layout runs again on every WM_SIZE.
  Layout();

  if (CreateToolBar(m_wndToolBar1, IDR_QUVO_TOOLBAR1)) {
    m_wndToolBar1.ShowWindow(SW_SHOW);
    m_wndToolBar1.SetBarStyle(CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
  }
  if (CreateToolBar(m_wndToolBar2, IDR_QUVO_TOOLBAR2)) {
    // Each box takes the place of the button with its id, so the bar's buttons must already be
    // loaded.
    CreateCombo(m_wndToolBar2.m_comboStyle, IDC_QUVO_STYLE_COMBO, 90, CBS_DROPDOWNLIST);
    CreateCombo(m_wndToolBar2.m_comboHeight, IDC_QUVO_HEIGHT_COMBO, 40, CBS_DROPDOWN);
    CreateCombo(m_wndToolBar2.m_comboZoom, IDC_QUVO_ZOOM_COMBO, 90, CBS_DROPDOWNLIST);
    FillCombos();
    m_wndToolBar2.ShowWindow(SW_SHOW);
    m_wndToolBar2.SetBarStyle(CBRS_ALIGN_TOP | CBRS_TOOLTIPS);
  }
  LayoutBars();

  // Toggle styles are set by button position, so they depend on the button order in the toolbar
  // resources.
  if (m_wndToolBar1.GetSafeHwnd() != nullptr) {
    for (int i = kFirstBarToggleFrom; i <= kFirstBarToggleTo; ++i) m_wndToolBar1.SetButtonStyle(i, TBBS_CHECKBOX);
  }
  if (m_wndToolBar2.GetSafeHwnd() != nullptr) {
    for (int i = kSecondBarToggleFrom; i <= kSecondBarToggleTo; ++i) m_wndToolBar2.SetButtonStyle(i, TBBS_CHECKBOX);
    // Calculating and opening the output is disabled in restricted mode.
    m_wndToolBar2.GetToolBarCtrl().EnableButton(ID_QUVO_CALC_OPEN_OUTPUT, !m_bRestricted);
  }

  // PreTranslateMessage applies these accelerators with toolbar 1's window as target.
  m_hAccel = ::LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_QUVO_ACCEL));

  // In restricted mode the button stays hidden, and LayoutBars leaves the bars at full width.
  if (m_bRestricted)
    m_btnMainCommand.ShowWindow(SW_HIDE);
  else
    m_btnMainCommand.SetBitmaps(IDB_QUVO_BUTTON1000);
  return TRUE;
}

BOOL CQuvoSubDlg::CreateToolBar(CToolBar& bar, UINT resourceId) {
  // Returns FALSE if either step fails; OnInitDialog then leaves that bar unshown, and later
  // checks on its window skip it.
  return bar.CreateEx(this, TBSTYLE_FLAT, WS_CHILD | WS_VISIBLE | CBRS_ALIGN_TOP, CRect(0, 0, 0, 0),
                      AFX_IDW_TOOLBAR) &&
         bar.LoadToolBar(resourceId);
}

// The box takes the place of its button, turned into a separator of the box's width; its drop-down list
// reaches 800 pixels below.
void CQuvoSubDlg::CreateCombo(CComboBox& box, UINT id, int width, DWORD kindStyle) {
  const int index = m_wndToolBar2.CommandToIndex(id);
  // An id missing from the bar leaves the box uncreated; FillCombos and Layout check the box's
  // window before using it.
  if (index < 0) return;
  m_wndToolBar2.SetButtonInfo(index, id, TBBS_SEPARATOR, width);
  CRect rect;
  m_wndToolBar2.GetItemRect(index, &rect);
  rect.top += 2;
  rect.bottom += 800;
  if (!box.Create(WS_CHILD | WS_VISIBLE | CBS_AUTOHSCROLL | CBS_HASSTRINGS | kindStyle, rect, &m_wndToolBar2, id))
    return;
  // The box takes the toolbar's font, so its text matches the bar.
  box.SetFont(m_wndToolBar2.GetFont());
  box.ShowWindow(SW_SHOW);
}

void CQuvoSubDlg::FillCombos() {
  CSecondToolBar& bar = m_wndToolBar2;
  if (bar.m_comboStyle.GetSafeHwnd() != nullptr) {
    for (int n = 0; n < kStyleCount; ++n) bar.m_comboStyle.AddString(Translate(StyleName(n)));
    bar.m_comboStyle.SetCurSel(0);
  }
  if (bar.m_comboHeight.GetSafeHwnd() != nullptr) {
    for (int points : kTextHeights) {
      CString text;
      text.Format("%ld", static_cast<long>(points));
      bar.m_comboHeight.AddString(text);
    }
  }
  if (bar.m_comboZoom.GetSafeHwnd() != nullptr) {
    // The page-width entry comes first, so a stored zoom index of 0 selects it and the percentages
    // start at 1.
    bar.m_comboZoom.AddString(Translate(kPageWidth));
    for (LPCTSTR entry : kZoomPercentages) bar.m_comboZoom.AddString(entry);
    bar.m_comboZoom.SetCurSel(static_cast<int>(StoredZoomIndex()));
  }
}

// The document control fills the client area below the toolbars; button 1000 is a 20 x 20 square in the top
// right corner. Page width follows the window's width.
void CQuvoSubDlg::Layout() {
  if (m_ctrlDoc.GetSafeHwnd() == nullptr) return;
  // Anchors are registered once, on the first call after the document control exists; later calls
  // only resize.
  if (m_resize.GetCount() == 0) {
    m_resize.Add(m_ctrlDoc.GetSafeHwnd(), 0, 0, 100, 100, 5, 50, -5, -5);
    if (HWND button = ::GetDlgItem(GetSafeHwnd(), IDC_QUVO_BUTTON1000))
      m_resize.Add(button, 100, 0, 100, 0, -20, 0, 0, 20);
  }
  CRect client;
  GetClientRect(&client);
  m_resize.Resize(client);
  // The toolbars follow after the controls have moved to the new size.
  LayoutBars();
  if (m_wndToolBar2.GetSafeHwnd() != nullptr && m_wndToolBar2.m_comboZoom.GetSafeHwnd() != nullptr) {
    CString text;
    m_wndToolBar2.m_comboZoom.GetWindowText(text);
    // Page width is recomputed only while that entry is chosen; a percentage zoom stays as set.
    if (text == Translate(kPageWidth)) ApplyZoom();
  }
}

// The toolbars take the client area's width; while button 1000 shows, a bar beside it ends where it begins.
void CQuvoSubDlg::LayoutBars() {
  // RepositionBars places both bars first, so the overlap test below uses their new rectangles.
  RepositionBars(AFX_IDW_CONTROLBAR_FIRST, AFX_IDW_CONTROLBAR_LAST, 0);
  const HWND button = m_bRestricted ? nullptr : ::GetDlgItem(GetSafeHwnd(), IDC_QUVO_BUTTON1000);
  if (!button) return;
  CRect corner;
  ::GetWindowRect(button, &corner);
  ScreenToClient(&corner);
  for (CToolBar* bar : {static_cast<CToolBar*>(&m_wndToolBar1), static_cast<CToolBar*>(&m_wndToolBar2)}) {
    if (bar->GetSafeHwnd() == nullptr) continue;
    CRect rect;
    bar->GetWindowRect(&rect);
    ScreenToClient(&rect);
    // A bar is cut only if it shares rows with the button and reaches past its left edge; e.g. a
    // button at 580..600 cuts a bar spanning 0..620 to 0..580. std::max keeps a bar that starts
    // right of the button from getting a negative width.
    if (rect.top >= corner.bottom || rect.bottom <= corner.top || rect.right <= corner.left) continue;
    rect.right = std::max(rect.left, corner.left);
    bar->MoveWindow(&rect);
  }
}

void CQuvoSubDlg::OnSize(UINT nType, int cx, int cy) {
  CDialog::OnSize(nType, cx, cy);
  Layout();
}

// ---- Showing, hiding, wheel, button 1000 ----

void CQuvoSubDlg::OnShowWindow(BOOL bShow, UINT nStatus) {
  CDialog::OnShowWindow(bShow, nStatus);
  // The symbol dialog follows the editor: it is hidden with the editor and shown again only if it
  // was showing before.
  if (m_bSymbolDlgCreated && m_dlgSymbol.GetSafeHwnd() != nullptr) {
    if (bShow && m_bSymbolDlgShowing)
      m_dlgSymbol.ShowWindow(SW_SHOW);
    else if (!bShow)
      m_dlgSymbol.ShowWindow(SW_HIDE);
  }
  if (m_ctrlDoc.GetSafeHwnd() != nullptr) m_ctrlDoc.Invalidate();
  Invalidate();
}

// With Ctrl the control has zoomed by itself and passed the wheel on: the zoom box shows its ratio.
BOOL CQuvoSubDlg::OnMouseWheel(UINT nFlags, short zDelta, CPoint pt) {
  if ((nFlags & MK_CONTROL) == 0) return CDialog::OnMouseWheel(nFlags, zDelta, pt);
  if (m_wndToolBar2.m_comboZoom.GetSafeHwnd() != nullptr) {
    CString text;
    text.Format("%ld %%", static_cast<long>(m_ctrlDoc.GetZoomPercent()));
    m_wndToolBar2.m_comboZoom.SetWindowText(text);
  }
  // TRUE marks the wheel as handled, so it goes no further.
  return TRUE;
}

void CQuvoSubDlg::OnMainCommand() {
  // Forwarded to the main window as a command with no control handle.
  if (CWnd* main = AfxGetMainWnd()) main->SendMessage(WM_COMMAND, ID_QUVO_MAIN_COMMAND, 0);
}

// ---- Toolbar buttons ----

void CQuvoSubDlg::PressButton(CToolBar& bar, UINT id, BOOL pressed) {
  // Both helpers do nothing, or report FALSE, before the bar exists.
  if (bar.GetSafeHwnd() != nullptr) bar.GetToolBarCtrl().CheckButton(id, pressed);
}

BOOL CQuvoSubDlg::IsButtonPressed(CToolBar& bar, UINT id) {
  return bar.GetSafeHwnd() != nullptr && bar.GetToolBarCtrl().IsButtonChecked(id);
}

void CQuvoSubDlg::FlipButton(CToolBar& bar, UINT id) { PressButton(bar, id, !IsButtonPressed(bar, id)); }

// ---- Notifications, tooltips and keys ----

BOOL CQuvoSubDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  NMHDR* header = reinterpret_cast<NMHDR*>(lParam);
  if (header != nullptr) {
    // Tooltip requests are answered here and go no further.
    if (header->code == TTN_NEEDTEXTA || header->code == TTN_NEEDTEXTW) return OnToolTipText(header, pResult);
    // Each selection change in the document brings the buttons and boxes up to date.
    if (header->idFrom == IDC_QUVO_RICHEDIT && header->code == EN_SELCHANGE) SyncToolbarState();
  }
  return CDialog::OnNotify(wParam, lParam, pResult);
}

BOOL CQuvoSubDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const BOOL handled = CDialog::OnCommand(wParam, lParam);
  // What the user types into the height box and the boxes' focus and list notifications change no format;
  // a command that opened another window (the special-character dialog) left it in front.
  const UINT code = HIWORD(wParam);
  if (m_dlgSymbol.GetSafeHwnd() != nullptr && ::GetActiveWindow() == m_dlgSymbol.GetSafeHwnd()) return handled;
  // lParam 0 marks menu and accelerator commands; the three codes cover button clicks, box
  // selections and edit changes. Any other notification leaves the toolbar as it is.
  if (lParam == 0 || code == BN_CLICKED || code == CBN_SELCHANGE || code == EN_CHANGE) SyncToolbarState();
  return handled;
}

// The string-table text of the tool's id, translated and cut to 79 characters; the tooltip goes on top.
BOOL CQuvoSubDlg::OnToolTipText(NMHDR* pNMHDR, LRESULT* pResult) {
  const bool wide = pNMHDR->code == TTN_NEEDTEXTW;
  const UINT flags = wide ? reinterpret_cast<NMTTDISPINFOW*>(pNMHDR)->uFlags
                          : reinterpret_cast<NMTTDISPINFOA*>(pNMHDR)->uFlags;
  UINT_PTR id = pNMHDR->idFrom;
  // With TTF_IDISHWND the id is a control's window handle, which is turned into its control id.
  if ((flags & TTF_IDISHWND) != 0) id = static_cast<UINT_PTR>(::GetDlgCtrlID(reinterpret_cast<HWND>(id)));
  CString text;
  if (id != 0) {
    CString stored;
    // The stored string is the key for translation; an id without a string gives an empty tooltip.
    if (stored.LoadString(static_cast<UINT>(id))) text = Translate(stored);
  }
  // e.g. a 100-character text is cut to 79, leaving szText[79] for the terminator.
  const int length = std::min(text.GetLength(), kToolTipChars - 1);
  if (wide) {
    NMTTDISPINFOW* info = reinterpret_cast<NMTTDISPINFOW*>(pNMHDR);
    for (int i = 0; i < length; ++i)
      info->szText[i] = static_cast<WCHAR>(winplat::Cp1252CodePoint(static_cast<unsigned char>(text[i])));
    info->szText[length] = 0;
  } else {
    NMTTDISPINFOA* info = reinterpret_cast<NMTTDISPINFOA*>(pNMHDR);
    memcpy(info->szText, static_cast<LPCTSTR>(text), static_cast<size_t>(length));
    info->szText[length] = 0;
  }
  *pResult = 0;
  if (pNMHDR->hwndFrom != nullptr)
    ::SetWindowPos(pNMHDR->hwndFrom, HWND_TOP, 0, 0, 0, 0, SWP_NOACTIVATE | SWP_NOSIZE | SWP_NOMOVE);
  return TRUE;
}

BOOL CQuvoSubDlg::PreTranslateMessage(MSG* pMsg) {
  const bool rightButton =
      pMsg->message == WM_RBUTTONDOWN && (pMsg->hwnd == GetSafeHwnd() || ::IsChild(GetSafeHwnd(), pMsg->hwnd));
  // The context menu opens on the button-down itself, for the dialog and for any of its child
  // windows.
  if (rightButton) ShowContextMenu();
  // Accelerators are tried before the dialog's own key handling.
  if (m_hAccel != nullptr && m_wndToolBar1.GetSafeHwnd() != nullptr &&
      ::TranslateAccelerator(m_wndToolBar1.GetSafeHwnd(), m_hAccel, pMsg))
    return TRUE;
  // After the menu, the right-button message is swallowed so that the control under the mouse does
  // not act on it as well.
  if (rightButton) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}
