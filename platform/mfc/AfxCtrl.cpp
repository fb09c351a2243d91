// The control classes: creation by window class and the calls that need more than one message.
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/mfc/AfxCmn.h"

// Each class is registered for runtime type checks against its base. CImageList is tied to CObject
// rather than CWnd because it wraps an image list handle, not a window.
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CScrollBar, CWnd)
IMPLEMENT_DYNAMIC(CProgressCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CImageList, CObject)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTabCtrl, CWnd)

static BOOL CreateControl(CWnd* w, LPCTSTR cls, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  // WS_CHILD is always added to the caller's style, so every control here is created as a child of
  // pParentWnd with no extended style. The success flag from CreateEx is passed straight back.
  return w->CreateEx(0, cls, text, style | WS_CHILD, rect, parent, id);
}

BOOL CStatic::Create(LPCTSTR lpszText, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // Only the static and button controls pass caller text as the window text; every other Create
  // below passes an empty string.
  return CreateControl(this, WC_STATIC, lpszText, dwStyle, rect, pParentWnd, nID);
}
BOOL CButton::Create(LPCTSTR lpszCaption, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, WC_BUTTON, lpszCaption, dwStyle, rect, pParentWnd, nID);
}
BOOL CEdit::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, WC_EDIT, "", dwStyle, rect, pParentWnd, nID);
}
BOOL CListBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, WC_LISTBOX, "", dwStyle, rect, pParentWnd, nID);
}
BOOL CComboBox::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, WC_COMBOBOX, "", dwStyle, rect, pParentWnd, nID);
}
BOOL CScrollBar::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, WC_SCROLLBAR, "", dwStyle, rect, pParentWnd, nID);
}
BOOL CProgressCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  // PROGRESS_CLASS and UPDOWN_CLASS are common-control class names, so these two go through the
  // same path as the standard controls.
  return CreateControl(this, PROGRESS_CLASS, "", dwStyle, rect, pParentWnd, nID);
}
BOOL CSpinButtonCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, UPDOWN_CLASS, "", dwStyle, rect, pParentWnd, nID);
}
BOOL CTreeCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, WC_TREEVIEW, "", dwStyle, rect, pParentWnd, nID);
}
BOOL CListCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, WC_LISTVIEW, "", dwStyle, rect, pParentWnd, nID);
}
BOOL CTabCtrl::Create(DWORD dwStyle, const RECT& rect, CWnd* pParentWnd, UINT nID) {
  return CreateControl(this, WC_TABCONTROL, "", dwStyle, rect, pParentWnd, nID);
}

void CEdit::GetSel(int& nStartChar, int& nEndChar) const {
  DWORD start = 0, end = 0;
  // EM_GETSEL writes the start and end offsets through the pointers in wParam and lParam. DWORD
  // locals receive them, and they are then narrowed to int.
  SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  nStartChar = static_cast<int>(start);
  nEndChar = static_cast<int>(end);
}

void CListBox::GetText(int nIndex, CString& rString) const {
  // GetTextLen gives the length without the terminator, and a negative value for a bad index,
  // which yields an empty string.
  int n = GetTextLen(nIndex);
  if (n < 0) {
    rString.Empty();
    return;
  }
  // One extra zero byte holds the terminator; for a 5-character entry the buffer is 6 bytes. The
  // call below goes to the raw-buffer overload of GetText.
  std::vector<char> buf(static_cast<size_t>(n) + 1, 0);
  GetText(nIndex, buf.data());
  rString = buf.data();
}

void CComboBox::GetLBText(int nIndex, CString& rString) const {
  // Same pattern as CListBox::GetText: a negative length empties rString, and otherwise a buffer
  // of length plus one receives the entry.
  int n = GetLBTextLen(nIndex);
  if (n < 0) {
    rString.Empty();
    return;
  }
  std::vector<char> buf(static_cast<size_t>(n) + 1, 0);
  GetLBText(nIndex, buf.data());
  rString = buf.data();
}

void CProgressCtrl::GetRange(int& nLower, int& nUpper) const {
  PBRANGE r{};
  // With wParam TRUE, PBM_GETRANGE fills the PBRANGE in lParam with both limits. r starts zeroed,
  // so a control that writes nothing gives 0 and 0.
  SendMessage(PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&r));
  nLower = r.iLow;
  nUpper = r.iHigh;
}

// ---- Image lists ----

namespace {
// Maps each attached handle to the CImageList that attached it, so FromHandle can go from handle
// back to object.
std::unordered_map<HIMAGELIST, CImageList*>& ImageListMap() {
  // The map is allocated once and never freed, so lookups stay valid even while other static
  // objects are being destroyed.
  static auto* map = new std::unordered_map<HIMAGELIST, CImageList*>;
  return *map;
}
}  // namespace

BOOL CImageList::Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow) {
  return Attach(ImageList_Create(cx, cy, nFlags, nInitial, nGrow));
}

BOOL CImageList::Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask) {
  // A null module handle is passed, and the bitmap resource nBitmapID is loaded and split into
  // images cx pixels wide, with crMask as the transparent colour.
  return Attach(ImageList_LoadBitmap(nullptr, MAKEINTRESOURCE(nBitmapID), cx, nGrow, crMask));
}

BOOL CImageList::Attach(HIMAGELIST hImageList) {
  // A null handle, such as a failed create or load, is refused. So is any object that already
  // holds a list; it must Detach or DeleteImageList first.
  if (!hImageList || m_hImageList) return FALSE;
  m_hImageList = hImageList;
  // If another object had attached the same handle, this entry now points to the newest object.
  ImageListMap()[hImageList] = this;
  return TRUE;
}

HIMAGELIST CImageList::Detach() {
  HIMAGELIST h = m_hImageList;
  if (h) {
    auto it = ImageListMap().find(h);
    // The entry is erased only when it still names this object, so a later Attach of the same
    // handle by another object stays registered.
    if (it != ImageListMap().end() && it->second == this) ImageListMap().erase(it);
  }
  // The member is cleared even when it was already null, and the old handle is returned for the
  // caller to own.
  m_hImageList = nullptr;
  return h;
}

BOOL CImageList::DeleteImageList() {
  // Detaching first removes the map entry before the handle is destroyed. An empty object returns
  // FALSE without calling ImageList_Destroy.
  HIMAGELIST h = Detach();
  return h ? ImageList_Destroy(h) : FALSE;
}

int CImageList::Add(CBitmap* pbmImage, CBitmap* pbmMask) {
  // A null CBitmap pointer passes a null bitmap handle. The result is the index of the first image
  // added, or -1 on failure.
  return ImageList_Add(m_hImageList, pbmImage ? static_cast<HBITMAP>(pbmImage->m_hObject) : nullptr,
                       pbmMask ? static_cast<HBITMAP>(pbmMask->m_hObject) : nullptr);
}

int CImageList::Add(CBitmap* pbmImage, COLORREF crMask) {
  // Pixels of colour crMask in the bitmap become the transparent part of the new images.
  return ImageList_AddMasked(m_hImageList, pbmImage ? static_cast<HBITMAP>(pbmImage->m_hObject) : nullptr, crMask);
}

BOOL CImageList::Replace(int nImage, CBitmap* pbmImage, CBitmap* pbmMask) {
  return ImageList_Replace(m_hImageList, nImage, pbmImage ? static_cast<HBITMAP>(pbmImage->m_hObject) : nullptr,
                           pbmMask ? static_cast<HBITMAP>(pbmMask->m_hObject) : nullptr);
}

// Image lists that no object owns have no object here (the class library never deletes a list it did not make).
CImageList* CImageList::FromHandle(HIMAGELIST h) {
  // Lists that no object has attached give nullptr.
  auto it = ImageListMap().find(h);
  return it == ImageListMap().end() ? nullptr : it->second;
}

// ---- Tree ----

HTREEITEM CTreeCtrl::InsertItem(UINT nMask, LPCTSTR lpszItem, int nImage, int nSelectedImage, UINT nState,
                                UINT nStateMask, LPARAM lParam, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  // The struct starts zeroed, so fields outside nMask are zero. The filled struct goes to the
  // struct overload of InsertItem.
  TVINSERTSTRUCT is{};
  is.hParent = hParent;
  is.hInsertAfter = hInsertAfter;
  is.item.mask = nMask;
  is.item.pszText = const_cast<LPSTR>(lpszItem);
  is.item.iImage = nImage;
  is.item.iSelectedImage = nSelectedImage;
  is.item.state = nState;
  is.item.stateMask = nStateMask;
  is.item.lParam = lParam;
  return InsertItem(&is);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, HTREEITEM hParent, HTREEITEM hInsertAfter) {
  // Only TVIF_TEXT is in the mask, so the zero image, state and data arguments are ignored.
  return InsertItem(TVIF_TEXT, lpszItem, 0, 0, 0, 0, 0, hParent, hInsertAfter);
}

HTREEITEM CTreeCtrl::InsertItem(LPCTSTR lpszItem, int nImage, int nSelectedImage, HTREEITEM hParent,
                                HTREEITEM hInsertAfter) {
  return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, lpszItem, nImage, nSelectedImage, 0, 0, 0, hParent,
                    hInsertAfter);
}

CString CTreeCtrl::GetItemText(HTREEITEM hItem) const {
  // Text longer than the 1024-byte buffer comes back cut short. Since buf is char, its byte size
  // is also its character count for cchTextMax.
  char buf[1024] = {0};
  TVITEM it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = hItem;
  it.pszText = buf;
  it.cchTextMax = sizeof(buf);
  // A failed GetItem gives an empty string.
  if (!GetItem(&it)) return CString();
  return CString(buf);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM hItem, LPCTSTR lpszItem) {
  TVITEM it{};
  it.mask = TVIF_TEXT | TVIF_HANDLE;
  it.hItem = hItem;
  it.pszText = const_cast<LPSTR>(lpszItem);
  return SetItem(&it);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM hItem) const {
  TVITEM it{};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = hItem;
  // A failed lookup returns 0, which looks the same as stored data of 0.
  if (!GetItem(&it)) return 0;
  return static_cast<DWORD_PTR>(it.lParam);
}

BOOL CTreeCtrl::SetItemData(HTREEITEM hItem, DWORD_PTR dwData) {
  TVITEM it{};
  it.mask = TVIF_PARAM | TVIF_HANDLE;
  it.hItem = hItem;
  it.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&it);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM hItem, int& nImage, int& nSelectedImage) const {
  TVITEM it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = hItem;
  // On failure nImage and nSelectedImage are left as they were.
  if (!GetItem(&it)) return FALSE;
  nImage = it.iImage;
  nSelectedImage = it.iSelectedImage;
  return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM hItem, int nImage, int nSelectedImage) {
  TVITEM it{};
  it.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_HANDLE;
  it.hItem = hItem;
  it.iImage = nImage;
  it.iSelectedImage = nSelectedImage;
  return SetItem(&it);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM hItem, UINT nState, UINT nStateMask) {
  TVITEM it{};
  it.mask = TVIF_STATE | TVIF_HANDLE;
  it.hItem = hItem;
  it.state = nState;
  // Only the state bits set in nStateMask change; the others keep their values.
  it.stateMask = nStateMask;
  return SetItem(&it);
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM hItem, LPRECT lpRect, BOOL bTextOnly) const {
  memcpy(lpRect, &hItem, sizeof(hItem));  // the message takes the item in the rectangle
  // The control replaces the handle in the buffer with the rectangle. A nonzero bTextOnly asks for
  // the text area only, not the whole row.
  return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, bTextOnly, reinterpret_cast<LPARAM>(lpRect)));
}

HTREEITEM CTreeCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  TVHITTESTINFO hi{};
  hi.pt = pt;
  HTREEITEM h = HitTest(&hi);
  // pFlags is optional, and the hit-test flags are copied out only when it is given.
  if (pFlags) *pFlags = hi.flags;
  return h;
}

CImageList* CTreeCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  // nImageListType selects which of the tree's lists is replaced. A null pImageList sends a null
  // handle.
  HIMAGELIST old = reinterpret_cast<HIMAGELIST>(SendMessage(
      TVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
      reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
  // The previous list comes back as an object only if some CImageList attached it; otherwise the
  // result is nullptr even if a list was set.
  return CImageList::FromHandle(old);
}

CImageList* CTreeCtrl::GetImageList(int nImageListType) const {
  return CImageList::FromHandle(
      reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(nImageListType))));
}

// ---- List view ----

int CListCtrl::InsertColumn(int nCol, LPCTSTR lpszColumnHeading, int nFormat, int nWidth, int nSubItem) {
  LVCOLUMN c{};
  c.mask = LVCF_FMT | LVCF_TEXT;
  c.fmt = nFormat;
  c.pszText = const_cast<LPSTR>(lpszColumnHeading);
  // -1 for width or subitem means leave the field out of the mask, so the control keeps its own
  // value.
  if (nWidth != -1) {
    c.mask |= LVCF_WIDTH;
    c.cx = nWidth;
  }
  if (nSubItem != -1) {
    c.mask |= LVCF_SUBITEM;
    c.iSubItem = nSubItem;
  }
  // Returns the new column's index, or -1 on failure.
  return static_cast<int>(SendMessage(LVM_INSERTCOLUMN, static_cast<WPARAM>(nCol), reinterpret_cast<LPARAM>(&c)));
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  LVITEM it{};
  it.mask = LVIF_TEXT;
  it.iItem = nItem;
  it.pszText = const_cast<LPSTR>(lpszItem);
  return InsertItem(&it);
}

int CListCtrl::InsertItem(int nItem, LPCTSTR lpszItem, int nImage) {
  LVITEM it{};
  it.mask = LVIF_TEXT | LVIF_IMAGE;
  it.iItem = nItem;
  it.pszText = const_cast<LPSTR>(lpszItem);
  it.iImage = nImage;
  return InsertItem(&it);
}

CString CListCtrl::GetItemText(int nItem, int nSubItem) const {
  char buf[1024] = {0};
  LVITEM it{};
  it.iSubItem = nSubItem;
  it.pszText = buf;
  it.cchTextMax = sizeof(buf);
  // LVM_GETITEMTEXT takes the item index in wParam and needs no mask. Its return is ignored, so a
  // failure leaves buf zeroed and gives an empty string.
  SendMessage(LVM_GETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it));
  return CString(buf);
}

BOOL CListCtrl::SetItemText(int nItem, int nSubItem, LPCTSTR lpszText) {
  LVITEM it{};
  it.iSubItem = nSubItem;
  it.pszText = const_cast<LPSTR>(lpszText);
  // The item index travels in wParam while iSubItem picks the column.
  return static_cast<BOOL>(SendMessage(LVM_SETITEMTEXT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

DWORD_PTR CListCtrl::GetItemData(int nItem) const {
  LVITEM it{};
  it.mask = LVIF_PARAM;
  it.iItem = nItem;
  // iSubItem is zero here, and a failed GetItem returns 0.
  if (!GetItem(&it)) return 0;
  return static_cast<DWORD_PTR>(it.lParam);
}

BOOL CListCtrl::SetItemData(int nItem, DWORD_PTR dwData) {
  LVITEM it{};
  it.mask = LVIF_PARAM;
  it.iItem = nItem;
  it.lParam = static_cast<LPARAM>(dwData);
  return SetItem(&it);
}

BOOL CListCtrl::SetItemState(int nItem, UINT nState, UINT nMask) {
  LVITEM it{};
  it.state = nState;
  it.stateMask = nMask;
  // The item index goes in wParam; only the bits in nMask change.
  return static_cast<BOOL>(SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&it)));
}

POSITION CListCtrl::GetFirstSelectedItemPosition() const {
  int i = GetNextItem(-1, LVNI_SELECTED);
  // The POSITION holds the index plus one, so item 0 becomes 1 and is not confused with the null
  // end-of-list value.
  return i < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(i) + 1);
}

int CListCtrl::GetNextSelectedItem(POSITION& pos) const {
  // Decodes the index; it runs GetNextItem from the current item to find the next selected one and
  // stores that in pos, then returns the current index. For selections 2 and 5, pos 3 gives 2 and
  // sets pos to 6; pos 6 gives 5 and sets pos to null.
  int i = static_cast<int>(reinterpret_cast<UINT_PTR>(pos)) - 1;
  int next = GetNextItem(i, LVNI_SELECTED);
  pos = next < 0 ? nullptr : reinterpret_cast<POSITION>(static_cast<UINT_PTR>(next) + 1);
  return i;
}

CImageList* CListCtrl::SetImageList(CImageList* pImageList, int nImageListType) {
  HIMAGELIST old = reinterpret_cast<HIMAGELIST>(SendMessage(
      LVM_SETIMAGELIST, static_cast<WPARAM>(nImageListType),
      reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
  // As in the tree: only a list that a CImageList has attached comes back as an object.
  return CImageList::FromHandle(old);
}

int CListCtrl::HitTest(CPoint pt, UINT* pFlags) const {
  LVHITTESTINFO hi{};
  hi.pt = pt;
  int i = HitTest(&hi);
  // pFlags is optional, and the hit-test flags are copied out only when it is given.
  if (pFlags) *pFlags = hi.flags;
  return i;
}

BOOL CListCtrl::GetItemRect(int nItem, LPRECT lpRect, UINT nCode) const {
  // The control reads which part of the item to measure from left, then overwrites the whole
  // rectangle.
  lpRect->left = static_cast<LONG>(nCode);
  return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(lpRect)));
}

// ---- Tab control ----

LONG CTabCtrl::InsertItem(int nItem, LPCTSTR lpszItem) {
  TCITEM it{};
  it.mask = TCIF_TEXT;
  it.pszText = const_cast<LPSTR>(lpszItem);
  // Only the text is set; returns the new tab's index, or -1 on failure.
  return InsertItem(nItem, &it);
}

CImageList* CTabCtrl::SetImageList(CImageList* pImageList) {
  HIMAGELIST old = reinterpret_cast<HIMAGELIST>(
      SendMessage(TCM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(pImageList ? pImageList->m_hImageList : nullptr)));
  return CImageList::FromHandle(old);
}
