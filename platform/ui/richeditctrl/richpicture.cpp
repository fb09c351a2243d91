// Pictures of embedded items: the frame an RTF picture or object group asks for, and its image decoded from
// PNG, device-independent and device bitmaps, or the first bitmap record of a metafile. Every read checks the
// data's bounds; images are limited in size.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>

#include "platform/richedit/RtfTokenizer.h"
#include "platform/ui/detail/gdi.h"
#include "platform/ui/richeditctrl/richlayout.h"

namespace ui {
using namespace ui::detail;
namespace {

constexpr int kMaxSide = 16384;
constexpr int64_t kMaxPixels = int64_t{4096} * 4096;
constexpr int kMaxPictureTwips = 100000;  // a picture's size and goal size in twips

enum class Format { kNone, kPng, kDib, kDdb, kWmf, kEmf, kOther };

// What the words of a picture or object group said.
struct PictureGroup {
  Format format = Format::kNone;
  bool picture = false, object = false;
  int picw = 0, pich = 0, goalw = 0, goalh = 0, scalex = 100, scaley = 100;
  int objw = 0, objh = 0, objscalex = 100, objscaley = 100;
  int ddbBits = 1, ddbWidthBytes = 0;
  std::string data;
};

uint32_t U16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// Walks the group's control words: the picture's own (at the depth of its \pict) and the object's.
PictureGroup Scan(const std::string& s) {
  PictureGroup g;
  int depth = 0, pictDepth = -1;
  int pendingNibble = -1;
  richedit::RtfTokenizer tokens(s, 0, richedit::RtfTokenizer::kReader);
  for (richedit::RtfToken t = tokens.Next(); t.type != richedit::RtfToken::kEnd; t = tokens.Next()) {
    if (t.type == richedit::RtfToken::kOpen) {
      ++depth;
      continue;
    }
    if (t.type == richedit::RtfToken::kClose) {
      if (depth == pictDepth) break;
      --depth;
      continue;
    }
    if (t.type == richedit::RtfToken::kText) {
      if (depth != pictDepth) continue;
      for (size_t i = t.begin; i < t.end; ++i) {
        const int v = richedit::RtfTokenizer::HexValue(s[i]);
        if (v < 0) continue;
        if (pendingNibble < 0) {
          pendingNibble = v;
        } else {
          g.data.push_back(static_cast<char>(pendingNibble * 16 + v));
          pendingNibble = -1;
        }
      }
      continue;
    }
    if (t.type != richedit::RtfToken::kWord) continue;  // \'hh and control symbols
    const std::string_view word = t.word;
    const bool hasValue = t.hasParam;
    const int v = static_cast<int>(std::clamp<long long>(t.param, INT_MIN, INT_MAX));
    if (word == "pict" && pictDepth < 0) {
      pictDepth = depth;
      g.picture = true;
      continue;
    }
    if (word == "object") g.object = true;
    if (word == "objw") g.objw = v;
    if (word == "objh") g.objh = v;
    if (word == "objscalex") g.objscalex = v;
    if (word == "objscaley") g.objscaley = v;
    if (depth != pictDepth) continue;
    if (word == "bin" && hasValue) {
      g.data += tokens.TakeBinary(v);
    } else if (word == "picw") g.picw = v;
    else if (word == "pich") g.pich = v;
    else if (word == "picwgoal") g.goalw = v;
    else if (word == "pichgoal") g.goalh = v;
    else if (word == "picscalex") g.scalex = v;
    else if (word == "picscaley") g.scaley = v;
    else if (word == "pngblip") g.format = Format::kPng;
    else if (word == "dibitmap") g.format = Format::kDib;
    else if (word == "wbitmap") g.format = Format::kDdb;
    else if (word == "wbmbitspixel") g.ddbBits = v;
    else if (word == "wbmwidthbytes") g.ddbWidthBytes = v;
    else if (word == "wmetafile") g.format = Format::kWmf;
    else if (word == "emfblip") g.format = Format::kEmf;
    else if (word == "jpegblip" || word == "macpict" || word == "pmmetafile")
      g.format = Format::kOther;
  }
  return g;
}

// An opaque image of a size within the limits, filled white; nullptr otherwise.
cairo_surface_t* NewImage(int64_t w, int64_t h) {
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(w), static_cast<int>(h));
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  std::memset(data, 0xFF, static_cast<size_t>(cairo_image_surface_get_stride(s)) * static_cast<size_t>(h));
  return s;
}

uint32_t* Row(cairo_surface_t* s, int y) {
  return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(s) + static_cast<size_t>(cairo_image_surface_get_stride(s)) * static_cast<size_t>(y));
}

// Pixels of rows of `bits` bits a pixel (1, 4, 8 through the palette, 16 as 5-5-5, 24, 32 as BGR), the
// first row given at the top or bottom; rows missing from the data stay white.
cairo_surface_t* DecodeRows(int w, int h, int bpp, bool bottomUp, const uint8_t* bits, size_t size, size_t stride,
                            const std::vector<uint32_t>& palette) {
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return nullptr;
  cairo_surface_t* s = NewImage(w, h);
  if (!s || stride == 0) return s;
  for (int r = 0; r < h; ++r) {
    const size_t at = static_cast<size_t>(r) * stride;
    if (at >= size || size - at < stride) break;
    const uint8_t* p = bits + at;
    uint32_t* out = Row(s, bottomUp ? h - 1 - r : r);
    for (int x = 0; x < w; ++x) {
      uint32_t px = 0;
      if (bpp <= 8) {
        const int bit = x * bpp;
        const unsigned index = (p[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
        px = index < palette.size() ? palette[index] : (bpp == 1 ? (index ? 0xFFFFFF : 0) : index * 0x010101u);
      } else if (bpp == 16) {
        const uint32_t v = U16(p + x * 2);
        px = (((v >> 10) & 31) * 255 / 31) << 16 | (((v >> 5) & 31) * 255 / 31) << 8 | (v & 31) * 255 / 31;
      } else {
        const uint8_t* q = p + static_cast<size_t>(x) * static_cast<size_t>(bpp / 8);
        px = static_cast<uint32_t>(q[2]) << 16 | q[1] << 8 | q[0];
      }
      out[x] = 0xFF000000u | px;
    }
  }
  cairo_surface_mark_dirty(s);
  return s;
}

// A device-independent bitmap from its header (with the palette) and its pixel bits.
cairo_surface_t* DecodeDib(const uint8_t* info, size_t infoSize, const uint8_t* bits, size_t bitsSize) {
  if (infoSize < 12) return nullptr;
  const uint32_t headerSize = U32(info);
  int64_t w, h;
  uint32_t bpp, compression = 0, used = 0;
  size_t entry = 4;
  if (headerSize == 12) {
    w = U16(info + 4);
    h = U16(info + 6);
    bpp = U16(info + 10);
    entry = 3;
  } else {
    if (headerSize < 40 || infoSize < 40) return nullptr;
    w = S32(info + 4);
    h = S32(info + 8);
    bpp = U16(info + 14);
    compression = U32(info + 16);
    used = U32(info + 32);
  }
  if (compression != 0 && !(compression == 3 && (bpp == 16 || bpp == 32))) return nullptr;  // no run-length data
  const bool bottomUp = h > 0;
  h = h < 0 ? -h : h;
  if (w <= 0 || w > kMaxSide || h > kMaxSide) return nullptr;
  std::vector<uint32_t> palette;
  if (bpp <= 8) {
    const size_t count = std::min<size_t>(used ? used : (1u << bpp), 256);
    for (size_t i = 0; i < count; ++i) {
      const size_t at = headerSize + i * entry;
      if (at > infoSize || infoSize - at < entry) break;
      palette.push_back(static_cast<uint32_t>(info[at + 2]) << 16 | info[at + 1] << 8 | info[at]);
    }
  }
  const size_t stride = ((static_cast<size_t>(w) * bpp + 31) / 32) * 4;
  return DecodeRows(static_cast<int>(w), static_cast<int>(h), static_cast<int>(bpp), bottomUp, bits, bitsSize, stride, palette);
}

// A packed bitmap: the header, its palette and the bits one after the other.
cairo_surface_t* DecodePackedDib(const uint8_t* p, size_t n) {
  if (n < 12) return nullptr;
  const uint32_t headerSize = U32(p);
  if (headerSize > n) return nullptr;
  size_t offset = headerSize;
  if (headerSize == 12) {
    const uint32_t bpp = U16(p + 10);
    if (bpp <= 8) offset += 3u << bpp;
  } else if (headerSize >= 40) {
    const uint32_t bpp = U16(p + 14), used = U32(p + 32), compression = U32(p + 16);
    if (bpp <= 8) offset += 4 * static_cast<size_t>(std::min<uint32_t>(used ? used : (1u << std::min<uint32_t>(bpp, 8)), 256));
    if (compression == 3 && headerSize == 40) offset += 12;
  } else {
    return nullptr;
  }
  if (offset > n) return nullptr;
  return DecodeDib(p, offset, p + offset, n - offset);
}

struct PngSource {
  const uint8_t* p;
  size_t n, at;
};

cairo_status_t ReadPng(void* closure, unsigned char* out, unsigned int length) {
  auto* src = static_cast<PngSource*>(closure);
  if (src->n - src->at < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, src->p + src->at, length);
  src->at += length;
  return CAIRO_STATUS_SUCCESS;
}

cairo_surface_t* DecodePng(const uint8_t* p, size_t n) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (n < 33 || std::memcmp(p, kSignature, 8) != 0 || std::memcmp(p + 12, "IHDR", 4) != 0) return nullptr;
  const int64_t w = (int64_t{p[16]} << 24) | (p[17] << 16) | (p[18] << 8) | p[19];
  const int64_t h = (int64_t{p[20]} << 24) | (p[21] << 16) | (p[22] << 8) | p[23];
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || w * h > kMaxPixels) return nullptr;
  PngSource src{p, n, 0};
  cairo_surface_t* s = cairo_image_surface_create_from_png_stream(ReadPng, &src);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  return s;
}

// The first bitmap of a Windows metafile's records.
cairo_surface_t* DecodeWmf(const uint8_t* p, size_t n) {
  size_t at = 0;
  if (n >= 22 && U32(p) == 0x9AC6CDD7u) at = 22;  // the placeable header
  if (n < at + 18) return nullptr;
  at += static_cast<size_t>(U16(p + at + 2)) * 2;
  while (at + 6 <= n) {
    const size_t words = U32(p + at);
    const uint32_t function = U16(p + at + 4);
    if (words < 3 || words > (n - at) / 2) break;
    const size_t end = at + words * 2;
    size_t dib = 0;
    switch (function) {
      case 0x0F43: dib = 6 + 22; break;  // StretchDIB
      case 0x0B41: dib = 6 + 20; break;  // DIBStretchBlt
      case 0x0940: dib = 6 + 16; break;  // DIBBitBlt
      case 0x0D33: dib = 6 + 18; break;  // SetDIBitsToDevice
      default: break;
    }
    if (dib && at + dib < end) {
      if (cairo_surface_t* s = DecodePackedDib(p + at + dib, end - at - dib)) return s;
    }
    if (function == 0) break;  // the end record
    at = end;
  }
  return nullptr;
}

// The first bitmap of an enhanced metafile's records.
cairo_surface_t* DecodeEmf(const uint8_t* p, size_t n) {
  size_t at = 0;
  while (at + 8 <= n) {
    const uint32_t type = U32(p + at), size = U32(p + at + 4);
    if (size < 8 || size > n - at) break;
    size_t fields = 0;
    if (type == 80 || type == 81) fields = 48;  // SetDIBitsToDevice, StretchDIBits
    if (type == 76 || type == 77) fields = 84;  // BitBlt, StretchBlt
    if (fields && fields + 16 <= size) {
      const uint32_t offInfo = U32(p + at + fields), cbInfo = U32(p + at + fields + 4);
      const uint32_t offBits = U32(p + at + fields + 8), cbBits = U32(p + at + fields + 12);
      if (cbInfo && offInfo <= size && cbInfo <= size - offInfo && offBits <= size && cbBits <= size - offBits)
        if (cairo_surface_t* s = DecodeDib(p + at + offInfo, cbInfo, p + at + offBits, cbBits)) return s;
    }
    if (type == 14) break;  // the end record
    at += size;
  }
  return nullptr;
}

// A device bitmap's rows as the group gives their width.
cairo_surface_t* DecodeDdb(const PictureGroup& g, const uint8_t* p, size_t n) {
  const int bpp = g.ddbBits;
  if (g.picw <= 0 || g.pich <= 0 || g.picw > kMaxSide || g.pich > kMaxSide) return nullptr;
  size_t stride = g.ddbWidthBytes > 0 ? static_cast<size_t>(g.ddbWidthBytes) : ((static_cast<size_t>(g.picw) * std::max(bpp, 1) + 15) / 16) * 2;
  if (stride * 8 < static_cast<size_t>(g.picw) * static_cast<size_t>(std::max(bpp, 1))) return nullptr;
  return DecodeRows(g.picw, g.pich, bpp, false, p, n, stride, {});
}

int Clamp(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, kMaxPictureTwips)); }

}  // namespace

std::unique_ptr<RichPicture> ReadRichPicture(const std::string& group, bool decode) {
  auto out = std::make_unique<RichPicture>();
  const PictureGroup g = Scan(group);
  out->object = g.object;
  out->decoded = decode;
  if (decode && g.picture) {
    const auto* p = reinterpret_cast<const uint8_t*>(g.data.data());
    const size_t n = g.data.size();
    switch (g.format) {
      case Format::kPng: out->image = DecodePng(p, n); break;
      case Format::kDib: out->image = DecodePackedDib(p, n); break;
      case Format::kDdb: out->image = DecodeDdb(g, p, n); break;
      case Format::kWmf: out->image = DecodeWmf(p, n); break;
      case Format::kEmf: out->image = DecodeEmf(p, n); break;
      default: break;
    }
  }
  // The frame: the goal size, else the picture's own (pixels for bitmaps, hundredths of a millimetre for
  // metafiles), scaled; an object's own size first.
  const bool metafile = g.format == Format::kWmf || g.format == Format::kEmf;
  auto own = [&](int v) { return metafile ? static_cast<long long>(v) * 1440 / 2540 : static_cast<long long>(v) * 15; };
  long long w = g.goalw > 0 ? g.goalw : own(std::max(0, g.picw));
  long long h = g.goalh > 0 ? g.goalh : own(std::max(0, g.pich));
  w = w * std::clamp(g.scalex, 1, 10000) / 100;
  h = h * std::clamp(g.scaley, 1, 10000) / 100;
  if (g.object && g.objw > 0 && g.objh > 0) {
    w = static_cast<long long>(g.objw) * std::clamp(g.objscalex, 1, 10000) / 100;
    h = static_cast<long long>(g.objh) * std::clamp(g.objscaley, 1, 10000) / 100;
  }
  if ((w <= 0 || h <= 0) && g.format == Format::kPng && g.data.size() >= 24) {  // the size in the PNG's header
    const auto* p = reinterpret_cast<const uint8_t*>(g.data.data());
    w = ((int64_t{p[16]} << 24) | (p[17] << 16) | (p[18] << 8) | p[19]) * 15;
    h = ((int64_t{p[20]} << 24) | (p[21] << 16) | (p[22] << 8) | p[23]) * 15;
  }
  if (w <= 0 || h <= 0) w = h = 720;  // a frame of half an inch when nothing tells the size
  out->widthTwips = Clamp(w);
  out->heightTwips = Clamp(h);
  return out;
}

}  // namespace ui
