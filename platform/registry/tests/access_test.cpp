// Access rights granted to a handle decide which calls it may make.
#include <gtest/gtest.h>

#include "registry_fixture.h"

namespace vwin::testing {
namespace {

class AccessTest : public RegistryTest {
 protected:
  void SetUp() override {
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Veltran");
    create(key, u"PortName");
    set(key, u"Value", REG_DWORD, dword_bytes(1));
  }
};

constexpr LONG OK = ERROR_SUCCESS;
constexpr LONG DENIED = ERROR_ACCESS_DENIED;

TEST_F(AccessTest, EachCallNeedsItsRight) {
  struct Case {
    const char* name;
    REGSAM access;
    LONG query, set, remove, enum_keys, enum_values, info;
  };
  const Case cases[] = {
      {"KEY_READ", KEY_READ, OK, DENIED, DENIED, OK, OK, OK},
      {"KEY_WRITE", KEY_WRITE, DENIED, OK, OK, DENIED, DENIED, DENIED},
      {"KEY_QUERY_VALUE", KEY_QUERY_VALUE, OK, DENIED, DENIED, DENIED, OK, OK},
      {"KEY_SET_VALUE", KEY_SET_VALUE, DENIED, OK, OK, DENIED, DENIED, DENIED},
      {"KEY_ENUMERATE_SUB_KEYS", KEY_ENUMERATE_SUB_KEYS, DENIED, DENIED, DENIED, OK, DENIED, DENIED},
      {"read, create-subkey and set-value", KEY_READ | KEY_CREATE_SUB_KEY | KEY_SET_VALUE, OK, OK, OK, OK, OK, OK},
      {"KEY_ALL_ACCESS", KEY_ALL_ACCESS, OK, OK, OK, OK, OK, OK},
      {"GENERIC_READ", GENERIC_READ, OK, DENIED, DENIED, OK, OK, OK},
      {"MAXIMUM_ALLOWED", MAXIMUM_ALLOWED, OK, OK, OK, OK, OK, OK},
      {"with a view flag", KEY_READ | KEY_WOW64_64KEY, OK, DENIED, DENIED, OK, OK, OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veltran", 0, c.access, key.out()), ERROR_SUCCESS);
    const std::vector<BYTE> data = dword_bytes(2);
    DWORD size = 4, values = 0;
    BYTE buffer[4];
    WCHAR name[32];
    DWORD count = 32;
    EXPECT_EQ(RegQueryValueExW(key.get(), u"Value", nullptr, nullptr, buffer, &size), c.query);
    EXPECT_EQ(RegSetValueExW(key.get(), u"Other", 0, REG_DWORD, data.data(), 4), c.set);
    EXPECT_EQ(RegDeleteValueW(key.get(), u"Other"), c.remove);
    EXPECT_EQ(RegEnumKeyExW(key.get(), 0, name, &count, nullptr, nullptr, nullptr, nullptr), c.enum_keys);
    count = 32;
    EXPECT_EQ(RegEnumValueW(key.get(), 0, name, &count, nullptr, nullptr, nullptr, nullptr), c.enum_values);
    EXPECT_EQ(RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values, nullptr,
                               nullptr, nullptr, nullptr),
              c.info);
  }
}

// Keys below a handle are opened by name, whatever rights the handle has; deleting the handle's own key
// needs DELETE.
TEST_F(AccessTest, SubkeysAndDeletion) {
  ScopedKey read_only, sub, deletable;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veltran", 0, KEY_READ, read_only.out()), ERROR_SUCCESS);
  EXPECT_EQ(RegCreateKeyExW(read_only.get(), u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, sub.out(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veltran\\New", 0, KEY_READ, deletable.out()), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(deletable.get(), u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(sub.get(), u""), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(read_only.get(), u"PortName"), ERROR_SUCCESS);
}

}  // namespace
}  // namespace vwin::testing
