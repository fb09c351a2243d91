// The rich-edit window: messages on the document model and painting of its runs.
#include "platform/ui/richedit.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/ui/detail/gdi.h"

namespace ui::detail {
namespace {

// Per-window state. doc is built on first use by Rich. selMin and selMax are character positions
// kept in order. With sysBackground set, the system window colour is used and background is
// ignored.
struct RichEditData : ControlData {
  bool ready = false;
  richedit::RichDocument doc;
  LONG selMin = 0, selMax = 0;
  bool sysBackground = true;
  COLORREF background = 0;
};

// ES_CENTER is tested first, so a style with both bits set centres.
int DefaultAlign(const Window& w) {
  if (w.style & ES_CENTER) return richedit::kAlignCenter;
  if (w.style & ES_RIGHT) return richedit::kAlignRight;
  return richedit::kAlignLeft;
}

// The character format the window's font gives.
richedit::RichCharFormat FontFormat(HWND h) {
  // Falls back to the default GUI font when the window's font yields no LOGFONT.
  LOGFONT lf{};
  if (!GetObject(WindowFont(h), sizeof(lf), &lf)) lf = DefaultGuiFont();
  richedit::RichCharFormat f;
  f.face = lf.lfFaceName;
  // The symbol charset maps to 2 and every other charset to 0. IsSymbolFont and FontFor read the
  // same 2.
  f.charset = lf.lfCharSet == SYMBOL_CHARSET ? 2 : 0;
  // A negative lfHeight is a character height and a positive one a cell height; both are used as
  // is. A height of 0 gives 11.
  const int px = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight > 0 ? lf.lfHeight : 11;
  // Pixels are scaled by 144/96, so 16 px gives 24. Geometry reverses this scaling. The result is
  // at least 1.
  f.size = std::max(1, MulDiv(px, 144, 96));
  // FW_SEMIBOLD and heavier weights count as bold.
  f.bold = lf.lfWeight >= FW_SEMIBOLD;
  f.italic = lf.lfItalic != 0;
  f.underline = lf.lfUnderline != 0;
  return f;
}

// The first call per window builds doc from the window's text at that moment, using its font and
// alignment. Later calls return the stored data. Every handler reaches the data through here.
RichEditData* Rich(HWND h) {
  auto* d = Data<RichEditData>(h);
  if (d && !d->ready) {
    d->ready = true;
    Window* w = W(h);
    d->doc = richedit::PlainTextDocument(w->text, FontFormat(h), DefaultAlign(*w));
  }
  return d;
}

// Length capped at 0x7FFFFFFF so it fits in a LONG.
LONG Len(const RichEditData& d) { return static_cast<LONG>(std::min<size_t>(d.doc.Length(), 0x7FFFFFFF)); }

// A negative start collapses the selection to its current end, clamped to the length. A negative
// or too large end means the end of the text. The start is clamped, and the pair is reordered.
// Example: with length 10, (8, 3) gives 3..8 and (2, -1) gives 2..10.
void SetSelection(RichEditData& d, LONG a, LONG b) {
  const LONG len = Len(d);
  if (a < 0) {
    d.selMin = d.selMax = std::clamp(d.selMax, 0, len);
    return;
  }
  if (b < 0 || b > len) b = len;
  a = std::min(a, len);
  d.selMin = std::min(a, b);
  d.selMax = std::max(a, b);
}

// A document from bytes: RTF when they start an RTF document, plain text otherwise.
richedit::RichDocument Parse(HWND h, const std::string& bytes, bool rtf, bool keepFinalBreak) {
  Window* w = W(h);
  // A missing Window falls back to left alignment.
  const int align = w ? DefaultAlign(*w) : richedit::kAlignLeft;
  // Parsed as plain text when RTF was not requested or the bytes do not look like RTF.
  if (!rtf || !richedit::LooksLikeRtf(bytes)) return richedit::PlainTextDocument(bytes, FontFormat(h), align);
  bool finalBreak = false;
  richedit::RichDocument doc = richedit::ReadRtf(bytes, FontFormat(h), align, &finalBreak);
  // Replacing everything, the last paragraph mark read becomes the document's end; a table's row mark does
  // not (a document never ends in a table).
  if (!keepFinalBreak && finalBreak && doc.paragraphs.size() > 1 && doc.paragraphs.back().Length() == 0 &&
      !doc.paragraphs[doc.paragraphs.size() - 2].inTable)
    doc.paragraphs.pop_back();
  return doc;
}

// Reads chunks of up to 4096 bytes until the callback returns an error, delivers nothing, or
// kRichEditStreamLimit is reached. An error code goes into dwError, but the bytes read so far are
// still inserted.
LRESULT StreamIn(HWND h, WPARAM format, EDITSTREAM* es) {
  if (!es || !es->pfnCallback) return 0;
  es->dwError = 0;
  std::string bytes;
  std::vector<BYTE> buf(4096);
  while (bytes.size() < ui::kRichEditStreamLimit) {
    // want never exceeds the room left, so bytes never grows past the limit.
    const LONG want = static_cast<LONG>(std::min<size_t>(buf.size(), ui::kRichEditStreamLimit - bytes.size()));
    LONG got = 0;
    const DWORD rc = es->pfnCallback(es->dwCookie, buf.data(), want, &got);
    if (rc) {
      es->dwError = rc;
      break;
    }
    if (got <= 0) break;
    // got is clamped to want, so a callback that reports more than it was asked for cannot read
    // past buf.
    bytes.append(reinterpret_cast<const char*>(buf.data()), static_cast<size_t>(std::min(got, want)));
  }
  RichEditData* d = Rich(h);  // the callback may have destroyed the window
  if (!d) return 0;
  // With SFF_SELECTION, the piece replaces the selection and keeps its final paragraph mark.
  // Otherwise it replaces the whole document and the caret goes to 0.
  const bool selection = (format & SFF_SELECTION) != 0;
  richedit::RichDocument piece = Parse(h, bytes, (format & SF_RTF) != 0, selection);
  if (selection) {
    // Replace returns the end of the inserted piece, which becomes the collapsed selection.
    const size_t end = d->doc.Replace(static_cast<size_t>(d->selMin), static_cast<size_t>(d->selMax), piece);
    d->selMin = d->selMax = static_cast<LONG>(std::min<size_t>(end, 0x7FFFFFFF));
  } else {
    d->doc = std::move(piece);
    d->selMin = d->selMax = 0;
  }
  InvalidateRect(h, nullptr, TRUE);
  // The result is the number of bytes read, not the number of characters inserted.
  return static_cast<LRESULT>(bytes.size());
}

// Writes the selection or the whole document as RTF or plain text. The whole document is requested
// by passing the largest size_t as the end.
LRESULT StreamOut(HWND h, WPARAM format, EDITSTREAM* es) {
  RichEditData* d = Rich(h);
  if (!d || !es || !es->pfnCallback) return 0;
  es->dwError = 0;
  // Neither SF_TEXT nor SF_RTF means nothing is written.
  if (!(format & (SF_TEXT | SF_RTF))) return 0;
  const bool selection = (format & SFF_SELECTION) != 0;
  const size_t from = selection ? static_cast<size_t>(d->selMin) : 0;
  const size_t to = selection ? static_cast<size_t>(d->selMax) : static_cast<size_t>(-1);
  const std::string out = (format & SF_RTF) ? richedit::WriteRtf(d->doc, from, to) : d->doc.PlainText(from, to);
  size_t done = 0;
  while (done < out.size()) {
    // Sends chunks of at most 4096 bytes. Writing stops on a callback error or when nothing is
    // accepted. The result counts accepted bytes.
    const LONG cb = static_cast<LONG>(std::min<size_t>(4096, out.size() - done));
    std::vector<BYTE> chunk(out.begin() + static_cast<std::ptrdiff_t>(done),
                            out.begin() + static_cast<std::ptrdiff_t>(done) + cb);
    LONG written = 0;
    const DWORD rc = es->pfnCallback(es->dwCookie, chunk.data(), cb, &written);
    if (rc) {
      es->dwError = rc;
      break;
    }
    if (written <= 0) break;
    done += static_cast<size_t>(std::min(written, cb));
  }
  return static_cast<LRESULT>(done);
}

// ---- Painting ----

struct Piece {
  // Points at the format of a run in the paragraph being laid out, so a Piece stays valid only
  // while that document is unchanged.
  const richedit::RichCharFormat* format;
  std::u32string text;  // as stored
  // x is the offset from the line's start, and width is the measured text width in its own font.
  int x = 0, width = 0;
};

struct Line {
  std::vector<Piece> pieces;
  // The pen position after the last piece, including tab advances.
  int width = 0;
};

// True for charset 2 or for a face named Symbol in any letter case.
bool IsSymbolFont(const richedit::RichCharFormat& f) {
  if (f.charset == 2) return true;
  std::string face = f.face;
  for (char& c : face) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
  return face == "SYMBOL";
}

std::string Shown(const richedit::RichCharFormat& f, const std::u32string& text) {
  // In a symbol font, characters below 0x100 pass through SymbolToUnicode before UTF-8 encoding.
  // Other characters are encoded as stored.
  if (!IsSymbolFont(f)) return richedit::EncodeUtf8(text);
  std::u32string mapped;
  for (char32_t c : text) mapped.push_back(c < 0x100 ? richedit::SymbolToUnicode(c) : c);
  return richedit::EncodeUtf8(mapped);
}

// Pixel size of the font a format is drawn in, and how far its baseline is raised.
void Geometry(const richedit::RichCharFormat& f, int& emPx, int& raisePx) {
  // Converts the size and baseline offset from the 144-per-96 unit into pixels. Superscript
  // (script 1) is two thirds of full size, raised by a third. Subscript (script 2) is two thirds,
  // lowered by a fifth. Example: size 24 gives 16 px, and as superscript em 11 and raise 5.
  const double full = f.size * 96.0 / 144.0;
  double em = full;
  double raise = f.offset * 96.0 / 144.0;
  if (f.script == 1) {
    em = full * 2 / 3;
    raise += full / 3;
  } else if (f.script == 2) {
    em = full * 2 / 3;
    raise -= full / 5;
  }
  emPx = std::max(1, static_cast<int>(std::lround(em)));
  raisePx = static_cast<int>(std::lround(raise));
}

// The caller owns the returned font and must delete it. The negative height asks for a character
// height of em pixels.
HFONT FontFor(const richedit::RichCharFormat& f, const std::string& fallbackFace) {
  int em, raise;
  Geometry(f, em, raise);
  LOGFONT lf{};
  lf.lfHeight = -em;
  lf.lfWeight = f.bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = f.italic ? 1 : 0;
  lf.lfUnderline = f.underline ? 1 : 0;
  lf.lfCharSet = static_cast<BYTE>(f.charset == 2 ? SYMBOL_CHARSET : ANSI_CHARSET);
  const std::string& face = f.face.empty() ? fallbackFace : f.face;
  // lf was zero-initialised and one byte is left free, so a long face is cut short but stays
  // terminated.
  strncpy(lf.lfFaceName, face.c_str(), sizeof(lf.lfFaceName) - 1);
  return CreateFontIndirect(&lf);
}

// The lines of a paragraph: split at line breaks (0x0B); tabs move to the next stop.
std::vector<Line> LayOut(HDC dc, const richedit::RichParagraph& para, const std::string& fallbackFace) {
  // Tab stops fall every 48 pixels from the line start. Lines break only at 0x0B and never wrap to
  // the window width.
  const int tabStop = 48;
  std::vector<Line> lines(1);
  for (const richedit::RichRun& run : para.runs) {
    size_t i = 0;
    // Each stretch of text between breaks and tabs becomes one Piece, measured in its own font. An
    // empty run adds no piece.
    while (i <= run.text.size()) {
      size_t j = i;
      while (j < run.text.size() && run.text[j] != 0x0B && run.text[j] != '\t') ++j;
      if (j > i) {
        Piece p{&run.format, run.text.substr(i, j - i)};
        HFONT f = FontFor(run.format, fallbackFace);
        HGDIOBJ old = SelectObject(dc, f);
        p.width = TextWidthUtf8(dc, Shown(run.format, p.text));
        SelectObject(dc, old);
        DeleteObject(f);
        p.x = lines.back().width;
        lines.back().width += p.width;
        lines.back().pieces.push_back(std::move(p));
      }
      if (j >= run.text.size()) break;
      if (run.text[j] == 0x0B)
        lines.emplace_back();
      else
        lines.back().width = (lines.back().width / tabStop + 1) * tabStop;
      i = j + 1;
    }
  }
  return lines;
}

// Widens `above` and `below` (the baseline's distances to a line's top and bottom) to fit a format.
void Measure(HDC dc, const richedit::RichCharFormat& f, const std::string& fallbackFace, int& above, int& below) {
  HFONT font = FontFor(f, fallbackFace);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  DeleteObject(font);
  int em, raise;
  Geometry(f, em, raise);
  // Raised text needs more room above the baseline and less below it. above and below only ever
  // grow.
  above = std::max(above, static_cast<int>(tm.tmAscent) + raise);
  below = std::max(below, static_cast<int>(tm.tmDescent) - raise);
}

void DrawPiece(HDC dc, const Piece& p, int x, int baseline, const std::string& fallbackFace) {
  const richedit::RichCharFormat& f = *p.format;
  HFONT font = FontFor(f, fallbackFace);
  HGDIOBJ old = SelectObject(dc, font);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int em, raise;
  Geometry(f, em, raise);
  // The text's top is placed so that its baseline sits raise pixels above the line's baseline.
  const int top = baseline - raise - tm.tmAscent;
  // An automatic background draws transparently over the fill done in PaintRich.
  if (!f.autoBackground) {
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, f.background);
  } else {
    SetBkMode(dc, TRANSPARENT);
  }
  SetTextColor(dc, f.autoColor ? GetSysColor(COLOR_WINDOWTEXT) : f.color);
  // The text goes out both in its shown UTF-8 form and encoded in code page 1252.
  TextOutUtf8(dc, x + p.x, top, Shown(f, p.text), richedit::EncodeCp1252(p.text));
  SelectObject(dc, old);
  DeleteObject(font);
}

// Draws a paragraph's lines from `y` on; gives the y below them.
int PaintParagraph(HWND h, HDC dc, const richedit::RichParagraph& para, RECT c, int y, const std::string& fallbackFace) {
  // The last run's format acts as the paragraph mark's format and sizes empty lines.
  const richedit::RichCharFormat* markFormat = para.runs.empty() ? nullptr : &para.runs.back().format;
  for (Line& line : LayOut(dc, para, fallbackFace)) {
    // Height: the tallest piece above and below the baseline (the paragraph mark's font for an empty line).
    int above = 0, below = 0;
    for (const Piece& p : line.pieces) Measure(dc, *p.format, fallbackFace, above, below);
    // An empty line takes its height from the mark format or, with no runs, from the window font.
    if (line.pieces.empty()) Measure(dc, markFormat ? *markFormat : FontFormat(h), fallbackFace, above, below);
    // One pixel of inset on each side. Example: with an inner width of 200 and a line of 120,
    // centred text starts at left + 1 + 40. A line wider than the window gets a negative offset.
    const int width = c.right - c.left - 2;
    int x0 = c.left + 1;
    if (para.align == richedit::kAlignCenter)
      x0 += (width - line.width) / 2;
    else if (para.align == richedit::kAlignRight)
      x0 += width - line.width;
    for (const Piece& p : line.pieces) DrawPiece(dc, p, x0, y + above, fallbackFace);
    // The next line starts below this one's tallest ascent plus its deepest descent.
    y += above + below;
  }
  return y;
}

void PaintRich(HWND h) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  Window* w = W(h);
  RichEditData* d = Rich(h);
  // EndPaint is still called whenever a DC was obtained.
  if (!w || !d || !dc) {
    if (dc) EndPaint(h, &ps);
    return;
  }
  const RECT c = ClientRectOf(*w);
  // The whole client area is filled here, since WM_ERASEBKGND skips erasing.
  FillSolid(dc, c, d->sysBackground ? GetSysColor(COLOR_WINDOW) : d->background);
  LOGFONT base{};
  if (!GetObject(WindowFont(h), sizeof(base), &base)) base = DefaultGuiFont();
  // Used for any run whose format names no face.
  const std::string fallbackFace = base.lfFaceName;
  // SaveDC and RestoreDC undo the modes, colours and fonts changed while drawing.
  const int saved = SaveDC(dc);
  SetBkMode(dc, TRANSPARENT);
  int y = c.top + 1;
  for (const richedit::RichParagraph& para : d->doc.paragraphs) {
    // Painting always starts at the first paragraph and stops once a paragraph would start below
    // the client area.
    if (y >= c.bottom) break;
    y = PaintParagraph(h, dc, para, c, y, fallbackFace);
  }
  RestoreDC(dc, saved);
  EndPaint(h, &ps);
}

// The format of the character before a position (of the first one at a paragraph's start).
richedit::RichCharFormat FormatAt(const richedit::RichDocument& doc, size_t pos, const richedit::RichCharFormat& fallback) {
  // Each paragraph spans its characters plus one position for its mark. For a position inside a
  // paragraph, this gives the format of the run holding the preceding character, or the first run
  // at the paragraph's start. An empty paragraph or a position past the end gives fallback.
  // Example: with runs "a" (bold) and "b", position 1 gives bold and 2 gives the second run.
  size_t start = 0;
  for (const richedit::RichParagraph& p : doc.paragraphs) {
    const size_t n = p.Length();
    if (pos <= start + n) {
      const size_t off = pos - start;
      size_t at = 0;
      for (const richedit::RichRun& r : p.runs) {
        if (off == 0 || off <= at + r.text.size()) return r.format;
        at += r.text.size();
      }
      return fallback;
    }
    start += n + 1;
  }
  return fallback;
}

// The inserted text takes the format at selMin and the window's alignment. The caret lands after
// it, and the parent receives EN_CHANGE.
void ReplaceSelectionText(HWND h, const std::string& text) {
  RichEditData* d = Rich(h);
  Window* w = W(h);
  if (!d || !w) return;
  const richedit::RichCharFormat f = FormatAt(d->doc, static_cast<size_t>(d->selMin), FontFormat(h));
  richedit::RichDocument piece = richedit::PlainTextDocument(text, f, DefaultAlign(*w));
  const size_t end = d->doc.Replace(static_cast<size_t>(d->selMin), static_cast<size_t>(d->selMax), piece);
  d->selMin = d->selMax = static_cast<LONG>(std::min<size_t>(end, 0x7FFFFFFF));
  InvalidateRect(h, nullptr, TRUE);
  NotifyParentCommand(h, EN_CHANGE);
}

// ---- Message handlers ----

LRESULT OnSetText(HWND h, RichEditData* d, LPARAM lp) {
  // A null pointer gives an empty document. The text is read as RTF when it looks like RTF and as
  // plain text otherwise.
  const char* t = reinterpret_cast<const char*>(lp);
  d->doc = Parse(h, t ? t : "", true, false);
  d->selMin = d->selMax = 0;
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// Copies at most wp - 1 bytes plus a terminator and returns the count without it. Example: wp 5
// with "hello world" copies "hell" and returns 4.
LRESULT OnGetText(RichEditData* d, WPARAM wp, LPARAM lp) {
  char* buf = reinterpret_cast<char*>(lp);
  if (!buf || wp == 0) return 0;
  const std::string t = d->doc.PlainText();
  const size_t n = std::min(t.size(), static_cast<size_t>(wp) - 1);
  memcpy(buf, t.data(), n);
  buf[n] = 0;
  return static_cast<LRESULT>(n);
}

// The font applies to the whole text.
LRESULT OnSetFont(HWND h, Window* w, RichEditData* d, WPARAM wp, LPARAM lp) {
  // Only the face, charset, size, weight, italic and underline of each run are replaced. Colours,
  // script and offset stay.
  w->font = reinterpret_cast<HFONT>(wp);
  const richedit::RichCharFormat f = FontFormat(h);
  for (richedit::RichParagraph& p : d->doc.paragraphs)
    for (richedit::RichRun& r : p.runs) {
      r.format.face = f.face;
      r.format.charset = f.charset;
      r.format.size = f.size;
      r.format.bold = f.bold;
      r.format.italic = f.italic;
      r.format.underline = f.underline;
    }
  d->doc.Normalize();
  // Redraws only when lp is nonzero.
  if (lp) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

LRESULT OnSetBackgroundColor(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  // The colour in effect before the call is returned. A nonzero wp switches to the system colour
  // and leaves the stored colour untouched.
  const COLORREF old = d->sysBackground ? GetSysColor(COLOR_WINDOW) : d->background;
  d->sysBackground = wp != 0;
  if (!wp) d->background = static_cast<COLORREF>(lp);
  InvalidateRect(h, nullptr, TRUE);
  return static_cast<LRESULT>(old);
}

LRESULT OnSetReadOnly(Window* w, WPARAM wp) {
  // Only flips ES_READONLY. OnChar checks it before any edit.
  if (wp)
    w->style |= ES_READONLY;
  else
    w->style &= ~ES_READONLY;
  return TRUE;
}

LRESULT OnExGetSel(RichEditData* d, LPARAM lp) {
  if (auto* cr = reinterpret_cast<CHARRANGE*>(lp)) {
    cr->cpMin = d->selMin;
    cr->cpMax = d->selMax;
  }
  return 0;
}

// Even with a null range, the window is invalidated and the current selMax is returned.
LRESULT OnExSetSel(HWND h, RichEditData* d, LPARAM lp) {
  if (auto* cr = reinterpret_cast<CHARRANGE*>(lp)) SetSelection(*d, cr->cpMin, cr->cpMax);
  InvalidateRect(h, nullptr, FALSE);
  return d->selMax;
}

LRESULT OnGetSel(RichEditData* d, WPARAM wp, LPARAM lp) {
  if (wp) *reinterpret_cast<DWORD*>(wp) = static_cast<DWORD>(d->selMin);
  if (lp) *reinterpret_cast<DWORD*>(lp) = static_cast<DWORD>(d->selMax);
  // The pointers receive the full positions, but the packed result clamps each to 0xFFFF. Example:
  // 70000..70010 returns both halves as 0xFFFF.
  return MAKELRESULT(std::min<LONG>(d->selMin, 0xFFFF), std::min<LONG>(d->selMax, 0xFFFF));
}

LRESULT OnSetSel(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  // wp goes through LONG_PTR so that -1 arrives as -1 and collapses the selection.
  SetSelection(*d, static_cast<LONG>(static_cast<LONG_PTR>(wp)), static_cast<LONG>(lp));
  InvalidateRect(h, nullptr, FALSE);
  return 0;
}

LRESULT OnReplaceSel(HWND h, LPARAM lp) {
  ReplaceSelectionText(h, lp ? reinterpret_cast<const char*>(lp) : "");
  return 0;
}

// Only the low byte of wp counts. Backspace with an empty selection first widens it one character
// back, so at position 0 it deletes nothing. Enter inserts "\r" only in multiline windows. Other
// control characters except tab are ignored.
LRESULT OnChar(HWND h, Window* w, RichEditData* d, WPARAM wp) {
  if (w->style & ES_READONLY) return 0;
  const unsigned char ch = static_cast<unsigned char>(wp);
  if (ch == 8) {
    if (d->selMin == d->selMax && d->selMin > 0) --d->selMin;
    ReplaceSelectionText(h, "");
  } else if (ch == '\r') {
    if (w->style & ES_MULTILINE) ReplaceSelectionText(h, "\r");
  } else if (ch >= 32 || ch == '\t') {
    ReplaceSelectionText(h, std::string(1, static_cast<char>(ch)));
  }
  return 0;
}

LRESULT OnPaint(HWND h) {
  PaintRich(h);
  return 0;
}

LRESULT RichEditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = W(h);
  // Calling Rich before the switch builds the document on the first message of any kind. Without
  // window data, the message returns 0 and skips DefWindowProc.
  RichEditData* d = Rich(h);
  if (!w || !d) return 0;
  switch (msg) {
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: return OnSetText(h, d, lp);
    case WM_GETTEXT: return OnGetText(d, wp, lp);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(d->doc.PlainText().size());
    case WM_SETFONT: return OnSetFont(h, w, d, wp, lp);
    case EM_STREAMIN: return StreamIn(h, wp, reinterpret_cast<EDITSTREAM*>(lp));
    case EM_STREAMOUT: return StreamOut(h, wp, reinterpret_cast<EDITSTREAM*>(lp));
    case EM_SETBKGNDCOLOR: return OnSetBackgroundColor(h, d, wp, lp);
    case EM_SETREADONLY: return OnSetReadOnly(w, wp);
    case EM_EXGETSEL: return OnExGetSel(d, lp);
    case EM_EXSETSEL: return OnExSetSel(h, d, lp);
    case EM_GETSEL: return OnGetSel(d, wp, lp);
    case EM_SETSEL: return OnSetSel(h, d, wp, lp);
    case EM_REPLACESEL: return OnReplaceSel(h, lp);
    case WM_CHAR: return OnChar(h, w, d, wp);
    // A click only takes focus and does not move the selection.
    case WM_LBUTTONDOWN: SetFocus(h); return 0;
    // Nonzero reports the background as erased. PaintRich fills it.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: return OnPaint(h);
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

}  // namespace ui::detail

namespace ui {

BOOL RegisterRichEditClass() {
  // Both class names get the same window procedure. A name that is already registered is skipped,
  // and the first failed registration returns FALSE.
  for (LPCSTR name : {MSFTEDIT_CLASS, RICHEDIT_CLASS}) {
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, name, &wc)) continue;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ui::detail::RichEditProc;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = name;
    if (!RegisterClass(&wc)) return FALSE;
  }
  return TRUE;
}

const richedit::RichDocument* RichEditDocument(HWND hwnd) {
  // Returns null for windows of other classes. The pointer refers into the window's data and is
  // valid only while the window exists.
  if (!ui::detail::W(hwnd) || !(ui::detail::IsClass(hwnd, RICHEDIT_CLASS) || ui::detail::IsClass(hwnd, MSFTEDIT_CLASS)))
    return nullptr;
  ui::detail::RichEditData* d = ui::detail::Rich(hwnd);
  return d ? &d->doc : nullptr;
}

}  // namespace ui
