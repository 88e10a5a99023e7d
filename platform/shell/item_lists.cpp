/*
 * Builds and reads item lists of a single item laid out as: a USHORT size, the 4-byte tag, the
 * UTF-16 path with its NUL, then a zero USHORT that ends the list. make_item_list writes that
 * layout and path_of_item_list accepts nothing else. The exported SHGetPathFromIDList,
 * ILCreateFromPath, ILGetSize and ILFree functions are built on these two helpers.
 */
#include "shell/item_lists.h"

#include <cstring>

#include "base/base.h"
#include "combaseapi.h"
#include "machine/machine.h"
#include "shlobj.h"

namespace vwin::shell {
namespace {

constexpr char kTag[4] = {'v', 'w', 'f', 's'};
constexpr std::size_t kSizeField = sizeof(USHORT);

// memcpy reads the size field without assuming it is aligned inside the list.
USHORT read_size(const BYTE* at) {
  USHORT size = 0;
  std::memcpy(&size, at, kSizeField);
  return size;
}

}  // namespace

PIDLIST_ABSOLUTE make_item_list(std::u16string_view path) {
  const std::size_t text_bytes = (path.size() + 1) * sizeof(WCHAR);
  // The item size counts its own size field. Example: "C:\" is 3 units, so text is 8 bytes, the
  // item 2+4+8 = 14, and the allocation 16 with the terminator.
  const std::size_t item = kSizeField + sizeof(kTag) + text_bytes;
  // An item's size must fit in its USHORT size field.
  if (item > 0xFFFF) return nullptr;
  auto* bytes = static_cast<BYTE*>(CoTaskMemAlloc(item + kSizeField));
  if (!bytes) return nullptr;
  const auto size = static_cast<USHORT>(item);
  std::memcpy(bytes, &size, kSizeField);
  std::memcpy(bytes + kSizeField, kTag, sizeof(kTag));
  std::memcpy(bytes + kSizeField + sizeof(kTag), path.data(), path.size() * sizeof(WCHAR));
  // Zeroes both the path's terminator and the list's ending size field in one call.
  std::memset(bytes + kSizeField + sizeof(kTag) + path.size() * sizeof(WCHAR), 0, sizeof(WCHAR) + kSizeField);
  return reinterpret_cast<PIDLIST_ABSOLUTE>(bytes);
}

std::optional<std::u16string> path_of_item_list(PCIDLIST_ABSOLUTE list) {
  if (!list) return std::nullopt;
  const auto* bytes = reinterpret_cast<const BYTE*>(list);
  const USHORT size = read_size(bytes);
  // The smallest valid item holds a size field, the tag and a terminator (8 bytes); the size after
  // it must be zero, so only one-item lists are accepted.
  if (size < kSizeField + sizeof(kTag) + sizeof(WCHAR) || read_size(bytes + size) != 0) return std::nullopt;
  if (std::memcmp(bytes + kSizeField, kTag, sizeof(kTag)) != 0) return std::nullopt;
  // The terminator is excluded: an item of size 14 gives (14-6)/2-1 = 3 units.
  const std::size_t units = (size - kSizeField - sizeof(kTag)) / sizeof(WCHAR) - 1;
  std::u16string path(units, u'\0');
  std::memcpy(path.data(), bytes + kSizeField + sizeof(kTag), units * sizeof(WCHAR));
  return path;
}

}  // namespace vwin::shell

extern "C" {

BOOL WINAPI SHGetPathFromIDListW(PCIDLIST_ABSOLUTE pidl, LPWSTR pszPath) {
  if (!pszPath) return FALSE;
  const auto path = vwin::shell::path_of_item_list(pidl);
  // A path of MAX_PATH units or more fails with an empty output rather than being truncated.
  if (!path || path->size() >= MAX_PATH) {
    pszPath[0] = 0;
    return FALSE;
  }
  vwin::copy_truncated(*path, pszPath, MAX_PATH);
  return TRUE;
}

BOOL WINAPI SHGetPathFromIDListA(PCIDLIST_ABSOLUTE pidl, LPSTR pszPath) {
  if (!pszPath) return FALSE;
  const auto path = vwin::shell::path_of_item_list(pidl);
  // The ANSI length is checked after conversion, because its byte count can differ from the UTF-16
  // length.
  const std::string text = path ? vwin::wide_to_ansi(*path) : std::string();
  if (!path || text.size() >= MAX_PATH) {
    pszPath[0] = 0;
    return FALSE;
  }
  std::memcpy(pszPath, text.c_str(), text.size() + 1);
  return TRUE;
}

PIDLIST_ABSOLUTE WINAPI ILCreateFromPathW(PCWSTR pszPath) {
  if (!pszPath) return nullptr;
  const auto full = vwin::full_path(vwin::wview(pszPath));
  // A path that has no host path gives no list.
  if (!full || !vwin::host_path(*full, vwin::PathLimit::none)) return nullptr;
  return vwin::shell::make_item_list(*full);
}

PIDLIST_ABSOLUTE WINAPI ILCreateFromPathA(PCSTR pszPath) {
  if (!pszPath) return nullptr;
  return ILCreateFromPathW(vwin::ansi_to_wide(pszPath).c_str());
}

UINT WINAPI ILGetSize(PCUIDLIST_RELATIVE pidl) {
  if (!pidl) return 0;
  const auto* bytes = reinterpret_cast<const BYTE*>(pidl);
  UINT total = 0;
  // Sums the item sizes until the zero size, then adds that terminating field: one of this shell's
  // lists gives 14+2 = 16.
  for (USHORT size = vwin::shell::read_size(bytes); size != 0; size = vwin::shell::read_size(bytes + total))
    total += size;
  return total + sizeof(USHORT);
}

void WINAPI ILFree(PIDLIST_RELATIVE pidl) {
  // Matches the CoTaskMemAlloc that make_item_list uses.
  CoTaskMemFree(pidl);
}

}  // extern "C"
