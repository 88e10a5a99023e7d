// EnumFontFamiliesExA/W over the installed TrueType faces.
#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "gdi/device_context.h"
#include "gdi/font.h"
#include "gdi/font_catalog.h"
#include "gdi/realized_font.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

// Each face is realized at this fixed height, only to obtain the metrics that its entries report.
constexpr LONG kEnumerationCellHeight = 16;

struct FontEntry {
  ENUMLOGFONTEXW log{};
  NEWTEXTMETRICEXW metrics{};
};

LANGID machine_language() {
  // Without an attached process a fixed LANGID is used.
  return process_attached() ? machine().config().language : 0x0409;
}

template <std::size_t N>
void put(WCHAR (&target)[N], std::u16string_view text) {
  // Text longer than the array is cut to fit.
  copy_truncated(text, target, N);
}

// The faces to list: with no face name, one face per family (its regular face when it has one);
// otherwise every face of the family named.
std::vector<const CatalogFace*> faces_to_list(std::u16string_view face_name) {
  std::vector<const CatalogFace*> faces;
  // Family keys compare case-insensitively, so names differing only in case make one family. A
  // later regular face replaces the stored one in place, keeping the list order. Once a regular
  // face is stored, later faces never displace it.
  std::map<std::u16string, const CatalogFace*, ILess> families;
  for (const auto& face : font_catalog()) {
    if (!face_name.empty()) {
      if (face_has_family(face, face_name)) faces.push_back(&face);
      continue;
    }
    auto [it, inserted] = families.emplace(face.family, &face);
    const bool regular = face.weight == FW_NORMAL && !face.italic;
    if (inserted) {
      faces.push_back(&face);
    } else if (regular && !(it->second->weight == FW_NORMAL && !it->second->italic)) {
      std::replace(faces.begin(), faces.end(), it->second, &face);
      it->second = &face;
    }
  }
  return faces;
}

DWORD ntm_flags(const CatalogFace& face) {
  DWORD flags = 0;
  if (face.italic) flags |= NTM_ITALIC;
  if (face.weight >= FW_BOLD) flags |= NTM_BOLD;
  // NTM_REGULAR is reported only when the face is neither italic nor at least FW_BOLD.
  return flags ? flags : NTM_REGULAR;
}

void add_entries(const CatalogFace& face, BYTE charset, std::vector<FontEntry>& entries) {
  // The family name is chosen for the machine's language.
  const std::u16string family = family_name_for(face, machine_language());
  LOGFONTW request{};
  request.lfHeight = kEnumerationCellHeight;
  request.lfWeight = face.weight;
  request.lfItalic = face.italic;
  const auto font = RealizedFont::realize_face(request, face.file);
  // A face that fails to realize contributes no entries.
  if (!font) return;
  const TEXTMETRICW& tm = font->metrics();
  // Each supported charset yields its own entry. DEFAULT_CHARSET keeps them all; a specific
  // charset keeps at most one entry per face.
  for (BYTE cs : face.charsets) {
    if (charset != DEFAULT_CHARSET && cs != charset) continue;
    FontEntry e;
    LOGFONTW& log = e.log.elfLogFont;
    log.lfHeight = tm.tmHeight;
    log.lfWidth = tm.tmAveCharWidth;
    log.lfWeight = face.weight;
    // Italic is reported as 255, not 1.
    log.lfItalic = face.italic ? 255 : 0;
    log.lfCharSet = cs;
    log.lfOutPrecision = OUT_STROKE_PRECIS;
    log.lfClipPrecision = CLIP_STROKE_PRECIS;
    log.lfQuality = DRAFT_QUALITY;
    log.lfPitchAndFamily = static_cast<BYTE>((face.fixed_pitch ? FIXED_PITCH : VARIABLE_PITCH) | face.family_kind);
    put(log.lfFaceName, family);
    put(e.log.elfFullName, face.full_name);
    put(e.log.elfStyle, face.style);
    put(e.log.elfScript, charset_script(cs));
    // Metrics come from the realized font, then charset, weight and the flag and size fields are
    // overridden with the face's own values.
    std::memcpy(&e.metrics.ntmTm, &tm, sizeof(TEXTMETRICW));
    e.metrics.ntmTm.tmCharSet = cs;
    e.metrics.ntmTm.tmWeight = face.weight;
    e.metrics.ntmTm.ntmFlags = ntm_flags(face);
    e.metrics.ntmTm.ntmSizeEM = face.units_per_em;
    e.metrics.ntmTm.ntmCellHeight = face.cell_height_units;
    e.metrics.ntmTm.ntmAvgWidth = face.average_width_units;
    e.metrics.ntmFontSig = face.signature;
    entries.push_back(e);
  }
}

std::vector<FontEntry> font_entries(const LOGFONTW& filter) {
  std::vector<FontEntry> entries;
  // Only the filter's face name and charset are used.
  for (const CatalogFace* face : faces_to_list(face_name_of(filter))) add_entries(*face, filter.lfCharSet, entries);
  return entries;
}

template <typename Text, std::size_t N>
void put_ansi(Text (&target)[N], const WCHAR* source) {
  const std::string text = wide_to_ansi(wview(source));
  // Truncates to N-1 bytes and always terminates.
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(target, text.data(), n);
  target[n] = 0;
}

ENUMLOGFONTEXA ansi_log(const ENUMLOGFONTEXW& wide) {
  ENUMLOGFONTEXA ansi{};
  ansi.elfLogFont = logfont_ansi(wide.elfLogFont);
  put_ansi(ansi.elfFullName, wide.elfFullName);
  put_ansi(ansi.elfStyle, wide.elfStyle);
  put_ansi(ansi.elfScript, wide.elfScript);
  return ansi;
}

NEWTEXTMETRICEXA ansi_metrics(const NEWTEXTMETRICEXW& wide) {
  NEWTEXTMETRICEXA ansi{};
  const NEWTEXTMETRICW& w = wide.ntmTm;
  NEWTEXTMETRICA& a = ansi.ntmTm;
  // The fields before tmFirstChar are copied as one block; the character fields narrow from WCHAR
  // to BYTE and are capped, so 0xFFFC becomes 0xFF.
  std::memcpy(&a, &w, offsetof(NEWTEXTMETRICW, tmFirstChar));
  a.tmFirstChar = static_cast<BYTE>(std::min<WCHAR>(w.tmFirstChar, 0xFF));
  a.tmLastChar = static_cast<BYTE>(std::min<WCHAR>(w.tmLastChar, 0xFF));
  a.tmDefaultChar = static_cast<BYTE>(std::min<WCHAR>(w.tmDefaultChar, 0xFF));
  a.tmBreakChar = static_cast<BYTE>(std::min<WCHAR>(w.tmBreakChar, 0xFF));
  a.tmItalic = w.tmItalic, a.tmUnderlined = w.tmUnderlined, a.tmStruckOut = w.tmStruckOut;
  a.tmPitchAndFamily = w.tmPitchAndFamily, a.tmCharSet = w.tmCharSet;
  a.ntmFlags = w.ntmFlags, a.ntmSizeEM = w.ntmSizeEM, a.ntmCellHeight = w.ntmCellHeight, a.ntmAvgWidth = w.ntmAvgWidth;
  ansi.ntmFontSig = wide.ntmFontSig;
  return ansi;
}

// Calls `call` for each entry until it returns 0; the result is the last value returned (1 when none).
template <typename Call>
int enumerate(HDC hdc, const LOGFONTW* filter, bool has_proc, Call call) {
  // An invalid DC returns 0 without setting the last error; a missing filter or callback sets
  // ERROR_INVALID_PARAMETER.
  if (!get_object<DeviceContext>(hdc)) return 0;
  if (!filter || !has_proc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  int result = 1;
  for (const auto& entry : font_entries(*filter)) {
    // A zero from the callback stops enumeration and is returned.
    result = call(entry);
    if (result == 0) break;
  }
  return result;
}

}  // namespace
}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

int WINAPI EnumFontFamiliesExW(HDC hdc, LPLOGFONTW filter, FONTENUMPROCW proc, LPARAM param, DWORD) {
  return enumerate(hdc, filter, proc != nullptr, [&](const FontEntry& entry) {
    // The extended metrics are passed where a TEXTMETRICW pointer is expected, and every entry is
    // reported as TrueType.
    return proc(&entry.log.elfLogFont, reinterpret_cast<const TEXTMETRICW*>(&entry.metrics), TRUETYPE_FONTTYPE, param);
  });
}

int WINAPI EnumFontFamiliesExA(HDC hdc, LPLOGFONTA filter, FONTENUMPROCA proc, LPARAM param, DWORD) {
  // A null filter stays null so that `enumerate` rejects it.
  const LOGFONTW wide = filter ? logfont_wide(*filter) : LOGFONTW{};
  return enumerate(hdc, filter ? &wide : nullptr, proc != nullptr, [&](const FontEntry& entry) {
    // Each entry is converted per call; the ANSI copies last only for that callback.
    const ENUMLOGFONTEXA log = ansi_log(entry.log);
    const NEWTEXTMETRICEXA metrics = ansi_metrics(entry.metrics);
    return proc(&log.elfLogFont, reinterpret_cast<const TEXTMETRICA*>(&metrics), TRUETYPE_FONTTYPE, param);
  });
}

}  // extern "C"
