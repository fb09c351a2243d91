#include "env/FontCache.h"

#include <map>
#include <memory>
#include <string>

namespace {

std::map<std::string, std::unique_ptr<CFont>>& Cache() {
  static auto* cache = new std::map<std::string, std::unique_ptr<CFont>>;
  return *cache;
}

enum class Derive { kBold, kDoubleHeight, kItalic, kNormal };

void SetDerived(CWnd* control, Derive how) {
  if (!control || !control->m_hWnd) return;
  HFONT own = reinterpret_cast<HFONT>(control->SendMessage(WM_GETFONT));
  if (!own) return;
  LOGFONT lf{};
  if (!::GetObject(own, sizeof(lf), &lf)) return;
  int height = lf.lfHeight;
  int weight = lf.lfWeight;
  BOOL italic = lf.lfItalic;
  switch (how) {
    case Derive::kBold: weight = FW_BOLD; break;
    case Derive::kDoubleHeight: height *= 2; break;
    case Derive::kItalic: italic = TRUE; break;
    case Derive::kNormal: weight = FW_NORMAL; break;
  }
  CFont* font = GetDerivedFont(lf.lfFaceName, italic, lf.lfUnderline, height, weight);
  if (font && font->m_hObject) control->SetFont(font, TRUE);
}

}  // namespace

CFont* GetDerivedFont(LPCTSTR faceName, BOOL italic, BOOL underline, int height, int weight) {
  CString key;
  key.Format("%s-%d-%d-%d-%d", faceName ? faceName : "", italic, underline, height, weight);
  auto& cache = Cache();
  auto it = cache.find(key.str());
  if (it != cache.end()) return it->second.get();
  auto font = std::make_unique<CFont>();
  font->CreateFont(height, 0, 0, 0, weight, static_cast<BYTE>(italic), static_cast<BYTE>(underline), 0, ANSI_CHARSET,
                   OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY, DEFAULT_PITCH | FF_DONTCARE, faceName);
  CFont* result = font.get();
  cache.emplace(key.str(), std::move(font));
  return result;
}

void SetCtrlFontBold(CWnd* control) { SetDerived(control, Derive::kBold); }
void SetCtrlFontDoubleHeight(CWnd* control) { SetDerived(control, Derive::kDoubleHeight); }
void SetCtrlFontItalic(CWnd* control) { SetDerived(control, Derive::kItalic); }
void SetCtrlFontNormal(CWnd* control) { SetDerived(control, Derive::kNormal); }

int GetDerivedFontCount() { return static_cast<int>(Cache().size()); }
void DeleteDerivedFonts() { Cache().clear(); }
