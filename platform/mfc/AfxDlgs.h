// The common file dialog of the class library over GetOpenFileName/GetSaveFileName (platform/ui/commdlg.h).
//
// The object becomes the explorer-style child dialog inside the dialog's frame: while the dialog runs,
// m_hWnd is the child and GetParent() the frame. The child is the template of m_ofn.lpTemplateName (with
// OFN_ENABLETEMPLATE set by the caller) or an empty one. The virtual operations are called from the child's
// messages: OnInitDialog (WM_INITDIALOG; the frame exists), OnInitDone, OnFileNameChange (a file selected),
// OnFolderChange, OnTypeChange (m_ofn.nFilterIndex is the new type), and OnFileNameOK when the name was
// accepted by the frame's checks: returning TRUE refuses it and keeps the dialog open.
#pragma once

#include <string>

#include "platform/mfc/AfxWin.h"
#include "platform/ui/commdlg.h"

class CFileDialog : public CDialog {
  DECLARE_DYNAMIC(CFileDialog)
 public:
  // lpszFilter: pairs separated by '|' and ended by "||" ("Texte|*.txt;*.asc|Alle|*.*||"). lpszDefExt: the
  // extension added to a name without one (a leading "*." or "." is not part of it). lpszFileName: the name
  // shown first.
  explicit CFileDialog(BOOL bOpenFileDialog, LPCTSTR lpszDefExt = nullptr, LPCTSTR lpszFileName = nullptr,
                       DWORD dwFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCTSTR lpszFilter = nullptr,
                       CWnd* pParentWnd = nullptr);

  OPENFILENAME m_ofn;

  // IDOK with a chosen name, IDCANCEL on Cancel or failure (CommDlgExtendedError tells which).
  INT_PTR DoModal() override;

  // The full path; while the dialog runs, the one the name in the frame's edit gives.
  CString GetPathName() const;
  // The name with extension, the extension without its dot, the name without extension.
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  // The folder shown while the dialog runs; afterwards the chosen file's folder.
  CString GetFolderPath() const;
  BOOL GetReadOnlyPref() const { return (m_ofn.Flags & OFN_READONLY) != 0; }

  // Frame controls, while the dialog runs.
  void SetControlText(int nID, LPCTSTR lpsz);
  void HideControl(int nID);
  void SetDefExt(LPCSTR lpsz);

  BOOL m_bOpenFileDialog;

 protected:
  BOOL OnInitDialog() override;
  virtual void OnInitDone() {}
  virtual void OnFileNameChange() {}
  virtual void OnFolderChange() {}
  virtual void OnTypeChange() {}
  // TRUE refuses the name (the dialog stays open).
  virtual BOOL OnFileNameOK() { return FALSE; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

 private:
  static UINT_PTR HookProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
  // A text the frame answers to a CDM_GET message (empty when it does not run).
  CString FrameText(UINT message) const;

  std::string m_filter;  // '|' turned into '\0'
  CString m_strDefExt;
  char m_szFileName[MAX_PATH] = {};
  char m_szFileTitle[MAX_PATH] = {};
};
