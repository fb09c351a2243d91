// The rich-text cell: a cell text in a small markup of backslash words shown through a read-only rich-edit
// child control laid over the cell, rebuilt at every drawing.
#pragma once

#include "grid/GridCell.h"
#include "platform/mfc/AfxRich.h"

// The cell's child control: clicks go on to the grid in the control's own client coordinates.
class COrvanRichEditCtrl : public CRichEditCtrl {
  DECLARE_DYNAMIC(COrvanRichEditCtrl)

 protected:
  afx_msg void OnLButtonDown(UINT nFlags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT nFlags, CPoint point);
  DECLARE_MESSAGE_MAP()
};

class COrvanGridCellRich : public CGridCell {
  DECLARE_DYNCREATE(COrvanGridCellRich)
 public:
  COrvanGridCellRich();
  ~COrvanGridCellRich() override;

  BOOL Draw(CDC* pDC, int nRow, int nCol, CRect rect, BOOL bEraseBkgnd = TRUE) override;
  // Builds the RTF document of a markup text and streams it into the child control.
  void SetRichText(LPCTSTR text);
  // The markup words replaced by their RTF control words.
  static CString ConvertMarkup(LPCTSTR text);
  // The RTF document of a markup text in this cell's colours, format and its grid's font.
  CString BuildDocument(LPCTSTR text) const;

  // Destroys the child control's window and clears the created flag (the typed grid does so before it paints).
  void DestroyRichControl();
  BOOL IsRichControlCreated() const { return m_bCreated != 0; }
  COrvanRichEditCtrl& GetRichControl() { return m_RichEdit; }
  // The document SetRichText built last.
  const CString& GetLastDocument() const { return m_strLastDocument; }

 protected:
  BYTE m_bCreated = FALSE;
  COrvanRichEditCtrl m_RichEdit;
  CString m_strLastDocument;
};
