// The first bytes of picture files, as far as readers of picture sizes look at them.
#pragma once

#include <string>

namespace quvotest {

// A minimal PNG (signature and IHDR; no image data) of the given size, with an optional pHYs chunk.
std::string MakePngHeader(unsigned width, unsigned height, unsigned pixelsPerMetre = 0);
// An enhanced-metafile header whose frame is w x h hundredths of a millimetre.
std::string MakeEmfHeader(int w, int h);

}  // namespace quvotest
