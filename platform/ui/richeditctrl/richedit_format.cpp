// The rich-edit control's character and paragraph formats: the records of the messages (CHARFORMAT2,
// PARAFORMAT2) and their masks against the model's formats and the engine's masks.
#include <algorithm>
#include <cstring>

#include "platform/ui/richeditctrl/detail/richeditctl.h"

namespace ui::detail {

int AlignFromPfa(int pfa) {
  switch (pfa) {
    case PFA_RIGHT: return richedit::kAlignRight;
    case PFA_CENTER: return richedit::kAlignCenter;
    case PFA_JUSTIFY: return richedit::kAlignJustify;
  }
  return richedit::kAlignLeft;
}

int PfaFromAlign(int align) {
  switch (align) {
    case richedit::kAlignRight: return PFA_RIGHT;
    case richedit::kAlignCenter: return PFA_CENTER;
    case richedit::kAlignJustify: return PFA_JUSTIFY;
  }
  return PFA_LEFT;
}

int StyleFromTom(int tomStyle) { return tomStyle <= -2 && tomStyle >= -10 ? -tomStyle - 1 : 0; }
int TomFromStyle(int style) { return style >= 1 && style <= 9 ? -style - 1 : -1; }

void LineSpacingFromRule(int rule, LONG dy, richedit::RichParaFormat& p) {
  switch (rule) {
    case 1: p.lineSpacing = 360, p.lineMultiple = true; break;
    case 2: p.lineSpacing = 480, p.lineMultiple = true; break;
    case 3: p.lineSpacing = std::max<LONG>(dy, 0), p.lineMultiple = false; break;
    case 4: p.lineSpacing = -std::max<LONG>(dy, 0), p.lineMultiple = false; break;
    case 5: p.lineSpacing = std::max<LONG>(dy, 0) * 12, p.lineMultiple = true; break;
    default: p.lineSpacing = 0, p.lineMultiple = false; break;
  }
  if (p.lineMultiple && p.lineSpacing == 240) p.lineSpacing = 0, p.lineMultiple = false;
}

void RuleFromLineSpacing(const richedit::RichParaFormat& p, BYTE& rule, LONG& dy) {
  if (p.lineSpacing == 0) {
    rule = 0, dy = 0;
  } else if (p.lineMultiple) {
    dy = p.lineSpacing / 12;  // twentieths of a line
    rule = dy == 30 ? 1 : dy == 40 ? 2 : 5;
  } else if (p.lineSpacing > 0) {
    rule = 3, dy = p.lineSpacing;
  } else {
    rule = 4, dy = -p.lineSpacing;
  }
}

namespace {

constexpr int kTwipsPerHalfPoint = 10;

bool IsFormat2(const void* record) { return static_cast<const CHARFORMAT*>(record)->cbSize >= sizeof(CHARFORMAT2); }

bool IsSymbolFace(const char* face) {
  return face && (std::strcmp(face, "Symbol") == 0 || std::strcmp(face, "SYMBOL") == 0 || std::strcmp(face, "symbol") == 0);
}

// One attribute of the record against the engine's mask: the record's mask bit, the engine's bits that must
// all be uniform for it to be reported uniform.
struct CharMaskPair {
  DWORD cfm;
  uint32_t engine;
  bool format2;  // only in CHARFORMAT2
};

constexpr CharMaskPair kCharMasks[] = {
    {CFM_BOLD, richedit::kCharBold, false},
    {CFM_ITALIC, richedit::kCharItalic, false},
    {CFM_UNDERLINE, richedit::kCharUnderline, false},
    {CFM_UNDERLINETYPE, richedit::kCharUnderline | richedit::kCharWavy, true},
    {CFM_SIZE, richedit::kCharSize, false},
    {CFM_FACE, richedit::kCharFace, false},
    {CFM_CHARSET, richedit::kCharFace, false},
    {CFM_COLOR, richedit::kCharColor, false},
    {CFM_OFFSET, richedit::kCharOffset, false},
    {CFM_SUBSCRIPT, richedit::kCharScript, false},
    {CFM_BACKCOLOR, richedit::kCharBackground, true},
    {CFM_HIDDEN, richedit::kCharHidden, true},
    {CFM_WEIGHT, richedit::kCharBold, true},
};

// The record filled from a format; the mask reports what `uniform` (engine bits) covers.
void FillCharFormat(const richedit::RichCharFormat& f, uint32_t uniform, CHARFORMAT2* cf) {
  const bool two = IsFormat2(cf);
  DWORD mask = 0;
  for (const CharMaskPair& m : kCharMasks)
    if ((!m.format2 || two) && (uniform & m.engine) == m.engine) mask |= m.cfm;
  DWORD effects = 0;
  if (f.bold) effects |= CFE_BOLD;
  if (f.italic) effects |= CFE_ITALIC;
  if (f.underline) effects |= CFE_UNDERLINE;
  if (f.autoColor) effects |= CFE_AUTOCOLOR;
  if (f.script == 1) effects |= CFE_SUPERSCRIPT;
  if (f.script == 2) effects |= CFE_SUBSCRIPT;
  cf->dwMask = mask;
  cf->yHeight = f.size * kTwipsPerHalfPoint;
  cf->yOffset = f.offset * kTwipsPerHalfPoint;
  cf->crTextColor = f.autoColor ? 0 : f.color;
  cf->bCharSet = static_cast<BYTE>(f.charset == 2 ? SYMBOL_CHARSET : ANSI_CHARSET);
  cf->bPitchAndFamily = 0;
  std::memset(cf->szFaceName, 0, sizeof(cf->szFaceName));
  std::strncpy(cf->szFaceName, f.face.c_str(), sizeof(cf->szFaceName) - 1);
  if (two) {
    if (f.hidden) effects |= CFE_HIDDEN;
    if (f.autoBackground) effects |= CFE_AUTOBACKCOLOR;
    cf->wWeight = static_cast<WORD>(f.bold ? FW_BOLD : FW_NORMAL);
    cf->crBackColor = f.autoBackground ? 0 : f.background;
    cf->bUnderlineType = static_cast<BYTE>(f.wavy ? CFU_UNDERLINEWAVE : f.underline ? CFU_UNDERLINE : CFU_UNDERLINENONE);
  }
  cf->dwEffects = effects;
}

// The attributes a record sets, into a format that starts as `f`; the engine mask of what was set.
uint32_t TakeCharFormat(const CHARFORMAT2& cf, richedit::RichCharFormat& f) {
  const bool two = IsFormat2(&cf);
  const DWORD mask = cf.dwMask;
  const DWORD fx = cf.dwEffects;
  uint32_t set = 0;
  if (mask & CFM_BOLD) f.bold = (fx & CFE_BOLD) != 0, set |= richedit::kCharBold;
  if (two && (mask & CFM_WEIGHT) && !(mask & CFM_BOLD)) f.bold = cf.wWeight >= FW_SEMIBOLD, set |= richedit::kCharBold;
  if (mask & CFM_ITALIC) f.italic = (fx & CFE_ITALIC) != 0, set |= richedit::kCharItalic;
  if (mask & CFM_UNDERLINE) f.underline = (fx & CFE_UNDERLINE) != 0, set |= richedit::kCharUnderline;
  if (two && (mask & CFM_UNDERLINETYPE)) {
    f.wavy = cf.bUnderlineType == CFU_UNDERLINEWAVE;
    set |= richedit::kCharWavy;
    if (cf.bUnderlineType == CFU_UNDERLINENONE) f.underline = false, set |= richedit::kCharUnderline;
    if (cf.bUnderlineType != CFU_UNDERLINEWAVE && cf.bUnderlineType != CFU_UNDERLINENONE)
      f.underline = true, set |= richedit::kCharUnderline;
    if (cf.bUnderlineType == CFU_UNDERLINEWAVE && !(mask & CFM_UNDERLINE)) f.underline = false, set |= richedit::kCharUnderline;
  }
  if ((mask & CFM_SIZE) && cf.yHeight > 0)
    f.size = std::clamp<LONG>((cf.yHeight + kTwipsPerHalfPoint / 2) / kTwipsPerHalfPoint, 1, 3276), set |= richedit::kCharSize;
  if (mask & CFM_OFFSET) f.offset = std::clamp<LONG>(cf.yOffset / kTwipsPerHalfPoint, -3276, 3276), set |= richedit::kCharOffset;
  if (mask & CFM_FACE) {
    char face[LF_FACESIZE + 1] = {};
    std::memcpy(face, cf.szFaceName, LF_FACESIZE);
    f.face = face;
    if (!(mask & CFM_CHARSET)) f.charset = IsSymbolFace(face) ? 2 : 0;
    set |= richedit::kCharFace;
  }
  if (mask & CFM_CHARSET) f.charset = cf.bCharSet == SYMBOL_CHARSET ? 2 : 0, set |= richedit::kCharFace;
  if (mask & CFM_COLOR) {
    f.autoColor = (fx & CFE_AUTOCOLOR) != 0;
    f.color = f.autoColor ? 0 : cf.crTextColor;
    set |= richedit::kCharColor;
  }
  if (mask & CFM_SUBSCRIPT) {
    f.script = (fx & CFE_SUPERSCRIPT) ? 1 : (fx & CFE_SUBSCRIPT) ? 2 : 0;
    set |= richedit::kCharScript;
  }
  if (two && (mask & CFM_BACKCOLOR)) {
    f.autoBackground = (fx & CFE_AUTOBACKCOLOR) != 0;
    f.background = f.autoBackground ? 0 : cf.crBackColor;
    set |= richedit::kCharBackground;
  }
  if (two && (mask & CFM_HIDDEN)) f.hidden = (fx & CFE_HIDDEN) != 0, set |= richedit::kCharHidden;
  return set;
}

bool ValidCharRecord(LPARAM lp) {
  const auto* cf = reinterpret_cast<const CHARFORMAT*>(lp);
  return cf && (cf->cbSize == sizeof(CHARFORMAT) || cf->cbSize == sizeof(CHARFORMAT2));
}

bool ValidParaRecord(LPARAM lp) {
  const auto* pf = reinterpret_cast<const PARAFORMAT*>(lp);
  return pf && (pf->cbSize == sizeof(PARAFORMAT) || pf->cbSize == sizeof(PARAFORMAT2));
}

struct ParaMaskPair {
  DWORD pfm;
  uint32_t engine;
  bool format2;
};

constexpr ParaMaskPair kParaMasks[] = {
    {PFM_STARTINDENT, richedit::kParaLeftIndent | richedit::kParaFirstIndent, false},
    {PFM_OFFSET, richedit::kParaFirstIndent, false},
    {PFM_RIGHTINDENT, richedit::kParaRightIndent, false},
    {PFM_ALIGNMENT, richedit::kParaAlign, false},
    {PFM_TABSTOPS, richedit::kParaTabs, false},
    {PFM_NUMBERING, richedit::kParaNumbering, false},
    {PFM_SPACEBEFORE, richedit::kParaSpaceBefore, true},
    {PFM_SPACEAFTER, richedit::kParaSpaceAfter, true},
    {PFM_LINESPACING, richedit::kParaLineSpacing, true},
    {PFM_STYLE, richedit::kParaStyle, true},
    {PFM_NUMBERINGSTART, richedit::kParaNumberingStart, true},
    {PFM_NUMBERINGSTYLE, richedit::kParaNumberingStyle, true},
    {PFM_NUMBERINGTAB, richedit::kParaNumberingTab, true},
};

}  // namespace

LRESULT OnGetCharFormat(RichEditData* d, WPARAM wp, LPARAM lp) {
  if (!ValidCharRecord(lp)) return 0;
  auto* cf = reinterpret_cast<CHARFORMAT2*>(lp);
  richedit::RichCharFormat f;
  uint32_t uniform = richedit::kCharAll;
  if (wp & SCF_SELECTION)
    uniform = d->ed.GetSelectionCharFormat(&f);
  else
    f = d->ed.DefaultFormat();
  FillCharFormat(f, uniform, cf);
  return static_cast<LRESULT>(cf->dwMask);
}

LRESULT OnSetCharFormat(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  if (!ValidCharRecord(lp)) return 0;
  const auto& cf = *reinterpret_cast<const CHARFORMAT2*>(lp);
  richedit::RichCharFormat f;
  if (wp & SCF_ALL) {
    d->ed.GetCharFormat(0, d->ed.Length(), &f);
    const uint32_t mask = TakeCharFormat(cf, f);
    d->ed.SetCharFormat(0, d->ed.Length(), f, mask);
  } else if (wp & (SCF_SELECTION | SCF_WORD)) {
    d->ed.GetSelectionCharFormat(&f);
    const uint32_t mask = TakeCharFormat(cf, f);
    d->ed.SetSelectionCharFormat(f, mask, (wp & SCF_WORD) != 0);
  } else {
    f = d->ed.DefaultFormat();
    const uint32_t mask = TakeCharFormat(cf, f);
    d->ed.SetDefaultFormat(f, mask);
  }
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

LRESULT OnGetParaFormat(RichEditData* d, LPARAM lp) {
  if (!ValidParaRecord(lp)) return 0;
  auto* pf = reinterpret_cast<PARAFORMAT2*>(lp);
  const bool two = pf->cbSize >= sizeof(PARAFORMAT2);
  const richedit::RichRange r = d->ed.Selection().Range();
  richedit::RichParaFormat p;
  const uint32_t uniform = d->ed.GetParaFormat(r.start, r.end, &p);
  DWORD mask = 0;
  for (const ParaMaskPair& m : kParaMasks)
    if ((!m.format2 || two) && (uniform & m.engine) == m.engine) mask |= m.pfm;
  if (p.inTable) mask |= two ? PFM_TABLE : 0;
  pf->dwMask = mask;
  pf->wNumbering = static_cast<WORD>(p.numbering);
  pf->wEffects = 0;
  pf->dxStartIndent = p.leftIndent + p.firstIndent;
  pf->dxOffset = -p.firstIndent;
  pf->dxRightIndent = p.rightIndent;
  pf->wAlignment = static_cast<WORD>(PfaFromAlign(p.align));
  pf->cTabCount = static_cast<SHORT>(std::min<size_t>(p.tabs.size(), MAX_TAB_STOPS));
  std::fill(std::begin(pf->rgxTabs), std::end(pf->rgxTabs), 0);
  std::copy_n(p.tabs.begin(), pf->cTabCount, pf->rgxTabs);
  if (two) {
    pf->dySpaceBefore = p.spaceBefore;
    pf->dySpaceAfter = p.spaceAfter;
    RuleFromLineSpacing(p, pf->bLineSpacingRule, pf->dyLineSpacing);
    pf->sStyle = static_cast<SHORT>(TomFromStyle(p.style));
    pf->bOutlineLevel = static_cast<BYTE>(p.style > 0 ? p.style - 1 : 0);
    pf->wShadingWeight = pf->wShadingStyle = 0;
    pf->wNumberingStart = static_cast<WORD>(p.numberingStart);
    pf->wNumberingStyle = static_cast<WORD>(p.numberingStyle * 0x100);
    pf->wNumberingTab = static_cast<WORD>(p.numberingTab);
    pf->wBorderSpace = pf->wBorderWidth = pf->wBorders = 0;
    if (p.inTable) pf->wEffects |= 0x4000;  // PFE_TABLE
  }
  return static_cast<LRESULT>(mask);
}

LRESULT OnSetParaFormat(HWND h, RichEditData* d, LPARAM lp) {
  if (!ValidParaRecord(lp)) return FALSE;
  const auto& pf = *reinterpret_cast<const PARAFORMAT2*>(lp);
  const bool two = pf.cbSize >= sizeof(PARAFORMAT2);
  const richedit::RichRange r = d->ed.Selection().Range();
  richedit::RichParaFormat p;
  d->ed.GetParaFormat(r.start, r.end, &p);
  const DWORD m = pf.dwMask;
  uint32_t set = 0;
  // The first line starts at start; the others at start + offset.
  if (m & (PFM_STARTINDENT | PFM_OFFSETINDENT | PFM_OFFSET)) {
    LONG start = p.leftIndent + p.firstIndent, offset = -p.firstIndent;
    if (m & PFM_STARTINDENT) start = pf.dxStartIndent;
    if ((m & PFM_OFFSETINDENT) && !(m & PFM_STARTINDENT)) start += pf.dxStartIndent;
    if (m & PFM_OFFSET) offset = pf.dxOffset;
    p.leftIndent = start + offset;
    p.firstIndent = -offset;
    set |= richedit::kParaLeftIndent | richedit::kParaFirstIndent;
  }
  if (m & PFM_RIGHTINDENT) p.rightIndent = pf.dxRightIndent, set |= richedit::kParaRightIndent;
  if (m & PFM_ALIGNMENT) p.align = AlignFromPfa(pf.wAlignment), set |= richedit::kParaAlign;
  if (m & PFM_TABSTOPS) {
    const int n = std::clamp<int>(pf.cTabCount, 0, MAX_TAB_STOPS);
    p.tabs.assign(pf.rgxTabs, pf.rgxTabs + n);
    set |= richedit::kParaTabs;
  }
  if (m & PFM_NUMBERING) p.numbering = pf.wNumbering <= PFN_UCROMAN ? pf.wNumbering : 0, set |= richedit::kParaNumbering;
  if (two) {
    if (m & PFM_SPACEBEFORE) p.spaceBefore = std::max<LONG>(pf.dySpaceBefore, 0), set |= richedit::kParaSpaceBefore;
    if (m & PFM_SPACEAFTER) p.spaceAfter = std::max<LONG>(pf.dySpaceAfter, 0), set |= richedit::kParaSpaceAfter;
    if (m & PFM_LINESPACING) LineSpacingFromRule(pf.bLineSpacingRule, pf.dyLineSpacing, p), set |= richedit::kParaLineSpacing;
    if (m & PFM_STYLE) p.style = StyleFromTom(pf.sStyle), set |= richedit::kParaStyle;
    if (m & PFM_NUMBERINGSTART) p.numberingStart = std::max<int>(pf.wNumberingStart, 0), set |= richedit::kParaNumberingStart;
    if (m & PFM_NUMBERINGSTYLE) p.numberingStyle = std::min((pf.wNumberingStyle & 0x0F00) / 0x100, 3), set |= richedit::kParaNumberingStyle;
    if (m & PFM_NUMBERINGTAB) p.numberingTab = pf.wNumberingTab, set |= richedit::kParaNumberingTab;
  }
  if (set) d->ed.SetParaFormat(r.start, r.end, p, set);
  InvalidateRect(h, nullptr, TRUE);
  return TRUE;
}

// The font applies to the whole text and becomes the default format.
LRESULT OnSetFont(HWND h, RichEditData* d, WPARAM wp, LPARAM lp) {
  W(h)->font = reinterpret_cast<HFONT>(wp);
  const richedit::RichCharFormat f = FontFormat(h);
  const uint32_t mask = richedit::kCharFace | richedit::kCharSize | richedit::kCharBold | richedit::kCharItalic |
                        richedit::kCharUnderline;
  d->ed.SetDefaultFormat(f, mask);
  const richedit::RichSelection sel = d->ed.Selection();
  d->ed.SetCharFormat(0, d->ed.Length(), f, mask, false);
  d->ed.SetSelection(sel.anchor, sel.active);
  if (lp) InvalidateRect(h, nullptr, TRUE);
  return 0;
}

}  // namespace ui::detail
