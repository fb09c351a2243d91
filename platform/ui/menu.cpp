// Menus with scripted choices, accelerator tables, and the resource tables of menus, accelerators,
// toolbars and images.
#include <algorithm>
#include <cstring>

#include "platform/ui/detail/gdi.h"
#include "platform/win/codepage.h"
#include "platform/win/winplat_resources.h"
#include "platform/win/winplat_strings.h"

namespace ui::detail {

// One entry of a menu. A popup entry keeps its submenu handle in sub and leaves id at 0, and any
// other entry keeps its command in id. MakeItem leaves text empty for separators, bitmap items and
// owner-draw items.
struct MenuItem {
  std::string text;
  UINT id = 0;
  UINT flags = 0;
  // A non-null sub is what marks an entry as a popup. Find, GetMenuItemID, GetMenuState and
  // DescribeMenu test this field rather than the MF_POPUP bit.
  HMENU sub = nullptr;
  // Written only through SetMenuItemInfo with MIIM_DATA and read back by GetMenuItemInfo. MakeItem
  // resets it to 0.
  ULONG_PTR data = 0;
};
struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};
struct Accel {
  std::vector<ACCEL> entries;
};

// The table is created on first use and never freed, so it is not destroyed with other static
// objects at exit.
static HandleTable<Menu>& Menus() {
  static auto* t = new HandleTable<Menu>(kMenuHandle);
  return *t;
}
static HandleTable<Accel>& Accels() {
  static auto* t = new HandleTable<Accel>(kAccelHandle);
  return *t;
}

// Drops every menu handle, top-level menus and submenus alike, straight from the table, so no
// recursion through DestroyMenu is needed.
void ResetMenus() {
  for (void* h : Menus().Handles()) Menus().Remove(h);
}

// The item of a command (searched through submenus) or at a position.
static MenuItem* Find(HMENU h, UINT pos, UINT flags, Menu** owner = nullptr, size_t* index = nullptr) {
  Menu* m = Menus().Get(h);
  if (!m) return nullptr;
  // By position only h itself is indexed, and a position at or past the end gives null.
  if (flags & MF_BYPOSITION) {
    if (pos >= m->items.size()) return nullptr;
    if (owner) *owner = m;
    if (index) *index = pos;
    return &m->items[pos];
  }
  // By command the walk is depth-first in item order. The first item that is neither a popup nor a
  // separator and whose id equals pos wins, and owner and index then name the menu that really
  // holds it. Example: if item 2 of a bar is a popup holding command 105 at index 0, Find(bar,
  // 105, MF_BYCOMMAND) returns that entry with owner set to the popup and index 0. Popup entries
  // themselves are never matched by command.
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& it = m->items[i];
    if (!it.sub && !(it.flags & MF_SEPARATOR) && it.id == pos) {
      if (owner) *owner = m;
      if (index) *index = i;
      return &it;
    }
    // The submenu is searched with the same flags, so a by-command search stays by-command at
    // every level. A submenu handle that is no longer in the table gives null, and the loop goes
    // on.
    if (it.sub)
      if (MenuItem* f = Find(it.sub, pos, flags, owner, index)) return f;
  }
  return nullptr;
}

}  // namespace ui::detail

using namespace ui::detail;

HMENU CreateMenu() { return static_cast<HMENU>(Menus().Add(std::make_unique<Menu>())); }
HMENU CreatePopupMenu() {
  auto m = std::make_unique<Menu>();
  m->popup = true;
  return static_cast<HMENU>(Menus().Add(std::move(m)));
}
BOOL DestroyMenu(HMENU h) {
  Menu* m = Menus().Get(h);
  if (!m) {
    SetError(ERROR_INVALID_MENU_HANDLE, "DestroyMenu: unknown menu");
    return FALSE;
  }
  // Submenu handles are copied out first so that nothing of m is read after Remove. Each submenu
  // is then destroyed recursively, and one that is already gone only fails on its own.
  std::vector<HMENU> subs;
  for (auto& it : m->items)
    if (it.sub) subs.push_back(it.sub);
  Menus().Remove(h);
  for (HMENU s : subs) DestroyMenu(s);
  return TRUE;
}
BOOL IsMenu(HMENU h) { return Menus().Get(h) ? TRUE : FALSE; }

static MenuItem MakeItem(UINT flags, UINT_PTR id, LPCSTR text) {
  MenuItem it;
  // Only these state and type bits are kept, so MF_BYPOSITION, MF_BITMAP, MF_OWNERDRAW and the
  // like never reach GetMenuState.
  it.flags = flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_DEFAULT | MF_MENUBREAK | MF_MENUBARBREAK);
  // With MF_POPUP the id argument carries the submenu handle, as in the Win32 calls, and id stays
  // 0.
  if (flags & MF_POPUP)
    it.sub = reinterpret_cast<HMENU>(id);
  else
    it.id = static_cast<UINT>(id);
  // A null text also leaves the entry's text empty.
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text) it.text = text;
  return it;
}

BOOL InsertMenu(HMENU h, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
  Menu* m = Menus().Get(h);
  // A popup whose submenu handle is unknown is refused too, so sub names a live menu at the moment
  // of insertion.
  if (!m || ((flags & MF_POPUP) && !Menus().Get(reinterpret_cast<HMENU>(id)))) {
    SetError(ERROR_INVALID_MENU_HANDLE, "InsertMenu: unknown menu");
    return FALSE;
  }
  MenuItem it = MakeItem(flags, id, text);
  // A position of -1 appends to h whichever of MF_BYPOSITION or MF_BYCOMMAND is given.
  if (pos == static_cast<UINT>(-1)) {
    m->items.push_back(it);
    return TRUE;
  }
  Menu* owner = m;
  size_t index = m->items.size();
  // By position, an index past the end appends: pos 9 in a 3-item menu inserts at index 3. By
  // command, the new item goes in front of the matching item, inside whichever submenu holds it.
  // An unknown command appends to h.
  if (flags & MF_BYPOSITION) {
    index = std::min<size_t>(pos, m->items.size());
  } else if (!Find(h, pos, MF_BYCOMMAND, &owner, &index)) {
    owner = m;
    index = m->items.size();
  }
  owner->items.insert(owner->items.begin() + static_cast<long>(index), it);
  return TRUE;
}

BOOL AppendMenu(HMENU h, UINT flags, UINT_PTR id, LPCSTR text) {
  // Position -1 always takes InsertMenu's append branch.
  return InsertMenu(h, static_cast<UINT>(-1), flags | MF_BYPOSITION, id, text);
}

BOOL ModifyMenu(HMENU h, UINT pos, UINT flags, UINT_PTR id, LPCSTR text) {
  // The whole entry is rebuilt, so its data goes back to 0. The submenu of an entry that was a
  // popup is left alive and unlinked.
  MenuItem* it = Find(h, pos, flags);
  if (!it) return FALSE;
  *it = MakeItem(flags, id, text);
  return TRUE;
}

// Shared by DeleteMenu and RemoveMenu. Both erase the item from the menu that holds it, which by
// command may be a submenu. Only DeleteMenu destroys a popup's submenu, so after RemoveMenu that
// submenu stays with the caller.
static BOOL Drop(HMENU h, UINT pos, UINT flags, bool destroy) {
  Menu* owner = nullptr;
  size_t index = 0;
  MenuItem* it = Find(h, pos, flags, &owner, &index);
  if (!it) return FALSE;
  // The handle is copied before erase, because erase invalidates it.
  HMENU sub = it->sub;
  owner->items.erase(owner->items.begin() + static_cast<long>(index));
  if (destroy && sub) DestroyMenu(sub);
  return TRUE;
}
BOOL DeleteMenu(HMENU h, UINT pos, UINT flags) { return Drop(h, pos, flags, true); }
BOOL RemoveMenu(HMENU h, UINT pos, UINT flags) { return Drop(h, pos, flags, false); }

int GetMenuItemCount(HMENU h) {
  Menu* m = Menus().Get(h);
  return m ? static_cast<int>(m->items.size()) : -1;
}
UINT GetMenuItemID(HMENU h, int pos) {
  Menu* m = Menus().Get(h);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return static_cast<UINT>(-1);
  const MenuItem& it = m->items[static_cast<size_t>(pos)];
  // A popup entry reports -1 because its id field is not used.
  return it.sub ? static_cast<UINT>(-1) : it.id;
}
HMENU GetSubMenu(HMENU h, int pos) {
  Menu* m = Menus().Get(h);
  if (!m || pos < 0 || static_cast<size_t>(pos) >= m->items.size()) return nullptr;
  return m->items[static_cast<size_t>(pos)].sub;
}
UINT GetMenuState(HMENU h, UINT id, UINT flags) {
  MenuItem* it = Find(h, id, flags);
  if (!it) return static_cast<UINT>(-1);
  // The popup bit is rebuilt from sub. For a popup, the item count of its submenu is shifted into
  // the high bits: 3 items give 0x300 | MF_POPUP.
  UINT st = it->flags & ~MF_POPUP;
  if (it->sub) st |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(it->sub)) << 8);
  return st;
}
int GetMenuString(HMENU h, UINT id, LPSTR buf, int n, UINT flags) {
  MenuItem* it = Find(h, id, flags);
  if (!it) return 0;
  // With a buffer, at most n-1 characters plus a terminator are copied, and the count copied is
  // returned: "Open" with n = 3 gives "Op" and returns 2. Without a buffer the full length is
  // returned.
  if (buf && n > 0) {
    size_t k = std::min(it->text.size(), static_cast<size_t>(n - 1));
    memcpy(buf, it->text.data(), k);
    buf[k] = 0;
    return static_cast<int>(k);
  }
  return static_cast<int>(it->text.size());
}
DWORD CheckMenuItem(HMENU h, UINT id, UINT check) {
  // check both chooses the lookup (MF_BYPOSITION or by command) and carries the new state. The
  // previous MF_CHECKED bit is returned, or -1 when no item matches.
  MenuItem* it = Find(h, id, check);
  if (!it) return static_cast<DWORD>(-1);
  DWORD old = it->flags & MF_CHECKED;
  it->flags = (it->flags & ~MF_CHECKED) | (check & MF_CHECKED);
  return old;
}
BOOL EnableMenuItem(HMENU h, UINT id, UINT enable) {
  // As in CheckMenuItem, enable selects the lookup and carries the new grayed and disabled bits,
  // and the old bits are returned.
  MenuItem* it = Find(h, id, enable);
  if (!it) return -1;
  BOOL old = static_cast<BOOL>(it->flags & (MF_GRAYED | MF_DISABLED));
  it->flags = (it->flags & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  return old;
}
BOOL CheckMenuRadioItem(HMENU h, UINT first, UINT last, UINT check, UINT flags) {
  // Each id from first to last inclusive is looked up on its own, and ids with no item are skipped
  // silently. Only check gets MF_CHECKED, and all the others are cleared.
  for (UINT i = first; i <= last; ++i) CheckMenuItem(h, i, flags | (i == check ? MF_CHECKED : MF_UNCHECKED));
  return TRUE;
}
BOOL GetMenuItemInfo(HMENU h, UINT item, BOOL byPos, LPMENUITEMINFO mii) {
  MenuItem* it = Find(h, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it || !mii) return FALSE;
  // Only the separator bit is reported as the type, and only the checked, grayed, disabled and
  // default bits are reported as the state.
  if (mii->fMask & (MIIM_TYPE | MIIM_FTYPE)) mii->fType = it->flags & MF_SEPARATOR;
  if (mii->fMask & MIIM_STATE) mii->fState = it->flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_DEFAULT);
  if (mii->fMask & MIIM_ID) mii->wID = it->id;
  if (mii->fMask & MIIM_SUBMENU) mii->hSubMenu = it->sub;
  if (mii->fMask & MIIM_DATA) mii->dwItemData = it->data;
  // The text is truncated as in GetMenuString. cch is then set to the full text length whether or
  // not the text was asked for or cut short.
  if ((mii->fMask & (MIIM_STRING | MIIM_TYPE)) && mii->dwTypeData && mii->cch > 0) {
    size_t k = std::min(it->text.size(), static_cast<size_t>(mii->cch - 1));
    memcpy(mii->dwTypeData, it->text.data(), k);
    mii->dwTypeData[k] = 0;
  }
  mii->cch = static_cast<UINT>(it->text.size());
  return TRUE;
}
BOOL SetMenuItemInfo(HMENU h, UINT item, BOOL byPos, LPCMENUITEMINFO mii) {
  MenuItem* it = Find(h, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND);
  if (!it || !mii) return FALSE;
  // Only the fields selected by fMask change. A submenu handle given with MIIM_SUBMENU is stored
  // as it is.
  if (mii->fMask & (MIIM_TYPE | MIIM_FTYPE)) it->flags = (it->flags & ~MF_SEPARATOR) | (mii->fType & MF_SEPARATOR);
  if (mii->fMask & MIIM_STATE)
    it->flags = (it->flags & ~(MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_DEFAULT)) | (mii->fState & (MF_CHECKED | MF_GRAYED | MF_DISABLED | MF_DEFAULT));
  if (mii->fMask & MIIM_ID) it->id = mii->wID;
  if (mii->fMask & MIIM_SUBMENU) it->sub = mii->hSubMenu;
  if (mii->fMask & MIIM_DATA) it->data = mii->dwItemData;
  // The text is read up to its terminator and cch is not consulted, so dwTypeData must be
  // null-terminated.
  if ((mii->fMask & (MIIM_STRING | MIIM_TYPE)) && mii->dwTypeData) it->text = mii->dwTypeData;
  return TRUE;
}
BOOL SetMenuDefaultItem(HMENU h, UINT item, UINT byPos) {
  Menu* m = Menus().Get(h);
  if (!m) return FALSE;
  // The default bit is cleared only on the direct items of h. The found item, which by command may
  // sit in a submenu, then gets it. TRUE is returned even when no item matches.
  for (auto& it : m->items) it.flags &= ~MF_DEFAULT;
  if (MenuItem* it = Find(h, item, byPos ? MF_BYPOSITION : MF_BYCOMMAND)) it->flags |= MF_DEFAULT;
  return TRUE;
}

// Children are built first, so each submenu handle already exists when AppendMenu checks it. The
// top level is a bar menu unless popup is set. An item with children or MF_POPUP becomes a popup
// even when its children list is empty.
static HMENU BuildMenu(const std::vector<ui::MenuTemplateItem>& items, bool popup) {
  HMENU m = popup ? CreatePopupMenu() : CreateMenu();
  for (const auto& it : items) {
    if (!it.children.empty() || (it.flags & MF_POPUP))
      AppendMenu(m, (it.flags & ~MF_POPUP) | MF_POPUP, reinterpret_cast<UINT_PTR>(BuildMenu(it.children, true)), it.text.c_str());
    else
      AppendMenu(m, it.flags, it.id, it.text.c_str());
  }
  return m;
}

HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  // Only integer resource ids are looked up. A named resource gives null without setting an error.
  if (!IS_INTRESOURCE(name)) return nullptr;
  const int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  // Replace keeps template ids unique, so at most one template can match.
  for (const auto& t : TemplateTable<ui::MenuTemplate>())
    if (t.id == id) return BuildMenu(t.items, false);
  SetError(ERROR_RESOURCE_NAME_NOT_FOUND, "LoadMenu: no menu " + std::to_string(id));
  return nullptr;
}
HMENU GetMenu(HWND h) {
  Window* w = W(h);
  // Child windows have no menu, so GetMenu gives null for them and SetMenu refuses them.
  return w && !(w->style & WS_CHILD) ? w->menu : nullptr;
}
BOOL SetMenu(HWND h, HMENU m) {
  Window* w = W(h);
  if (!w || (w->style & WS_CHILD)) return FALSE;
  w->menu = m;
  return TRUE;
}
// Only checks the window; nothing is redrawn here.
BOOL DrawMenuBar(HWND h) { return W(h) ? TRUE : FALSE; }
HMENU GetSystemMenu(HWND, BOOL) { return nullptr; }

namespace ui {

// Builds a plain snapshot of the menu tree, walking submenus recursively.
std::vector<MenuItemView> DescribeMenu(HMENU h) {
  std::vector<MenuItemView> out;
  Menu* m = Menus().Get(h);
  if (!m) return out;
  for (const auto& it : m->items) {
    MenuItemView v;
    v.text = it.text;
    v.id = it.id;
    // MF_POPUP is added wherever sub is set, so a submenu attached through SetMenuItemInfo also
    // reads as a popup.
    v.flags = it.flags | (it.sub ? MF_POPUP : 0);
    if (it.sub) v.children = DescribeMenu(it.sub);
    out.push_back(std::move(v));
  }
  return out;
}

// Scripted choices form a FIFO queue, and TrackPopupMenu takes one per call. An empty path string
// marks a choice made by command.
void PushMenuChoice(UINT command) { S().menuChoices.push_back({command, std::string()}); }
// An empty path is stored as a one-character marker, so it is not taken for a by-command choice.
// TrackPopupMenu consumes it and chooses nothing.
void PushMenuChoiceByPath(const std::string& path) { S().menuChoices.push_back({0, path.empty() ? std::string("\x01") : path}); }
void ClearMenuChoices() { S().menuChoices.clear(); }
// Both values come from the most recent TrackPopupMenu call.
std::vector<MenuItemView> LastTrackedMenu() { return S().lastMenu; }
POINT LastTrackedMenuPoint() { return S().lastMenuPoint; }

// Walks a backslash-separated path one level at a time, matching each segment against an item's
// text either as written or with its accelerator ampersands removed. Both "&File\Save &As" and
// "File\Save As" reach the same item.
static bool ByPath(const std::vector<MenuItemView>& items, const std::string& path, UINT& id) {
  size_t sep = path.find('\\');
  std::string head = path.substr(0, sep);
  for (const auto& it : items) {
    std::string plain;
    for (size_t i = 0; i < it.text.size(); ++i)
      if (it.text[i] != '&' || (i + 1 < it.text.size() && it.text[i + 1] == '&' && (++i, true))) plain.push_back(it.text[i]);
    if (plain != head && it.text != head) continue;
    if (sep == std::string::npos) {
      // If the first item matching the last segment is a popup, separator, grayed or disabled
      // item, the whole path fails, even when a later sibling with the same text would do.
      if (it.flags & (MF_POPUP | MF_SEPARATOR | MF_GRAYED | MF_DISABLED)) return false;
      id = it.id;
      return true;
    }
    // Only the first item whose text matches is followed, and later items with the same text are
    // never tried.
    return ByPath(it.children, path.substr(sep + 1), id);
  }
  return false;
}

static bool Contains(const std::vector<MenuItemView>& items, UINT id) {
  for (const auto& it : items) {
    // The first non-popup item with the id decides the result: a grayed or disabled match returns
    // false even if an enabled one with the same id comes later.
    if (!(it.flags & (MF_POPUP | MF_SEPARATOR)) && it.id == id) return !(it.flags & (MF_GRAYED | MF_DISABLED));
    if (Contains(it.children, id)) return true;
  }
  return false;
}

}  // namespace ui

BOOL TrackPopupMenu(HMENU h, UINT flags, int x, int y, int, HWND hwnd, const RECT*) {
  State& s = S();
  if (!Menus().Get(h)) {
    SetError(ERROR_INVALID_MENU_HANDLE, "TrackPopupMenu: unknown menu");
    return FALSE;
  }
  // The owner gets WM_INITMENUPOPUP before the snapshot is taken, so changes it makes to the menu
  // are what the choice is matched against.
  if (hwnd && W(hwnd) && !(flags & TPM_NONOTIFY)) {
    SendMessage(hwnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(h), 0);
  }
  // The handler may have destroyed the menu.
  if (!Menus().Get(h)) return FALSE;
  s.lastMenu = ui::DescribeMenu(h);
  s.lastMenuPoint = POINT{x, y};
  UINT chosen = 0;
  // A desktop chooses interactively only when no scripted choice is waiting, so scripted choices
  // take precedence. With neither, chosen stays 0.
  if (s.desktop && s.menuChoices.empty()) {
    chosen = s.desktop->TrackMenu(h, x, y, hwnd);
  } else if (!s.menuChoices.empty()) {
    auto c = s.menuChoices.front();
    s.menuChoices.pop_front();
    // A by-command choice counts only if an enabled item with that id exists in the snapshot. A
    // path choice goes through ByPath. The empty-path marker chooses nothing. In every case the
    // scripted choice is consumed.
    if (c.second.empty()) {
      if (ui::Contains(s.lastMenu, c.first)) chosen = c.first;
    } else if (c.second != "\x01") {
      ui::ByPath(s.lastMenu, c.second, chosen);
    }
  }
  // With TPM_RETURNCMD the command is returned and nothing is posted, and 0 means no choice.
  // Otherwise WM_COMMAND is posted rather than sent, so the owner receives it on the next pump.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  if (chosen && hwnd && W(hwnd)) PostMessage(hwnd, WM_COMMAND, chosen, 0);
  return TRUE;
}

BOOL TrackPopupMenuEx(HMENU h, UINT flags, int x, int y, HWND hwnd, void*) {
  // The extra parameters are dropped.
  return TrackPopupMenu(h, flags, x, y, 0, hwnd, nullptr);
}

// ---- Accelerators ----

HACCEL CreateAcceleratorTable(LPACCEL a, int n) {
  if (!a || n <= 0) return nullptr;
  auto t = std::make_unique<Accel>();
  // The entries are copied, so the caller's array need not outlive the table.
  t->entries.assign(a, a + n);
  return Accels().Add(std::move(t));
}
HACCEL LoadAccelerators(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  for (auto& t : TemplateTable<ui::AccelTemplate>())
    if (t.id == id && !t.entries.empty()) return CreateAcceleratorTable(t.entries.data(), static_cast<int>(t.entries.size()));
  return nullptr;
}
BOOL DestroyAcceleratorTable(HACCEL h) { return Accels().Remove(h) ? TRUE : FALSE; }
int CopyAcceleratorTable(HACCEL h, LPACCEL out, int n) {
  Accel* a = Accels().Get(h);
  if (!a) return 0;
  // With no output array, the entry count is returned so the caller can size one.
  if (!out) return static_cast<int>(a->entries.size());
  int k = std::min(n, static_cast<int>(a->entries.size()));
  std::copy(a->entries.begin(), a->entries.begin() + k, out);
  return k;
}
// A desktop posts the character of a key press right behind its key-down (kDesktopKeyFlag): the key an
// accelerator takes gives no character, as TranslateMessage would make none for it. The key's character is the
// first keyboard message queued behind it, if it is one for the same window.
static void DropCharacterOfKey(const MSG& key) {
  // Keys that did not come from a desktop have no character queued yet, because TranslateMessage
  // makes their characters later.
  if (!(key.lParam & ui::kDesktopKeyFlag)) return;
  std::deque<MSG>& queue = S().queue;
  // Only the first keyboard message in the queue is looked at, and non-keyboard messages in front
  // of it are passed over. The function returns right after that message, which also keeps the
  // erased iterator from being used again.
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (it->message < WM_KEYFIRST || it->message > WM_KEYLAST) continue;
    const bool character = it->message == WM_CHAR || it->message == WM_SYSCHAR || it->message == WM_UNICHAR;
    if (character && it->hwnd == key.hwnd) queue.erase(it);
    return;
  }
}

int TranslateAccelerator(HWND h, HACCEL table, LPMSG m) {
  Accel* a = Accels().Get(table);
  if (!a || !m || !W(h)) return 0;
  const bool keyDown = m->message == WM_KEYDOWN || m->message == WM_SYSKEYDOWN;
  const bool chr = m->message == WM_CHAR || m->message == WM_SYSCHAR;
  if (!keyDown && !chr) return 0;
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0, alt = GetKeyState(VK_MENU) < 0;
  // Entries are tried in table order, and the first match wins.
  for (const ACCEL& e : a->entries) {
    // Virtual-key entries match only key-down messages and need the exact modifier set: an
    // FVIRTKEY | FCONTROL entry for 'S' fails while Shift is also held. Character entries match
    // WM_CHAR or WM_SYSCHAR by code and check only ALT.
    if (e.fVirt & FVIRTKEY) {
      if (!keyDown || e.key != m->wParam) continue;
      if (((e.fVirt & FSHIFT) != 0) != shift || ((e.fVirt & FCONTROL) != 0) != ctrl || ((e.fVirt & FALT) != 0) != alt)
        continue;
    } else {
      if (!chr || e.key != m->wParam) continue;
      if (((e.fVirt & FALT) != 0) != alt) continue;
    }
    if (keyDown) DropCharacterOfKey(*m);
    // The command is sent synchronously with 1 in the high word of wParam as the accelerator
    // source. Returning 1 tells the caller to skip TranslateMessage and DispatchMessage.
    SendMessage(h, WM_COMMAND, MAKEWPARAM(e.cmd, 1), 0);
    return 1;
  }
  return 0;
}

// ---- Resource tables ----

namespace ui {

// Overwrites the entry that has the same id in place, or appends a new one. Ids thus stay unique,
// and re-registering updates a template without changing its place.
template <class T>
static void Replace(std::vector<T>& v, const T& t) {
  for (auto& x : v)
    if (x.id == t.id) {
      x = t;
      return;
    }
  v.push_back(t);
}

void RegisterMenuTemplate(const ui::MenuTemplate& t) { Replace(TemplateTable<ui::MenuTemplate>(), t); }
void RegisterAccelTemplate(const ui::AccelTemplate& t) { Replace(TemplateTable<ui::AccelTemplate>(), t); }
void RegisterToolbarTemplate(const ui::ToolbarTemplate& t) { Replace(TemplateTable<ui::ToolbarTemplate>(), t); }
// The pointer goes into the table's vector, so a later registration that appends can invalidate
// it.
const ui::ToolbarTemplate* FindToolbarTemplate(int id) {
  for (const auto& t : TemplateTable<ui::ToolbarTemplate>())
    if (t.id == id) return &t;
  return nullptr;
}
void RegisterImageTemplate(const ui::ImageTemplate& t) { Replace(TemplateTable<ui::ImageTemplate>(), t); }

// Each category is registered in turn, and templates with an id already present replace the older
// ones.
void RegisterResourceSet(const ui::ResourceSet& set) {
  for (const auto& d : set.dialogs) RegisterDialogTemplate(d);
  for (const auto& s : set.strings) winplat::RegisterStringResource(s.first, s.second.c_str());
  for (const auto& m : set.menus) RegisterMenuTemplate(m);
  for (const auto& a : set.accelerators) RegisterAccelTemplate(a);
  for (const auto& t : set.toolbars) RegisterToolbarTemplate(t);
  for (const auto& i : set.images) RegisterImageTemplate(i);
  for (const auto& c : set.customs) winplat::RegisterCustomResource(c.id, c.name, c.typeId, c.type, c.bytes);
}

}  // namespace ui

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
  if (!IS_INTRESOURCE(name)) return nullptr;
  const int id = static_cast<int>(reinterpret_cast<ULONG_PTR>(name));
  for (const auto& t : TemplateTable<ui::ImageTemplate>()) {
    // Templates without a positive size are skipped, so the lookup ends in the not-found error.
    if (t.id != id || t.width <= 0 || t.height <= 0) continue;
    // The buffer holds width*height pixels. Pixels missing from the template stay 0, and extra
    // ones are ignored.
    std::vector<uint32_t> px(static_cast<size_t>(t.width) * static_cast<size_t>(t.height));
    for (size_t i = 0; i < px.size() && i < t.pixels.size(); ++i) {
      COLORREF c = t.pixels[i];
      // COLORREF keeps red in the low byte, and the bitmap wants opaque 0xAARRGGBB: RGB(255,0,0)
      // becomes 0xFFFF0000. CLR_NONE becomes 0, which is fully transparent.
      px[i] = c == CLR_NONE ? 0u : (0xFF000000u | (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    }
    return CreateBitmap(t.width, t.height, 1, 32, px.data());
  }
  SetError(ERROR_RESOURCE_NAME_NOT_FOUND, "LoadBitmap: no bitmap " + std::to_string(id));
  return nullptr;
}
