// The editor's special-character dialog (dialog 11513, modeless): 145 glyph buttons in the font "Symbol"
// insert their character into the editor's document; the extra height (points, edit 1001 with spin 1003)
// makes the glyph larger than the text around it. The editor creates it once and shows and hides it; it
// uses of the editor only GetDocumentCtrl() and m_bSymbolDlgShowing. Position and extra height are kept in
// the settings ("symbolDlgPosX", "symbolDlgPosY", "symbolH") when the window is destroyed. The extra
// height stays within the spin's range 0..32: a glyph is never inserted at a height out of it.
#pragma once

#include "platform/mfc/AfxCmn.h"

class CQuvoSubDlg;
class CQuvoRichEditCtrl;
class CQuvoDlgSymbol;

// A glyph button: a click inserts its one-character caption into the target control at the selection,
// the glyph alone in "Symbol" at the text height plus the dialog's extra height, typing going on in the
// text's own font at the text height. Without a target a click does nothing.
class CBtnInsertSymbol : public CButton {
 public:
  CQuvoRichEditCtrl* m_pTarget = nullptr;
  CQuvoDlgSymbol* m_pDialog = nullptr;

  // The insertion itself (also what the click runs): caption c with extra height e points.
  static void InsertGlyph(CQuvoRichEditCtrl& target, const CString& glyph, int extraHeightPt);

 protected:
  afx_msg void OnClicked();
  DECLARE_MESSAGE_MAP()
};

class CQuvoDlgSymbol : public CDialog {
 public:
  static constexpr UINT kFirstGlyphId = 11570;
  static constexpr UINT kLastGlyphId = 11714;
  static constexpr int kGlyphCount = static_cast<int>(kLastGlyphId - kFirstGlyphId + 1);

  explicit CQuvoDlgSymbol(CQuvoSubDlg* pEditor = nullptr);
  ~CQuvoDlgSymbol() override;
  // Creates the modeless window from template 11513.
  BOOL Create(CWnd* pParent);
  using CDialog::Create;

  // The caption of glyph button id (one character; empty outside 11570..11714).
  static CString GlyphCaption(UINT id);
  CBtnInsertSymbol& GlyphButton(UINT id) { return m_buttons[id - kFirstGlyphId]; }

  CQuvoSubDlg* m_pEditor = nullptr;
  int m_nExtraHeight = 0;  // points

 protected:
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  afx_msg void OnDestroy();
  DECLARE_MESSAGE_MAP()

 private:
  CBtnInsertSymbol m_buttons[kGlyphCount];
  CSpinButtonCtrl m_spin;  // 1003, bound to edit 1001
};
