#include "platform/plotvane/Export.h"

#include "platform/plotvane/BmpWriter.h"
#include "platform/plotvane/EmfWriter.h"
#include "platform/plotvane/Plotvane.h"
#include "platform/win/winplat_files.h"

namespace plotvane {

namespace {

void CheckSize(int w, int h) {
  if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide)
    throw Error(ErrorCode::InvalidArgument,
                "picture size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range");
}

void Write(const std::string& hostPath, const std::string& bytes, const char* what) {
  if (bytes.empty()) throw Error(ErrorCode::FileError, std::string("the ") + what + " could not be made");
  if (hostPath.empty() || !winplat::ReplaceHostFileAtomically(hostPath, bytes))
    throw Error(ErrorCode::FileError, std::string("the ") + what + " " + hostPath + " could not be written");
}

}  // namespace

void SaveMetafile(const Model2D& model, int w, int h, const std::string& hostPath) {
  CheckSize(w, h);
  Write(hostPath, MetafileOf(model, w, h), "metafile");
}

void SaveBitmap(const Model3D& model, int w, int h, const std::string& hostPath) {
  CheckSize(w, h);
  Write(hostPath, BitmapOf(model, w, h), "bitmap");
}

}  // namespace plotvane
