#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "geometry/Kreisbogen.h"
#include "geometry/Matrix.h"
#include "geometry/Polygon.h"
#include "geometry/Vieleck.h"
#include "platform/mfc/CException.h"
#include "platform/mfc/CMemFile.h"
#include "tests/geometry/GeometryTestSupport.h"

using geotest::PunktNear;

namespace {

// The bytes an object writes through a C stream and through a CFile; both must agree.
template <class T>
std::string WrittenBytes(const T& object) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  object.WriteFile(f);
  std::fclose(f);
  std::string viaFile(buffer, size);
  std::free(buffer);

  CMemFile mem;
  object.WriteStream(mem);
  std::string viaStream(static_cast<size_t>(mem.GetLength()), '\0');
  mem.SeekToBegin();
  mem.Read(viaStream.data(), static_cast<UINT>(viaStream.size()));
  EXPECT_EQ(viaFile, viaStream);
  return viaFile;
}

template <class T>
void ReadViaFile(T& object, const std::string& bytes) {
  FILE* f = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
  if (bytes.empty()) f = std::tmpfile();
  object.ReadFile(f);
  std::fclose(f);
}

template <class T>
void ReadViaStream(T& object, const std::string& bytes) {
  CMemFile mem(reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data())), static_cast<UINT>(bytes.size()));
  object.ReadStream(mem);
}

std::string Doubles(std::initializer_list<double> values) {
  std::string bytes;
  for (double v : values) bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
  return bytes;
}

std::string Int32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), sizeof v); }

const std::string kPlaneXY = Doubles({0, 0, 0, 1, 0, 0, 0, 1, 0});

TEST(BinaryForm, SizesAndLayout) {
  EXPECT_EQ(WrittenBytes(CTebPunkt(1, 2, 3)), Doubles({1, 2, 3}));
  EXPECT_EQ(WrittenBytes(CTebDPunkt(1, 2, 3, 4)), Doubles({1, 2, 3, 4}));
  EXPECT_EQ(WrittenBytes(CTebVektor(1, 2, 3)).size(), 24u);
  EXPECT_EQ(WrittenBytes(CTebGerade(CTebVektor(1, 2, 3), CTebVektor(4, 5, 6))), Doubles({1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(WrittenBytes(CTebEbene(0, CTebPunkt())), kPlaneXY);
  EXPECT_EQ(WrittenBytes(CTebFlaeche()).size(), 72u);
  EXPECT_EQ(WrittenBytes(CTebPolygon(0, CTebPunkt())), kPlaneXY + Int32(0));
  EXPECT_EQ(WrittenBytes(CTebKreisbogen(CTebEbene(0, CTebPunkt()), 2, 1, 3)), kPlaneXY + Doubles({2, 1, 3}));
  const std::string square = WrittenBytes(
      CTebVieleck(CTebEbene(0, CTebPunkt()), std::vector<double>{0, 1, 1, 0}.data(),
                  std::vector<double>{0, 0, 1, 1}.data(), 4));
  EXPECT_EQ(square, kPlaneXY);  // the vertices are not written
  CTebMatrix m;
  m.SetTranslation(7, 8, 9);
  EXPECT_EQ(WrittenBytes(m), Doubles({1, 0, 0, 7, 0, 1, 0, 8, 0, 0, 1, 9, 0, 0, 0, 1}));
  EXPECT_EQ(WrittenBytes(CTebGeoObjekt()).size(), 0u);

  CTebPolygon p(0, CTebPunkt());
  p.vertices.Add(CTebDPunkt(1, 2, 0, 0.5));
  p.vertices.Add(CTebDPunkt(3, 4, 0, 0));
  EXPECT_EQ(WrittenBytes(p), kPlaneXY + Int32(2) + Doubles({1, 2, 0, 0.5, 3, 4, 0, 0}));
}

TEST(BinaryForm, RoundTripsThroughBothForms) {
  for (int form = 0; form < 2; ++form) {
    auto read = [form](auto& object, const std::string& bytes) {
      if (form == 0) {
        ReadViaFile(object, bytes);
      } else {
        ReadViaStream(object, bytes);
      }
    };
    CTebVektor v;
    read(v, WrittenBytes(CTebPunkt(1.5, -2.25, 1e300)));
    EXPECT_TRUE(PunktNear(v, 1.5, -2.25, 1e300, 0));
    EXPECT_EQ(v.GetTypeCode(), kGeoTypeVektor);

    CTebDPunkt d;
    read(d, WrittenBytes(CTebDPunkt(1, 2, 3, -4)));
    EXPECT_EQ(d.w, -4);

    CTebGerade g;
    read(g, WrittenBytes(CTebGerade(CTebPunkt(1, 2, 3), CTebPunkt(2, 2, 2))));
    EXPECT_TRUE(PunktNear(g.direction, 1, 0, -1, 0));

    const CTebEbene tilted(CTebPunkt(1, 2, 3), CTebPunkt(2, 3, 3), CTebPunkt(1, 2, 5));
    CTebEbene plane;
    read(plane, WrittenBytes(tilted));
    CTebPunkt local;
    ASSERT_EQ(plane.ToLocal(CTebPunkt(2, 3, 3), local), 1);  // the frame is rebuilt
    EXPECT_TRUE(PunktNear(local, std::sqrt(2.0), 0, 0));

    CTebKreisbogen arc;
    CTebKreisbogen stored(tilted, 2, 0, 1);
    stored.start = 9;  // stored values are read back without normalising
    read(arc, WrittenBytes(stored));
    EXPECT_EQ(arc.start, 9);
    EXPECT_EQ(arc.radius, 2);
    EXPECT_TRUE(PunktNear(arc.origin, 1, 2, 3, 0));

    CTebPolygon chain(tilted);
    for (int i = 0; i < 5; ++i) chain.vertices.Add(CTebDPunkt(i, i * i, 0, i % 2));
    CTebPolygon back;
    back.vertices.SetSize(9);
    read(back, WrittenBytes(chain));
    ASSERT_EQ(back.vertices.GetSize(), 5);
    EXPECT_EQ(back.vertices[4].y, 16);
    EXPECT_EQ(back.vertices[3].w, 1);

    CTebVieleck square(CTebEbene(0, CTebPunkt()), std::vector<double>{0, 1, 1, 0}.data(),
                       std::vector<double>{0, 0, 1, 1}.data(), 4);
    read(square, WrittenBytes(tilted));
    EXPECT_EQ(square.valid, 1);  // only the plane changes
    EXPECT_EQ(square.VertexCount(), 4);
    EXPECT_TRUE(PunktNear(square.origin, 1, 2, 3, 0));

    CTebMatrix m;
    m.Rotate(0.3, 0.2, 0.1);
    CTebMatrix n;
    read(n, WrittenBytes(m));
    EXPECT_EQ(std::memcmp(m.m, n.m, sizeof m.m), 0);
  }
}

TEST(BinaryForm, ShortNegativeAndHugeData) {
  for (int form = 0; form < 2; ++form) {
    auto read = [form](auto& object, const std::string& bytes) {
      if (form == 0) {
        ReadViaFile(object, bytes);
      } else {
        ReadViaStream(object, bytes);
      }
    };
    // A short read leaves the fields that were not read completely.
    CTebPunkt p(7, 8, 9);
    read(p, Doubles({1}) + "abc");
    EXPECT_TRUE(PunktNear(p, 1, 8, 9, 0));
    CTebMatrix m;
    read(m, Doubles({5, 6}) + "x");
    EXPECT_EQ(m.m[0][0], 5);
    EXPECT_EQ(m.m[0][1], 6);
    EXPECT_EQ(m.m[0][2], 0);
    EXPECT_EQ(m.m[3][3], 1);

    // The count missing: the vertices stay.
    CTebPolygon keep(0, CTebPunkt());
    keep.vertices.Add(CTebDPunkt(1, 1, 1, 1));
    read(keep, kPlaneXY + "\x01\x00");
    EXPECT_EQ(keep.vertices.GetSize(), 1);

    // A negative count is refused with the invalid-argument exception.
    CTebPolygon negative;
    bool thrown = false;
    try {
      read(negative, kPlaneXY + Int32(-1));
    } catch (CInvalidArgException* e) {
      e->Delete();
      thrown = true;
    }
    EXPECT_TRUE(thrown);

    // A huge count is cut to the vertices whose bytes are there (the last one partly read).
    CTebPolygon huge;
    read(huge, kPlaneXY + Int32(INT32_MAX) + Doubles({1, 2, 3, 4, 5, 6}));
    ASSERT_EQ(huge.vertices.GetSize(), 2);
    EXPECT_EQ(huge.vertices[1].y, 6);
    EXPECT_EQ(huge.vertices[1].z, 0);

    CTebPolygon exact;
    exact.vertices.SetSize(3);
    exact.vertices[2].x = 42;
    read(exact, kPlaneXY + Int32(3) + Doubles({1, 2, 3, 4}));
    EXPECT_EQ(exact.vertices.GetSize(), 1);

    // Nothing at all: a default plane stays degenerate, no vertices appear.
    CTebPolygon empty;
    read(empty, "");
    EXPECT_EQ(empty.vertices.GetSize(), 0);
    EXPECT_EQ(empty.IsDegenerateFrame(), 1);

    // NaN and infinite values are read as they are; the plane built from them is degenerate.
    CTebEbene bad;
    read(bad, Doubles({0, 0, 0, NAN, 0, 0, 0, 1, 0}));
    EXPECT_EQ(bad.IsDegenerateFrame(), 1);
    CTebPunkt local;
    EXPECT_EQ(bad.ToLocal(CTebPunkt(), local), 0);
  }
  CTebPunkt untouched(1, 2, 3);
  untouched.ReadFile(nullptr);
  untouched.WriteFile(nullptr);
  EXPECT_TRUE(PunktNear(untouched, 1, 2, 3, 0));
}

}  // namespace
