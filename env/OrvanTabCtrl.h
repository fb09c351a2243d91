// A tab control whose pages are hidden and shown by page id; hidden pages keep their place in the list.
#pragma once

#include "platform/mfc/AfxCmn.h"

class COrvanTabCtrl : public CTabCtrl {
  DECLARE_DYNCREATE(COrvanTabCtrl)
 public:
  struct Page {
    int tab = -1;  // tab index, -1 while hidden
    int id = 0;
    CString caption;
    BOOL visible = TRUE;
  };

  // Inserts a tab at the position of the page id (past the end it goes last); returns the page id.
  int AddPage(int pageId, LPCTSTR caption);
  void HidePage(int pageId);
  void ShowPage(int pageId);
  BOOL IsPageVisible(int pageId) const;
  // Page id of the selected tab, -1 when no page has it.
  int GetCurPageId() const;
  // Selects the page's tab (-1 for a hidden page); the page id of the previous selection, -1 when the id is
  // unknown or the previous tab belongs to no page.
  int SelectPageById(int pageId);
  int FindPageByTab(int tab) const;
  int FindPageById(int pageId) const;
  int GetPageCount() const { return static_cast<int>(m_pages.GetSize()); }
  const Page& GetPage(int index) const { return m_pages[index]; }

 private:
  void Rebuild();
  CArray<Page, const Page&> m_pages;
};
