// Large buffers. The first write to a page of fresh memory costs a fault; in a virtual machine such faults are
// dear enough that filling a buffer of a hundred megabytes costs more in faults than in copying. A large buffer
// is therefore backed by huge pages where the system offers them on request (Linux: transparent huge pages in
// "madvise" mode), one fault for every two megabytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace winplat {

// Asks for huge pages for the buffer [data, data + size) before it is first written; nothing for a buffer of
// less than a few megabytes or where the system has none. The buffer's contents do not change.
void AdviseLargeBuffer(void* data, size_t size);

// s.reserve(size), the room advised as above.
void ReserveLarge(std::string& s, size_t size);

// s.assign(bytes), new room advised as above.
void AssignLarge(std::string& s, std::string_view bytes);

}  // namespace winplat
