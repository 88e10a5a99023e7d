/*
 * Implements device-context construction, object selection and logical-to-device mapping, and
 * keeps a process-wide screen size. Each selectable object carries a `selections` counter, and
 * `exchange` and `release` keep it in step with the four slots, so the destructor drops every
 * count that the constructors and `select` added. A memory context starts on the default bitmap,
 * whose surface becomes its drawing surface and whose bounds become its clip. A surface context
 * draws on a surface it is given. `select` dispatches on dynamic type, and only memory contexts
 * accept bitmaps, through `select_bitmap`.
 */
#include "gdi/device_context.h"

#include <algorithm>
#include <atomic>

namespace vwin::gdi {
namespace {

template <typename T>
HGDIOBJ exchange(std::shared_ptr<T>& slot, const std::shared_ptr<T>& next) {
  // The old handle is read before the slot changes; an empty slot yields nullptr. Incrementing
  // `next` before decrementing the old object means reselecting the same object leaves its count
  // unchanged.
  const HGDIOBJ previous = slot ? slot->handle() : nullptr;
  if (next) ++next->selections;
  if (slot) --slot->selections;
  slot = next;
  return previous;
}

template <typename T>
void release(std::shared_ptr<T>& slot) {
  // Undoes the count that `exchange` added; an empty slot is skipped, so contexts without a bitmap
  // release nothing there.
  if (slot) --slot->selections;
  slot.reset();
}

RECT bounds_of(const Surface& surface) {
  return RECT{0, 0, surface.width(), surface.height()};
}

RECT intersect(const RECT& a, const RECT& b) {
  // Clamping right and bottom turns a disjoint pair into an empty rectangle rather than a negative
  // one: {0,0,10,10} and {20,0,30,10} give left 20 and right 10, and right is raised to 20.
  RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

// Atomic so that readers and `set_screen_size` on other threads do not race on either value.
std::atomic<int> screen_width{1024};
std::atomic<int> screen_height{768};

}  // namespace

ScreenInfo screen_info() {
  return ScreenInfo{screen_width.load(), screen_height.load(), 32};
}

void set_screen_size(int width, int height) {
  screen_width = width;
  screen_height = height;
}

DeviceContext::DeviceContext() : kind_(DcKind::memory) {
  // The counter is raised for the default bitmap too, so the destructor's `release` balances it.
  exchange(bitmap_, default_bitmap());
  surface_ = bitmap_->surface();
  clip_ = bounds_of(*surface_);
  exchange(brush_, std::dynamic_pointer_cast<Brush>(stock_object(WHITE_BRUSH)));
  exchange(pen_, std::dynamic_pointer_cast<Pen>(stock_object(BLACK_PEN)));
  exchange(font_, std::dynamic_pointer_cast<Font>(stock_object(SYSTEM_FONT)));
}

DeviceContext::DeviceContext(std::shared_ptr<Surface> surface, POINT origin, const RECT& clip)
    : kind_(DcKind::surface), surface_(std::move(surface)), origin_(origin) {
  // Intersecting with the surface bounds keeps `visible()` from admitting pixels outside the
  // surface, whatever clip the caller passes.
  clip_ = intersect(clip, bounds_of(*surface_));
  exchange(brush_, std::dynamic_pointer_cast<Brush>(stock_object(WHITE_BRUSH)));
  exchange(pen_, std::dynamic_pointer_cast<Pen>(stock_object(BLACK_PEN)));
  exchange(font_, std::dynamic_pointer_cast<Font>(stock_object(SYSTEM_FONT)));
}

DeviceContext::~DeviceContext() {
  release(bitmap_);
  release(brush_);
  release(pen_);
  release(font_);
}

RECT DeviceContext::to_device(const RECT& rect) const {
  // Both corners go through the same translation, so the rectangle's width and height are
  // unchanged.
  const POINT a = to_device(rect.left, rect.top);
  const POINT b = to_device(rect.right, rect.bottom);
  return RECT{a.x, a.y, b.x, b.y};
}

HGDIOBJ DeviceContext::select(const std::shared_ptr<GdiObject>& object) {
  // Bitmap is tested first because only it needs the memory-context and single-owner checks. An
  // object of none of the four types leaves every slot unchanged.
  if (auto bitmap = std::dynamic_pointer_cast<Bitmap>(object)) return select_bitmap(bitmap);
  if (auto brush = std::dynamic_pointer_cast<Brush>(object)) return exchange(brush_, brush);
  if (auto pen = std::dynamic_pointer_cast<Pen>(object)) return exchange(pen_, pen);
  if (auto font = std::dynamic_pointer_cast<Font>(object)) return exchange(font_, font);
  return nullptr;
}

// A bitmap can be selected into one memory device context at a time (the shared default bitmap excepted).
HGDIOBJ DeviceContext::select_bitmap(const std::shared_ptr<Bitmap>& bitmap) {
  // A surface context draws on pixels owned elsewhere, so it never takes a bitmap.
  if (kind_ != DcKind::memory) return nullptr;
  // Reselecting the current bitmap returns its own handle and leaves its count alone.
  if (bitmap == bitmap_) return bitmap_->handle();
  int unselected = 0;
  // The compare-exchange claims a non-stock bitmap only while its count is 0. If context A holds
  // it (count 1), context B's attempt fails and B gets nullptr. Stock bitmaps skip the claim and
  // are simply counted.
  if (!bitmap->stock() && !bitmap->selections.compare_exchange_strong(unselected, 1)) return nullptr;
  if (bitmap->stock()) ++bitmap->selections;
  const HGDIOBJ previous = bitmap_->handle();
  // Dropping the old bitmap's count lets another memory context select it.
  --bitmap_->selections;
  bitmap_ = bitmap;
  surface_ = bitmap_->surface();
  // The clip is reset to the new bitmap's full bounds; any earlier clip is discarded.
  clip_ = bounds_of(*surface_);
  return previous;
}

}  // namespace vwin::gdi
