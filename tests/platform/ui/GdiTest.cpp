// Device contexts and their objects as programs use them.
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

}  // namespace
