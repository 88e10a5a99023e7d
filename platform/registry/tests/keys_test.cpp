// Opening, creating, closing and deleting keys.
#include <gtest/gtest.h>

#include "registry_fixture.h"

namespace vwin::testing {
namespace {

class KeysTest : public RegistryTest {
 protected:
  void SetUp() override {
    // Every test starts with two branches under HKCU\Software\Veltran: Language, and Ports with
    // the leaf USB_RKT-50_1.
    create(HKEY_CURRENT_USER, u"Software\\Veltran\\Language");
    create(HKEY_CURRENT_USER, u"Software\\Veltran\\Ports\\USB_RKT-50_1");
  }
};

TEST_F(KeysTest, OpenFindsKeysByNameWithoutCase) {
  struct Case {
    const char* name;
    const char16_t* subkey;
    LONG expected;
  };
  // Lookups ignore case and accept a trailing backslash. A leading backslash or an empty component
  // is refused with ERROR_BAD_PATHNAME, not reported as missing.
  const Case cases[] = {
      {"existing key", u"Software\\Veltran\\Language", ERROR_SUCCESS},
      {"other case", u"SOFTWARE\\VELTRAN\\language", ERROR_SUCCESS},
      {"trailing backslash", u"Software\\Veltran\\", ERROR_SUCCESS},
      {"missing key", u"Software\\Veltran\\Nothing", ERROR_FILE_NOT_FOUND},
      {"missing parent", u"Software\\Nothing\\Language", ERROR_FILE_NOT_FOUND},
      {"leading backslash", u"\\Software\\Veltran", ERROR_BAD_PATHNAME},
      {"empty name inside", u"Software\\\\Veltran", ERROR_BAD_PATHNAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The handle starts non-null so that the test can see a failed open set it to nullptr.
    HKEY key = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, c.subkey, 0, KEY_READ, &key), c.expected);
    if (c.expected == ERROR_SUCCESS)
      EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
    else
      EXPECT_EQ(key, nullptr);
  }
}

TEST_F(KeysTest, OpenRelativeToAnOpenKey) {
  ScopedKey veltran, language;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veltran", 0, KEY_READ, veltran.out()), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyExW(veltran.get(), u"Language", 0, KEY_READ, language.out()), ERROR_SUCCESS);
  EXPECT_EQ(subkeys(veltran.get()), (std::vector<std::u16string>{u"Language", u"Ports"}));
}

TEST_F(KeysTest, BadArguments) {
  HKEY key;
  EXPECT_EQ(RegOpenKeyExW(reinterpret_cast<HKEY>(0x4321), u"Software", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  // A null subkey name is refused by RegCreateKeyExW here. RegOpenKeyExW accepts it, as
  // EmptySubkeyOfAPredefinedKeyIsThatKey shows.
  EXPECT_EQ(RegOpenKeyExW(nullptr, u"Software", 0, KEY_READ, &key), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, nullptr, 0, nullptr, 0, KEY_READ, nullptr, &key, nullptr),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegCloseKey(reinterpret_cast<HKEY>(0x4321)), ERROR_INVALID_HANDLE);
}

TEST_F(KeysTest, CreateReportsDisposition) {
  struct Case {
    const char* name;
    const char16_t* subkey;
    LONG expected;
    DWORD disposition;
  };
  // The rows run in order. The second row finds the key the first created, and it is found again
  // in another case. The failing rows expect a disposition of 0, the value it starts with.
  const Case cases[] = {
      {"new key", u"Software\\Veltran\\PortName", ERROR_SUCCESS, REG_CREATED_NEW_KEY},
      {"same key again", u"Software\\Veltran\\PortName", ERROR_SUCCESS, REG_OPENED_EXISTING_KEY},
      {"same key in other case", u"SOFTWARE\\veltran\\PORTNAME", ERROR_SUCCESS, REG_OPENED_EXISTING_KEY},
      {"new key with new parents", u"Software\\Maker\\Series\\Model", ERROR_SUCCESS, REG_CREATED_NEW_KEY},
      {"leading backslash", u"\\Software\\Other", ERROR_BAD_PATHNAME, 0},
      {"line break in a name", u"Software\\Two\nLines", ERROR_INVALID_PARAMETER, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedKey key;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, c.subkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr,
                              key.out(), &disposition),
              c.expected);
    EXPECT_EQ(disposition, c.disposition);
  }
  ScopedKey maker;
  // The intermediate parent "Series" was created along the way by the "new key with new parents"
  // row.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Maker\\Series", 0, KEY_READ, maker.out()), ERROR_SUCCESS);
}

// "k\\k\\..." with `levels` names.
std::u16string deep_subkey(std::size_t levels) {
  std::u16string path;
  // For example, 3 levels give "k\k\k".
  for (std::size_t i = 0; i < levels; ++i) path += i ? u"\\k" : u"k";
  return path;
}

// The platform's limits hold for every call that names a key: 255 characters per name, 512 levels.
TEST_F(KeysTest, KeysStayWithinTheLimits) {
  struct Case {
    const char* name;
    std::u16string subkey;
    LONG expected;
  };
  // The 255-character name adds a second level after "Software". The 20000-level row checks that a
  // path far past the limit is refused the same way.
  const Case cases[] = {
      {"name of 255 characters", u"Software\\" + std::u16string(255, u'n'), ERROR_SUCCESS},
      {"name of 256 characters", u"Software\\" + std::u16string(256, u'n'), ERROR_INVALID_PARAMETER},
      {"512 levels", deep_subkey(512), ERROR_SUCCESS},
      {"513 levels", deep_subkey(513), ERROR_INVALID_PARAMETER},
      {"20000 levels", deep_subkey(20000), ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedKey key;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, c.subkey.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(),
                              nullptr),
              c.expected);
    // Opening applies the same limits, so an invalid path gives the same code as creating it.
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, c.subkey.c_str(), 0, KEY_READ, key.out()), c.expected);
  }
  ScopedKey deepest;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, deep_subkey(512).c_str(), 0, KEY_ALL_ACCESS, deepest.out()),
            ERROR_SUCCESS);
  // The parent handle is already at level 512. Its child would sit at level 513, so the create is
  // refused.
  EXPECT_EQ(RegCreateKeyExW(deepest.get(), u"k", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, ScopedKey().out(), nullptr),
            ERROR_INVALID_PARAMETER)
      << "the depth counts from the hive's root, not from the parent handle";
}

TEST_F(KeysTest, NamesKeepTheCaseOfTheirCreation) {
  HKEY veltran = create(HKEY_CURRENT_USER, u"Software\\Veltran");
  create(HKEY_CURRENT_USER, u"Software\\Veltran\\MixedCase");
  // The upper-case create opens the existing key. The name keeps the case it had when it was first
  // created.
  create(HKEY_CURRENT_USER, u"SOFTWARE\\VELTRAN\\MIXEDCASE");
  EXPECT_EQ(subkeys(veltran), (std::vector<std::u16string>{u"Language", u"MixedCase", u"Ports"}));
}

// Creating a key directly under HKLM, deleting a key such as HARDWARE, and setting a value on HKLM
// itself are all refused. touches_fixed_key holds .reg imports to the same rule.
TEST_F(KeysTest, TheTopOfTheMachineHiveIsFixed) {
  ScopedKey key;
  EXPECT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"NewHive", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, key.out(), nullptr),
            ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"HARDWARE"), ERROR_ACCESS_DENIED);
  const BYTE data[4] = {};
  EXPECT_EQ(RegSetValueExW(HKEY_LOCAL_MACHINE, u"Value", 0, REG_DWORD, data, 4), ERROR_ACCESS_DENIED);
}

TEST_F(KeysTest, EmptySubkeyOfAPredefinedKeyIsThatKey) {
  HKEY key = nullptr;
  // An empty or null subkey name gives back the predefined handle itself. Closing a predefined
  // handle succeeds.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(key, HKEY_CURRENT_USER);
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, nullptr, 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(key, HKEY_CURRENT_USER);
  EXPECT_EQ(RegCloseKey(HKEY_CURRENT_USER), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(HKEY_LOCAL_MACHINE), ERROR_SUCCESS);
}

TEST_F(KeysTest, ClassesRootIsTheMachinesClasses) {
  HKEY extension = create(HKEY_CLASSES_ROOT, u".prn");
  set(extension, u"", REG_SZ, wide_bytes(u"PrintFile"));
  ScopedKey key;
  // A key created through HKEY_CLASSES_ROOT is the same key as HKLM\SOFTWARE\Classes\.prn, with
  // the same default value.
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\Classes\\.prn", 0, KEY_READ, key.out()), ERROR_SUCCESS);
  EXPECT_EQ(get(key.get(), u""), typed(REG_SZ, wide_bytes(u"PrintFile")));
  ScopedKey users;
  EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, u".DEFAULT", 0, KEY_READ, users.out()), ERROR_INVALID_HANDLE)
      << "HKEY_USERS is not provided";
}

TEST_F(KeysTest, CloseTwiceFails) {
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);
}

TEST_F(KeysTest, DeleteKeyRemovesOnlyLeaves) {
  struct Case {
    const char* name;
    const char16_t* subkey;
    LONG expected;
    bool gone_after;
  };
  // The rows depend on each other in order. Ports is refused while it has a child, the lower-case
  // name deletes the leaf, Ports can then go, and a third try finds nothing.
  const Case cases[] = {
      {"key with subkeys", u"Software\\Veltran\\Ports", ERROR_ACCESS_DENIED, false},
      {"leaf key", u"Software\\Veltran\\Ports\\usb_rkt-50_1", ERROR_SUCCESS, true},
      {"former parent, now a leaf", u"Software\\Veltran\\Ports", ERROR_SUCCESS, true},
      {"missing key", u"Software\\Veltran\\Ports", ERROR_FILE_NOT_FOUND, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, c.subkey), c.expected);
    ScopedKey key;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, c.subkey, 0, KEY_READ, key.out()),
              c.gone_after ? ERROR_FILE_NOT_FOUND : ERROR_SUCCESS);
  }
  EXPECT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(KeysTest, DeleteTreeRemovesSubkeysOrContents) {
  HKEY veltran = create(HKEY_CURRENT_USER, u"Software\\Veltran");
  set(veltran, u"Version", REG_DWORD, dword_bytes(3));
  // With a name, RegDeleteTreeW removes that subtree.
  EXPECT_EQ(RegDeleteTreeW(veltran, u"Ports"), ERROR_SUCCESS);
  EXPECT_EQ(subkeys(veltran), (std::vector<std::u16string>{u"Language"}));
  // With a null name, it empties the key itself: the subkeys and values are removed, and the key
  // and its handle remain.
  EXPECT_EQ(RegDeleteTreeW(veltran, nullptr), ERROR_SUCCESS);
  EXPECT_TRUE(subkeys(veltran).empty());
  EXPECT_EQ(get(veltran, u"Version").first, REG_NONE);
  // Ports was removed above, so deleting it again reports that it is missing.
  EXPECT_EQ(RegDeleteTreeW(veltran, u"Ports"), ERROR_FILE_NOT_FOUND);
}

TEST_F(KeysTest, AHandleOfADeletedKeyReportsIt) {
  HKEY language = create(HKEY_CURRENT_USER, u"Software\\Veltran\\Language");
  ASSERT_EQ(RegDeleteKeyW(HKEY_CURRENT_USER, u"Software\\Veltran\\Language"), ERROR_SUCCESS);
  const BYTE data[4] = {};
  DWORD size = sizeof data;
  ScopedKey child;
  // The handle stays open after its key is deleted. Writing, reading and creating through it all
  // report ERROR_KEY_DELETED.
  EXPECT_EQ(RegSetValueExW(language, u"A", 0, REG_DWORD, data, 4), ERROR_KEY_DELETED);
  EXPECT_EQ(RegQueryValueExW(language, u"A", nullptr, nullptr, nullptr, &size), ERROR_KEY_DELETED);
  EXPECT_EQ(RegCreateKeyExW(language, u"Child", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, child.out(), nullptr),
            ERROR_KEY_DELETED);
}

TEST_F(KeysTest, ShortFormsOpenAndCreateWithFullAccess) {
  ScopedKey created, opened;
  EXPECT_EQ(RegCreateKeyW(HKEY_CURRENT_USER, u"Software\\Short", created.out()), ERROR_SUCCESS);
  EXPECT_EQ(RegOpenKeyA(HKEY_CURRENT_USER, "software\\short", opened.out()), ERROR_SUCCESS);
  // RegSetValueW creates the subkey "Sub" and sets its default value. It accepts only REG_SZ.
  EXPECT_EQ(RegSetValueW(opened.get(), u"Sub", REG_SZ, u"text", 0), ERROR_SUCCESS);
  EXPECT_EQ(RegSetValueW(opened.get(), u"Sub", REG_DWORD, u"text", 0), ERROR_INVALID_PARAMETER);
  char text[16];
  LONG size = sizeof text;
  EXPECT_EQ(RegQueryValueA(created.get(), "Sub", text, &size), ERROR_SUCCESS);
  EXPECT_STREQ(text, "text");
  // The size of 5 is "text" and its terminator in bytes.
  EXPECT_EQ(size, 5);
  size = sizeof text;
  EXPECT_EQ(RegQueryValueA(created.get(), nullptr, text, &size), ERROR_SUCCESS) << "no default value reads as empty";
  EXPECT_STREQ(text, "");
  EXPECT_EQ(size, 1);
  WCHAR name[8];
  EXPECT_EQ(RegEnumKeyW(created.get(), 0, name, 8), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"Sub");
  // A capacity of 3 cannot hold "Sub" with its terminator.
  EXPECT_EQ(RegEnumKeyW(created.get(), 0, name, 3), ERROR_MORE_DATA);
}

}  // namespace
}  // namespace vwin::testing
