// The hash of the formula engine's name tables (variables, functions). Names are short, so the hash is a
// simple inline one (FNV-1a). A name looked up in several tables is hashed once (FormulaName); the tables
// look names up by std::string_view without building a std::string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The hash of a name is kFormulaNameHashStart stepped over its characters in order.
inline constexpr uint64_t kFormulaNameHashStart = 14695981039346656037ull;
inline uint64_t FormulaNameHashStep(uint64_t h, unsigned char c) noexcept { return (h ^ c) * 1099511628211ull; }

inline size_t HashFormulaName(std::string_view name) noexcept {
  uint64_t h = kFormulaNameHashStart;
  for (unsigned char c : name) h = FormulaNameHashStep(h, c);
  return static_cast<size_t>(h);
}

// A name with its hash.
struct FormulaName {
  explicit FormulaName(std::string_view name) noexcept : text(name), hash(HashFormulaName(name)) {}
  // A name whose hash its reader made on the way.
  FormulaName(std::string_view name, size_t nameHash) noexcept : text(name), hash(nameHash) {}
  std::string_view text;
  size_t hash;
};

struct FormulaNameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const noexcept { return HashFormulaName(s); }
  size_t operator()(const FormulaName& n) const noexcept { return n.hash; }
};

// Equal names; inline, as the names are short.
inline bool SameFormulaName(std::string_view a, std::string_view b) noexcept {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

struct FormulaNameEqual {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept { return SameFormulaName(a, b); }
  bool operator()(const FormulaName& a, std::string_view b) const noexcept { return SameFormulaName(a.text, b); }
  bool operator()(std::string_view a, const FormulaName& b) const noexcept { return SameFormulaName(a, b.text); }
};
