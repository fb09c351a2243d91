// Device contexts and their objects as programs use them.
#include <cstdio>
#include <vector>

#include "UiTestSupport.h"

namespace {

class GdiTest : public UiTest {};

// The usual order (select the old bitmap back, delete the bitmap, then the DC) frees the bitmap: a memory DC
// starts with a bitmap of its own that selecting gives back.
TEST_F(GdiTest, ABitmapSelectedOutOfAMemoryDcCanBeDeleted) {
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(mem, 20, 10);
  HGDIOBJ old = SelectObject(mem, bmp);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(GetCurrentObject(mem, OBJ_BITMAP), bmp);
  RECT r{0, 0, 20, 10};
  FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  EXPECT_EQ(GetPixel(mem, 5, 5), RGB(0, 0, 0));
  EXPECT_FALSE(DeleteObject(bmp));  // still selected
  EXPECT_EQ(SelectObject(mem, old), bmp);
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_EQ(GetObjectType(bmp), 0u);
  EXPECT_TRUE(FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))));  // drawing into the default one
  EXPECT_TRUE(DeleteDC(mem));
}

// Every sign and letter of the symbol font that the special-character dialog offers is drawn, none as the box
// of a character the face lacks (the radical extender at 0x60, a private character, is drawn as that box).
TEST_F(GdiTest, TheSymbolFontsSignsAreDrawnNotAsBoxes) {
  constexpr int kSide = 32;
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(mem, kSide, kSide);
  HGDIOBJ oldBitmap = SelectObject(mem, bmp);
  HFONT font = CreateFont(-24, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, SYMBOL_CHARSET, 0, 0, 0, 0, "Symbol");
  HGDIOBJ oldFont = SelectObject(mem, font);
  const auto picture = [&](unsigned char byte) {
    RECT r{0, 0, kSide, kSide};
    FillRect(mem, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    const char text[2] = {static_cast<char>(byte), 0};
    TextOut(mem, 4, 2, text, 1);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) pixels.push_back(GetPixel(mem, x, y));
    return pixels;
  };
  const std::vector<COLORREF> box = picture(0x60);
  std::vector<unsigned char> offered;
  for (int c = 'a'; c <= 'z'; ++c) offered.push_back(static_cast<unsigned char>(c));
  for (int c = 'A'; c <= 'Z'; ++c) offered.push_back(static_cast<unsigned char>(c));
  for (int c = 0xA1; c <= 0xFC; ++c) offered.push_back(static_cast<unsigned char>(c));
  for (unsigned char byte : offered) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "0x%02X", byte);
    SCOPED_TRACE(hex);
    EXPECT_NE(picture(byte), box);
  }
  SelectObject(mem, oldFont);
  DeleteObject(font);
  SelectObject(mem, oldBitmap);
  DeleteObject(bmp);
  DeleteDC(mem);
}

}  // namespace
