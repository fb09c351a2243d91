/*
 * Reads and writes raw bytes through either a stdio FILE or a CFile, so a type can serialize the
 * same layout to both kinds of file.
 */
#include "geometry/detail/BinaryIO.h"

namespace geoio {

size_t ReadBytes(FILE* file, void* buffer, size_t count) {
  // A null FILE reads nothing and reports 0; with element size 1, fread returns the number of
  // bytes actually read, which is short at end of file or on error.
  if (!file) return 0;
  return std::fread(buffer, 1, count, file);
}

size_t ReadBytes(CFile& file, void* buffer, size_t count) {
  return file.Read(buffer, static_cast<UINT>(count));
}

void WriteBytes(FILE* file, const void* buffer, size_t count) {
  if (file) std::fwrite(buffer, 1, count, file);
}

void WriteBytes(CFile& file, const void* buffer, size_t count) { file.Write(buffer, static_cast<UINT>(count)); }

}  // namespace geoio
