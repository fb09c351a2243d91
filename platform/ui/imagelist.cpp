// Image lists: images of one size cut from bitmaps (optionally with a mask colour made transparent),
// drawn into device contexts.
#include <algorithm>

#include "platform/ui/detail/gdi.h"

namespace ui::detail {

struct ImageListObj {
  int cx = 16, cy = 16;
  UINT flags = 0;
  COLORREF bk = CLR_NONE;
  std::vector<cairo_surface_t*> images;
  ~ImageListObj() {
    for (cairo_surface_t* s : images) cairo_surface_destroy(s);
  }
};

static HandleTable<ImageListObj>& ImageLists() {
  static auto* t = new HandleTable<ImageListObj>(kImageListHandle);
  return *t;
}

}  // namespace ui::detail

using namespace ui::detail;

// A size outside 1..1024 in either direction gives a null handle. The last two int arguments are
// ignored, so the list starts empty and grows one image at a time.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int, int) {
  if (cx <= 0 || cy <= 0 || cx > 1024 || cy > 1024) return nullptr;
  auto il = std::make_unique<ImageListObj>();
  il->cx = cx;
  il->cy = cy;
  il->flags = flags;
  return static_cast<HIMAGELIST>(ImageLists().Add(std::move(il)));
}
// Returns FALSE when the handle is unknown. Otherwise removing it ends the ImageListObj, whose
// destructor releases every image.
BOOL ImageList_Destroy(HIMAGELIST h) { return ImageLists().Remove(h) ? TRUE : FALSE; }
int ImageList_GetImageCount(HIMAGELIST h) {
  ImageListObj* il = ImageLists().Get(h);
  return il ? static_cast<int>(il->images.size()) : 0;
}
// The list shrinks from the end, releasing each surface it drops. It grows with new blank cx-by-cy
// ARGB32 surfaces, which cairo creates all zero and so fully transparent.
BOOL ImageList_SetImageCount(HIMAGELIST h, UINT n) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return FALSE;
  while (il->images.size() > n) {
    cairo_surface_destroy(il->images.back());
    il->images.pop_back();
  }
  while (il->images.size() < n) il->images.push_back(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, il->cx, il->cy));
  return TRUE;
}

static int AddCut(ImageListObj* il, cairo_surface_t* src, COLORREF mask, bool useMask) {
  if (!src) return -1;
  const int w = cairo_image_surface_get_width(src), hgt = cairo_image_surface_get_height(src);
  const int first = static_cast<int>(il->images.size());
  cairo_surface_flush(src);
  for (int x = 0; x + il->cx <= w || (x == 0 && w > 0); x += il->cx) {
    cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, il->cx, il->cy);
    cairo_t* cr = cairo_create(img);
    // Offsetting the source by -x puts column x of src at column 0 of the tile. Rows below cy fall
    // outside the tile and are clipped.
    cairo_set_source_surface(cr, src, -x, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    if (useMask) {
      // Pixels are edited directly, so cairo must flush pending drawing first. mark_dirty
      // afterwards tells cairo the data changed.
      cairo_surface_flush(img);
      unsigned char* data = cairo_image_surface_get_data(img);
      const int stride = cairo_image_surface_get_stride(img);
      // Packs the mask as 0x00RRGGBB to match the colour bits of a native ARGB32 pixel; RGB(1,2,3)
      // gives 0x010203. Only the low 24 bits are compared, so alpha is ignored. A match becomes 0,
      // which is fully transparent.
      const uint32_t key = (GetRValue(mask) << 16) | (GetGValue(mask) << 8) | GetBValue(mask);
      // Rows below the source's height were never painted and are already transparent, so they are
      // skipped.
      for (int y = 0; y < std::min(il->cy, hgt); ++y)
        for (int k = 0; k < il->cx; ++k) {
          uint32_t& px = *reinterpret_cast<uint32_t*>(data + y * stride + k * 4);
          if ((px & 0xFFFFFF) == key) px = 0;
        }
      cairo_surface_mark_dirty(img);
    }
    il->images.push_back(img);
    // Stops after the tile that reaches the right edge. This also ends the single-tile case for
    // sources narrower than cx.
    if (x + il->cx >= w) break;
  }
  return first;
}

// The mask bitmap argument is ignored, so no colour is made transparent.
int ImageList_Add(HIMAGELIST h, HBITMAP bmp, HBITMAP) {
  ImageListObj* il = ImageLists().Get(h);
  return il ? AddCut(il, BitmapSurface(bmp), 0, false) : -1;
}
int ImageList_AddMasked(HIMAGELIST h, HBITMAP bmp, COLORREF mask) {
  ImageListObj* il = ImageLists().Get(h);
  return il ? AddCut(il, BitmapSurface(bmp), mask, true) : -1;
}
// The icon argument is unused. Slot i gets a blank cx-by-cy surface, or, when i is out of range
// (such as -1), a blank one is appended and its new index returned.
int ImageList_ReplaceIcon(HIMAGELIST h, int i, HICON) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return -1;
  cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, il->cx, il->cy);
  if (i < 0 || i >= static_cast<int>(il->images.size())) {
    il->images.push_back(img);
    return static_cast<int>(il->images.size()) - 1;
  }
  cairo_surface_destroy(il->images[static_cast<size_t>(i)]);
  il->images[static_cast<size_t>(i)] = img;
  return i;
}
BOOL ImageList_Replace(HIMAGELIST h, int i, HBITMAP bmp, HBITMAP) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il || i < 0 || i >= static_cast<int>(il->images.size())) return FALSE;
  // A temporary list with the same tile size receives the cut. Its destructor releases every tile
  // left in it when the function returns.
  ImageListObj tmp;
  tmp.cx = il->cx;
  tmp.cy = il->cy;
  if (AddCut(&tmp, BitmapSurface(bmp), 0, false) < 0 || tmp.images.empty()) return FALSE;
  cairo_surface_destroy(il->images[static_cast<size_t>(i)]);
  il->images[static_cast<size_t>(i)] = tmp.images.front();
  // The first tile now belongs to slot i. Removing it from tmp keeps tmp's destructor from
  // releasing it.
  tmp.images.erase(tmp.images.begin());
  return TRUE;
}
BOOL ImageList_Remove(HIMAGELIST h, int i) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return FALSE;
  // -1 empties the whole list through ImageList_SetImageCount.
  if (i == -1) return ImageList_SetImageCount(h, 0);
  if (i < 0 || i >= static_cast<int>(il->images.size())) return FALSE;
  cairo_surface_destroy(il->images[static_cast<size_t>(i)]);
  // Erasing shifts later images down, so each index after i drops by one.
  il->images.erase(il->images.begin() + i);
  return TRUE;
}
BOOL ImageList_Draw(HIMAGELIST h, int i, HDC dc, int x, int y, UINT) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il || i < 0 || i >= static_cast<int>(il->images.size())) return FALSE;
  // The surface goes to BitmapFromSurface with an extra reference added first. The temporary
  // bitmap is deleted once the blit is done.
  HBITMAP tmp = BitmapFromSurface(cairo_surface_reference(il->images[static_cast<size_t>(i)]));
  HDC mem = CreateCompatibleDC(dc);
  HGDIOBJ old = SelectObject(mem, tmp);
  // Copies exactly cx by cy pixels with SRCCOPY. The style argument is ignored.
  BitBlt(dc, x, y, il->cx, il->cy, mem, 0, 0, SRCCOPY);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(tmp);
  return TRUE;
}
BOOL ImageList_GetIconSize(HIMAGELIST h, int* cx, int* cy) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return FALSE;
  if (cx) *cx = il->cx;
  if (cy) *cy = il->cy;
  return TRUE;
}
COLORREF ImageList_SetBkColor(HIMAGELIST h, COLORREF c) {
  ImageListObj* il = ImageLists().Get(h);
  if (!il) return CLR_NONE;
  COLORREF o = il->bk;
  il->bk = c;
  return o;
}
COLORREF ImageList_GetBkColor(HIMAGELIST h) {
  ImageListObj* il = ImageLists().Get(h);
  return il ? il->bk : CLR_NONE;
}
// The image height comes from the bitmap and the width from cx. A mask of CLR_NONE adds the bitmap
// plainly, and any other value adds ILC_MASK and makes that colour transparent. The tiles are
// painted into new surfaces, so the bitmap can be deleted right after.
HIMAGELIST ImageList_LoadBitmap(HINSTANCE inst, LPCSTR name, int cx, int grow, COLORREF mask) {
  HBITMAP b = LoadBitmap(inst, name);
  if (!b) return nullptr;
  BITMAP bm{};
  GetObject(b, sizeof(bm), &bm);
  HIMAGELIST il = ImageList_Create(cx, bm.bmHeight, ILC_COLOR32 | (mask != CLR_NONE ? ILC_MASK : 0), 4, grow);
  if (mask != CLR_NONE) ImageList_AddMasked(il, b, mask); else ImageList_Add(il, b, nullptr);
  DeleteObject(b);
  return il;
}
