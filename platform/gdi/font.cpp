// The font object, CreateFontA/W and CreateFontIndirectA/W.
#include "gdi/font.h"

#include <algorithm>
#include <cstring>

#include "base/base.h"
#include "errhandlingapi.h"
#include "gdi/realized_font.h"
#include "winerror.h"

namespace vwin::gdi {
namespace {

template <typename From, typename To>
void copy_metrics_fields(const From& from, To& to) {
  to.lfHeight = from.lfHeight;
  to.lfWidth = from.lfWidth;
  to.lfEscapement = from.lfEscapement;
  to.lfOrientation = from.lfOrientation;
  to.lfWeight = from.lfWeight;
  to.lfItalic = from.lfItalic;
  to.lfUnderline = from.lfUnderline;
  to.lfStrikeOut = from.lfStrikeOut;
  to.lfCharSet = from.lfCharSet;
  to.lfOutPrecision = from.lfOutPrecision;
  to.lfClipPrecision = from.lfClipPrecision;
  to.lfQuality = from.lfQuality;
  to.lfPitchAndFamily = from.lfPitchAndFamily;
}

HFONT insert_font(const LOGFONTW& log) {
  // The new font is stored in the object table, and the returned handle is cast to HFONT.
  return static_cast<HFONT>(insert_object(std::make_shared<Font>(log)));
}

}  // namespace

std::shared_ptr<RealizedFont> Font::realized() const {
  // `call_once` realizes the font at most once, even with concurrent callers; a null result is
  // kept and never retried.
  std::call_once(realize_once_, [this] { realized_ = RealizedFont::realize(log_); });
  return realized_;
}

LOGFONTW logfont_wide(const LOGFONTA& font) {
  LOGFONTW wide{};
  copy_metrics_fields(font, wide);
  // The length search stops at LF_FACESIZE, because an ANSI face name need not be terminated.
  const std::size_t length = std::find(font.lfFaceName, font.lfFaceName + LF_FACESIZE, '\0') - font.lfFaceName;
  const std::u16string face = ansi_to_wide(std::string_view(font.lfFaceName, length));
  copy_truncated(face, wide.lfFaceName, LF_FACESIZE);
  return wide;
}

LOGFONTA logfont_ansi(const LOGFONTW& font) {
  LOGFONTA ansi{};
  copy_metrics_fields(font, ansi);
  const std::string face = wide_to_ansi(face_name_of(font));
  // At most LF_FACESIZE-1 bytes are copied into the zeroed array, so the name stays terminated.
  std::memcpy(ansi.lfFaceName, face.data(), std::min<std::size_t>(face.size(), LF_FACESIZE - 1));
  return ansi;
}

}  // namespace vwin::gdi

using namespace vwin::gdi;

extern "C" {

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  LOGFONTW log = *font;
  // Forcing the last character to zero keeps later reads of the face name inside the array.
  log.lfFaceName[LF_FACESIZE - 1] = u'\0';
  return insert_font(log);
}

HFONT WINAPI CreateFontIndirectA(const LOGFONTA* font) {
  if (!font) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The ANSI form is widened and then goes through the wide path, so both get the same
  // termination.
  const LOGFONTW wide = logfont_wide(*font);
  return CreateFontIndirectW(&wide);
}

HFONT WINAPI CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                         DWORD quality, DWORD pitch_and_family, LPCWSTR face) {
  // Fields follow LOGFONTW order; each DWORD argument is truncated to a byte.
  LOGFONTW log{height,
               width,
               escapement,
               orientation,
               weight,
               static_cast<BYTE>(italic),
               static_cast<BYTE>(underline),
               static_cast<BYTE>(strike_out),
               static_cast<BYTE>(charset),
               static_cast<BYTE>(out_precision),
               static_cast<BYTE>(clip_precision),
               static_cast<BYTE>(quality),
               static_cast<BYTE>(pitch_and_family),
               {}};
  // A null face leaves the name empty.
  if (face) vwin::copy_truncated(vwin::wview(face), log.lfFaceName, LF_FACESIZE);
  return insert_font(log);
}

HFONT WINAPI CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                         DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision, DWORD clip_precision,
                         DWORD quality, DWORD pitch_and_family, LPCSTR face) {
  const vwin::WideArg wide(face);
  return CreateFontW(height, width, escapement, orientation, weight, italic, underline, strike_out, charset,
                     out_precision, clip_precision, quality, pitch_and_family, wide.get());
}

}  // extern "C"
