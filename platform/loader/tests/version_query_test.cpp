// VerQueryValueW and VerQueryValueA on the buffer GetFileVersionInfo fills: the sub-block paths, the
// lengths they report, ANSI text in the machine's code page kept inside the buffer, and buffers that
// the caller made too small.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "guarded_buffer.h"
#include "loader/version_block.h"
#include "loader_fixture.h"
#include "winerror.h"
#include "winver.h"

namespace vwin::testing {
namespace {

// Preset into the last error so that each error check shows the call under test set it.
constexpr DWORD kSentinel = 0xDEADBEEF;
constexpr const char16_t* kDriver = u"C:\\Drivers\\KVPUSB.sys";

// One sub-block query, shared by the wide and the ANSI tests.
struct QueryCase {
  const char* path;
  bool found;
  const char* text;  // expected text, or nullptr for a binary value
  // For example, a 10-character value reports 11, and an empty text reports 1.
  UINT length;       // characters with the terminator for text, bytes otherwise
};

// Covers case-insensitive keys, a missing leading backslash, a missing key, a string table for
// another language, a path that goes past a leaf record, and a near-miss key.
const QueryCase kQueries[] = {
    {"\\", true, nullptr, sizeof(VS_FIXEDFILEINFO)},
    {"\\VarFileInfo\\Translation", true, nullptr, 4},
    {"\\StringFileInfo\\040904B0\\CompanyName", true, "Veltran", 8},
    {"\\stringfileinfo\\040904b0\\COMPANYNAME", true, "Veltran", 8},
    {"StringFileInfo\\040904B0\\ProductName", true, "Veltran USB", 12},
    {"\\StringFileInfo\\040904B0\\OriginalFilename", true, "KVPUSB.sys", 11},
    {"\\StringFileInfo\\040904B0\\Comments", true, "", 1},
    {"\\StringFileInfo\\040904B0\\LegalCopyright", false, nullptr, 0},
    {"\\StringFileInfo\\080404B0\\CompanyName", false, nullptr, 0},
    {"\\StringFileInfo\\040904B0\\CompanyName\\Veltran", false, nullptr, 0},
    {"\\VarFileInfo\\Translations", false, nullptr, 0},
};

class VersionQueryTest : public LoaderTest {
 protected:
  // The file's version buffer in guarded memory of exactly `size` bytes (the size the file asks for
  // when 0).
  std::unique_ptr<GuardedBuffer> read_into_guarded(const char16_t* name, DWORD size = 0) {
    const DWORD needed = GetFileVersionInfoSizeW(name, nullptr);
    EXPECT_GT(needed, 0u);
    // The buffer is exactly this size, so a test can pass in less room than the file asks for.
    auto buffer = std::make_unique<GuardedBuffer>(size ? size : needed);
    EXPECT_TRUE(GetFileVersionInfoW(name, 0, static_cast<DWORD>(buffer->size()), buffer->data()));
    return buffer;
  }
};

TEST_F(VersionQueryTest, WideQueriesPointIntoTheBlock) {
  write_image(kDriver, sample_image());
  const auto buffer = read_into_guarded(kDriver);
  // The root's wLength, i.e. the block part of the buffer without the ANSI room behind it.
  const std::size_t block_length = loader::version_block_length(buffer->data());
  for (const auto& c : kQueries) {
    SCOPED_TRACE(c.path);
    void* value = nullptr;
    // A preset that no case expects, so every length check shows the call wrote the length.
    UINT length = 0xFFFF;
    ASSERT_EQ(VerQueryValueW(buffer->data(), to_utf16(c.path).c_str(), &value, &length), c.found ? TRUE : FALSE);
    if (!c.found) continue;
    EXPECT_EQ(length, c.length);
    if (c.text) {
      EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(value)), to_utf16(c.text));
    }
    // An empty text comes back as a static empty string, which lies outside the buffer.
    if (c.text && !*c.text) continue;  // an empty text needs no place in the block
    // Wide values are returned in place, not copied.
    EXPECT_GE(static_cast<std::uint8_t*>(value), buffer->data());
    EXPECT_LT(static_cast<std::uint8_t*>(value), buffer->data() + block_length);
  }
}

TEST_F(VersionQueryTest, AnsiTextIsCopiedBehindTheBlockWhichStaysIntact) {
  write_image(kDriver, sample_image());
  const auto buffer = read_into_guarded(kDriver);
  const std::size_t block_length = loader::version_block_length(buffer->data());
  // A snapshot used to prove that ANSI queries write only behind the block.
  const std::vector<std::uint8_t> block(buffer->data(), buffer->data() + block_length);
  // The second round repeats every query after the first round has filled the ANSI slots, so
  // rewriting a slot must give the same result.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : kQueries) {
      SCOPED_TRACE(c.path);
      void* value = nullptr;
      UINT length = 0xFFFF;
      ASSERT_EQ(VerQueryValueA(buffer->data(), c.path, &value, &length), c.found ? TRUE : FALSE);
      if (!c.found) continue;
      EXPECT_EQ(length, c.length);
      // Binary values need no conversion, so the ANSI and wide queries must return the same
      // pointer.
      if (!c.text) {
        void* wide_value = nullptr;
        VerQueryValueW(buffer->data(), to_utf16(c.path).c_str(), &wide_value, nullptr);
        EXPECT_EQ(value, wide_value);
        continue;
      }
      EXPECT_STREQ(static_cast<const char*>(value), c.text);
      if (!*c.text) continue;
      // Converted text lands in the room after the block, inside the buffer.
      EXPECT_GE(static_cast<std::uint8_t*>(value), buffer->data() + block_length);
      EXPECT_LT(static_cast<std::uint8_t*>(value), buffer->data() + buffer->size());
    }
  }
  EXPECT_EQ(std::vector<std::uint8_t>(buffer->data(), buffer->data() + block_length), block);
}

TEST_F(VersionQueryTest, ABufferWithoutRoomGivesNoAnsiText) {
  write_image(kDriver, sample_image());
  // A buffer of exactly the block's size has no room (version_buffer_size would ask for twice the
  // aligned length), so fill_version_buffer leaves the room marker cleared.
  const DWORD block_length =
      static_cast<DWORD>(pewrite::version_block(*sample_image().version, pewrite::ImageKind::driver).size());
  const auto buffer = read_into_guarded(kDriver, block_length);
  void* value = nullptr;
  UINT length = 0;
  SetLastError(kSentinel);
  // Only non-empty ANSI text needs the room; the binary ANSI query and the wide text query below
  // still succeed.
  EXPECT_FALSE(VerQueryValueA(buffer->data(), "\\StringFileInfo\\040904B0\\CompanyName", &value, &length));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_TRUE(VerQueryValueA(buffer->data(), "\\", &value, &length));
  EXPECT_TRUE(VerQueryValueW(buffer->data(), u"\\StringFileInfo\\040904B0\\CompanyName", &value, &length));
}

TEST_F(VersionQueryTest, ACutBufferHoldsWhatFitted) {
  write_image(kDriver, sample_image());
  // The root record's header, key and fixed information take 92 bytes.
  const auto buffer = read_into_guarded(kDriver, 100);
  EXPECT_EQ(loader::version_block_length(buffer->data()), 100u);
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(buffer->data(), u"\\", &value, &length));
  EXPECT_EQ(static_cast<VS_FIXEDFILEINFO*>(value)->dwFileVersionMS, 0x00020001u);
  // The first child would end past offset 100, so read_record rejects it and neither child path
  // resolves.
  EXPECT_FALSE(VerQueryValueW(buffer->data(), u"\\StringFileInfo\\040904B0\\CompanyName", &value, &length));
  EXPECT_FALSE(VerQueryValueW(buffer->data(), u"\\VarFileInfo\\Translation", &value, &length));
}

TEST_F(VersionQueryTest, MissingArgumentsFail) {
  write_image(kDriver, sample_image());
  const auto buffer = read_into_guarded(kDriver);
  UINT length = 0;
  SetLastError(kSentinel);
  // lplpBuffer is null; query rejects it before it reads the block.
  EXPECT_FALSE(VerQueryValueW(buffer->data(), u"\\", nullptr, &length));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  void* value = nullptr;
  SetLastError(kSentinel);
  EXPECT_FALSE(VerQueryValueA(nullptr, "\\", &value, &length));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(kSentinel);
  // A null lpData is rejected before the file is even read.
  EXPECT_FALSE(GetFileVersionInfoW(kDriver, 0, 100, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

class GbkMachineTest : public LoaderTest {
 protected:
  // A machine whose language is 0x0804, so ANSI text is converted with that machine's code page.
  GbkMachineTest() : LoaderTest({.language = 0x0804}) {}
};

TEST_F(GbkMachineTest, AnsiTextUsesTheMachinesCodePage) {
  pewrite::ImageSpec spec = sample_image();
  // The resource uses the same language, so its string table key becomes 080404B0.
  spec.version->language = 0x0804;
  spec.version->strings = {{u"CompanyName", u"中文打印机"}};
  write_image(kDriver, spec);
  const DWORD size = GetFileVersionInfoSizeA("C:\\Drivers\\KVPUSB.sys", nullptr);
  ASSERT_GT(size, 0u);
  GuardedBuffer buffer(size);
  ASSERT_TRUE(GetFileVersionInfoA("C:\\Drivers\\KVPUSB.sys", 0, size, buffer.data()));
  void* value = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueA(buffer.data(), "\\StringFileInfo\\080404B0\\CompanyName", &value, &length));
  EXPECT_STREQ(static_cast<const char*>(value), "\xD6\xD0\xCE\xC4\xB4\xF2\xD3\xA1\xBB\xFA");
  // The ANSI copy has 10 bytes; value_bytes is 12 (five units plus terminator, doubled), so
  // min(10, 11) copies all 10, and text_length adds the terminator to give 11.
  EXPECT_EQ(length, 11u);
  ASSERT_TRUE(VerQueryValueW(buffer.data(), u"\\StringFileInfo\\080404B0\\CompanyName", &value, &length));
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(value)), u"中文打印机");
  // The wide length counts five UTF-16 units plus the terminator.
  EXPECT_EQ(length, 6u);
}

}  // namespace
}  // namespace vwin::testing
