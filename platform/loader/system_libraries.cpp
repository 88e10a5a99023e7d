/*
 * Gives the layer's eleven system libraries handles that point into a static array, and finds a
 * library by file name or by handle in that same table. classify_system_path looks up the library
 * by file name first. It then checks whether the folder is System32 or SysWOW64, and uses the
 * process's bitness and file system redirection to decide whether this process can load the path.
 * export_available reads a small table of functions that later Windows versions added. It compares
 * the configured version and service pack with the table entry, and treats any name not in the
 * table as always present.
 */
#include "loader/system_libraries.h"

#include <array>
#include <cstdlib>
#include <tuple>

#include "base/base.h"

namespace vwin::loader {
namespace {

// Distinct addresses inside the layer's image serve as the system modules' handles.
std::array<char, 11> g_module_anchors{};

// Each index names a different byte of g_module_anchors, so no two handles are equal and none is
// null. The index must be below 11.
HMODULE anchor(std::size_t index) {
  return reinterpret_cast<HMODULE>(&g_module_anchors[index]);
}

// A function-local static: the table is built on the first call and returned by reference after
// that, so the SystemLibrary pointers handed out stay valid.
const std::array<SystemLibrary, 11>& system_libraries() {
  static const std::array<SystemLibrary, 11> libraries = {{
      {u"kernel32.dll", anchor(0)},
      {u"advapi32.dll", anchor(1)},
      {u"user32.dll", anchor(2)},
      {u"gdi32.dll", anchor(3)},
      {u"shell32.dll", anchor(4)},
      {u"winspool.drv", anchor(5)},
      {u"setupapi.dll", anchor(6)},
      {u"comctl32.dll", anchor(7)},
      {u"comdlg32.dll", anchor(8)},
      {u"version.dll", anchor(9)},
      {u"ole32.dll", anchor(10)},
  }};
  return libraries;
}

struct VersionedExport {
  std::string_view name;
  Introduced introduced;
};

// Functions the package looks up by name because older Windows versions lack them. The 64-bit
// editions of XP and Server 2003 (5.2) came with service pack 1's kernel32, so 5.2 SP1 covers both.
constexpr std::array<VersionedExport, 7> kVersionedExports = {{
    {"Wow64DisableWow64FsRedirection", {5, 2, 1}},
    {"Wow64RevertWow64FsRedirection", {5, 2, 1}},
    {"Wow64EnableWow64FsRedirection", {5, 2, 1}},
    {"IsWow64Process", {5, 1, 2}},
    {"GetNativeSystemInfo", {5, 1, 0}},
    {"DeletePrinterDriverExA", {5, 0, 0}},
    {"SetDefaultPrinterA", {5, 0, 0}},
}};

// "Service Pack 3" -> 3; no service pack -> 0.
DWORD service_pack_number(const std::string& text) {
  // Finds the position of the last non-digit. For "Service Pack 3" that position is 12 and the
  // size is 14, so strtoul reads "3". Text that ends in a non-digit, or that has no non-digit at
  // all (npos), gives 0.
  const auto digits = text.find_last_not_of("0123456789");
  if (digits == std::string::npos || digits + 1 >= text.size()) return 0;
  return static_cast<DWORD>(std::strtoul(text.c_str() + digits + 1, nullptr, 10));
}

std::u16string_view folder_of(std::u16string_view path) {
  // Only a backslash separates folders. A path with none has an empty folder, so it never equals a
  // system folder.
  const auto slash = path.find_last_of(u'\\');
  return slash == std::u16string_view::npos ? std::u16string_view{} : path.substr(0, slash);
}

std::u16string_view file_name_of(std::u16string_view path) {
  const auto slash = path.find_last_of(u'\\');
  return slash == std::u16string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

const SystemLibrary* system_library_named(std::u16string_view file_name) {
  for (const auto& library : system_libraries())
    if (iequals(library.file_name, file_name)) return &library;
  return nullptr;
}

const SystemLibrary* system_library_of(HMODULE handle) {
  for (const auto& library : system_libraries())
    if (library.handle == handle) return &library;
  return nullptr;
}

// Always writes *library, setting it to null when the file name is not a system library, even
// before the folder is checked.
SystemPathKind classify_system_path(std::u16string_view full_path, const SystemLibrary** library) {
  *library = system_library_named(file_name_of(full_path));
  if (!*library) return SystemPathKind::none;
  const Machine& m = machine();
  const std::u16string_view folder = folder_of(full_path);
  const bool in_system32 = iequals(folder, m.system_dir());
  // SysWOW64 counts only on a 64-bit machine.
  const bool in_syswow64 = m.is_x64() && iequals(folder, m.wow64_dir());
  if (!in_system32 && !in_syswow64) return SystemPathKind::none;
  // A native process loads from System32. It sees SysWOW64, which exists only on x64, as the other
  // bitness.
  if (!is_wow64_process()) return in_system32 ? SystemPathKind::loadable : SystemPathKind::other_bitness;
  // For a WOW64 process, a path in SysWOW64 loads directly. A path in System32 loads only while
  // redirection sends it to SysWOW64. With redirection off it names the 64-bit folder.
  if (in_syswow64 || fs_redirection_enabled()) return SystemPathKind::loadable;
  return SystemPathKind::other_bitness;
}

std::u16string system_library_path(const SystemLibrary& library) {
  const Machine& m = machine();
  // A WOW64 process reports SysWOW64, matching the folder that classify_system_path treats as
  // loadable for it.
  return (is_wow64_process() ? m.wow64_dir() : m.system_dir()) + u"\\" + std::u16string(library.file_name);
}

std::optional<Introduced> export_introduced(std::string_view name) {
  for (const auto& entry : kVersionedExports)
    if (entry.name == name) return entry.introduced;
  return std::nullopt;
}

bool export_available(std::string_view name, const MachineConfig& config) {
  const auto introduced = export_introduced(name);
  // A name not in kVersionedExports exists on every version.
  if (!introduced) return true;
  // The comparison is lexicographic. Config 5.1 with "Service Pack 2" against IsWow64Process
  // {5,1,2} is equal, so true. 5.1 SP1 gives false. 6.0 with no service pack beats {5,2,1} on the
  // major version alone.
  return std::tuple(config.major, config.minor, service_pack_number(config.service_pack)) >=
         std::tuple(introduced->major, introduced->minor, introduced->service_pack);
}

}  // namespace vwin::loader
