// A fixture for the rich-edit control "RICHEDIT50W": a parent that writes down EN_CHANGE and EN_SELCHANGE,
// and helpers that stream RTF in and out, set and read the selection and describe the document model.
#pragma once

#include <string>

#include "platform/ui/richeditctrl/richedit.h"
#include "tests/platform/ui/ControlTestSupport.h"

namespace uitest {

inline DWORD CollectStream(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* written) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(cb));
  *written = cb;
  return 0;
}

struct StreamSource {
  std::string bytes;
  size_t pos = 0;
};

inline DWORD FeedStream(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* read) {
  auto* s = reinterpret_cast<StreamSource*>(cookie);
  const size_t n = std::min(s->bytes.size() - s->pos, static_cast<size_t>(cb));
  std::copy_n(s->bytes.begin() + static_cast<std::ptrdiff_t>(s->pos), n, buffer);
  s->pos += n;
  *read = static_cast<LONG>(n);
  return 0;
}

class RichEditControlTest : public ControlTest {
 protected:
  RichEditControlTest()
      : ControlTest(MSFTEDIT_CLASS, {{EN_CHANGE, "EN_CHANGE"}, {EN_MAXTEXT, "EN_MAXTEXT"}, {EN_SETFOCUS, "EN_SETFOCUS"},
                                     {EN_KILLFOCUS, "EN_KILLFOCUS"}},
                    {{EN_SELCHANGE, "EN_SELCHANGE"}}) {}
  void SetUp() override {
    ControlTest::SetUp();
    ASSERT_TRUE(ui::RegisterRichEditClass());
  }
  HWND MakeEdit(DWORD style = ES_MULTILINE, int cx = 360, int cy = 240) { return Make(style, cx, cy); }

  static std::string StreamOut(HWND h, WPARAM format = SF_RTF) {
    std::string out;
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, CollectStream};
    SendMessage(h, EM_STREAMOUT, format, reinterpret_cast<LPARAM>(&es));
    return out;
  }
  static void StreamIn(HWND h, const std::string& bytes, WPARAM format = SF_RTF) {
    StreamSource source{bytes};
    EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&source), 0, FeedStream};
    SendMessage(h, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&es));
  }
  static void Select(HWND h, LONG a, LONG b) {
    CHARRANGE cr{a, b};
    SendMessage(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
  }
  static std::string SelectionOf(HWND h) {
    CHARRANGE cr{};
    SendMessage(h, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    return std::to_string(cr.cpMin) + "-" + std::to_string(cr.cpMax);
  }
  static const richedit::RichDocument& Doc(HWND h) { return *ui::RichEditDocument(h); }
  // The text of the whole control, marks as "\r\n", hidden text included.
  static std::string AllText(HWND h) {
    std::string t(static_cast<size_t>(GetWindowTextLength(h)) + 1, '\0');
    t.resize(static_cast<size_t>(GetWindowText(h, t.data(), static_cast<int>(t.size()))));
    return t;
  }
  static std::string Marked(HWND h) { return Marked(Doc(h)); }
  // The document in short: runs with attributes as "{attrs:text}" (b bold, i italic, u underline, w wavy,
  // ^ superscript, _ subscript, c colour, h hidden), "|" a paragraph mark, "[c]" a cell mark, "[r]" a row's.
  static std::string Marked(const richedit::RichDocument& doc) {
    std::string out;
    for (size_t p = 0; p < doc.paragraphs.size(); ++p) {
      const richedit::RichParagraph& para = doc.paragraphs[p];
      for (const richedit::RichRun& r : para.runs) {
        const richedit::RichCharFormat& f = r.format;
        std::string a = std::string(f.bold ? "b" : "") + (f.italic ? "i" : "") + (f.underline ? "u" : "") + (f.wavy ? "w" : "") +
                        (f.script == 1 ? "^" : "") + (f.script == 2 ? "_" : "") + (f.autoColor ? "" : "c") + (f.hidden ? "h" : "");
        const std::string text = richedit::EncodeCp1252(r.text);
        if (!text.empty()) out += a.empty() ? text : "{" + a + ":" + text + "}";
      }
      if (p + 1 < doc.paragraphs.size()) out += para.rowEnd ? "[r]" : para.cellEnd ? "[c]" : "|";
    }
    return out;
  }
  static CHARFORMAT2 CharFormat(DWORD mask, DWORD effects) {
    CHARFORMAT2 cf{};
    cf.cbSize = sizeof(cf);
    cf.dwMask = mask;
    cf.dwEffects = effects;
    return cf;
  }
  static PARAFORMAT2 ParaFormat(DWORD mask) {
    PARAFORMAT2 pf{};
    pf.cbSize = sizeof(pf);
    pf.dwMask = mask;
    return pf;
  }
};

}  // namespace uitest
