// The 32-bit and 64-bit views of HKLM\SOFTWARE on an x64 machine.
#include <gtest/gtest.h>

#include <algorithm>

#include "registry_fixture.h"

namespace vwin::testing {
namespace {

// Reads ProgramFilesDir under CurrentVersion in the given view, returning "<missing>" when either
// the open or the query fails. The size is in bytes, so the 64-character buffer allows 128 bytes,
// terminator included.
std::u16string program_files(HKEY root, REGSAM view) {
  WCHAR text[64] = {};
  DWORD size = sizeof text;
  ScopedKey key;
  if (RegOpenKeyExW(root, u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, KEY_READ | view, key.out()) !=
          ERROR_SUCCESS ||
      RegQueryValueExW(key.get(), u"ProgramFilesDir", nullptr, nullptr, reinterpret_cast<BYTE*>(text), &size) !=
          ERROR_SUCCESS)
    return u"<missing>";
  return text;
}

// Checks the 64-bit view of HKLM, so a key found here sits at its native path and not behind any
// redirection.
bool exists_natively(const char16_t* path) {
  ScopedKey key;
  return RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | KEY_WOW64_64KEY, key.out()) == ERROR_SUCCESS;
}

class ViewsTest : public RegistryTest {};

TEST_F(ViewsTest, WhereACreatedKeyLands) {
  struct Case {
    const char* name;
    Bitness process;
    REGSAM view;
    const char16_t* path;
    const char16_t* native_path;
  };
  // Each path is what the creating process names, and native_path is where the key must appear
  // when seen from the 64-bit view. The Wow6432Node case shows that an explicitly named node is
  // not redirected a second time, and that a lower-case "Software" still matches.
  const Case cases[] = {
      {"32-bit process", Bitness::b32, 0, u"SOFTWARE\\VELTRAN\\A", u"SOFTWARE\\Wow6432Node\\VELTRAN\\A"},
      {"32-bit process asking for the 64-bit view", Bitness::b32, KEY_WOW64_64KEY, u"SOFTWARE\\VELTRAN\\B",
       u"SOFTWARE\\VELTRAN\\B"},
      {"32-bit process outside SOFTWARE", Bitness::b32, 0, u"SYSTEM\\CurrentControlSet\\C",
       u"SYSTEM\\CurrentControlSet\\C"},
      {"32-bit process naming Wow6432Node", Bitness::b32, 0, u"Software\\Wow6432Node\\D", u"SOFTWARE\\Wow6432Node\\D"},
      {"64-bit process", Bitness::b64, 0, u"SOFTWARE\\VELTRAN\\E", u"SOFTWARE\\VELTRAN\\E"},
      {"64-bit process asking for the 32-bit view", Bitness::b64, KEY_WOW64_32KEY, u"SOFTWARE\\VELTRAN\\F",
       u"SOFTWARE\\Wow6432Node\\VELTRAN\\F"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The process bitness is switched before the create, so redirection is decided by c.process
    // and c.view together.
    machine_.reattach(c.process);
    ScopedKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, c.path, 0, nullptr, 0, KEY_ALL_ACCESS | c.view, nullptr, key.out(),
                              nullptr),
              ERROR_SUCCESS);
    // Back to 64-bit before checking, so the existence check sees native paths.
    machine_.reattach(Bitness::b64);
    EXPECT_TRUE(exists_natively(c.native_path));
  }
  // Proves that the first case's key went only to Wow6432Node and left no copy at the unredirected
  // path.
  EXPECT_FALSE(exists_natively(u"SOFTWARE\\VELTRAN\\A"));
}

TEST_F(ViewsTest, EachViewReadsItsOwnValues) {
  struct Case {
    const char* name;
    Bitness process;
    REGSAM view;
    std::u16string expected;
  };
  // A 32-bit process without a flag and a 64-bit process asking for the 32-bit view read the same
  // redirected value, and the 64-bit view gives the same answer from either bitness.
  const Case cases[] = {
      {"64-bit process", Bitness::b64, 0, u"C:\\Program Files"},
      {"64-bit process, 32-bit view", Bitness::b64, KEY_WOW64_32KEY, u"C:\\Program Files (x86)"},
      {"32-bit process", Bitness::b32, 0, u"C:\\Program Files (x86)"},
      {"32-bit process, 64-bit view", Bitness::b32, KEY_WOW64_64KEY, u"C:\\Program Files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    machine_.reattach(c.process);
    EXPECT_EQ(program_files(HKEY_LOCAL_MACHINE, c.view), c.expected);
  }
}

TEST_F(ViewsTest, TheViewStaysWithTheHandle) {
  // Run as a 32-bit process, so only the flags on each open decide the view.
  machine_.reattach(Bitness::b32);
  ScopedKey software64, veltran, software32, veltran32;
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, software64.out()),
            ERROR_SUCCESS);
  // Created relative to a handle opened with KEY_WOW64_64KEY and with no view flag of its own, so
  // the subkey lands in the 64-bit view even from a 32-bit process.
  ASSERT_EQ(
      RegCreateKeyExW(software64.get(), u"VELTRAN", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, veltran.out(), nullptr),
      ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE", 0, KEY_READ, software32.out()), ERROR_SUCCESS);
  // The redirected SOFTWARE handle sees nothing of the key just made in the native view.
  EXPECT_EQ(RegOpenKeyExW(software32.get(), u"VELTRAN", 0, KEY_READ, veltran32.out()), ERROR_FILE_NOT_FOUND);
  // Both handles keep their views after the process becomes 64-bit: the native SOFTWARE lists
  // Wow6432Node as a subkey, and the redirected one does not.
  machine_.reattach(Bitness::b64);
  EXPECT_TRUE(exists_natively(u"SOFTWARE\\VELTRAN"));
  const auto names64 = subkeys(software64.get());
  EXPECT_NE(std::find(names64.begin(), names64.end(), u"Wow6432Node"), names64.end());
  const auto names32 = subkeys(software32.get());
  EXPECT_EQ(std::find(names32.begin(), names32.end(), u"Wow6432Node"), names32.end());
}

TEST_F(ViewsTest, DeletionFollowsTheView) {
  machine_.reattach(Bitness::b32);
  create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME");
  create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME", KEY_WOW64_64KEY);
  // RegDeleteKeyW from a 32-bit process removes only the Wow6432Node copy. The native copy needs
  // RegDeleteKeyExW with KEY_WOW64_64KEY.
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME"), ERROR_SUCCESS);
  EXPECT_TRUE(exists_natively(u"SOFTWARE\\VELTRAN\\PORTNAME"));
  EXPECT_FALSE(exists_natively(u"SOFTWARE\\Wow6432Node\\VELTRAN\\PORTNAME"));
  EXPECT_EQ(RegDeleteKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME", KEY_WOW64_64KEY, 0), ERROR_SUCCESS);
  EXPECT_FALSE(exists_natively(u"SOFTWARE\\VELTRAN\\PORTNAME"));
}

class X86ViewsTest : public RegistryTest {
 protected:
  // A 32-bit x86 machine, where both view flags are accepted and refer to its single view.
  X86ViewsTest() : RegistryTest(MachineSpec{.arch = Arch::x86, .bitness = Bitness::b32}) {}
};

TEST_F(X86ViewsTest, AnX86MachineHasOneView) {
  // Created with KEY_WOW64_32KEY yet opened with KEY_WOW64_64KEY, and no Wow6432Node exists. The
  // flags split nothing here, and Program Files has no (x86) suffix.
  create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", KEY_WOW64_32KEY);
  ScopedKey key, node;
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", 0, KEY_READ | KEY_WOW64_64KEY, key.out()),
            ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Wow6432Node", 0, KEY_READ, node.out()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(program_files(HKEY_LOCAL_MACHINE, 0), u"C:\\Program Files");
}

}  // namespace
}  // namespace vwin::testing
