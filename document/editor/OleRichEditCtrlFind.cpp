// Find and replace in the document's rich-edit control, through its text object model.
#include <string>

#include "document/editor/OleRichEditCtrl.h"
#include "document/editor/detail/ComRelease.h"
#include "platform/ui/richeditctrl/tom.h"
#include "platform/vanq/vanq.h"
#include "platform/win/codepage.h"

namespace {

using rtfengine::Releaser;

constexpr LONG kSearchLength = 1073741823;  // characters a search looks at
constexpr LPCTSTR kCaption = "QX-Quvo";

CString Translate(LPCTSTR text) { return VANQ_Translate("Orvan Eingabe", "tragon_i_Quvo", "OleRichEditCtrl", text); }

// A wide string of code page 1252 text (nullptr for the empty text); the caller frees it.
BSTR AllocBstr(const CString& text) {
  std::wstring wide;
  wide.reserve(static_cast<size_t>(text.GetLength()));
  for (unsigned char c : text.str()) wide.push_back(static_cast<wchar_t>(winplat::Cp1252CodePoint(c)));
  return SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

}  // namespace

ITextDocument* COleRichEditCtrl::GetTextDocument() const {
  IRichEditOle* ole = GetIRichEditOle();
  if (!ole) return nullptr;
  void* doc = nullptr;
  if (ole->QueryInterface(IID_ITextDocument, &doc) != S_OK) doc = nullptr;
  ole->Release();
  return static_cast<ITextDocument*>(doc);
}

BOOL COleRichEditCtrl::FindNext(LPCTSTR lpszText, BOOL bCase, BOOL bWholeWord, int direction, long& hitStart,
                                long& hitEnd) {
  if (!lpszText || !*lpszText) return FALSE;
  Releaser<ITextDocument> doc{GetTextDocument()};
  if (!doc.p) return FALSE;
  CHARRANGE sel{0, 0};
  CRichEditCtrl::GetSel(sel);
  Releaser<ITextRange> range;
  if (doc.p->Range(sel.cpMin, sel.cpMax, &range.p) != S_OK || !range.p) return FALSE;
  const LONG flags = (bCase ? tomMatchCase : 0) | (bWholeWord ? tomMatchWord : 0);
  BSTR text = AllocBstr(lpszText);
  LONG length = 0;
  const HRESULT hr = range.p->FindText(text, direction == 0 ? -kSearchLength : kSearchLength, flags, &length);
  SysFreeString(text);
  if (hr != S_OK || length <= 0) return FALSE;
  LONG start = 0, end = 0;
  range.p->GetStart(&start);
  range.p->GetEnd(&end);
  hitStart = start;
  hitEnd = end;
  return TRUE;
}

void COleRichEditCtrl::ShowNotFound() { MessageBox(Translate("Suchtext nicht gefunden!"), kCaption, MB_OK | MB_ICONINFORMATION); }

BOOL COleRichEditCtrl::FindText(LPCTSTR lpszText, BOOL bCase, BOOL bWholeWord, int direction, BOOL bQuiet) {
  long start = 0, end = 0;
  const BOOL found = FindNext(lpszText, bCase, bWholeWord, direction, start, end);
  if (found)
    CRichEditCtrl::SetSel(start, end);
  else if (!bQuiet)
    ShowNotFound();
  SetFocus();
  return found;
}

void COleRichEditCtrl::ReplaceText(LPCTSTR lpszSearch, LPCTSTR lpszReplace, BOOL bCase, BOOL bWholeWord,
                                   int direction, BOOL bAsk, BOOL bAll) {
  for (;;) {
    long start = 0, end = 0;
    if (!FindNext(lpszSearch, bCase, bWholeWord, direction, start, end)) {
      if (!bAll || bAsk) ShowNotFound();
      break;
    }
    CRichEditCtrl::SetSel(start, end);
    if (bAsk) {
      const int answer = MessageBox(Translate("Diesen Text ersetzen?"), kCaption, MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDCANCEL) break;
      if (answer == IDNO) {
        if (!bAll) break;
        continue;  // the hit stays selected: the next search starts behind (or in front of) it
      }
    }
    CRichEditCtrl::ReplaceSel(lpszReplace ? lpszReplace : "", TRUE);
    // The next search must not look into the replacement: backward it starts in front of it.
    if (direction == 0) CRichEditCtrl::SetSel(start, start);
    if (!bAll) break;
  }
  SetFocus();
}
