// Command text, the hexadecimal notation of raw printer commands typed into the Operation page's edits:
// parsed into the buffer size its contract names (length / 2 + 1 bytes), shown again, and parsed back
// to the same bytes.
#include "core/command_text.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int length = static_cast<int>(size / 2);
  std::vector<WCHAR> text(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i) text[i] = static_cast<WCHAR>(data[2 * i] | (data[2 * i + 1] << 8));
  std::vector<BYTE> bytes(static_cast<std::size_t>(length / 2 + 1));
  const int count = ParseCommandText(text.data(), length, bytes.data());
  if (count < 0 || count > length / 2 + 1) __builtin_trap();

  std::vector<WCHAR> shown(static_cast<std::size_t>(3 * count + 1));
  FormatCommandBytes(bytes.data(), count, shown.data());
  const int shown_length = 3 * count;
  std::vector<BYTE> again(static_cast<std::size_t>(shown_length / 2 + 1));
  if (ParseCommandText(shown.data(), shown_length, again.data()) != count) __builtin_trap();
  for (int i = 0; i < count; ++i)
    if (again[i] != bytes[i]) __builtin_trap();
  return 0;
}
