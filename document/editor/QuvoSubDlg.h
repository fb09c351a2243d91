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
//   QuvoSubDlgInsert.cpp     the insert menu, building blocks, tables, database, document and single-value
//                            import, the building-block list
#pragma once

#include "document/editor/QuvoDlgSymbol.h"
#include "document/editor/QuvoRichEditCtrl.h"
#include "document/QuvoSubData.h"
#include "env/ResizeCtrl.h"
#include "platform/mfc/AfxBars.h"
#include "platform/mfc/AfxCmn.h"
#include "platform/mfc/AfxWin.h"
#include "platform/mfc/ButtonST.h"
#include "platform/qxdom/qxdom.h"

class CQuvoSubDlg : public CDialog {
  DECLARE_DYNAMIC(CQuvoSubDlg)

 public:
  // The toolbars (a control bar passes the commands and notifications of its children, the combo boxes and
  // the tooltips, and the accelerator table's commands on to the dialog).
  class CFirstToolBar : public CToolBar {};
  class CSecondToolBar : public CToolBar {
   public:
    CComboBox m_comboStyle;   // 11522, the paragraph styles
    CComboBox m_comboHeight;  // 11524, editable, text heights in points
    CComboBox m_comboZoom;    // 11546, page width and percentages
  };

  // Template 11623; no window yet; restricted until the main dialog clears the flag.
  explicit CQuvoSubDlg(CWnd* pParent = nullptr);
  ~CQuvoSubDlg() override;
  CQuvoSubDlg(const CQuvoSubDlg&) = delete;
  CQuvoSubDlg& operator=(const CQuvoSubDlg&) = delete;

  // Store (TRUE): the text goes into the document part (its empty flag set when only the final mark is
  // left) and the zoom choice into the settings. Load (FALSE): the document part's text comes into the
  // control (a reload-flagged text passes once through the clipboard and is calculated), the owner's
  // variables are refreshed and the document is calculated. Returns the data exchange's result; FALSE
  // without a document part.
  virtual BOOL SyncDocument(BOOL store);
  // The toolbars, the mirrors and the boxes follow the format of the selection (a value that is not uniform
  // leaves its button as it was). Run when the selection changes, after every command, box choice and change
  // of the text, and when a document is loaded.
  void SyncToolbarState();
  // Lets the user edit the document part's input values (unless forced, only for a template position) and
  // writes them into the formulas assigning them. Nothing without a document part or without input values.
  void EditInputValues(BOOL force, CQuvoSubData* data);
  // Applies the zoom box's choice: page width follows the formatting rectangle (650 px = 100 %); a number
  // at or below 10 or at or above 250, or a page width the control cannot show, keeps the zoom.
  void ApplyZoom();

  // Interactive calculation: the control's text through the document part's calculation driver and back,
  // selection and zoom kept, the document stored, then the load takeovers of the hidden commands.
  void Calculate();
  // After a calculation (F5, Shift+F5): the scripts of the document part that failed (LoadMacros, hooks) are
  // said in a message once for each change of the script and its failures, with the choice to edit the first
  // failing script at its error (the document script, or a macro file). TRUE when the user edited it: the
  // scripts are loaded again, to be calculated once more. Cancel, in the message or the script editor, keeps
  // the script as it is.
  BOOL OfferScriptEdit();
  // Inserts a table of the owner's imported values at the caret (context-menu entry 340).
  void InsertTakeoverProtocol();
  // Each hidden command LT|path|name (name compared ignoring case) becomes an imported value, refreshed from
  // its source and merged into the owner's variable definitions; other entries are passed over.
  void CollectLoadTakeovers(const CStringArray& hiddenCommands);
  // The single-value import dialog; on OK the value's variable name at the caret (the name of its import when
  // the value is imported already), the value merged into the owner's variable definitions; the value menu
  // keeps the variables of the last calculation.
  void ImportSingleValue();

  // Insert commands. Each leaves text and document unchanged when its dialog is cancelled.
  // A position's document from folder 0 (the current directory), 1 (user templates) or 2 (library), pasted
  // at the caret from the clipboard the import dialog fills.
  void InsertDocument(int folder);
  // The selection as the document of a new position made from the building-block template (a missing
  // template is named in a message; one without a document part writes nothing).
  void SaveAsBuildingBlock();
  // The database dialog's active values as a table of formulas "variable = value [unit]".
  void InsertDatabaseValues();
  // A table of the document part's template, edited in the table dialog; the template keeps its layout.
  void InsertNewTable();
  // The selected table edited in the table dialog.
  void ChangeMarkedTable();
  void ShowSymbolDialog();
  // The building-block list ("Vorlagen\autoText.dat" below the installation root, opened at first use):
  // one menu text "Einfügen \AutoText\<category>\<name>" per item; and the text of a menu path's item
  // (empty when the category or the item is missing).
  void ReadAutoText(CStringArray& list);
  CString GetAutoText(LPCTSTR menuPath);

  // The folders of the document commands, without trailing backslash.
  static CString DocumentFolder(int folder);
  // The table widths of a database import, in twips.
  static constexpr int kDatabaseWidths[] = {4535, 1701, 397, 1134, 1304};

  // The host forwards its messages here: a right button anywhere in the editor opens the context menu,
  // keys go through accelerator table 11511, the rest to the dialog's own keys.
  BOOL PreTranslateMessage(MSG* pMsg) override;

  CQuvoRichEditCtrl& GetDocumentCtrl() { return m_ctrlDoc; }
  CFirstToolBar& GetFirstToolBar() { return m_wndToolBar1; }
  CSecondToolBar& GetSecondToolBar() { return m_wndToolBar2; }

  // The lists of the boxes: text heights in points (applied as points x 20 twips); the zoom box holds the
  // page width, then the percentages, and its index is the stored zoom choice ("iZoom", 9 = "100 %").
  static constexpr int kTextHeights[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 36};
  static constexpr const char* kPageWidth = "Seitenbreite";
  static constexpr const char* kZoomPercentages[] = {"50 %",  "60 %",  "70 %",  "75 %",  "80 %",  "85 %",
                                                     "90 %",  "95 %",  "100 %", "105 %", "110 %", "115 %",
                                                     "120 %", "125 %", "130 %", "140 %", "150 %", "200 %"};
  static constexpr int kDefaultZoomIndex = 9;
  // The zoom choice the setting holds (the default when it holds none).
  static long StoredZoomIndex();
  static constexpr int kStyleCount = 10;
  // Page width shows a formatting rectangle of this many pixels at 100 %.
  static constexpr double kPageWidthPixels = 650.0;
  // The zoom in percent at which the control's formatting rectangle shows the page width.
  static int PageWidthPercent(COleRichEditCtrl& ctrl);

  // The texts of the boxes and menus, translated (section "SubDlg").
  static CString Translate(LPCTSTR text);
  // The untranslated name of paragraph style 0 ("Standard") to 9 ("Überschrift 9").
  static CString StyleName(int index);
  // The decimals an entered input value is written with into its formula: the formula's digits unless they
  // change the value; then the fewest (at most 6) that show it.
  static int InputValueDigits(double value, int digits);

 private:
  CButtonST m_btnMainCommand;  // control 1000
  CButtonST m_btnSpare;        // never created

 public:
  // Paragraph mirror.
  int m_nLeftIndent = 0;    // twips
  int m_nOffset = 0;        // hanging offset, twips
  BYTE m_nLineSpacing = 0;  // 0 single, 1 one and a half, 2 double, 255 not uniform

 private:
  CQuvoRichEditCtrl m_ctrlDoc;  // control id 4677
  CFirstToolBar m_wndToolBar1;  // toolbar 11506
  CSecondToolBar m_wndToolBar2; // toolbar 11508

 public:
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

  BOOL m_bRestricted = TRUE;           // button 1000 hidden and 40044 disabled while set
  HACCEL m_hAccel = nullptr;           // table 11511, loaded at initialisation
  CQuvoSubData* m_pSubData = nullptr;  // the document part (not owned); it points back to the editor
  BOOL m_bSymbolDlgCreated = FALSE;
  BOOL m_bSymbolDlgShowing = FALSE;
  CQuvoDlgSymbol m_dlgSymbol;
  HQXDOC m_hBlockListDoc = nullptr;    // the building-block list, loaded at first use (BlockListDoc)

 private:
  CResizeCtrl m_resize;

 protected:
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  // Every command (button, key, menu, dialog), a box's new choice and a change of the text end with the
  // toolbars following the format at the caret.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void DoDataExchange(CDataExchange* pDX) override;
  BOOL OnInitDialog() override;
  // Enter and Escape never close the embedded editor.
  void OnOK() override {}
  void OnCancel() override {}

  // Window messages.
  afx_msg void OnSize(UINT nType, int cx, int cy);
  afx_msg void OnShowWindow(BOOL bShow, UINT nStatus);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);

  // Character format (toggle buttons: the button's state is the new state).
  afx_msg void OnBold();          // 11503
  afx_msg void OnItalic();        // 11504
  afx_msg void OnUnderline();     // 11505
  afx_msg void OnSubscript();     // 11526
  afx_msg void OnSuperscript();   // 11527
  afx_msg void OnFormulaMark();   // 11525
  afx_msg void OnFormulaKey();    // 40034 F9: flips 11525, then as 11525
  afx_msg void OnSymbolFont();    // 40049
  // Paragraph format.
  afx_msg void OnAlignLeft();     // 11506
  afx_msg void OnAlignCenter();   // 11507
  afx_msg void OnAlignRight();    // 11509
  afx_msg void OnAlignJustify();  // 11528
  afx_msg void OnStyleKey(UINT id);  // 40036..40041, 40045..40048: Alt+0..Alt+9
  afx_msg void OnStyleChange();   // 11522 selection
  afx_msg void OnHeightChange();  // 11524 selection
  afx_msg void OnZoomChange();    // 11546 selection
  afx_msg void OnLineSpacing();   // 11530 menu
  afx_msg void OnNumbering();     // 11531 menu
  afx_msg void OnBullets();       // 11532
  afx_msg void OnIndent();        // 11533
  afx_msg void OnOutdent();       // 11534
  // Editing.
  afx_msg void OnCut();           // 11529
  afx_msg void OnCopy();          // 11535
  afx_msg void OnPaste();         // 11536
  afx_msg void OnUndo();          // 11537
  afx_msg void OnRedo();          // 11538
  afx_msg void OnPageBreak();     // 40001 Ctrl+Enter
  afx_msg void OnShowSymbols();   // 40051 Alt+S
  // Dialogs.
  afx_msg void OnSearch();        // 11539
  afx_msg void OnSearchAgain();   // 40035 F3
  afx_msg void OnReplace();       // 11540
  afx_msg void OnReplaceAgain();  // 40042 Alt+F3
  afx_msg void OnScript();        // 40003
  afx_msg void OnSettings();      // 40011
  afx_msg void OnHelp();          // 40033 F1
  afx_msg void OnMainCommand();   // button 1000: 40032 to the main window
  // Calculation.
  afx_msg void OnCalculate();                // 11544 F5
  afx_msg void OnWriteAndCalculate();        // 40052 Shift+F5
  afx_msg void OnCalculateAndOpenOutput();   // 40044
  afx_msg void OnValueTransfer();            // 11547
  afx_msg void OnFormulaOverview();          // 11545
  // Tables, database values and the insert menu.
  afx_msg void OnNewTable();        // 11541, menu 311
  afx_msg void OnChangeTable();     // 11542, menu 309
  afx_msg void OnDatabaseTable();   // 40043 Alt+M, menu 313
  afx_msg void OnInsertMenu();      // 40050

  DECLARE_MESSAGE_MAP()

 private:
  // Creation and layout.
  BOOL CreateToolBar(CToolBar& bar, UINT resourceId);
  void CreateCombo(CComboBox& box, UINT id, int width, DWORD kindStyle);
  void FillCombos();
  void Layout();
  void LayoutBars();
  // The text-height box shows a height in points (empty: not uniform) and ticks its entry when it has one.
  void ShowTextHeight(const CString& height, BOOL inList);
  // Button states; nothing while the toolbar has no window.
  static void PressButton(CToolBar& bar, UINT id, BOOL pressed);
  static BOOL IsButtonPressed(CToolBar& bar, UINT id);
  static void FlipButton(CToolBar& bar, UINT id);
  BOOL OnToolTipText(NMHDR* pNMHDR, LRESULT* pResult);

  // Operations behind the commands.
  void SetStyle(int index);
  void SetAlignmentMirror(int mirror);
  void SetCharEffect(CToolBar& bar, UINT id, DWORD effect, BOOL& mirror);
  void SetScript(UINT pressedId, DWORD effect);
  void ApplyTextHeightEntry(int index);
  void ApplyNumbering(int kind, WORD tab);
  void InsertPageBreak();
  // The building-block list, opened at the first call; null when it cannot be read.
  HQXDOC BlockListDoc();
  void ShowContextMenu();
  void OnContextCommand(UINT id, const CStringArray& variableNames);

  CString m_sScriptFailuresSaid;  // the script and its failures the last OfferScriptEdit named
};
