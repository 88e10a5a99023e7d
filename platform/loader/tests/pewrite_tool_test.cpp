// The pewrite program: the stand-in driver of the package written from the command line and read back
// as the setup program reads it.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/base.h"
#include "errhandlingapi.h"
#include "loader_fixture.h"
#include "winerror.h"
#include "winver.h"

namespace vwin::testing {
namespace {

// Each test starts with C:\Package present so pewrite can write into it; text and version_buffer
// read the written file back through the version API.
class PewriteToolTest : public LoaderTest {
 protected:
  PewriteToolTest() { make_folder(u"C:\\Package"); }
  std::string text(const std::vector<std::uint8_t>& buffer, const char* path) {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(const_cast<std::uint8_t*>(buffer.data()), path, &value, &length)) return "<none>";
    return static_cast<const char*>(value);
  }
  std::vector<std::uint8_t> version_buffer(const char* name) {
    // Asks for the size first and then fills a buffer of exactly that size; an empty result means
    // either step failed, which the tests stop on.
    std::vector<std::uint8_t> buffer(GetFileVersionInfoSizeA(name, nullptr));
    if (buffer.empty() || !GetFileVersionInfoA(name, 0, static_cast<DWORD>(buffer.size()), buffer.data())) return {};
    return buffer;
  }
};

TEST_F(PewriteToolTest, WritesADriverWithItsVersion) {
  make_folder(u"C:\\Package\\USBDRV\\USBDriver_x64");
  const auto output = machine_.host(u"C:\\Package\\USBDRV\\USBDriver_x64\\KVPUSB.sys");
  // pewrite gets the host path from machine_.host, while the read-back below uses the Windows path
  // of the same file.
  ASSERT_EQ(run_program("pewrite", {output.string(), "--file-version", "2.1.0.3", "--string", "CompanyName=Veltran",
                                    "--string", "OriginalFilename=KVPUSB.sys", "--string", "ProductName=维尔川"}),
            0);
  const auto buffer = version_buffer("C:\\Package\\USBDRV\\USBDriver_x64\\KVPUSB.sys");
  ASSERT_FALSE(buffer.empty());
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(
      VerQueryValueA(const_cast<std::uint8_t*>(buffer.data()), "\\", reinterpret_cast<LPVOID*>(&fixed), &length));
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00020001u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0x00000003u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00000003u);          // the file version unless given
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_DRV));  // from the extension
  EXPECT_EQ(text(buffer, "\\StringFileInfo\\040904B0\\FileVersion"), "2.1.0.3");
  EXPECT_EQ(text(buffer, "\\StringFileInfo\\040904B0\\ProductVersion"), "2.1.0.3");
  EXPECT_EQ(text(buffer, "\\StringFileInfo\\040904B0\\CompanyName"), "Veltran");
  EXPECT_EQ(text(buffer, "\\StringFileInfo\\040904B0\\ProductName"), "???");  // not in code page 1252
  void* value = nullptr;
  ASSERT_TRUE(VerQueryValueW(const_cast<std::uint8_t*>(buffer.data()), u"\\StringFileInfo\\040904B0\\ProductName",
                             &value, &length));
  // The wide query gives back the original characters, so only the ANSI conversion loses them.
  EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(value)), u"维尔川");
}

TEST_F(PewriteToolTest, OptionsChooseKindArchitectureAndTable) {
  const auto output = machine_.host(u"C:\\Package\\Install.bin");
  ASSERT_EQ(run_program("pewrite", {output.string(), "--kind", "exe", "--arch", "x86", "--file-version", "1.2",
                                    "--product-version", "3.4.5.6", "--language", "0804", "--code-page", "936",
                                    "--string", "FileVersion=1.2 beta"}),
            0);
  const auto buffer = version_buffer("C:\\Package\\Install.bin");
  ASSERT_FALSE(buffer.empty());
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(
      VerQueryValueA(const_cast<std::uint8_t*>(buffer.data()), "\\", reinterpret_cast<LPVOID*>(&fixed), &length));
  // --file-version 1.2 fills the missing parts with zero, giving 0x00010002 and 0.
  EXPECT_EQ(fixed->dwFileVersionMS, 0x00010002u);
  EXPECT_EQ(fixed->dwFileVersionLS, 0u);
  EXPECT_EQ(fixed->dwProductVersionMS, 0x00030004u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x00050006u);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  // The table key is the language and then the code page in hex: 0804 and 936 (0x03A8) give
  // 080403A8.
  EXPECT_EQ(text(buffer, "\\StringFileInfo\\080403A8\\FileVersion"), "1.2 beta");
  EXPECT_EQ(text(buffer, "\\StringFileInfo\\080403A8\\ProductVersion"), "3.4.5.6");
  DWORD* translation = nullptr;
  ASSERT_TRUE(VerQueryValueA(const_cast<std::uint8_t*>(buffer.data()), "\\VarFileInfo\\Translation",
                             reinterpret_cast<LPVOID*>(&translation), &length));
  // Read as one DWORD, the translation has the language in the low word and the code page in the
  // high word, so 0804 and 936 become 0x03A80804.
  EXPECT_EQ(*translation, 0x03A80804u);
}

TEST_F(PewriteToolTest, BadArgumentsAreRefused) {
  const std::string output = machine_.host(u"C:\\Package\\bad.dll").string();
  // Each refused set of arguments must return 2 without writing the output, which the exists check
  // after the loop confirms.
  const std::vector<std::vector<std::string>> cases = {
      {},
      {output},  // no version and no --no-version
      {output, "--file-version", "1.2.3.4.5"},
      {output, "--file-version", "1.x"},
      {output, "--file-version", "1.0", "--arch", "arm"},
      {output, "--file-version", "1.0", "--string", "=value"},
      {output, "--file-version", "1.0", "--language", "zz"},
      {output, "--file-version"},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(args.size());
    EXPECT_EQ(run_program("pewrite", args), 2);
  }
  EXPECT_FALSE(std::filesystem::exists(output));
  // --no-version writes an image with no version resource, which the size query then reports as
  // ERROR_RESOURCE_DATA_NOT_FOUND.
  EXPECT_EQ(run_program("pewrite", {output, "--no-version"}), 0);
  SetLastError(0xDEADBEEF);
  EXPECT_EQ(GetFileVersionInfoSizeA("C:\\Package\\bad.dll", nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_DATA_NOT_FOUND));
}

}  // namespace
}  // namespace vwin::testing
