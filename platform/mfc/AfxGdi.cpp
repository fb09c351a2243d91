// GDI objects, device contexts and menus of the class library, with their handle maps. Objects made by
// FromHandle for handles that no object owns are temporary: those made while a class-library window
// handles a message are deleted when the outermost such message returns; the others live on.
#include <unordered_map>
#include <vector>

#include "platform/mfc/AfxWin.h"

IMPLEMENT_DYNAMIC(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)
IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)
IMPLEMENT_DYNAMIC(CMenu, CObject)

namespace {

// Each handle type has three tables. Handles attached by objects go in permanent, wrappers made by
// FromHandle go in temporary, and transient lists the temporaries made while a message was
// handled, to be deleted when it ends.
template <typename T>
struct HandleMap {
  std::unordered_map<void*, T*> permanent;
  std::unordered_map<void*, T*> temporary;
  std::vector<void*> transient;  // temporaries made inside a message
};

struct Maps {
  HandleMap<CGdiObject> gdi;
  HandleMap<CDC> dc;
  HandleMap<CMenu> menu;
  static Maps& Get() {
    // The maps are allocated once and never freed, so destructors that run at program exit can
    // still reach them.
    static Maps* maps = new Maps;  // outlives every object
    return *maps;
  }
};

}  // namespace

struct AfxDcMaps {
  static CDC* MakeTemp(HDC h) {
    CDC* dc = new CDC;
    dc->m_hDC = dc->m_hAttribDC = h;
    // Marking the wrapper temporary keeps ~CDC from deleting a device context that it does not
    // own.
    dc->m_bTemp = true;
    return dc;
  }
  static void DropTemp(CDC* dc) {
    // The handle is cleared before delete so that the destructor has nothing to release.
    dc->m_hDC = dc->m_hAttribDC = nullptr;
    delete dc;
  }
};

struct AfxMenuMaps {
  static CMenu* MakeTemp(HMENU h) {
    CMenu* m = new CMenu;
    m->m_hMenu = h;
    m->m_bTemp = true;
    return m;
  }
  static void DropTemp(CMenu* m) {
    m->m_hMenu = nullptr;
    delete m;
  }
};

// This is the nesting depth of class-library message handling. Temporaries are listed for cleanup
// only while it is above zero.
static int g_messageDepth = 0;

void AfxEnterMessage() { ++g_messageDepth; }

// This must pair with AfxEnterMessage. Nested messages only lower the depth, and cleanup runs when
// the outermost one returns. Depth never drops below zero.
void AfxReleaseTemporaries() {
  if (g_messageDepth > 0) --g_messageDepth;
  if (g_messageDepth > 0) return;
  Maps& m = Maps::Get();
  for (void* h : m.gdi.transient) {
    auto it = m.gdi.temporary.find(h);
    // A listed handle that is no longer a temporary is skipped.
    if (it == m.gdi.temporary.end()) continue;
    // The handle is cleared before delete. The GDI object belongs to someone else, and the
    // destructor would not delete an unmapped handle in any case.
    it->second->m_hObject = nullptr;
    delete it->second;
    m.gdi.temporary.erase(it);
  }
  m.gdi.transient.clear();
  for (void* h : m.dc.transient) {
    auto it = m.dc.temporary.find(h);
    if (it == m.dc.temporary.end()) continue;
    AfxDcMaps::DropTemp(it->second);
    m.dc.temporary.erase(it);
  }
  m.dc.transient.clear();
  for (void* h : m.menu.transient) {
    auto it = m.menu.temporary.find(h);
    if (it == m.menu.temporary.end()) continue;
    AfxMenuMaps::DropTemp(it->second);
    m.menu.temporary.erase(it);
  }
  m.menu.transient.clear();
}

// ---- GDI objects ----

CGdiObject::~CGdiObject() {
  if (m_hObject) {
    Maps& m = Maps::Get();
    auto it = m.gdi.permanent.find(m_hObject);
    // Only the object that the permanent map names as owner deletes the GDI handle. Temporaries
    // and stock objects are not in that map, so their handles survive.
    if (it != m.gdi.permanent.end() && it->second == this) {
      m.gdi.permanent.erase(it);
      ::DeleteObject(m_hObject);
    }
  }
}

BOOL CGdiObject::Attach(HGDIOBJ hObject) {
  // This fails on a null handle or when the object already holds one. An attached handle is
  // deleted by this object's destructor.
  if (!hObject || m_hObject) return FALSE;
  m_hObject = hObject;
  Maps::Get().gdi.permanent[hObject] = this;
  return TRUE;
}

HGDIOBJ CGdiObject::Detach() {
  HGDIOBJ h = m_hObject;
  if (h) {
    auto& p = Maps::Get().gdi.permanent;
    auto it = p.find(h);
    // The map entry is removed only when it belongs to this object. The handle is returned for the
    // caller to own.
    if (it != p.end() && it->second == this) p.erase(it);
  }
  m_hObject = nullptr;
  return h;
}

BOOL CGdiObject::DeleteObject() {
  HGDIOBJ h = Detach();
  return h ? ::DeleteObject(h) : FALSE;
}

BOOL CGdiObject::CreateStockObject(int nIndex) {
  HGDIOBJ h = ::GetStockObject(nIndex);
  if (!h || m_hObject) return FALSE;
  // Because stock objects are left out of the permanent map, the destructor will not delete them.
  m_hObject = h;  // stock objects are never deleted and not mapped
  return TRUE;
}

// Lookup goes through permanent owners first, then existing temporaries. Only after that is a new
// wrapper of the matching class made, so one handle gets at most one temporary.
CGdiObject* CGdiObject::FromHandle(HGDIOBJ h) {
  if (!h) return nullptr;
  Maps& m = Maps::Get();
  auto p = m.gdi.permanent.find(h);
  if (p != m.gdi.permanent.end()) return p->second;
  auto t = m.gdi.temporary.find(h);
  if (t != m.gdi.temporary.end()) return t->second;
  CGdiObject* o = nullptr;
  switch (::GetObjectType(h)) {
    case OBJ_PEN: o = new CPen; break;
    case OBJ_BRUSH: o = new CBrush; break;
    case OBJ_FONT: o = new CFont; break;
    case OBJ_BITMAP: o = new CBitmap; break;
    case OBJ_REGION: o = new CRgn; break;
    default: o = new CGdiObject; break;
  }
  o->m_hObject = h;
  m.gdi.temporary[h] = o;
  // A temporary made outside any message is not listed and lives on until the program ends.
  if (g_messageDepth > 0) m.gdi.transient.push_back(h);
  return o;
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename) {
  return Attach(::CreateFont(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                             nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC) {
  int dpi = pDC ? pDC->GetDeviceCaps(LOGPIXELSY) : 96;
  LOGFONT lf{};
  // nPointSize is in tenths of a point. For example, 120 at 96 dpi gives -MulDiv(120, 96, 720) =
  // -16, and the negative height selects the font by character height.
  lf.lfHeight = -MulDiv(nPointSize, dpi, 720);
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  if (lpszFaceName) {
    // At most LF_FACESIZE - 1 characters are copied, and the zeroed LOGFONT supplies the
    // terminator.
    strncpy(lf.lfFaceName, lpszFaceName, LF_FACESIZE - 1);
  }
  return CreateFontIndirect(&lf);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight) {
  // Without a DC, the bitmap is made compatible with the screen.
  return Attach(::CreateCompatibleBitmap(pDC ? pDC->m_hDC : nullptr, nWidth, nHeight));
}

// ---- Device contexts ----

CDC::~CDC() {
  // Only a non-temporary DC deletes its handle, and Detach removes it from the map first.
  if (m_hDC && !m_bTemp) ::DeleteDC(Detach());
}

// Lookup goes through the permanent map, then the temporaries, then creates a new temporary, in
// the same order as CGdiObject::FromHandle.
CDC* CDC::FromHandle(HDC hDC) {
  if (!hDC) return nullptr;
  Maps& m = Maps::Get();
  auto p = m.dc.permanent.find(hDC);
  if (p != m.dc.permanent.end()) return p->second;
  auto t = m.dc.temporary.find(hDC);
  if (t != m.dc.temporary.end()) return t->second;
  CDC* dc = AfxDcMaps::MakeTemp(hDC);
  m.dc.temporary[hDC] = dc;
  if (g_messageDepth > 0) m.dc.transient.push_back(hDC);
  return dc;
}

BOOL CDC::Attach(HDC hDC) {
  if (!hDC || m_hDC) return FALSE;
  m_hDC = m_hAttribDC = hDC;
  Maps::Get().dc.permanent[hDC] = this;
  return TRUE;
}

HDC CDC::Detach() {
  HDC h = m_hDC;
  if (h) {
    auto& p = Maps::Get().dc.permanent;
    auto it = p.find(h);
    if (it != p.end() && it->second == this) p.erase(it);
  }
  m_hDC = m_hAttribDC = nullptr;
  return h;
}

BOOL CDC::CreateCompatibleDC(CDC* pDC) { return Attach(::CreateCompatibleDC(pDC ? pDC->m_hDC : nullptr)); }

BOOL CDC::DeleteDC() {
  HDC h = Detach();
  return h ? ::DeleteDC(h) : FALSE;
}

template <typename T>
static T* SelectAs(HDC dc, CGdiObject* obj) {
  HGDIOBJ old = ::SelectObject(dc, obj ? obj->m_hObject : nullptr);
  // The result wraps the object that was selected before, often a temporary. One made inside a
  // message is deleted when the message ends, so callers should not keep it longer.
  return static_cast<T*>(CGdiObject::FromHandle(old));
}

CPen* CDC::SelectObject(CPen* pPen) { return SelectAs<CPen>(m_hDC, pPen); }
CBrush* CDC::SelectObject(CBrush* pBrush) { return SelectAs<CBrush>(m_hDC, pBrush); }
CFont* CDC::SelectObject(CFont* pFont) { return SelectAs<CFont>(m_hDC, pFont); }
CBitmap* CDC::SelectObject(CBitmap* pBitmap) { return SelectAs<CBitmap>(m_hDC, pBitmap); }
// A clip region is set with SelectClipRgn, which returns the region type and not an object.
int CDC::SelectObject(CRgn* pRgn) { return ::SelectClipRgn(m_hDC, pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr); }

CGdiObject* CDC::SelectStockObject(int nIndex) {
  // This returns the wrapper of the object that the stock object replaced.
  return CGdiObject::FromHandle(::SelectObject(m_hDC, ::GetStockObject(nIndex)));
}

CFont* CDC::GetCurrentFont() const { return static_cast<CFont*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT))); }
CPen* CDC::GetCurrentPen() const { return static_cast<CPen*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN))); }
CBrush* CDC::GetCurrentBrush() const {
  return static_cast<CBrush*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}

// The coordinate setters below each return the previous origin or extent that GDI reports.
CPoint CDC::SetWindowOrg(int x, int y) {
  POINT p{};
  ::SetWindowOrgEx(m_hDC, x, y, &p);
  return p;
}
CPoint CDC::SetViewportOrg(int x, int y) {
  POINT p{};
  ::SetViewportOrgEx(m_hDC, x, y, &p);
  return p;
}
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight) {
  POINT p{};
  ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &p);
  return p;
}
CPoint CDC::GetViewportOrg() const {
  POINT p{};
  ::GetViewportOrgEx(m_hDC, &p);
  return p;
}
CPoint CDC::GetWindowOrg() const {
  POINT p{};
  ::GetWindowOrgEx(m_hDC, &p);
  return p;
}
CSize CDC::SetWindowExt(int cx, int cy) {
  SIZE s{};
  ::SetWindowExtEx(m_hDC, cx, cy, &s);
  return s;
}
CSize CDC::SetViewportExt(int cx, int cy) {
  SIZE s{};
  ::SetViewportExtEx(m_hDC, cx, cy, &s);
  return s;
}

CPoint CDC::MoveTo(int x, int y) {
  POINT p{};
  ::MoveToEx(m_hDC, x, y, &p);
  return p;
}

// ExtTextOut with ETO_OPAQUE and no text paints the rectangle in the background color. That color
// stays set to clr afterwards.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr) {
  ::SetBkColor(m_hDC, clr);
  ::ExtTextOut(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr) {
  // This converts width and height to a rectangle. For example, (2, 3, 4, 5) gives left 2, top 3,
  // right 6, bottom 8.
  RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
             clrBottomRight);
}

// The top and left edges are drawn in clrTopLeft, and the right and bottom edges in
// clrBottomRight, each one pixel thick.
void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight) {
  FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
  FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
  FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
  FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const {
  SIZE s{};
  ::GetTextExtentPoint32(m_hDC, lpszString, nCount, &s);
  return s;
}

// The paint DC is attached so that FromHandle finds this object while painting.
CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(AfxHwndOf(pWnd)) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
  // Detach runs before EndPaint. This leaves m_hDC null, so ~CDC does not call DeleteDC on a
  // handle that EndPaint releases.
  Detach();
  ::EndPaint(m_hWnd, &m_ps);
}

CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(AfxHwndOf(pWnd)) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
  // A DC from GetDC or GetWindowDC is given back with ReleaseDC. Detaching first keeps ~CDC from
  // deleting it.
  HDC h = Detach();
  if (h) ::ReleaseDC(m_hWnd, h);
}

CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(AfxHwndOf(pWnd)) { Attach(::GetWindowDC(m_hWnd)); }

CWindowDC::~CWindowDC() {
  HDC h = Detach();
  if (h) ::ReleaseDC(m_hWnd, h);
}

// ---- Menus ----

CMenu::~CMenu() {
  // Temporary menus are not destroyed, because their handle belongs to someone else.
  if (m_hMenu && !m_bTemp) DestroyMenu();
}

CMenu* CMenu::FromHandle(HMENU hMenu) {
  // Handles that do not refer to a live menu give null instead of a wrapper.
  if (!hMenu || !::IsMenu(hMenu)) return nullptr;
  Maps& m = Maps::Get();
  auto p = m.menu.permanent.find(hMenu);
  if (p != m.menu.permanent.end()) return p->second;
  auto t = m.menu.temporary.find(hMenu);
  if (t != m.menu.temporary.end()) return t->second;
  CMenu* menu = AfxMenuMaps::MakeTemp(hMenu);
  m.menu.temporary[hMenu] = menu;
  if (g_messageDepth > 0) m.menu.transient.push_back(hMenu);
  return menu;
}

BOOL CMenu::Attach(HMENU hMenu) {
  if (!hMenu || m_hMenu) return FALSE;
  m_hMenu = hMenu;
  Maps::Get().menu.permanent[hMenu] = this;
  return TRUE;
}

HMENU CMenu::Detach() {
  HMENU h = m_hMenu;
  if (h) {
    auto& p = Maps::Get().menu.permanent;
    auto it = p.find(h);
    if (it != p.end() && it->second == this) p.erase(it);
  }
  m_hMenu = nullptr;
  return h;
}

BOOL CMenu::DestroyMenu() {
  HMENU h = Detach();
  return h ? ::DestroyMenu(h) : FALSE;
}

int CMenu::GetMenuString(UINT nIDItem, CString& rString, UINT nFlags) const {
  // The text is read into a fixed 512-byte buffer. rString is assigned even when the call fails,
  // and then holds an empty string.
  char buf[512] = {0};
  int n = ::GetMenuString(m_hMenu, nIDItem, buf, sizeof(buf), nFlags);
  rString = buf;
  return n;
}

BOOL CMenu::TrackPopupMenu(UINT nFlags, int x, int y, CWnd* pWnd, LPCRECT lpRect) {
  // The fifth argument of TrackPopupMenu is reserved and passed as 0. A null pWnd passes a null
  // owner window.
  return ::TrackPopupMenu(m_hMenu, nFlags, x, y, 0, AfxHwndOf(pWnd), lpRect);
}
