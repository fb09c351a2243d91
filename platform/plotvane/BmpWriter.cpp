#include "platform/plotvane/BmpWriter.h"

#include "platform/plotvane/RenderFiles.h"
#include "platform/plotvane/detail/LittleEndian.h"

namespace plotvane {

namespace {

using detail::Put16;
using detail::Put32;

}  // namespace

std::string EncodeBmp24(std::span<const uint32_t> pixels, int w, int h) {
  if (w <= 0 || h <= 0 || pixels.size() / size_t(w) != size_t(h) || pixels.size() % size_t(w) != 0) return {};
  const uint32_t rowBytes = (3u * uint32_t(w) + 3u) / 4u * 4u;
  const uint32_t imageBytes = rowBytes * uint32_t(h);
  constexpr uint32_t kHeaders = 14 + 40;
  std::string out;
  out.reserve(kHeaders + imageBytes);
  // File header: "BM", file size, two reserved words, offset of the pixels.
  out += "BM";
  Put32(out, kHeaders + imageBytes);
  Put32(out, 0);
  Put32(out, kHeaders);
  // Info header: its size, width, height (positive: bottom-up), one plane, 24 bits, no compression, image
  // size, 96 dpi in pixels per metre, no palette.
  Put32(out, 40);
  Put32(out, uint32_t(w));
  Put32(out, uint32_t(h));
  Put16(out, 1);
  Put16(out, 24);
  Put32(out, 0);
  Put32(out, imageBytes);
  Put32(out, 3780);
  Put32(out, 3780);
  Put32(out, 0);
  Put32(out, 0);
  std::string row(rowBytes, '\0');
  for (int y = h; y-- > 0;) {
    const uint32_t* src = pixels.data() + size_t(y) * size_t(w);
    for (int x = 0; x < w; ++x) {
      const uint32_t argb = src[x];
      row[3 * size_t(x)] = char(argb & 0xFF);             // blue
      row[3 * size_t(x) + 1] = char((argb >> 8) & 0xFF);  // green
      row[3 * size_t(x) + 2] = char((argb >> 16) & 0xFF); // red
    }
    out += row;
  }
  return out;
}

std::string BitmapOf(const Model3D& model, int w, int h) {
  return EncodeBmp24(RenderImage(model, w, h), w, h);
}

}  // namespace plotvane
