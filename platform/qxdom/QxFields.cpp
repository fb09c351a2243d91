#include "platform/qxdom/QxFields.h"

void QxReadAttr(HQXELEM element, LPCSTR name, CString& value) { value = QXDOM_GetString(element, name); }

void QxReadAttr(HQXELEM element, LPCSTR name, CByteArray& value) {
  value.RemoveAll();
  const DWORD length = QXDOM_GetBinDataLength(element, name);
  if (length == 0) return;
  value.SetSize(static_cast<INT_PTR>(length));
  const DWORD copied = QXDOM_GetBinDataEx(element, name, value.GetData(), length);
  value.SetSize(static_cast<INT_PTR>(copied));
}

void QxWriteAttr(HQXELEM element, LPCSTR name, const CString& value) { QXDOM_SetString(element, name, value); }

void QxWriteAttr(HQXELEM element, LPCSTR name, const CByteArray& value) {
  static const BYTE kNone = 0;
  const DWORD length = static_cast<DWORD>(value.GetSize());
  QXDOM_SetBinData(element, name, length, length ? value.GetData() : &kNone, 1);
}

int QxReadInt(HQXELEM element, LPCSTR name, QxRead read, double defaultValue, int current) {
  switch (read) {
    case QxRead::kPlain: return QXDOM_GetInt(element, name);
    case QxRead::kFlag: return QXDOM_GetInt(element, name) != 0 ? 1 : 0;
    case QxRead::kDefaultIfMissing: return QXDOM_GetIntWithDefault(element, name, static_cast<int>(defaultValue), 0);
    case QxRead::kDefaultIfNoNumber: return QXDOM_GetIntWithDefault(element, name, static_cast<int>(defaultValue), 1);
    case QxRead::kKeepIfNoNumber: return QXDOM_GetIntWithDefault(element, name, current, 1);
  }
  return current;
}

double QxReadDouble(HQXELEM element, LPCSTR name, QxRead read, double defaultValue, double current) {
  switch (read) {
    case QxRead::kPlain:
    case QxRead::kFlag: return QXDOM_GetDouble(element, name);
    case QxRead::kDefaultIfMissing: return QXDOM_GetDoubleWithDefault(element, name, defaultValue, 0);
    case QxRead::kDefaultIfNoNumber: return QXDOM_GetDoubleWithDefault(element, name, defaultValue, 1);
    case QxRead::kKeepIfNoNumber: return QXDOM_GetDoubleWithDefault(element, name, current, 1);
  }
  return current;
}
