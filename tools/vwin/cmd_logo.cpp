// vwin logo: prepares printer logos from bitmap files of this computer without the Download page. `convert`
// writes the gray or monochrome preview file beside the picture, as the page does; `pack` turns a preview
// into the logo bytes the download job sends for it (header and data).
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "command.h"
#include "logo_pack.h"
#include "logo_picture.h"
#include "logo_preview.h"

namespace vwin::cli {
namespace {

constexpr char kUsage[] =
    "usage: vwin logo convert PICTURE.bmp [--gray] [--method 0-3] [--contrast -100..100] [--brightness -100..100]\n"
    "       vwin logo pack PREVIEW.bmp [--gray] -o FILE\n";

struct Request {
  std::string verb;
  std::string path;
  bool gray = false;
  int method = kHalftoneNone;
  int contrast = 0;
  int brightness = 0;
  std::string output;
};

std::optional<int> parse_number(const std::string& text, int low, int high) {
  std::size_t used = 0;
  int value = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    return std::nullopt;
  }
  if (used != text.size() || value < low || value > high) return std::nullopt;
  return value;
}

bool parse_option(const std::vector<std::string>& args, std::size_t& i, Request& request) {
  const std::string& arg = args[i];
  if (arg == "--gray") {
    request.gray = true;
    return true;
  }
  if (i + 1 >= args.size()) return false;
  const std::string& value = args[++i];
  if (arg == "-o" && request.verb == "pack") {
    request.output = value;
    return true;
  }
  if (request.verb != "convert") return false;
  std::optional<int> number;
  if (arg == "--method") number = parse_number(value, kHalftoneNone, kHalftoneErrorDiffuse);
  if (arg == "--contrast" || arg == "--brightness") number = parse_number(value, -100, 100);
  if (!number) return false;
  (arg == "--method" ? request.method : arg == "--contrast" ? request.contrast : request.brightness) = *number;
  return true;
}

bool parse(const std::vector<std::string>& args, Request& request) {
  if (args.size() < 2 || (args[0] != "convert" && args[0] != "pack")) return false;
  request.verb = args[0];
  request.path = args[1];
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (!parse_option(args, i, request)) return false;
  }
  return request.verb == "convert" || !request.output.empty();
}

const char* refusal(LogoPictureCheck check) {
  switch (check) {
    case LogoPictureCheck::kNotBitmap:
      return "not a bitmap file";
    case LogoPictureCheck::kOtherDepth:
      return "a depth this conversion does not take";
    case LogoPictureCheck::kCompressed:
      return "compressed";
    case LogoPictureCheck::kMisplacedRows:
      return "pixel data not at the offset of a full palette";
    case LogoPictureCheck::kEmpty:
      return "width or height zero or negative";
    case LogoPictureCheck::kTooLarge:
      return "larger than 1024 x 768 pixels";
    case LogoPictureCheck::kTruncated:
      return "the pixel rows run past the end of the file";
    default:
      return "unreadable";
  }
}

// Reads the bytes of `path` a picture of `bitCount` bits needs (all of them when the header is refused).
std::optional<std::vector<BYTE>> read_picture(const std::string& path, int bitCount) {
  std::ifstream in(path, std::ios::binary);
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!in || error) return std::nullopt;
  std::vector<BYTE> bytes(static_cast<std::size_t>(std::min<std::uintmax_t>(size, kLogoHeaderSize)));
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  std::uint64_t needed = 0;
  if (CheckLogoHeader(ReadLogoHeader(bytes), bitCount, needed) == LogoPictureCheck::kReadable &&
      needed > bytes.size()) {
    const std::size_t have = bytes.size();
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(needed, size)));
    in.read(reinterpret_cast<char*>(bytes.data() + have), static_cast<std::streamsize>(bytes.size() - have));
  }
  if (!in) return std::nullopt;
  return bytes;
}

bool write_file(const std::string& path, const std::vector<BYTE>& bytes) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (out.flush()) return true;
  }
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return false;
}

// The picture's depth from its header: 0 when the file cannot be read as a bitmap.
int picture_depth(const std::string& path) {
  const auto header = read_picture(path, 0);
  if (!header) return -1;
  const LogoHeader fields = ReadLogoHeader(*header);
  return IsBitmapMagic(fields) ? fields.bitCount : 0;
}

int convert(const Request& request) {
  const int depth = picture_depth(request.path);
  if (depth < 0) {
    std::cerr << "vwin logo: cannot read " << request.path << "\n";
    return 1;
  }
  const bool depthTaken = depth == 24 || depth == 8 || (request.gray && depth == 1);
  const auto bytes = read_picture(request.path, depthTaken ? depth : 24);
  LogoPicture picture;
  const LogoPictureCheck check =
      bytes ? ReadLogoPicture(*bytes, depthTaken ? depth : 24, picture) : LogoPictureCheck::kTruncated;
  if (check != LogoPictureCheck::kReadable) {
    std::cerr << "vwin logo: " << request.path << " refused: " << refusal(check) << "\n";
    return 1;
  }
  const std::string preview = LogoPreviewPath(request.path);
  if (preview.empty()) {
    std::cerr << "vwin logo: the preview path of " << request.path << " is too long\n";
    return 1;
  }
  const std::vector<BYTE> file = request.gray ? GrayPreviewFile(picture, request.contrast, request.brightness)
                                              : MonoPreviewFile(picture, static_cast<HalftoneMethod>(request.method),
                                                                request.contrast, request.brightness);
  if (!write_file(preview, file)) {
    std::cerr << "vwin logo: cannot write " << preview << "\n";
    return 1;
  }
  std::cout << preview << "\n";
  return 0;
}

int pack(const Request& request) {
  const auto bytes = read_picture(request.path, request.gray ? 8 : 1);
  LogoData logo;
  const BOOL packed = bytes && (request.gray ? PackGrayLogoBytes(*bytes, logo) : PackMonoLogoBytes(*bytes, logo));
  if (!packed) {
    std::cerr << "vwin logo: " << request.path << " is not a readable "
              << (request.gray ? "8-bit gray" : "black and white 1-bit") << " bitmap\n";
    return 1;
  }
  if (!write_file(request.output, request.gray ? GrayLogoRecord(logo) : MonoLogoRecord(logo))) {
    std::cerr << "vwin logo: cannot write " << request.output << "\n";
    return 1;
  }
  std::cout << request.output << ": x " << logo.x << ", y " << logo.y << ", " << logo.bytes.size() << " data bytes\n";
  return 0;
}

int logo(Context& context) {
  Request request;
  if (!parse(context.args, request)) {
    std::cerr << kUsage;
    return 2;
  }
  return request.verb == "convert" ? convert(request) : pack(request);
}

}  // namespace

VWIN_COMMAND({"logo",
              "convert PICTURE.bmp [--gray] [--method N] [--contrast C] [--brightness B] | pack PREVIEW.bmp "
              "[--gray] -o FILE  printer logos from bitmap files of this computer",
              logo, false});

}  // namespace vwin::cli
