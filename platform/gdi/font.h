// The font object: a LOGFONT, realised with FreeType the first time it draws or measures.
#pragma once

#include <memory>
#include <mutex>
#include <string_view>

#include "gdi/gdi_objects.h"
#include "wingdi.h"

namespace vwin::gdi {

class RealizedFont;

class Font : public GdiObject {
 public:
  explicit Font(const LOGFONTW& log) : log_(log) {}
  DWORD object_type() const override { return OBJ_FONT; }
  const LOGFONTW& log() const { return log_; }
  // The face, size and style that draw this font; shared between fonts with equal LOGFONTs.
  std::shared_ptr<RealizedFont> realized() const;

 private:
  LOGFONTW log_;
  mutable std::once_flag realize_once_;
  mutable std::shared_ptr<RealizedFont> realized_;
};

// The face name of a LOGFONT, which need not be terminated when it fills the array.
inline std::u16string_view face_name_of(const LOGFONTW& log) {
  std::size_t length = 0;
  while (length < LF_FACESIZE && log.lfFaceName[length]) ++length;
  return {log.lfFaceName, length};
}

LOGFONTW logfont_wide(const LOGFONTA& font);
LOGFONTA logfont_ansi(const LOGFONTW& font);

}  // namespace vwin::gdi
