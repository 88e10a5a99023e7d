// Enumerating subkeys and values, and describing a key.
#include <gtest/gtest.h>

#include "registry_fixture.h"

namespace vwin::testing {
namespace {

class EnumTest : public RegistryTest {
 protected:
  // Subkeys are made in unsorted, mixed-case order. Values are created in the order Zeta, alpha,
  // the default value "" and Mid, so both the sorting and the creation order are visible.
  void SetUp() override {
    key_ = create(HKEY_CURRENT_USER, u"Software\\Veltran");
    for (const char16_t* name : {u"PrinterPort", u"portname", u"InstallPrinter", u"Language"}) create(key_, name);
    set(key_, u"Zeta", REG_DWORD, dword_bytes(1));
    set(key_, u"alpha", REG_SZ, wide_bytes(u"first"));
    set(key_, u"", REG_SZ, wide_bytes(u"default"));
    set(key_, u"Mid", REG_BINARY, {1, 2, 3, 4, 5, 6, 7});
  }
  HKEY key_ = nullptr;
};

TEST_F(EnumTest, SubkeysComeSortedWithoutCase) {
  struct Case {
    DWORD index;
    DWORD capacity;
    LONG expected;
    std::u16string name;
    DWORD count_after;
  };
  // Names sort without case, so "portname" comes before "PrinterPort" because 'o' is less than
  // 'r'. On success `count` becomes the name's length without a terminator, and "InstallPrinter"
  // gives 14.
  const Case cases[] = {
      {0, 64, ERROR_SUCCESS, u"InstallPrinter", 14},
      {1, 64, ERROR_SUCCESS, u"Language", 8},
      {2, 64, ERROR_SUCCESS, u"portname", 8},
      {3, 64, ERROR_SUCCESS, u"PrinterPort", 11},
      {4, 64, ERROR_NO_MORE_ITEMS, u"", 64},
      {0, 15, ERROR_SUCCESS, u"InstallPrinter", 14},
      {0, 14, ERROR_MORE_DATA, u"", 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index << ", capacity " << c.capacity);
    WCHAR name[64] = {};
    DWORD count = c.capacity;
    FILETIME written{};
    EXPECT_EQ(RegEnumKeyExW(key_, c.index, name, &count, nullptr, nullptr, nullptr, &written), c.expected);
    EXPECT_EQ(count, c.count_after);
    if (c.expected == ERROR_SUCCESS) {
      EXPECT_EQ(std::u16string(name), c.name);
      // A successful enumeration also fills the key's last-write time.
      EXPECT_NE(written.dwHighDateTime, 0u);
    }
  }
}

TEST_F(EnumTest, ValuesComeInTheOrderTheyWereCreated) {
  struct Case {
    DWORD index;
    DWORD name_capacity;
    DWORD data_capacity;
    LONG expected;
    std::u16string name;
    DWORD type;
    DWORD size_after;
  };
  // A size of 12 is "first" with its terminator in UTF-16, and 16 is "default". The type sentinel
  // 0x77 survives the failed calls: the index past the end, and the 5-character name buffer that
  // cannot hold "alpha" with its terminator.
  const Case cases[] = {
      {0, 64, 64, ERROR_SUCCESS, u"Zeta", REG_DWORD, 4},  {1, 64, 64, ERROR_SUCCESS, u"alpha", REG_SZ, 12},
      {2, 64, 64, ERROR_SUCCESS, u"", REG_SZ, 16},        {3, 64, 64, ERROR_SUCCESS, u"Mid", REG_BINARY, 7},
      {4, 64, 64, ERROR_NO_MORE_ITEMS, u"", 0x77, 64},    {1, 5, 64, ERROR_MORE_DATA, u"", 0x77, 64},
      {1, 64, 11, ERROR_MORE_DATA, u"alpha", REG_SZ, 12},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "index " << c.index);
    WCHAR name[64] = {};
    BYTE data[64];
    DWORD count = c.name_capacity, size = c.data_capacity, type = 0x77;
    EXPECT_EQ(RegEnumValueW(key_, c.index, name, &count, nullptr, &type, data, &size), c.expected);
    EXPECT_EQ(std::u16string(name), c.name);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size_after);
  }
}

TEST_F(EnumTest, AnsiEnumerationConvertsNamesAndStrings) {
  char name[16];
  DWORD count = sizeof name, size = 0, type = 0;
  ASSERT_EQ(RegEnumValueA(key_, 1, name, &count, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_STREQ(name, "alpha");
  // The name count excludes the terminator, but the ANSI data size includes it.
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(size, 6u) << "\"first\" and its terminator in the ANSI code page";
  count = sizeof name;
  ASSERT_EQ(RegEnumKeyExA(key_, 2, name, &count, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_STREQ(name, "portname");
  // A capacity of 8 cannot hold "portname" with its terminator, which needs 9.
  count = 8;
  EXPECT_EQ(RegEnumKeyExA(key_, 2, name, &count, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
}

TEST_F(EnumTest, QueryInfoDescribesTheKey) {
  // The class values start non-zero so the test can see that the call clears them.
  DWORD subkeys = 0, max_subkey = 0, max_class = 9, values = 0, max_name = 0, max_data = 0, class_count = 5;
  WCHAR class_name[5] = u"xxxx";
  FILETIME written{};
  ASSERT_EQ(RegQueryInfoKeyW(key_, class_name, &class_count, nullptr, &subkeys, &max_subkey, &max_class, &values,
                             &max_name, &max_data, nullptr, &written),
            ERROR_SUCCESS);
  EXPECT_EQ(subkeys, 4u);
  // The longest subkey name is "InstallPrinter", with 14 characters. The longest value name is
  // "alpha", with 5.
  EXPECT_EQ(max_subkey, 14u);
  EXPECT_EQ(max_class, 0u);
  EXPECT_EQ(class_count, 0u);
  EXPECT_EQ(class_name[0], u'\0');
  EXPECT_EQ(values, 4u);
  EXPECT_EQ(max_name, 5u);
  // The longest data is "default" with its terminator in UTF-16, which is 16 bytes. The ANSI form
  // below reports 8.
  EXPECT_EQ(max_data, 16u);
  EXPECT_NE(written.dwHighDateTime, 0u);
  ASSERT_EQ(RegQueryInfoKeyA(key_, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &max_data,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(max_data, 8u) << "\"default\" and its terminator in the ANSI code page";
}

}  // namespace
}  // namespace vwin::testing
