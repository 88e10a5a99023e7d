// LoadIcon, LoadCursor, SetCursor, GetCursor, DrawIcon, DestroyIcon, LoadBitmap.
#include "errhandlingapi.h"
#include "user/icons.h"
#include "user/metrics.h"
#include "winerror.h"

using namespace vwin::user;

namespace {

// System icons come only from a null instance with an integer id. Any other name, including a
// string with a null instance, goes to the module's icon resources at the SM_CXICON size, where
// the nearest image is chosen.
template <typename Char>
HICON load_icon(HINSTANCE instance, const Char* name) {
  if (!instance && IS_INTRESOURCE(name)) {
    if (HICON icon = system_icon(reinterpret_cast<ULONG_PTR>(name))) return icon;
    // An unknown system id sets the last error here; the resource path sets its own error.
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return load_resource_icon(instance, resource_id_of(name), system_metric(SM_CXICON));
}

// Cursors come only from the system set, so any module or string name fails with
// ERROR_RESOURCE_NAME_NOT_FOUND, just as an unknown id does.
template <typename Char>
HCURSOR load_cursor(HINSTANCE instance, const Char* name) {
  if (!instance && IS_INTRESOURCE(name)) {
    if (HCURSOR cursor = system_cursor(reinterpret_cast<ULONG_PTR>(name))) return cursor;
  }
  SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
  return nullptr;
}

}  // namespace

extern "C" {

HICON WINAPI LoadIconA(HINSTANCE hInstance, LPCSTR lpIconName) {
  return load_icon(hInstance, lpIconName);
}
HICON WINAPI LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName) {
  return load_icon(hInstance, lpIconName);
}
HCURSOR WINAPI LoadCursorA(HINSTANCE hInstance, LPCSTR lpCursorName) {
  return load_cursor(hInstance, lpCursorName);
}
HCURSOR WINAPI LoadCursorW(HINSTANCE hInstance, LPCWSTR lpCursorName) {
  return load_cursor(hInstance, lpCursorName);
}

HCURSOR WINAPI SetCursor(HCURSOR hCursor) {
  return set_current_cursor(hCursor);
}
HCURSOR WINAPI GetCursor() {
  return current_cursor();
}

BOOL WINAPI DestroyIcon(HICON hIcon) {
  return destroy_icon(hIcon) ? TRUE : FALSE;
}

// Draws at the icon's own size. Failure covers unknown handles and entries without a colour
// bitmap, which includes cursors.
BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
  if (draw_icon(hDC, X, Y, hIcon)) return TRUE;
  SetLastError(ERROR_INVALID_CURSOR_HANDLE);
  return FALSE;
}

// LoadBitmap is LoadImage for a bitmap with zero size and no flags.
HBITMAP WINAPI LoadBitmapA(HINSTANCE hInstance, LPCSTR lpBitmapName) {
  return static_cast<HBITMAP>(LoadImageA(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

HBITMAP WINAPI LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName) {
  return static_cast<HBITMAP>(LoadImageW(hInstance, lpBitmapName, IMAGE_BITMAP, 0, 0, 0));
}

}  // extern "C"
