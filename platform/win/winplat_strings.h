// The string table behind LoadString, filled by the resources layer.
#pragma once

#include <cstddef>

#include "platform/win/windef.h"

namespace winplat {

struct StringResource {
  UINT id;
  const char* text;  // code page 1252
};

void RegisterStringResource(UINT id, const char* text);                // copies; replaces an existing id
void RegisterStringTable(const StringResource* table, size_t count);   // copies every entry
void ClearStringResources();

}  // namespace winplat
