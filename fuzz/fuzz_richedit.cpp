// Arbitrary bytes streamed into the rich-edit control as RTF (or plain text), in pieces whose size the first
// byte chooses, replacing everything or a selection; then the control is painted, read back as text and
// streamed out, and written as RTF that reads back to the same text. The reader must stay in bounds and end,
// whatever the bytes are.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/ui/richedit.h"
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool registered = ui::RegisterRichEditClass() != FALSE;
  FUZZ_CHECK(registered);
  if (size == 0) return 0;
  const uint8_t mode = data[0];
  ++data;
  --size;
  const DWORD style = WS_VISIBLE | ((mode & 0x10) ? ES_RIGHT : 0) | ((mode & 0x20) ? ES_CENTER : 0);
  HWND h = CreateWindowEx(0, RICHEDIT_CLASS, "", style, 0, 0, 160, 48, nullptr, nullptr, nullptr, nullptr);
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
