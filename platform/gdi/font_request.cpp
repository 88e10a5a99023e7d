#include "gdi/font_request.h"

#include <string_view>

#include "base/base.h"
#include "gdi/font.h"

namespace vwin::gdi {
namespace {

struct Alias {
  std::u16string_view name;
  const char* family;      // a fontconfig family or generic name
  const char* language;    // for CJK faces
  char32_t required_char;  // a character the stand-in must have
};

constexpr Alias kAliases[] = {
    // The dialog faces: FreeSans has the advance widths of Arial and Helvetica and, at 8 points, the
    // dialog base units of these faces (6 x 13).
    {u"MS Shell Dlg", "FreeSans", "", 0},
    {u"MS Shell Dlg 2", "FreeSans", "", 0},
    {u"MS Sans Serif", "FreeSans", "", 0},
    {u"Microsoft Sans Serif", "FreeSans", "", 0},
    {u"Tahoma", "FreeSans", "", 0},
    {u"Segoe UI", "DejaVu Sans", "", 0},
    // The Liberation faces have the metrics of the faces they stand for.
    {u"Arial", "Liberation Sans", "", 0},
    {u"Verdana", "DejaVu Sans", "", 0},
    {u"System", "DejaVu Sans", "", 0},
    {u"Times New Roman", "Liberation Serif", "", 0},
    {u"MS Serif", "DejaVu Serif", "", 0},
    {u"Courier New", "Liberation Mono", "", 0},
    {u"Courier", "DejaVu Sans Mono", "", 0},
    {u"Fixedsys", "DejaVu Sans Mono", "", 0},
    {u"Terminal", "DejaVu Sans Mono", "", 0},
    {u"Lucida Console", "DejaVu Sans Mono", "", 0},
    {u"宋体", "sans-serif", "zh-cn", U'中'},
    {u"SimSun", "sans-serif", "zh-cn", U'中'},
    {u"新宋体", "sans-serif", "zh-cn", U'中'},
    {u"NSimSun", "sans-serif", "zh-cn", U'中'},
    {u"黑体", "sans-serif", "zh-cn", U'中'},
    {u"SimHei", "sans-serif", "zh-cn", U'中'},
    {u"微软雅黑", "sans-serif", "zh-cn", U'中'},
    {u"Microsoft YaHei", "sans-serif", "zh-cn", U'中'},
    {u"新細明體", "sans-serif", "zh-tw", U'中'},
    {u"PMingLiU", "sans-serif", "zh-tw", U'中'},
    {u"細明體", "sans-serif", "zh-tw", U'中'},
    {u"MingLiU", "sans-serif", "zh-tw", U'中'},
};

const Alias* find_alias(std::u16string_view name) {
  for (const auto& alias : kAliases) {
    if (iequals(alias.name, name)) return &alias;
  }
  return nullptr;
}

const char* generic_family(BYTE pitch_and_family) {
  if ((pitch_and_family & 0x3) == FIXED_PITCH || (pitch_and_family & 0xF0) == FF_MODERN) return "monospace";
  if ((pitch_and_family & 0xF0) == FF_ROMAN) return "serif";
  return "sans-serif";
}

// Fonts asked for in a CJK character set must have that script's characters.
void add_charset_need(BYTE charset, FaceRequest& request) {
  switch (charset) {
    case GB2312_CHARSET:
      request.language = "zh-cn", request.required_char = U'中';
      break;
    case CHINESEBIG5_CHARSET:
      request.language = "zh-tw", request.required_char = U'中';
      break;
    case SHIFTJIS_CHARSET:
      request.language = "ja", request.required_char = U'あ';
      break;
    case HANGUL_CHARSET:
    case JOHAB_CHARSET:
      request.language = "ko", request.required_char = U'한';
      break;
    default:
      break;
  }
}

}  // namespace

FaceRequest face_request_for(const LOGFONTW& log) {
  FaceRequest request;
  request.weight = log.lfWeight == FW_DONTCARE ? FW_NORMAL : static_cast<int>(log.lfWeight);
  request.italic = log.lfItalic != 0;
  const std::u16string_view name = face_name_of(log);
  if (const Alias* alias = find_alias(name)) {
    request.families = {alias->family};
    request.language = alias->language;
    request.required_char = alias->required_char;
  } else {
    if (!name.empty()) request.families.push_back(to_utf8(name));
    request.families.push_back(generic_family(log.lfPitchAndFamily));
    add_charset_need(log.lfCharSet, request);
  }
  return request;
}

}  // namespace vwin::gdi
