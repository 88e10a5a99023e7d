// A PE file that nobody in this project wrote: win32-loader.exe of Debian's win32-loader package
// (0.10.6), a PE32 program whose version resource an NSIS compiler wrote. The expected values were
// decoded by hand from the file's bytes (resource directory at file offset 0x13C00, version block of
// 632 bytes at 0x23770). Its string table key is in lower case ("040904e4").
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "base/base.h"
#include "loader_fixture.h"
#include "winver.h"

namespace vwin::testing {
namespace {

constexpr const char* kPackageFile = "/usr/share/win32/win32-loader.exe";
constexpr const char16_t* kOnMachine = u"C:\\Tools\\win32-loader.exe";

class ThirdPartyPeTest : public LoaderTest {
 protected:
  void SetUp() override {
    if (!std::filesystem::exists(kPackageFile))
      GTEST_SKIP() << kPackageFile << " is missing: install the Debian package win32-loader";
    install(kPackageFile, kOnMachine);
    const DWORD size = GetFileVersionInfoSizeW(kOnMachine, nullptr);
    ASSERT_GT(size, 0u);
    buffer_.resize(size);
    ASSERT_TRUE(GetFileVersionInfoW(kOnMachine, 0, size, buffer_.data()));
  }
  std::vector<std::uint8_t> buffer_;
};

TEST_F(ThirdPartyPeTest, FixedInformationAndTranslation) {
  EXPECT_EQ(buffer_.size(), 2u * 632u);
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(buffer_.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &length));
  EXPECT_EQ(length, sizeof(VS_FIXEDFILEINFO));
  EXPECT_EQ(fixed->dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
  EXPECT_EQ(fixed->dwStrucVersion, 0u);            // NSIS leaves it 0
  EXPECT_EQ(fixed->dwFileVersionMS, 0x07E60003u);  // 2022.3
  EXPECT_EQ(fixed->dwFileVersionLS, 0x001508D2u);  // 21.2258
  EXPECT_EQ(fixed->dwProductVersionMS, 0x07E60003u);
  EXPECT_EQ(fixed->dwProductVersionLS, 0x001508D2u);
  EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  WORD* translation = nullptr;
  ASSERT_TRUE(
      VerQueryValueA(buffer_.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation), &length));
  ASSERT_EQ(length, 4u);
  EXPECT_EQ(translation[0], 0x0409);
  EXPECT_EQ(translation[1], 1252);
}

TEST_F(ThirdPartyPeTest, StringTable) {
  struct Case {
    const char* name;
    const char* value;
  };
  const Case cases[] = {
      {"CompanyName", "The Debian Project"}, {"FileDescription", "Debian-Installer loader"},
      {"FileVersion", "0.10.6 +kernels "},   {"LegalCopyright", "GPLv3+"},
      {"ProductName", "win32-loader"},       {"ProductVersion", "0.10.6 +kernels "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = std::string("\\StringFileInfo\\040904E4\\") + c.name;
    void* value = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(buffer_.data(), to_utf16(path).c_str(), &value, &length));
    EXPECT_EQ(std::u16string(static_cast<const WCHAR*>(value)), to_utf16(c.value));
    EXPECT_EQ(length, std::strlen(c.value) + 1);
    ASSERT_TRUE(VerQueryValueA(buffer_.data(), path.c_str(), &value, &length));
    EXPECT_STREQ(static_cast<const char*>(value), c.value);
  }
}

}  // namespace
}  // namespace vwin::testing
