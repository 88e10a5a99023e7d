// GetFileVersionInfoSize and GetFileVersionInfo on PE files written with pewrite's writer: EXE, DLL and
// driver images for x86 (PE32) and x64 (PE32+), and the errors for files that have no version.
#include <gtest/gtest.h>

#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "loader_fixture.h"
#include "winerror.h"
#include "winver.h"

namespace vwin::testing {
namespace {

// Written into out-parameters and the last error before each call, so a later check for 0 or for
// an error code shows that the call itself wrote that value.
constexpr DWORD kSentinel = 0xDEADBEEF;

// Adds a helper that follows the size-then-fill order a program uses, so each test can compare
// whole buffers.
class VersionInfoTest : public LoaderTest {
 protected:
  // The whole version buffer of a file, as a program gets it.
  std::vector<std::uint8_t> version_buffer(const char16_t* name) {
    // The size call must overwrite the preset handle with 0, as GetFileVersionInfoSizeW does
    // before any lookup.
    DWORD handle = kSentinel;
    const DWORD size = GetFileVersionInfoSizeW(name, &handle);
    EXPECT_EQ(handle, 0u);
    std::vector<std::uint8_t> buffer(size);
    // An empty vector means either step failed; a size of 0 short-circuits, so GetFileVersionInfoW
    // is never called with a zero-length buffer.
    if (size == 0 || !GetFileVersionInfoW(name, 0, size, buffer.data())) buffer.clear();
    return buffer;
  }
};

// One image to write, with the file type and subtype its fixed information must report.
struct ImageCase {
  pewrite::ImageKind kind;
  pewrite::Machine machine;
  const char16_t* name;
  DWORD file_type;
  DWORD file_subtype;
};

TEST_F(VersionInfoTest, ImagesOfEveryKindAndArchitectureAreRead) {
  const ImageCase cases[] = {
      {pewrite::ImageKind::exe, pewrite::Machine::x86, u"C:\\Files\\Install.exe", VFT_APP, VFT2_UNKNOWN},
      {pewrite::ImageKind::exe, pewrite::Machine::x64, u"C:\\Files\\Install64.exe", VFT_APP, VFT2_UNKNOWN},
      {pewrite::ImageKind::dll, pewrite::Machine::x86, u"C:\\Files\\KvUsbInt.dll", VFT_DLL, VFT2_UNKNOWN},
      {pewrite::ImageKind::dll, pewrite::Machine::x64, u"C:\\Files\\UsbScanLib.dll", VFT_DLL, VFT2_UNKNOWN},
      {pewrite::ImageKind::driver, pewrite::Machine::x86, u"C:\\Files\\KVPUSB32.sys", VFT_DRV, VFT2_DRV_SYSTEM},
      {pewrite::ImageKind::driver, pewrite::Machine::x64, u"C:\\Files\\KVPUSB.sys", VFT_DRV, VFT2_DRV_SYSTEM},
  };
  // SCOPED_TRACE tags each failure with the file name, because all six cases run in one test.
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.name));
    write_image(c.name, sample_image(c.kind, c.machine));
    std::vector<std::uint8_t> buffer = version_buffer(c.name);
    ASSERT_FALSE(buffer.empty());
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The path "\" names the root record, whose value is the VS_FIXEDFILEINFO; its length is
    // asserted before `fixed` is dereferenced.
    ASSERT_TRUE(VerQueryValueW(buffer.data(), u"\\", reinterpret_cast<LPVOID*>(&fixed), &length));
    ASSERT_EQ(length, sizeof(VS_FIXEDFILEINFO));
    EXPECT_EQ(fixed->dwSignature, static_cast<DWORD>(VS_FFI_SIGNATURE));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020001u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000003u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020001u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000000u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS_NT_WINDOWS32));
    EXPECT_EQ(fixed->dwFileType, c.file_type);
    EXPECT_EQ(fixed->dwFileSubtype, c.file_subtype);
    WCHAR* text = nullptr;
    // The table key is the language (0409) followed by the code page (04B0) in hex, as in the
    // Translation value checked in the next test.
    ASSERT_TRUE(VerQueryValueW(buffer.data(), u"\\StringFileInfo\\040904B0\\FileVersion",
                               reinterpret_cast<LPVOID*>(&text), &length));
    EXPECT_EQ(std::u16string(text), u"2.1.0.3");
  }
}

TEST_F(VersionInfoTest, TheAnsiFunctionsReadTheSameFile) {
  write_image(u"C:\\Drivers\\KVPUSB.sys", sample_image());
  DWORD handle = kSentinel;
  // An ANSI name that differs from the written one in case still finds the file.
  const DWORD size = GetFileVersionInfoSizeA("c:\\drivers\\kvpusb.SYS", &handle);
  ASSERT_GT(size, 0u);
  EXPECT_EQ(handle, 0u);
  std::vector<std::uint8_t> buffer(size);
  // The handle is the 0 from the size call; GetFileVersionInfoW ignores it.
  ASSERT_TRUE(GetFileVersionInfoA("C:\\Drivers\\KVPUSB.sys", handle, size, buffer.data()));
  // The ANSI and wide calls must produce byte-identical buffers.
  EXPECT_EQ(buffer, version_buffer(u"C:\\Drivers\\KVPUSB.sys"));
  DWORD* translation = nullptr;
  UINT length = 0;
  ASSERT_TRUE(
      VerQueryValueA(buffer.data(), "\\VarFileInfo\\Translation", reinterpret_cast<LPVOID*>(&translation), &length));
  ASSERT_EQ(length, 4u);
  // The Translation DWORD holds the language in its low word and the code page in its high word:
  // 0x0409 and 0x04B0 read little-endian give 0x04B00409.
  EXPECT_EQ(*translation, 0x04B00409u);
  char* text = nullptr;
  ASSERT_TRUE(VerQueryValueA(buffer.data(), "\\StringFileInfo\\040904B0\\FileVersion", reinterpret_cast<LPVOID*>(&text),
                             &length));
  EXPECT_STREQ(text, "2.1.0.3");
  EXPECT_EQ(length, 8u);
}

TEST_F(VersionInfoTest, BareNamesAreSearchedLikeLibraries) {
  write_image(u"C:\\Windows\\System32\\KvUsbInt.dll", sample_image(pewrite::ImageKind::dll));
  // The DLL exists only in System32, so it can be found only through the library search; a null
  // handle pointer is accepted.
  EXPECT_GT(GetFileVersionInfoSizeW(u"KvUsbInt.dll", nullptr), 0u);
  SetLastError(kSentinel);
  EXPECT_EQ(GetFileVersionInfoSizeW(u"Missing.dll", nullptr), 0u);
  // A bare name that the search misses reports ERROR_FILE_NOT_FOUND, which version_file sets
  // itself.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

// A copy of a pewrite image with one 32-bit field changed.
std::vector<std::uint8_t> patched(std::vector<std::uint8_t> image, std::size_t offset, std::uint32_t value) {
  // Writes little-endian, so 14 becomes the bytes 0E 00 00 00 at `offset`.
  for (int i = 0; i < 4; ++i) image[offset + i] = static_cast<std::uint8_t>(value >> (8 * i));
  return image;
}

TEST_F(VersionInfoTest, FilesWithoutAVersionGiveThePlatformsErrors) {
  // Raw image bytes are needed here because the next two files are patched copies of them.
  const auto image = pewrite::build_image(sample_image());
  // pewrite's resource section starts at file offset 0x400: three one-entry directories (type, name,
  // language) of 24 bytes each; an entry's id is 16 bytes into its directory.
  write_file(u"C:\\Files\\other-type.dll", patched(image, 0x400 + 16, 14));
  // 0x418 is 0x400 + 24, the second (name) directory, so the type still matches but no entry
  // carries the version name.
  write_file(u"C:\\Files\\other-name.dll", patched(image, 0x418 + 16, 2));
  // Starts like a PE header but is far too short to be one.
  write_file(u"C:\\Files\\notes.txt", {'M', 'Z', 'h', 'i'});
  write_file(u"C:\\Files\\empty.dll", {});
  // Installs kPlainLibrary under this name; the case list expects it to be rejected as not being a
  // PE image.
  install(kPlainLibrary, u"C:\\Files\\elf.dll");
  // A folder whose name looks like a DLL; opening it must report ERROR_ACCESS_DENIED.
  make_folder(u"C:\\Files\\folder.dll");
  pewrite::ImageSpec bare = sample_image();
  // The image keeps its resource section but has no version resource.
  bare.version.reset();
  write_image(u"C:\\Files\\bare.dll", bare);
  struct Case {
    const char16_t* name;
    DWORD error;
  };
  const Case cases[] = {
      {u"C:\\Files\\missing.dll", ERROR_FILE_NOT_FOUND},
      {u"C:\\Nowhere\\missing.dll", ERROR_PATH_NOT_FOUND},
      {u"C:\\Files\\folder.dll", ERROR_ACCESS_DENIED},
      {u"C:\\Files\\notes.txt", ERROR_BAD_FORMAT},
      {u"C:\\Files\\empty.dll", ERROR_BAD_FORMAT},
      {u"C:\\Files\\elf.dll", ERROR_BAD_FORMAT},
      {u"C:\\Files\\bare.dll", ERROR_RESOURCE_DATA_NOT_FOUND},
      {u"C:\\Files\\other-type.dll", ERROR_RESOURCE_TYPE_NOT_FOUND},
      {u"C:\\Files\\other-name.dll", ERROR_RESOURCE_NAME_NOT_FOUND},
      {u"", ERROR_FILE_NOT_FOUND},
  };
  // Both functions must give the same error, and the size call must still clear the handle on
  // failure.
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.name));
    DWORD handle = kSentinel;
    SetLastError(kSentinel);
    EXPECT_EQ(GetFileVersionInfoSizeW(c.name, &handle), 0u);
    EXPECT_EQ(GetLastError(), c.error);
    EXPECT_EQ(handle, 0u);
    // A real 64-byte buffer, so a failure can only come from the file and not from the null-lpData
    // check.
    std::vector<std::uint8_t> buffer(64);
    SetLastError(kSentinel);
    EXPECT_FALSE(GetFileVersionInfoW(c.name, 0, 64, buffer.data()));
    EXPECT_EQ(GetLastError(), c.error);
  }
}

class Wow64VersionInfoTest : public VersionInfoTest {};

TEST_F(Wow64VersionInfoTest, TheInstalledDriverIsReadWithRedirectionOff) {
  // A 32-bit setup program reads the 64-bit driver in the real System32.
  write_image(u"C:\\Windows\\System32\\drivers\\KVPUSB.sys", sample_image());
  // The redirected folder exists but lacks the driver, so the redirected lookup gives
  // ERROR_FILE_NOT_FOUND rather than ERROR_PATH_NOT_FOUND.
  make_folder(u"C:\\Windows\\SysWOW64\\drivers");
  // A 32-bit program on this machine has its System32 paths redirected to SysWOW64.
  run_as(kProgram, Bitness::b32);
  const char* installed = "C:\\Windows\\system32\\drivers\\KVPUSB.sys";
  SetLastError(kSentinel);
  EXPECT_EQ(GetFileVersionInfoSizeA(installed, nullptr), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));  // looked for in SysWOW64
  set_fs_redirection_enabled(false);
  const DWORD size = GetFileVersionInfoSizeA(installed, nullptr);
  // Redirection is restored right after the call, so only that one lookup reaches the real
  // System32.
  set_fs_redirection_enabled(true);
  EXPECT_GT(size, 0u);
}

}  // namespace
}  // namespace vwin::testing
