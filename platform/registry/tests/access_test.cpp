// Access rights granted to a handle decide which calls it may make.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "machine/machine.h"
#include "registry/registry.h"
#include "registry_fixture.h"

namespace vwin::testing {
namespace {

class AccessTest : public RegistryTest {
 protected:
  void SetUp() override {
    // Each test starts with HKCU\Software\Veltran holding the subkey PortName and the DWORD value
    // Value = 1.
    HKEY key = create(HKEY_CURRENT_USER, u"Software\\Veltran");
    create(key, u"PortName");
    set(key, u"Value", REG_DWORD, dword_bytes(1));
  }
};

// Short names keep each row of the tables below readable.
constexpr LONG OK = ERROR_SUCCESS;
constexpr LONG DENIED = ERROR_ACCESS_DENIED;

// Each row opens the same key with one access mask and gives the expected result of six calls on
// that handle. Among them, KEY_QUERY_VALUE alone allows value enumeration and RegQueryInfoKeyW but
// not subkey enumeration. A view flag adds no rights.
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
  // Each row gets a fresh handle, which ScopedKey closes at the end of the iteration.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedKey key;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veltran", 0, c.access, key.out()), ERROR_SUCCESS);
    const std::vector<BYTE> data = dword_bytes(2);
    DWORD size = 4, values = 0;
    BYTE buffer[4];
    WCHAR name[32];
    DWORD count = 32;
    // The size of 4 fits the stored DWORD, so a granted query succeeds rather than returning
    // ERROR_MORE_DATA.
    EXPECT_EQ(RegQueryValueExW(key.get(), u"Value", nullptr, nullptr, buffer, &size), c.query);
    EXPECT_EQ(RegSetValueExW(key.get(), u"Other", 0, REG_DWORD, data.data(), 4), c.set);
    // In rows that may set values, this removes the "Other" written just before it. The order of
    // these two calls therefore matters.
    EXPECT_EQ(RegDeleteValueW(key.get(), u"Other"), c.remove);
    EXPECT_EQ(RegEnumKeyExW(key.get(), 0, name, &count, nullptr, nullptr, nullptr, nullptr), c.enum_keys);
    // The count is reset because RegEnumKeyExW writes the name's length back into it.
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
  // The subkey is created through a KEY_READ handle without KEY_CREATE_SUB_KEY, which shows that
  // creating by name ignores the parent handle's rights.
  ScopedKey read_only, sub, deletable;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veltran", 0, KEY_READ, read_only.out()), ERROR_SUCCESS);
  EXPECT_EQ(RegCreateKeyExW(read_only.get(), u"New", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, sub.out(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Veltran\\New", 0, KEY_READ, deletable.out()), ERROR_SUCCESS);
  // The handle was opened with KEY_READ and lacks DELETE, so deleting its own key is refused. The
  // KEY_ALL_ACCESS handle on the same key then succeeds.
  EXPECT_EQ(RegDeleteKeyW(deletable.get(), u""), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegDeleteKeyW(sub.get(), u""), ERROR_SUCCESS);
  // Deleting a leaf subkey by name works even through a handle that may only read.
  EXPECT_EQ(RegDeleteKeyW(read_only.get(), u"PortName"), ERROR_SUCCESS);
}

// A standard user reads HKEY_LOCAL_MACHINE and changes nothing in it; HKEY_CURRENT_USER stays the user's.
// The layer's own modules (the spooler, the services) still change the machine's keys, as the system does.
TEST_F(AccessTest, AStandardUserOnlyReadsTheMachinesKeys) {
  // The key is created before the user is made a standard one, so the later delete case has an
  // existing HKLM key to be refused.
  create(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME");
  MachineConfig config = machine().config();
  config.administrator = false;
  // The machine configuration is rewritten with administrator = false. The process is then
  // reattached so that it works under that configuration.
  std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << format_machine_ini(config);
  machine_.reattach(Bitness::b64);

  const BYTE data[4] = {1, 0, 0, 0};
  struct Case {
    const char* name;
    std::function<LONG()> call;
    LONG expected;
  };
  // Both handles outlive the table because later cases use them. "set a value through it" uses
  // `most`, and "delete an HKLM value" uses `read`, so the cases must run in table order.
  ScopedKey read, most;
  const Case cases[] = {
      {"open HKLM for reading",
       [&] { return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", 0, KEY_READ, read.out()); }, OK},
      {"open HKLM for writing",
       [&] { return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", 0, KEY_SET_VALUE, ScopedKey().out()); },
       DENIED},
      {"create an existing HKLM key with all access",
       [&] {
         // Asking for KEY_ALL_ACCESS is refused even though the key already exists, because those
         // rights are never granted to this user.
         return RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                                ScopedKey().out(), nullptr);
       },
       DENIED},
      {"create a new HKLM key",
       [&] {
         // A new key below HKLM is refused even when only reading rights are asked for.
         return RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\New", 0, nullptr, 0, KEY_READ, nullptr,
                                ScopedKey().out(), nullptr);
       },
       DENIED},
      {"most allowed is reading",
       [&] { return RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", 0, MAXIMUM_ALLOWED, most.out()); }, OK},
      {"set a value through it", [&] { return RegSetValueExW(most.get(), u"X", 0, REG_DWORD, data, 4); }, DENIED},
      {"delete an HKLM key", [&] { return RegDeleteKeyW(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME"); }, DENIED},
      {"delete an HKLM value", [&] { return RegDeleteValueW(read.get(), u"X"); }, DENIED},
      {"write HKCU",
       [&] {
         ScopedKey user;
         const LONG r = RegCreateKeyExW(HKEY_CURRENT_USER, u"Software\\VELTRAN\\LANGUAGE", 0, nullptr, 0,
                                        KEY_ALL_ACCESS, nullptr, user.out(), nullptr);
         // The value is written only if the create succeeded. Otherwise the create's error is the
         // case's result.
         return r != OK ? r : RegSetValueExW(user.get(), u"X", 0, REG_DWORD, data, 4);
       },
       OK},
      {"the layer's own modules write HKLM",
       [&] { return registry::write_dword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN", u"ByTheSpooler", 1); }, OK},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), c.expected);
  }
  // These checks go through the layer's API after all the cases. PortName survived the refused
  // delete, and the refused create made no key.
  EXPECT_TRUE(registry::key_exists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME"));
  EXPECT_FALSE(registry::key_exists(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\New"));
}

}  // namespace
}  // namespace vwin::testing
