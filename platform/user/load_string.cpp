// LoadString: strings of STRINGTABLE resources, kept in blocks of 16 (block id = string id / 16 + 1),
// each string a length followed by that many UTF-16 units.
#include <cstring>

#include "base/base.h"
#include "errhandlingapi.h"
#include "user/resource_table.h"
#include "winerror.h"
#include "winuser.h"

using namespace vwin::user;

namespace {

// The string's units inside its block; nullopt when the block or the string is missing.
std::optional<std::u16string_view> find_string(HINSTANCE module, UINT id) {
  const auto block = resource_bytes(module, 6, ResourceId{static_cast<WORD>(id / 16 + 1), {}});
  if (!block) return std::nullopt;
  std::size_t offset = 0;
  for (UINT index = 0; index <= id % 16; ++index) {
    if (offset + 2 > block->size()) return std::nullopt;
    WORD length = 0;
    std::memcpy(&length, block->data() + offset, 2);
    offset += 2;
    if (offset + length * 2u > block->size()) return std::nullopt;
    if (index == id % 16) {
      if (length == 0) return std::nullopt;
      return std::u16string_view(reinterpret_cast<const char16_t*>(block->data() + offset), length);
    }
    offset += length * 2u;
  }
  return std::nullopt;
}

}  // namespace

extern "C" {

// With cchBufferMax 0 the buffer receives a read-only pointer to the string and the length is returned.
int WINAPI LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto text = find_string(hInstance, uID);
  if (cchBufferMax == 0) {
    if (!text) return 0;
    *reinterpret_cast<const WCHAR**>(lpBuffer) = text->data();
    return static_cast<int>(text->size());
  }
  if (!text) {
    lpBuffer[0] = 0;
    return 0;
  }
  return static_cast<int>(vwin::copy_truncated(*text, lpBuffer, static_cast<std::size_t>(cchBufferMax)));
}

int WINAPI LoadStringA(HINSTANCE hInstance, UINT uID, LPSTR lpBuffer, int cchBufferMax) {
  if (!lpBuffer || cchBufferMax <= 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const auto text = find_string(hInstance, uID);
  const std::string ansi = text ? vwin::wide_to_ansi(*text) : std::string();
  const auto count = std::min<std::size_t>(ansi.size(), static_cast<std::size_t>(cchBufferMax - 1));
  std::memcpy(lpBuffer, ansi.data(), count);
  lpBuffer[count] = 0;
  return static_cast<int>(count);
}

}  // extern "C"
