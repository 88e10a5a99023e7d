/*
 * Puts FreeType and fontconfig behind one process-wide recursive mutex. Matching, fallback lookup
 * and face opening each take it, and a face's deleter takes it again to close the face. The mutex
 * is recursive so that code already holding it, such as a catalog build that opens faces, can call
 * these functions on the same thread.
 */
#include "gdi/font_engine.h"

#include <fontconfig/fontconfig.h>

#include <map>

namespace vwin::gdi {
namespace {

// Allocated once and never destroyed, so faces released late in process exit can still lock it.
std::recursive_mutex& engine_mutex() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
}

const FcChar8* fc_text(const std::string& text) {
  return reinterpret_cast<const FcChar8*>(text.c_str());
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using PatternPtr = std::unique_ptr<FcPattern, PatternDeleter>;

// FcFontMatch returns its best match even when that face lacks the requested character, so the
// match's own charset is checked, and a miss gives nullopt. The index's upper 16 bits are masked
// off.
std::optional<FaceFile> face_of(const FcPattern* match, char32_t required_char) {
  FcChar8* file = nullptr;
  int index = 0;
  if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  FcPatternGetInteger(match, FC_INDEX, 0, &index);
  if (required_char) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(match, FC_CHARSET, 0, &charset) != FcResultMatch ||
        !FcCharSetHasChar(charset, required_char)) {
      return std::nullopt;
    }
  }
  return FaceFile{reinterpret_cast<const char*>(file), index & 0xFFFF};
}

std::optional<FaceFile> run_match(const FaceRequest& request) {
  if (!FcInit()) return std::nullopt;
  PatternPtr pattern(FcPatternCreate());
  for (const auto& family : request.families) FcPatternAddString(pattern.get(), FC_FAMILY, fc_text(family));
  // FcWeightFromOpenType maps the OpenType weight class (400, 700, ...) onto fontconfig's own
  // weight scale.
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(request.weight));
  FcPatternAddInteger(pattern.get(), FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  if (!request.language.empty()) FcPatternAddString(pattern.get(), FC_LANG, fc_text(request.language));
  if (request.required_char) {
    FcCharSet* charset = FcCharSetCreate();
    FcCharSetAddChar(charset, request.required_char);
    FcPatternAddCharSet(pattern.get(), FC_CHARSET, charset);
    // The pattern keeps its own copy of the charset, so the temporary is released at once.
    FcCharSetDestroy(charset);
  }
  // Configuration substitution and then default substitution fill in the pattern before
  // FcFontMatch sees it.
  FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result));
  if (!match) return std::nullopt;
  return face_of(match.get(), request.required_char);
}

}  // namespace

std::unique_lock<std::recursive_mutex> lock_font_engine() {
  return std::unique_lock(engine_mutex());
}

FT_Library freetype_library() {
  // Initialised once; if FT_Init_FreeType fails, the handle stays null for the rest of the
  // process.
  static FT_Library library = [] {
    FT_Library made = nullptr;
    FT_Init_FreeType(&made);
    return made;
  }();
  return library;
}

std::string cjk_language(char32_t c) {
  // The Japanese ranges are tested first, then the Korean ones. The remaining listed ranges,
  // 0x4E00..0x9FFF among them, give Simplified Chinese, and any other character gives an empty
  // tag.
  if ((c >= 0x3040 && c <= 0x30FF) || (c >= 0x31F0 && c <= 0x31FF)) return "ja";
  if ((c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F)) return "ko";
  if ((c >= 0x2E80 && c <= 0x2FDF) || (c >= 0x3000 && c <= 0x303F) || (c >= 0x3400 && c <= 0x4DBF) ||
      (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
      (c >= 0x20000 && c <= 0x2FA1F)) {
    return "zh-cn";
  }
  return {};
}

std::optional<FaceFile> match_face(const FaceRequest& request) {
  auto lock = lock_font_engine();
  return run_match(request);
}

std::optional<FaceFile> fallback_face(char32_t c) {
  auto lock = lock_font_engine();
  // Results, nullopt included, are cached per character under the engine lock, so a character no
  // face covers is searched for only once.
  static auto* cache = new std::map<char32_t, std::optional<FaceFile>>;
  if (const auto it = cache->find(c); it != cache->end()) return it->second;
  FaceRequest request;
  request.families = {"sans-serif"};
  request.language = cjk_language(c);
  request.required_char = c;
  auto found = run_match(request);
  cache->emplace(c, found);
  return found;
}

FacePtr open_face(const FaceFile& file) {
  auto lock = lock_font_engine();
  FT_Face face = nullptr;
  if (FT_New_Face(freetype_library(), file.path.c_str(), file.index, &face) != 0) return nullptr;
  // The deleter locks the engine because the last reference may be dropped on any thread.
  return FacePtr(face, [](FT_Face opened) {
    auto release_lock = lock_font_engine();
    FT_Done_Face(opened);
  });
}

}  // namespace vwin::gdi
