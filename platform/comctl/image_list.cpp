// Image lists: images of one size kept as pixels with a mask (which pixels are transparent), added from
// bitmaps cut into squares of the list's width, and drawn onto device contexts.
#include <algorithm>
#include <utility>
#include <vector>

#include "commctrl.h"
#include "errhandlingapi.h"
#include "winerror.h"
#include "wingdi.h"

// Every image holds cx * cy pixels row by row, with a transparent flag per pixel in the same
// order; background stays CLR_NONE until set.
struct _IMAGELIST {
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
  COLORREF background = CLR_NONE;
  struct Image {
    std::vector<COLORREF> pixels;
    std::vector<bool> transparent;
  };
  std::vector<Image> images;
};

namespace vwin::comctl {
namespace {

SIZE bitmap_size(HBITMAP bitmap) {
  BITMAP info{};
  // A null or unreadable bitmap gives a zero size, which add_images rejects as smaller than one
  // image.
  if (!bitmap || !GetObjectW(bitmap, sizeof(info), &info)) return SIZE{};
  return SIZE{info.bmWidth, info.bmHeight};
}

// Reads the pixels of a bitmap, row by row.
std::vector<COLORREF> read_pixels(HBITMAP bitmap, SIZE size) {
  // Pixels are stored row-major at y * width + x, read one at a time through a memory DC that gets
  // its old bitmap back before deletion.
  std::vector<COLORREF> pixels(static_cast<std::size_t>(size.cx) * static_cast<std::size_t>(size.cy));
  HDC hdc = CreateCompatibleDC(nullptr);
  const HGDIOBJ previous = SelectObject(hdc, bitmap);
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) pixels[static_cast<std::size_t>(y * size.cx + x)] = GetPixel(hdc, x, y);
  SelectObject(hdc, previous);
  DeleteDC(hdc);
  return pixels;
}

// Adds the squares of a bitmap; a pixel is transparent where `is_transparent(index)` says so.
template <typename Transparent>
int add_images(HIMAGELIST list, HBITMAP bitmap, Transparent is_transparent) {
  const SIZE size = bitmap_size(bitmap);
  // A bitmap narrower or lower than one image adds nothing and gives -1.
  if (!list || size.cx < list->cx || size.cy < list->cy) return -1;
  const std::vector<COLORREF> pixels = read_pixels(bitmap, size);
  const int first = static_cast<int>(list->images.size());
  // The bitmap is cut left to right into squares cx wide using its top cy rows; with cx 16 a
  // bitmap 40 wide gives images at 0 and 16, drops its last 8 columns and returns the index of the
  // first one added.
  for (int left = 0; left + list->cx <= size.cx; left += list->cx) {
    _IMAGELIST::Image image;
    for (int y = 0; y < list->cy; ++y)
      for (int x = 0; x < list->cx; ++x) {
        // The predicate gets the index into the whole bitmap, not into the image.
        const auto index = static_cast<std::size_t>(y * size.cx + left + x);
        image.pixels.push_back(pixels[index]);
        // Without ILC_MASK no pixel is ever transparent.
        image.transparent.push_back((list->flags & ILC_MASK) && is_transparent(index, pixels[index]));
      }
    list->images.push_back(std::move(image));
  }
  return first;
}

}  // namespace
}  // namespace vwin::comctl

extern "C" {

HIMAGELIST WINAPI ImageList_Create(int cx, int cy, UINT flags, int cInitial, int) {
  // cInitial only reserves room; the last argument is not used.
  if (cx <= 0 || cy <= 0 || cInitial < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  auto* list = new _IMAGELIST;
  list->cx = cx;
  list->cy = cy;
  list->flags = flags;
  list->images.reserve(static_cast<std::size_t>(cInitial));
  return list;
}

BOOL WINAPI ImageList_Destroy(HIMAGELIST himl) {
  if (!himl) return FALSE;
  delete himl;
  return TRUE;
}

int WINAPI ImageList_Add(HIMAGELIST himl, HBITMAP hbmImage, HBITMAP hbmMask) {
  // With no mask bitmap every pixel is opaque.
  if (!hbmMask) return vwin::comctl::add_images(himl, hbmImage, [](std::size_t, COLORREF) { return false; });
  const SIZE size = vwin::comctl::bitmap_size(hbmMask);
  const std::vector<COLORREF> mask = vwin::comctl::read_pixels(hbmMask, size);
  return vwin::comctl::add_images(himl, hbmImage, [&](std::size_t index, COLORREF) {
    // Indexes past the end of the mask stay opaque.
    return index < mask.size() && (mask[index] & 0xFFFFFF) != 0;  // white mask pixels are transparent
  });
}

int WINAPI ImageList_AddMasked(HIMAGELIST himl, HBITMAP hbmImage, COLORREF crMask) {
  return vwin::comctl::add_images(himl, hbmImage, [crMask](std::size_t, COLORREF pixel) {
    // Only the RGB bytes are compared; CLR_NONE makes every pixel opaque.
    return crMask != CLR_NONE && (pixel & 0xFFFFFF) == (crMask & 0xFFFFFF);
  });
}

BOOL WINAPI ImageList_Remove(HIMAGELIST himl, int i) {
  // -1 removes all images; otherwise later images move down one index.
  if (!himl || i < -1 || i >= static_cast<int>(himl->images.size())) return FALSE;
  if (i == -1)
    himl->images.clear();
  else
    himl->images.erase(himl->images.begin() + i);
  return TRUE;
}

int WINAPI ImageList_GetImageCount(HIMAGELIST himl) {
  return himl ? static_cast<int>(himl->images.size()) : 0;
}

BOOL WINAPI ImageList_GetIconSize(HIMAGELIST himl, int* cx, int* cy) {
  if (!himl || !cx || !cy) return FALSE;
  *cx = himl->cx;
  *cy = himl->cy;
  return TRUE;
}

COLORREF WINAPI ImageList_SetBkColor(HIMAGELIST himl, COLORREF clrBk) {
  if (!himl) return CLR_NONE;
  // Returns the color it replaces.
  return std::exchange(himl->background, clrBk);
}

COLORREF WINAPI ImageList_GetBkColor(HIMAGELIST himl) {
  return himl ? himl->background : CLR_NONE;
}

BOOL WINAPI ImageList_Draw(HIMAGELIST himl, int i, HDC hdcDst, int x, int y, UINT fStyle) {
  if (!himl || !hdcDst || i < 0 || i >= static_cast<int>(himl->images.size())) return FALSE;
  const _IMAGELIST::Image& image = himl->images[static_cast<std::size_t>(i)];
  // The background is used only when one is set and ILD_TRANSPARENT is not asked for.
  const bool use_background = himl->background != CLR_NONE && !(fStyle & ILD_TRANSPARENT);
  for (int row = 0; row < himl->cy; ++row)
    for (int column = 0; column < himl->cx; ++column) {
      const auto index = static_cast<std::size_t>(row * himl->cx + column);
      COLORREF color = image.pixels[index];
      // ILD_MASK draws the mask itself, white where transparent and black elsewhere; otherwise
      // transparent pixels are left alone or painted in the background color.
      if (fStyle & ILD_MASK)
        color = image.transparent[index] ? RGB(255, 255, 255) : RGB(0, 0, 0);
      else if (image.transparent[index] && !use_background)
        continue;
      else if (image.transparent[index])
        color = himl->background;
      SetPixel(hdcDst, x + column, y + row, color);
    }
  return TRUE;
}

}  // extern "C"
