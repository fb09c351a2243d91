// Arbitrary bytes as the data of an embedded picture of a kind the first byte chooses, decoded; or as RTF laid
// out at a width the first byte chooses, queried, painted, and laid out again after an edit, which must give
// the layout a full one gives. Decoding and layout must stay in bounds and end, whatever the bytes are.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/FuzzSupport.h"
#include "platform/richedit/RtfReader.h"
#include "platform/ui/richeditctrl/richlayout.h"

namespace {

void Picture(uint8_t mode, const uint8_t* data, size_t size) {
  static const char* const kinds[] = {"\\pngblip", "\\dibitmap0", "\\wmetafile8", "\\emfblip",
                                      "\\wbitmap0\\picw13\\pich7\\wbmbitspixel", "\\jpegblip"};
  std::string group = std::string("{\\pict") + kinds[(mode >> 1) % 6];
  if ((mode >> 1) % 6 == 4) group += std::to_string(mode >> 5 == 0 ? 1 : (mode >> 5) * 4);
  if (mode & 0x80) {
    group += "\\bin" + std::to_string(size) + " " + std::string(reinterpret_cast<const char*>(data), size) + "}";
  } else {
    static const char* digits = "0123456789abcdef";
    group += " ";
    for (size_t i = 0; i < size; ++i) {
      group += digits[data[i] >> 4];
      group += digits[data[i] & 15];
    }
    group += "}";
  }
  const auto p = ui::ReadRichPicture(group, true);
  FUZZ_CHECK(p->widthTwips >= 0 && p->widthTwips <= 100000 && p->heightTwips >= 0 && p->heightTwips <= 100000);
}

void Layout(uint8_t mode, const uint8_t* data, size_t size) {
  richedit::RtfReadLimits limits;
  limits.maxDepth = 64;
  richedit::RichCharFormat base;
  base.face = "Arial";
  richedit::RichDocument doc = richedit::ReadRtf(std::string(reinterpret_cast<const char*>(data), size), base,
                                                 richedit::kAlignLeft, nullptr, limits);
  ui::RichLayout layout;
  layout.SetDocument(&doc);
  layout.SetFormatRect(RECT{20, 5, 20 + 40 * ((mode >> 1) & 7) + 1, 300});
  layout.SetLineWidth((mode & 0x10) ? 9086 : 0);
  if (mode & 0x20) layout.SetZoom(3, 2);
  const size_t length = doc.Length();
  const size_t lines = layout.LineCount();
  FUZZ_CHECK(lines >= doc.paragraphs.size());
  for (size_t pos : {size_t{0}, length / 2, length}) {
    const ui::RichCaret c = layout.Caret(pos);
    FUZZ_CHECK(layout.PositionAt(POINT{c.x, c.y + c.height / 2}) <= length);
    FUZZ_CHECK(layout.LineOf(pos) < lines);
    FUZZ_CHECK(layout.LineMove(pos, 1, c.x) <= length);
    FUZZ_CHECK(layout.PageMove(pos, -1, 100, c.x) <= length);
  }
  FUZZ_CHECK(layout.LineStart(lines - 1) <= layout.LineEnd(lines - 1));
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 200, 120);
  HGDIOBJ old = SelectObject(dc, bmp);
  ui::RichPaintOptions options;
  options.selMin = length / 3;
  options.selMax = length;
  options.caret = true;
  options.caretPos = length / 2;
  layout.Paint(dc, RECT{0, 0, 200, 120}, POINT{0, (mode & 0x40) ? layout.TotalHeight() / 2 : 0}, options);
  SelectObject(dc, old);
  DeleteObject(bmp);
  DeleteDC(dc);
  // An edit in the middle: the incremental layout is the full one.
  const size_t middle = doc.paragraphs.size() / 2;
  if (!doc.paragraphs[middle].runs.empty()) doc.paragraphs[middle].runs.front().text += U"x y";
  layout.Update(middle, 1, 1);
  const std::string incremental = layout.Describe();
  layout.Layout();
  FUZZ_CHECK(incremental == layout.Describe());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0 || size > 200000) return 0;
  const uint8_t mode = data[0];
  if (mode & 1)
    Picture(mode, data + 1, size - 1);
  else
    Layout(mode, data + 1, size - 1);
  return 0;
}
