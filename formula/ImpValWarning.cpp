#include "formula/ImpValWarning.h"

int CImpValWarningModel::FindChild(int parent, const CString& text) const {
  const std::vector<int>& level = parent < 0 ? m_topLevel : m_items[parent].children;
  for (int child : level) {
    if (m_items[child].text.CompareNoCase(text) == 0) return child;
  }
  return -1;
}

void CImpValWarningModel::BuildTree() {
  m_items.clear();
  m_topLevel.clear();
  for (INT_PTR line = 0; line < m_lines.GetSize(); ++line) {
    const CString path = m_lines[line];
    if (path.IsEmpty()) continue;
    int parent = -1;
    int start = 0;
    for (;;) {
      const int pos = path.Find('\\', start);
      const CString text = pos < 0 ? path.Mid(start) : path.Mid(start, pos - start);
      int item = FindChild(parent, text);
      if (item < 0) {
        item = static_cast<int>(m_items.size());
        Item created;
        created.text = text;
        created.parent = parent;
        m_items.push_back(created);
        (parent < 0 ? m_topLevel : m_items[parent].children).push_back(item);
      }
      parent = item;
      if (pos < 0) break;
      start = pos + 1;
    }
    m_items[parent].lines.push_back(static_cast<int>(line));
  }
}

std::vector<int> CImpValWarningModel::GetTopLevelItems() const { return m_topLevel; }

int CImpValWarningModel::FindItem(const CString& path) const {
  int item = -1;
  int start = 0;
  for (;;) {
    const int pos = path.Find('\\', start);
    item = FindChild(item, pos < 0 ? path.Mid(start) : path.Mid(start, pos - start));
    if (item < 0 || pos < 0) return item;
    start = pos + 1;
  }
}

CString CImpValWarningModel::GetItemPath(int item) const {
  CString path;
  for (int i = item; i >= 0 && i < static_cast<int>(m_items.size()); i = m_items[i].parent) {
    path = i == item ? m_items[i].text : m_items[i].text + "\\" + path;
  }
  return path;
}

std::vector<int> CImpValWarningModel::CollectSubtree(int item) const {
  std::vector<int> result;
  if (item < 0 || item >= static_cast<int>(m_items.size())) return result;
  std::vector<int> stack{item};
  while (!stack.empty()) {
    const int current = stack.back();
    stack.pop_back();
    result.push_back(current);
    const std::vector<int>& children = m_items[current].children;
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
  return result;
}

void CImpValWarningModel::RemoveItem(int item) {
  for (int collected : CollectSubtree(item)) {
    for (int line : m_items[collected].lines) m_lines[line].Empty();
  }
  BuildTree();
}

void CImpValWarningModel::RemoveAll() {
  for (INT_PTR i = 0; i < m_lines.GetSize(); ++i) m_lines[i].Empty();
  BuildTree();
}
