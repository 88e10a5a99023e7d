/*
 * Reads one resource's bytes from a PE image through a ByteSource, without mapping the image.
 * read_layout checks the headers and collects each section's file range together with the resource
 * directory's RVA. ImageReader turns RVAs into file reads through those sections. read_resource
 * walks the three-level tree of type, then name, then the first language entry. Failures come back
 * as a platform error code in ResourceData and are not set as the last error.
 */
#include "loader/pe_resources.h"

#include <algorithm>
#include <array>
#include <optional>

#include "winerror.h"

namespace vwin::loader {
namespace {

constexpr std::uint16_t kPe32Magic = 0x10b;
constexpr std::uint16_t kPe32PlusMagic = 0x20b;
constexpr std::uint32_t kResourceDirectoryIndex = 2;
constexpr std::uint32_t kSubdirectoryFlag = 0x80000000u;
constexpr std::uint32_t kNamedEntryFlag = 0x80000000u;
constexpr std::uint64_t kSectionHeaderSize = 40;

struct Section {
  std::uint32_t virtual_address;
  std::uint32_t raw_size;
  std::uint32_t raw_offset;
};

struct PeLayout {
  std::vector<Section> sections;
  std::uint32_t resource_rva = 0;  // 0: the image has no resources
};

struct DirectoryPosition {
  std::uint64_t offset;  // optional header offset of the data directory array
  std::uint64_t count_offset;
};

// The two optional-header forms place their data directory array and its count at different
// offsets. Any other magic value rejects the image.
std::optional<DirectoryPosition> data_directories(const ByteSource& image, std::uint64_t optional_header) {
  const auto magic = image.u16(optional_header);
  if (magic == kPe32Magic) return DirectoryPosition{optional_header + 96, optional_header + 92};
  if (magic == kPe32PlusMagic) return DirectoryPosition{optional_header + 112, optional_header + 108};
  return std::nullopt;
}

std::optional<PeLayout> read_layout(const ByteSource& image) {
  if (image.u16(0) != 0x5A4D) return std::nullopt;  // "MZ"
  const auto pe = image.u32(0x3C);
  if (!pe || image.u32(*pe) != 0x00004550) return std::nullopt;  // "PE\0\0"
  const auto section_count = image.u16(*pe + 6);
  const auto optional_size = image.u16(*pe + 20);
  // A missing field and a zero count or size both reject the image.
  if (!section_count || !optional_size) return std::nullopt;
  const std::uint64_t optional_header = *pe + 24ull;
  const auto directories = data_directories(image, optional_header);
  if (!directories) return std::nullopt;

  PeLayout layout;
  const std::uint64_t resource_entry = directories->offset + 8ull * kResourceDirectoryIndex;
  const auto directory_count = image.u32(directories->count_offset);
  // The resource entry is read only when the directory count includes it and it lies inside the
  // declared optional header. Otherwise resource_rva stays 0.
  if (directory_count && *directory_count > kResourceDirectoryIndex &&
      resource_entry + 8 <= optional_header + *optional_size) {
    const auto rva = image.u32(resource_entry);
    const auto size = image.u32(resource_entry + 4);
    if (!rva || !size) return std::nullopt;
    // An unreadable resource RVA or size rejects the image. A readable size of 0 leaves
    // resource_rva at 0, meaning no resources.
    layout.resource_rva = *size ? *rva : 0;
  }
  const std::uint64_t table = optional_header + *optional_size;
  // Section headers follow directly after the optional header, 40 bytes each.
  for (std::uint64_t i = 0; i < *section_count; ++i) {
    const std::uint64_t header = table + i * kSectionHeaderSize;
    const auto virtual_address = image.u32(header + 12);
    const auto raw_size = image.u32(header + 16);
    const auto raw_offset = image.u32(header + 20);
    if (!virtual_address || !raw_size || !raw_offset) return std::nullopt;
    layout.sections.push_back({*virtual_address, *raw_size, *raw_offset});
  }
  return layout;
}

// Reads the image through its sections' file data; virtual addresses outside every section's file
// data cannot be read.
class ImageReader {
 public:
  ImageReader(const ByteSource& image, const PeLayout& layout) : image_(image), layout_(layout) {}

  // The first section that holds the whole range is used. With a section at 0x1000 holding 0x200
  // file bytes from offset 0x400, reading 4 bytes at 0x1010 gives inside 0x10, and 0x14 is at most
  // 0x200, so the read comes from file offset 0x410.
  bool read(std::uint64_t rva, std::span<std::uint8_t> out) const {
    for (const auto& section : layout_.sections) {
      if (rva < section.virtual_address) continue;
      const std::uint64_t inside = rva - section.virtual_address;
      // A range that runs past a section's file data falls through to the next section, and fails
      // if no section holds it.
      if (inside + out.size() <= section.raw_size) return image_.read(section.raw_offset + inside, out);
    }
    return false;
  }

  std::optional<std::uint32_t> u32(std::uint64_t rva) const {
    std::array<std::uint8_t, 4> b{};
    if (!read(rva, b)) return std::nullopt;
    // The value is little-endian: bytes 01 02 03 04 give 0x04030201.
    return static_cast<std::uint32_t>(b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24));
  }

  std::optional<std::uint16_t> u16(std::uint64_t rva) const {
    std::array<std::uint8_t, 2> b{};
    if (!read(rva, b)) return std::nullopt;
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
  }

 private:
  const ByteSource& image_;
  const PeLayout& layout_;
};

struct EntryLookup {
  // When damaged is true, a header or entry could not be read. An empty target with damaged false
  // means no entry matched.
  std::optional<std::uint32_t> target;  // the entry's OffsetToData
  bool damaged = false;
};

// The entry with numeric `id` (or the first entry when `id` is empty) of the directory at `directory`,
// an offset from the resource root.
EntryLookup find_entry(const ImageReader& reader, std::uint64_t root, std::uint32_t directory,
                       std::optional<std::uint16_t> id) {
  const auto named = reader.u16(root + directory + 12);
  const auto numbered = reader.u16(root + directory + 14);
  if (!named || !numbered) return {std::nullopt, true};
  // Named entries count toward the loop but never match a numeric id. With 1 named and 2 numbered
  // entries, the entries sit at +16, +24 and +32.
  const std::uint32_t count = *named + *numbered;
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t entry = root + directory + 16 + 8ull * i;
    const auto name = reader.u32(entry);
    const auto target = reader.u32(entry + 4);
    if (!name || !target) return {std::nullopt, true};
    // A named entry never matches a numeric id, even when its low bits equal the id. With no id,
    // the first entry matches, which is how the first language is taken.
    if (!id || (!(*name & kNamedEntryFlag) && *name == *id)) return {target, false};
  }
  return {std::nullopt, false};
}

// Follows one level of the tree: the entry must lead to a subdirectory (or, on the last level, to data).
std::optional<std::uint32_t> descend(const ImageReader& reader, std::uint64_t root, std::uint32_t directory,
                                     std::optional<std::uint16_t> id, bool leaf, DWORD missing, DWORD& error) {
  const EntryLookup found = find_entry(reader, root, directory, id);
  const bool subdirectory = found.target && (*found.target & kSubdirectoryFlag);
  // Intermediate levels must have the subdirectory bit set, and the last level must not. A
  // mismatch counts as a damaged tree, just like an unreadable entry.
  if (found.damaged || (found.target && subdirectory == leaf)) {
    error = ERROR_BAD_FORMAT;
    return std::nullopt;
  }
  if (!found.target) {
    error = missing;
    return std::nullopt;
  }
  // Strips the flag, leaving an offset from the resource root: 0x80000018 becomes 0x18.
  return *found.target & ~kSubdirectoryFlag;
}

}  // namespace

ResourceData read_resource(const ByteSource& image, std::uint16_t type, std::uint16_t name, std::uint32_t max_size) {
  const auto layout = read_layout(image);
  if (!layout) return {{}, ERROR_BAD_FORMAT};
  if (!layout->resource_rva) return {{}, ERROR_RESOURCE_DATA_NOT_FOUND};
  const ImageReader reader(image, *layout);
  const std::uint64_t root = layout->resource_rva;
  DWORD error = 0;
  const auto names = descend(reader, root, 0, type, false, ERROR_RESOURCE_TYPE_NOT_FOUND, error);
  if (!names) return {{}, error};
  const auto languages = descend(reader, root, *names, name, false, ERROR_RESOURCE_NAME_NOT_FOUND, error);
  if (!languages) return {{}, error};
  // The language level takes the first entry, so a resource is found whatever language it is
  // stored under.
  const auto data_entry = descend(reader, root, *languages, std::nullopt, true, ERROR_RESOURCE_LANG_NOT_FOUND, error);
  if (!data_entry) return {{}, error};
  // A data entry holds the data's RVA and its size. The RVA is image-relative, not root-relative,
  // so it is read directly by RVA below.
  const auto data_rva = reader.u32(root + *data_entry);
  const auto data_size = reader.u32(root + *data_entry + 4);
  if (!data_rva || !data_size) return {{}, ERROR_BAD_FORMAT};
  ResourceData data;
  // Only up to max_size bytes are read: a 300-byte resource read with max_size 256 returns the
  // first 256 bytes.
  data.bytes.resize(std::min(*data_size, max_size));
  if (!reader.read(*data_rva, data.bytes)) return {{}, ERROR_BAD_FORMAT};
  return data;
}

}  // namespace vwin::loader
