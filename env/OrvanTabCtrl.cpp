#include "env/OrvanTabCtrl.h"

IMPLEMENT_DYNCREATE(COrvanTabCtrl, CTabCtrl)

int COrvanTabCtrl::AddPage(int pageId, LPCTSTR caption) {
  Page p;
  p.id = pageId;
  p.caption = caption;
  p.tab = static_cast<int>(InsertItem(pageId, caption));
  p.visible = TRUE;
  m_pages.Add(p);
  return pageId;
}

void COrvanTabCtrl::Rebuild() {
  DeleteAllItems();
  CArray<Page, const Page&> pages;
  for (INT_PTR i = 0; i < m_pages.GetSize(); ++i) {
    Page p = m_pages[i];
    p.tab = p.visible ? static_cast<int>(InsertItem(p.id, p.caption)) : -1;
    pages.Add(p);
  }
  m_pages.Copy(pages);
}

void COrvanTabCtrl::HidePage(int pageId) {
  int i = FindPageById(pageId);
  if (i < 0) return;
  m_pages[i].visible = FALSE;
  Rebuild();
}

void COrvanTabCtrl::ShowPage(int pageId) {
  int i = FindPageById(pageId);
  if (i < 0) return;
  m_pages[i].visible = TRUE;
  Rebuild();
}

BOOL COrvanTabCtrl::IsPageVisible(int pageId) const {
  int i = FindPageById(pageId);
  return i >= 0 && m_pages[i].visible;
}

int COrvanTabCtrl::GetCurPageId() const {
  int i = FindPageByTab(GetCurSel());
  return i < 0 ? -1 : m_pages[i].id;
}

int COrvanTabCtrl::SelectPageById(int pageId) {
  int i = FindPageById(pageId);
  if (i < 0) return -1;
  int previous = GetCurPageId();
  SetCurSel(m_pages[i].tab);
  return previous;
}

int COrvanTabCtrl::FindPageByTab(int tab) const {
  for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
    if (m_pages[i].tab == tab) return static_cast<int>(i);
  return -1;
}

int COrvanTabCtrl::FindPageById(int pageId) const {
  for (INT_PTR i = 0; i < m_pages.GetSize(); ++i)
    if (m_pages[i].id == pageId) return static_cast<int>(i);
  return -1;
}
