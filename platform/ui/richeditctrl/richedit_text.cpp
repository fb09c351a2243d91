// The rich-edit control's text: setting and getting it, the selection, streaming, finding and undo.
#include <algorithm>
#include <cstring>
#include <vector>

#include "platform/ui/detail/controls.h"
#include "platform/ui/richeditctrl/detail/richeditctl.h"
#include "platform/win/codepage.h"

namespace ui::detail {

namespace {

// SETTEXTEX, GETTEXTEX and GETTEXTLENGTHEX that carry this code page are read or written as UTF-16
// units; any other code page takes the byte path.
constexpr UINT kCodePageUtf16 = 1200;

// Caps a position at 0x7FFFFFFF so that it fits a LONG instead of wrapping negative: a position of
// 3000000000 reports as 2147483647.
LONG Clamp(size_t n) { return static_cast<LONG>(std::min<size_t>(n, 0x7FFFFFFF)); }

// Erases the background as well, because text changed; selection-only moves below repaint with
// FALSE.
void Changed(HWND h) { InvalidateRect(h, nullptr, TRUE); }

// A handle with no Window record counts as writable.
bool ReadOnly(HWND h) {
  const Window* w = W(h);
  return w && (w->style & ES_READONLY);
}

// RTF is 7-bit text: the units of a UTF-16 RTF text taken as bytes.
std::string Narrow(const std::u32string& s) {
  std::string out;
  out.reserve(s.size());
  // Code points below 0x100 keep their low byte, so U+00E9 becomes byte 0xE9 and U+03B1 becomes
  // '?'; only the ASCII part matters to the RTF check and reader.
  for (char32_t c : s) out.push_back(c < 0x100 ? static_cast<char>(c) : '?');
  return out;
}

// Characters of a range: marks as "\r" (or "\r\n"), hidden text included unless asked not to.
std::u32string Chars(const RichEditData& d, size_t start, size_t end, bool crlf, bool hidden) {
  // With hidden text kept and bare "\r" marks, the editor's own Chars answers directly; the walk
  // below is only needed to drop hidden runs or to widen marks.
  if (hidden && !crlf) return d.ed.Chars(start, end);
  const richedit::RichDocument& doc = d.ed.Document();
  std::u32string out;
  // The walk starts at the first position of the paragraph holding `start`, so `pos` tracks
  // document positions run by run.
  size_t para = d.ed.ParagraphOf(start);
  size_t pos = d.ed.ParagraphStart(para);
  for (; para < doc.paragraphs.size() && pos < end; ++para) {
    for (const richedit::RichRun& run : doc.paragraphs[para].runs) {
      // Each run's overlap with the asked range: a run at 10..15 with start 12 and end 20 gives
      // a=12, b=15, and three characters are appended.
      const size_t a = std::max(pos, start), b = std::min(pos + run.text.size(), end);
      if (a < b && (hidden || !run.format.hidden)) out.append(run.text, a - pos, b - a);
      pos += run.text.size();
    }
    // The mark sits at `pos` after the runs; it is written only if it lies inside the range and is
    // not after the last paragraph.
    if (para + 1 < doc.paragraphs.size() && pos >= start && pos < end) out += crlf ? U"\r\n" : U"\r";
    // A mark takes one position even when written as "\r\n".
    ++pos;
  }
  return out;
}

// Copies text into a caller's buffer of `cap` bytes (cut to fit, terminated); the bytes copied.
LRESULT CopyOut(const std::string& t, char* buf, size_t cap) {
  // No buffer or zero capacity copies nothing and reports 0.
  if (!buf || cap == 0) return 0;
  // CopyText takes an int capacity, so huge capacities are capped.
  const int bounded = static_cast<int>(std::min<size_t>(cap, 0x7FFFFFFF));
  CopyText(t, buf, bounded);
  // The count excludes the terminator: "abcdefg" into 5 bytes reports 4.
  return static_cast<LRESULT>(std::min(t.size(), static_cast<size_t>(bounded - 1)));
}

}  // namespace

std::u16string ToUtf16(const std::u32string& s) {
  std::u16string out;
  for (char32_t c : s) winplat::AppendUtf16(out, c);
  return out;
}

// Reading stops at the first zero unit; a null pointer gives an empty string.
std::u32string FromUtf16(const char16_t* s) {
  std::u32string out;
  for (size_t i = 0; s && s[i]; ++i) {
    char32_t c = s[i];
    // The next unit is at worst the terminator, since s[i] is nonzero, so the look-ahead stays
    // inside the string.
    if (c >= 0xD800 && c < 0xDC00 && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000) {
      // A high unit followed by a low one joins: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 =
      // 0x1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner becomes U+FFFD.
      c = 0xFFFD;
    }
    out.push_back(c);
  }
  return out;
}

richedit::RichDocument TextDocument(const std::u32string& text, const richedit::RichCharFormat& format, int align,
                                    bool greekInSymbolFont) {
  // An empty plain document supplies one paragraph with the format and alignment; its copy `blank`
  // starts each later paragraph.
  richedit::RichDocument doc = richedit::PlainTextDocument("", format, align);
  const richedit::RichParagraph blank = doc.paragraphs.back();
  const richedit::RichCharFormat symbol = richedit::InSymbolFont(format);
  for (size_t i = 0; i < text.size(); ++i) {
    const char32_t c = text[i];
    if (c == '\r' || c == '\n') {
      // CR, LF and CR LF each make one break, so "a\r\nb\rc" gives three paragraphs.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      doc.paragraphs.push_back(blank);
      continue;
    }
    const char32_t letter = greekInSymbolFont ? richedit::SymbolLetterOf(c) : 0;
    const richedit::RichCharFormat& f = letter ? symbol : format;
    std::vector<richedit::RichRun>& runs = doc.paragraphs.back().runs;
    // A new run starts whenever the format switches between the plain and the symbol-font one.
    if (runs.back().format != f) runs.push_back(richedit::RichRun{f, {}, {}});
    runs.back().text.push_back(letter ? letter : c);
  }
  doc.Normalize();
  return doc;
}

richedit::RichDocument ParseText(HWND h, const std::string& bytes, bool rtf, bool intoSelection) {
  RichEditData* d = RichData(h);
  // Without control data the window's font gives the base format.
  const richedit::RichCharFormat base = d ? d->ed.DefaultFormat() : FontFormat(h);
  const int align = DefaultAlign(h);
  // Cleared so that the losses reported after this call are this parse's own.
  if (d) d->dropped.clear();
  if (!rtf || !richedit::LooksLikeRtf(bytes)) {
    // Plain text into the selection takes the insertion format.
    return richedit::PlainTextDocument(bytes, intoSelection && d ? d->ed.InsertionFormat() : base, align);
  }
  bool finalBreak = false;
  richedit::RichDocument doc =
      richedit::ReadRtf(bytes, base, align, &finalBreak, richedit::RtfReadLimits(), nullptr, d ? &d->dropped : nullptr);
  // Replacing everything, the last paragraph mark read is the document's end, also when the selection covers
  // the whole text; into another selection (a caret in an empty text too) it is a paragraph mark of the piece.
  const richedit::RichSelection* sel = d ? &d->ed.Selection() : nullptr;
  // True only for a non-empty selection from 0 to at least the text's length.
  const bool wholeText = sel && !sel->Empty() && sel->Min() == 0 && sel->Max() >= d->ed.Length();
  if (intoSelection && finalBreak && !wholeText) richedit::AddFinalBreak(doc);
  return doc;
}

// Text-changing handlers route through here so that embedded items are stored before the editor
// takes the piece.
bool ReplaceSelectionBy(HWND h, RichEditData* d, const richedit::RichDocument& piece, bool undo, bool user) {
  // Only user edits are checked for read-only and the limit: length 100, 10 chars selected, a
  // 20-char piece and limit 105 give 110 > 105, so EN_MAXTEXT goes to the parent and nothing
  // changes.
  if (user) {
    if (ReadOnly(h)) return false;
    const richedit::RichRange r = d->ed.Selection().Range();
    if (d->ed.Length() - (r.end - r.start) + piece.Length() > static_cast<size_t>(d->limit)) {
      NotifyParentCommand(h, EN_MAXTEXT);
      return false;
    }
  }
  StoreEmbeddedItems(d, piece);
  d->ed.ReplaceSelection(piece, undo);
  Changed(h);
  ScrollToCaret(h, d);
  return true;
}

void SetWholeText(HWND h, RichEditData* d, richedit::RichDocument doc) {
  StoreEmbeddedItems(d, doc);
  d->ed.SetDocument(std::move(doc));
  // A new document starts scrolled to the origin.
  d->scrollX = d->scrollY = 0;
  Changed(h);
}

void SetSelectionFromMessage(RichEditData* d, LONG cpMin, LONG cpMax) {
  const size_t len = d->ed.Length();
  // A negative start collapses the selection to a caret at its current end.
  if (cpMin < 0) {
    const size_t end = d->ed.Selection().Max();
    d->ed.SetSelection(end, end);
    return;
  }
  const size_t a = std::min(static_cast<size_t>(cpMin), len);
  // A negative end means the text's end: (3, -1) in a 10-character text selects 3..10.
  const size_t b = cpMax < 0 ? len : std::min(static_cast<size_t>(cpMax), len);
  d->ed.SetSelection(a, b);
}

LRESULT OnSetText(HWND h, RichEditData* d, LPARAM lp) {
  const char* t = reinterpret_cast<const char*>(lp);
  // A null pointer sets an empty text; RTF is recognised by content, and TRUE is returned in every
  // case.
  SetWholeText(h, d, ParseText(h, t ? t : "", true, false));
  return TRUE;
}

LRESULT OnGetText(RichEditData* d, WPARAM wp, LPARAM lp) {
  // wParam is the buffer's capacity in bytes; marks go out as "\r\n".
  return CopyOut(d->ed.Text(0, richedit::kRichEnd, true, true), reinterpret_cast<char*>(lp), wp);
}

// Counts the same CRLF bytes WM_GETTEXT would copy, so a caller can size its buffer.
LRESULT OnGetTextLength(RichEditData* d) { return static_cast<LRESULT>(d->ed.Text(0, richedit::kRichEnd, true, true).size()); }

LRESULT OnSetTextEx(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  const auto* st = reinterpret_cast<const SETTEXTEX*>(wp);
  const DWORD flags = st ? st->flags : ST_DEFAULT;
  const bool utf16 = st && st->codepage == kCodePageUtf16;
  richedit::RichDocument piece;
  if (utf16) {
    const std::u32string text = FromUtf16(reinterpret_cast<const char16_t*>(lp));
    // The plain UTF-16 path never reaches ParseText, so earlier losses are cleared here.
    d->dropped.clear();
    // RTF in UTF-16 is detected and read from its units taken as bytes.
    if (richedit::LooksLikeRtf(Narrow(text)))
      piece = ParseText(h, Narrow(text), true, (flags & ST_SELECTION) != 0);
    else
      piece = TextDocument(text, (flags & ST_SELECTION) ? d->ed.InsertionFormat() : d->ed.DefaultFormat(), DefaultAlign(h),
                           false);
  } else {
    const char* t = reinterpret_cast<const char*>(lp);
    piece = ParseText(h, t ? t : "", true, (flags & ST_SELECTION) != 0);
  }
  // Three outcomes: into the selection (undoable with ST_KEEPUNDO), the whole text replaced
  // undoably with the caret put at 0, or the whole text set with scrolling reset.
  if (flags & ST_SELECTION) {
    ReplaceSelectionBy(h, d, piece, (flags & ST_KEEPUNDO) != 0, false);
  } else if (flags & ST_KEEPUNDO) {
    StoreEmbeddedItems(d, piece);
    d->ed.Replace(0, d->ed.Length(), piece, true);
    d->ed.SetSelection(0, 0);
    Changed(h);
  } else {
    SetWholeText(h, d, std::move(piece));
  }
  return 1;
}

LRESULT OnGetTextEx(RichEditData* d, WPARAM wp, LPARAM lp) {
  const auto* gt = reinterpret_cast<const GETTEXTEX*>(wp);
  // A null structure or buffer, or zero bytes, copies nothing.
  if (!gt || !lp || gt->cb == 0) return 0;
  const richedit::RichRange r = (gt->flags & GT_SELECTION) ? d->ed.Selection().Range()
                                                          : richedit::RichRange{0, d->ed.Length()};
  // GT_NOHIDDENTEXT leaves hidden runs out; GT_USECRLF widens marks.
  const std::u32string text = Chars(*d, r.start, r.end, (gt->flags & GT_USECRLF) != 0, !(gt->flags & GT_NOHIDDENTEXT));
  if (gt->codepage == kCodePageUtf16) {
    const std::u16string u = ToUtf16(text);
    // cb is in bytes: cb 10 holds 5 units, so at most 4 characters plus the zero unit.
    const size_t cap = gt->cb / sizeof(char16_t);
    if (cap == 0) return 0;
    const size_t n = std::min(u.size(), cap - 1);
    auto* out = reinterpret_cast<char16_t*>(lp);
    std::copy(u.begin(), u.begin() + static_cast<std::ptrdiff_t>(n), out);
    out[n] = 0;
    return static_cast<LRESULT>(n);
  }
  const std::string t = richedit::EncodeCp1252(text);
  if (gt->lpUsedDefChar) *gt->lpUsedDefChar = t != richedit::EncodeCp1252(richedit::DecodeCp1252(t)) ? TRUE : FALSE;
  return CopyOut(t, reinterpret_cast<char*>(lp), gt->cb);
}

LRESULT OnGetTextLengthEx(RichEditData* d, WPARAM wp) {
  const auto* gl = reinterpret_cast<const GETTEXTLENGTHEX*>(wp);
  const DWORD flags = gl ? gl->flags : GTL_DEFAULT;
  // By default each mark counts one; GTL_USECRLF counts the bytes of the CRLF text instead.
  size_t n = d->ed.Length();
  if (flags & GTL_USECRLF) n = d->ed.Text(0, richedit::kRichEnd, true, true).size();
  if (gl && gl->codepage == kCodePageUtf16 && (flags & GTL_NUMBYTES)) {
    // UTF-16 byte counts use units, so a character above U+FFFF counts 4 bytes.
    n = ToUtf16(Chars(*d, 0, d->ed.Length(), (flags & GTL_USECRLF) != 0, true)).size() * sizeof(char16_t);
  }
  return static_cast<LRESULT>(n);
}

LRESULT OnGetTextRange(RichEditData* d, LPARAM lp) {
  auto* tr = reinterpret_cast<TEXTRANGE*>(lp);
  if (!tr || !tr->lpstrText) return 0;
  const size_t len = d->ed.Length();
  // A negative cpMin starts at 0, a negative cpMax runs to the end; an empty or reversed range
  // still writes a terminator and returns 0.
  const size_t a = std::min(static_cast<size_t>(std::max<LONG>(tr->chrg.cpMin, 0)), len);
  const size_t b = tr->chrg.cpMax < 0 ? len : std::min(static_cast<size_t>(tr->chrg.cpMax), len);
  const std::string t = a < b ? d->ed.Text(a, b, true, false) : std::string();
  std::memcpy(tr->lpstrText, t.data(), t.size());
  tr->lpstrText[t.size()] = 0;
  return static_cast<LRESULT>(t.size());
}

LRESULT OnGetSelText(RichEditData* d, LPARAM lp) {
  char* buf = reinterpret_cast<char*>(lp);
  if (!buf) return 0;
  const richedit::RichRange r = d->ed.Selection().Range();
  // Marks go out as "\r\n" and hidden text is left out.
  const std::string t = d->ed.Text(r.start, r.end, true, false);
  std::memcpy(buf, t.data(), t.size());
  buf[t.size()] = 0;
  return static_cast<LRESULT>(t.size());
}

LRESULT OnExGetSel(RichEditData* d, LPARAM lp) {
  if (auto* cr = reinterpret_cast<CHARRANGE*>(lp)) {
    cr->cpMin = Clamp(d->ed.Selection().Min());
    cr->cpMax = Clamp(d->ed.Selection().Max());
  }
  return 0;
}

LRESULT OnExSetSel(HWND h, RichEditData* d, LPARAM lp) {
  if (auto* cr = reinterpret_cast<CHARRANGE*>(lp)) SetSelectionFromMessage(d, cr->cpMin, cr->cpMax);
  ScrollToCaret(h, d);
  InvalidateRect(h, nullptr, FALSE);
  // Reports the selection's end after the change.
  return Clamp(d->ed.Selection().Max());
}

LRESULT OnGetSel(RichEditData* d, WPARAM wp, LPARAM lp) {
  const LONG a = Clamp(d->ed.Selection().Min()), b = Clamp(d->ed.Selection().Max());
  // The pointers get full positions; the packed return caps each at 0xFFFF, so 70000 reads as
  // 0xFFFF there but 70000 through the pointer.
  if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(a);
  if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(b);
  return MAKELRESULT(std::min<LONG>(a, 0xFFFF), std::min<LONG>(b, 0xFFFF));
}

LRESULT OnSetSel(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  // Going through LONG_PTR keeps a wParam of -1 negative.
  SetSelectionFromMessage(d, static_cast<LONG>(static_cast<LONG_PTR>(wp)), static_cast<LONG>(lp));
  ScrollToCaret(h, d);
  InvalidateRect(h, nullptr, FALSE);
  return 0;
}

LRESULT OnSelectionType(RichEditData* d) {
  const richedit::RichRange r = d->ed.Selection().Range();
  if (r.Empty()) return SEL_EMPTY;
  const std::u32string chars = d->ed.Chars(r.start, r.end);
  // Embedded objects occupy one kObjectChar each; "ab" plus one object gives SEL_TEXT,
  // SEL_MULTICHAR and SEL_OBJECT.
  const size_t objects = static_cast<size_t>(std::count(chars.begin(), chars.end(), richedit::kObjectChar));
  LRESULT type = 0;
  if (objects < chars.size()) type |= SEL_TEXT;
  if (chars.size() - objects > 1) type |= SEL_MULTICHAR;
  if (objects) type |= SEL_OBJECT;
  if (objects > 1) type |= SEL_MULTIOBJECT;
  return type;
}

LRESULT OnReplaceSel(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  const char* t = reinterpret_cast<const char*>(lp);
  // A nonzero wParam makes the change undoable; as a message it skips the read-only and limit
  // checks.
  ReplaceSelectionBy(h, d, ParseText(h, t ? t : "", true, true), wp != 0, false);
  return 0;
}

LRESULT OnStreamIn(HWND h, WPARAM format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  es->dwError = 0;
  std::string bytes;
  std::vector<BYTE> buf(4096);
  // Reads in blocks of up to 4096 bytes until the stream limit, a callback error or an empty read;
  // an error is stored in dwError but what was read is still parsed.
  while (bytes.size() < ui::kRichEditStreamLimit) {
    const LONG want = static_cast<LONG>(std::min<size_t>(buf.size(), ui::kRichEditStreamLimit - bytes.size()));
    LONG got = 0;
    const DWORD rc = es->pfnCallback(es->dwCookie, buf.data(), want, &got);
    if (rc) {
      es->dwError = rc;
      break;
    }
    if (got <= 0) break;
    // A callback reporting more than asked is held to `want`.
    bytes.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(std::min(got, want)));
  }
  RichEditData* d = RichData(h);  // the callback may have destroyed the window
  if (!d) return 0;
  const bool selection = (format & SFF_SELECTION) != 0;
  // Without SF_RTF the bytes are plain text even if they look like RTF.
  richedit::RichDocument piece = ParseText(h, bytes, (format & SF_RTF) != 0, selection);
  if (selection)
    ReplaceSelectionBy(h, d, piece, true, false);
  else
    SetWholeText(h, d, std::move(piece));
  // Returns the bytes read, not the text's length.
  return static_cast<LRESULT>(bytes.size());
}

LRESULT OnStreamOut(HWND h, RichEditData* d, WPARAM format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  es->dwError = 0;
  // A format with neither SF_TEXT nor SF_RTF writes nothing.
  if (!(format & (SF_TEXT | SF_RTF))) return 0;
  const bool selection = (format & SFF_SELECTION) != 0;
  const size_t from = selection ? d->ed.Selection().Min() : 0;
  const size_t to = selection ? d->ed.Selection().Max() : richedit::kRichEnd;
  const std::string out = (format & SF_RTF) ? richedit::WriteRtf(d->ed.Document(), from, to) : d->ed.Text(from, to, true, true);
  size_t done = 0;
  std::vector<BYTE> chunk(4096);
  while (done < out.size()) {
    const LONG cb = static_cast<LONG>(std::min<size_t>(chunk.size(), out.size() - done));
    std::copy(out.begin() + static_cast<std::ptrdiff_t>(done), out.begin() + static_cast<std::ptrdiff_t>(done) + cb, chunk.begin());
    LONG written = 0;
    const DWORD rc = es->pfnCallback(es->dwCookie, chunk.data(), cb, &written);
    if (rc) {
      es->dwError = rc;
      break;
    }
    // Stops when the callback accepts nothing or destroyed the window; the return counts only
    // bytes accepted.
    if (written <= 0 || !IsWindow(h)) break;
    done += static_cast<size_t>(std::min(written, cb));
  }
  return static_cast<LRESULT>(done);
}

LRESULT OnFindText(RichEditData* d, WPARAM wp, LPARAM lp, bool ex) {
  if (!lp) return -1;
  // FINDTEXT is the head of FINDTEXTEX.
  auto* ft = reinterpret_cast<FINDTEXTEX*>(lp);
  if (!ft->lpstrText) return -1;
  const size_t len = d->ed.Length();
  auto at = [len](LONG cp) { return cp < 0 ? len : std::min(static_cast<size_t>(cp), len); };
  richedit::RichFindOptions options;
  options.matchCase = (wp & FR_MATCHCASE) != 0;
  options.wholeWord = (wp & FR_WHOLEWORD) != 0;
  options.backward = !(wp & FR_DOWN);
  // A negative cp means the text's end; forward with cpMax before cpMin searches to the end.
  size_t a = at(ft->chrg.cpMin), b = at(ft->chrg.cpMax);
  if (options.backward) {
    // From cpMin back to cpMax (-1: the start).
    b = a;
    // Backward, cpMin 50 and cpMax 10 search 10..50.
    a = ft->chrg.cpMax < 0 ? 0 : std::min(at(ft->chrg.cpMax), b);
  } else if (b < a) {
    b = len;
  }
  // The needle is read as code page 1252; the return is the match start or -1.
  const auto hit = d->ed.Find(richedit::DecodeCp1252(ft->lpstrText), a, b, options);
  if (!hit) {
    if (ex) ft->chrgText = {-1, -1};
    return -1;
  }
  if (ex) ft->chrgText = {Clamp(hit->start), Clamp(hit->end)};
  return Clamp(hit->start);
}

LRESULT OnFindWordBreak(RichEditData* d, WPARAM wp, LPARAM lp) {
  // Negative positions become 0 and large ones the text's length.
  const size_t pos = std::min(static_cast<size_t>(std::max<LPARAM>(lp, 0)), d->ed.Length());
  switch (wp) {
    // Word characters classify as 0, all others as 1; unknown codes return 0.
    case WB_CLASSIFY: return richedit::RichEditor::IsWordChar(d->ed.CharAt(pos)) ? 0 : 1;
    case WB_MOVEWORDLEFT: return Clamp(d->ed.PreviousWord(pos));
    case WB_MOVEWORDRIGHT: return Clamp(d->ed.NextWord(pos));
    case WB_LEFTBREAK: return Clamp(d->ed.WordStart(pos));
    case WB_RIGHTBREAK: return Clamp(d->ed.WordEnd(pos));
  }
  return 0;
}

LRESULT OnUndo(HWND h, RichEditData* d) {
  // Refused while read-only, and FALSE when there is nothing to undo.
  if (ReadOnly(h) || !d->ed.Undo()) return FALSE;
  Changed(h);
  ScrollToCaret(h, d);
  return TRUE;
}

LRESULT OnRedo(HWND h, RichEditData* d) {
  if (ReadOnly(h) || !d->ed.Redo()) return FALSE;
  Changed(h);
  ScrollToCaret(h, d);
  return TRUE;
}

LRESULT OnLimitText(RichEditData* d, LPARAM chars) {
  // Zero or negative restores 65535; larger values are capped at 0x7FFFFFFE.
  d->limit = chars <= 0 ? 65535 : static_cast<LONG>(std::min<LPARAM>(chars, 0x7FFFFFFE));
  return 0;
}

LRESULT OnSetReadOnly(HWND h, WPARAM wp) {
  Window* w = W(h);
  if (wp)
    w->style |= ES_READONLY;
  else
    w->style &= ~ES_READONLY;
  return TRUE;
}

LRESULT OnSetBackgroundColor(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  // The previous colour is the system window colour while that was in use; a nonzero wParam
  // switches back to it and ignores lParam.
  const COLORREF old = d->sysBackground ? GetSysColor(COLOR_WINDOW) : d->background;
  d->sysBackground = wp != 0;
  if (!wp) d->background = static_cast<COLORREF>(lp);
  InvalidateRect(h, nullptr, TRUE);
  return static_cast<LRESULT>(old);
}

}  // namespace ui::detail
