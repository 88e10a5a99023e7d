// FreeType and fontconfig for the graphics module: one FreeType library for the process, font matching
// through fontconfig, and faces opened from font files. Every call into either library holds the engine
// lock, since neither is safe to use from two threads at once.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace vwin::gdi {

std::unique_lock<std::recursive_mutex> lock_font_engine();
FT_Library freetype_library();

struct FaceFile {
  std::string path;
  int index = 0;
  bool operator==(const FaceFile&) const = default;
};

struct FaceRequest {
  std::vector<std::string> families;  // in order of preference; fontconfig generic names allowed
  int weight = 400;                   // OpenType weight class
  bool italic = false;
  std::string language;        // fontconfig language tag such as "zh-cn", or empty
  char32_t required_char = 0;  // a character the face must have, or 0
};

// The installed scalable face that fontconfig finds best for the request.
std::optional<FaceFile> match_face(const FaceRequest& request);
// A face that has a glyph for the character (CJK faces preferred for CJK text); nullopt when none has.
std::optional<FaceFile> fallback_face(char32_t c);
// The fontconfig language tag that suits a CJK character, or empty.
std::string cjk_language(char32_t c);

// An open FreeType face; closed (under the engine lock) when the last holder lets go.
using FacePtr = std::shared_ptr<FT_FaceRec_>;
FacePtr open_face(const FaceFile& file);

}  // namespace vwin::gdi
