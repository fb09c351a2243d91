// The index of the formula engine's name tables (scope variables, scope layers, functions): it finds a name's
// position in the caller's array of entries. Open addressing with linear probing over a power-of-two table
// that is at most three quarters full; a slot holds the high half of the name's hash and the position, so a
// look-up is a multiply, a shift and mostly one slot, and it compares a name only when the halves agree.
// Entries are added at the end of the caller's array and never removed one by one: Clear forgets them all,
// Rebuild enters the array again after the caller has compacted it.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>
#include <vector>

#include "platform/win/winplat_memory.h"

class CFormulaNameIndex {
 public:
  static constexpr size_t npos = static_cast<size_t>(-1);

  // The position p of the entry for which same(p) holds among those whose hash shares the high half, or npos.
  template <class Same>
  size_t Find(size_t hash, Same same) const {
    if (m_slots.empty()) return npos;
    const size_t mask = m_slots.size() - 1;
    const uint32_t tag = Tag(hash);
    for (size_t i = SlotOf(hash);; i = (i + 1) & mask) {
      const Slot slot = m_slots[i];
      if (slot.position == 0) return npos;
      if (slot.tag == tag && same(size_t{slot.position} - 1)) return slot.position - 1;
    }
  }

  // Enters the entry at position, which follows every entry entered so far; hashAt(p) gives the hash of
  // entry p when the table grows.
  template <class HashAt>
  void Add(size_t hash, size_t position, HashAt hashAt) {
    if ((position + 1) * 4 > m_slots.size() * 3) Rebuild(position, hashAt);
    Place(hash, position);
  }

  // Enters the entries 0 .. count-1 afresh, in a table at most half full.
  template <class HashAt>
  void Rebuild(size_t count, HashAt hashAt) {
    const size_t slots = std::max<size_t>(kMinSlots, std::bit_ceil(count * 2 + 2));
    // A table of fresh memory: zero already, and a large one is written all over in the order of the hashes.
    Slots fresh;
    fresh.resize(slots);
    winplat::AdviseLargeBuffer(fresh.data(), slots * sizeof(Slot));
    m_slots.swap(fresh);
    m_shift = 64 - std::countr_zero(slots);
    for (size_t position = 0; position < count; ++position) Place(hashAt(position), position);
  }

  // Forgets every entry; the table keeps its size.
  void Clear() { std::fill(m_slots.begin(), m_slots.end(), Slot{0, 0}); }

 private:
  struct Slot {
    uint32_t tag;       // high half of the name's hash
    uint32_t position;  // in the caller's array, plus one; 0: free
  };
  // Memory zeroed by calloc; an element made without a value is left as it came.
  template <class T>
  struct ZeroedAllocator {
    using value_type = T;
    ZeroedAllocator() = default;
    template <class U>
    ZeroedAllocator(const ZeroedAllocator<U>&) noexcept {}
    T* allocate(size_t n) {
      if (void* p = std::calloc(n, sizeof(T))) return static_cast<T*>(p);
      throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) noexcept { std::free(p); }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
      if constexpr (sizeof...(Args) > 0) ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    bool operator==(const ZeroedAllocator&) const noexcept { return true; }
  };
  using Slots = std::vector<Slot, ZeroedAllocator<Slot>>;
  static constexpr size_t kMinSlots = 16;

  static uint32_t Tag(size_t hash) { return static_cast<uint32_t>(static_cast<uint64_t>(hash) >> 32); }
  size_t SlotOf(size_t hash) const { return static_cast<size_t>((hash * 0x9E3779B97F4A7C15ull) >> m_shift); }
  void Place(size_t hash, size_t position) {
    const size_t mask = m_slots.size() - 1;
    size_t i = SlotOf(hash);
    while (m_slots[i].position != 0) i = (i + 1) & mask;
    m_slots[i] = Slot{Tag(hash), static_cast<uint32_t>(position + 1)};
  }

  Slots m_slots;
  int m_shift = 64;  // 64 - log2(m_slots.size())
};
