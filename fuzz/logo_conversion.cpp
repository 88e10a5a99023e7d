// Logo conversion on the Download page and in `vwin logo`: a picture a person picks, read as a 24-, 8-
// or 1-bit bitmap, made into gray and monochrome previews by every method, and packed into the
// printer's logo records; the packers also take the picked file itself. A packed logo holds exactly
// the bytes its header announces.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "logo_pack.h"
#include "logo_picture.h"
#include "logo_preview.h"

namespace {

void check_packed(const LogoData& logo) {
  if (logo.bytes.size() != static_cast<std::size_t>(logo.x) * logo.y * 8) __builtin_trap();
}

void pack(std::span<const BYTE> file) {
  LogoData mono;
  if (PackMonoLogoBytes(file, mono)) {
    check_packed(mono);
    MonoLogoRecord(mono);
  }
  LogoData gray;
  if (PackGrayLogoBytes(file, gray)) {
    check_packed(gray);
    GrayLogoRecord(gray);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  // The first byte chooses contrast and brightness, as the page's sliders would.
  const int contrast = (data[0] & 0x0F) * 13 - 100;
  const int brightness = (data[0] >> 4) * 13 - 100;
  const std::span<const BYTE> file(data + 1, size - 1);
  for (int bit_count : {24, 8, 1}) {
    LogoPicture picture;
    if (ReadLogoPicture(file, bit_count, picture) != LogoPictureCheck::kReadable) continue;
    pack(GrayPreviewFile(picture, contrast, brightness));
    for (HalftoneMethod method : {kHalftoneNone, kHalftoneDitherM3, kHalftoneDitherM4, kHalftoneErrorDiffuse})
      pack(MonoPreviewFile(picture, method, contrast, brightness));
  }
  pack(file);
  return 0;
}
