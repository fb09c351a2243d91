#include "framework/ProgImageList.h"

CProgImageList::CProgImageList(int cx, int cy, int initial, int grow) : m_cx(cx), m_cy(cy) {
  m_ids.SetSize(0, grow > 0 ? grow : 1);
  (void)initial;
}

int CProgImageList::AddIcon(int resourceId) {
  return static_cast<int>(m_ids.Add(resourceId));
}

int CProgImageList::AddIconOfFile(LPCTSTR /*exePath*/) {
  return -1;
}

int CProgImageList::GetIconId(int index) const {
  if (index < 0 || index >= m_ids.GetSize()) return -1;
  return m_ids[index];
}
