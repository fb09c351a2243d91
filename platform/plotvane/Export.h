// The picture files the graph controls save on request: the 2D graph as an enhanced metafile, the 3D graph as
// a 24-bit bitmap, both of the client size w x h. The file is replaced atomically: a failed save leaves the
// target as it was and no partial file beside it.
#pragma once

#include <string>

namespace plotvane {

class Model2D;
class Model3D;

// Throw plotvane::Error (FileError) when the picture cannot be made or the file cannot be written, and
// (InvalidArgument) for a size below 1 x 1 or beyond kMaxPictureSide.
void SaveMetafile(const Model2D& model, int w, int h, const std::string& hostPath);
void SaveBitmap(const Model3D& model, int w, int h, const std::string& hostPath);

// The largest side, in pixels, of a saved picture.
inline constexpr int kMaxPictureSide = 16384;

}  // namespace plotvane
