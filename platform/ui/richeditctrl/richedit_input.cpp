// The rich-edit control's input: typed characters, editing and moving keys, the mouse, the clipboard and
// the focus. Typing and pasting plain text bring what code page 1252 holds and Greek letters (as the symbol
// font's letters); any other character is refused with a beep and a message naming it.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/ui/richeditctrl/detail/richeditctl.h"
#include "platform/win/codepage.h"
#include "platform/win/winplat_msgbox.h"

namespace ui::detail {

namespace {

bool Held(int vk) { return GetKeyState(vk) < 0; }

bool ReadOnly(HWND h) {
  const Window* w = W(h);
  return w && (w->style & ES_READONLY);
}

void Moved(HWND h, RichEditData* d) {
  ScrollToCaret(h, d);
  InvalidateRect(h, nullptr, FALSE);
}

void Edited(HWND h, RichEditData* d) {
  ScrollToCaret(h, d);
  InvalidateRect(h, nullptr, TRUE);
}

// Moves the caret (extending with Shift) to a position.
void MoveTo(HWND h, RichEditData* d, size_t pos) {
  d->ed.MoveActive(std::min(pos, d->ed.Length()), Held(VK_SHIFT));
  Moved(h, d);
}

void SetAlignment(HWND h, RichEditData* d, int align) {
  if (ReadOnly(h)) return;
  richedit::RichParaFormat p;
  p.align = align;
  const richedit::RichRange r = d->ed.Selection().Range();
  d->ed.SetParaFormat(r.start, r.end, p, richedit::kParaAlign);
  InvalidateRect(h, nullptr, TRUE);
}

// Ctrl with a letter: the control's own shortcuts; false for other keys.
bool Shortcut(HWND h, RichEditData* d, WPARAM vk) {
  switch (vk) {
    case 'C': OnCopy(h, d, false); return true;
    case 'X': OnCopy(h, d, true); return true;
    case 'V': OnPaste(h, d); return true;
    case 'Z': OnUndo(h, d); return true;
    case 'Y': OnRedo(h, d); return true;
    case 'A': d->ed.SetSelection(0, d->ed.Length()); Moved(h, d); return true;
    case 'L': SetAlignment(h, d, richedit::kAlignLeft); return true;
    case 'E': SetAlignment(h, d, richedit::kAlignCenter); return true;
    case 'R': SetAlignment(h, d, richedit::kAlignRight); return true;
    case 'J': SetAlignment(h, d, richedit::kAlignJustify); return true;
  }
  return false;
}

bool Fits(HWND h, RichEditData* d, size_t adding) {
  const richedit::RichRange r = d->ed.Selection().Range();
  if (d->ed.Length() - (r.end - r.start) + adding <= static_cast<size_t>(d->limit)) return true;
  NotifyParentCommand(h, EN_MAXTEXT);
  return false;
}

POINT PointOf(LPARAM lp) { return POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}; }

HGLOBAL GlobalText(const std::string& bytes) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
  if (!g) return nullptr;
  char* p = static_cast<char*>(GlobalLock(g));
  std::memcpy(p, bytes.data(), bytes.size());
  p[bytes.size()] = 0;
  GlobalUnlock(g);
  return g;
}

// UTF-16 units in a block that ends with a zero unit.
HGLOBAL GlobalUnits(const std::u16string& units) {
  HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, (units.size() + 1) * sizeof(char16_t));
  if (!g) return nullptr;
  char* p = static_cast<char*>(GlobalLock(g));
  std::memcpy(p, units.c_str(), (units.size() + 1) * sizeof(char16_t));
  GlobalUnlock(g);
  return g;
}

// The clipboard's data of a format as bytes up to the first NUL; false when it has none.
bool ClipboardBytes(UINT format, std::string& out) {
  HGLOBAL g = GetClipboardData(format);
  if (!g) return false;
  const char* p = static_cast<const char*>(GlobalLock(g));
  const size_t size = GlobalSize(g);
  out.assign(p, p ? strnlen(p, size) : 0);
  GlobalUnlock(g);
  return p != nullptr;
}

// The clipboard's Unicode text (UTF-16 units up to the first zero); false when it has none.
bool ClipboardUnicode(std::u32string& out) {
  HGLOBAL g = GetClipboardData(CF_UNICODETEXT);
  if (!g) return false;
  const char* p = static_cast<const char*>(GlobalLock(g));
  std::u16string units(GlobalSize(g) / sizeof(char16_t), u'\0');
  if (p) std::memcpy(units.data(), p, units.size() * sizeof(char16_t));
  GlobalUnlock(g);
  out = FromUtf16(units.c_str());
  return p != nullptr;
}

// What typing and pasting bring into the text: the characters of code page 1252, and Greek letters, which
// become the symbol font's letters. Every other character is taken out of `text` and returned.
std::u32string TakeRefused(std::u32string& text) {
  std::u32string refused;
  std::erase_if(text, [&refused](char32_t c) {
    if (winplat::Cp1252ByteOf(c) >= 0 || richedit::SymbolLetterOf(c)) return false;
    if (refused.find(c) == std::u32string::npos) refused += c;
    return true;
  });
  return refused;
}

// Characters typing or pasting did not bring: a beep and a message naming them.
void Refuse(HWND h, const std::u32string& refused) {
  MessageBeep(MB_ICONEXCLAMATION);
  constexpr size_t kNamed = 8;
  std::string names;
  for (size_t i = 0; i < refused.size() && i < kNamed; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "%sU+%04X", i ? ", " : "", static_cast<unsigned>(refused[i]));
    names += name;
  }
  if (refused.size() > kNamed) names += ", ...";
  const bool one = refused.size() == 1;
  const std::string text = std::string("Unerlaubtes Zeichen: ") + (one ? "das Zeichen " : "die Zeichen ") + names +
                           (one ? " wurde" : " wurden") +
                           " nicht eingefügt: der Text nimmt nur die Zeichen der Codepage 1252 und griechische "
                           "Buchstaben auf.";
  // The box is the application's, as its other boxes are.
  std::string title;
  const bool titled = winplat::GetApplicationTitle(title);
  MessageBox(GetAncestor(h, GA_ROOT), text.c_str(), titled ? title.c_str() : nullptr, MB_OK | MB_ICONEXCLAMATION);
}

// What the RTF pasted left out or kept as text, each kind with its count, in a message.
void TellDropped(HWND h) {
  const RichEditData* d = RichData(h);
  if (!d || d->dropped.empty()) return;
  const std::string text = "Beim Einfügen: " + richedit::DescribeLosses(d->dropped) + ".";
  MessageBox(GetAncestor(h, GA_ROOT), text.c_str(), "Eingefügter Text", MB_OK | MB_ICONINFORMATION);
}

}  // namespace

UINT RtfClipboardFormat() {
  static const UINT format = RegisterClipboardFormat("Rich Text Format");
  return format;
}

LRESULT OnChar(HWND h, RichEditData* d, WPARAM wp) {
  if (ReadOnly(h)) return 0;
  const unsigned char ch = static_cast<unsigned char>(wp);
  const Window* w = W(h);
  if (ch == 8) {
    if (d->ed.DeleteBackward(false)) Edited(h, d);
  } else if (ch == '\r') {
    if ((w->style & ES_MULTILINE) && Fits(h, d, 1)) d->ed.Type('\r'), Edited(h, d);
  } else if (((ch >= 32 && ch != 0x7F) || ch == '\t') && Fits(h, d, 1)) {
    d->ed.Type(richedit::DecodeCp1252(std::string(1, static_cast<char>(ch)))[0]);
    Edited(h, d);
  }
  return 0;
}

LRESULT OnUniChar(HWND h, RichEditData* d, WPARAM wp) {
  if (wp == UNICODE_NOCHAR) return TRUE;
  const char32_t c = static_cast<char32_t>(wp);
  if (const int byte = winplat::Cp1252ByteOf(c); byte >= 0) return OnChar(h, d, static_cast<WPARAM>(byte));
  if (ReadOnly(h)) return FALSE;
  if (const char32_t letter = richedit::SymbolLetterOf(c)) {
    if (Fits(h, d, 1)) d->ed.TypeSymbol(letter), Edited(h, d);
  } else {
    Refuse(h, std::u32string(1, c));
  }
  return FALSE;
}

LRESULT OnKeyDown(HWND h, RichEditData* d, WPARAM wp) {
  const bool ctrl = Held(VK_CONTROL), shift = Held(VK_SHIFT);
  const richedit::RichSelection sel = d->ed.Selection();
  const size_t pos = sel.active;
  if (ctrl && Shortcut(h, d, wp)) return 0;
  switch (wp) {
    case VK_LEFT:
      if (!shift && !sel.Empty() && !ctrl) return MoveTo(h, d, sel.Min()), 0;
      return MoveTo(h, d, ctrl ? d->ed.PreviousWord(pos) : pos > 0 ? pos - 1 : 0), 0;
    case VK_RIGHT:
      if (!shift && !sel.Empty() && !ctrl) return MoveTo(h, d, sel.Max()), 0;
      return MoveTo(h, d, ctrl ? d->ed.NextWord(pos) : pos + 1), 0;
    case VK_UP: return MoveTo(h, d, VerticalMove(h, d, pos, -1, false)), 0;
    case VK_DOWN: return MoveTo(h, d, VerticalMove(h, d, pos, 1, false)), 0;
    case VK_PRIOR: return MoveTo(h, d, VerticalMove(h, d, pos, -1, true)), 0;
    case VK_NEXT: return MoveTo(h, d, VerticalMove(h, d, pos, 1, true)), 0;
    case VK_HOME: return MoveTo(h, d, ctrl ? 0 : LineStartOf(h, d, LineOf(h, d, pos))), 0;
    case VK_END: return MoveTo(h, d, ctrl ? d->ed.Length() : LineEndOf(h, d, LineOf(h, d, pos))), 0;
    case VK_DELETE:
      if (shift) return OnCopy(h, d, true);
      if (!ReadOnly(h) && d->ed.DeleteForward(ctrl)) Edited(h, d);
      return 0;
    case VK_BACK:  // Ctrl+Backspace: the word before the caret (plain Backspace arrives as a character)
      if (ctrl && !ReadOnly(h) && d->ed.DeleteBackward(true)) Edited(h, d);
      return 0;
    case VK_INSERT:
      if (ctrl) return OnCopy(h, d, false);
      if (shift) return OnPaste(h, d);
      return 0;
  }
  return 0;
}

LRESULT OnLButtonDown(HWND h, RichEditData* d, LPARAM lp) {
  SetFocus(h);
  d = RichData(h);  // the focus change may have destroyed the window
  if (!d) return 0;
  const size_t pos = PositionFromPoint(h, d, PointOf(lp));
  if (Held(VK_SHIFT))
    d->ed.MoveActive(pos, true);
  else
    d->ed.SetSelection(pos, pos);
  d->dragging = true;
  SetCapture(h);
  Moved(h, d);
  return 0;
}

LRESULT OnMouseMove(HWND h, RichEditData* d, LPARAM lp) {
  if (!d->dragging || GetCapture() != h) return 0;
  d->ed.MoveActive(PositionFromPoint(h, d, PointOf(lp)), true);
  Moved(h, d);
  return 0;
}

LRESULT OnLButtonUp(HWND h, RichEditData* d) {
  if (d->dragging) {
    d->dragging = false;
    if (GetCapture() == h) ReleaseCapture();
  }
  return 0;
}

LRESULT OnLButtonDblClk(HWND h, RichEditData* d, LPARAM lp) {
  const size_t pos = PositionFromPoint(h, d, PointOf(lp));
  const size_t a = d->ed.WordStart(pos), b = d->ed.WordEnd(pos);
  if (a < b) d->ed.SetSelection(a, b);
  Moved(h, d);
  return 0;
}

LRESULT OnCopy(HWND h, RichEditData* d, bool cut) {
  const richedit::RichRange r = d->ed.Selection().Range();
  if (r.Empty() || (cut && ReadOnly(h))) return 0;
  const std::string rtf = richedit::WriteRtf(d->ed.Document(), r.start, r.end);
  const std::string text = d->ed.Text(r.start, r.end, false, true);
  // Other programs read the Unicode text: a Greek letter of the symbol font goes out as that letter.
  const std::u16string shown = ToUtf16(d->ed.ShownText(r.start, r.end, false, true));
  if (!OpenClipboard(h)) return 0;
  EmptyClipboard();
  // The RTF stream ends with a NUL of its own; the block holds the text up to it.
  SetClipboardData(RtfClipboardFormat(), GlobalText(rtf.substr(0, rtf.find('\0'))));
  SetClipboardData(CF_TEXT, GlobalText(text));
  SetClipboardData(CF_UNICODETEXT, GlobalUnits(shown));
  CloseClipboard();
  if (cut) {
    d = RichData(h);
    if (!d) return 0;
    d->ed.ReplaceSelectionText(U"", true);
    Edited(h, d);
  }
  return 0;
}

LRESULT OnPaste(HWND h, RichEditData* d) {
  if (ReadOnly(h) || !OpenClipboard(h)) return 0;
  std::string bytes;
  std::u32string text;
  const bool rtf = ClipboardBytes(RtfClipboardFormat(), bytes) && richedit::LooksLikeRtf(bytes);
  if (!rtf && !ClipboardUnicode(text) && ClipboardBytes(CF_TEXT, bytes)) text = richedit::DecodeCp1252(bytes);
  CloseClipboard();
  d = RichData(h);
  if (!d) return 0;
  if (rtf) {
    if (ReplaceSelectionBy(h, d, ParseText(h, bytes, true, true), true, true)) TellDropped(h);
    return 0;
  }
  d->dropped.clear();
  const std::u32string refused = TakeRefused(text);
  if (!text.empty()) ReplaceSelectionBy(h, d, TextDocument(text, d->ed.InsertionFormat(), DefaultAlign(h), true), true, true);
  if (!refused.empty()) Refuse(h, refused);
  return 0;
}

LRESULT OnClear(HWND h, RichEditData* d) {
  if (ReadOnly(h) || d->ed.Selection().Empty()) return 0;
  d->ed.ReplaceSelectionText(U"", true);
  Edited(h, d);
  return 0;
}

LRESULT OnCanPaste() {
  return IsClipboardFormatAvailable(RtfClipboardFormat()) || IsClipboardFormatAvailable(CF_UNICODETEXT) ||
         IsClipboardFormatAvailable(CF_TEXT);
}

LRESULT OnFocus(HWND h, RichEditData* d, bool gained) {
  d->focused = gained;
  if (!gained && d->dragging) OnLButtonUp(h, d);
  InvalidateRect(h, nullptr, FALSE);
  NotifyParentCommand(h, gained ? EN_SETFOCUS : EN_KILLFOCUS);
  return 0;
}

}  // namespace ui::detail
