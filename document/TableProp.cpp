/*
 * Reads and writes a table template as element attributes: the three scalar fields through
 * kTableFields, then one "colWidth_<i>" per column and "numOfDefaultText" texts named
 * "defaultText_<i>". ReadData fills a separate record and copies it into this one only after the
 * counts and IsValid have passed, so a bad element never leaves a half-read record.
 */
#include "document/TableProp.h"

#include "platform/qxdom/QxFields.h"

namespace {

// Whether the element has at least count attributes: a sound element stores one attribute per counted item,
// so a larger count is not read at all.
bool HasAttributes(HQXELEM element, int count) {
  int attributes = 0;
  // Counting stops at count, so a large claimed count costs no more than the attributes present; a
  // count of 0 is always met.
  for (HQXATTR attr = QXDOM_GetFirstAttrHandle(element); attr && attributes < count;
       attr = QXDOM_GetNextAttrHandle(attr)) {
    ++attributes;
  }
  return attributes >= count;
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

// The seven default widths add up to 9014 twips, within kMaxWidth.
CTableProp::CTableProp() : m_nCol(7), m_nRow(2), m_nWidth(160) {
  for (int width : {2835, 850, 283, 2948, 397, 964, 737}) m_colWidths.Add(width);
}

BOOL CTableProp::ReadData(HQXELEM element) {
  CTableProp read;
  QXDOM_ReadFields(element, read, kTableFields);
  const int texts = QXDOM_GetInt(element, "numOfDefaultText");
  // Both counts are checked before SetSize, so neither can drive a large allocation; a text count
  // above the element's attribute count cannot be sound.
  if (read.m_nCol < 1 || read.m_nCol > kMaxColumns || texts < 0 || !HasAttributes(element, texts)) return FALSE;
  read.m_colWidths.SetSize(read.m_nCol);
  for (int i = 0; i < read.m_nCol; ++i) read.m_colWidths[i] = QXDOM_GetInt(element, IndexedName("colWidth_%ld", i));
  read.m_defaultTexts.SetSize(texts);
  for (int i = 0; i < texts; ++i)
    read.m_defaultTexts[i] = QXDOM_GetString(element, IndexedName("defaultText_%ld", i));
  if (!read.IsValid()) return FALSE;
  *this = read;
  return TRUE;
}

BOOL CTableProp::IsValid() const {
  if (m_nCol < 1 || m_nCol > kMaxColumns || m_colWidths.GetSize() < m_nCol) return FALSE;
  if (m_nRow < 1 || m_nRow > kMaxRows) return FALSE;
  // The sum is kept in long long, so 63 widths of up to INT_MAX each cannot overflow it; only the
  // first m_nCol widths are checked.
  long long width = 0;
  for (int i = 0; i < m_nCol; ++i) {
    if (m_colWidths[i] <= 0) return FALSE;
    width += m_colWidths[i];
  }
  return width <= kMaxWidth && m_defaultTexts.GetSize() <= static_cast<INT_PTR>(m_nCol) * m_nRow;
}

void CTableProp::WriteData(HQXELEM element) const {
  QXDOM_WriteFields(element, *this, kTableFields);
  for (int i = 0; i < m_nCol; ++i) {
    // A column without a stored width is written as 0; WriteData does not check IsValid.
    QXDOM_SetInt(element, IndexedName("colWidth_%ld", i), i < m_colWidths.GetSize() ? m_colWidths[i] : 0);
  }
  QXDOM_SetInt(element, "numOfDefaultText", static_cast<int>(m_defaultTexts.GetSize()));
  for (INT_PTR i = 0; i < m_defaultTexts.GetSize(); ++i)
    QXDOM_SetString(element, IndexedName("defaultText_%ld", static_cast<long>(i)), m_defaultTexts[i]);
}
