// vwin logo: prepares printer logos from bitmap files of this computer without the Download page. `convert`
// writes the gray or monochrome preview file beside the picture, as the page does; `pack` turns a preview
// into the logo bytes the download job sends for it (header and data).
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <span>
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

// The parsed command line; method, contrast and brightness apply to convert, and output applies
// only to pack.
struct Request {
  std::string verb;
  std::string path;
  bool gray = false;
  int method = kHalftoneNone;
  int contrast = 0;
  int brightness = 0;
  std::string output;
};

// stoi throws on text that is no number or exceeds int, and that is refused; used must reach the
// end, so "5x" is refused; both bounds are inclusive.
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

// Handles the option at i, advancing i past its value. --gray applies to both verbs, -o only to
// pack, and the numeric options only to convert; an unknown option leaves number empty and is
// refused. "--contrast 40" sets contrast to 40, while "--contrast 150" is refused.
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

// The picture path is always the second argument; pack without -o is refused.
bool parse(const std::vector<std::string>& args, Request& request) {
  if (args.size() < 2 || (args[0] != "convert" && args[0] != "pack")) return false;
  request.verb = args[0];
  request.path = args[1];
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (!parse_option(args, i, request)) return false;
  }
  return request.verb == "convert" || !request.output.empty();
}

// Maps each refusal of ReadLogoPicture to a message; any other value reads as unreadable.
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

// A picture file mapped read-only: the conversion reads the rows in place, with no copy.
class MappedFile {
 public:
  // The descriptor is closed once mapped, and the mapping stays valid until munmap. A missing or
  // non-regular file leaves open_ false; a zero-size file is not mapped.
  explicit MappedFile(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat info {};
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
      size_ = static_cast<std::size_t>(info.st_size);
      void* data = size_ ? mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0) : nullptr;
      // A failed mmap leaves data_ null and the file not open.
      data_ = data == MAP_FAILED ? nullptr : static_cast<const BYTE*>(data);
      open_ = data != MAP_FAILED;  // an empty file is open, and refused as no bitmap
    }
    close(fd);
  }
  // Unmaps only a mapping that was made, with the size it was made with.
  ~MappedFile() {
    if (data_) munmap(const_cast<BYTE*>(data_), size_);
  }
  // Copying is deleted, so no two objects unmap one mapping.
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  bool is_open() const { return open_; }
  std::span<const BYTE> bytes() const { return {data_, data_ ? size_ : 0}; }

 private:
  const BYTE* data_ = nullptr;
  std::size_t size_ = 0;
  bool open_ = false;
};

// Truncates any older file. Stream errors stick, so a successful flush means every write went
// through; otherwise leaving the block closes the stream and the partial file is removed.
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

int convert(const Request& request) {
  const MappedFile source(request.path);
  if (!source.is_open()) {
    std::cerr << "vwin logo: cannot read " << request.path << "\n";
    return 1;
  }
  const LogoHeader header = ReadLogoHeader(source.bytes());
  // 24- and 8-bit pictures are read at their own depth, and 1-bit ones only for gray previews; any
  // other depth is passed on as 24.
  const bool depthTaken = header.bitCount == 24 || header.bitCount == 8 || (request.gray && header.bitCount == 1);
  LogoPicture picture;
  const LogoPictureCheck check = ReadLogoPicture(source.bytes(), depthTaken ? header.bitCount : 24, picture);
  if (check != LogoPictureCheck::kReadable) {
    std::cerr << "vwin logo: " << request.path << " refused: " << refusal(check) << "\n";
    return 1;
  }
  const std::string preview = LogoPreviewPath(request.path);
  // An empty preview path means the path built beside the picture was too long.
  if (preview.empty()) {
    std::cerr << "vwin logo: the preview path of " << request.path << " is too long\n";
    return 1;
  }
  // The gray preview takes no halftone method; the mono one gets the method parse_number held to
  // kHalftoneNone through kHalftoneErrorDiffuse.
  const std::vector<BYTE> file = request.gray ? GrayPreviewFile(picture, request.contrast, request.brightness)
                                              : MonoPreviewFile(picture, static_cast<HalftoneMethod>(request.method),
                                                                request.contrast, request.brightness);
  if (!write_file(preview, file)) {
    std::cerr << "vwin logo: cannot write " << preview << "\n";
    return 1;
  }
  // On success only the preview path written is printed.
  std::cout << preview << "\n";
  return 0;
}

int pack(const Request& request) {
  const MappedFile source(request.path);
  LogoData logo;
  // The && stops before packing when the file could not be opened, so both cases share one
  // message.
  const BOOL packed = source.is_open() && (request.gray ? PackGrayLogoBytes(source.bytes(), logo)
                                                        : PackMonoLogoBytes(source.bytes(), logo));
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

// Exit codes: 2 for bad arguments, 1 when a file is refused or cannot be written, 0 on success.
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
