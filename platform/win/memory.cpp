#include <sys/mman.h>

#include <cstdint>

#include "platform/win/winplat_memory.h"

namespace winplat {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kLargeBuffer = 2 * kHugePage;  // smaller buffers gain little

}  // namespace

void AdviseLargeBuffer(void* data, size_t size) {
#ifdef MADV_HUGEPAGE
  if (!data || size < kLargeBuffer) return;
  // Only whole huge pages inside the buffer: the advice must not reach memory of other allocations.
  const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHugePage - 1);
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)size;
#endif
}

void ReserveLarge(std::string& s, size_t size) {
  if (s.capacity() >= size) return;
  s.reserve(size);
  AdviseLargeBuffer(s.data() + s.size(), s.capacity() - s.size());
}

void AssignLarge(std::string& s, std::string_view bytes) {
  // Room that is too small is given up first, so that the old contents are not copied into the new.
  if (s.capacity() < bytes.size()) {
    s = std::string();
    ReserveLarge(s, bytes.size());
  }
  s.assign(bytes);
}

}  // namespace winplat
