#include "formula/EntryFormat.h"

void ApplyEntryFormat(CString& text, long format, long textHeight) {
  static const struct {
    long bit;
    const char* word;
  } kWords[] = {
      {VARDEF_FORMAT_BOLD, "\\b "},    {VARDEF_FORMAT_ITALIC, "\\i "}, {VARDEF_FORMAT_UNDERLINE, "\\ul "},
      {VARDEF_FORMAT_CENTER, "\\qc "}, {VARDEF_FORMAT_RIGHT, "\\qr "}, {VARDEF_FORMAT_JUSTIFY, "\\qj "},
  };
  for (const auto& w : kWords) {
    if (format & w.bit) text = CString(w.word) + text;
  }
  if (textHeight != 0) {
    CString sized;
    // Twice the height: RTF counts half points. Computed in 64 bits so no height overflows.
    sized.Format("\\fs%lld %s", 2LL * textHeight, (LPCTSTR)text);
    text = sized;
  }
}
