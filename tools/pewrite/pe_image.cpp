// The PE image: DOS header, PE headers, a code section holding an entry point that returns success,
// and a resource section holding the version resource (type 16, name 1, one language).
#include <charconv>
#include <fstream>

#include "byte_writer.h"
#include "pe_writer.h"

namespace pewrite {
namespace {

constexpr std::uint32_t kSectionAlignment = 0x1000;
constexpr std::uint32_t kFileAlignment = 0x200;
constexpr std::uint32_t kPeHeaderOffset = 0x40;
constexpr std::uint32_t kCodeRva = 0x1000;
constexpr std::uint32_t kResourceRva = 0x2000;
constexpr std::uint32_t kResourceFileOffset = 0x400;
constexpr std::uint32_t kCodeFileOffset = 0x200;
constexpr std::uint32_t kDataDirectoryCount = 16;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kSubdirectory = 0x80000000u;
constexpr std::uint16_t kVersionType = 16;
constexpr std::uint16_t kVersionName = 1;

constexpr std::uint32_t align_up(std::uint32_t n, std::uint32_t alignment) {
  return (n + alignment - 1) / alignment * alignment;
}

// The entry point: EXE start and DriverEntry return 0 (STATUS_SUCCESS), DllMain returns TRUE; on x86
// the stdcall entry points remove their arguments.
std::vector<std::uint8_t> entry_code(const ImageSpec& spec) {
  const bool x86 = spec.machine == Machine::x86;
  switch (spec.kind) {
    case ImageKind::exe:
      return {0x31, 0xC0, 0xC3};
    case ImageKind::dll:
      return x86 ? std::vector<std::uint8_t>{0xB8, 1, 0, 0, 0, 0xC2, 12, 0}
                 : std::vector<std::uint8_t>{0xB8, 1, 0, 0, 0, 0xC3};
    case ImageKind::driver:
      return x86 ? std::vector<std::uint8_t>{0x31, 0xC0, 0xC2, 8, 0} : std::vector<std::uint8_t>{0x31, 0xC0, 0xC3};
  }
  return {};
}

// A resource directory with one numbered entry.
void resource_directory(ByteWriter& out, std::uint32_t id, std::uint32_t target) {
  out.zeros(12);  // characteristics, time stamp, version
  out.u16(0);     // named entries
  out.u16(1);     // numbered entries
  out.u32(id);
  out.u32(target);
}

std::vector<std::uint8_t> resource_section(const VersionInfo& info, ImageKind kind) {
  const std::vector<std::uint8_t> block = version_block(info, kind);
  ByteWriter out;
  resource_directory(out, kVersionType, kSubdirectory | 0x18);
  resource_directory(out, kVersionName, kSubdirectory | 0x30);
  resource_directory(out, info.language, 0x48);
  out.u32(kResourceRva + 0x58);  // data entry: address, size, code page, reserved
  out.u32(static_cast<std::uint32_t>(block.size()));
  out.u32(0);
  out.u32(0);
  out.raw(block);
  return std::move(out.bytes());
}

std::uint64_t image_base(const ImageSpec& spec) {
  const bool x86 = spec.machine == Machine::x86;
  switch (spec.kind) {
    case ImageKind::exe:
      return x86 ? 0x400000 : 0x140000000;
    case ImageKind::dll:
      return x86 ? 0x10000000 : 0x180000000;
    case ImageKind::driver:
      return x86 ? 0x10000 : 0x140000000;
  }
  return 0;
}

std::uint16_t file_characteristics(const ImageSpec& spec) {
  std::uint16_t flags = 0x0002;                             // executable image
  flags |= spec.machine == Machine::x86 ? 0x0100 : 0x0020;  // 32-bit machine / large address aware
  if (spec.kind == ImageKind::dll) flags |= 0x2000;
  if (spec.kind == ImageKind::exe) flags |= 0x0001;  // relocations stripped: loads at its base
  return flags;
}

struct Layout {
  std::uint32_t code_size;
  std::uint32_t resource_size;  // 0: no resource section
  std::uint32_t image_size;
  std::uint16_t section_count;
};

void section_header(ByteWriter& out, std::string_view name, std::uint32_t virtual_size, std::uint32_t rva,
                    std::uint32_t file_offset, std::uint32_t characteristics) {
  out.ascii(name, 8);
  out.u32(virtual_size);
  out.u32(rva);
  out.u32(align_up(virtual_size, kFileAlignment));
  out.u32(file_offset);
  out.zeros(12);  // relocations, line numbers and their counts
  out.u32(characteristics);
}

void optional_header(ByteWriter& out, const ImageSpec& spec, const Layout& layout) {
  const bool pe32 = spec.machine == Machine::x86;
  const std::uint16_t os_major = 5, os_minor = pe32 ? 1 : 2;
  out.u16(pe32 ? 0x10b : 0x20b);
  out.u8(14);  // linker version
  out.u8(0);
  out.u32(align_up(layout.code_size, kFileAlignment));
  out.u32(align_up(layout.resource_size, kFileAlignment));
  out.u32(0);
  out.u32(kCodeRva);  // entry point at the start of the code
  out.u32(kCodeRva);
  if (pe32) {
    out.u32(kResourceRva);  // base of data
    out.u32(static_cast<std::uint32_t>(image_base(spec)));
  } else {
    out.u64(image_base(spec));
  }
  out.u32(kSectionAlignment);
  out.u32(kFileAlignment);
  for (std::uint16_t v : {os_major, os_minor, std::uint16_t{0}, std::uint16_t{0}, os_major, os_minor}) out.u16(v);
  out.u32(0);  // Win32 version value
  out.u32(layout.image_size);
  out.u32(kCodeFileOffset);                                          // size of headers
  out.u32(0);                                                        // checksum, filled in at the end
  out.u16(spec.kind == ImageKind::driver ? 1 : 2);                   // native / Windows GUI subsystem
  out.u16(0x0100);                                                   // NX compatible
  for (std::uint32_t size : {0x100000, 0x1000, 0x100000, 0x1000}) {  // stack and heap reserve, commit
    if (pe32)
      out.u32(size);
    else
      out.u64(size);
  }
  out.u32(0);  // loader flags
  out.u32(kDataDirectoryCount);
  for (std::uint32_t i = 0; i < kDataDirectoryCount; ++i) {
    const bool resources = i == kResourceDirectoryIndex && layout.resource_size;
    out.u32(resources ? kResourceRva : 0);
    out.u32(resources ? layout.resource_size : 0);
  }
}

void headers(ByteWriter& out, const ImageSpec& spec, const Layout& layout) {
  out.u16(0x5A4D);  // "MZ"
  out.pad_to(0x3C);
  out.u32(kPeHeaderOffset);
  out.pad_to(kPeHeaderOffset);
  out.u32(0x00004550);  // "PE\0\0"
  out.u16(spec.machine == Machine::x86 ? 0x014C : 0x8664);
  out.u16(layout.section_count);
  out.zeros(12);  // time stamp (none, so builds are reproducible), symbol table, symbol count
  out.u16(spec.machine == Machine::x86 ? 224 : 240);
  out.u16(file_characteristics(spec));
  optional_header(out, spec, layout);
  section_header(out, ".text", layout.code_size, kCodeRva, kCodeFileOffset, 0x60000020);
  if (layout.resource_size)
    section_header(out, ".rsrc", layout.resource_size, kResourceRva, kResourceFileOffset, 0x40000040);
}

// The image checksum drivers must carry: the 16-bit words of the file (checksum field still 0) added
// with end-around carry, plus the file length.
std::uint32_t image_checksum(const std::vector<std::uint8_t>& image) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < image.size(); i += 2) {
    sum += image[i] | (i + 1 < image.size() ? image[i + 1] << 8 : 0);
    sum = (sum & 0xFFFF) + (sum >> 16);
  }
  return sum + static_cast<std::uint32_t>(image.size());
}

}  // namespace

std::optional<FourPartVersion> parse_version(std::string_view text) {
  FourPartVersion version;
  std::size_t part = 0;
  const char* position = text.data();
  const char* end = text.data() + text.size();
  while (part < 4) {
    const auto [next, error] = std::from_chars(position, end, version.parts[part]);
    if (error != std::errc{}) return std::nullopt;
    ++part;
    if (next == end) return version;
    if (*next != '.') return std::nullopt;
    position = next + 1;
  }
  return std::nullopt;
}

std::string format_version(const FourPartVersion& version) {
  std::string text;
  for (std::size_t i = 0; i < version.parts.size(); ++i) text += (i ? "." : "") + std::to_string(version.parts[i]);
  return text;
}

std::vector<std::uint8_t> build_image(const ImageSpec& spec) {
  const std::vector<std::uint8_t> code = entry_code(spec);
  const std::vector<std::uint8_t> resources =
      spec.version ? resource_section(*spec.version, spec.kind) : std::vector<std::uint8_t>{};
  Layout layout{};
  layout.code_size = static_cast<std::uint32_t>(code.size());
  layout.resource_size = static_cast<std::uint32_t>(resources.size());
  layout.section_count = resources.empty() ? 1 : 2;
  layout.image_size = kResourceRva + align_up(layout.resource_size, kSectionAlignment);

  ByteWriter out;
  headers(out, spec, layout);
  out.pad_to(kCodeFileOffset);
  out.raw(code);
  if (!resources.empty()) {
    out.pad_to(kResourceFileOffset);
    out.raw(resources);
  }
  out.align(kFileAlignment);
  const std::size_t checksum_offset = kPeHeaderOffset + 24 + 64;
  out.patch32(checksum_offset, image_checksum(out.bytes()));
  return std::move(out.bytes());
}

bool write_image(const std::filesystem::path& file, const ImageSpec& spec, std::string& error) {
  const std::vector<std::uint8_t> image = build_image(spec);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
  out.close();
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace pewrite
