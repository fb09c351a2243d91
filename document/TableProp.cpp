#include "document/TableProp.h"

#include "platform/qxdom/QxFields.h"

namespace {

// A count read from a file, bounded by the number of attributes of its element: a sound element stores
// one attribute per counted item, so a larger count sizes nothing beyond what the file holds.
int BoundedCount(HQXELEM element, int count) {
  if (count <= 0) return 0;
  int attributes = 0;
  for (HQXATTR attr = QXDOM_GetFirstAttrHandle(element); attr && attributes < count;
       attr = QXDOM_GetNextAttrHandle(attr)) {
    ++attributes;
  }
  return attributes;
}

// The counted attributes "colWidth_<i>" and "defaultText_<i>" follow these.
const QxField<CTableProp> kTableFields[] = {
    {"nCol", &CTableProp::m_nCol}, {"nRow", &CTableProp::m_nRow}, {"nWidth", &CTableProp::m_nWidth}};

CString IndexedName(const char* format, long index) {
  CString name;
  name.Format(format, index);
  return name;
}

}  // namespace

CTableProp::CTableProp() : m_nCol(7), m_nRow(2), m_nWidth(160) {
  for (int width : {2835, 850, 283, 2948, 397, 964, 737}) m_colWidths.Add(width);
}

void CTableProp::ReadData(HQXELEM element) {
  QXDOM_ReadFields(element, *this, kTableFields);
  m_nCol = BoundedCount(element, m_nCol);
  m_colWidths.SetSize(m_nCol);
  for (int i = 0; i < m_nCol; ++i) m_colWidths[i] = QXDOM_GetInt(element, IndexedName("colWidth_%ld", i));
  const int texts = BoundedCount(element, QXDOM_GetInt(element, "numOfDefaultText"));
  m_defaultTexts.SetSize(texts);
  for (int i = 0; i < texts; ++i) m_defaultTexts[i] = QXDOM_GetString(element, IndexedName("defaultText_%ld", i));
}

void CTableProp::WriteData(HQXELEM element) const {
  QXDOM_WriteFields(element, *this, kTableFields);
  for (int i = 0; i < m_nCol; ++i) {
    QXDOM_SetInt(element, IndexedName("colWidth_%ld", i), i < m_colWidths.GetSize() ? m_colWidths[i] : 0);
  }
  QXDOM_SetInt(element, "numOfDefaultText", static_cast<int>(m_defaultTexts.GetSize()));
  for (INT_PTR i = 0; i < m_defaultTexts.GetSize(); ++i)
    QXDOM_SetString(element, IndexedName("defaultText_%ld", static_cast<long>(i)), m_defaultTexts[i]);
}
