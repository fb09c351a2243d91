// Bitmap files: 24-bit uncompressed, rows bottom-up and padded to four bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace plotvane {

class Model3D;

// The file bytes of a w x h picture of pixels 0x00RRGGBB, rows top to bottom; empty for no pixels or a
// count that does not match. The top byte is ignored.
std::string EncodeBmp24(std::span<const uint32_t> pixels, int w, int h);

// The bitmap of a 3D model drawn at w x h.
std::string BitmapOf(const Model3D& model, int w, int h);

}  // namespace plotvane
