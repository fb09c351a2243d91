// Inside the rich-edit control's text object model: what its ranges (richedit_tom.cpp) and their format
// objects (richedit_tomformat.cpp) share.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "platform/ui/richeditctrl/detail/richeditctl.h"
#include "platform/win/comobject.h"

namespace ui::detail {

// The answer of an object whose window is gone.
constexpr HRESULT kObjectReleased = static_cast<HRESULT>(0x800401FDL);

template <class Interface>
using TomObject = winplat::ComObject<Interface>;

// Points of the object model and twips of the model; tomTrue / tomFalse; strings both ways.
inline float Points(int twips) { return static_cast<float>(twips) / 20.0f; }
inline int Twips(float points) { return static_cast<int>(std::lround(points * 20.0)); }
inline LONG TomBool(bool b) { return b ? tomTrue : tomFalse; }

inline BSTR ToBstr(const std::u32string& s) {
  std::wstring w(s.begin(), s.end());
  return SysAllocStringLen(w.data(), static_cast<UINT>(w.size()));
}

inline std::u32string FromBstr(BSTR b) {
  const UINT n = SysStringLen(b);
  std::u32string s;
  s.reserve(n);
  for (UINT i = 0; i < n; ++i) s.push_back(static_cast<char32_t>(b[i]));
  return s;
}

// Where a format object applies: its range's window and positions (none for a detached one).
struct TomTarget {
  HWND h = nullptr;
  size_t start = 0, end = 0;
  bool selection = false;
  // The positions now (a selection's follow the control).
  richedit::RichRange Range(const RichEditData& d) const {
    if (selection) return d.ed.Selection().Range();
    const size_t len = d.ed.Length();
    return {std::min(start, len), std::min(end, len)};
  }
};

// Format objects of a range (attached: their setters change the range at once) or detached (nullptr window).
ITextPara* NewTextPara(const TomTarget& target, const richedit::RichParaFormat& f, uint32_t uniform);
ITextFont* NewTextFont(const TomTarget& target, const richedit::RichCharFormat& f, uint32_t uniform);
// The values and the attributes set through a format object, for ITextRange::SetPara / SetFont; false for an
// object of another kind.
bool ParaSetThrough(ITextPara* para, richedit::RichParaFormat& f, uint32_t& set);
bool FontSetThrough(ITextFont* font, richedit::RichCharFormat& f, uint32_t& set);

}  // namespace ui::detail
