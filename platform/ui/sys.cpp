// System metrics and colours, global memory blocks and the clipboard.
#include <cstring>
#include <map>

#include "platform/ui/detail/state.h"

namespace {

// One GlobalAlloc block: its bytes are zero-filled at allocation, and locks counts unmatched
// GlobalLock calls.
struct GlobalBlock {
  std::vector<char> bytes;
  int locks = 0;
};

ui::detail::HandleTable<GlobalBlock>& Globals() {
  // The table is allocated once and never destroyed, so handles stay valid during static
  // destruction.
  static auto* t = new ui::detail::HandleTable<GlobalBlock>(ui::detail::kGlobalHandle);
  return *t;
}

const COLORREF kDefaultColors[31] = {
    RGB(200, 200, 200), RGB(0, 0, 0),       RGB(153, 180, 209), RGB(191, 205, 219), RGB(240, 240, 240),
    RGB(255, 255, 255), RGB(100, 100, 100), RGB(0, 0, 0),       RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(180, 180, 180), RGB(244, 247, 252), RGB(171, 171, 171), RGB(0, 120, 215),   RGB(255, 255, 255),
    RGB(240, 240, 240), RGB(160, 160, 160), RGB(109, 109, 109), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(255, 255, 255), RGB(105, 105, 105), RGB(227, 227, 227), RGB(0, 0, 0),       RGB(255, 255, 225),
    RGB(0, 0, 0),       RGB(0, 102, 204),   RGB(185, 209, 234), RGB(215, 228, 242), RGB(51, 153, 255),
    RGB(240, 240, 240)};

// g_colors holds the current colours, copied from the defaults on first use. Every reader calls
// InitColors first. g_colorBrushes caches one brush per colour index.
COLORREF g_colors[31];
bool g_colorsInit = false;
std::map<int, HBRUSH> g_colorBrushes;

void InitColors() {
  if (g_colorsInit) return;
  std::memcpy(g_colors, kDefaultColors, sizeof(g_colors));
  g_colorsInit = true;
}

struct Clipboard {
  bool open = false;
  bool emptied = false;  // since it was opened: the contents are the opener's
  HWND owner = nullptr;
  // The clipboard owns these handles: replacing a format or emptying the clipboard frees them.
  // names maps upper-cased registered names to format ids.
  std::map<UINT, HGLOBAL> data;
  std::map<std::string, UINT> names;
};
Clipboard& Clip() {
  static auto* c = new Clipboard();
  return *c;
}

}  // namespace

// Fixed metrics for a single screen; any index not listed returns 0.
int GetSystemMetrics(int i) {
  switch (i) {
    case SM_CXSCREEN: case SM_CXFULLSCREEN: case SM_CXVIRTUALSCREEN: return 1280;
    case SM_CYSCREEN: case SM_CYVIRTUALSCREEN: return 1024;
    case SM_CYFULLSCREEN: return 1004;
    case SM_CXVSCROLL: case SM_CYHSCROLL: case SM_CYVSCROLL: case SM_CXHSCROLL: return 17;
    case SM_CYVTHUMB: case SM_CXHTHUMB: return 17;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER: case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME: case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME: case SM_CYFRAME: return 4;
    case SM_CXEDGE: case SM_CYEDGE: return 2;
    case SM_CXICON: case SM_CYICON: case SM_CXCURSOR: case SM_CYCURSOR: return 32;
    case SM_CXSMICON: case SM_CYSMICON: return 16;
    case SM_CYMENU: return 19;
    case SM_CXMIN: return 112;
    case SM_CYMIN: return 27;
    case SM_CXSIZE: case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK: case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG: case SM_CYDRAG: return 4;
    case SM_CXMENUCHECK: case SM_CYMENUCHECK: return 13;
    case SM_MOUSEWHEELPRESENT: return 1;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_SWAPBUTTON: return 0;
    case SM_CMONITORS: return 1;
  }
  return 0;
}

DWORD GetSysColor(int i) {
  InitColors();
  // Indices outside 0..30 give black (0).
  return (i >= 0 && i < 31) ? g_colors[i] : 0;
}

HBRUSH GetSysColorBrush(int i) {
  InitColors();
  if (i < 0 || i >= 31) return nullptr;
  auto it = g_colorBrushes.find(i);
  if (it != g_colorBrushes.end()) {
    LOGBRUSH lb{};
    // A cached brush is reused only while its colour still matches the current colour. After
    // SetSysColors changes an entry, the old brush is deleted and a new one is made and cached.
    if (GetObject(it->second, sizeof(lb), &lb) && lb.lbColor == g_colors[i]) return it->second;
    DeleteObject(it->second);
  }
  HBRUSH b = CreateSolidBrush(g_colors[i]);
  g_colorBrushes[i] = b;
  return b;
}

BOOL SetSysColors(int n, const INT* which, const COLORREF* colors) {
  InitColors();
  // Out-of-range indices are skipped silently, and n must not exceed the lengths of both arrays.
  for (int k = 0; k < n; ++k)
    if (which[k] >= 0 && which[k] < 31) g_colors[which[k]] = colors[k];
  // WM_SYSCOLORCHANGE goes only to windows without WS_CHILD. Child windows get no message here.
  for (void* x : ui::detail::S().windows.Handles())
    if (ui::detail::Window* w = ui::detail::W(static_cast<HWND>(x)); w && !(w->style & WS_CHILD))
      SendMessage(static_cast<HWND>(x), WM_SYSCOLORCHANGE, 0, 0);
  return TRUE;
}

// Only the work area and the wheel scroll lines are answered. Every other action, or a null pv,
// returns FALSE.
BOOL SystemParametersInfo(UINT action, UINT, PVOID pv, UINT) {
  if (action == SPI_GETWORKAREA && pv) {
    *static_cast<RECT*>(pv) = RECT{0, 0, 1280, 984};
    return TRUE;
  }
  if (action == SPI_GETWHEELSCROLLLINES && pv) {
    *static_cast<UINT*>(pv) = 3;
    return TRUE;
  }
  return FALSE;
}

void InitCommonControls() { ui::detail::RegisterBuiltinClasses(); }

namespace ui {
// Takes a snapshot of the raw bytes of each format without needing an open clipboard. Handles that
// are no longer in the global table are skipped.
std::map<UINT, std::string> ClipboardContents() {
  std::map<UINT, std::string> out;
  for (const auto& kv : Clip().data)
    if (const GlobalBlock* b = Globals().Get(kv.second)) out[kv.first].assign(b->bytes.begin(), b->bytes.end());
  return out;
}
// Replaces the whole clipboard without opening it. The old blocks are freed, each format gets a
// fresh copy, and the owner is cleared. The emptied flag is untouched, so this alone triggers no
// push to the desktop.
void SetClipboardContents(const std::map<UINT, std::string>& formats) {
  Clipboard& c = Clip();
  for (auto& kv : c.data) GlobalFree(kv.second);
  c.data.clear();
  for (const auto& kv : formats) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, kv.second.size());
    // An empty format gets a zero-byte block and no copy. The unlock after the lock leaves the
    // lock count at 0.
    if (!kv.second.empty()) std::memcpy(GlobalLock(h), kv.second.data(), kv.second.size());
    GlobalUnlock(h);
    c.data[kv.first] = h;
  }
  c.owner = nullptr;
}
}  // namespace ui

namespace ui::detail {
void ResetSysColors() {
  // Clearing the flag forces InitColors to reload the defaults and discard any SetSysColors
  // changes.
  g_colorsInit = false;
  InitColors();
}
// Empties and closes the clipboard; registered format names are kept.
void ResetClipboard() {
  Clipboard& c = Clip();
  for (auto& kv : c.data) GlobalFree(kv.second);
  c.data.clear();
  c.open = false;
  c.owner = nullptr;
}
}  // namespace ui::detail

HGLOBAL GlobalAlloc(UINT flags, SIZE_T n) {
  auto b = std::make_unique<GlobalBlock>();
  b->bytes.assign(n, 0);
  (void)flags;
  return Globals().Add(std::move(b));
}
LPVOID GlobalLock(HGLOBAL h) {
  GlobalBlock* b = Globals().Get(h);
  if (!b) return nullptr;
  ++b->locks;
  // Each lock adds one to the count. A zero-byte block still yields a non-null pointer, into the
  // block record itself.
  return b->bytes.empty() ? static_cast<void*>(&b->locks) : b->bytes.data();
}
BOOL GlobalUnlock(HGLOBAL h) {
  GlobalBlock* b = Globals().Get(h);
  if (!b || b->locks == 0) return FALSE;
  // Returns TRUE while the block is still locked after the decrement, and FALSE when the count
  // reaches 0 or the block was not locked.
  return --b->locks > 0;
}
SIZE_T GlobalSize(HGLOBAL h) {
  GlobalBlock* b = Globals().Get(h);
  return b ? b->bytes.size() : 0;
}
HGLOBAL GlobalFree(HGLOBAL h) {
  if (!h) return nullptr;
  // Returns null when the block was freed, and hands back an unknown handle unchanged.
  return Globals().Remove(h) ? nullptr : h;
}

// Another program's clipboard comes in when the clipboard is opened or asked about; what the layer's programs
// put there goes out when the clipboard is closed.
static void PullDesktopClipboard() {
  // The desktop's clipboard is pulled only while the clipboard is closed, so an open session's
  // contents are not replaced under it.
  if (ui::Desktop* d = ui::detail::S().desktop; d && !Clip().open) d->ClipboardPull();
}
BOOL OpenClipboard(HWND owner) {
  PullDesktopClipboard();
  Clipboard& c = Clip();
  if (c.open) return FALSE;
  c.open = true;
  c.owner = owner;
  // Until EmptyClipboard is called, the contents still belong to the previous owner, and closing
  // pushes nothing.
  c.emptied = false;
  return TRUE;
}
BOOL CloseClipboard() {
  Clipboard& c = Clip();
  if (!c.open) return FALSE;
  c.open = false;
  // Contents go out to the desktop only if this session emptied the clipboard, meaning it wrote
  // its own data.
  if (ui::Desktop* d = ui::detail::S().desktop; d && c.emptied) d->ClipboardPush(ui::ClipboardContents());
  return TRUE;
}
BOOL EmptyClipboard() {
  Clipboard& c = Clip();
  if (!c.open) return FALSE;
  for (auto& kv : c.data) GlobalFree(kv.second);
  c.data.clear();
  c.emptied = true;
  return TRUE;
}
HANDLE SetClipboardData(UINT fmt, HANDLE mem) {
  Clipboard& c = Clip();
  // The clipboard must be open and mem must be a live block. Replacing a format frees the old
  // handle unless it is the same one, and from then on the clipboard owns mem.
  if (!c.open || !Globals().Get(mem)) return nullptr;
  auto it = c.data.find(fmt);
  if (it != c.data.end() && it->second != mem) GlobalFree(it->second);
  c.data[fmt] = mem;
  return mem;
}
HANDLE GetClipboardData(UINT fmt) {
  Clipboard& c = Clip();
  if (!c.open) return nullptr;
  auto it = c.data.find(fmt);
  // The handle stays owned by the clipboard, and it works only while the clipboard is open.
  return it == c.data.end() ? nullptr : it->second;
}
BOOL IsClipboardFormatAvailable(UINT fmt) {
  PullDesktopClipboard();
  return Clip().data.count(fmt) ? TRUE : FALSE;
}
UINT RegisterClipboardFormat(LPCSTR name) {
  if (!name || !*name) return 0;
  Clipboard& c = Clip();
  std::string key = ui::detail::UpperName(name);
  auto it = c.names.find(key);
  if (it != c.names.end()) return it->second;
  // Names match case-insensitively through UpperName. Ids count up from 0xC000 in order of
  // registration, so the first name gets 0xC000 and the second 0xC001. Registering a name again
  // returns its existing id, and an empty or null name returns 0.
  UINT id = 0xC000 + static_cast<UINT>(c.names.size());
  c.names[key] = id;
  return id;
}
int GetClipboardFormatName(UINT fmt, LPSTR buf, int n) {
  for (auto& kv : Clip().names)
    if (kv.second == fmt && buf && n > 0) {
      // The upper-cased form is copied, truncated to n - 1 characters plus a terminator, and the
      // number of characters copied is returned. An unknown id, a null buffer or a non-positive n
      // gives 0.
      int len = static_cast<int>(std::min<size_t>(kv.first.size(), static_cast<size_t>(n - 1)));
      std::memcpy(buf, kv.first.data(), static_cast<size_t>(len));
      buf[len] = 0;
      return len;
    }
  return 0;
}
UINT EnumClipboardFormats(UINT fmt) {
  Clipboard& c = Clip();
  // Formats come back in ascending order: pass 0 for the first and the previous result for the
  // next, and 0 marks the end. No open clipboard is needed.
  auto it = c.data.upper_bound(fmt);
  return it == c.data.end() ? 0 : it->first;
}
int CountClipboardFormats() { return static_cast<int>(Clip().data.size()); }
HWND GetClipboardOwner() { return Clip().owner; }
