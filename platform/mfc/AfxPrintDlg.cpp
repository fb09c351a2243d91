// The print dialog over the layer's PDF printer.
#include <cstdlib>
#include <string>

#include "platform/mfc/AfxPrint.h"
#include "platform/ui/uiplat.h"

namespace {

// Registered on first use so that any program of the suite gets the dialog without a resource file.
const char* kTemplate = R"(
1538 DIALOGEX 0, 0, 260, 118
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU
CAPTION "Drucken"
FONT 8, "MS Sans Serif"
BEGIN
    LTEXT           "Drucker:",1093,7,9,50,8
    COMBOBOX        1139,60,7,193,60,CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP
    LTEXT           "Datei:",1094,7,27,50,8
    EDITTEXT        1152,60,25,193,12,ES_AUTOHSCROLL
    LTEXT           "Exemplare:",1095,7,45,50,8
    EDITTEXT        1154,60,43,30,12,ES_NUMBER
    AUTOCHECKBOX    "Sortieren",1041,100,44,60,10
    DEFPUSHBUTTON   "OK",IDOK,146,97,50,14
    PUSHBUTTON      "Abbrechen",IDCANCEL,203,97,50,14
END
)";

void EnsureTemplate() {
  // A template already registered under IDD is kept, and a parse error registers nothing.
  if (ui::FindDialogTemplate(MAKEINTRESOURCE(CPrintDialog::IDD))) return;
  ui::ResourceSet set;
  std::string error;
  if (ui::ParseResourceScript(kTemplate, set, error))
    for (const ui::DialogTemplate& d : set.dialogs) ui::RegisterDialogTemplate(d);
}

}  // namespace

// bPrintSetupOnly only adds PD_PRINTSETUP to the flags.
CPrintDialog::CPrintDialog(BOOL bPrintSetupOnly, DWORD dwFlags, CWnd* pParentWnd)
    : CDialog(static_cast<UINT>(IDD), pParentWnd), m_dwFlags(dwFlags | (bPrintSetupOnly ? PD_PRINTSETUP : 0)) {}

INT_PTR CPrintDialog::DoModal() {
  EnsureTemplate();
  return CDialog::DoModal();
}

BOOL CPrintDialog::OnInitDialog() {
  CDialog::OnInitDialog();
  ::SendDlgItemMessage(m_hWnd, kPrinterId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("PDF"));
  int current = 0;
  if (ui::PrintSpooler* spooler = ui::GetPrintSpooler()) {
    for (const std::string& printer : spooler->Printers()) {
      const LRESULT at = ::SendDlgItemMessage(m_hWnd, kPrinterId, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(printer.c_str()));
      // The selection returns to the printer chosen before, and stays on PDF (entry 0) otherwise.
      if (!m_strPrinter.IsEmpty() && printer == m_strPrinter.GetString()) current = static_cast<int>(at);
    }
  }
  ::SendDlgItemMessage(m_hWnd, kPrinterId, CB_SETCURSEL, static_cast<WPARAM>(current), 0);
  SetDlgItemText(kFileId, m_strFile);
  SetDlgItemInt(kCopiesId, static_cast<UINT>(m_nCopies), FALSE);
  CheckDlgButton(kCollateId, (m_dwFlags & PD_COLLATE) ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

void CPrintDialog::OnOK() {
  CString file, printer;
  GetDlgItemText(kFileId, file);
  file.Trim();
  const LRESULT sel = ::SendDlgItemMessage(m_hWnd, kPrinterId, CB_GETCURSEL, 0, 0);
  // Entry 0 (PDF) and no selection (CB_ERR is negative) both leave the printer name empty.
  if (sel > 0) {
    char name[256] = {};
    // A name that would not fit into 256 bytes with its terminator is not read, so the printer
    // stays empty and the file is used.
    if (::SendDlgItemMessage(m_hWnd, kPrinterId, CB_GETLBTEXTLEN, static_cast<WPARAM>(sel), 0) < static_cast<LRESULT>(sizeof name))
      ::SendDlgItemMessage(m_hWnd, kPrinterId, CB_GETLBTEXT, static_cast<WPARAM>(sel), reinterpret_cast<LPARAM>(name));
    printer = name;
  }
  if (printer.IsEmpty() && file.IsEmpty()) return;  // no file to print into: the dialog stays open
  BOOL ok = FALSE;
  UINT copies = GetDlgItemInt(kCopiesId, &ok, FALSE);
  // Unreadable counts and counts outside 1 to 9999 fall back to 1; for example, 0 or 12000 gives
  // 1.
  m_nCopies = ok && copies >= 1 && copies <= 9999 ? static_cast<int>(copies) : 1;
  if (IsDlgButtonChecked(kCollateId) == BST_CHECKED)
    m_dwFlags |= PD_COLLATE;
  else
    m_dwFlags &= ~static_cast<DWORD>(PD_COLLATE);
  m_strFile = file;
  m_strPrinter = printer;
  CDialog::OnOK();
}

HDC CPrintDialog::GetPrinterDC() const {
  // A chosen printer takes precedence over the file. 794 by 1123 pixels is A4 at 96 dpi, since 210
  // mm / 25.4 × 96 ≈ 794 and 297 mm / 25.4 × 96 ≈ 1123.
  if (!m_strPrinter.IsEmpty()) return ui::CreateSpoolingPrinterDC(std::string(m_strPrinter.GetString()), m_nCopies, 794, 1123, 96);
  if (m_strFile.IsEmpty()) return nullptr;
  return ui::CreatePdfPrinterDC(std::string(m_strFile.GetString()), 794, 1123, 96);
}
