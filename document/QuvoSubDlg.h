// The editor of the calculation document: a child dialog (template 11623) holding the document's rich-edit
// control, two toolbars with the style, text-height and zoom boxes, the modeless special-character dialog
// and accelerator table 11511. It turns buttons, keys, box choices and context-menu entries into operations
// on the control, keeps the toolbars in step with the format at the caret and moves the text between the
// control and the document part.
//
// The main dialog constructs the editor, sets m_pSubData and m_bRestricted (0), then creates it as its
// child with Create(IDD_QUVO_SUBDLG, parent). Keys reach it only through PreTranslateMessage, which the host
// forwards.
//
// Sources by concern:
//   QuvoSubDlg.cpp           creation, layout, toolbars and their boxes, tooltips, PreTranslateMessage,
//                            showing and hiding
//   QuvoSubDlgCommands.cpp   command handlers, the line-spacing, numbering and context menus
//   QuvoSubDlgSync.cpp       SyncDocument, SyncToolbarState, EditInputValues, zoom
//   QuvoSubDlgCalculate.cpp  Calculate, the load takeover and the commands built on the calculation
//   QuvoSubDlgInsert.cpp     building blocks, tables, database and document import (a later piece)
#pragma once

#include "document/QuvoRichEditCtrl.h"
#include "document/QuvoSubData.h"
#include "env/ResizeCtrl.h"
#include "platform/mfc/AfxWin.h"
#include "platform/qxdom/qxdom.h"

class CQuvoSubDlg : public CDialog {
  DECLARE_DYNAMIC(CQuvoSubDlg)

 public:
  // Template 11623; no window yet; restricted until the main dialog clears the flag.
  explicit CQuvoSubDlg(CWnd* pParent = nullptr);
  ~CQuvoSubDlg() override;
  CQuvoSubDlg(const CQuvoSubDlg&) = delete;
  CQuvoSubDlg& operator=(const CQuvoSubDlg&) = delete;

  // Store (TRUE): the text goes into the document part (its empty flag set when only the final mark is
  // left) and the zoom choice into the settings. Load (FALSE): the document part's text comes into the
  // control (a reload-flagged text passes once through the clipboard and is calculated), the owner's
  // variables are refreshed and the document is calculated. Returns the data exchange's result.
  virtual BOOL SyncDocument(BOOL store);
  // The toolbars, the mirrors and the boxes follow the format of the selection (a value that is not uniform
  // leaves its button as it was).
  void SyncToolbarState();
  // Lets the user edit the document part's input values (unless forced, only for a template position) and
  // writes them into the formulas assigning them. Nothing without a document part or without input values.
  void EditInputValues(BOOL force, CQuvoSubData* data);
  // Applies the zoom box's choice: page width follows the formatting rectangle (650 px = 100 %); a number
  // at or below 10 or at or above 250 keeps the zoom.
  void ApplyZoom();

  // Interactive calculation: the control's text through the document part's calculation driver and back,
  // selection and zoom kept, the document stored, then the load takeovers of the hidden commands.
  void Calculate();
  // Inserts a table of the owner's imported values at the caret (context-menu entry 340).
  void InsertTakeoverProtocol();
  // Each hidden command LT|path|name (name compared ignoring case) becomes an imported value, refreshed from
  // its source and merged into the owner's variable definitions; other entries are passed over.
  void CollectLoadTakeovers(const CStringArray& hiddenCommands);

  CQuvoRichEditCtrl& GetDocumentCtrl() { return m_ctrlDoc; }

  // Paragraph mirror.
  int m_nLeftIndent = 0;    // twips
  int m_nOffset = 0;        // hanging offset, twips
  BYTE m_nLineSpacing = 0;  // 0 single, 1 one and a half, 2 double, 255 not uniform

  // Toolbar mirror.
  BOOL m_bBold = FALSE;
  BOOL m_bItalic = FALSE;
  BOOL m_bUnderline = FALSE;
  BOOL m_bSubscript = FALSE;
  BOOL m_bSuperscript = FALSE;
  BOOL m_bSymbolFont = FALSE;
  BOOL m_bFormula = FALSE;
  int m_nStyle = 0;      // 0 "Standard", 1..9 heading n, -1 not uniform
  int m_nAlign = 0;      // 0 left, 1 centred, 2 right, 3 justified, -1 mixed
  int m_nNumbering = 0;  // 0 none, 1 bullets, 2 arabic, 3/4 lower/upper letters, 5/6 lower/upper roman

  BOOL m_bRestricted = TRUE;        // button 1000 hidden and 40044 disabled while set
  HACCEL m_hAccel = nullptr;        // table 11511, loaded at initialisation
  CQuvoSubData* m_pSubData = nullptr;  // the document part (not owned); it points back to the editor
  BOOL m_bSymbolDlgCreated = FALSE;
  BOOL m_bSymbolDlgShowing = FALSE;
  HQXDOC m_hBlockListDoc = nullptr;  // the building-block list, loaded at first use

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnInitDialog() override;
  // Enter and Escape never close the embedded editor.
  void OnOK() override {}
  void OnCancel() override {}

  // Commands built on the calculation.
  afx_msg void OnWriteAndCalculate();       // 40052 Shift+F5
  afx_msg void OnCalculateAndOpenOutput();  // 40044
  afx_msg void OnValueTransfer();           // 11547
  afx_msg void OnFormulaOverview();         // 11545

  DECLARE_MESSAGE_MAP()

 private:
  CQuvoRichEditCtrl m_ctrlDoc;  // control id 4677
  CResizeCtrl m_resize;
};
