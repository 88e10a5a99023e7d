// The VS_VERSIONINFO block. Every record is: length, value length, type (1 text, 0 binary), key,
// padding to 4 bytes, value, then its children, each starting on a 4-byte boundary. A record's
// length runs to the end of its value or last child.
#include <cstdio>
#include <string>

#include "byte_writer.h"
#include "pe_writer.h"

namespace pewrite {
namespace {

constexpr std::uint16_t kBinary = 0;
constexpr std::uint16_t kText = 1;
constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;
constexpr std::uint32_t kFixedStructVersion = 0x00010000;
constexpr std::uint32_t kFileFlagsMask = 0x3F;
constexpr std::uint32_t kOsNtWindows32 = 0x00040004;
constexpr std::uint32_t kTypeApp = 1, kTypeDll = 2, kTypeDriver = 3;
constexpr std::uint32_t kSubtypeSystemDriver = 7;

// Opens a record; the caller writes the value and the children, then closes it.
std::size_t open_record(ByteWriter& out, std::u16string_view key, std::uint16_t value_length, std::uint16_t type) {
  out.align(4);
  const std::size_t start = out.size();
  out.u16(0);
  out.u16(value_length);
  out.u16(type);
  out.wide(key);
  out.align(4);
  return start;
}

void close_record(ByteWriter& out, std::size_t start) {
  out.patch16(start, static_cast<std::uint16_t>(out.size() - start));
}

void fixed_file_info(ByteWriter& out, const VersionInfo& info, ImageKind kind) {
  out.u32(kFixedSignature);
  out.u32(kFixedStructVersion);
  out.u32(info.file_version.ms());
  out.u32(info.file_version.ls());
  out.u32(info.product_version.ms());
  out.u32(info.product_version.ls());
  out.u32(kFileFlagsMask);
  out.u32(info.file_flags);
  out.u32(kOsNtWindows32);
  out.u32(kind == ImageKind::exe ? kTypeApp : kind == ImageKind::dll ? kTypeDll : kTypeDriver);
  out.u32(kind == ImageKind::driver ? kSubtypeSystemDriver : 0);
  out.u32(0);  // no file date
  out.u32(0);
}

std::u16string table_key(const VersionInfo& info) {
  char key[9];
  std::snprintf(key, sizeof key, "%04X%04X", info.language, info.code_page);
  return std::u16string(key, key + 8);
}

void string_file_info(ByteWriter& out, const VersionInfo& info) {
  const std::size_t file_info = open_record(out, u"StringFileInfo", 0, kText);
  const std::size_t table = open_record(out, table_key(info), 0, kText);
  for (const auto& [name, value] : info.strings) {
    const std::size_t entry = open_record(out, name, static_cast<std::uint16_t>(value.size() + 1), kText);
    out.wide(value);
    close_record(out, entry);
  }
  close_record(out, table);
  close_record(out, file_info);
}

void var_file_info(ByteWriter& out, const VersionInfo& info) {
  const std::size_t file_info = open_record(out, u"VarFileInfo", 0, kText);
  const std::size_t translation = open_record(out, u"Translation", 4, kBinary);
  out.u16(info.language);
  out.u16(info.code_page);
  close_record(out, translation);
  close_record(out, file_info);
}

}  // namespace

std::vector<std::uint8_t> version_block(const VersionInfo& info, ImageKind kind) {
  ByteWriter out;
  const std::size_t root = open_record(out, u"VS_VERSION_INFO", 52, kBinary);
  fixed_file_info(out, info, kind);
  string_file_info(out, info);
  var_file_info(out, info);
  close_record(out, root);
  return std::move(out.bytes());
}

}  // namespace pewrite
