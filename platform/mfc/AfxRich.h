// The rich-edit control class of the class library and the start-up of its window class. Members are thin
// wrappers of the control's messages (platform/ui/richeditctrl/richedit.h).
#pragma once

#include "platform/mfc/AfxWin.h"
#include "platform/ui/richeditctrl/richedit.h"
#include "platform/ui/richeditctrl/richeditole.h"

class CRichEditCtrl : public CWnd {
  DECLARE_DYNAMIC(CRichEditCtrl)
 public:
  using CWnd::Create;
  // Creates a "RICHEDIT50W" window.
  BOOL Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID);

  // ---- Text and streaming ----
  long StreamIn(int nFormat, EDITSTREAM& es) { return static_cast<long>(Send(EM_STREAMIN, nFormat, &es)); }
  long StreamOut(int nFormat, EDITSTREAM& es) { return static_cast<long>(Send(EM_STREAMOUT, nFormat, &es)); }
  long GetTextLength() const { return static_cast<long>(Send(WM_GETTEXTLENGTH)); }
  long GetTextLengthEx(DWORD dwFlags = GTL_DEFAULT, UINT uCodePage = 1252) const {
    GETTEXTLENGTHEX t{dwFlags, uCodePage};
    return static_cast<long>(Send(EM_GETTEXTLENGTHEX, &t));
  }
  // The selected text (code page 1252).
  CString GetSelText() const;
  // The text from nFirst to nLast (-1: the end); its length.
  int GetTextRange(int nFirst, int nLast, CString& refString) const;
  void ReplaceSel(LPCTSTR lpszNewText, BOOL bCanUndo = FALSE) {
    SendMessage(EM_REPLACESEL, static_cast<WPARAM>(bCanUndo), reinterpret_cast<LPARAM>(lpszNewText));
  }
  void LimitText(long nChars = 0) { SendMessage(EM_EXLIMITTEXT, 0, static_cast<LPARAM>(nChars)); }
  long GetLimitText() const { return static_cast<long>(Send(EM_GETLIMITTEXT)); }
  BOOL SetReadOnly(BOOL bReadOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, static_cast<WPARAM>(bReadOnly))); }
  // The position of the hit (pFindText->chrgText holds it), -1 when none.
  long FindText(DWORD dwFlags, FINDTEXTEX* pFindText) const {
    return static_cast<long>(SendMessage(EM_FINDTEXTEX, static_cast<WPARAM>(dwFlags), reinterpret_cast<LPARAM>(pFindText)));
  }

  // ---- Selection ----
  void SetSel(long nStartChar, long nEndChar) {
    CHARRANGE cr{static_cast<LONG>(nStartChar), static_cast<LONG>(nEndChar)};
    SetSel(cr);
  }
  void SetSel(CHARRANGE& cr) { SendMessage(EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
  void GetSel(long& nStartChar, long& nEndChar) const {
    CHARRANGE cr{0, 0};
    GetSel(cr);
    nStartChar = cr.cpMin;
    nEndChar = cr.cpMax;
  }
  void GetSel(CHARRANGE& cr) const { SendMessage(EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr)); }
  WORD GetSelectionType() const { return static_cast<WORD>(Send(EM_SELECTIONTYPE)); }
  void HideSelection(BOOL bHide, BOOL bPerm) {
    SendMessage(EM_HIDESELECTION, static_cast<WPARAM>(bHide), static_cast<LPARAM>(bPerm));
  }

  // ---- Formats (the mask returned tells which attributes are uniform) ----
  DWORD GetSelectionCharFormat(CHARFORMAT& cf) const { return GetCharFormatOf(SCF_SELECTION, &cf, sizeof(cf)); }
  DWORD GetSelectionCharFormat(CHARFORMAT2& cf) const { return GetCharFormatOf(SCF_SELECTION, &cf, sizeof(cf)); }
  DWORD GetDefaultCharFormat(CHARFORMAT& cf) const { return GetCharFormatOf(SCF_DEFAULT, &cf, sizeof(cf)); }
  DWORD GetDefaultCharFormat(CHARFORMAT2& cf) const { return GetCharFormatOf(SCF_DEFAULT, &cf, sizeof(cf)); }
  BOOL SetSelectionCharFormat(CHARFORMAT& cf) { return SetCharFormatOf(SCF_SELECTION, &cf, sizeof(cf)); }
  BOOL SetSelectionCharFormat(CHARFORMAT2& cf) { return SetCharFormatOf(SCF_SELECTION, &cf, sizeof(cf)); }
  BOOL SetWordCharFormat(CHARFORMAT& cf) { return SetCharFormatOf(SCF_SELECTION | SCF_WORD, &cf, sizeof(cf)); }
  BOOL SetWordCharFormat(CHARFORMAT2& cf) { return SetCharFormatOf(SCF_SELECTION | SCF_WORD, &cf, sizeof(cf)); }
  BOOL SetDefaultCharFormat(CHARFORMAT& cf) { return SetCharFormatOf(SCF_DEFAULT, &cf, sizeof(cf)); }
  BOOL SetDefaultCharFormat(CHARFORMAT2& cf) { return SetCharFormatOf(SCF_DEFAULT, &cf, sizeof(cf)); }
  DWORD GetParaFormat(PARAFORMAT& pf) const { return GetParaFormatOf(&pf, sizeof(pf)); }
  DWORD GetParaFormat(PARAFORMAT2& pf) const { return GetParaFormatOf(&pf, sizeof(pf)); }
  BOOL SetParaFormat(PARAFORMAT& pf) { return SetParaFormatOf(&pf, sizeof(pf)); }
  BOOL SetParaFormat(PARAFORMAT2& pf) { return SetParaFormatOf(&pf, sizeof(pf)); }
  // Returns the previous background colour.
  COLORREF SetBackgroundColor(BOOL bSysColor, COLORREF cr) {
    return static_cast<COLORREF>(SendMessage(EM_SETBKGNDCOLOR, static_cast<WPARAM>(bSysColor), static_cast<LPARAM>(cr)));
  }

  // ---- Layout, view and lines ----
  DWORD SetEventMask(DWORD dwEventMask) { return static_cast<DWORD>(SendMessage(EM_SETEVENTMASK, 0, dwEventMask)); }
  DWORD GetEventMask() const { return static_cast<DWORD>(Send(EM_GETEVENTMASK)); }
  // Lines wrap at lLineWidth twips (0: at the window's width).
  BOOL SetTargetDevice(HDC hDC, long lLineWidth) {
    return static_cast<BOOL>(SendMessage(EM_SETTARGETDEVICE, reinterpret_cast<WPARAM>(hDC), static_cast<LPARAM>(lLineWidth)));
  }
  BOOL SetTargetDevice(CDC& dc, long lLineWidth) { return SetTargetDevice(dc.GetSafeHdc(), lLineWidth); }
  void SetRect(LPCRECT lpRect) { SendMessage(EM_SETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  void GetRect(LPRECT lpRect) const { SendMessage(EM_GETRECT, 0, reinterpret_cast<LPARAM>(lpRect)); }
  // The zoom as numerator / denominator (both 0: no zoom); FALSE for a ratio outside 1/64 .. 64.
  BOOL SetZoom(int nNumerator, int nDenominator) {
    return static_cast<BOOL>(SendMessage(EM_SETZOOM, static_cast<WPARAM>(nNumerator), static_cast<LPARAM>(nDenominator)));
  }
  BOOL GetZoom(int& nNumerator, int& nDenominator) const {
    return static_cast<BOOL>(SendMessage(EM_GETZOOM, reinterpret_cast<WPARAM>(&nNumerator), reinterpret_cast<LPARAM>(&nDenominator)));
  }
  long LineFromChar(long nIndex) const { return static_cast<long>(SendMessage(EM_EXLINEFROMCHAR, 0, nIndex)); }
  int LineIndex(int nLine = -1) const { return static_cast<int>(SendMessage(EM_LINEINDEX, static_cast<WPARAM>(nLine))); }
  int LineLength(int nLine = -1) const { return static_cast<int>(SendMessage(EM_LINELENGTH, static_cast<WPARAM>(nLine))); }
  int GetLineCount() const { return static_cast<int>(Send(EM_GETLINECOUNT)); }
  int GetFirstVisibleLine() const { return static_cast<int>(Send(EM_GETFIRSTVISIBLELINE)); }
  // The client position of a character's top left corner.
  CPoint GetCharPos(long lChar) const;
  // The character nearest to a client point.
  int CharFromPos(CPoint pt) const;
  void LineScroll(int nLines, int nChars = 0) { SendMessage(EM_LINESCROLL, static_cast<WPARAM>(nChars), nLines); }

  // ---- Undo and the clipboard ----
  BOOL CanUndo() const { return static_cast<BOOL>(Send(EM_CANUNDO)); }
  BOOL CanRedo() const { return static_cast<BOOL>(Send(EM_CANREDO)); }
  BOOL Undo() { return static_cast<BOOL>(SendMessage(EM_UNDO)); }
  BOOL Redo() { return static_cast<BOOL>(SendMessage(EM_REDO)); }
  void EmptyUndoBuffer() { SendMessage(EM_EMPTYUNDOBUFFER); }
  BOOL CanPaste(UINT nFormat = 0) const { return static_cast<BOOL>(SendMessage(EM_CANPASTE, nFormat)); }
  void Copy() { SendMessage(WM_COPY); }
  void Cut() { SendMessage(WM_CUT); }
  void Paste() { SendMessage(WM_PASTE); }
  void Clear() { SendMessage(WM_CLEAR); }

  // ---- OLE ----
  BOOL SetOLECallback(IRichEditOleCallback* pCallback) {
    return static_cast<BOOL>(SendMessage(EM_SETOLECALLBACK, 0, reinterpret_cast<LPARAM>(pCallback)));
  }
  // The control's OLE interface with a reference the caller releases; nullptr when none.
  IRichEditOle* GetIRichEditOle() const;

 private:
  LRESULT Send(UINT msg) const { return SendMessage(msg); }
  LRESULT Send(UINT msg, const void* lp) const { return SendMessage(msg, 0, reinterpret_cast<LPARAM>(lp)); }
  LRESULT Send(UINT msg, int wp, const void* lp) const {
    return SendMessage(msg, static_cast<WPARAM>(wp), reinterpret_cast<LPARAM>(lp));
  }
  DWORD GetCharFormatOf(WPARAM scope, void* cf, UINT size) const;
  BOOL SetCharFormatOf(WPARAM scope, void* cf, UINT size);
  DWORD GetParaFormatOf(void* pf, UINT size) const;
  BOOL SetParaFormatOf(void* pf, UINT size);
};

// Makes the rich-edit window classes available; TRUE when they are (calling again changes nothing).
BOOL AfxInitRichEdit2();
