#include "env/MenuCreator.h"

CMenuCreator::CEntry::~CEntry() {
  for (INT_PTR i = 0; i < children.GetSize(); ++i) delete children[i];
}

CMenuCreator::~CMenuCreator() { RemoveAll(); }

void CMenuCreator::RemoveAll() {
  for (INT_PTR i = 0; i < m_entries.GetSize(); ++i) delete m_entries[i];
  m_entries.RemoveAll();
}

void CMenuCreator::AddEntry(LPCTSTR path, UINT id, BOOL separator, BOOL checked) {
  if (!path || !*path) return;
  CString rest(path);
  CArray<CEntry*, CEntry*>* level = &m_entries;
  CEntry* parent = nullptr;
  for (;;) {
    int cut = rest.Find('\\');
    const bool last = cut < 0;
    CString text = last ? rest : rest.Left(cut);
    CEntry* found = nullptr;
    for (INT_PTR i = 0; i < level->GetSize(); ++i) {
      if ((*level)[i]->text.Compare(text) == 0) {
        found = (*level)[i];
        break;
      }
    }
    if (!found) {
      found = new CEntry;
      found->text = text;
      found->parent = parent;
      if (last) {
        found->id = id;
        found->flags = (separator ? MF_SEPARATOR : 0) | (checked ? MF_CHECKED : 0);
      }
      level->Add(found);
    }
    if (last) return;
    rest = rest.Mid(cut + 1);
    parent = found;
    level = &found->children;
  }
}

void CMenuCreator::Build(CMenu& menu, const CArray<CEntry*, CEntry*>& level) {
  for (INT_PTR i = 0; i < level.GetSize(); ++i) {
    const CEntry* e = level[i];
    if (e->children.GetSize() > 0) {
      CMenu sub;
      sub.CreatePopupMenu();
      Build(sub, e->children);
      menu.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(sub.Detach()), e->text);
    } else {
      menu.AppendMenu(e->flags, e->id, e->text);
    }
  }
}

UINT CMenuCreator::TrackMenu(int x, int y, CWnd* wnd) {
  CMenu menu;
  if (!menu.CreatePopupMenu()) return 0;
  Build(menu, m_entries);
  UINT cmd = static_cast<UINT>(menu.TrackPopupMenu(TPM_RETURNCMD | TPM_NONOTIFY | TPM_LEFTALIGN, x, y, wnd));
  menu.DestroyMenu();
  return cmd;
}
