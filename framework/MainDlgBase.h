// The suite's base of a module's main dialog, the input dialog the host embeds in one of its windows: it
// keeps the window size after initialisation, selects tabs with a hook after each change, and ignores Enter
// and Escape (the host decides when the dialog goes).
#pragma once

#include "platform/mfc/AfxWin.h"
#include "platform/qxdom/qxdom.h"

class CMainDlgBase : public CDialog {
  DECLARE_DYNCREATE(CMainDlgBase)
 public:
  CMainDlgBase();
  explicit CMainDlgBase(UINT nIDTemplate, CWnd* pParentWnd = nullptr);

  // Width and height of the window rectangle after initialisation; 0 before.
  void GetInitialSize(int& width, int& height) const;

  // Selects the tab (by page id on a COrvanTabCtrl, by index on any other tab control) unless it is
  // already selected and not 0, then calls OnTabChanged. Tab 0 always runs through.
  void SelectTab(int tab, CWnd* tabCtrl);

  // The preset document of a program: "QX-<program>[_<module>] Vorbelegung.qxx" in the presets folder
  // ("VorlagenDir" of software\Orvan\INI\start, else the data folder's "Vorlagen").
  static CString GetPresetFilePath(const CString& progCode, const CString& moduleCode);
  // Copies the preset document to the new path, makes the copy writable and opens it; null when it cannot
  // be copied or opened. The caller closes the document.
  static HQXDOC CreatePositionFromPreset(const CString& progCode, const CString& moduleCode,
                                         const CString& newPath);

  // Hook after a tab change; empty here.
  virtual void OnTabChanged() {}

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override {}
  void OnCancel() override {}
  // WM_DESTROY and WM_SHOWWINDOW take the default processing.
  DECLARE_MESSAGE_MAP()

  int m_initialWidth = 0;
  int m_initialHeight = 0;
};
