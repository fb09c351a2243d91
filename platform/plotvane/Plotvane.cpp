#include "platform/plotvane/Plotvane.h"

#include <charconv>
#include <cstdio>
#include <map>

namespace plotvane {

std::string Call::ToString() const {
  std::string s = name + "(";
  bool first = true;
  for (double n : numbers) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.10g", n);
    s += first ? "" : ",";
    s += buf;
    first = false;
  }
  for (const std::string& t : texts) {
    s += first ? "\"" : ",\"";
    s += t;
    s += "\"";
    first = false;
  }
  return s + ")";
}

double FloatArg(float f) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
  if (ec != std::errc()) return f;
  double d = f;
  std::from_chars(buf, end, d);  // inf and nan read back as themselves
  return d;
}

HMENU CreateContextMenu(const std::vector<MenuItem>& items) {
  HMENU root = ::CreatePopupMenu();
  std::map<std::string, HMENU> submenus;  // path ("A\B") to its menu
  for (const MenuItem& item : items) {
    HMENU menu = root;
    std::string path;
    size_t start = 0;
    for (size_t cut = item.text.find('\\'); cut != std::string::npos; cut = item.text.find('\\', start)) {
      std::string name = item.text.substr(start, cut - start);
      path += (path.empty() ? "" : "\\") + name;
      auto it = submenus.find(path);
      if (it == submenus.end()) {
        HMENU sub = ::CreatePopupMenu();
        ::AppendMenu(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), name.c_str());
        it = submenus.emplace(path, sub).first;
      }
      menu = it->second;
      start = cut + 1;
    }
    if (item.id == kMenuSeparator) {
      ::AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
      continue;
    }
    UINT flags = MF_STRING | (item.enabled ? 0u : static_cast<UINT>(MF_GRAYED)) |
                 (item.checked ? static_cast<UINT>(MF_CHECKED) : 0u);
    ::AppendMenu(menu, flags, static_cast<UINT_PTR>(static_cast<uint32_t>(item.id)),
                 item.text.substr(start).c_str());
  }
  return root;
}

}  // namespace plotvane
