// CDialog (modeless and modal through the window layer's modal driver), data exchange and CWinApp.
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/mfc/AfxCmn.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CWinApp, CCmdTarget)

// The dialog procedure of class-library dialogs: everything goes through the window's message map.
static INT_PTR AfxDlgProc(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

BEGIN_MESSAGE_MAP(CDialog, CWnd)
  ON_COMMAND(IDOK, OnOK)
  ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog() = default;

// An integer template ID also becomes the help ID. Create and DoModal later look the template up
// again from m_lpszTemplateName.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
  m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
  m_nIDHelp = nIDTemplate;
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : m_pParentWnd(pParentWnd) {
  // A real name is copied into m_strTemplateName so the stored pointer refers to storage this
  // object owns. An integer resource made by MAKEINTRESOURCE is not a string pointer, so it is
  // stored as it is.
  if (lpszTemplateName && !IS_INTRESOURCE(lpszTemplateName)) {
    m_strTemplateName = lpszTemplateName;
    m_lpszTemplateName = m_strTemplateName;
  } else {
    m_lpszTemplateName = lpszTemplateName;
  }
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd) { return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd); }

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd) {
  const ui::DialogTemplate* t = ui::FindDialogTemplate(lpszTemplateName);
  if (!t) return FALSE;
  // An integer template fills in the help ID only when no help ID has been set yet.
  if (IS_INTRESOURCE(lpszTemplateName) && !m_nIDHelp) m_nIDHelp = static_cast<UINT>(reinterpret_cast<UINT_PTR>(lpszTemplateName));
  // The found template is copied into a local, and CreateIndirect only uses that copy during the
  // call.
  ui::DialogTemplate copy = *t;
  return CreateIndirect(&copy, pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd) {
  // This refuses a second window for the same object and refuses a missing template.
  if (m_hWnd || !lpDialogTemplate) return FALSE;
  if (pParentWnd) m_pParentWnd = pParentWnd;
  // The object is registered as pending only for the duration of the create call. Clearing it
  // afterwards stops a later, unrelated creation from picking it up.
  AfxSetPendingWindow(this);
  HWND h = ::CreateDialogIndirectParam(nullptr, lpDialogTemplate, AfxHwndOf(m_pParentWnd), &AfxDlgProc, 0);
  AfxSetPendingWindow(nullptr);
  if (!h) {
    // The handle is reset so that a failed create leaves the object without a window, and a later
    // Create is not refused by the m_hWnd check.
    m_hWnd = nullptr;
    return FALSE;
  }
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  const ui::DialogTemplate* t = ui::FindDialogTemplate(m_lpszTemplateName);
  if (!t || m_hWnd) return -1;
  ui::DialogTemplate copy = *t;
  HWND owner = nullptr;
  // GetSafeOwner chooses the owning window. The parent is replaced by that owner only while
  // CreateIndirect runs and is restored afterwards, so m_pParentWnd is unchanged after DoModal.
  CWnd::GetSafeOwner(m_pParentWnd, &owner);
  CWnd* savedParent = m_pParentWnd;
  m_pParentWnd = CWnd::FromHandle(owner);
  BOOL created = CreateIndirect(&copy, m_pParentWnd);
  m_pParentWnd = savedParent;
  if (!created) return -1;
  HWND h = m_hWnd;
  // The loop returns the value given to EndDialog, for example IDOK from OnOK. The handle is saved
  // first because the loop can end with the window already gone, and DestroyWindow runs only if it
  // still exists.
  INT_PTR result = ui::RunModalLoop(h);
  if (::IsWindow(h)) ::DestroyWindow(h);
  return result;
}

void CDialog::EndDialog(int nResult) {
  // This does nothing when no window exists.
  if (m_hWnd) ::EndDialog(m_hWnd, nResult);
}

BOOL CDialog::OnInitDialog() {
  // FALSE loads the member values into the controls. Returning TRUE becomes the WM_INITDIALOG
  // result through OnWndMsg.
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // When validation fails, the dialog stays open and focus rests on the control that Fail picked.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::GotoDlgCtrl(CWnd* pWndCtrl) {
  // TRUE in lParam tells WM_NEXTDLGCTL that wParam is the control handle itself, not a direction.
  if (pWndCtrl) ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->m_hWnd), TRUE);
}

BOOL CDialog::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  // WM_INITDIALOG is answered here, and never by the message map, so OnInitDialog is called for
  // every class-library dialog.
  if (message == WM_INITDIALOG) {
    *pResult = OnInitDialog();
    return TRUE;
  }
  return CWnd::OnWndMsg(message, wParam, lParam, pResult);
}

// ---- Data exchange ----

HWND CDataExchange::PrepareCtrl(int nIDC) {
  HWND h = ::GetDlgItem(m_pDlgWnd->m_hWnd, nIDC);
  // The last prepared control is remembered so that Fail can point the user at it.
  m_hWndLastControl = h;
  return h;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC) { return PrepareCtrl(nIDC); }

void CDataExchange::Fail() {
  // Only a failed save moves focus. EM_SETSEL with 0 and -1 selects the whole text so the user can
  // retype it.
  if (m_bSaveAndValidate && m_hWndLastControl && ::IsWindow(m_hWndLastControl)) {
    ::SetFocus(m_hWndLastControl);
    ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
  }
  AfxThrowUserException();
}

void DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl) {
  // A control that is already attached is skipped, so repeated UpdateData calls subclass it only
  // once. A missing control or a failed subclass ends in Fail.
  if (rControl.m_hWnd) return;
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h || !rControl.SubclassWindow(h)) pDX->Fail();
}

static CString ItemText(HWND h) {
  CString s;
  // The text is read through the window's class-library object, which FromHandle may create as a
  // temporary. An unknown handle gives an empty string.
  if (CWnd* w = CWnd::FromHandle(h)) w->GetWindowText(s);
  return s;
}

void DDX_Text(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  // A missing control is skipped without an error, here and in the other exchange functions.
  if (!h) return;
  if (pDX->m_bSaveAndValidate) value = ItemText(h);
  else ::SetWindowText(h, value);
}

template <typename T>
static void TextNumber(CDataExchange* pDX, int nIDC, T& value, const char* fmt, const char* prompt) {
  HWND h = pDX->PrepareEditCtrl(nIDC);
  if (!h) return;
  if (!pDX->m_bSaveAndValidate) {
    CString s;
    s.Format(fmt, value);
    ::SetWindowText(h, s);
    return;
  }
  // Saving trims the text and parses it in base 10. For example, " 42 " gives 42, while "12a"
  // leaves end at 'a', and "" or an out-of-range number (errno set) also fail.
  CString s = ItemText(h);
  s.Trim();
  const char* b = s;
  char* end = nullptr;
  errno = 0;
  T parsed{};
  if constexpr (std::is_floating_point_v<T>) {
    parsed = static_cast<T>(std::strtod(b, &end));
  } else if constexpr (std::is_unsigned_v<T>) {
    parsed = static_cast<T>(std::strtoul(b, &end, 10));
  } else {
    parsed = static_cast<T>(std::strtol(b, &end, 10));
  }
  // strtoul accepts a leading minus sign and wraps the value, so unsigned targets reject "-5"
  // explicitly. The message box appears before Fail, which ends with AfxThrowUserException.
  if (s.IsEmpty() || errno != 0 || !end || *end != '\0' || (std::is_unsigned_v<T> && s[0] == '-')) {
    AfxMessageBox(prompt, MB_ICONEXCLAMATION);
    pDX->Fail();
  }
  // The member is written only after every check above has passed.
  value = parsed;
}

void DDX_Text(CDataExchange* pDX, int nIDC, int& value) {
  TextNumber(pDX, nIDC, value, "%d", "Bitte geben Sie eine ganze Zahl ein.");
}
void DDX_Text(CDataExchange* pDX, int nIDC, UINT& value) {
  TextNumber(pDX, nIDC, value, "%u", "Bitte geben Sie eine positive ganze Zahl ein.");
}
void DDX_Text(CDataExchange* pDX, int nIDC, long& value) {
  TextNumber(pDX, nIDC, value, "%ld", "Bitte geben Sie eine ganze Zahl ein.");
}
void DDX_Text(CDataExchange* pDX, int nIDC, double& value) {
  TextNumber(pDX, nIDC, value, "%.15g", "Bitte geben Sie eine Zahl ein.");
}

void DDX_Check(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  // BM_GETCHECK yields 0, 1 or 2 (unchecked, checked, indeterminate), and that number is stored as
  // it is.
  if (pDX->m_bSaveAndValidate) value = static_cast<int>(::SendMessage(h, BM_GETCHECK, 0, 0));
  else ::SendMessage(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

void DDX_Radio(CDataExchange* pDX, int nIDC, int& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  // When saving, -1 means that no radio button in the group is checked.
  if (pDX->m_bSaveAndValidate) value = -1;
  int radio = 0;
  HWND dlg = pDX->m_pDlgWnd->m_hWnd;
  // The group runs to the next control with WS_GROUP; only its radio buttons count (a check box or a text
  // inside the group is neither numbered nor unchecked).
  for (HWND c = h; c; c = ::GetWindow(c, GW_HWNDNEXT)) {
    if (c != h && (::GetWindowLong(c, GWL_STYLE) & WS_GROUP)) break;
    // The walk also stops at the first sibling that is not a direct child of the dialog.
    if (::GetParent(c) != dlg) break;
    if (!(::SendMessage(c, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)) continue;
    const int index = radio++;
    if (pDX->m_bSaveAndValidate) {
      // When several buttons are checked, the last one wins. When loading, a value of -1 or one
      // beyond the last index leaves every button unchecked.
      if (::SendMessage(c, BM_GETCHECK, 0, 0) == BST_CHECKED) value = index;
    } else {
      ::SendMessage(c, BM_SETCHECK, index == value ? BST_CHECKED : BST_UNCHECKED, 0);
    }
  }
}

void DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  // With no selection, CB_GETCURSEL gives CB_ERR (-1). Loading -1 clears the selection.
  if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(h, CB_GETCURSEL, 0, 0));
  else ::SendMessage(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_CBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) {
    value = ItemText(h);
    return;
  }
  // A -1 start index searches the whole list for an entry that begins with the text. When no entry
  // matches, the text goes into the combo box's edit field.
  if (::SendMessage(h, CB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) ==
      CB_ERR)
    ::SetWindowText(h, value);
}

void DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) index = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
  else ::SendMessage(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void DDX_LBString(CDataExchange* pDX, int nIDC, CString& value) {
  HWND h = pDX->PrepareCtrl(nIDC);
  if (!h) return;
  if (pDX->m_bSaveAndValidate) {
    // With no selection, the member is left empty and not unchanged.
    int sel = static_cast<int>(::SendMessage(h, LB_GETCURSEL, 0, 0));
    value.Empty();
    if (sel >= 0) static_cast<CListBox*>(CWnd::FromHandle(h))->GetText(sel, value);
  } else {
    ::SendMessage(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
  }
}

void DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal) {
  // The check applies only when saving, and both bounds are inclusive. For example, with 1 and 10,
  // the values 1 and 10 pass and 0 fails.
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  CString s;
  s.Format("Bitte geben Sie eine ganze Zahl zwischen %d und %d ein.", minVal, maxVal);
  AfxMessageBox(s, MB_ICONEXCLAMATION);
  pDX->Fail();
}

void DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal) {
  if (!pDX->m_bSaveAndValidate || (value >= minVal && value <= maxVal)) return;
  CString s;
  s.Format("Bitte geben Sie eine Zahl zwischen %g und %g ein.", minVal, maxVal);
  AfxMessageBox(s, MB_ICONEXCLAMATION);
  pDX->Fail();
}

void DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars) {
  if (!pDX->m_bSaveAndValidate) return;
  // The limit counts the characters of the exchanged string. For example, a limit of 5 accepts
  // "abcde" and rejects "abcdef".
  if (value.GetLength() <= nChars) return;
  CString s;
  s.Format("Bitte geben Sie höchstens %d Zeichen ein.", nChars);
  AfxMessageBox(s, MB_ICONEXCLAMATION);
  pDX->Fail();
}

// ---- The application ----

static CWinApp* g_app = nullptr;

CWinApp::CWinApp(LPCTSTR lpszAppName) {
  if (lpszAppName) {
    m_strAppName = lpszAppName;
    m_pszAppName = m_strAppName;
  }
  // The most recently constructed application becomes the one AfxGetApp returns.
  g_app = this;
}

CWinApp::~CWinApp() {
  // Only the registered application clears the pointer, so destroying another instance leaves it
  // in place.
  if (g_app == this) g_app = nullptr;
}

BOOL CWinApp::PreTranslateMessage(MSG*) { return FALSE; }

int CWinApp::Run() {
  ui::PumpMessages();
  return ExitInstance();
}

void CWinApp::BeginWaitCursor() {
  // Calls nest. Each Begin raises a count, and only the End that brings the count back to zero
  // restores the arrow.
  ++m_nWaitCursorCount;
  ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
}

void CWinApp::EndWaitCursor() {
  // An End without a matching Begin keeps the count at zero.
  if (m_nWaitCursorCount > 0) --m_nWaitCursorCount;
  if (m_nWaitCursorCount == 0) ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
}

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() {
  CWinApp* app = AfxGetApp();
  // This gives null when no application object exists.
  return app ? app->m_pMainWnd : nullptr;
}

HINSTANCE AfxGetInstanceHandle() { return nullptr; }
HINSTANCE AfxGetResourceHandle() { return nullptr; }
