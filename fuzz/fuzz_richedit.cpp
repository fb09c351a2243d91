// Arbitrary bytes streamed into the rich-edit control as RTF (or plain text), in pieces whose size the first
// byte chooses, replacing everything or a selection; then, when the first byte asks, edited as a user does
// (formats, typing, deleting, undo and redo, copy and paste, the text object model); then the control is
// painted, read back as text and streamed out, and written as RTF that reads back to the same text. The
// reader, the editor and the layout must stay in bounds and end, whatever the bytes are.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/ui/richeditctrl/richedit.h"
#include "platform/ui/richeditctrl/richeditole.h"
#include "platform/ui/richeditctrl/tom.h"
#include "platform/ui/uiplat.h"

namespace {

struct Source {
  const uint8_t* data;
  size_t size;
  size_t chunk;
};

DWORD Read(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* read) {
  auto* s = reinterpret_cast<Source*>(cookie);
  const size_t n = std::min({s->size, s->chunk, static_cast<size_t>(std::max<LONG>(cb, 0))});
  std::copy(s->data, s->data + n, buffer);
  s->data += n;
  s->size -= n;
  *read = static_cast<LONG>(n);
  return 0;
}

DWORD Write(DWORD_PTR cookie, LPBYTE buffer, LONG cb, LONG* written) {
  reinterpret_cast<std::string*>(cookie)->append(reinterpret_cast<const char*>(buffer), static_cast<size_t>(cb));
  *written = cb;
  return 0;
}

// Edits at positions taken from the text's length: each step is one a user or the editor does.
void Edit(HWND h) {
  const LONG len = GetWindowTextLength(h);
  CHARRANGE half{len / 3, len};
  SendMessage(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&half));
  CHARFORMAT2 cf{};
  cf.cbSize = sizeof(cf);
  cf.dwMask = CFM_BOLD | CFM_UNDERLINETYPE | CFM_SUBSCRIPT | CFM_SIZE;
  cf.dwEffects = CFE_BOLD | CFE_SUPERSCRIPT;
  cf.bUnderlineType = CFU_UNDERLINEWAVE;
  cf.yHeight = 280;
  SendMessage(h, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&cf));
  PARAFORMAT2 pf{};
  pf.cbSize = sizeof(pf);
  pf.dwMask = PFM_ALIGNMENT | PFM_NUMBERING | PFM_STYLE | PFM_LINESPACING;
  pf.wAlignment = PFA_CENTER;
  pf.wNumbering = PFN_ARABIC;
  pf.sStyle = -3;
  pf.bLineSpacingRule = 1;
  SendMessage(h, EM_SETPARAFORMAT, 0, reinterpret_cast<LPARAM>(&pf));
  SendMessage(h, WM_COPY, 0, 0);
  SendMessage(h, WM_CHAR, 'x', 0);
  SendMessage(h, WM_CHAR, '\r', 0);
  SendMessage(h, WM_CHAR, 8, 0);
  SendMessage(h, WM_KEYDOWN, VK_LEFT, 0);
  SendMessage(h, WM_KEYDOWN, VK_DELETE, 0);
  SendMessage(h, WM_PASTE, 0, 0);
  SendMessage(h, EM_SETSEL, 0, len / 2);
  SendMessage(h, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("{\\rtf1\\trowd\\cellx500\\pard\\intbl a\\cell\\row}"));
  for (int i = 0; i < 4; ++i) SendMessage(h, EM_UNDO, 0, 0);
  SendMessage(h, EM_REDO, 0, 0);
  SendMessage(h, WM_KEYDOWN, VK_DOWN, 0);
  SendMessage(h, WM_KEYDOWN, VK_END, 0);
  SendMessage(h, WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 10));
  IRichEditOle* ole = nullptr;
  SendMessage(h, EM_GETOLEINTERFACE, 0, reinterpret_cast<LPARAM>(&ole));
  ITextDocument* doc = nullptr;
  if (ole && ole->QueryInterface(IID_ITextDocument, reinterpret_cast<void**>(&doc)) == S_OK) {
    ITextRange* r = nullptr;
    if (doc->Range(len / 2, len / 2, &r) == S_OK) {
      r->Expand(tomParagraph, nullptr);
      ITextPara* para = nullptr;
      if (r->GetPara(&para) == S_OK) {
        para->SetStyle(-2);
        para->Release();
      }
      BSTR what = SysAllocString(L"a");
      r->FindText(what, -0x3FFFFFFF, tomMatchWord, nullptr);
      SysFreeString(what);
      r->Move(tomParagraph, -2, nullptr);
      r->Select();
      r->Release();
    }
    doc->Release();
  }
  if (ole) ole->Release();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = ui::RegisterRichEditClass() != FALSE;
  FUZZ_CHECK(registered);
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;
  const DWORD style = WS_VISIBLE | ((mode & 0x10) ? ES_RIGHT : 0) | ((mode & 0x20) ? ES_CENTER : 0);
  const char* cls = (mode & 0x80) ? MSFTEDIT_CLASS : RICHEDIT_CLASS;
  HWND h = CreateWindowEx(0, cls, "", style | ES_MULTILINE, 0, 0, 160, 48, nullptr, nullptr, nullptr, nullptr);
  FUZZ_CHECK(h != nullptr);
  WPARAM format = (mode & 1) ? SF_TEXT : SF_RTF;
  if (mode & 2) {
    SetWindowText(h, "ab\r\ncd");
    CHARRANGE cr{1, 4};
    SendMessage(h, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&cr));
    format |= SFF_SELECTION;
  }
  const size_t chunks[] = {1, 7, 64, 4096};
  Source source{data, size, chunks[(mode >> 2) & 3]};
  EDITSTREAM in{reinterpret_cast<DWORD_PTR>(&source), 0, Read};
  SendMessage(h, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&in));
  if (mode & 0x40) Edit(h);
  ui::RenderWindow(h);
  const int length = GetWindowTextLength(h);
  std::string text(static_cast<size_t>(length) + 1, '\0');
  FUZZ_CHECK(GetWindowText(h, text.data(), length + 1) == length);
  std::string out;
  EDITSTREAM es{reinterpret_cast<DWORD_PTR>(&out), 0, Write};
  SendMessage(h, EM_STREAMOUT, SF_TEXT, reinterpret_cast<LPARAM>(&es));
  FUZZ_CHECK(out == text.substr(0, static_cast<size_t>(length)));
  // What the control holds, written as RTF, reads back to the same text.
  const richedit::RichDocument* doc = ui::RichEditDocument(h);
  FUZZ_CHECK(doc != nullptr);
  const richedit::RichDocument again = richedit::ReadRtf(richedit::WriteRtf(*doc), richedit::RichCharFormat(), richedit::kAlignLeft);
  FUZZ_CHECK(again.PlainText() == doc->PlainText());
  DestroyWindow(h);
  return 0;
}
