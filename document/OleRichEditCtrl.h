// The text control under the calculation document: a rich-edit window ("RICHEDIT50W") with an OLE callback
// that gives embedded objects their storage, RTF streaming to and from a chunk buffer, RTF tables read and
// written as text, find and replace, character and paragraph formats, heading styles, zoom and its keys
// (Tab, Ctrl+F bold, Ctrl+K italic, Ctrl+U underline).
#pragma once

#include "document/RtfChunkBuffer.h"
#include "platform/mfc/AfxRich.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

class COleRichEditCtrl : public CRichEditCtrl {
  DECLARE_DYNAMIC(COleRichEditCtrl)

 public:
  // One row of an RTF table as ParseRtfTable reads it and BuildRtf writes it.
  class CRtfTableRow {
   public:
    // The row's RTF: "\trowd", the properties, a "\cellx" per edge, "\pard\intbl", each cell text followed
    // by "\cell", "\row".
    void BuildRtf(CString& out) const;

    BOOL deleted = FALSE;          // the table dialog drops the row
    int cellCount = 0;
    CArray<int, int> cellEdges;    // right edges in twips
    CStringArray cellTexts;        // RTF between the cell marks without "\pard\intbl"
    CString rowProperties;         // RTF between "\trowd" and the first "\cellx"
    int start = -1;                // offset of "\trowd" in the parsed text; -1 for a row added in the dialog
    int end = -1;                  // offset just behind the row's "\row"
  };
  using CRtfTableRowArray = CArray<CRtfTableRow, const CRtfTableRow&>;

  COleRichEditCtrl() = default;
  ~COleRichEditCtrl() override = default;
  COleRichEditCtrl(const COleRichEditCtrl&) = delete;
  COleRichEditCtrl& operator=(const COleRichEditCtrl&) = delete;

  // Tables (no window needed).
  //
  // The complete rows of the first table rows of the text, in order; -1 when the text holds a nested table
  // ("\nestcell"). A row is complete when it has "\trowd", its cell edges ("\cellx" in front of the first
  // "\intbl", read as atoi does and clamped to +-31680 twips), one text per edge (a "\cellx" inside a cell
  // opens a level that a "\cell" closes) and "\row"; the scan stops at the first incomplete row.
  static int ParseRtfTable(const CString& text, CRtfTableRowArray& rows);
  // The RTF document of a new table: Arial 10 pt, the formula colour as colour 2; cell edges are the
  // running sums of the widths (a column beyond the widths adds nothing); cell r*columns+c holds text r*columns+c
  // when there is one, else it is a bare "\cell".
  static void BuildRtfTable(int rows, int columns, const CArray<int, int>& widths, const CStringArray& cellTexts,
                            CString& out);
};
