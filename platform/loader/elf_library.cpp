#include "loader/elf_library.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/auxv.h>

#include <array>
#include <cstring>
#include <fstream>
#include <string_view>
#include <utility>

#include "winerror.h"

namespace vwin::loader {
namespace {

void layer_anchor() {}

bool has_elf_magic(const std::filesystem::path& file, bool& readable) {
  std::ifstream in(file, std::ios::binary);
  readable = static_cast<bool>(in);
  std::array<char, 4> magic{};
  return in.read(magic.data(), magic.size()) && std::string_view(magic.data(), magic.size()) ==
                                                    "\x7f"
                                                    "ELF";
}

DWORD classify_load_failure(const std::filesystem::path& file, std::string_view message) {
  bool readable = false;
  if (!has_elf_magic(file, readable)) return readable ? ERROR_BAD_EXE_FORMAT : ERROR_ACCESS_DENIED;
  if (message.find("undefined symbol") != std::string_view::npos) return ERROR_PROC_NOT_FOUND;
  if (message.find("cannot open shared object file") != std::string_view::npos) return ERROR_MOD_NOT_FOUND;
  return ERROR_BAD_EXE_FORMAT;
}

const void* base_of_handle(void* handle) {
  link_map* map = nullptr;
  if (dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map) return nullptr;
  return image_base_of(map->l_ld);
}

}  // namespace

const void* image_base_of(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info)) return nullptr;
  return info.dli_fbase;
}

ElfImage::~ElfImage() {
  if (handle_) dlclose(handle_);
}

ElfImage::ElfImage(ElfImage&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), base_(std::exchange(other.base_, nullptr)) {}

std::optional<ElfImage> ElfImage::open(const std::filesystem::path& file, DWORD& error) {
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* message = dlerror();
    error = classify_load_failure(file, message ? message : "");
    return std::nullopt;
  }
  return ElfImage(handle, base_of_handle(handle));
}

FARPROC ElfImage::symbol(const char* name) const {
  dlerror();
  void* address = dlsym(handle_, name);
  if (!address || image_base_of(address) != base_) return nullptr;
  return reinterpret_cast<FARPROC>(address);
}

const ElfImage& layer_image() {
  static const ElfImage image = [] {
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&layer_anchor), &info);
    void* handle = info.dli_fname ? dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    // The main program has no file name dlopen knows; it is reached through the global scope.
    if (!handle) handle = dlopen(nullptr, RTLD_LAZY);
    return ElfImage(handle, info.dli_fbase);
  }();
  return image;
}

const ElfImage& program_image() {
  static const ElfImage image(dlopen(nullptr, RTLD_LAZY),
                              image_base_of(reinterpret_cast<const void*>(getauxval(AT_ENTRY))));
  return image;
}

}  // namespace vwin::loader
