// Picture files of the graph controls: the metafile's records add up and LibreOffice draws from it what the
// model holds; the bitmap's header, rows and colours; SVG that an XML reader accepts; a save that fails
// leaves no file and keeps the old one.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/plotvane/BmpWriter.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/EmfWriter.h"
#include "platform/plotvane/Export.h"
#include "platform/plotvane/Plotvane.h"
#include "platform/plotvane/Render2D.h"
#include "platform/plotvane/RenderFiles.h"
#include "platform/plotvane/TextMetrics.h"
#include "tests/support/Programs.h"
#include "tests/support/SaveFailures.h"
#include "tests/support/TempDir.h"

namespace {

using plotvane::EmfCanvas;
using plotvane::Fill;
using plotvane::MetafileRecord;
using plotvane::PointD;
using plotvane::Stroke;

// Checks the picture files written from graph models. Metafile bytes are read back with
// little-endian helpers and plotvane::MetafileRecords. ExpectSound checks each metafile's header,
// bounds, frame, device sizes and object handles, and table-driven cases check the records each
// EmfCanvas call emits. ReadBitmap decodes 24-bit bitmaps into a Bitmap whose At counts y from the
// top. Export tests run LibreOffice and xmllint where they are found, compare colours near
// expected spots, and make sure failed saves leave no new file and keep an old one. The constants
// are the record type numbers the checks look for.
constexpr uint32_t kHeader = 1, kPolygon = 3, kPolyline = 4, kEof = 14, kSetTextColour = 24, kMoveTo = 27,
                   kSelect = 37, kCreateBrush = 39, kDelete = 40, kEllipse = 42, kArc = 45, kLineTo = 54,
                   kCreateFont = 82, kTextOut = 84, kCreatePen = 95;

// Little-endian: byte at+3 is shifted in first, so byte at ends up lowest. For example, 6C 00 00
// 00 reads as 108.
uint32_t U32(std::string_view b, size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + size_t(i)]);
  return v;
}
// Signed view of the same word, for coordinates that may be negative.
int32_t I32(std::string_view b, size_t at) { return static_cast<int32_t>(U32(b, at)); }
uint16_t U16(std::string_view b, size_t at) {
  return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// A metafile read back: its bytes and records.
struct Emf {
  std::string bytes;
  std::vector<MetafileRecord> records;
  // The pointers point into records and stay valid only while this Emf is alive and unchanged.
  std::vector<const MetafileRecord*> Of(uint32_t type) const {
    std::vector<const MetafileRecord*> out;
    for (const auto& r : records)
      if (r.type == type) out.push_back(&r);
    return out;
  }
  // The first 8 bytes of every record are its type and size words, so index 0 is the first word
  // after them; Word(r, 1) reads offset + 12.
  uint32_t Word(const MetafileRecord& r, size_t index) const { return U32(bytes, r.offset + 8 + 4 * index); }
};

Emf Read(std::string bytes) {
  // The bytes are moved in first and parsed from the stored copy, so the record offsets refer to
  // emf.bytes.
  Emf emf{std::move(bytes), {}};
  emf.records = plotvane::MetafileRecords(emf.bytes);
  return emf;
}

Emf Draw(int w, int h, const std::function<void(EmfCanvas&)>& draw) {
  EmfCanvas canvas;
  // The page is filled with white, which always adds one polygon record before anything drawn.
  canvas.BeginPage(w, h, 0xFFFFFF);
  draw(canvas);
  canvas.EndPage();
  return Read(canvas.Bytes());
}

// The checks every metafile passes: a whole record chain, a header that tells its size, the page as bounds
// and frame (at 96 dpi), and every object made, selected and deleted through a handle the header
// allows, none left undeleted.
void ExpectSound(const Emf& emf, int w, int h) {
  ASSERT_FALSE(emf.records.empty()) << "no whole metafile";
  const std::string& b = emf.bytes;
  EXPECT_EQ(U32(b, 4), 108u);  // the header with both extensions
  // The bounds are the page, whatever lies beyond it.
  EXPECT_EQ(I32(b, 8), 0);
  EXPECT_EQ(I32(b, 12), 0);
  // The bounds are inclusive, so a page 100 wide ends at 99.
  EXPECT_EQ(I32(b, 16), w - 1);
  EXPECT_EQ(I32(b, 20), h - 1);
  EXPECT_EQ(I32(b, 24), 0);
  // The frame is in hundredths of a millimetre at 96 dpi: h = 80 gives 80 * 2540 / 96 = 2116.7,
  // rounded to 2117, so the frame ends at 2116.
  EXPECT_EQ(I32(b, 36) + 1, std::lround(h * 2540.0 / 96));
  EXPECT_EQ(I32(b, 32) + 1, std::lround(w * 2540.0 / 96));
  // The reference device at 96 dpi: pixels / 96 * 25.4 = millimetres.
  EXPECT_EQ(I32(b, 72) * 254, I32(b, 80) * 960);
  EXPECT_EQ(I32(b, 76) * 254, I32(b, 84) * 960);
  // Handle 0 is reserved, so the handles that may be used are 1 to handles - 1.
  const uint16_t handles = U16(b, 56);
  std::map<uint32_t, bool> live;
  for (const auto& r : emf.records) {
    if (r.type == kCreatePen || r.type == kCreateBrush || r.type == kCreateFont) {
      const uint32_t handle = emf.Word(r, 0);
      EXPECT_TRUE(handle > 0 && handle < handles) << handle;
      EXPECT_FALSE(live[handle]) << "handle " << handle << " made twice";
      live[handle] = true;
    } else if (r.type == kSelect) {
      const uint32_t handle = emf.Word(r, 0);
      // A set high bit marks a stock object, which is selected without ever being created.
      EXPECT_TRUE((handle & 0x80000000u) || live[handle]) << handle;
    } else if (r.type == kDelete) {
      const uint32_t handle = emf.Word(r, 0);
      EXPECT_TRUE(live[handle]) << handle;
      live[handle] = false;
    }
  }
  // Every handle that was created must have been deleted by the end.
  for (const auto& [handle, alive] : live) EXPECT_FALSE(alive) << "handle " << handle << " never deleted";
}

struct CanvasCase {
  const char* rule;
  std::function<void(EmfCanvas&)> draw;
  std::function<void(const Emf&)> check;
};

TEST(Metafile, RecordsOfTheDrawingCalls) {
  const Stroke red{0x0000FF, 2, plotvane::kLineSolid};
  const Fill blue{0xFF0000, plotvane::kFillSolid}, hatch{0x00FF00, plotvane::kFillCross};
  const PointD square[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
  const CanvasCase cases[] = {
      {"a line is a move and a line-to in sixteenths of a pixel",
       [&](EmfCanvas& c) { c.Line(10, 20.5, 30, 40, red); },
       [](const Emf& e) {
         ASSERT_EQ(e.Of(kMoveTo).size(), 1u);
         // Coordinates are in sixteenths: the y of 20.5 gives 328, and the line-to x of 30 gives
         // 480.
         EXPECT_EQ(e.Word(*e.Of(kMoveTo)[0], 1), 328u);
         EXPECT_EQ(e.Word(*e.Of(kLineTo)[0], 0), 480u);
       }},
      {"the invisible line kind draws nothing",
       [&](EmfCanvas& c) {
         c.Line(1, 1, 9, 9, Stroke{0, 1, plotvane::kLineNone});
         c.Polyline(square, Stroke{0, 1, plotvane::kLineNone});
       },
       [](const Emf& e) {
         EXPECT_TRUE(e.Of(kMoveTo).empty());
         EXPECT_TRUE(e.Of(kPolyline).empty());
       }},
      {"equal strokes share one pen; a dashed one gets its own, of the standard dash style",
       [&](EmfCanvas& c) {
         c.Line(0, 0, 10, 10, red);
         c.Line(0, 10, 10, 0, red);
         c.Line(0, 5, 10, 5, Stroke{0x0000FF, 2, plotvane::kLineDashed});
       },
       [](const Emf& e) {
         const auto pens = e.Of(kCreatePen);
         ASSERT_EQ(pens.size(), 2u);
         EXPECT_EQ(e.Word(*pens[0], 5) & 0xF, 0u);  // solid
         EXPECT_EQ(e.Word(*pens[1], 5) & 0xF, 1u);  // dashed
         // The pen width is in sixteenths too: 2 pixels * 16 = 32.
         EXPECT_EQ(e.Word(*pens[1], 6), 32u);       // two pixels
         EXPECT_EQ(e.Word(*pens[1], 8), 0x0000FFu);
       }},
      {"a polygon without outline selects the null pen, one without fill the null brush",
       [&](EmfCanvas& c) {
         c.Polygon(square, nullptr, &blue);
         c.Polygon(square, &red, nullptr);
       },
       [](const Emf& e) {
         std::vector<uint32_t> selected;
         for (auto* r : e.Of(kSelect)) selected.push_back(e.Word(*r, 0));
         // Both stock selections must appear somewhere; their order is not checked.
         EXPECT_NE(std::find(selected.begin(), selected.end(), 0x80000008u), selected.end());
         EXPECT_NE(std::find(selected.begin(), selected.end(), 0x80000005u), selected.end());
         EXPECT_EQ(e.Of(kPolygon).size(), 3u);  // the page and the two squares
       }},
      {"a hatch is cut into lines inside the outline, never a hatched brush",
       [&](EmfCanvas& c) { c.Polygon(square, nullptr, &hatch); },
       [](const Emf& e) {
         for (auto* r : e.Of(kCreateBrush)) EXPECT_EQ(e.Word(*r, 1), 0u);  // solid brushes only
         const auto moves = e.Of(kMoveTo), ends = e.Of(kLineTo);
         // Six pixels apart, one through the pixel centre at the middle (30.5): seven lines each way.
         ASSERT_EQ(moves.size(), 14u);
         // The middle line is the fourth move, at 30.5 * 16 = 488, and the next one is 6 * 16 = 96
         // sixteenths further on.
         EXPECT_EQ(e.Word(*moves[3], 1), uint32_t(30.5 * 16));
         EXPECT_EQ(e.Word(*moves[4], 1) - e.Word(*moves[3], 1), 6u * 16);
         for (size_t i = 0; i < moves.size(); ++i) {
           for (size_t k = 0; k < 2; ++k) {
             // Every hatch line stays within the square from 10 to 50, which is 160 to 800 in
             // sixteenths.
             EXPECT_GE(int32_t(e.Word(*moves[i], k)), 10 * 16);
             EXPECT_LE(int32_t(e.Word(*ends[i], k)), 50 * 16);
           }
         }
       }},
      {"a full turn is an arc from one point back to it",
       [&](EmfCanvas& c) { c.Arc(50, 50, 20, 90, 450, red); },
       [](const Emf& e) {
         ASSERT_EQ(e.Of(kArc).size(), 1u);
         const auto& r = *e.Of(kArc)[0];
         // Words 4 and 5 are the start point and 6 and 7 the end point; for a full turn from 90 to
         // 450 they coincide.
         EXPECT_EQ(e.Word(r, 4), e.Word(r, 6));
         EXPECT_EQ(e.Word(r, 5), e.Word(r, 7));
         // Centre y 50 minus radius 20 puts the top at y = 30, since y grows downward.
         EXPECT_EQ(e.Word(r, 5), 30u * 16);  // starting at the top
       }},
      {"an ellipse keeps its box", [&](EmfCanvas& c) { c.Ellipse(50, 40, 20, 10, &red, &blue); },
       [](const Emf& e) {
         ASSERT_EQ(e.Of(kEllipse).size(), 1u);
         const auto& r = *e.Of(kEllipse)[0];
         // Centre (50, 40) with radii 20 and 10 gives the box 30,30 to 70,50, each value times 16.
         EXPECT_EQ(e.Word(r, 0), 30u * 16);
         EXPECT_EQ(e.Word(r, 1), 30u * 16);
         EXPECT_EQ(e.Word(r, 2), 70u * 16);
         EXPECT_EQ(e.Word(r, 3), 50u * 16);
       }},
      {"text is UTF-16 of code page 1252, spaced as measured here",
       [&](EmfCanvas& c) { c.Text(10, 40, 0, 12, "\xE4\x80x", 0x00FF00, nullptr); },
       [](const Emf& e) {
         ASSERT_EQ(e.Of(kTextOut).size(), 1u);
         const auto& r = *e.Of(kTextOut)[0];
         const size_t at = r.offset;
         // The character count sits 44 bytes into the record, and the string and spacing offsets
         // at 48 and 72 are relative to the record's start.
         EXPECT_EQ(U32(e.bytes, at + 44), 3u);  // characters
         const size_t text = at + U32(e.bytes, at + 48), dx = at + U32(e.bytes, at + 72);
         EXPECT_EQ(U16(e.bytes, text), 0x00E4);
         // The byte 0x80 must become U+20AC, while 0xE4 stays U+00E4 and 'x' stays 'x'.
         EXPECT_EQ(U16(e.bytes, text + 2), 0x20AC);
         EXPECT_EQ(U16(e.bytes, text + 4), 'x');
         const uint32_t sum = U32(e.bytes, dx) + U32(e.bytes, dx + 4) + U32(e.bytes, dx + 8);
         // The per-character spacings in sixteenths must add up to the rounded measured width, so
         // measurement and placement agree.
         EXPECT_EQ(sum, uint32_t(std::lround(plotvane::TextWidth(12, "\xE4\x80x") * 16)));
         ASSERT_EQ(e.Of(kSetTextColour).size(), 1u);
         EXPECT_EQ(e.Word(*e.Of(kSetTextColour)[0], 0), 0x00FF00u);
       }},
      {"a turned text's font turns by tenths of a degree, counterclockwise",
       [&](EmfCanvas& c) {
         c.Text(10, 40, 30, 12, "a", 0, nullptr);
         c.Text(10, 40, -90, 12, "b", 0, nullptr);
       },
       [](const Emf& e) {
         const auto fonts = e.Of(kCreateFont);
         ASSERT_EQ(fonts.size(), 2u);
         // Word 3 is the escapement in tenths of a degree: 30 becomes 300, and -90 is stored as
         // 2700.
         EXPECT_EQ(int32_t(e.Word(*fonts[0], 1)), -12 * 16);  // the em height
         EXPECT_EQ(e.Word(*fonts[0], 3), 300u);
         EXPECT_EQ(e.Word(*fonts[1], 3), 2700u);
       }},
      {"a text background is a filled box behind the text",
       [&](EmfCanvas& c) { c.Text(10, 40, 0, 10, "ab", 0, &blue); },
       [](const Emf& e) {
         ASSERT_EQ(e.Of(kPolygon).size(), 2u);
         // The page and the box are the two polygons, and the box's record comes before the text
         // record, so it is drawn behind the text.
         EXPECT_LT(e.Of(kPolygon)[1]->offset, e.Of(kTextOut)[0]->offset);
       }},
      {"coordinates beyond reach are pinned, not wrapped",
       [&](EmfCanvas& c) {
         c.Line(1e300, -1e300, std::nan(""), 5, red);
         const PointD far[] = {{-1e20, 0}, {1e20, 0}, {0, 1e20}};
         c.Polygon(far, &red, &blue);
       },
       [](const Emf& e) {
         // 1e300 and -1e300 must end up as a large positive and a negative value, not wrap to the
         // other sign.
         EXPECT_GT(int32_t(e.Word(*e.Of(kMoveTo)[0], 0)), 0);
         EXPECT_LT(int32_t(e.Word(*e.Of(kMoveTo)[0], 1)), 0);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    // Each case is drawn on a 100 by 80 page and must pass the common checks before its own.
    const Emf emf = Draw(100, 80, c.draw);
    ExpectSound(emf, 100, 80);
    c.check(emf);
  }
}

TEST(Metafile, HeaderCountsAndBoundsOfAModel) {
  CPlotvane2D graph;
  graph.SetWorld(0, 0, 100, 75);
  graph.DrawLine(10, 10, 90, 10);
  graph.SetPen(0xFF0000, 1, 0, TRUE);
  graph.DrawRectangle(20, 20, 40, 40);
  graph.DrawText(50, 50, 0, 5, "Text");
  const Emf emf = Read(plotvane::MetafileOf(graph.Model(), 400, 300));
  ExpectSound(emf, 400, 300);
  // The header's record count and byte count must match what was parsed, and the chain must run
  // from the header record to the end record.
  EXPECT_EQ(U32(emf.bytes, 52), emf.records.size());
  EXPECT_EQ(U32(emf.bytes, 48), emf.bytes.size());
  EXPECT_EQ(emf.records.back().type, kEof);
  EXPECT_EQ(emf.records.front().type, kHeader);
  EXPECT_EQ(emf.Of(kTextOut).size(), 1u);
}

TEST(Metafile, AMangledChainIsNoMetafile) {
  const std::string good = Draw(10, 10, [](EmfCanvas& c) { c.Line(1, 1, 5, 5, Stroke{}); }).bytes;
  ASSERT_FALSE(plotvane::MetafileRecords(good).empty());
  // The header is 108 bytes, so 108 + 4 is the low byte of the first record's size. Setting its
  // third byte (108 + 6) to 0x7F makes the size at least 0x7F0000, which runs past the end.
  const struct {
    const char* rule;
    std::function<void(std::string&)> mangle;
  } cases[] = {
      {"cut short", [](std::string& b) { b.resize(b.size() - 4); }},
      {"bytes after the end record", [](std::string& b) { b += std::string(8, '\0'); }},
      {"a record size not a multiple of four", [](std::string& b) { b[108 + 4] = 13; }},
      {"a record size running past the end", [](std::string& b) { b[108 + 6] = 0x7F; }},
      {"a wrong record count", [](std::string& b) { b[52] ^= 1; }},
      {"no signature", [](std::string& b) { b[40] = 'X'; }},
  };
  for (const auto& c : cases) {
    std::string b = good;
    c.mangle(b);
    // Any such fault must give an empty list rather than a partial one.
    EXPECT_TRUE(plotvane::MetafileRecords(b).empty()) << c.rule;
  }
}

// A 24-bit bottom-up bitmap read back (LibreOffice writes its pictures so, as does the writer here).
struct Bitmap {
  int w = 0, h = 0;
  std::string bytes;
  size_t offset = 0, row = 0;
  COLORREF At(int x, int y) const {
    // Rows are stored bottom-up, so row y from the top lies at h - 1 - y, and each pixel's bytes
    // are in the order blue, green, red.
    const size_t at = offset + size_t(h - 1 - y) * row + 3 * size_t(x);
    return RGB(static_cast<unsigned char>(bytes[at + 2]), static_cast<unsigned char>(bytes[at + 1]),
               static_cast<unsigned char>(bytes[at]));
  }
};

bool ReadBitmap(const std::string& bytes, Bitmap& out) {
  // Anything that is not "BM", not 24 bits per pixel (offset 28) or compressed (offset 30) is
  // refused.
  if (bytes.size() < 54 || bytes.compare(0, 2, "BM") != 0 || U16(bytes, 28) != 24 || U32(bytes, 30) != 0)
    return false;
  out.w = I32(bytes, 18);
  out.h = I32(bytes, 22);
  out.offset = U32(bytes, 10);
  // Rows are padded to a multiple of four bytes: 3 pixels make 9 bytes, and (9 + 3) / 4 * 4 = 12;
  // 101 pixels make 303 bytes, padded to 304.
  out.row = (3 * size_t(out.w) + 3) / 4 * 4;
  out.bytes = bytes;
  // Only positive heights pass, so top-down bitmaps are refused, as are files too short for their
  // rows.
  return out.w > 0 && out.h > 0 && out.offset + out.row * size_t(out.h) <= bytes.size();
}

TEST(Bitmap, HeaderRowsAndColours) {
  // 3 x 2 pixels: red green blue / white black grey; the top byte is no colour.
  const uint32_t pixels[6] = {0xFFFF0000, 0x0000FF00, 0x000000FF, 0x00FFFFFF, 0x00000000, 0x00808080};
  const std::string bmp = plotvane::EncodeBmp24(pixels, 3, 2);
  ASSERT_EQ(bmp.size(), 54u + 2 * 12);  // rows of 9 bytes padded to 12
  // The file size is at 2, the info header size of 40 at 14, and the image size at 34 is 2 rows of
  // 12 = 24.
  EXPECT_EQ(U32(bmp, 2), bmp.size());
  EXPECT_EQ(U32(bmp, 14), 40u);
  EXPECT_EQ(U32(bmp, 34), 24u);
  // Bytes 63 to 65 are the padding after the nine pixel bytes of the first stored row.
  EXPECT_EQ(bmp.substr(54 + 9, 3), std::string(3, '\0'));  // padding
  Bitmap b;
  ASSERT_TRUE(ReadBitmap(bmp, b));
  const COLORREF expected[2][3] = {{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)},
                                   {RGB(255, 255, 255), RGB(0, 0, 0), RGB(128, 128, 128)}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) EXPECT_EQ(b.At(x, y), expected[y][x]) << x << "," << y;
  // Zero width is refused, and so is a width of 4 with six pixels given.
  EXPECT_TRUE(plotvane::EncodeBmp24(pixels, 0, 2).empty());
  EXPECT_TRUE(plotvane::EncodeBmp24(pixels, 4, 2).empty());
}

// Whether the colour is near the wanted one (antialiased edges, readers' own rounding).
bool Near(COLORREF c, COLORREF want, int tolerance = 60) {
  // Each channel separately must lie within the tolerance; the default is 60 either way.
  return std::abs(int(GetRValue(c)) - int(GetRValue(want))) <= tolerance &&
         std::abs(int(GetGValue(c)) - int(GetGValue(want))) <= tolerance &&
         std::abs(int(GetBValue(c)) - int(GetBValue(want))) <= tolerance;
}

// Whether a pixel near (x, y) has the colour.
bool SeenNear(const Bitmap& b, double x, double y, COLORREF want, int reach = 3) {
  // Searches a square 2 * reach + 1 pixels wide around the rounded point, so reach 0 checks one
  // pixel.
  for (int dy = -reach; dy <= reach; ++dy)
    for (int dx = -reach; dx <= reach; ++dx) {
      const int px = int(std::lround(x)) + dx, py = int(std::lround(y)) + dy;
      if (px >= 0 && py >= 0 && px < b.w && py < b.h && Near(b.At(px, py), want)) return true;
    }
  return false;
}

class ExportFiles : public ::testing::Test {
 protected:
  quvotest::TempDir dir_{"plotvane"};
  static std::string Artifact(const std::string& name) {
    // Artifacts go to a fixed folder outside the temporary one so they outlast the test; the
    // folder is created on every call.
    std::filesystem::create_directories(PLOTVANE_ARTIFACT_DIR);
    return std::string(PLOTVANE_ARTIFACT_DIR) + "/" + name;
  }
};

TEST_F(ExportFiles, LibreOfficeDrawsTheMetafile) {
  const std::string office = quvotest::FindProgram("soffice");
  QUVO_NEED_PROGRAM(office, "LibreOffice (soffice)");
  // A black frame round the world window, a thick red line, a blue square, a green cross-hatched triangle, a
  // text and a dashed magenta line.
  CPlotvane2D graph;
  graph.SetClientSize(400, 300);
  graph.SetWorld(0, 0, 100, 75);
  graph.SetPen(0x000000, 0, 3, TRUE);
  graph.DrawRectangle(0, 0, 100, 75);
  graph.SetPen(0x0000FF, 0, 3, TRUE);
  for (double dy : {-0.2, 0.0, 0.2}) graph.DrawLine(10, 60 + dy, 90, 60 + dy);
  graph.SetPen(0xFF0000, 0, 0, TRUE);
  const double xs[] = {10, 40, 40, 10}, ys[] = {10, 10, 40, 40};
  graph.DrawPolygon(4, xs, ys);
  graph.SetPen(0x00A000, 0, 6, TRUE);
  const double tx[] = {55, 95, 75}, ty[] = {10, 10, 45};
  graph.DrawPolygon(3, tx, ty);
  graph.SetPen(0x000000, 0, 3, TRUE);
  graph.DrawText(10, 48, 0, 6, "Schnitt A-A");
  graph.SetPen(0xFF00FF, 1, 3, TRUE);
  graph.DrawLine(10, 68, 90, 68);

  const std::string emf = dir_.Host("sketch.emf");
  plotvane::SaveMetafile(graph.Model(), 400, 300, emf);
  std::filesystem::copy_file(emf, Artifact("export_sketch.emf"), std::filesystem::copy_options::overwrite_existing);
  // The screen's rendering beside it, for review.
  ASSERT_TRUE(plotvane::SavePng(graph.Model(), 400, 300, Artifact("export_sketch.png")));
  dir_.MakeFolder("out");
  dir_.MakeFolder("profile");
  // A profile folder inside the temporary directory keeps the conversion away from any user
  // profile. Output and errors both go to office.txt, and the run is given 120 seconds.
  const int rc = quvotest::RunProgram({office, "-env:UserInstallation=file://" + dir_.Host("profile"), "--headless",
                                       "--convert-to", "bmp", "--outdir", dir_.Host("out"), emf},
                                      dir_.Host("office.txt"), dir_.Host("office.txt"), 120);
  ASSERT_EQ(rc, 0) << dir_.Read("office.txt");
  Bitmap page;
  // LibreOffice names its output after the input, so sketch.emf becomes out/sketch.bmp.
  ASSERT_TRUE(ReadBitmap(dir_.Read("out/sketch.bmp"), page)) << dir_.Read("office.txt");

  // The frame is the picture's darkest outline: its box on the page gives the world's mapping.
  int left = page.w, right = -1, top = page.h, bottom = -1;
  for (int y = 0; y < page.h; ++y)
    for (int x = 0; x < page.w; ++x)
      if (Near(page.At(x, y), 0, 80)) {
        left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_LT(left, right);
  // The world's width of 100 spans right - left pixels. The height of 75 must give the same scale
  // within 5%: 4 pixels per unit means about 300 pixels tall.
  const double scale = (right - left) / 100.0;
  EXPECT_NEAR((bottom - top) / 75.0, scale, 0.05 * scale);
  auto px = [&](double wx) { return left + wx * scale; };
  // World y grows upward, while page rows grow downward from the frame's bottom edge.
  auto py = [&](double wy) { return bottom - wy * scale; };

  // The same things at the same places as on screen.
  Bitmap screen;
  // The screen rendering goes through the same encoder and reader, so both pictures are checked in
  // the same way.
  ASSERT_TRUE(ReadBitmap(plotvane::EncodeBmp24(plotvane::RenderImage(graph.Model(), 400, 300), 400, 300), screen));
  const plotvane::WorldToDevice map = plotvane::MappingOf(graph.Model(), 400, 300);
  const struct {
    const char* what;
    double x, y;  // world
    COLORREF colour;
    int reach;  // pixels about the point that may show it
  } marks[] = {
      {"the red line", 50, 60, RGB(255, 0, 0), 3},
      {"the blue square", 25, 25, RGB(0, 0, 255), 0},
      {"the green hatch", 75, 20, RGB(0, 160, 0), 5},
      {"the text", 12, 49, RGB(0, 0, 0), 4},
      {"nothing between", 50, 30, RGB(255, 255, 255), 0},
      {"nothing in the corner", 5, 70, RGB(255, 255, 255), 0},
  };
  // Each mark is looked for near its point in the converted page and in the screen image. A reach
  // of 0 demands the exact pixel, as for the blue square's inside and the white spots.
  for (const auto& m : marks) {
    EXPECT_TRUE(SeenNear(page, px(m.x), py(m.y), m.colour, m.reach)) << m.what << " in the metafile";
    const PointD d = map.ToDevice(m.x, m.y);
    EXPECT_TRUE(SeenNear(screen, d.x, d.y, m.colour, m.reach)) << m.what << " on screen";
  }
  // The hatch leaves gaps.
  int white = 0;
  // Of six pixels to the right of world point (75, 20), at least one must be white.
  for (int dx = 0; dx < 6; ++dx) white += Near(page.At(int(px(75)) + dx, int(py(20))), RGB(255, 255, 255));
  EXPECT_GT(white, 0);
  // The dashed line has dashes and gaps along its course.
  int dashes = 0, gaps = 0;
  // Each column between world x 15 and 85 counts as a dash if any of three rows around y 68 is
  // magenta, and as a gap otherwise.
  for (int x = int(px(15)); x < int(px(85)); ++x) {
    bool on = false;
    for (int dy = -1; dy <= 1; ++dy) on = on || Near(page.At(x, int(std::lround(py(68))) + dy), RGB(255, 0, 255));
    (on ? dashes : gaps) += 1;
  }
  EXPECT_GT(dashes, 20);
  EXPECT_GT(gaps, 20);
}

TEST_F(ExportFiles, BitmapOfA3DModel) {
  CPlotvane3D graph;
  graph.SetBackground(0xC0C0C0);
  // A 10 by 10 face standing in the x-z plane, drawn filled in red.
  const float face[] = {0, 0, 0, 10, 0, 0, 10, 0, 10, 0, 0, 10};
  graph.SetStyle(0x0000FF, TRUE, "Arial", 10, 1);
  graph.DrawPolygon(4, face, TRUE);
  const std::string path = dir_.Host("model.bmp");
  plotvane::SaveBitmap(graph.Model(), 101, 80, path);
  std::filesystem::copy_file(path, Artifact("export_model3d.bmp"), std::filesystem::copy_options::overwrite_existing);
  Bitmap b;
  ASSERT_TRUE(ReadBitmap(dir_.Read("model.bmp"), b));
  EXPECT_EQ(b.w, 101);
  EXPECT_EQ(b.h, 80);
  // A width of 101 gives 303 bytes per row, padded to 304, so the file is 54 + 304 * 80 bytes.
  EXPECT_EQ(b.bytes.size(), 54u + 304u * 80);
  // Opposite corners must show the background colour unchanged.
  EXPECT_EQ(b.At(0, 0), RGB(0xC0, 0xC0, 0xC0));
  EXPECT_EQ(b.At(100, 79), RGB(0xC0, 0xC0, 0xC0));
  const COLORREF middle = b.At(50, 40);
  EXPECT_GT(GetRValue(middle), 2 * GetGValue(middle) + 10) << std::hex << middle;  // red, however shaded
}

TEST_F(ExportFiles, SvgPassesAnXmlReader) {
  const std::string xmllint = quvotest::FindProgram("xmllint");
  QUVO_NEED_PROGRAM(xmllint, "xmllint");
  CPlotvane2D graph;
  graph.DrawLine(0, 0, 10, 10);
  // XML special characters, control bytes and code page 1252 bytes in a text, and "]]>" and an
  // entity in the title, must all be written so that xmllint accepts the file.
  graph.DrawText(1, 1, 0, 1, "<a & b> \"\xE4\" '\x80' \x01\x1F");
  graph.DrawTitle("Titel ]]> &amp;", 1, 10);
  const std::string svg = dir_.Host("graph.svg");
  ASSERT_TRUE(plotvane::SaveSvg(graph.Model(), 200, 100, svg));
  EXPECT_EQ(quvotest::RunProgram({xmllint, "--noout", svg}, dir_.Host("lint.txt"), dir_.Host("lint.txt"), 60), 0)
      << dir_.Read("lint.txt");
}

TEST_F(ExportFiles, AFailedSaveLeavesNoFile) {
  CPlotvane2D g2;
  g2.DrawLine(0, 0, 1, 1);
  CPlotvane3D g3;
  const float line[] = {0, 0, 0, 1, 1, 1};
  g3.DrawPolyline(2, line);
  const struct {
    const char* rule;
    std::function<void()> save;
    plotvane::ErrorCode code;
  } cases[] = {
      {"a metafile into a folder that does not exist",
       [&] { plotvane::SaveMetafile(g2.Model(), 40, 30, dir_.Host("none/x.emf")); }, plotvane::ErrorCode::FileError},
      {"a bitmap into a folder that does not exist",
       [&] { plotvane::SaveBitmap(g3.Model(), 40, 30, dir_.Host("none/x.bmp")); }, plotvane::ErrorCode::FileError},
      {"a metafile over a folder", [&] { plotvane::SaveMetafile(g2.Model(), 40, 30, dir_.Host("sub")); },
       plotvane::ErrorCode::FileError},
      {"a bitmap of no pixels", [&] { plotvane::SaveBitmap(g3.Model(), 0, 30, dir_.Host("x.bmp")); },
       plotvane::ErrorCode::InvalidArgument},
      {"a metafile larger than a picture may be",
       [&] { plotvane::SaveMetafile(g2.Model(), plotvane::kMaxPictureSide + 1, 30, dir_.Host("x.emf")); },
       plotvane::ErrorCode::InvalidArgument},
  };
  // The folder is made before any case runs, because the case of saving a metafile over a folder
  // needs it.
  dir_.MakeFolder("sub");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rule);
    try {
      c.save();
      ADD_FAILURE() << "no error";
    } catch (const plotvane::Error& e) {
      EXPECT_EQ(e.code(), c.code);
    }
    // After each failure the folder must hold nothing but "sub".
    EXPECT_EQ(dir_.Names(), std::vector<std::string>{"sub"});
  }

  // With the file's opening refused the old file keeps its bytes, and no temporary file stays.
  dir_.Write("old.emf", "old");
  dir_.Write("old.bmp", "old");
  // Turns a save that throws into a BOOL: FALSE only for FileError, TRUE for success or any other
  // code.
  auto reported = [](const std::function<void()>& save) {
    try {
      save();
      return TRUE;
    } catch (const plotvane::Error& e) {
      return e.code() == plotvane::ErrorCode::FileError ? FALSE : TRUE;
    }
  };
  quvotest::ExpectSavesFailCleanly({
      {"metafile", dir_.Host("old.emf"), 0,
       [&] { return reported([&] { plotvane::SaveMetafile(g2.Model(), 40, 30, dir_.Host("old.emf")); }); }, true},
      {"bitmap", dir_.Host("old.bmp"), 0,
       [&] { return reported([&] { plotvane::SaveBitmap(g3.Model(), 40, 30, dir_.Host("old.bmp")); }); }, true},
  });
}

}  // namespace
