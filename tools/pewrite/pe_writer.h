// Writes small, valid PE images (an EXE, a DLL or a kernel driver, x86 or x64) whose only content of
// interest is a VS_VERSIONINFO resource: stand-ins for the files of other vendors that the package
// carries and whose version the programs read.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pewrite {

enum class ImageKind { exe, dll, driver };
enum class Machine { x86, x64 };

struct FourPartVersion {
  std::array<std::uint16_t, 4> parts{};
  std::uint32_t ms() const { return (std::uint32_t{parts[0]} << 16) | parts[1]; }
  std::uint32_t ls() const { return (std::uint32_t{parts[2]} << 16) | parts[3]; }
};

// "2.1.0.3"; missing trailing parts are 0 ("2.1" is 2.1.0.0). nullopt for anything else.
std::optional<FourPartVersion> parse_version(std::string_view text);
std::string format_version(const FourPartVersion& version);

struct VersionInfo {
  FourPartVersion file_version;
  FourPartVersion product_version;
  std::uint16_t language = 0x0409;
  std::uint16_t code_page = 1200;
  std::uint32_t file_flags = 0;  // VS_FF_*
  // StringFileInfo entries in the order written: CompanyName, FileDescription, FileVersion, ...
  std::vector<std::pair<std::u16string, std::u16string>> strings;
};

struct ImageSpec {
  ImageKind kind = ImageKind::dll;
  Machine machine = Machine::x64;
  std::optional<VersionInfo> version;  // none: an image without resources
};

// The VS_VERSIONINFO block: the fixed file information, one string table for the language and code
// page, and the translation list naming that pair.
std::vector<std::uint8_t> version_block(const VersionInfo& info, ImageKind kind);
std::vector<std::uint8_t> build_image(const ImageSpec& spec);
// Writes the image; on failure `error` says why.
bool write_image(const std::filesystem::path& file, const ImageSpec& spec, std::string& error);

}  // namespace pewrite
