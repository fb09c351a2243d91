// The text object model's format objects: a range's paragraph format (ITextPara) and character format
// (ITextFont). Got from a range they are attached to it: each setter changes the range's text at once. A
// duplicate is detached: it keeps what was set on it for ITextRange::SetPara / SetFont.
#include "platform/ui/richeditctrl/detail/richedittom.h"

namespace ui::detail {

namespace {

class TextPara final : public TomObject<ITextPara> {
 public:
  TextPara(const TomTarget& target, const richedit::RichParaFormat& f, uint32_t uniform)
      : target_(target), f_(f), uniform_(uniform) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return Answer(riid, {&IID_ITextPara}, ppv); }
  HRESULT GetDuplicate(ITextPara** out) override {
    if (!out) return E_INVALIDARG;
    *out = new TextPara(TomTarget{}, f_, uniform_);
    return S_OK;
  }
  HRESULT SetDuplicate(ITextPara* other) override {
    auto* p = dynamic_cast<TextPara*>(other);
    if (!p) return E_INVALIDARG;
    f_ = p->f_;
    return Apply(p->uniform_);
  }
  HRESULT IsEqual(ITextPara* other, LONG* value) override {
    auto* p = dynamic_cast<TextPara*>(other);
    const bool same = p && p->uniform_ == uniform_ && p->f_.SameLayout(f_);
    if (value) *value = TomBool(same);
    return same ? S_OK : S_FALSE;
  }
  HRESULT Reset(LONG) override {
    f_ = richedit::RichParaFormat();
    return Apply(richedit::kParaAll);
  }
  HRESULT GetStyle(LONG* v) override { return Get(v, richedit::kParaStyle, TomFromStyle(f_.style)); }
  HRESULT SetStyle(LONG v) override {
    f_.style = StyleFromTom(v);
    return Apply(richedit::kParaStyle);
  }
  HRESULT GetAlignment(LONG* v) override { return Get(v, richedit::kParaAlign, f_.align); }
  HRESULT SetAlignment(LONG v) override {
    if (v < tomAlignLeft || v > tomAlignJustify) return E_INVALIDARG;
    f_.align = static_cast<int>(v);  // the model's alignments count as the object model's do
    return Apply(richedit::kParaAlign);
  }
  HRESULT GetFirstLineIndent(float* v) override { return GetF(v, richedit::kParaFirstIndent, Points(f_.firstIndent)); }
  HRESULT GetLeftIndent(float* v) override { return GetF(v, richedit::kParaLeftIndent, Points(f_.leftIndent)); }
  HRESULT GetRightIndent(float* v) override { return GetF(v, richedit::kParaRightIndent, Points(f_.rightIndent)); }
  HRESULT SetIndents(float first, float left, float right) override {
    uint32_t set = 0;
    if (first != tomUndefined) f_.firstIndent = Twips(first), set |= richedit::kParaFirstIndent;
    if (left != tomUndefined) f_.leftIndent = Twips(left), set |= richedit::kParaLeftIndent;
    if (right != tomUndefined) f_.rightIndent = Twips(right), set |= richedit::kParaRightIndent;
    return Apply(set);
  }
  HRESULT GetSpaceBefore(float* v) override { return GetF(v, richedit::kParaSpaceBefore, Points(f_.spaceBefore)); }
  HRESULT SetSpaceBefore(float v) override {
    f_.spaceBefore = std::max(0, Twips(v));
    return Apply(richedit::kParaSpaceBefore);
  }
  HRESULT GetSpaceAfter(float* v) override { return GetF(v, richedit::kParaSpaceAfter, Points(f_.spaceAfter)); }
  HRESULT SetSpaceAfter(float v) override {
    f_.spaceAfter = std::max(0, Twips(v));
    return Apply(richedit::kParaSpaceAfter);
  }
  // Lines for the multiple rules, points for at least and exactly.
  HRESULT GetLineSpacing(float* v) override {
    BYTE rule = 0;
    LONG dy = 0;
    RuleFromLineSpacing(f_, rule, dy);
    const float value = rule == 0 ? 1.0f : rule == 1 ? 1.5f : rule == 2 ? 2.0f : rule == 5 ? dy / 20.0f : Points(dy);
    return GetF(v, richedit::kParaLineSpacing, value);
  }
  HRESULT GetLineSpacingRule(LONG* v) override {
    BYTE rule = 0;
    LONG dy = 0;
    RuleFromLineSpacing(f_, rule, dy);
    return Get(v, richedit::kParaLineSpacing, rule);
  }
  HRESULT SetLineSpacing(LONG rule, float spacing) override {
    if (rule < 0 || rule > 5) return E_INVALIDARG;
    LineSpacingFromRule(static_cast<int>(rule), rule == 5 ? static_cast<LONG>(std::lround(spacing * 20)) : Twips(spacing), f_);
    return Apply(richedit::kParaLineSpacing);
  }

 private:
  HRESULT Get(LONG* v, uint32_t bit, LONG value) const {
    if (!v) return E_INVALIDARG;
    *v = (uniform_ & bit) ? value : tomUndefined;
    return S_OK;
  }
  HRESULT GetF(float* v, uint32_t bit, float value) const {
    if (!v) return E_INVALIDARG;
    *v = (uniform_ & bit) ? value : static_cast<float>(tomUndefined);
    return S_OK;
  }
  // Attached: the range's paragraphs change now. Detached: remembered for SetPara.
  HRESULT Apply(uint32_t set) {
    uniform_ |= set;
    set_ |= set;
    if (!target_.h) return S_OK;
    RichEditData* d = RichData(target_.h);
    if (!d) return kObjectReleased;
    const richedit::RichRange r = target_.Range(*d);
    d->ed.SetParaFormat(r.start, r.end, f_, set);
    TomTouched(target_.h);
    return S_OK;
  }

  TomTarget target_;
  richedit::RichParaFormat f_;
  uint32_t uniform_;
  uint32_t set_ = 0;
  friend bool ui::detail::ParaSetThrough(ITextPara*, richedit::RichParaFormat&, uint32_t&);
};

class TextFont final : public TomObject<ITextFont> {
 public:
  TextFont(const TomTarget& target, const richedit::RichCharFormat& f, uint32_t uniform)
      : target_(target), f_(f), uniform_(uniform) {}
  HRESULT QueryInterface(REFIID riid, void** ppv) override { return Answer(riid, {&IID_ITextFont}, ppv); }
  HRESULT GetDuplicate(ITextFont** out) override {
    if (!out) return E_INVALIDARG;
    *out = new TextFont(TomTarget{}, f_, uniform_);
    return S_OK;
  }
  HRESULT GetBold(LONG* v) override { return Get(v, richedit::kCharBold, TomBool(f_.bold)); }
  HRESULT SetBold(LONG v) override { return Flag(f_.bold, v, richedit::kCharBold); }
  HRESULT GetItalic(LONG* v) override { return Get(v, richedit::kCharItalic, TomBool(f_.italic)); }
  HRESULT SetItalic(LONG v) override { return Flag(f_.italic, v, richedit::kCharItalic); }
  HRESULT GetUnderline(LONG* v) override { return Get(v, richedit::kCharUnderline, TomBool(f_.underline)); }
  HRESULT SetUnderline(LONG v) override { return Flag(f_.underline, v, richedit::kCharUnderline); }
  HRESULT GetHidden(LONG* v) override { return Get(v, richedit::kCharHidden, TomBool(f_.hidden)); }
  HRESULT SetHidden(LONG v) override { return Flag(f_.hidden, v, richedit::kCharHidden); }
  HRESULT GetSubscript(LONG* v) override { return Get(v, richedit::kCharScript, TomBool(f_.script == 2)); }
  HRESULT SetSubscript(LONG v) override { return Script(v, 2); }
  HRESULT GetSuperscript(LONG* v) override { return Get(v, richedit::kCharScript, TomBool(f_.script == 1)); }
  HRESULT SetSuperscript(LONG v) override { return Script(v, 1); }
  HRESULT GetForeColor(LONG* v) override {
    return Get(v, richedit::kCharColor, f_.autoColor ? tomAutoColor : static_cast<LONG>(f_.color));
  }
  HRESULT SetForeColor(LONG v) override {
    f_.autoColor = v == tomAutoColor;
    f_.color = f_.autoColor ? 0 : static_cast<COLORREF>(v) & 0xFFFFFF;
    return Apply(richedit::kCharColor);
  }
  HRESULT GetName(BSTR* out) override {
    if (!out) return E_INVALIDARG;
    *out = (uniform_ & richedit::kCharFace) ? ToBstr(richedit::DecodeCp1252(f_.face)) : SysAllocString(L"");
    return S_OK;
  }
  HRESULT SetName(BSTR name) override {
    f_.face = richedit::EncodeCp1252(FromBstr(name));
    f_.charset = f_.face == "Symbol" ? 2 : 0;
    return Apply(richedit::kCharFace);
  }
  HRESULT GetSize(float* v) override {
    if (!v) return E_INVALIDARG;
    *v = (uniform_ & richedit::kCharSize) ? f_.size / 2.0f : static_cast<float>(tomUndefined);
    return S_OK;
  }
  HRESULT SetSize(float v) override {
    if (!(v > 0 && v < 1639)) return E_INVALIDARG;
    f_.size = std::max(1, static_cast<int>(std::lround(v * 2)));
    return Apply(richedit::kCharSize);
  }

 private:
  HRESULT Get(LONG* v, uint32_t bit, LONG value) const {
    if (!v) return E_INVALIDARG;
    *v = (uniform_ & bit) ? value : tomUndefined;
    return S_OK;
  }
  HRESULT Flag(bool& field, LONG v, uint32_t bit) {
    if (v == tomToggle)
      field = !field;
    else if (v == tomTrue || v == tomFalse)
      field = v == tomTrue;
    else
      return E_INVALIDARG;
    return Apply(bit);
  }
  HRESULT Script(LONG v, int which) {
    if (v == tomToggle) v = f_.script == which ? tomFalse : tomTrue;
    if (v != tomTrue && v != tomFalse) return E_INVALIDARG;
    f_.script = v == tomTrue ? which : 0;
    return Apply(richedit::kCharScript);
  }
  HRESULT Apply(uint32_t set) {
    uniform_ |= set;
    set_ |= set;
    if (!target_.h) return S_OK;
    RichEditData* d = RichData(target_.h);
    if (!d) return kObjectReleased;
    const richedit::RichRange r = target_.Range(*d);
    if (target_.selection)
      d->ed.SetSelectionCharFormat(f_, set);
    else
      d->ed.SetCharFormat(r.start, r.end, f_, set);
    TomTouched(target_.h);
    return S_OK;
  }

  TomTarget target_;
  richedit::RichCharFormat f_;
  uint32_t uniform_;
  uint32_t set_ = 0;
  friend bool ui::detail::FontSetThrough(ITextFont*, richedit::RichCharFormat&, uint32_t&);
};

}  // namespace

ITextPara* NewTextPara(const TomTarget& target, const richedit::RichParaFormat& f, uint32_t uniform) {
  return new TextPara(target, f, uniform);
}

ITextFont* NewTextFont(const TomTarget& target, const richedit::RichCharFormat& f, uint32_t uniform) {
  return new TextFont(target, f, uniform);
}

bool ParaSetThrough(ITextPara* para, richedit::RichParaFormat& f, uint32_t& set) {
  auto* p = dynamic_cast<TextPara*>(para);
  if (!p) return false;
  f = p->f_;
  set = p->set_;
  return true;
}

bool FontSetThrough(ITextFont* font, richedit::RichCharFormat& f, uint32_t& set) {
  auto* p = dynamic_cast<TextFont*>(font);
  if (!p) return false;
  f = p->f_;
  set = p->set_;
  return true;
}

}  // namespace ui::detail
