// Little-endian reading and writing of the geometry objects' fields through C streams and CFile. A read
// returns the bytes it found; a field is set only when all its bytes were there.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/mfc/CFile.h"

static_assert(std::endian::native == std::endian::little, "the binary form is written as the host stores it");

namespace geoio {

size_t ReadBytes(FILE* file, void* buffer, size_t count);
size_t ReadBytes(CFile& file, void* buffer, size_t count);
void WriteBytes(FILE* file, const void* buffer, size_t count);
void WriteBytes(CFile& file, const void* buffer, size_t count);

// Reads count doubles with one transfer; sets the leading values whose 8 bytes were all read. Returns the
// bytes read.
template <class Source>
size_t ReadDoubles(Source& source, double* values, size_t count) {
  unsigned char buffer[16 * sizeof(double)];
  size_t done = 0;
  while (done < count) {
    const size_t chunk = count - done < 16 ? count - done : 16;
    const size_t got = ReadBytes(source, buffer, chunk * sizeof(double));
    for (size_t i = 0; i < got / sizeof(double); ++i) {
      __builtin_memcpy(&values[done + i], buffer + i * sizeof(double), sizeof(double));
    }
    if (got < chunk * sizeof(double)) return done * sizeof(double) + got;
    done += chunk;
  }
  return count * sizeof(double);
}

template <class Source>
size_t ReadDouble(Source& source, double& value) {
  return ReadDoubles(source, &value, 1);
}

template <class Source>
size_t ReadInt32(Source& source, int32_t& value) {
  unsigned char buffer[4];
  const size_t got = ReadBytes(source, buffer, sizeof buffer);
  if (got == sizeof buffer) __builtin_memcpy(&value, buffer, sizeof buffer);
  return got;
}

template <class Sink>
void WriteDoubles(Sink& sink, const double* values, size_t count) {
  WriteBytes(sink, values, count * sizeof(double));
}

template <class Sink>
void WriteDouble(Sink& sink, double value) {
  WriteBytes(sink, &value, sizeof value);
}

template <class Sink>
void WriteInt32(Sink& sink, int32_t value) {
  WriteBytes(sink, &value, sizeof value);
}

}  // namespace geoio
