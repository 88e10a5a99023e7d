/*
 * Keeps the Download page's logo rules apart from the dialog: one shared state record, per-row
 * settings that shift when rows are removed, and preview files written beside each picture. Each
 * operation converts a list path to the ANSI code page with AnsiPath, reads the picture's header,
 * and chooses a monochrome or gray conversion by its "BM" magic and bit depth.
 * WritePreviewForNewRow, PreviewRow, ResetPreviews and WriteDownloadPreviews share that check but
 * differ in which settings they pass and how they treat a picture that does not fit.
 * FirmwareFilter builds the Browse filter from one of four tables, chosen by the language file
 * name.
 */
#include "pages/download_page_model.h"

#include <algorithm>
#include <optional>

#include "fileapi.h"
#include "imaging/logo_picture.h"
#include "stringapiset.h"

namespace {

// Preview buffers get the capacity of a logo path; the conversions fill them, but only their
// result code is read here.
constexpr std::size_t kPathCapacity = kLogoPathSize;

// Empty when the header cannot be read, so callers test a failed path conversion and a failed read
// the same way.
std::optional<LogoHeader> HeaderOf(const std::string& source) {
  LogoHeader header;
  if (!ReadLogoFileHeader(source.c_str(), header)) return std::nullopt;
  return header;
}

// The depths both the monochrome and the gray conversions take: 24-bit and 8-bit.
bool IsTrueColourOrGray(const LogoHeader& header) {
  return header.bitCount == 24 || header.bitCount == 8;
}

// Gray also takes 1-bit pictures; a 4-bit bitmap, for example, fails both tests.
bool IsGrayConvertible(const LogoHeader& header) {
  return IsTrueColourOrGray(header) || header.bitCount == 1;
}

// The preview conversions. Each returns whether a preview file was written.
bool WriteMono(const std::string& source, const LogoSettings& settings) {
  char preview[kPathCapacity] = {};
  return ConvertToMonoPreview(source.c_str(), preview, static_cast<HalftoneMethod>(settings.method), settings.contrast,
                              settings.brightness) == kPreviewWritten;
}

// Any depth other than 24 or 8 falls to the 1-bit converter, so each caller here checks
// IsGrayConvertible first.
bool WriteGray(const std::string& source, int bitCount, const LogoSettings& settings) {
  char preview[kPathCapacity] = {};
  const auto convert = bitCount == 24  ? ConvertToGrayPreview24
                       : bitCount == 8 ? ConvertToGrayPreview8
                                       : ConvertToGrayPreview1;
  return convert(source.c_str(), preview, settings.contrast, settings.brightness) == kPreviewWritten;
}

// The first MultiByteToWideChar call passes no buffer and returns the needed length in UTF-16
// units; the second fills a string of exactly that size. Because the length is explicit, no
// terminator is counted or written. Empty input or a failed measurement gives an empty string.
std::u16string WidePath(const std::string& ansi) {
  if (ansi.empty()) return {};
  const auto length = static_cast<int>(ansi.size());
  const int needed = MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, nullptr, 0);
  if (needed <= 0) return {};
  std::u16string wide(static_cast<std::size_t>(needed), u'\0');
  MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, wide.data(), needed);
  return wide;
}

// A Browse filter entry: the text shown in the type list and the wildcard pattern it matches.
struct FirmwareType {
  const char16_t* description;
  const char16_t* pattern;
};

constexpr FirmwareType kChineseTypes[] = {{u"*.JK(监控程序文件)", u"*.JK"},
                                          {u"*.DAT(监控程序文件)", u"*.DAT"},
                                          {u"*.FNT(字库文件)", u"*.FNT"},
                                          {u"*.ZK(字库文件)", u"*.ZK"},
                                          {u"*.EEP(EEPROM文件)", u"*.EEP"}};
constexpr FirmwareType kTraditionalChineseTypes[] = {{u"*.JK(監控程式文件)", u"*.JK"},
                                                     {u"*.DAT(監控程式文件)", u"*.DAT"},
                                                     {u"*.FNT(字庫文件)", u"*.FNT"},
                                                     {u"*.ZK(字庫文件)", u"*.ZK"},
                                                     {u"*.EEP(EEPROM文件)", u"*.EEP"}};
constexpr FirmwareType kEnglishTypes[] = {{u"*.JK(Firmware)", u"*.JK"},
                                          {u"*.DAT(Data)", u"*.DAT"},
                                          {u"*.FNT(Font)", u"*.FNT"},
                                          {u"*.ZK(Font)", u"*.ZK"},
                                          {u"*.EEP(EEPROM)", u"*.EEP"}};
constexpr FirmwareType kPortugueseTypes[] = {{u"*.JK(Firmware)", u"*.JK"},
                                             {u"*.DAT(Dado)", u"*.DAT"},
                                             {u"*.FNT(Fonte)", u"*.FNT"},
                                             {u"*.ZK(Fonte)", u"*.ZK"},
                                             {u"*.EEP(EEPROM)", u"*.EEP"}};

}  // namespace

// A function-local static, so the whole loaded module shares one state, created on the first call.
DownloadProcessState& DownloadState() {
  static DownloadProcessState state;
  return state;
}

LogoSettings NewLogoSettings(LogoMode mode) {
  return LogoSettings{mode == kLogoTransformation ? kHalftoneDitherM3 : kHalftoneNone, 0, 0};
}

// With removed 2 of 5 rows, slots 3 and 4 are copied into 2 and 3, then slot 4 is zeroed. An index
// at or past the row count, or a row count above the list size, changes nothing.
void RemoveLogoSettings(LogoSettingsList& logos, std::size_t removed, std::size_t rowsBefore) {
  if (removed >= rowsBefore || rowsBefore > logos.size()) return;
  std::copy(logos.begin() + static_cast<std::ptrdiff_t>(removed) + 1,
            logos.begin() + static_cast<std::ptrdiff_t>(rowsBefore),
            logos.begin() + static_cast<std::ptrdiff_t>(removed));
  logos[rowsBefore - 1] = LogoSettings{};
}

// Original never refuses a picture; a non-bitmap or another depth simply gets no preview.
// Conversion results are ignored, so only a refusal makes the result false.
bool WritePreviewForNewRow(std::u16string_view source, LogoMode mode) {
  const auto path = AnsiPath(source);
  const auto header = path ? HeaderOf(*path) : std::nullopt;
  const bool bitmap = header && IsBitmapMagic(*header);
  switch (mode) {
    case kLogoTransformation:
      if (!bitmap) return false;
      if (IsTrueColourOrGray(*header)) WriteMono(*path, NewLogoSettings(mode));
      return true;
    case kLogoGray:
      if (!bitmap || !IsGrayConvertible(*header)) return false;
      WriteGray(*path, header->bitCount, NewLogoSettings(mode));
      return true;
    default:
      if (bitmap && IsTrueColourOrGray(*header)) WriteMono(*path, NewLogoSettings(mode));
      return true;
  }
}

// An unreadable or non-bitmap picture shows nothing and leaves the controls unchanged. A failed
// conversion keeps the controls but shows nothing rather than an older preview.
RowPreview PreviewRow(std::u16string_view source, LogoMode mode, const LogoSettings& settings) {
  using Controls = RowPreview::Controls;
  if (mode == kLogoOriginal) return {Controls::none, std::u16string(source)};
  const auto path = AnsiPath(source);
  const auto header = path ? HeaderOf(*path) : std::nullopt;
  if (!header || !IsBitmapMagic(*header)) return {};
  const std::u16string preview = PreviewPathOf(source);
  if (mode == kLogoTransformation) {
    if (!IsTrueColourOrGray(*header)) return {Controls::none, std::u16string(source)};
    return {Controls::all, WriteMono(*path, settings) ? preview : std::u16string()};
  }
  if (!IsGrayConvertible(*header)) return {Controls::unchanged, {}};
  return {Controls::adjustOnly, WriteGray(*path, header->bitCount, settings) ? preview : std::u16string()};
}

// A row's record is set only after its preview is written, so the row that stops the loop keeps
// its old record.
void ResetPreviews(std::span<const std::u16string> sources, LogoMode mode, LogoSettingsList& logos) {
  const LogoSettings reset = NewLogoSettings(mode);
  for (std::size_t row = 0; row < sources.size() && row < logos.size(); ++row) {
    const auto path = AnsiPath(sources[row]);
    const auto header = path ? HeaderOf(*path) : std::nullopt;
    if (!header || !IsBitmapMagic(*header)) return;
    if (mode == kLogoGray) {
      if (!IsGrayConvertible(*header)) return;
      WriteGray(*path, header->bitCount, reset);
    } else if (IsTrueColourOrGray(*header)) {
      WriteMono(*path, reset);
    }
    logos[row] = reset;
  }
}

// A picture that does not fit is skipped rather than ending the loop, and Original writes nothing.
void WriteDownloadPreviews(std::span<const std::u16string> sources, LogoMode mode, const LogoSettingsList& logos) {
  for (std::size_t row = 0; row < sources.size() && row < logos.size(); ++row) {
    const auto path = AnsiPath(sources[row]);
    const auto header = path ? HeaderOf(*path) : std::nullopt;
    if (!header || !IsBitmapMagic(*header)) continue;
    if (mode == kLogoGray && IsGrayConvertible(*header))
      WriteGray(*path, header->bitCount, logos[row]);
    else if (mode == kLogoTransformation && IsTrueColourOrGray(*header))
      WriteMono(*path, logos[row]);
  }
}

// The path goes to ANSI so that LogoPreviewPath can name the file, then back to UTF-16 for the
// list and the preview box.
std::u16string PreviewPathOf(std::u16string_view source) {
  const auto path = AnsiPath(source);
  return path ? WidePath(LogoPreviewPath(*path)) : std::u16string();
}

void DeletePreviewFile(std::u16string_view source) {
  const auto path = AnsiPath(source);
  if (!path) return;
  const std::string preview = LogoPreviewPath(*path);
  // An empty name deletes nothing, and a failed delete, such as for a preview never written, is
  // ignored.
  if (!preview.empty()) DeleteFileA(preview.c_str());
}

// Any language file other than the three named here gets the Portuguese table.
std::u16string FirmwareFilter(std::u16string_view languageFile) {
  std::span<const FirmwareType> types = kPortugueseTypes;
  if (languageFile == u"CHN_Wvx3364.res")
    types = kChineseTypes;
  else if (languageFile == u"CHF_Wvx3364.res")
    types = kTraditionalChineseTypes;
  else if (languageFile == u"ENG_Wvx3364.res")
    types = kEnglishTypes;
  std::u16string filter;
  for (const FirmwareType& type : types) {
    filter.append(type.description).push_back(u'\0');
    filter.append(type.pattern).push_back(u'\0');
  }
  // This last zero, after each pair's zeros, ends the list with two zeros, as the common file
  // dialog's filter format needs; std::u16string keeps the embedded zeros because it tracks its
  // own length.
  filter.push_back(u'\0');
  return filter;
}
