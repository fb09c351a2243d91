// Arbitrary bytes read as RTF by the rich-text engine and written in its profile; the output read and written
// again must give the same bytes (the profile is a fixed point), rewriting as the bytes are read must give them
// too, and the reader must stay in bounds and end.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/richedit/RtfReader.h"
#include "platform/richedit/RtfWriter.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string in(reinterpret_cast<const char*>(data), size);
  richedit::RtfReadLimits limits;
  limits.maxDepth = 64;
  const richedit::RichCharFormat base;
  const std::string first = richedit::WriteRtf(richedit::ReadRtf(in, base, richedit::kAlignLeft, nullptr, limits));
  FUZZ_CHECK(richedit::RewriteRtf(in, base, richedit::kAlignLeft, limits) == first);
  const std::string second = richedit::WriteRtf(richedit::ReadRtf(first, base, richedit::kAlignLeft, nullptr, limits));
  FUZZ_CHECK(second == first);
  return 0;
}
