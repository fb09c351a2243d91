// Pictures of the RTF export library: format and size from the file's own header.
#pragma once

#include <string>
#include <string_view>

namespace rtfx {

struct PictureInfo {
  enum Kind { kNone, kPng, kEmf, kJpeg, kDib, kWmf };
  Kind kind = kNone;
  long picW = 0;   // \picw, \pich: pixels (PNG, JPEG, bitmaps) or hundredths of a millimetre (metafiles)
  long picH = 0;
  long goalW = 0;  // natural display size in twips
  long goalH = 0;
  size_t dataStart = 0;  // the bytes embedded: from here (a bitmap's file header and a metafile's
                         // placeable header are left out) ...
  size_t gapStart = 0;   // ... without the bytes from gapStart to gapEnd (a bitmap's gap before its pixels)
  size_t gapEnd = 0;
};

// Reads the format and size of picture bytes; kind kNone when they are not a PNG, an enhanced
// metafile, a JPEG, a bitmap (with or without its file header, uncompressed or run-length coded) or a
// placeable Windows metafile with a readable size.
PictureInfo ReadPictureInfo(std::string_view bytes);

// The whole {\pict ...} group for the bytes, displayed at widthCm x heightCm (see
// RTFX_AppendPicture for the rules when one is not positive). Empty when the bytes are not a
// supported picture.
std::string MakePictGroup(std::string_view bytes, double widthCm, double heightCm);

// The name of the format of picture bytes that cannot be embedded, for messages ("GIF", "TIFF", ...,
// "unbekannt").
std::string UnsupportedFormatName(std::string_view bytes);

}  // namespace rtfx
