/*
 * Builds the temporary-folder path of a printer's watermark bitmap. WatermarkFileName replaces the
 * characters a file name cannot hold, cuts the name, appends "1.bmp" and only then checks for a
 * device name, since that check looks at the stem before the first dot of the finished name.
 * WatermarkBitmapPath puts GetTempPathW's folder in front of it.
 */
#include "watermark_file_name.h"

#include <array>

#include "fileapi.h"

namespace {

constexpr std::u16string_view kSuffix = u"1.bmp";
constexpr std::u16string_view kForbidden = u"\\/:*?\"<>|";

bool IsHighSurrogate(char16_t c) {
  return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLowSurrogate(char16_t c) {
  return c >= 0xDC00 && c <= 0xDFFF;
}

// Every character a file name cannot hold becomes '_'; surrogate pairs stay, unpaired halves do not.
std::u16string ReplaceForbidden(std::u16string_view name) {
  std::u16string safe;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char16_t c = name[i];
    if (IsHighSurrogate(c) && i + 1 < name.size() && IsLowSurrogate(name[i + 1])) {
      safe += c;
      safe += name[++i];
    } else if (c < 0x20 || kForbidden.find(c) != std::u16string_view::npos || IsHighSurrogate(c) || IsLowSurrogate(c)) {
      safe += u'_';
    } else {
      safe += c;
    }
  }
  return safe;
}

// Cutting at 128 units can leave the high half of a pair last; it is dropped, leaving 127 units.
void CutToLimit(std::u16string& name) {
  if (name.size() <= kWatermarkNameLimit) return;
  name.resize(kWatermarkNameLimit);
  if (IsHighSurrogate(name.back())) name.pop_back();
}

char16_t AsciiUpper(char16_t c) {
  return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
}

bool EqualsIgnoringCase(std::u16string_view text, std::u16string_view upper) {
  if (text.size() != upper.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (AsciiUpper(text[i]) != upper[i]) return false;
  return true;
}

// The system opens a device, not a file, for these names whatever extension follows them.
bool IsDeviceName(std::u16string_view fileName) {
  // The stem runs up to the first dot, with trailing spaces dropped: printer "COM" gives
  // "COM1.bmp", stem "COM1", and so "_COM1.bmp"; "NUL.x" gives the stem "NUL".
  std::u16string_view stem = fileName.substr(0, fileName.find(u'.'));
  while (!stem.empty() && stem.back() == u' ') stem.remove_suffix(1);
  for (std::u16string_view device : {u"CON", u"PRN", u"AUX", u"NUL"})
    if (EqualsIgnoringCase(stem, device)) return true;
  if (stem.size() != 4 || stem[3] < u'1' || stem[3] > u'9') return false;
  return EqualsIgnoringCase(stem.substr(0, 3), u"COM") || EqualsIgnoringCase(stem.substr(0, 3), u"LPT");
}

}  // namespace

std::u16string WatermarkFileName(std::u16string_view printerName) {
  std::u16string name = ReplaceForbidden(printerName);
  CutToLimit(name);
  name += kSuffix;
  if (IsDeviceName(name)) name.insert(name.begin(), u'_');
  return name;
}

std::u16string WatermarkBitmapPath(const WCHAR* printerName) {
  std::array<WCHAR, MAX_PATH + 1> folder{};
  const DWORD length = GetTempPathW(static_cast<DWORD>(folder.size()), folder.data());
  // GetTempPathW returns 0 on failure and the needed size when the buffer is too small, so either
  // case gives an empty path.
  if (length == 0 || length >= folder.size()) return {};
  std::u16string path(folder.data(), length);
  if (path.back() != u'\\') path += u'\\';
  // A null printer name is treated as empty, giving "1.bmp".
  return path + WatermarkFileName(printerName ? std::u16string_view(printerName) : std::u16string_view());
}
