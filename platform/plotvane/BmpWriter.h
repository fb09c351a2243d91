// Bitmap files: 24-bit uncompressed, rows bottom-up and padded to four bytes.
#pragma once

#include <cstdint>
#include <string>

namespace plotvane {

class Model3D;

// The file bytes of a w x h picture whose rows of 32-bit pixels (0xAARRGGBB in native byte order, as a cairo
// image surface holds them) start `stride` bytes apart. Alpha is dropped.
std::string EncodeBmp24(const uint8_t* pixels, int w, int h, int stride);

// The bitmap of a 3D model drawn at w x h.
std::string BitmapOf(const Model3D& model, int w, int h);

}  // namespace plotvane
