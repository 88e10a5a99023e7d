// The process's table of graphics objects (bitmaps, brushes, pens, fonts, device contexts). Graphics
// handles live apart from kernel handles, as on the platform. Stock objects are in the table for good.
#pragma once

#include <atomic>
#include <memory>

#include "windef.h"

namespace vwin::gdi {

class GdiObject {
 public:
  virtual ~GdiObject() = default;
  virtual DWORD object_type() const = 0;

  HGDIOBJ handle() const { return handle_; }
  bool stock() const { return stock_; }
  // Number of device contexts that have the object selected.
  std::atomic<int> selections{0};

 private:
  friend HGDIOBJ insert_object(std::shared_ptr<GdiObject>, bool);
  HGDIOBJ handle_ = nullptr;
  bool stock_ = false;
};

// Adds the object and returns its new handle.
HGDIOBJ insert_object(std::shared_ptr<GdiObject> object, bool stock = false);
std::shared_ptr<GdiObject> lookup_object(HGDIOBJ handle);
void set_invalid_object_error();
// Takes the handle out of the table (the object lives on while a device context holds it).
void remove_object(HGDIOBJ handle);

// The object behind `handle` when it is of kind T; nullptr with ERROR_INVALID_HANDLE otherwise.
template <typename T>
std::shared_ptr<T> get_object(HGDIOBJ handle) {
  auto object = std::dynamic_pointer_cast<T>(lookup_object(handle));
  if (!object) set_invalid_object_error();
  return object;
}

}  // namespace vwin::gdi
