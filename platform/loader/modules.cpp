/*
 * Holds the table of libraries loaded from files, next to the program image and the system
 * libraries, and answers load, free, lookup, path and export requests over all three. A load
 * resolves the name and reuses an entry that matches by canonical host path, file name or image
 * base. Otherwise it dlopens the file, records it with the DllMain registered during dlopen and
 * calls that DllMain. Each load adds a reference, and the last free detaches and erases the entry,
 * whose ElfImage then drops its dlopen reference.
 */
#include "loader/modules.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <list>
#include <mutex>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "loader/elf_library.h"
#include "loader/entry_points.h"
#include "loader/library_search.h"
#include "loader/system_libraries.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::loader {
namespace {

namespace fs = std::filesystem;

// Exit handlers pass a non-NULL reserved argument with DLL_PROCESS_DETACH, as process termination does.
LPVOID const kProcessTerminating = reinterpret_cast<LPVOID>(1);

// One library loaded from a file. Its handle is its image base, and references starts at 1 for the
// load that creates it.
struct Library {
  HMODULE handle;
  std::u16string windows_path;
  fs::path host;  // canonical, so that two spellings of one file meet
  ElfImage image;
  unsigned references = 1;
  VWIN_DLL_ENTRY_PROC entry = nullptr;
  bool detached = false;  // saw the process detach at exit
};

struct LibraryTable {
  // The mutex is recursive because a DllMain called under it may load, free or query modules
  // itself.
  std::recursive_mutex lock;
  std::list<Library> libraries;  // in load order; elements keep their address while others come and go
};

// Libraries stay mapped until the process ends, as on the platform; their detach runs from an exit
// handler (detach_all_at_exit), so the table itself is never destroyed.
LibraryTable& table() {
  // The table is allocated on the heap and never freed, so exit handlers and late static
  // destructors still find it valid.
  static LibraryTable& libraries = *new LibraryTable;
  return libraries;
}

// A module handle is the image base itself, so handles and bases compare directly.
HMODULE handle_of(const void* base) {
  return reinterpret_cast<HMODULE>(const_cast<void*>(base));
}

template <typename Match>
Library* find_library(Match match) {
  for (auto& library : table().libraries)
    if (match(library)) return &library;
  return nullptr;
}

Library* library_of(HMODULE handle) {
  return find_library([&](const Library& library) { return library.handle == handle; });
}

void erase_library(HMODULE handle) {
  // Erasing destroys the Library and its ElfImage. Other elements of the list keep their
  // addresses.
  table().libraries.remove_if([&](const Library& library) { return library.handle == handle; });
}

fs::path canonical_host(const fs::path& host) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(host, ec);
  // If canonicalisation fails, the path is used as given, so two spellings of one file may then
  // not match.
  return ec ? host : canonical;
}

HMODULE add_reference(Library& library) {
  ++library.references;
  return library.handle;
}

void detach_all_at_exit() {
  LibraryTable& libraries = table();
  std::lock_guard guard(libraries.lock);
  std::vector<HMODULE> handles;
  // Handles are collected first, newest load first, and each is looked up again before use,
  // because a DllMain may free or load libraries while this loop runs.
  for (auto it = libraries.libraries.rbegin(); it != libraries.libraries.rend(); ++it) handles.push_back(it->handle);
  for (HMODULE handle : handles) {
    Library* library = library_of(handle);
    // std::atexit is registered once per new library, so this handler can run several times. The
    // detached flag keeps a library from being detached twice.
    if (!library || !library->entry || library->detached) continue;
    library->detached = true;
    library->entry(handle, DLL_PROCESS_DETACH, kProcessTerminating);
  }
}

// Calls the new library's DllMain; a FALSE answer gets the detach call and unloads the library.
HMODULE attach_library(Library& library) {
  const HMODULE handle = library.handle;
  // A library that registered no entry point counts as attached.
  if (!library.entry || library.entry(handle, DLL_PROCESS_ATTACH, nullptr)) return handle;
  library.entry(handle, DLL_PROCESS_DETACH, nullptr);
  // attach_library is only called on an entry just created with one reference, so erasing it
  // unloads the library completely.
  erase_library(handle);
  SetLastError(ERROR_DLL_INIT_FAILED);
  return nullptr;
}

HMODULE load_file(LibraryFile file) {
  fs::path host = canonical_host(file.host);
  // This match happens before dlopen, so "C:\\a\\x.dll" and "C:\\a\\..\\a\\x.dll" share one entry.
  if (Library* loaded = find_library([&](const Library& library) { return library.host == host; }))
    return add_reference(*loaded);
  DWORD error = 0;
  auto image = ElfImage::open(file.host, error);
  if (!image) {
    SetLastError(error);
    return nullptr;
  }
  const HMODULE handle = handle_of(image->base());
  // dlopen can return an image already in the table under a name the canonical check missed. The
  // existing entry gains a reference, and the new ElfImage is destroyed, dropping the extra dlopen
  // reference.
  if (Library* same_image = library_of(handle)) return add_reference(*same_image);
  Library& library =
      table().libraries.emplace_back(Library{handle, std::move(file.windows_path), std::move(host), std::move(*image)});
  // Read after dlopen, because the library's constructors register the entry point while the
  // library is being opened.
  library.entry = registered_entry_point(library.image.base());
  // Exit handlers run in reverse order: registered after the library's own static destructors, this
  // one detaches it at exit while it is still whole.
  std::atexit(detach_all_at_exit);
  return attach_library(library);
}

HMODULE load_bare_name(const std::u16string& file_name) {
  // System libraries hand back their fixed handle and are never reference-counted.
  if (const SystemLibrary* system = system_library_named(file_name)) return system->handle;
  // Any loaded library whose file name matches case-insensitively is reused, whatever its folder,
  // so "x.dll" finds "C:\\p\\x.dll".
  if (Library* loaded = find_library(
          [&](const Library& library) { return iequals(file_name_part(library.windows_path), file_name); }))
    return add_reference(*loaded);
  auto file = search_library(file_name);
  return file ? load_file(std::move(*file)) : nullptr;
}

HMODULE load_path(const std::u16string& path) {
  const auto full = full_path(path);
  if (!full) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  const SystemLibrary* system = nullptr;
  // A system path of the wrong bitness fails with ERROR_BAD_EXE_FORMAT instead of being searched
  // on disk.
  switch (classify_system_path(*full, &system)) {
    case SystemPathKind::loadable:
      return system->handle;
    case SystemPathKind::other_bitness:
      SetLastError(ERROR_BAD_EXE_FORMAT);
      return nullptr;
    case SystemPathKind::none:
      break;
  }
  auto file = locate_library(*full);
  return file ? load_file(std::move(*file)) : nullptr;
}

HMODULE find_path(const std::u16string& path) {
  const auto full = full_path(path);
  if (!full) return nullptr;
  const SystemLibrary* system = nullptr;
  if (classify_system_path(*full, &system) == SystemPathKind::loadable) return system->handle;
  // Tries the exact Windows path case-insensitively first, then falls back to the canonical host
  // path, as load_file does.
  if (Library* loaded = find_library([&](const Library& library) { return iequals(library.windows_path, *full); }))
    return loaded->handle;
  const auto host = host_path(*full);
  if (!host) return nullptr;
  const fs::path canonical = canonical_host(*host);
  Library* loaded = find_library([&](const Library& library) { return library.host == canonical; });
  return loaded ? loaded->handle : nullptr;
}

bool is_ordinal(const char* name) {
  // A pointer value below 0x10000 is taken as an ordinal: a name pointer of 5 shifts to 0 and is
  // treated as one.
  return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

}  // namespace

HMODULE program_module() {
  return handle_of(program_image().base());
}

HMODULE load_module(std::u16string_view name) {
  if (name.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::lock_guard guard(table().lock);
  const std::u16string file_name = with_default_extension(name);
  // The bare-name test uses the name as given, and the added extension cannot introduce a
  // separator.
  return is_bare_name(name) ? load_bare_name(file_name) : load_path(file_name);
}

bool free_module(HMODULE handle) {
  std::lock_guard guard(table().lock);
  // The program and the system libraries are never counted, so freeing them always succeeds.
  if (system_library_of(handle) || handle == program_module()) return true;
  Library* library = library_of(handle);
  if (!library) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return false;
  }
  // A library loaded twice has 2 references: the first free leaves 1 and returns, and the second
  // reaches 0 and unloads it.
  if (--library->references > 0) return true;
  // A library the exit handler has already detached is not detached again.
  if (library->entry && !library->detached) library->entry(handle, DLL_PROCESS_DETACH, nullptr);
  erase_library(handle);
  return true;
}

HMODULE find_module(std::u16string_view name) {
  std::lock_guard guard(table().lock);
  const std::u16string file_name = with_default_extension(name);
  HMODULE found = nullptr;
  if (name.empty()) {
    // nothing has an empty name
  } else if (!is_bare_name(name)) {
    found = find_path(file_name);
  } else if (const SystemLibrary* system = system_library_named(file_name)) {
    found = system->handle;
  } else if (Library* loaded = find_library(
                 [&](const Library& library) { return iequals(file_name_part(library.windows_path), file_name); })) {
    found = loaded->handle;
  }
  // An empty name falls through to here with found still null.
  if (!found) SetLastError(ERROR_MOD_NOT_FOUND);
  return found;
}

std::optional<std::u16string> module_path(HMODULE handle) {
  std::lock_guard guard(table().lock);
  // A null handle means the program, as with GetModuleHandle(NULL).
  if (!handle || handle == program_module()) return process_image_path();
  if (const SystemLibrary* system = system_library_of(handle)) return system_library_path(*system);
  if (const Library* library = library_of(handle)) return library->windows_path;
  SetLastError(ERROR_MOD_NOT_FOUND);
  return std::nullopt;
}

FARPROC module_export(HMODULE handle, const char* name) {
  std::lock_guard guard(table().lock);
  const ElfImage* image = nullptr;
  const SystemLibrary* system = system_library_of(handle);
  if (!handle || handle == program_module()) {
    image = &program_image();
  } else if (system) {
    // The exports of system libraries are resolved in the Windows layer's own image.
    image = &layer_image();
  } else if (const Library* library = library_of(handle)) {
    image = &library->image;
  } else {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  if (is_ordinal(name)) {
    SetLastError(ERROR_INVALID_ORDINAL);  // ELF images export by name only
    return nullptr;
  }
  // Once process_attached() is true, a system export that export_available rejects for the
  // machine's config is reported as ERROR_PROC_NOT_FOUND, as if it were absent.
  const bool withheld = system && process_attached() && !export_available(name, machine().config());
  FARPROC function = withheld ? nullptr : image->symbol(name);
  if (!function) SetLastError(ERROR_PROC_NOT_FOUND);
  return function;
}

bool is_module(HMODULE handle) {
  std::lock_guard guard(table().lock);
  // A module is the program, a system library, or an entry in the table.
  return handle == program_module() || system_library_of(handle) || library_of(handle);
}

}  // namespace vwin::loader
