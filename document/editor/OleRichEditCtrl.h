// The text control under the calculation document: a rich-edit window ("RICHEDIT50W") with an OLE callback
// that gives embedded objects their storage, RTF streaming to and from a chunk buffer, RTF tables read and
// written as text, find and replace through the text object model, character and paragraph formats, heading
// styles, zoom and its keys (Tab, Ctrl+F bold, Ctrl+K italic, Ctrl+U underline).
#pragma once

#include "document/RtfChunkBuffer.h"
#include "platform/mfc/AfxRich.h"
#include "platform/mfc/CArray.h"
#include "platform/mfc/CString.h"

struct ITextDocument;

// The three numberings of paragraph alignment and of paragraph styles, converted here and nowhere else.
//   alignment: the editor's mirror 0 left, 1 centred, 2 right, 3 justified; SetAlignment and the paragraph
//              format (PFA_) 1 left, 2 right, 3 centred, 4 justified.
//   styles:    the editor's style index 0 normal, 1..9 heading n; SetHeadingStyle 1..10; the paragraph
//              format's style -1 normal, -2..-10 heading 1..9.
namespace richformat {
// PFA_ value of a mirror index; PFA_LEFT for an index outside 0..3.
WORD AlignmentOfMirror(int mirror);
// Mirror index of a PFA_ value; -1 for any other value.
int MirrorOfAlignment(WORD alignment);
// SetHeadingStyle's argument for a style index.
inline int HeadingOfStyleIndex(int index) { return index + 1; }
// The paragraph format's style for SetHeadingStyle's argument.
inline SHORT ParaStyleOfHeading(int heading) { return static_cast<SHORT>(-heading); }
// Style index of a paragraph format's style; -1 outside -1..-10.
int StyleIndexOfParaStyle(SHORT style);
// The editor's line-spacing index of a uniform line spacing in twips: 0 or 20 -> 0, 30 -> 1, 40 -> 2, other 255.
int LineSpacingIndexOf(LONG twips);
}  // namespace richformat

class COleRichEditCtrl : public CRichEditCtrl {
  DECLARE_DYNAMIC(COleRichEditCtrl)

 public:
  // The container side of embedded objects: a storage for each object in a temporary compound file; every
  // other request is accepted without doing anything.
  class IExRichEditOleCallback : public IRichEditOleCallback {
   public:
    // Creates the root storage; COleException* with the failing code when it cannot be had.
    IExRichEditOleCallback();
    virtual ~IExRichEditOleCallback();
    IExRichEditOleCallback(const IExRichEditOleCallback&) = delete;
    IExRichEditOleCallback& operator=(const IExRichEditOleCallback&) = delete;

    HRESULT QueryInterface(REFIID riid, void** ppvObject) override;
    ULONG AddRef() override;
    ULONG Release() override;  // deletes the object at 0
    // The sub-storage "REOLEStorage%d" numbered from 1; COleException* when it cannot be created.
    HRESULT GetNewStorage(LPSTORAGE* lplpstg) override;
    HRESULT GetInPlaceContext(LPOLEINPLACEFRAME* lplpFrame, LPOLEINPLACEUIWINDOW* lplpDoc,
                              LPOLEINPLACEFRAMEINFO lpFrameInfo) override;
    HRESULT ShowContainerUI(BOOL fShow) override;
    HRESULT QueryInsertObject(LPCLSID lpclsid, LPSTORAGE lpstg, LONG cp) override;
    HRESULT DeleteObject(LPOLEOBJECT lpoleobj) override;
    HRESULT QueryAcceptData(LPDATAOBJECT lpdataobj, CLIPFORMAT* lpcfFormat, DWORD reco, BOOL fReally,
                            HGLOBAL hMetaPict) override;
    HRESULT ContextSensitiveHelp(BOOL fEnterMode) override;
    HRESULT GetClipboardData(CHARRANGE* lpchrg, DWORD reco, LPDATAOBJECT* lplpdataobj) override;  // E_NOTIMPL
    HRESULT GetDragDropEffect(BOOL fDrag, DWORD grfKeyState, LPDWORD pdwEffect) override;
    HRESULT GetContextMenu(WORD seltype, LPOLEOBJECT lpoleobj, CHARRANGE* lpchrg, HMENU* lphmenu) override;

    IStorage* GetRootStorage() const { return m_pStorage; }
    int GetStorageCount() const { return m_iNumStorages; }

   private:
    IStorage* m_pStorage = nullptr;
    int m_iNumStorages = 0;
    int m_dwRef = 0;
  };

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
  ~COleRichEditCtrl() override;
  COleRichEditCtrl(const COleRichEditCtrl&) = delete;
  COleRichEditCtrl& operator=(const COleRichEditCtrl&) = delete;

  // Creation and keys.
  BOOL PreCreateWindow(CREATESTRUCT& cs) override;  // the class "RICHEDIT50W"
  void PreSubclassWindow() override;                 // registers the OLE callback
  // Tab replaces the selection by a tab; Ctrl+F, Ctrl+K and Ctrl+U flip bold, italic and underline of the
  // selection, and the parent hears of it as of a selection change (the format of an empty selection
  // changes no text). A read-only control leaves them to the base.
  BOOL PreTranslateMessage(MSG* pMsg) override;
  // Runs after every stream-in; nothing here.
  virtual void OnTextInserted() {}

  // Set-up of a new or emptied control: no text limit, line width 9,086 twips, selection, change and key events,
  // the formatting rectangle at (20, 5), the empty-document template (data folder +
  // "\Vorlagen\Freie Textvorlage.rtf"; when it cannot be read the control is emptied), the caret at 0, the
  // default format Arial 10 pt without bold, italic, underline and superscript, the normal style.
  void ResetToTemplate();

  // Streaming. StreamOutRtf leaves exactly one block holding the RTF and a terminating zero byte (counted
  // in its size); CMemoryException* when the RTF does not fit into memory. StreamInRtf replaces the whole
  // text or the selection by the RTF of the buffer's one block (ResetToTemplate instead when it does not
  // hold exactly one), then OnTextInserted with the caret at the start of the new text (0 for the whole
  // text; when it changes nothing, a new selection's caret goes back behind the new text).
  void StreamOutRtf(CRtfChunkBuffer& buffer, BOOL bSelectionOnly);
  void StreamInRtf(CRtfChunkBuffer& buffer, BOOL bSelectionOnly);
  // Streams the RTF resource of the given name and type in as the whole text (as StreamInRtf). FALSE, with
  // the text unchanged, when the program has no such resource.
  BOOL StreamInResource(LPCTSTR lpszName, LPCTSTR lpszType);

  // Selection and text. GetSel: TRUE when the selection is not empty. SetSel: -1 as end selects to the end.
  using CRichEditCtrl::GetSel;
  using CRichEditCtrl::SetSel;
  BOOL GetSel(long& nStart, long& nEnd) const;
  void SetSel(long nStart, long nEnd);
  // Replaces the selection, keeping undo; a text that begins with "{\rtf" is read as RTF. Plain text at a
  // caret is in the format the text gives there (the text's own font and height also behind a Greek
  // letter), whatever was chosen for the caret alone.
  void ReplaceSel(LPCTSTR lpszText);
  // The character format the text gives a caret at pos (behind a symbol-font character: the text's own
  // font and height); the selection and what was chosen for the caret stay.
  void GetTextFormatAt(long pos, CHARFORMAT2& cf);

  // Formats. Each ends by giving the control the focus; bDefault means the control's default format
  // instead of the selection's. The getters fill a value only where the returned mask reports it uniform.
  DWORD GetCharFormat(CHARFORMAT2& cf, BOOL bDefault = FALSE);
  DWORD GetParaFormat(PARAFORMAT2& pf);
  // Effects under the mask: CFE_BOLD, CFE_ITALIC, CFE_UNDERLINE, CFE_SUBSCRIPT and CFE_SUPERSCRIPT under
  // CFM_SUBSCRIPT.
  void SetCharEffects(DWORD dwMask, DWORD dwEffects, BOOL bDefault = FALSE);
  void SetFontName(LPCTSTR lpszFace, BOOL bDefault = FALSE);
  void SetTextColor(COLORREF color, BOOL bDefault = FALSE);
  // The automatic colour (what "\cf0" writes).
  void SetAutoTextColor(BOOL bDefault = FALSE);
  void SetBackColor(COLORREF color, BOOL bDefault = FALSE);
  // Applies to the selection, and to the word at the caret when the selection is empty.
  void SetTextHeight(LONG twips, BOOL bDefault = FALSE);
  // 1 left, 2 right, 3 centred, 4 justified (PFA_).
  void SetAlignment(WORD alignment);
  void SetIndents(LONG startIndent, LONG offset);
  // Kind 0 none, 1 bullets, 2 arabic, 3/4 lower/upper letters, 5/6 lower/upper roman; starts at 1.
  void SetNumbering(WORD kind, WORD style, WORD tab);
  // Rule 0 single, 1 one and a half, 2 double; the spacing value becomes rule * 10 + 20 twips.
  void SetLineSpacing(BYTE rule);
  // count positions (at most 32) for the selection's paragraphs.
  void SetTabStops(int count, const LONG* positions);
  // n = 1 the normal style, 2..10 headings 1..9: the selection's paragraphs get the style, whole
  // paragraphs bold for headings and not bold for the normal style; the selection stays as it was.
  void SetHeadingStyle(int n);
  void SetZoom(int percent);
  // The zoom ratio in percent, rounded; 100 without a zoom.
  int GetZoomPercent() const;

  // Tables (no window needed).
  //
  // The complete rows of the text, in order; -1 when the text holds a nested table ("\nestcell"). A row is
  // complete when it has "\trowd", its cell edges ("\cellx" in front of the row's first "\intbl", read as
  // atoi does and clamped to +-31680 twips), one text per edge (a "\cellx" inside a cell opens a level
  // that a "\cell" closes) and "\row"; the scan stops at the first incomplete row.
  static int ParseRtfTable(const CString& text, CRtfTableRowArray& rows);
  // The RTF document of a new table: Arial 10 pt, the formula colour as colour 2; the cell edges are the
  // running sums of the widths (a column beyond the widths adds nothing); cell r * columns + c holds cell
  // text r * columns + c when that is not empty, else it is a bare "\cell".
  // A face and height (half-points) given write the table in that font instead (a face that RTF would have
  // to escape gives Arial).
  static void BuildRtfTable(int rows, int columns, const CArray<int, int>& widths, const CStringArray& cellTexts,
                            CString& out, LPCTSTR face = "Arial", int halfPoints = 20);
  // The same in the text's own font and height at the selection's start (as a caret there takes them).
  void BuildRtfTableAtSelection(int rows, int columns, const CArray<int, int>& widths,
                                const CStringArray& cellTexts, CString& out);
  // Builds the table in the text's font and replaces the selection with it, keeping undo.
  void InsertRtfTable(int rows, int columns, const CArray<int, int>& widths, const CStringArray& cellTexts);
  // The selection's table with every "cellx" + old edge replaced by "cellx" + new edge; the selection stays.
  void ReplaceCellWidths(int oldEdge, int newEdge);
  // The selection's table written anew from its rows, last row first.
  void RebuildTableRows();
  // Widens the selection to the whole table rows its ends lie in: from a row's first character to behind its
  // row mark. An end outside a table stays.
  void SelectWholeRows();
  // Writes rows back into the text ParseRtfTable read them from, last row first so that the offsets still
  // ahead stay valid: a parsed row is replaced by its RTF, or removed when marked deleted. The added rows
  // (start -1) that are not deleted go, in their order, behind the last parsed row, or at `addAt` when no
  // row was parsed.
  static void WriteTableRows(CString& text, const CRtfTableRowArray& rows, int addAt);

  // Find and replace from the selection: forward from its end (direction 1) or backward from its start
  // (direction 0); bCase matches case, bWholeWord whole words only; an empty search text finds nothing.
  // A hit is selected. Without a hit and unless quiet, "Suchtext nicht gefunden!" is shown.
  BOOL FindText(LPCTSTR lpszText, BOOL bCase, BOOL bWholeWord, int direction, BOOL bQuiet);
  // Replaces the next hit, or every hit from the selection on with bAll; with bAsk each hit is confirmed
  // (Yes replaces, No passes it over, Cancel stops). The search goes on behind a replacement, so a
  // replacement that holds the search text is not searched again.
  void ReplaceText(LPCTSTR lpszSearch, LPCTSTR lpszReplace, BOOL bCase, BOOL bWholeWord, int direction, BOOL bAsk,
                   BOOL bAll);

  IExRichEditOleCallback* GetOleCallback() const { return m_pIRichEditOleCallback; }
  BOOL IsOleCallbackSet() const { return m_bCallbackSet; }

 protected:
  afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
  afx_msg BOOL OnMouseWheel(UINT nFlags, short zDelta, CPoint pt);
  DECLARE_MESSAGE_MAP()

 private:
  // Creates the callback when there is none and hands it to the control unless it took it already.
  void RegisterOleCallback();
  // Flips one effect of the selection as its format reads.
  void FlipEffect(DWORD effect);
  // EN_SELCHANGE with the selection to the parent, when the event mask asks for selection changes.
  void NotifySelectionFormat();
  // The control's text document with a reference the caller releases; nullptr when there is none.
  ITextDocument* GetTextDocument() const;
  // The next hit from the selection (see FindText) as a range; FALSE when none.
  BOOL FindNext(LPCTSTR lpszText, BOOL bCase, BOOL bWholeWord, int direction, long& hitStart, long& hitEnd);
  void ShowNotFound();
  void SetCharFormatOf(CHARFORMAT2& cf, BOOL bDefault, BOOL bWord = FALSE);
  void SetParaFormatOf(PARAFORMAT2& pf);

  IExRichEditOleCallback* m_pIRichEditOleCallback = nullptr;
  BOOL m_bCallbackSet = FALSE;
};
