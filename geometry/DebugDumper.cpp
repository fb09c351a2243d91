/*
 * Formats scalars, class-library arrays and point lists as text lines and passes each line to
 * Emit. Emit adds the line to lines when collect is set and appends it to the log file when log is
 * set, so with both flags off a dump produces nothing. The Dump template writes the banner, an
 * optional column line, one indexed line per element and the footer. Single values and records
 * write the same frame through DumpOne or by hand. The flags are public fields, chosen with
 * SetDefaultFlags, SetMessageBoxFlags or SetLogFile before dumping, and every dump finishes with
 * Show.
 */
#include "geometry/DebugDumper.h"

#include "env/StartupLog.h"
#include "env/TextFunctions.h"
#include "platform/mfc/AfxMsgBox.h"
#include "platform/win/winuser.h"

namespace {

// Banner and footer texts are emitted only when the banner flag is set, while the column lines
// further down are emitted whatever banner is.
constexpr const char* kIntArrayBanner = "\n--- Dump of a CArray<int,int> ----------------\n";
constexpr const char* kFloatArrayBanner = "\n--- Dump of a CArray<float,float> ------------\n";
constexpr const char* kDoubleArrayBanner = "\n--- Dump of a CArray<double,double> ----------\n";
constexpr const char* kStringArrayBanner = "\n--- Dump of CStringArray ---------------------\n";
constexpr const char* kIntBanner = "\n--- Dump of an integer -----------------------\n";
constexpr const char* kUIntBanner = "\n--- Dump of a UINT ---------------------------\n";
constexpr const char* kDWordBanner = "\n--- Dump of a DWORD --------------------------\n";
constexpr const char* kDoubleBanner = "\n--- Dump of a double -------------------------\n";
constexpr const char* kStringBanner = "\n--- Dump of a string -------------------------\n";
constexpr const char* kXYBanner = "\n--- Dump of a XY -----------------------------\n";
constexpr const char* kXYZBanner = "\n--- Dump of a XYZ ----------------------------\n";
constexpr const char* kXYPairBanner = "\n--- Dump of a XYPair -------------------------\n";
constexpr const char* kXYPairColumns = "    p1(x,y)               p2(x,y)\n";
constexpr const char* kXYZChainBanner = "\n--- Dump of a XYZChain -----------------------\n";
constexpr const char* kINTVectorBanner = "\n--- Dump of INTVector ------------------------\n";
constexpr const char* kINT64VectorBanner = "\n--- Dump of INT64Vector ----------------------\n";
constexpr const char* kDWVectorBanner = "\n--- Dump of DWVector -------------------------\n";
constexpr const char* kDBLVectorBanner = "\n--- Dump of DBLVector ------------------------\n";
constexpr const char* kSTRVectorBanner = "\n--- Dump of STRVector ------------------------\n";
constexpr const char* kXYVectorBanner = "\n--- Dump of a XYVector -----------------------\n";
constexpr const char* kXYVectorColumns = "         p1(x,y)                      \n";
constexpr const char* kINTINTVectorBanner = "\n--- Dump of an INTINTVector ------------------\n";
constexpr const char* kINTINTVectorColumns = "         p1(x,y)                      \n";
constexpr const char* kXYZVectorBanner = "\n--- Dump of a XYZVector ----------------------\n";
constexpr const char* kXYZVectorColumns = "         p1(x,y,z)                      \n";
constexpr const char* kXYPairVectorBanner = "\n--- Dump of a XYPairVector -------------------\n";
constexpr const char* kXYPairVectorColumns = "         p1(x,y)               p2(x,y)\n";
constexpr const char* kXYZChainVectorBanner = "\n--- Dump of a XYZChainVector -----------------\n";
constexpr const char* kfXZZVectorBanner = "\n--- Dump of an fXZZVector --------------------\n";
constexpr const char* kfXZZVectorColumns = "         p1(x,zmin,zmax)                      \n";
constexpr const char* kXYZVectorVectorBanner = "\n=== Dump of a XYZVectorVector ================\n";
constexpr const char* kFooter = "----------------------------------------------\n";
constexpr const char* kVectorVectorFooter = "==============================================\n";

// Shared formatting helpers for the dump lambdas: Fmt passes n to FormatDouble as the digit count,
// and Pad passes width w and a space fill to PadText.
CString Fmt(double v, int n) { return FormatDouble(v, n); }
CString Dec(int v) { return IntToText(static_cast<uint32_t>(v), 10); }
CString Pad(const CString& t, int w) { return PadText(t, w, 0, ' ', false, false); }
// Idx pads the bracketed index to 5 characters, so the element text in tabular dumps starts in one
// column. Indexed writes "[i] text" unpadded and adds its own newline.
CString Idx(size_t i) { return Pad("[" + Dec(static_cast<int>(i)) + "]", 5); }
CString Indexed(size_t i, const CString& text) { return "[" + Dec(static_cast<int>(i)) + "] " + text + "\n"; }

CString PointText(double x, double y, int n) { return "(" + Fmt(x, n) + "," + Fmt(y, n) + ")"; }
CString PointText(double x, double y, double z, int n) {
  return "(" + Fmt(x, n) + "," + Fmt(y, n) + "," + Fmt(z, n) + ")";
}
// Both points use 4 decimals and are padded to 19 characters, with three spaces between them, to
// match the two columns of kXYPairColumns.
CString PairLine(const XYPair& p) { return Pad(PointText(p.p1.x, p.p1.y, 4), 19) + "   " + Pad(PointText(p.p2.x, p.p2.y, 4), 19); }
// Only x takes the caller's digit count; y and z always use 4 decimals.
CString ChainPart(const char* label, const XYZ& p, int xDigits) {
  return Pad(CString(label) + "(" + Fmt(p.x, xDigits) + "," + Fmt(p.y, 4) + "," + Fmt(p.z, 4) + ")", 25);
}

}  // namespace

DebugDumper::DebugDumper() = default;

// With collect and log both off, Emit discards every line, so dumps made under these flags produce
// no output at all.
void DebugDumper::SetDefaultFlags() {
  collect = false;
  log = false;
  banner = true;
}

// Lines accumulate in lines, and each dump ends by showing all of them in one message box.
void DebugDumper::SetMessageBoxFlags() {
  collect = true;
  log = false;
  banner = true;
}

// Turning collect off also makes Show return at once, so dumps in log mode never open a message
// box.
void DebugDumper::SetLogFile(const CString& path) {
  logPath = path;
  log = true;
  collect = false;
  banner = false;
}

// doIt is the per-line gate: dump code passes banner for frame lines and true for content lines.
// The collect and log tests are independent, so one line can go to both targets when both flags
// are set.
void DebugDumper::Emit(const CString& line, bool doIt) {
  if (!doIt) return;
  if (collect) lines.Add(line);
  if (log) AppendLogLine(logPath, line);
}

// Lines are joined without separators because each one already ends in its own newline. No method
// here removes entries from lines, so a second dump shows the first dump's lines again above its
// own.
void DebugDumper::Show() {
  if (!collect) return;
  CString text;
  for (const CString& line : lines) text += line;
  AfxMessageBox(text, MB_OK, 0);
}

// Indices start at 0 and follow the range's iteration order. For an empty range, only the banner,
// the column line and the footer are written. lineOf must return one complete line, including its
// trailing newline.
template <class Range, class LineOf>
void DebugDumper::Dump(const char* bannerText, const char* columnLine, const Range& range, LineOf lineOf) {
  Emit(bannerText, banner);
  if (columnLine) Emit(columnLine, true);
  size_t i = 0;
  for (const auto& element : range) Emit(lineOf(i++, element), true);
  Emit(kFooter, banner);
  Show();
}

void DebugDumper::DumpOne(const char* bannerText, const CString& line) {
  Emit(bannerText, banner);
  Emit(line, true);
  Emit(kFooter, banner);
  Show();
}

void DebugDumper::DumpIntArray(const CArray<int, int>& values) {
  Dump(kIntArrayBanner, nullptr, values, [](size_t i, int v) { return Indexed(i, Dec(v)); });
}

void DebugDumper::DumpFloatArray(const CArray<float, float>& values) {
  Dump(kFloatArrayBanner, nullptr, values, [](size_t i, float v) { return Indexed(i, Fmt(v, 2)); });
}

void DebugDumper::DumpDoubleArray(const CArray<double, double>& values) {
  Dump(kDoubleArrayBanner, nullptr, values, [](size_t i, double v) { return Indexed(i, Fmt(v, 2)); });
}

void DebugDumper::DumpStringArray(const CStringArray& texts) {
  Dump(kStringArrayBanner, nullptr, texts, [](size_t i, const CString& t) { return Indexed(i, t); });
}

// Scalars go through DumpOne. A double gets 4 decimals here, whereas the float and double arrays
// and vectors use 2.
void DebugDumper::DumpInt(int value) { DumpOne(kIntBanner, Dec(value) + "\n"); }
void DebugDumper::DumpUInt(UINT value) { DumpOne(kUIntBanner, IntToText(value, 10) + "\n"); }
void DebugDumper::DumpDWord(DWORD value) { DumpOne(kDWordBanner, IntToText(value, 10) + "\n"); }
void DebugDumper::DumpDouble(double value) { DumpOne(kDoubleBanner, Fmt(value, 4) + "\n"); }
void DebugDumper::DumpString(const CString& text) { DumpOne(kStringBanner, text + "\n"); }

// Written out by hand rather than through DumpOne because each coordinate gets its own labelled
// line, with 2 decimals.
void DebugDumper::DumpXY(const XY& p) {
  Emit(kXYBanner, banner);
  Emit(" XY.x = " + Fmt(p.x, 2) + "\n", true);
  Emit(" XY.y = " + Fmt(p.y, 2) + "\n", true);
  Emit(kFooter, banner);
  Show();
}

void DebugDumper::DumpXYZ(const XYZ& p) {
  Emit(kXYZBanner, banner);
  Emit(" XYZ.x = " + Fmt(p.x, 2) + "\n", true);
  Emit(" XYZ.y = " + Fmt(p.y, 2) + "\n", true);
  Emit(" XYZ.z = " + Fmt(p.z, 2) + "\n", true);
  Emit(kFooter, banner);
  Show();
}

void DebugDumper::DumpXYPair(const XYPair& pair) {
  Emit(kXYPairBanner, banner);
  Emit(kXYPairColumns, true);
  Emit(PairLine(pair) + "\n", true);
  Emit(kFooter, banner);
  Show();
}

// A single chain shows x with 4 decimals; the chain vector dump further down uses 2 for x.
void DebugDumper::DumpXYZChain(const XYZChain& chain) {
  Emit(kXYZChainBanner, banner);
  Emit(ChainPart(" pkt (x,y,z):   ", chain.pkt, 4) + "\n", true);
  Emit(ChainPart(" post(x,y,z):   ", chain.post, 4) + "\n", true);
  Emit(kFooter, banner);
  Show();
}

void DebugDumper::DumpINTVector(const INTVector& values) {
  Dump(kINTVectorBanner, nullptr, values, [](size_t i, int v) { return Indexed(i, Dec(v)); });
}

void DebugDumper::DumpINT64Vector(const INT64Vector& values) {
  // Values are shown in hex with a 0x prefix, and the digits are filled with '0' to 16 characters
  // (8 for the DWORD vector below), so every entry has the same width.
  Dump(kINT64VectorBanner, nullptr, values, [](size_t i, int64_t v) {
    return Indexed(i, "0x" + PadText(Int64ToText(v, 16), 16, 1, '0', false, false));
  });
}

void DebugDumper::DumpDWVector(const DWVector& values) {
  Dump(kDWVectorBanner, nullptr, values, [](size_t i, DWORD v) {
    return Indexed(i, "0x" + PadText(IntToText(v, 16), 8, 1, '0', false, false));
  });
}

void DebugDumper::DumpDBLVector(const DBLVector& values) {
  Dump(kDBLVectorBanner, nullptr, values, [](size_t i, double v) { return Indexed(i, Fmt(v, 2)); });
}

void DebugDumper::DumpSTRVector(const STRVector& texts) {
  Dump(kSTRVectorBanner, nullptr, texts, [](size_t i, const CString& t) { return Indexed(i, t); });
}

// Point lists print a column caption, then per element a 5-character index and the point with 4
// decimals padded to 19 characters.
void DebugDumper::DumpXYVector(const XYVector& points) {
  Dump(kXYVectorBanner, kXYVectorColumns, points,
       [](size_t i, const XY& p) { return Idx(i) + Pad(PointText(p.x, p.y, 4), 19) + "\n"; });
}

void DebugDumper::DumpINTINTVector(const INTINTVector& points) {
  // Integer coordinates are widened to double so they can share PointText and are printed with 4
  // decimals like the floating point lists.
  Dump(kINTINTVectorBanner, kINTINTVectorColumns, points, [](size_t i, const INTINT& p) {
    return Idx(i) + Pad(PointText(static_cast<double>(p.x), static_cast<double>(p.y), 4), 19) + "\n";
  });
}

void DebugDumper::DumpXYZVector(const XYZVector& points) {
  Dump(kXYZVectorBanner, kXYZVectorColumns, points,
       [](size_t i, const XYZ& p) { return Idx(i) + Pad(PointText(p.x, p.y, p.z, 4), 19) + "\n"; });
}

void DebugDumper::DumpXYPairVector(const XYPairVector& pairs) {
  Dump(kXYPairVectorBanner, kXYPairVectorColumns, pairs,
       [](size_t i, const XYPair& p) { return Idx(i) + PairLine(p) + "\n"; });
}

void DebugDumper::DumpXYZChainVector(const XYZChainVector& chains) {
  // Each chain takes two lines: pkt follows the index, and post goes on the next line indented by
  // five spaces to sit under it. x uses 2 decimals here, y and z 4.
  Dump(kXYZChainVectorBanner, nullptr, chains, [](size_t i, const XYZChain& c) {
    return Idx(i) + ChainPart(" pkt (x,y,z):   ", c.pkt, 2) + "\n     " + ChainPart(" post(x,y,z):   ", c.post, 2) +
           "\n";
  });
}

void DebugDumper::DumpfXZZVector(const fXZZVector& values) {
  // Width 26 rather than 19 leaves room for three values per entry.
  Dump(kfXZZVectorBanner, kfXZZVectorColumns, values,
       [](size_t i, const fXZZ& v) { return Idx(i) + Pad(PointText(v.x, v.zmin, v.zmax, 4), 26) + "\n"; });
}

// Each polygon is a complete nested DumpXYZVector with its own banner, footer and Show, preceded
// by its index; the outer frame uses '=' to stand apart from them. With collect on, a message box
// therefore opens once per polygon and once more at the end, each time listing all lines so far.
void DebugDumper::DumpXYZVectorVector(const XYZVectorVector& polygons) {
  Emit(kXYZVectorVectorBanner, banner);
  for (size_t i = 0; i < polygons.size(); ++i) {
    Emit(Idx(i), true);
    DumpXYZVector(polygons[i]);
  }
  Emit(kVectorVectorFooter, banner);
  Show();
}
