// The string table behind LoadString.
#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "platform/win/errhandlingapi.h"
#include "platform/win/winplat_resources.h"
#include "platform/win/winplat_strings.h"
#include "platform/win/winuser.h"

namespace {

struct Table {
  std::mutex mutex;
  std::map<UINT, std::string> strings;
};

// Every entry point comes here first: a pending source fills the table before it is read, written or cleared.
Table& TheTable() {
  winplat::LoadPendingResources();
  static Table* t = new Table;
  return *t;
}

}  // namespace

namespace winplat {

void RegisterStringResource(UINT id, const char* text) {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.strings[id] = text ? text : "";
}

void RegisterStringTable(const StringResource* table, size_t count) {
  if (!table) return;
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  for (size_t i = 0; i < count; ++i) t.strings[table[i].id] = table[i].text ? table[i].text : "";
}

void ClearStringResources() {
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  t.strings.clear();
}

}  // namespace winplat

int LoadString(HINSTANCE, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Table& t = TheTable();
  std::lock_guard<std::mutex> lock(t.mutex);
  auto it = t.strings.find(uID);
  if (it == t.strings.end()) {
    lpBuffer[0] = '\0';
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return 0;
  }
  size_t n = std::min(it->second.size(), static_cast<size_t>(cchBufferMax - 1));
  std::memcpy(lpBuffer, it->second.data(), n);
  lpBuffer[n] = '\0';
  SetLastError(ERROR_SUCCESS);
  return static_cast<int>(n);
}
