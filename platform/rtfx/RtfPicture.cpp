/*
 * Recognises picture data by its leading bytes and turns it into an RTF \pict group. Each reader
 * returns a PictureInfo of kind kNone unless the data passes its checks. ReadPictureInfo tries
 * PNG, EMF, JPEG, BMP/DIB and placeable WMF in that order and keeps the first match. MakePictGroup
 * writes the natural size, a goal size in twips that requested centimetres can override, and the
 * data as hex, leaving out file headers and any gap before the pixels.
 */
#include "platform/rtfx/detail/RtfPicture.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/rtfx/detail/RtfText.h"

namespace rtfx {
namespace {

// Each reader expects its bytes in range; callers check sizes first.
uint32_t Be32(std::string_view b, size_t at) {
  return (uint32_t(uint8_t(b[at])) << 24) | (uint32_t(uint8_t(b[at + 1])) << 16) |
         (uint32_t(uint8_t(b[at + 2])) << 8) | uint32_t(uint8_t(b[at + 3]));
}
uint16_t Be16(std::string_view b, size_t at) {
  return uint16_t((uint16_t(uint8_t(b[at])) << 8) | uint8_t(b[at + 1]));
}
int32_t Le32(std::string_view b, size_t at) {
  return int32_t(uint32_t(uint8_t(b[at])) | (uint32_t(uint8_t(b[at + 1])) << 8) |
                 (uint32_t(uint8_t(b[at + 2])) << 16) | (uint32_t(uint8_t(b[at + 3])) << 24));
}
uint16_t Le16(std::string_view b, size_t at) { return uint16_t(uint8_t(b[at]) | (uint16_t(uint8_t(b[at + 1])) << 8)); }

const long kMaxPixels = 1L << 24;  // sizes beyond this are treated as unreadable

// Pixels at a resolution in dots per inch, as twips.
long PixelsToTwips(long px, double dpi) { return std::lround(double(px) * 1440.0 / dpi); }

PictureInfo ReadPng(std::string_view b) {
  PictureInfo info;
  static const char kSig[] = "\x89PNG\r\n\x1a\n";
  // 33 bytes hold the signature and the whole IHDR chunk: length, type, 13 data bytes and CRC.
  if (b.size() < 33 || b.substr(0, 8) != std::string_view(kSig, 8)) return info;
  if (Be32(b, 8) != 13 || b.substr(12, 4) != "IHDR") return info;
  const uint32_t w = Be32(b, 16), h = Be32(b, 20);
  if (w == 0 || h == 0 || w > uint32_t(kMaxPixels) || h > uint32_t(kMaxPixels)) return info;
  double dpiX = 96.0, dpiY = 96.0;
  // Look for the physical resolution before the image data.
  size_t at = 33;
  // Each chunk is 12 bytes of framing plus its data. A length running past the end stops the
  // search and keeps 96 dpi.
  while (at + 12 <= b.size()) {
    const uint32_t len = Be32(b, at);
    const std::string_view type = b.substr(at + 4, 4);
    if (type == "IDAT" || type == "IEND" || len > b.size() - at - 12) break;
    if (type == "pHYs" && len == 9 && b[at + 16] == 1) {  // unit: metre
      const uint32_t px = Be32(b, at + 8), py = Be32(b, at + 12);
      if (px >= 400 && py >= 400) {  // at least about 10 dpi
        // pHYs gives pixels per metre: 3937 per metre is 100 dpi, so 1000 pixels become 14400
        // twips.
        dpiX = px * 0.0254;
        dpiY = py * 0.0254;
      }
      break;
    }
    at += 12 + size_t(len);
  }
  info.kind = PictureInfo::kPng;
  info.picW = long(w);
  info.picH = long(h);
  info.goalW = PixelsToTwips(info.picW, dpiX);
  info.goalH = PixelsToTwips(info.picH, dpiY);
  return info;
}

PictureInfo ReadEmf(std::string_view b) {
  PictureInfo info;
  if (b.size() < 88 || Le32(b, 0) != 1 || Le32(b, 40) != 0x464D4520) return info;
  // rclFrame: the picture frame in hundredths of a millimetre.
  const int64_t w = int64_t(Le32(b, 32)) - Le32(b, 24);
  const int64_t h = int64_t(Le32(b, 36)) - Le32(b, 28);
  if (w <= 0 || h <= 0 || w > kMaxPixels || h > kMaxPixels) return info;
  info.kind = PictureInfo::kEmf;
  info.picW = long(w);
  info.picH = long(h);
  // picW and picH stay in hundredths of a millimetre; a frame 2100 wide gives 2100 × 567 / 1000 =
  // 1191 twips.
  info.goalW = std::lround(double(w) * 567.0 / 1000.0);
  info.goalH = std::lround(double(h) * 567.0 / 1000.0);
  return info;
}

PictureInfo ReadJpeg(std::string_view b) {
  PictureInfo info;
  if (b.size() < 4 || uint8_t(b[0]) != 0xFF || uint8_t(b[1]) != 0xD8) return info;
  size_t at = 2;
  while (at + 4 <= b.size()) {
    // Each segment must start with 0xFF; otherwise no size is returned.
    if (uint8_t(b[at]) != 0xFF) return info;
    const uint8_t marker = uint8_t(b[at + 1]);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) return info;  // end of image, start of scan
    const uint16_t len = Be16(b, at + 2);
    if (len < 2 || at + 2 + len > b.size()) return info;
    // The markers the code accepts carry a one-byte precision after the length, then height and
    // width.
    const bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
                     marker != 0xCC;
    if (sof) {
      if (len < 7) return info;
      const uint16_t h = Be16(b, at + 5), w = Be16(b, at + 7);
      if (w == 0 || h == 0) return info;
      info.kind = PictureInfo::kJpeg;
      info.picW = w;
      info.picH = h;
      // JPEG sizes are converted at 96 dpi; no density segment is read.
      info.goalW = PixelsToTwips(w, 96.0);
      info.goalH = PixelsToTwips(h, 96.0);
      return info;
    }
    at += 2 + size_t(len);
  }
  return info;
}

// A device-independent bitmap at `at`: a core (12 bytes) or info header (40 bytes and more), its colour
// table and masks, then its pixels at pixelsAt (0: right behind the colour table).
PictureInfo ReadDib(std::string_view b, size_t at, size_t pixelsAt) {
  PictureInfo info;
  if (b.size() < at + 16) return info;
  const uint32_t headerSize = uint32_t(Le32(b, at));
  int64_t w = 0, h = 0;
  uint32_t bpp = 0, planes = 0, compression = 0, colors = 0;
  double dpiX = 96.0, dpiY = 96.0;
  size_t entrySize = 4, masks = 0;
  // A 12-byte core header has 16-bit sizes and 3-byte colour entries. Info headers have 32-bit
  // fields, and 40-byte ones with compression 3 or 6 are followed by 12 or 16 bytes of masks.
  if (headerSize == 12) {
    w = Le16(b, at + 4);
    h = Le16(b, at + 6);
    planes = Le16(b, at + 8);
    bpp = Le16(b, at + 10);
    entrySize = 3;
  } else if (headerSize >= 40 && headerSize <= 124 && b.size() >= at + 40) {
    w = Le32(b, at + 4);
    h = Le32(b, at + 8);
    planes = Le16(b, at + 12);
    bpp = Le16(b, at + 14);
    compression = uint32_t(Le32(b, at + 16));
    const int32_t ppmX = Le32(b, at + 24), ppmY = Le32(b, at + 28);
    if (ppmX >= 400 && ppmY >= 400 && ppmX <= 400000 && ppmY <= 400000) {  // about 10 to 10000 dpi
      dpiX = ppmX * 0.0254;
      dpiY = ppmY * 0.0254;
    }
    colors = uint32_t(Le32(b, at + 32));
    if (headerSize == 40 && compression == 3) masks = 12;
    if (headerSize == 40 && compression == 6) masks = 16;
  } else {
    return info;
  }
  // A negative height marks a top-down bitmap; only its magnitude is used.
  if (h < 0) h = -h;
  if (planes != 1 || w <= 0 || h <= 0 || w > kMaxPixels || h > kMaxPixels) return info;
  const bool depthFits = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
  const bool codingFits = compression == 0 || (compression == 1 && bpp == 8) || (compression == 2 && bpp == 4) ||
                          ((compression == 3 || compression == 6) && (bpp == 16 || bpp == 32));
  if (!depthFits || !codingFits) return info;
  // A zero count means a full palette for depths up to 8, for example 256 entries at 8 bits.
  if (colors == 0 && bpp <= 8) colors = 1u << bpp;
  if (colors > 256) return info;
  const size_t headersEnd = at + headerSize + masks + colors * entrySize;
  if (pixelsAt == 0) pixelsAt = headersEnd;
  if (headersEnd > pixelsAt || pixelsAt >= b.size()) return info;
  if (compression == 0 || compression == 3 || compression == 6) {
    // Rows are padded to 4 bytes: a 24-bit row 3 pixels wide takes (72 + 31) / 32 × 4 = 12 bytes.
    // Run-length data has no fixed size and is not checked.
    const uint64_t rowBytes = (uint64_t(w) * bpp + 31) / 32 * 4;
    if (rowBytes * uint64_t(h) > b.size() - pixelsAt) return info;  // pixels missing
  }
  info.kind = PictureInfo::kDib;
  info.picW = long(w);
  info.picH = long(h);
  info.goalW = PixelsToTwips(info.picW, dpiX);
  info.goalH = PixelsToTwips(info.picH, dpiY);
  // dataStart to gapStart is the header, masks and colour table; gapEnd starts the pixels.
  info.dataStart = at;
  info.gapStart = headersEnd;
  info.gapEnd = pixelsAt;
  return info;
}

PictureInfo ReadBmp(std::string_view b) {
  if (b.size() >= 18 && b.substr(0, 2) == "BM") {
    const uint32_t pixelsAt = uint32_t(Le32(b, 10));
    if (pixelsAt < 14 || pixelsAt >= b.size()) return {};
    return ReadDib(b, 14, pixelsAt);
  }
  // Bitmap data without a file header: an info header of one of the usual sizes.
  if (b.size() < 40) return {};
  const int32_t headerSize = Le32(b, 0);
  // Headerless data must start with an info header of 40, 108 or 124 bytes, with pixels right
  // after the colour table.
  if (headerSize != 40 && headerSize != 108 && headerSize != 124) return {};
  return ReadDib(b, 0, 0);
}

// A placeable Windows metafile: its 22-byte header gives the frame in units of `inch` per inch.
PictureInfo ReadWmf(std::string_view b) {
  PictureInfo info;
  if (b.size() < 22 + 18 || uint32_t(Le32(b, 0)) != 0x9AC6CDD7u) return info;
  const int32_t left = int16_t(Le16(b, 6)), top = int16_t(Le16(b, 8));
  const int32_t right = int16_t(Le16(b, 10)), bottom = int16_t(Le16(b, 12));
  const uint16_t inch = Le16(b, 14);
  const uint16_t type = Le16(b, 22), headerWords = Le16(b, 24);
  // At inch 1440, a frame 2880 wide gives picW 2880 × 2540 / 1440 = 5080 and goalW 2880 twips.
  const int64_t w = std::llabs(int64_t(right) - left), h = std::llabs(int64_t(bottom) - top);
  if (inch == 0 || w == 0 || h == 0 || (type != 1 && type != 2) || headerWords != 9) return info;
  info.kind = PictureInfo::kWmf;
  info.picW = std::lround(double(w) * 2540.0 / inch);
  info.picH = std::lround(double(h) * 2540.0 / inch);
  info.goalW = std::lround(double(w) * 1440.0 / inch);
  info.goalH = std::lround(double(h) * 1440.0 / inch);
  if (info.picW < 1 || info.picH < 1) return {};
  // The 22-byte placeable header is left out of the written data.
  info.dataStart = 22;
  return info;
}

bool Usable(double cm) { return std::isfinite(cm) && cm > 0.0 && cm < 1000.0; }

}  // namespace

PictureInfo ReadPictureInfo(std::string_view bytes) {
  PictureInfo info = ReadPng(bytes);
  if (info.kind == PictureInfo::kNone) info = ReadEmf(bytes);
  if (info.kind == PictureInfo::kNone) info = ReadJpeg(bytes);
  if (info.kind == PictureInfo::kNone) info = ReadBmp(bytes);
  if (info.kind == PictureInfo::kNone) info = ReadWmf(bytes);
  return info;
}

std::string MakePictGroup(std::string_view bytes, double widthCm, double heightCm) {
  const PictureInfo info = ReadPictureInfo(bytes);
  if (info.kind == PictureInfo::kNone) return {};
  long goalW = info.goalW, goalH = info.goalH;
  const bool haveW = Usable(widthCm), haveH = Usable(heightCm);
  // With both sizes, both are used. With one, the other follows the picture's aspect ratio: a 10
  // cm width on an 800 × 600 picture makes the height 0.75 of the width's twips. With neither, the
  // natural goal size stays.
  if (haveW && haveH) {
    goalW = CmToTwips(widthCm);
    goalH = CmToTwips(heightCm);
  } else if (haveW) {
    goalW = CmToTwips(widthCm);
    goalH = std::lround(double(goalW) * double(info.picH) / double(info.picW));
  } else if (haveH) {
    goalH = CmToTwips(heightCm);
    goalW = std::lround(double(goalH) * double(info.picW) / double(info.picH));
  }
  // A tiny aspect ratio can round a derived side to 0.
  if (goalW < 1) goalW = 1;
  if (goalH < 1) goalH = 1;
  const char* blip = info.kind == PictureInfo::kPng   ? "\\pngblip"
                     : info.kind == PictureInfo::kEmf ? "\\emfblip"
                     : info.kind == PictureInfo::kDib ? "\\dibitmap0"
                     : info.kind == PictureInfo::kWmf ? "\\wmetafile8"
                                                      : "\\jpegblip";
  std::string out = "{\\pict";
  out += blip;
  out += "\\picw" + std::to_string(info.picW) + "\\pich" + std::to_string(info.picH);
  out += "\\picwgoal" + std::to_string(goalW) + "\\pichgoal" + std::to_string(goalH) + "\n";
  // A gap is cut out, so the header and colour table run straight into the pixels. A BMP file's
  // 14-byte file header before dataStart is dropped too.
  if (info.gapEnd > info.gapStart) {
    std::string data(bytes.substr(info.dataStart, info.gapStart - info.dataStart));
    data.append(bytes.substr(info.gapEnd));
    out += HexLines(data);
  } else {
    out += HexLines(bytes.substr(info.dataStart));
  }
  out += "}";
  return out;
}

std::string UnsupportedFormatName(std::string_view b) {
  struct Signature {
    std::string_view head;
    const char* name;
  } static const kSignatures[] = {
      {"GIF87a", "GIF"},
      {"GIF89a", "GIF"},
      {std::string_view("II*\0", 4), "TIFF"},
      {std::string_view("MM\0*", 4), "TIFF"},
      {std::string_view("\0\0\1\0", 4), "ICO"},
      {"%PDF", "PDF"},
      {"%!PS", "PostScript"},
      {"<?xml", "SVG/XML"},
      {"<svg", "SVG"},
      {"\x89PNG", "PNG (nicht lesbar)"},
      {"\xff\xd8", "JPEG (nicht lesbar)"},
      {"BM", "BMP (nicht lesbar oder Kodierung nicht unterstützt)"},
      {std::string_view("\xd7\xcd\xc6\x9a", 4), "WMF (nicht lesbar)"},
      {std::string_view("\1\0\x09\0", 4), "WMF ohne Platzierungskopf"},
      {std::string_view("\2\0\x09\0", 4), "WMF ohne Platzierungskopf"},
      {std::string_view("\1\0\0\0", 4), "EMF (nicht lesbar)"},
  };
  // Signatures are compared in table order and the first match wins. Data shorter than a signature
  // never matches it.
  if (b.size() >= 12 && b.substr(0, 4) == "RIFF" && b.substr(8, 4) == "WEBP") return "WebP";
  for (const Signature& s : kSignatures)
    if (b.substr(0, s.head.size()) == s.head) return s.name;
  return "unbekannt";
}

}  // namespace rtfx
