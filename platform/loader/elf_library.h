// ELF shared objects behind module handles: a library opened with dlopen, and the images that are
// already part of the process (the program and the Windows layer itself).
#pragma once

#include <filesystem>
#include <optional>

#include "windef.h"

namespace vwin::loader {

// The start of the mapping of the image that contains `address`; nullptr when no image does.
const void* image_base_of(const void* address);

// A dlopen handle together with the base of its image. Closing it (destruction) drops the reference.
class ElfImage {
 public:
  ElfImage(void* handle, const void* base) : handle_(handle), base_(base) {}
  ~ElfImage();
  ElfImage(ElfImage&& other) noexcept;
  ElfImage& operator=(ElfImage&& other) = delete;
  ElfImage(const ElfImage&) = delete;
  ElfImage& operator=(const ElfImage&) = delete;

  // Loads a library, resolving all its references now. On failure `error` is the platform's code:
  // ERROR_BAD_EXE_FORMAT for a file that is no loadable library, ERROR_MOD_NOT_FOUND for a missing
  // dependency, ERROR_PROC_NOT_FOUND for a reference no loaded image defines.
  static std::optional<ElfImage> open(const std::filesystem::path& file, DWORD& error);

  const void* base() const { return base_; }
  // A function or object the image itself defines and exports; symbols of its dependencies do not count.
  FARPROC symbol(const char* name) const;

 private:
  void* handle_;
  const void* base_;
};

// The image holding the Windows layer's own functions (libvwin, or a test program linking its objects).
const ElfImage& layer_image();
// The program's main image.
const ElfImage& program_image();

}  // namespace vwin::loader
