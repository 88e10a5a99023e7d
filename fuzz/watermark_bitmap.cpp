// The bitmap a person picks on the Water Mark page, made into the 24-bit watermark file. Any file is
// either converted into a whole 24-bit bitmap or refused with the target left empty.
#include "watermark_bitmap.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_machine.h"
#include "machine/machine.h"

namespace {

const char16_t kSource[] = u"C:\\Pictures\\picked.bmp";
const char16_t kTarget[] = u"C:\\Windows\\Temp\\watermark.bmp";

std::vector<std::uint8_t> target_bytes() {
  std::ifstream in(*vwin::host_path(kTarget, vwin::PathLimit::none), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t u32_at(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
  std::uint32_t value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  vwin::fuzz::attach_fuzz_machine();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vwin::fuzz::write_machine_file(kSource, {reinterpret_cast<const char*>(data), size});
  const int result = ConvertWatermarkBitmap(kSource, kTarget);
  const std::vector<std::uint8_t> written = target_bytes();
  if (result == kWatermarkBitmapRefused && !written.empty()) __builtin_trap();
  if (result == kWatermarkBitmapConverted) {
    // A whole bitmap file: "BM", its size in the header, 24 bits per pixel.
    if (written.size() < 54 || written[0] != 'B' || written[1] != 'M') __builtin_trap();
    if ((u32_at(written, 28) & 0xFFFF) != 24) __builtin_trap();
  }
  return 0;
}
