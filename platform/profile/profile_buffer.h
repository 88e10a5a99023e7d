// The platform's rules for handing results to a caller's buffer of `size` characters (bytes for the
// A functions, UTF-16 units for the W functions), and the last error that goes with them.
#pragma once

#include <algorithm>
#include <string_view>

#include "errhandlingapi.h"
#include "profile/profile_read.h"
#include "winerror.h"

namespace vwin::profile {

struct Copied {
  DWORD length = 0;  // the return value
  bool truncated = false;
};

// A value: at most size - 1 characters and a terminator; returns the characters copied.
template <class Char>
Copied copy_value(std::basic_string_view<Char> text, Char* buffer, DWORD size) {
  if (!buffer || size == 0) return {0, !text.empty()};
  const std::size_t n = std::min<std::size_t>(text.size(), size - 1);
  std::copy_n(text.data(), n, buffer);
  buffer[n] = Char{};
  return {static_cast<DWORD>(n), n < text.size()};
}

// Whether a list that fills the buffer exactly, its final NUL in the last place, counts as cut:
// GetPrivateProfileString (a null section or key) reports it as cut, the section functions do not.
enum class FullList { fits, is_cut };

// Names each followed by a NUL, and one more NUL. When they do not fit, the list is cut after
// size - 2 characters and ends with two NULs, and the return is size - 2.
template <class Char>
Copied copy_list(std::basic_string_view<Char> names, Char* buffer, DWORD size, FullList full) {
  if (!buffer || size == 0) return {0, !names.empty()};
  const bool fits = full == FullList::fits || names.empty() ? names.size() + 1 <= size : names.size() + 1 < size;
  if (fits) {
    std::copy_n(names.data(), names.size(), buffer);
    buffer[names.size()] = Char{};
    if (names.empty() && size >= 2) buffer[1] = Char{};
    return {static_cast<DWORD>(names.size()), false};
  }
  if (size < 2) {
    buffer[0] = Char{};
    return {0, true};
  }
  std::copy_n(names.data(), size - 2, buffer);
  buffer[size - 2] = Char{};
  buffer[size - 1] = Char{};
  return {size - 2, true};
}

// Copies by the result's kind and sets the last error: the lookup's error, else ERROR_MORE_DATA when cut.
template <class Char>
DWORD deliver(ProfileText::Kind kind, std::basic_string_view<Char> text, DWORD error, Char* buffer, DWORD size,
              FullList full = FullList::fits) {
  const Copied copied =
      kind == ProfileText::Kind::list ? copy_list(text, buffer, size, full) : copy_value(text, buffer, size);
  if (error)
    SetLastError(error);
  else if (copied.truncated)
    SetLastError(ERROR_MORE_DATA);
  return copied.length;
}

}  // namespace vwin::profile
