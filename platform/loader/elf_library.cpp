/*
 * Host shared libraries are loaded with dlopen, and each is tied to its mapped base address so
 * that symbol lookups stay within that one image. ElfImage::open first checks that the file is a
 * complete ELF of the process's own class, then loads it and maps a dlerror message to a Windows
 * error code. symbol accepts only addresses that dladdr places in the same base. layer_image and
 * program_image are built once, on first use, for the layer's own object and for the main program.
 */
#include "loader/elf_library.h"

#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <link.h>
#include <sys/auxv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string_view>
#include <utility>
#include <vector>

#include "base/base.h"
#include "winerror.h"

namespace vwin::loader {
namespace {

// layer_image uses the address of this function so that dladdr names the file the layer was linked
// into.
void layer_anchor() {}

// The class is ELFCLASS64 when pointers are 8 bytes, so a 32-bit library in a 64-bit process fails
// the check.
constexpr unsigned char kNativeClass = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;

bool has_elf_magic(const std::filesystem::path& file, bool& readable) {
  std::ifstream in(file, std::ios::binary);
  // readable reflects only the open, so a readable file shorter than 4 bytes returns false with
  // readable true.
  readable = static_cast<bool>(in);
  std::array<char, 4> magic{};
  return in.read(magic.data(), magic.size()) && std::string_view(magic.data(), magic.size()) ==
                                                    "\x7f"
                                                    "ELF";
}

// Whether the file holds everything its ELF header and program headers describe: every loadable
// segment's bytes, the program headers and the section headers. The dynamic loader maps segments
// without reading them, so a library cut short would fault (SIGBUS) at the first touch of a missing page.
// `readable` is false when the file cannot be opened or is no regular file; the loader then reports that.
bool is_whole_library(const std::filesystem::path& file, bool& readable) {
  const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  readable = fd.valid() && ::fstat(fd.get(), &st) == 0 && S_ISREG(st.st_mode);
  if (!readable) return false;
  const auto size = static_cast<std::uint64_t>(st.st_size);
  ElfW(Ehdr) header{};
  if (::pread(fd.get(), &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) return false;
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != kNativeClass) return false;
  // This checks that count entries fit after offset by dividing rather than multiplying, which
  // cannot overflow. With size 1000, offset 900 and entry 56, 100 / 56 = 1, so a count of 1 fits
  // and 2 does not.
  auto fits = [size](std::uint64_t offset, std::uint64_t count, std::uint64_t entry) {
    return offset <= size && (entry == 0 || count <= (size - offset) / entry);
  };
  // The program-header entry size must match the struct, because the headers are read as an array
  // of it.
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || !fits(header.e_phoff, header.e_phnum, sizeof(ElfW(Phdr))))
    return false;
  // Section headers are checked only when e_shoff says they exist.
  if (header.e_shoff != 0 && !fits(header.e_shoff, header.e_shnum, header.e_shentsize)) return false;
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  const auto bytes = static_cast<ssize_t>(segments.size() * sizeof(ElfW(Phdr)));
  if (::pread(fd.get(), segments.data(), static_cast<std::size_t>(bytes), static_cast<off_t>(header.e_phoff)) != bytes)
    return false;
  return std::all_of(segments.begin(), segments.end(), [&](const ElfW(Phdr) & segment) {
    // Only PT_LOAD segments are checked; each must have p_filesz bytes available from p_offset.
    return segment.p_type != PT_LOAD || fits(segment.p_offset, segment.p_filesz, 1);
  });
}

DWORD classify_load_failure(const std::filesystem::path& file, std::string_view message) {
  bool readable = false;
  // An unopenable file gives ERROR_ACCESS_DENIED and a non-ELF one ERROR_BAD_EXE_FORMAT; after
  // that, the dlerror text decides.
  if (!has_elf_magic(file, readable)) return readable ? ERROR_BAD_EXE_FORMAT : ERROR_ACCESS_DENIED;
  if (message.find("undefined symbol") != std::string_view::npos) return ERROR_PROC_NOT_FOUND;
  if (message.find("cannot open shared object file") != std::string_view::npos) return ERROR_MOD_NOT_FOUND;
  return ERROR_BAD_EXE_FORMAT;
}

const void* base_of_handle(void* handle) {
  link_map* map = nullptr;
  // l_ld is the image's dynamic section, so its address lies inside the image and gives the same
  // base as any other symbol there.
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
  bool readable = false;
  // Only a readable but incomplete file is rejected here; an unreadable one goes on to dlopen so
  // that its failure is classified.
  if (!is_whole_library(file, readable) && readable) {
    error = ERROR_BAD_EXE_FORMAT;
    return std::nullopt;
  }
  // RTLD_NOW binds every symbol at load, so an undefined one fails here; RTLD_LOCAL keeps the
  // library's symbols out of the global scope.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* message = dlerror();
    error = classify_load_failure(file, message ? message : "");
    return std::nullopt;
  }
  return ElfImage(handle, base_of_handle(handle));
}

FARPROC ElfImage::symbol(const char* name) const {
  // This clears any pending dlerror left by an earlier call.
  dlerror();
  void* address = dlsym(handle_, name);
  // dlsym also searches the library's dependencies, so an address from another image is refused by
  // comparing bases.
  if (!address || image_base_of(address) != base_) return nullptr;
  return reinterpret_cast<FARPROC>(address);
}

const ElfImage& layer_image() {
  static const ElfImage image = [] {
    Dl_info info{};
    dladdr(reinterpret_cast<const void*>(&layer_anchor), &info);
    // RTLD_NOLOAD returns a handle only for an object that is already loaded, which adds a
    // reference without loading a second copy.
    void* handle = info.dli_fname ? dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD) : nullptr;
    // The main program has no file name dlopen knows; it is reached through the global scope.
    if (!handle) handle = dlopen(nullptr, RTLD_LAZY);
    return ElfImage(handle, info.dli_fbase);
  }();
  return image;
}

const ElfImage& program_image() {
  // The AT_ENTRY address lies in the main executable, so its base identifies the program, while
  // dlopen(nullptr) gives the global scope.
  static const ElfImage image(dlopen(nullptr, RTLD_LAZY),
                              image_base_of(reinterpret_cast<const void*>(getauxval(AT_ENTRY))));
  return image;
}

}  // namespace vwin::loader
