#include "env/ProgressDlg.h"

#include "platform/vanq/vanq.h"
#include "resources/SuiteResources.h"

namespace {
const char kApp[] = "Orvan Eingabe";
const char kModule[] = "tragon_i_common";
const char kSection[] = "ProgressDlg";
}  // namespace

CProgressDlg::CProgressDlg(UINT captionId) : m_nCaptionID(captionId ? captionId : IDS_PROGRESS_CAPTION) {
  suiteres::RegisterSuiteResources();
}

CProgressDlg::~CProgressDlg() {
  if (m_hWnd) DestroyWindow();
}

BOOL CProgressDlg::Create(CWnd* pParent) {
  CWnd::GetSafeOwner(pParent, &m_hOwner);
  m_bOwnerDisabled = FALSE;
  if (m_hOwner && ::IsWindowEnabled(m_hOwner)) {
    ::EnableWindow(m_hOwner, FALSE);
    m_bOwnerDisabled = TRUE;
  }
  if (!CDialog::Create(IDD_PROGRESS, pParent)) {
    if (m_bOwnerDisabled && ::IsWindow(m_hOwner)) ::EnableWindow(m_hOwner, TRUE);
    m_bOwnerDisabled = FALSE;
    return FALSE;
  }
  return TRUE;
}

void CProgressDlg::DoDataExchange(CDataExchange* pDX) {
  CDialog::DoDataExchange(pDX);
  DDX_Control(pDX, IDC_PROGRESS_BAR, m_Progress);
}

BOOL CProgressDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  VANQ_HWNDTranslate(m_hWnd, kApp, kModule, kSection);
  m_Progress.SetRange(static_cast<short>(m_nLower), static_cast<short>(m_nUpper));
  m_Progress.SetStep(m_nStep);
  m_Progress.SetPos(m_nLower);
  char caption[256] = {0};
  ::LoadString(AfxGetResourceHandle(), m_nCaptionID, caption, sizeof(caption));
  SetWindowText(caption[0] ? static_cast<LPCTSTR>(VANQ_Translate(kApp, kModule, kSection, caption)) : "");
  return TRUE;
}

void CProgressDlg::OnOK() {}  // Enter does nothing

void CProgressDlg::OnCancel() { m_bCancel = TRUE; }  // the dialog stays open

BOOL CProgressDlg::PreTranslateMessage(MSG* pMsg) {
  // Enter is swallowed so the default button does not cancel.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_RETURN) return TRUE;
  return CDialog::PreTranslateMessage(pMsg);
}

void CProgressDlg::PumpMessages() {
  if (!m_hWnd) return;
  MSG msg;
  for (int n = 0; n < 10000 && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++n) {
    if (msg.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (m_hWnd && (msg.hwnd == m_hWnd || ::IsChild(m_hWnd, msg.hwnd))) {
      if (PreTranslateMessage(&msg)) continue;
      if (::IsDialogMessage(m_hWnd, &msg)) continue;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessage(&msg);
  }
}

void CProgressDlg::UpdatePercent(int pos) {
  if (!m_hWnd) return;
  int p = m_nUpper != m_nLower ? (pos - m_nLower) * 100 / (m_nUpper - m_nLower) : 0;
  if (p != 100) p %= 100;
  CString text;
  text.Format("%d%c", p, '%');
  CString current;
  GetDlgItemText(IDC_PROGRESS_PERCENT, current);
  if (current != text) SetDlgItemText(IDC_PROGRESS_PERCENT, text);
}

void CProgressDlg::SetRange(int lower, int upper) {
  m_nLower = lower;
  m_nUpper = upper;
  if (m_Progress.m_hWnd) m_Progress.SetRange(static_cast<short>(lower), static_cast<short>(upper));
}

int CProgressDlg::SetStep(int step) {
  m_nStep = step;
  return m_Progress.m_hWnd ? m_Progress.SetStep(step) : 0;
}

int CProgressDlg::StepIt() {
  PumpMessages();
  if (!m_Progress.m_hWnd) return 0;
  int previous = m_Progress.StepIt();
  UpdatePercent(previous + m_nStep);
  return previous;
}

int CProgressDlg::SetPos(int pos) {
  PumpMessages();
  if (!m_Progress.m_hWnd) return 0;
  int previous = m_Progress.SetPos(pos);
  UpdatePercent(pos);
  return previous;
}

int CProgressDlg::OffsetPos(int delta) {
  PumpMessages();
  if (!m_Progress.m_hWnd) return 0;
  int previous = m_Progress.OffsetPos(delta);
  UpdatePercent(previous + delta);
  return previous;
}

void CProgressDlg::SetStatus(LPCTSTR text) {
  if (m_hWnd) SetDlgItemText(IDC_PROGRESS_STATUS, text);
}

BOOL CProgressDlg::CheckCancel() {
  PumpMessages();
  BOOL result = m_bCancel;
  m_bCancel = FALSE;
  return result;
}

BOOL CProgressDlg::DestroyWindow() {
  if (m_bOwnerDisabled && ::IsWindow(m_hOwner)) ::EnableWindow(m_hOwner, TRUE);
  m_bOwnerDisabled = FALSE;
  return m_hWnd ? CDialog::DestroyWindow() : FALSE;
}
