// The text object model of the rich-edit control: a document (ITextDocument) hands out ranges (ITextRange)
// over its text and the selection (ITextSelection); a range reads and changes its text and its paragraph
// format (ITextPara). Positions are character positions as in the control's messages. Get it with
// EM_GETOLEINTERFACE and QueryInterface(IID_ITextDocument). Strings are BSTR; the caller frees those it gets.
#pragma once

#include "platform/win/objbase.h"

// Values of tomBool and the special "no value" answers.
#define tomFalse 0
#define tomTrue (-1)
#define tomUndefined (-9999999)
#define tomToggle (-9999998)
#define tomAutoColor (-9999997)
#define tomDefault (-9999996)

// Units.
#define tomCharacter 1
#define tomWord 2
#define tomSentence 3
#define tomParagraph 4
#define tomLine 5
#define tomStory 6
#define tomScreen 7
#define tomSection 8
#define tomColumn 9
#define tomRow 10
#define tomWindow 11
#define tomCell 12

// Collapse ends, Move/Extend.
#define tomEnd 0
#define tomStart 1
#define tomMove 0
#define tomExtend 1

// Find flags.
#define tomMatchWord 2
#define tomMatchCase 4
#define tomMatchPattern 8

// Paragraph alignment.
#define tomAlignLeft 0
#define tomAlignCenter 1
#define tomAlignRight 2
#define tomAlignJustify 3

// Paragraph styles: the normal style and headings 1 to 9.
#define tomStyleNormal (-1)
#define tomStyleHeading1 (-2)
#define tomStyleHeading2 (-3)
#define tomStyleHeading3 (-4)
#define tomStyleHeading4 (-5)
#define tomStyleHeading5 (-6)
#define tomStyleHeading6 (-7)
#define tomStyleHeading7 (-8)
#define tomStyleHeading8 (-9)
#define tomStyleHeading9 (-10)

// Selection types.
#define tomNoSelection 0
#define tomSelectionIP 1
#define tomSelectionNormal 2

extern const IID IID_ITextDocument;
extern const IID IID_ITextRange;
extern const IID IID_ITextSelection;
extern const IID IID_ITextFont;
extern const IID IID_ITextPara;

struct ITextRange;
struct ITextSelection;

// Character format of a range: a snapshot when got from a range, applied with ITextRange::SetFont.
struct ITextFont : IUnknown {
  virtual HRESULT GetDuplicate(ITextFont** ppFont) = 0;
  virtual HRESULT GetBold(LONG* pValue) = 0;
  virtual HRESULT SetBold(LONG Value) = 0;
  virtual HRESULT GetItalic(LONG* pValue) = 0;
  virtual HRESULT SetItalic(LONG Value) = 0;
  virtual HRESULT GetUnderline(LONG* pValue) = 0;
  virtual HRESULT SetUnderline(LONG Value) = 0;
  virtual HRESULT GetHidden(LONG* pValue) = 0;
  virtual HRESULT SetHidden(LONG Value) = 0;
  virtual HRESULT GetSubscript(LONG* pValue) = 0;
  virtual HRESULT SetSubscript(LONG Value) = 0;
  virtual HRESULT GetSuperscript(LONG* pValue) = 0;
  virtual HRESULT SetSuperscript(LONG Value) = 0;
  virtual HRESULT GetForeColor(LONG* pValue) = 0;
  virtual HRESULT SetForeColor(LONG Value) = 0;
  virtual HRESULT GetName(BSTR* pbstr) = 0;
  virtual HRESULT SetName(BSTR bstr) = 0;
  virtual HRESULT GetSize(float* pValue) = 0;  // points
  virtual HRESULT SetSize(float Value) = 0;

 protected:
  ~ITextFont() = default;
};

// Paragraph format of a range: a snapshot when got from a range, applied with ITextRange::SetPara.
struct ITextPara : IUnknown {
  virtual HRESULT GetDuplicate(ITextPara** ppPara) = 0;
  virtual HRESULT SetDuplicate(ITextPara* pPara) = 0;
  virtual HRESULT IsEqual(ITextPara* pPara, LONG* pValue) = 0;
  virtual HRESULT Reset(LONG Value) = 0;
  virtual HRESULT GetStyle(LONG* pValue) = 0;
  virtual HRESULT SetStyle(LONG Value) = 0;
  virtual HRESULT GetAlignment(LONG* pValue) = 0;
  virtual HRESULT SetAlignment(LONG Value) = 0;
  virtual HRESULT GetFirstLineIndent(float* pValue) = 0;
  virtual HRESULT GetLeftIndent(float* pValue) = 0;
  virtual HRESULT GetRightIndent(float* pValue) = 0;
  virtual HRESULT SetIndents(float StartIndent, float LeftIndent, float RightIndent) = 0;
  virtual HRESULT GetSpaceBefore(float* pValue) = 0;
  virtual HRESULT SetSpaceBefore(float Value) = 0;
  virtual HRESULT GetSpaceAfter(float* pValue) = 0;
  virtual HRESULT SetSpaceAfter(float Value) = 0;
  virtual HRESULT GetLineSpacing(float* pValue) = 0;
  virtual HRESULT GetLineSpacingRule(LONG* pValue) = 0;
  virtual HRESULT SetLineSpacing(LONG Rule, float Spacing) = 0;

 protected:
  ~ITextPara() = default;
};

struct ITextRange : IUnknown {
  virtual HRESULT GetText(BSTR* pbstr) = 0;
  virtual HRESULT SetText(BSTR bstr) = 0;
  virtual HRESULT GetChar(LONG* pChar) = 0;
  virtual HRESULT GetDuplicate(ITextRange** ppRange) = 0;
  virtual HRESULT GetStart(LONG* pcpFirst) = 0;
  virtual HRESULT SetStart(LONG cpFirst) = 0;
  virtual HRESULT GetEnd(LONG* pcpLim) = 0;
  virtual HRESULT SetEnd(LONG cpLim) = 0;
  virtual HRESULT GetFont(ITextFont** ppFont) = 0;
  virtual HRESULT SetFont(ITextFont* pFont) = 0;
  virtual HRESULT GetPara(ITextPara** ppPara) = 0;
  virtual HRESULT SetPara(ITextPara* pPara) = 0;
  virtual HRESULT GetStoryLength(LONG* pCount) = 0;
  virtual HRESULT Collapse(LONG bStart) = 0;
  virtual HRESULT Expand(LONG Unit, LONG* pDelta) = 0;
  virtual HRESULT SetRange(LONG cpAnchor, LONG cpActive) = 0;
  virtual HRESULT InRange(ITextRange* pRange, LONG* pValue) = 0;
  virtual HRESULT IsEqual(ITextRange* pRange, LONG* pValue) = 0;
  virtual HRESULT Select() = 0;
  virtual HRESULT StartOf(LONG Unit, LONG Extend, LONG* pDelta) = 0;
  virtual HRESULT EndOf(LONG Unit, LONG Extend, LONG* pDelta) = 0;
  virtual HRESULT Move(LONG Unit, LONG Count, LONG* pDelta) = 0;
  virtual HRESULT MoveStart(LONG Unit, LONG Count, LONG* pDelta) = 0;
  virtual HRESULT MoveEnd(LONG Unit, LONG Count, LONG* pDelta) = 0;
  // Count > 0 searches forward from the range's end over at most Count characters, < 0 backward from its
  // start; a hit becomes the range and its length goes to *pLength (0 and S_FALSE when nothing is found).
  virtual HRESULT FindText(BSTR bstr, LONG Count, LONG Flags, LONG* pLength) = 0;
  virtual HRESULT FindTextStart(BSTR bstr, LONG Count, LONG Flags, LONG* pLength) = 0;
  virtual HRESULT FindTextEnd(BSTR bstr, LONG Count, LONG Flags, LONG* pLength) = 0;
  virtual HRESULT Delete(LONG Unit, LONG Count, LONG* pDelta) = 0;
  virtual HRESULT Cut(void* pVar) = 0;
  virtual HRESULT Copy(void* pVar) = 0;
  virtual HRESULT Paste(void* pVar, LONG Format) = 0;
  virtual HRESULT ScrollIntoView(LONG Value) = 0;

 protected:
  ~ITextRange() = default;
};

// The control's selection as a range: moving it moves what the user sees selected.
struct ITextSelection : ITextRange {
  virtual HRESULT GetType(LONG* pValue) = 0;
  virtual HRESULT HomeKey(LONG Unit, LONG Extend, LONG* pDelta) = 0;
  virtual HRESULT EndKey(LONG Unit, LONG Extend, LONG* pDelta) = 0;
  virtual HRESULT TypeText(BSTR bstr) = 0;

 protected:
  ~ITextSelection() = default;
};

struct ITextDocument : IUnknown {
  virtual HRESULT GetSelection(ITextSelection** ppSel) = 0;
  virtual HRESULT GetStoryCount(LONG* pCount) = 0;
  virtual HRESULT GetSaved(LONG* pValue) = 0;
  virtual HRESULT SetSaved(LONG Value) = 0;
  virtual HRESULT Freeze(LONG* pCount) = 0;
  virtual HRESULT Unfreeze(LONG* pCount) = 0;
  virtual HRESULT BeginEditCollection() = 0;
  virtual HRESULT EndEditCollection() = 0;
  virtual HRESULT Undo(LONG Count, LONG* pProp) = 0;
  virtual HRESULT Redo(LONG Count, LONG* pProp) = 0;
  // A new range from cp1 to cp2 (either order; clamped to the text).
  virtual HRESULT Range(LONG cp1, LONG cp2, ITextRange** ppRange) = 0;
  virtual HRESULT RangeFromPoint(LONG x, LONG y, ITextRange** ppRange) = 0;

 protected:
  ~ITextDocument() = default;
};
