// The rich-edit control's text object model: ranges over the text, and the selection as one. A range keeps
// its positions as set; a range of the selection reads and moves the control's selection. Its format
// objects are in richedit_tomformat.cpp.
#include <algorithm>
#include <cmath>
#include <cwchar>

#include "platform/ui/richeditctrl/detail/richedittom.h"

namespace ui::detail {

namespace {

class TextRange final : public TomObject<ITextSelection> {
 public:
  TextRange(HWND h, size_t start, size_t end, bool selection) : h_(h), start_(start), end_(end), selection_(selection) {}

  HRESULT QueryInterface(REFIID riid, void** ppv) override {
    if (selection_) return Answer(riid, {&IID_ITextRange, &IID_ITextSelection}, ppv);
    return Answer(riid, {&IID_ITextRange}, ppv);
  }

  // ---- Text ----
  HRESULT GetText(BSTR* out) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    if (!out) return E_INVALIDARG;
    *out = ToBstr(d->ed.Chars(start_, end_));
    return S_OK;
  }
  HRESULT SetText(BSTR text) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    if (ReadOnly()) return E_ACCESSDENIED;
    const size_t end = d->ed.ReplaceText(start_, end_, FromBstr(text), true);
    Set(*d, start_, end);
    TomTouched(h_);
    return S_OK;
  }
  HRESULT GetChar(LONG* c) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    if (!c) return E_INVALIDARG;
    *c = static_cast<LONG>(d->ed.CharAt(start_));
    return S_OK;
  }
  HRESULT GetDuplicate(ITextRange** out) override {
    if (!out) return E_INVALIDARG;
    if (!Ready()) return kObjectReleased;
    *out = new TextRange(h_, start_, end_, false);
    return S_OK;
  }

  // ---- Positions ----
  HRESULT GetStart(LONG* cp) override { return Out(cp, start_); }
  HRESULT GetEnd(LONG* cp) override { return Out(cp, end_); }
  HRESULT SetStart(LONG cp) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    const size_t s = Clamp(*d, cp);
    Set(*d, s, std::max(s, end_));
    return S_OK;
  }
  HRESULT SetEnd(LONG cp) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    const size_t e = Clamp(*d, cp);
    Set(*d, std::min(start_, e), e);
    return S_OK;
  }
  HRESULT GetStoryLength(LONG* count) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    return Out(count, d->ed.Length());
  }
  HRESULT Collapse(LONG bStart) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    const size_t at = bStart ? start_ : end_;
    Set(*d, at, at);
    return S_OK;
  }
  HRESULT SetRange(LONG anchor, LONG active) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    const size_t a = Clamp(*d, anchor), b = Clamp(*d, active);
    if (selection_) {
      d->ed.SetSelection(a, b);
      Sync(*d);
      TomTouched(h_);
    } else {
      Set(*d, std::min(a, b), std::max(a, b));
    }
    return S_OK;
  }
  HRESULT InRange(ITextRange* other, LONG* value) override {
    LONG s = 0, e = 0;
    if (!other || FAILED(other->GetStart(&s)) || FAILED(other->GetEnd(&e))) return E_INVALIDARG;
    if (!Ready()) return kObjectReleased;
    const bool in = static_cast<LONG>(start_) >= s && static_cast<LONG>(end_) <= e;
    if (value) *value = TomBool(in);
    return in ? S_OK : S_FALSE;
  }
  HRESULT IsEqual(ITextRange* other, LONG* value) override {
    LONG s = 0, e = 0;
    if (!other || FAILED(other->GetStart(&s)) || FAILED(other->GetEnd(&e))) return E_INVALIDARG;
    if (!Ready()) return kObjectReleased;
    const bool same = static_cast<LONG>(start_) == s && static_cast<LONG>(end_) == e;
    if (value) *value = TomBool(same);
    return same ? S_OK : S_FALSE;
  }
  HRESULT Select() override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    d->ed.SetSelection(start_, end_);
    ScrollToCaret(h_, d);
    TomTouched(h_);
    return S_OK;
  }

  // ---- Units ----
  HRESULT Expand(LONG unit, LONG* delta) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    size_t s = 0, e = 0;
    if (!UnitAround(*d, unit, s, e)) return E_NOTIMPL;
    const size_t before = end_ - start_;
    Set(*d, s, e);
    if (delta) *delta = static_cast<LONG>(end_ - start_) - static_cast<LONG>(before);
    return end_ - start_ == before ? S_FALSE : S_OK;
  }
  HRESULT StartOf(LONG unit, LONG extend, LONG* delta) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    size_t s = 0, e = 0;
    if (!UnitAround(*d, unit, s, e)) return E_NOTIMPL;
    const size_t to = std::min(s, start_);
    if (delta) *delta = to == start_ ? 0 : -1;
    Set(*d, to, extend ? end_ : to);
    return to == start_ && (extend || start_ == end_) ? S_FALSE : S_OK;
  }
  HRESULT EndOf(LONG unit, LONG extend, LONG* delta) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    size_t s = 0, e = 0;
    if (!UnitAround(*d, unit, s, e)) return E_NOTIMPL;
    const size_t to = std::max(e, end_);
    if (delta) *delta = to == end_ ? 0 : 1;
    Set(*d, extend ? start_ : to, to);
    return to == end_ && (extend || start_ == end_) ? S_FALSE : S_OK;
  }
  HRESULT Move(LONG unit, LONG count, LONG* delta) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    size_t at = count > 0 ? end_ : start_;
    LONG moved = 0;
    // Collapsing a non-empty range counts as one unit of the move.
    const LONG collapse = start_ != end_ && count != 0 ? (count > 0 ? 1 : -1) : 0;
    if (!Step(*d, unit, count - collapse, at, moved)) return E_NOTIMPL;
    moved += collapse;
    Set(*d, at, at);
    if (delta) *delta = moved;
    return moved == count ? S_OK : S_FALSE;
  }
  HRESULT MoveStart(LONG unit, LONG count, LONG* delta) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    size_t at = start_;
    LONG moved = 0;
    if (!Step(*d, unit, count, at, moved)) return E_NOTIMPL;
    Set(*d, at, std::max(at, end_));
    if (delta) *delta = moved;
    return moved == count ? S_OK : S_FALSE;
  }
  HRESULT MoveEnd(LONG unit, LONG count, LONG* delta) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    size_t at = end_;
    LONG moved = 0;
    if (!Step(*d, unit, count, at, moved)) return E_NOTIMPL;
    Set(*d, std::min(start_, at), at);
    if (delta) *delta = moved;
    return moved == count ? S_OK : S_FALSE;
  }

  // ---- Finding ----
  HRESULT FindText(BSTR text, LONG count, LONG flags, LONG* length) override { return Find(text, count, flags, length, end_); }
  HRESULT FindTextStart(BSTR text, LONG count, LONG flags, LONG* length) override {
    return Find(text, count, flags, length, start_);
  }
  HRESULT FindTextEnd(BSTR text, LONG count, LONG flags, LONG* length) override { return Find(text, count, flags, length, end_); }

  // ---- Editing ----
  HRESULT Delete(LONG unit, LONG count, LONG* delta) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    if (ReadOnly()) return E_ACCESSDENIED;
    if (delta) *delta = 0;
    size_t s = start_, e = end_;
    if (s == e) {
      LONG moved = 0;
      size_t at = s;
      if (!Step(*d, unit, count == 0 ? 1 : count, at, moved)) return E_NOTIMPL;
      s = std::min(at, start_);
      e = std::max(at, start_);
    }
    if (s == e) return S_FALSE;
    d->ed.ReplaceText(s, e, U"", true);
    Set(*d, s, s);
    if (delta) *delta = 1;
    TomTouched(h_);
    return S_OK;
  }
  HRESULT Cut(void*) override { return ThroughSelection(WM_CUT); }
  HRESULT Copy(void*) override { return ThroughSelection(WM_COPY); }
  HRESULT Paste(void*, LONG) override { return ThroughSelection(WM_PASTE); }
  HRESULT ScrollIntoView(LONG) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    ScrollToCaret(h_, d);
    return S_OK;
  }

  // ---- Formats ----
  HRESULT GetFont(ITextFont** out) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    if (!out) return E_INVALIDARG;
    richedit::RichCharFormat f;
    const uint32_t uniform = selection_ ? d->ed.GetSelectionCharFormat(&f) : d->ed.GetCharFormat(start_, end_, &f);
    *out = NewTextFont(TomTarget{h_, start_, end_, selection_}, f, uniform);
    return S_OK;
  }
  HRESULT SetFont(ITextFont* font) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    richedit::RichCharFormat f;
    uint32_t set = 0;
    if (!FontSetThrough(font, f, set)) return E_INVALIDARG;
    if (selection_)
      d->ed.SetSelectionCharFormat(f, set);
    else
      d->ed.SetCharFormat(start_, end_, f, set);
    TomTouched(h_);
    return S_OK;
  }
  HRESULT GetPara(ITextPara** out) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    if (!out) return E_INVALIDARG;
    richedit::RichParaFormat p;
    const uint32_t uniform = d->ed.GetParaFormat(start_, end_, &p);
    *out = NewTextPara(TomTarget{h_, start_, end_, selection_}, p, uniform);
    return S_OK;
  }
  HRESULT SetPara(ITextPara* para) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    richedit::RichParaFormat p;
    uint32_t set = 0;
    if (!ParaSetThrough(para, p, set)) return E_INVALIDARG;
    if (set) d->ed.SetParaFormat(start_, end_, p, set);
    TomTouched(h_);
    return S_OK;
  }

  // ---- ITextSelection ----
  HRESULT GetType(LONG* value) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    if (!value) return E_INVALIDARG;
    *value = start_ == end_ ? tomSelectionIP : tomSelectionNormal;
    return S_OK;
  }
  HRESULT HomeKey(LONG unit, LONG extend, LONG* delta) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    const size_t active = selection_ ? d->ed.Selection().active : start_;
    const size_t to = unit == tomStory ? 0 : LineStartOf(h_, d, LineOf(h_, d, active));
    return KeyMove(*d, to, extend, delta);
  }
  HRESULT EndKey(LONG unit, LONG extend, LONG* delta) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    const size_t active = selection_ ? d->ed.Selection().active : end_;
    const size_t to = unit == tomStory ? d->ed.Length() : LineEndOf(h_, d, LineOf(h_, d, active));
    return KeyMove(*d, to, extend, delta);
  }
  HRESULT TypeText(BSTR text) override {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    if (ReadOnly()) return E_ACCESSDENIED;
    if (!selection_) return SetText(text);
    for (char32_t c : FromBstr(text)) d->ed.Type(c == '\n' ? U'\r' : c);
    Sync(*d);
    TomTouched(h_);
    return S_OK;
  }

 private:
  // The window's state with the range's positions brought up to date; nullptr when the window is gone.
  RichEditData* Ready() {
    RichEditData* d = RichData(h_);
    if (d) Sync(*d);
    return d;
  }
  void Sync(const RichEditData& d) {
    const size_t len = d.ed.Length();
    if (selection_) {
      start_ = d.ed.Selection().Min();
      end_ = d.ed.Selection().Max();
    } else {
      end_ = std::min(end_, len);
      start_ = std::min(start_, end_);
    }
  }
  void Set(RichEditData& d, size_t s, size_t e) {
    start_ = s;
    end_ = e;
    if (selection_) {
      d.ed.SetSelection(s, e);
      TomTouched(h_);
    }
  }
  static size_t Clamp(const RichEditData& d, LONG cp) {
    return cp < 0 ? 0 : std::min(static_cast<size_t>(cp), d.ed.Length());
  }
  HRESULT Out(LONG* v, size_t n) {
    if (!Ready()) return kObjectReleased;
    if (!v) return E_INVALIDARG;
    *v = static_cast<LONG>(std::min<size_t>(n, 0x7FFFFFFF));
    return S_OK;
  }
  bool ReadOnly() const {
    const Window* w = W(h_);
    return !w || (w->style & ES_READONLY);
  }

  // The unit that holds the range: its start and end (a paragraph with its mark).
  bool UnitAround(const RichEditData& d, LONG unit, size_t& s, size_t& e) const {
    const size_t len = d.ed.Length();
    switch (unit) {
      case tomCharacter:
        s = start_;
        e = std::max(end_, std::min(start_ + 1, len));
        return true;
      case tomWord:
        s = d.ed.WordStart(start_);
        e = std::max(d.ed.WordEnd(end_), end_);
        return true;
      case tomParagraph: {
        s = d.ed.ParagraphStart(d.ed.ParagraphOf(start_));
        const size_t last = d.ed.ParagraphOf(end_ > start_ ? end_ - 1 : end_);
        e = std::min(d.ed.ParagraphEnd(last) + 1, len);
        return true;
      }
      case tomLine: {
        RichEditData& m = const_cast<RichEditData&>(d);
        const size_t line = LineOf(h_, &m, start_);
        s = LineStartOf(h_, &m, line);
        const size_t lastLine = LineOf(h_, &m, end_ > start_ ? end_ - 1 : end_);
        e = lastLine + 1 < LineCount(h_, &m) ? LineStartOf(h_, &m, lastLine + 1) : len;
        return true;
      }
      case tomRow: {
        // Each end inside a table row goes to that row's edge: the start to its first character, the end
        // behind its row mark.
        s = start_;
        e = end_;
        size_t first = 0, last = 0;
        if (d.ed.RowOf(d.ed.ParagraphOf(start_), first, last)) s = d.ed.ParagraphStart(first);
        if (d.ed.RowOf(d.ed.ParagraphOf(end_ > start_ ? end_ - 1 : end_), first, last))
          e = std::max(e, std::min(d.ed.ParagraphEnd(last) + 1, len));
        return true;
      }
      case tomStory:
        s = 0;
        e = len;
        return true;
    }
    return false;
  }
  // Moves a position by `count` units; `moved` tells how many it went.
  bool Step(const RichEditData& d, LONG unit, LONG count, size_t& at, LONG& moved) const {
    const size_t len = d.ed.Length();
    moved = 0;
    const LONG dir = count < 0 ? -1 : 1;
    for (LONG i = 0; i != count; i += dir) {
      size_t next = at;
      switch (unit) {
        case tomCharacter: next = dir > 0 ? std::min(at + 1, len) : (at > 0 ? at - 1 : 0); break;
        case tomWord: next = dir > 0 ? d.ed.NextWord(at) : d.ed.PreviousWord(at); break;
        case tomParagraph: {
          const size_t para = d.ed.ParagraphOf(at);
          if (dir > 0)
            next = para + 1 < d.ed.ParagraphCount() ? d.ed.ParagraphStart(para + 1) : len;
          else
            next = at > d.ed.ParagraphStart(para) ? d.ed.ParagraphStart(para) : para > 0 ? d.ed.ParagraphStart(para - 1) : 0;
          break;
        }
        case tomStory: next = dir > 0 ? len : 0; break;
        default: return false;
      }
      if (next == at) break;
      at = next;
      moved += dir;
    }
    return true;
  }
  HRESULT Find(BSTR text, LONG count, LONG flags, LONG* length, size_t from) {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    if (length) *length = 0;
    const std::u32string what = FromBstr(text);
    if (what.empty()) return S_FALSE;
    richedit::RichFindOptions o;
    o.matchCase = (flags & tomMatchCase) != 0;
    o.wholeWord = (flags & tomMatchWord) != 0;
    const size_t len = d->ed.Length();
    size_t a = 0, b = 0;
    if (count > 0) {
      a = from;
      b = std::min(len, from + static_cast<size_t>(count));
    } else if (count < 0) {
      o.backward = true;
      b = start_;
      a = static_cast<size_t>(-static_cast<long long>(count)) >= b ? 0 : b + count;
    } else {
      a = start_;
      b = end_;
    }
    const auto hit = d->ed.Find(what, a, b, o);
    if (!hit) return S_FALSE;
    Set(*d, hit->start, hit->end);
    if (length) *length = static_cast<LONG>(hit->end - hit->start);
    return S_OK;
  }
  HRESULT KeyMove(RichEditData& d, size_t to, LONG extend, LONG* delta) {
    if (selection_) {
      d.ed.MoveActive(to, extend != 0);
      Sync(d);
      TomTouched(h_);
    } else {
      Set(d, extend ? std::min(start_, to) : to, extend ? std::max(end_, to) : to);
    }
    if (delta) *delta = 1;
    return S_OK;
  }
  // Clipboard work through the control's messages on this range as the selection.
  HRESULT ThroughSelection(UINT msg) {
    RichEditData* d = Ready();
    if (!d) return kObjectReleased;
    const richedit::RichSelection saved = d->ed.Selection();
    d->ed.SetSelection(start_, end_);
    SendMessage(h_, msg, 0, 0);
    d = RichData(h_);
    if (!d) return kObjectReleased;
    if (msg == WM_PASTE) start_ = end_ = d->ed.Selection().active;
    if (!selection_) d->ed.SetSelection(saved.anchor, saved.active);
    Sync(*d);
    TomTouched(h_);
    return S_OK;
  }

  HWND h_;
  size_t start_, end_;
  bool selection_;
};

}  // namespace

ITextRange* NewTextRange(HWND h, LONG cp1, LONG cp2) {
  RichEditData* d = RichData(h);
  if (!d) return nullptr;
  const size_t len = d->ed.Length();
  const size_t a = cp1 < 0 ? 0 : std::min(static_cast<size_t>(cp1), len);
  const size_t b = cp2 < 0 ? 0 : std::min(static_cast<size_t>(cp2), len);
  return new TextRange(h, std::min(a, b), std::max(a, b), false);
}

ITextSelection* NewTextSelection(HWND h) {
  RichEditData* d = RichData(h);
  if (!d) return nullptr;
  return new TextRange(h, d->ed.Selection().Min(), d->ed.Selection().Max(), true);
}

void TomTouched(HWND h) {
  if (!RichData(h)) return;
  InvalidateRect(h, nullptr, TRUE);
  NotifyChanges(h);
}

}  // namespace ui::detail
