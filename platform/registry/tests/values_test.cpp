// Setting, querying and deleting values: the size protocol, types, default values.
#include <gtest/gtest.h>

#include "registry_fixture.h"

namespace vwin::testing {
namespace {

// A marker meaning that no data buffer is passed and that size starts at 0.
constexpr DWORD kNoBuffer = 0xFFFFFFFF;

class ValuesTest : public RegistryTest {
 protected:
  void SetUp() override {
    key_ = create(HKEY_CURRENT_USER, u"Software\\Veltran\\Language");
    set(key_, u"LANGUAGE_ThermalWvx3364", REG_SZ, wide_bytes(u"ENG_Wvx3364.res"));
    set(key_, u"DriverVersion", REG_DWORD, dword_bytes(10));
    set(key_, u"", REG_SZ, wide_bytes(u"def"));
  }
  HKEY key_ = nullptr;
};

TEST_F(ValuesTest, QueryFollowsTheSizeProtocol) {
  struct Case {
    const char* name;
    const char16_t* value;
    DWORD buffer;  // kNoBuffer: no data buffer
    bool size_given;
    LONG expected;
    DWORD size_after;
    DWORD type_after;
  };
  // "ENG_Wvx3364.res" is 15 characters plus a terminator, which is 32 bytes. A short or empty
  // buffer gives ERROR_MORE_DATA and still reports 32. A missing value leaves both size and type
  // untouched. A buffer without a size pointer is rejected before the type is written.
  const Case cases[] = {
      {"size only", u"LANGUAGE_ThermalWvx3364", kNoBuffer, true, ERROR_SUCCESS, 32, REG_SZ},
      {"exact buffer", u"LANGUAGE_ThermalWvx3364", 32, true, ERROR_SUCCESS, 32, REG_SZ},
      {"larger buffer", u"LANGUAGE_ThermalWvx3364", 64, true, ERROR_SUCCESS, 32, REG_SZ},
      {"buffer one byte short", u"LANGUAGE_ThermalWvx3364", 31, true, ERROR_MORE_DATA, 32, REG_SZ},
      {"empty buffer", u"LANGUAGE_ThermalWvx3364", 0, true, ERROR_MORE_DATA, 32, REG_SZ},
      {"name in other case", u"language_thermalwvx3364", 64, true, ERROR_SUCCESS, 32, REG_SZ},
      {"dword", u"DriverVersion", 4, true, ERROR_SUCCESS, 4, REG_DWORD},
      {"default value by empty name", u"", 64, true, ERROR_SUCCESS, 8, REG_SZ},
      {"default value by no name", nullptr, 64, true, ERROR_SUCCESS, 8, REG_SZ},
      {"missing value", u"IsFirstRun_ThermalWvx3364", 64, true, ERROR_FILE_NOT_FOUND, 64, 0x77},
      {"buffer without size", u"DriverVersion", 4, false, ERROR_INVALID_PARAMETER, 4, 0x77},
      {"neither buffer nor size", u"DriverVersion", kNoBuffer, false, ERROR_SUCCESS, 0, REG_DWORD},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // 64 bytes is at least as large as any case's buffer.
    std::vector<BYTE> buffer(64, 0xCC);
    DWORD size = c.buffer == kNoBuffer ? 0 : c.buffer;
    // 0x77 is a type that no case stores, so finding it afterwards shows the call did not write
    // the type.
    DWORD type = 0x77;
    EXPECT_EQ(RegQueryValueExW(key_, c.value, nullptr, &type, c.buffer == kNoBuffer ? nullptr : buffer.data(),
                               c.size_given ? &size : nullptr),
              c.expected);
    // The size is only checked when a pointer to it was passed.
    if (c.size_given) {
      EXPECT_EQ(size, c.size_after);
    }
    EXPECT_EQ(type, c.type_after);
  }
}

TEST_F(ValuesTest, DataComesBackAsStored) {
  // REG_SZ data without a terminator comes back unchanged from the W query.
  const std::vector<BYTE> unterminated = {'a', 0, 'b', 0};
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  const std::vector<Case> cases = {
      {"string", REG_SZ, wide_bytes(u"ENG_Wvx3364.res")},
      {"string without terminator", REG_SZ, unterminated},
      {"expandable string", REG_EXPAND_SZ, wide_bytes(u"%SystemRoot%\\inf")},
      {"multi-string", REG_MULTI_SZ, wide_bytes(std::u16string(u"KVCOM1:\0KVCOM2:\0", 16))},
      {"dword", REG_DWORD, dword_bytes(0xDEADBEEF)},
      {"binary", REG_BINARY, {0x00, 0xFF, 0x10}},
      {"empty binary", REG_BINARY, {}},
      {"qword, kept with its type", REG_QWORD, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"unknown type, kept with its type", 0x12345, {9, 8, 7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    set(key_, u"Value", c.type, c.data);
    EXPECT_EQ(get(key_, u"Value"), typed(c.type, c.data));
  }
}

TEST_F(ValuesTest, SetValueArguments) {
  const BYTE data[4] = {1, 2, 3, 4};
  // A null pointer with size 0 stores an empty value, while a null pointer with a size of 4 is
  // rejected.
  EXPECT_EQ(RegSetValueExW(key_, u"Empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  EXPECT_EQ(get(key_, u"Empty"), typed(REG_BINARY, std::vector<BYTE>{}));
  EXPECT_EQ(RegSetValueExW(key_, u"Bad", 0, REG_BINARY, nullptr, 4), ERROR_NOACCESS);
  EXPECT_EQ(RegSetValueExW(reinterpret_cast<HKEY>(0x4321), u"Bad", 0, REG_BINARY, data, 4), ERROR_INVALID_HANDLE);
  set(key_, u"DRIVERVERSION", REG_DWORD, dword_bytes(11));
  WCHAR name[32];
  DWORD count = 32;
  // Index 1 is the second value SetUp created. Setting it under an upper-case name changed its
  // data but not its stored name.
  ASSERT_EQ(RegEnumValueW(key_, 1, name, &count, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"DriverVersion") << "a value keeps the name it was created with";
  EXPECT_EQ(get(key_, u"DriverVersion"), typed(REG_DWORD, dword_bytes(11)));
}

TEST_F(ValuesTest, ValuesStayWithinTheLimits) {
  struct Case {
    const char* name;
    std::u16string value_name;
    std::size_t size;
    LONG expected;
  };
  const Case cases[] = {
      {"name of 16383 characters", std::u16string(16383, u'v'), 4, ERROR_SUCCESS},
      {"name of 16384 characters", std::u16string(16384, u'v'), 4, ERROR_INVALID_PARAMETER},
      {"1 MB of data", u"Big", 1024 * 1024, ERROR_SUCCESS},
      {"one byte more", u"Bigger", 1024 * 1024 + 1, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each rejected set leaves no value behind, so the size query after it gets
    // ERROR_FILE_NOT_FOUND.
    const std::vector<BYTE> data(c.size, 0x5A);
    EXPECT_EQ(RegSetValueExW(key_, c.value_name.c_str(), 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size())),
              c.expected);
    DWORD size = 0;
    EXPECT_EQ(RegQueryValueExW(key_, c.value_name.c_str(), nullptr, nullptr, nullptr, &size),
              c.expected == ERROR_SUCCESS ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND);
  }
}

TEST_F(ValuesTest, DeleteValue) {
  struct Case {
    const char* name;
    const char16_t* value;
    LONG expected;
  };
  // The second delete of the same name finds nothing. A null name deletes the default value.
  const Case cases[] = {
      {"existing value", u"DriverVersion", ERROR_SUCCESS},
      {"same value again", u"DriverVersion", ERROR_FILE_NOT_FOUND},
      {"default value", nullptr, ERROR_SUCCESS},
      {"missing value", u"Nothing", ERROR_FILE_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RegDeleteValueW(key_, c.value), c.expected);
  }
  EXPECT_EQ(get(key_, u"").first, REG_NONE);
  // Deleting other values leaves this one in place.
  EXPECT_EQ(get(key_, u"LANGUAGE_ThermalWvx3364").first, REG_SZ);
}

// The A functions convert names and string data through the machine's ANSI code page and count the
// converted bytes.
TEST_F(ValuesTest, AnsiQueryConvertsStringsAndCountsConvertedBytes) {
  set(key_, u"Caf\u00e9", REG_SZ, wide_bytes(u"Caf\u00e9"));
  set(key_, u"List", REG_MULTI_SZ, wide_bytes(std::u16string(u"a\0bc\0", 5)));
  set(key_, u"Raw", REG_SZ, {'a', 0, 'b', 0, 'c', 0});
  struct Case {
    const char* name;
    const char* value;
    DWORD buffer;
    LONG expected;
    DWORD size_after;
    std::string data;
  };
  // The converted name and text are 4 bytes plus a terminator, which is 5. The multi-string a,
  // NUL, b, c, NUL plus its final terminator is 6. Raw reports 3, its converted characters only. A
  // missing value leaves size at 16.
  const Case cases[] = {
      {"size of the converted text", "Caf\xe9", kNoBuffer, ERROR_SUCCESS, 5, ""},
      {"converted text", "Caf\xe9", 16, ERROR_SUCCESS, 5, std::string("Caf\xe9\0", 5)},
      {"too small for the converted text", "Caf\xe9", 4, ERROR_MORE_DATA, 5, ""},
      {"multi-string", "List", 16, ERROR_SUCCESS, 6, std::string("a\0bc\0\0", 6)},
      {"unterminated string gets a terminator", "Raw", 16, ERROR_SUCCESS, 3, std::string("abc\0", 4)},
      {"dword unchanged", "DriverVersion", 16, ERROR_SUCCESS, 4, std::string("\x0a\0\0\0", 4)},
      {"missing value", "Nothing", 16, ERROR_FILE_NOT_FOUND, 16, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Zeroed, so bytes the call does not write read as zero.
    char buffer[16] = {};
    DWORD size = c.buffer == kNoBuffer ? 0 : c.buffer;
    EXPECT_EQ(RegQueryValueExA(key_, c.value, nullptr, nullptr,
                               c.buffer == kNoBuffer ? nullptr : reinterpret_cast<BYTE*>(buffer), &size),
              c.expected);
    EXPECT_EQ(size, c.size_after);
    if (!c.data.empty()) {
      EXPECT_EQ(std::string(buffer, c.data.size()), c.data);
    }
  }
}

TEST_F(ValuesTest, AnsiSetConvertsStringsToUtf16) {
  const char text[] = "Caf\xe9";
  // sizeof text counts the terminator, so 5 bytes are passed. The A name and data are converted to
  // the wide forms checked below.
  EXPECT_EQ(RegSetValueExA(key_, "Name\xe9", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), sizeof text),
            ERROR_SUCCESS);
  EXPECT_EQ(get(key_, u"Name\u00e9"), typed(REG_SZ, wide_bytes(u"Caf\u00e9")));
  // REG_BINARY bytes are stored unconverted.
  const BYTE binary[] = {0xe9, 0};
  EXPECT_EQ(RegSetValueExA(key_, "Bin", 0, REG_BINARY, binary, 2), ERROR_SUCCESS);
  EXPECT_EQ(get(key_, u"Bin"), typed(REG_BINARY, std::vector<BYTE>{0xe9, 0}));
  // The A delete finds the value by a name in another case.
  EXPECT_EQ(RegDeleteValueA(key_, "NAME\xe9"), ERROR_SUCCESS);
}

class ChineseValuesTest : public RegistryTest {
 protected:
  // A machine with language 0x0804, so the A functions convert through that machine's ANSI code
  // page.
  ChineseValuesTest() : RegistryTest(MachineSpec{.language = 0x0804}) {}
};

TEST_F(ChineseValuesTest, AnsiSizesCountDoubleByteCharacters) {
  HKEY key = create(HKEY_CURRENT_USER, u"Software\\Veltran\\Language");
  set(key, u"\u8bed\u8a00", REG_SZ, wide_bytes(u"\u4e2d\u6587"));
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExA(key, "\xd3\xef\xd1\xd4", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  // Two double-byte characters plus a one-byte terminator make 5, where the wide data is 6 bytes.
  EXPECT_EQ(size, 5u);
  char buffer[8] = {};
  EXPECT_EQ(RegQueryValueExA(key, "\xd3\xef\xd1\xd4", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_SUCCESS);
  EXPECT_STREQ(buffer, "\xd6\xd0\xce\xc4");
  DWORD max_name = 0, max_data = 0;
  EXPECT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &max_name, &max_data,
                             nullptr, nullptr),
            ERROR_SUCCESS);
  // QueryInfoKeyA reports sizes in converted bytes: a name of 4 bytes and data of 5, not the wide
  // name's 2 characters or the data's 6 bytes.
  EXPECT_EQ(max_name, 4u);
  EXPECT_EQ(max_data, 5u);
}

}  // namespace
}  // namespace vwin::testing
