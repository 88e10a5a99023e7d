// Damaged files: every cut and many changed bytes of a good image, and a table of specific damage
// with the error the platform gives. Nothing may crash or read outside its data; the guarded buffers
// turn a read past the end into a crash.
#include <gtest/gtest.h>

#include <set>
#include <string_view>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "guarded_buffer.h"
#include "loader/byte_source.h"
#include "loader/version_block.h"
#include "loader/version_file.h"
#include "loader_fixture.h"
#include "winerror.h"
#include "winver.h"

namespace vwin::testing {
namespace {

constexpr DWORD kSentinel = 0xDEADBEEF;

// In pewrite's x64 images: the version block starts at file offset 0x458.
constexpr std::size_t kBlockOffset = 0x458;

const char* const kPaths[] = {"\\", "\\VarFileInfo\\Translation", "\\StringFileInfo\\040904B0\\CompanyName",
                              "\\StringFileInfo\\040904B0\\Comments", "\\StringFileInfo\\040904B0\\ProductVersion"};

loader::VersionBlock block_of(std::span<const std::uint8_t> image) {
  return loader::read_version_block(loader::MemorySource(image));
}

volatile unsigned g_touched = 0;

// Reads every byte a query hands out, so that a value reaching past the buffer crashes.
void touch(const void* value, std::size_t bytes) {
  for (std::size_t i = 0; i < bytes; ++i) g_touched = g_touched + static_cast<const std::uint8_t*>(value)[i];
}

// Queries every path, wide on a buffer holding just the block, ANSI on a full buffer.
void query_all(const std::vector<std::uint8_t>& block) {
  GuardedBuffer exact(block);
  GuardedBuffer full(loader::version_buffer_size(block.size()));
  loader::fill_version_buffer(block, full.span());
  for (const char* path : kPaths) {
    const bool text = std::string_view(path).starts_with("\\StringFileInfo");
    void* value = nullptr;
    UINT length = 0;
    if (VerQueryValueW(exact.data(), to_utf16(path).c_str(), &value, &length))
      touch(value, text ? 2 * std::size_t{length} : length);
    if (VerQueryValueA(full.data(), path, &value, &length)) touch(value, length);
  }
}

const std::set<DWORD> kVersionErrors = {ERROR_BAD_FORMAT, ERROR_RESOURCE_DATA_NOT_FOUND, ERROR_RESOURCE_TYPE_NOT_FOUND,
                                        ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_RESOURCE_LANG_NOT_FOUND};

TEST(PeRobustnessTest, EveryCutOfAnImageFailsUntilTheVersionIsWhole) {
  for (auto machine : {pewrite::Machine::x86, pewrite::Machine::x64}) {
    const auto image = pewrite::build_image(sample_image(pewrite::ImageKind::dll, machine));
    const std::size_t block_size = pewrite::version_block(*sample_image().version, pewrite::ImageKind::dll).size();
    for (std::size_t length = 0; length <= image.size(); ++length) {
      SCOPED_TRACE(length);
      const auto block = block_of(std::span(image).first(length));
      EXPECT_EQ(block.error, length >= kBlockOffset + block_size ? 0u : static_cast<DWORD>(ERROR_BAD_FORMAT));
    }
  }
}

TEST(PeRobustnessTest, ChangedBytesNeverCrash) {
  const auto image = pewrite::build_image(sample_image());
  std::size_t readable = 0;
  for (std::size_t offset = 0; offset < image.size(); ++offset) {
    for (std::uint8_t value : {0x00, 0x80, 0xFF}) {
      auto damaged = image;
      damaged[offset] = value;
      const auto block = block_of(damaged);
      if (block.error) {
        EXPECT_TRUE(kVersionErrors.count(block.error)) << offset << " " << block.error;
        continue;
      }
      ++readable;
      query_all(block.bytes);
    }
  }
  EXPECT_GT(readable, 0u);
}

TEST(PeRobustnessTest, ChangedWordsInTheBlockNeverCrash) {
  const auto block = block_of(pewrite::build_image(sample_image())).bytes;
  ASSERT_FALSE(block.empty());
  for (std::size_t offset = 0; offset + 1 < block.size(); ++offset) {
    for (std::uint16_t value : {0x0000, 0x0001, 0x0006, 0x00FF, 0x7FFF, 0xFFFF}) {
      auto damaged = block;
      damaged[offset] = static_cast<std::uint8_t>(value);
      damaged[offset + 1] = static_cast<std::uint8_t>(value >> 8);
      // GetFileVersionInfo hands out blocks whose root record is whole; others are refused before.
      const auto root = loader::version_root(damaged);
      if (!root) continue;
      damaged.resize(root->end);
      query_all(damaged);
    }
  }
}

class DamagedFileTest : public LoaderTest {};

std::vector<std::uint8_t> with_value(std::vector<std::uint8_t> image, std::size_t offset, std::uint32_t value,
                                     int bytes) {
  for (int i = 0; i < bytes; ++i) image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return image;
}

TEST_F(DamagedFileTest, DamageGivesThePlatformsErrors) {
  const auto image = pewrite::build_image(sample_image());
  struct Change {
    std::size_t offset;
    std::uint32_t value;
    int bytes;
  };
  struct Case {
    const char* damage;
    std::vector<Change> changes;
    DWORD error;
  };
  // Offsets in pewrite's x64 image: PE header at 0x40, optional header at 0x58, its data directories
  // at 0xC8, resource directories at 0x400, 0x418 and 0x430, the data entry at 0x448, the block at 0x458.
  const Case cases[] = {
      {"no MZ", {{0x00, 'Z', 1}}, ERROR_BAD_FORMAT},
      {"PE header beyond the file", {{0x3C, 0x7FFFFFF0, 4}}, ERROR_BAD_FORMAT},
      {"no PE signature", {{0x40, 'N', 1}}, ERROR_BAD_FORMAT},
      {"unknown optional header", {{0x58, 0x10c, 2}}, ERROR_BAD_FORMAT},
      {"no sections", {{0x46, 0, 2}}, ERROR_BAD_FORMAT},
      {"only two data directories", {{0xC4, 2, 4}}, ERROR_RESOURCE_DATA_NOT_FOUND},
      {"empty resource directory", {{0xDC, 0, 4}}, ERROR_RESOURCE_DATA_NOT_FOUND},
      {"resources outside every section", {{0xD8, 0x9000, 4}}, ERROR_BAD_FORMAT},
      {"entries beyond the section", {{0x40C, 0xFFFFFFFF, 4}, {0x410, 14, 4}}, ERROR_BAD_FORMAT},
      {"type entry leads to data", {{0x417, 0x00, 1}}, ERROR_BAD_FORMAT},
      {"language entry leads to a directory", {{0x447, 0x80, 1}}, ERROR_BAD_FORMAT},
      {"no language", {{0x43E, 0, 2}}, ERROR_RESOURCE_LANG_NOT_FOUND},
      {"data outside the section", {{0x448, 0x2F00, 4}}, ERROR_BAD_FORMAT},
      {"data longer than the section", {{0x44C, 0x1000, 4}}, ERROR_BAD_FORMAT},
      {"root longer than the data", {{kBlockOffset, 0xFFFF, 2}}, ERROR_BAD_FORMAT},
      {"root shorter than its header", {{kBlockOffset, 4, 2}}, ERROR_BAD_FORMAT},
      {"root with another key", {{kBlockOffset + 6, 'W', 2}}, ERROR_BAD_FORMAT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    auto damaged = image;
    for (const auto& change : c.changes)
      damaged = with_value(std::move(damaged), change.offset, change.value, change.bytes);
    write_file(u"C:\\Files\\damaged.sys", damaged);
    SetLastError(kSentinel);
    EXPECT_EQ(GetFileVersionInfoSizeW(u"C:\\Files\\damaged.sys", nullptr), 0u);
    EXPECT_EQ(GetLastError(), c.error);
  }
}

}  // namespace
}  // namespace vwin::testing
