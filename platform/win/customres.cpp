// The custom resource table behind FindResource.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/win/errhandlingapi.h"
#include "platform/win/libloaderapi.h"
#include "platform/win/winplat_resources.h"

namespace {

// Entries are never freed, so a handle stays valid after its resource was replaced or cleared.
struct Entry {
  std::string bytes;
};

// A name or a type: an id, or an upper-cased text.
using Key = std::pair<int, std::string>;

struct Table {
  std::mutex mutex;
  std::map<std::pair<Key, Key>, Entry*> live;
  std::vector<std::unique_ptr<Entry>> all;
  std::set<const Entry*> known;
};

// Every entry point comes here first: a pending source fills the table before it is read, written or cleared.
Table& TheTable() {
  winplat::LoadPendingResources();
  static Table* t = new Table;
  return *t;
}

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

Key MakeKey(int id, const std::string& text) { return text.empty() ? Key{id, {}} : Key{0, Upper(text)}; }

// MAKEINTRESOURCE values, "#123" and texts.
bool KeyOf(LPCSTR p, Key& out) {
  const auto v = reinterpret_cast<std::uintptr_t>(p);
  if ((v >> 16) == 0) {
    out = {static_cast<int>(v), {}};
    return v != 0;
  }
  std::string s(p);
  if (s.size() > 1 && s[0] == '#' && s.find_first_not_of("0123456789", 1) == std::string::npos && s.size() < 7) {
    out = {std::stoi(s.substr(1)), {}};
    return true;
  }
  out = {0, Upper(s)};
  return !s.empty();
}

const Entry* Known(const void* h) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.known.find(static_cast<const Entry*>(h));
  return it == t.known.end() ? nullptr : *it;
}

}  // namespace

namespace winplat {

void RegisterCustomResource(int id, const std::string& name, int typeId, const std::string& type,
                            const std::string& bytes) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.all.push_back(std::make_unique<Entry>(Entry{bytes}));
  t.known.insert(t.all.back().get());
  t.live[{MakeKey(id, name), MakeKey(typeId, type)}] = t.all.back().get();
}

void ClearCustomResources() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.live.clear();
}

}  // namespace winplat

HRSRC FindResource(HMODULE, LPCSTR lpName, LPCSTR lpType) {
  Key name, type;
  if (!KeyOf(lpName, name) || !KeyOf(lpType, type)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.live.find({name, type});
  if (it == t.live.end()) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<HRSRC>(it->second);
}

HGLOBAL LoadResource(HMODULE, HRSRC hResInfo) {
  if (!Known(hResInfo)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  return reinterpret_cast<HGLOBAL>(hResInfo);
}

DWORD SizeofResource(HMODULE, HRSRC hResInfo) {
  const Entry* e = Known(hResInfo);
  if (!e) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  return static_cast<DWORD>(e->bytes.size());
}

LPVOID LockResource(HGLOBAL hResData) {
  const Entry* e = Known(hResData);
  return e ? const_cast<char*>(e->bytes.data()) : nullptr;
}

BOOL FreeResource(HGLOBAL) { return FALSE; }
