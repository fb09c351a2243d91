#include "formula/ExportsTree.h"

void WriteExportValue(HQXELEM parent, const CString& path, const CString& label, const CString& varName,
                      double value, const CString& unit) {
  HQXELEM element = parent;
  int start = 0;
  for (int pos = path.Find('\\'); element && pos >= 0; pos = path.Find('\\', start)) {
    const CString level = path.Mid(start, pos - start);
    start = pos + 1;
    HQXELEM folder = QXDOM_FindFirstChildWithAttr(element, "desc", level);
    if (!folder) folder = QXDOM_AddChildElement(element, "folder");
    if (folder) QXDOM_SetString(folder, "desc", level);
    element = folder;
  }
  if (!element) return;
  HQXELEM item = QXDOM_FindFirstChildWithAttr(element, "desc", label);
  if (!item) item = QXDOM_AddChildElement(element, "value");
  if (!item) return;
  QXDOM_SetString(item, "desc", label);
  QXDOM_SetString(item, "varName", varName);
  QXDOM_SetDouble(item, "val", value);
  QXDOM_SetString(item, "unit", unit);
}
