// Arbitrary bytes as a sequence of calls on a 2D and a 3D graph (standalone, no window): any counts, NaN,
// infinities and huge values, texts of any bytes, any outline handles, null arrays. A refused call throws
// plotvane::Error and stores nothing; nothing else may escape. Both models are then drawn: the 2D model to a
// small image and as a metafile (whose records must add up), the 3D model to a small image and as a bitmap
// (of the exact size).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fuzz/FuzzSupport.h"
#include "platform/plotvane/BmpWriter.h"
#include "platform/plotvane/CPlotvane2D.h"
#include "platform/plotvane/CPlotvane3D.h"
#include "platform/plotvane/EmfWriter.h"
#include "platform/plotvane/Plotvane.h"
#include "platform/plotvane/RenderFiles.h"

namespace {

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  int32_t Int() {
    const uint8_t kind = Byte();
    switch (kind % 8) {
      case 0: return int32_t(Byte()) - 16;
      case 1: return -1;
      case 2: return plotvane::kMaxCount + int32_t(Byte() % 3) - 1;
      case 3: return std::numeric_limits<int32_t>::min();
      case 4: return std::numeric_limits<int32_t>::max();
      default: {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v = (v << 8) | Byte();
        return static_cast<int32_t>(v);
      }
    }
  }
  // Small counts mostly, so that the arrays stay small; now and then the edges.
  int32_t Count() {
    const uint8_t b = Byte();
    if (b < 240) return b % 40;
    return Int();
  }
  double Number() {
    const uint8_t kind = Byte();
    switch (kind % 12) {
      case 0: return std::numeric_limits<double>::quiet_NaN();
      case 1: return std::numeric_limits<double>::infinity();
      case 2: return -std::numeric_limits<double>::infinity();
      case 3: return 1e300 * ((kind & 0x80) ? -1 : 1);
      case 4: return 3.4e38 * ((kind & 0x80) ? -1 : 1);  // near the float limit
      case 5: return 1e-300;
      case 6: {
        double v;
        uint64_t bits = 0;
        for (int i = 0; i < 8; ++i) bits = (bits << 8) | Byte();
        std::memcpy(&v, &bits, sizeof v);
        return v;
      }
      default: return (int(Byte()) - 128) / 4.0;
    }
  }
  float Float() { return static_cast<float>(Number()); }
  short Short() { return static_cast<short>(Int()); }
  BOOL Bool() { return Byte() & 1; }
  std::string Text() {
    const size_t n = Byte() % 24;
    std::string t;
    for (size_t i = 0; i < n && !Done(); ++i) t += static_cast<char>(Byte());
    return t;
  }
  // n values (n from Count); a null array when the input asks for one.
  std::vector<double> Doubles(int32_t n) {
    std::vector<double> v(n > 0 && n <= plotvane::kMaxCount ? size_t(n) : 0);
    for (double& x : v) x = Done() ? 0 : Number();
    return v;
  }
  std::vector<float> Floats(int64_t n) {
    std::vector<float> v(n > 0 && n <= 3 * plotvane::kMaxCount ? size_t(n) : 0);
    for (float& x : v) x = Done() ? 0 : Float();
    return v;
  }
  template <typename T>
  const T* Array(const std::vector<T>& v) {
    return (Byte() % 16 == 0) ? nullptr : v.data();
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void Call2D(CPlotvane2D& g, Input& in) {
  switch (in.Byte() % 26) {
    case 0: g.Clear(); break;
    case 1: g.Redraw(); break;
    case 2: g.ZoomToFit(); break;
    case 3: g.SetAutoScale(in.Bool()); break;
    case 4: g.SetDisplayFlag(in.Bool()); break;
    case 5: g.DrawLine(in.Number(), in.Number(), in.Number(), in.Number()); break;
    case 6: g.DrawRectangle(in.Number(), in.Number(), in.Number(), in.Number()); break;
    case 7: {
      const int32_t n = in.Count();
      const auto xs = in.Doubles(n), ys = in.Doubles(n);
      // An array shorter than the count is never handed over: such a call is the caller's fault.
      if (n > 0 && n <= plotvane::kMaxCount && (xs.size() < size_t(n) || ys.size() < size_t(n))) break;
      g.DrawPolygon(n, in.Array(xs), in.Array(ys));
      break;
    }
    case 8: g.DrawText(in.Number(), in.Number(), in.Number(), in.Number(), in.Text().c_str()); break;
    case 9:
      g.DrawLeaderText(in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Number(),
                       in.Text().c_str());
      break;
    case 10:
      g.DrawDimension(in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Number(),
                      in.Number(), in.Text().c_str(), in.Short(), in.Bool(), in.Short());
      break;
    case 11: g.SetTextBackground(in.Int(), in.Int() % 4); break;
    case 12: g.DrawPointLoad(in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Text().c_str()); break;
    case 13: {
      const std::string t1 = in.Text(), t2 = in.Text();
      g.DrawLineLoad(in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(), in.Float(),
                     in.Float(), t1.c_str(), t2.c_str());
      break;
    }
    case 14: g.DrawArc(in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Number()); break;
    case 15: g.DrawPoint(in.Number(), in.Number(), in.Number()); break;
    case 16: {
      const std::string t = in.Text();
      g.DrawTitle(t.c_str(), in.Short(), in.Short());
      break;
    }
    case 17: {
      const std::string t = in.Text();
      const double w = g.GetTextWidth(in.Number(), t.c_str());
      FUZZ_CHECK(!(w < 0));
      break;
    }
    case 18: g.SetWorld(in.Number(), in.Number(), in.Number(), in.Number()); break;
    case 19: {
      double x1, y1, x2, y2;
      g.GetWorld(&x1, &y1, &x2, &y2);
      break;
    }
    case 20: g.SetPen(in.Int(), in.Int() % 8, in.Int() % 9, in.Bool()); break;
    case 21: g.SetElementPen(in.Int() % 8, in.Int(), in.Int() % 8, in.Int() % 9); break;
    case 22:
      g.DrawForceArrow(in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Number(), in.Number(),
                       in.Bool());
      break;
    case 23: {
      const std::string t = in.Text();
      g.AddMenuItem(t.c_str(), in.Int(), in.Bool(), in.Bool());
      break;
    }
    default: {
      // A pen or an object followed by a plain line, so that pens and objects meet elements.
      g.SetPen(in.Int(), in.Byte() % 8, in.Byte() % 9, TRUE);
      g.DrawLine(in.Byte(), in.Byte(), in.Byte(), in.Byte());
      break;
    }
  }
}

void Call3D(CPlotvane3D& g, Input& in, std::vector<int32_t>& handles) {
  auto point = [&] {
    std::vector<float> p(3);
    for (float& v : p) v = in.Float();
    return p;
  };
  switch (in.Byte() % 22) {
    case 0: g.Clear(); break;
    case 1: g.SetBackground(in.Int()); break;
    case 2: g.SetView(in.Bool(), in.Bool(), in.Bool()); break;
    case 3: {
      const short n = static_cast<short>(in.Count());
      const auto p = in.Floats(3 * int64_t(n));
      if (n > 0 && p.size() < size_t(3 * int64_t(n))) break;
      g.DrawPolyline(n, in.Array(p));
      break;
    }
    case 4: {
      const short n = static_cast<short>(in.Count());
      const auto p = in.Floats(3 * int64_t(n));
      if (n > 0 && p.size() < size_t(3 * int64_t(n))) break;
      g.DrawPolygon(n, in.Array(p), in.Bool());
      break;
    }
    case 5: {
      const auto o = point(), x = point(), y = point(), z = point();
      g.SetAxes(o.data(), x.data(), y.data(), z.data(), in.Bool());
      break;
    }
    case 6: {
      const int32_t n = in.Count();
      const auto xy = in.Floats(2 * int64_t(n));
      if (n > 0 && xy.size() < size_t(2 * int64_t(n))) break;
      handles.push_back(g.AddOutline(n, in.Array(xy)));
      break;
    }
    case 7: {
      const auto p1 = point(), p2 = point();
      auto handle = [&] {
        const uint8_t b = in.Byte();
        if (!handles.empty() && b < 200) return handles[b % handles.size()] * ((b & 1) ? -1 : 1);
        return in.Int();
      };
      const int32_t h1 = handle(), h2 = handle();
      g.AddSolid(p1.data(), p2.data(), h1, h2, in.Float());
      break;
    }
    case 8: {
      const auto p = point(), d = point();
      const float length = in.Float(), f = in.Float();
      g.DrawPointLoad3D(p.data(), d.data(), length, f, in.Text().c_str());
      break;
    }
    case 9: {
      const auto a = point(), b = point(), d = point();
      const float f1 = in.Float(), f2 = in.Float(), f3 = in.Float();
      const int32_t k = in.Int();
      const std::string t1 = in.Text(), t2 = in.Text();
      g.DrawLineLoad3D(a.data(), b.data(), d.data(), f1, f2, f3, k, t1.c_str(), t2.c_str());
      break;
    }
    case 10: {
      const int32_t n = in.Count();
      const auto p = in.Floats(3 * int64_t(n)), v = in.Floats(n);
      if (n > 0 && (p.size() < size_t(3 * int64_t(n)) || v.size() < size_t(n))) break;
      const auto d = point();
      const float head = in.Float();
      g.DrawDiagram3D(n, in.Array(p), d.data(), head, in.Array(v), in.Text().c_str());
      break;
    }
    case 11: {
      const auto a = point(), b = point(), c = point(), d = point();
      g.DrawDimension3D(a.data(), b.data(), c.data(), d.data(), in.Text().c_str());
      break;
    }
    case 12: {
      const int32_t colour = in.Int();
      const BOOL flag = in.Bool();
      const std::string font = in.Text();
      const short size = in.Short();
      g.SetStyle(colour, flag, font.c_str(), size, in.Float());
      break;
    }
    case 13: {
      const auto p = point();
      g.DrawText(p.data(), in.Text().c_str());
      break;
    }
    case 14: {
      const auto p = point(), d1 = point(), d2 = point();
      const float length = in.Float();
      g.DrawArrow(p.data(), d1.data(), d2.data(), length, in.Bool());
      break;
    }
    case 15: {
      const std::string t = in.Text();
      g.AddMenuItem(t.c_str(), in.Int(), in.Bool(), in.Bool());
      break;
    }
    case 16: {
      const std::string a = in.Text(), b = in.Text(), c = in.Text();
      g.SetAxisTitles(in.Bool(), a.c_str(), b.c_str(), c.c_str());
      break;
    }
    case 17: {
      const int32_t n = in.Count();
      const auto p = in.Floats(3 * int64_t(n));
      if (n > 0 && p.size() < size_t(3 * int64_t(n))) break;
      const int32_t count = g.Triangulate(n, in.Array(p));
      FUZZ_CHECK(count >= 0 && count % 9 == 0);
      std::vector<float> out(size_t(count) + 1, -7.0f);
      g.GetTriangles(out.data());
      FUZZ_CHECK(out.back() == -7.0f);  // no more than announced
      break;
    }
    default: {
      // A solid of a known outline, so that outlines and solids meet.
      const float square[] = {0, 0, 1, 0, 1, 1, 0, 1};
      const int32_t h = g.AddOutline(4, square);
      const float a[] = {float(in.Byte()), float(in.Byte()), 0}, b[] = {float(in.Byte()), 0, float(in.Byte())};
      g.AddSolid(a, b, h, -h, in.Float());
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Input in(data, size);
  CPlotvane2D g2;
  CPlotvane3D g3;
  std::vector<int32_t> handles;
  for (int calls = 0; calls < 200 && !in.Done(); ++calls) {
    try {
      if (in.Byte() & 1)
        Call2D(g2, in);
      else
        Call3D(g3, in, handles);
    } catch (const plotvane::Error&) {
    }
  }
  const int w = 48 + in.Byte() % 32, h = 32 + in.Byte() % 32;
  FUZZ_CHECK(plotvane::RenderImage(g2.Model(), w, h).size() == size_t(w) * size_t(h));
  const std::string emf = plotvane::MetafileOf(g2.Model(), w, h);
  FUZZ_CHECK(!plotvane::MetafileRecords(emf).empty());
  const std::string bmp = plotvane::BitmapOf(g3.Model(), w, h);
  FUZZ_CHECK(bmp.size() == 54 + size_t((3 * w + 3) / 4 * 4) * size_t(h));
  return 0;
}
