// FormatMessage: the system texts the programs show, buffers, inserts and failures.
#include <gtest/gtest.h>

#include <cstdarg>
#include <string>

#include "errhandlingapi.h"
#include "system_test_support.h"
#include "winbase.h"
#include "winerror.h"

namespace vwin::testing {
namespace {

class FormatMessageTest : public ::testing::Test {
 protected:
  // Each test gets a fresh default machine.
  TempMachine machine_;
};

struct TextCase {
  DWORD code;
  const char* text;
};

// System texts keep their trailing CRLF. 0x80070005 must yield the same text as code 5.
const TextCase kTextCases[] = {
    {0, "The operation completed successfully.\r\n"},
    {2, "The system cannot find the file specified.\r\n"},
    {3, "The system cannot find the path specified.\r\n"},
    {5, "Access is denied.\r\n"},
    {32, "The process cannot access the file because it is being used by another process.\r\n"},
    {87, "The parameter is incorrect.\r\n"},
    {122, "The data area passed to a system call is too small.\r\n"},
    {183, "Cannot create a file when that file already exists.\r\n"},
    {1056, "An instance of the service is already running.\r\n"},
    {1058,
     "The service cannot be started, either because it is disabled or because it has no enabled devices "
     "associated with it.\r\n"},
    {1060, "The specified service does not exist as an installed service.\r\n"},
    {1062, "The service has not been started.\r\n"},
    {1314, "A required privilege is not held by the client.\r\n"},
    {1722, "The RPC server is unavailable.\r\n"},
    {1796, "The specified port is unknown.\r\n"},
    {1797, "The printer driver is unknown.\r\n"},
    {1798, "The print processor is unknown.\r\n"},
    {1801, "The printer name is invalid.\r\n"},
    {1802, "The printer already exists.\r\n"},
    {3001, "The specified printer driver is currently in use.\r\n"},
    {3003, "The StartDocPrinter call was not issued.\r\n"},
    {3005, "The specified print processor has already been installed.\r\n"},
    {3006, "The specified print monitor has already been installed.\r\n"},
    {3008, "The specified print monitor is currently in use.\r\n"},
    {0x80070005, "Access is denied.\r\n"},
};

class SystemTextTest : public FormatMessageTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(SystemTextTest, Ansi) {
  const auto& c = GetParam();
  char buffer[512];
  SetLastError(kSentinel);
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code, 0,
                                      buffer, sizeof buffer, nullptr);
  // The returned length excludes the terminator.
  EXPECT_EQ(length, std::string(c.text).size());
  EXPECT_STREQ(buffer, c.text);
  // Success must not touch the last error.
  EXPECT_EQ(GetLastError(), kSentinel);
}

TEST_P(SystemTextTest, WideAllocated) {
  const auto& c = GetParam();
  LPWSTR allocated = nullptr;
  // With ALLOCATE_BUFFER, lpBuffer receives a pointer, so the address of allocated is passed in
  // its place and size 0 is the minimum. The text is freed with LocalFree, which returns null on
  // success.
  const DWORD length =
      FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS,
                     nullptr, c.code, MAKELANGID(0x09, 0x01), reinterpret_cast<LPWSTR>(&allocated), 0, nullptr);
  ASSERT_NE(allocated, nullptr);
  const std::string text = c.text;
  EXPECT_EQ(length, text.size());
  EXPECT_EQ(std::u16string(allocated), std::u16string(text.begin(), text.end()));
  EXPECT_EQ(LocalFree(allocated), nullptr);
}

// Test names use the code in decimal, so 0x80070005 becomes code_2147942405.
INSTANTIATE_TEST_SUITE_P(Codes, SystemTextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& param_info) { return "code_" + std::to_string(param_info.param.code); });

// One failing call: its flags, message code, language, buffer size in characters, and the last
// error it must set.
struct FailureCase {
  const char* name;
  DWORD flags;
  DWORD code;
  DWORD language;
  DWORD size;
  DWORD error;
};

// "Access is denied.\r\n" is 19 characters, so size 19 leaves no room for the terminator.
// no_source sets none of the FROM_ flags. module_without_messages passes a null module with
// FROM_HMODULE.
const FailureCase kFailureCases[] = {
    {"unknown_code", FORMAT_MESSAGE_FROM_SYSTEM, 9999, 0, 512, ERROR_MR_MID_NOT_FOUND},
    {"buffer_without_room_for_terminator", FORMAT_MESSAGE_FROM_SYSTEM, 5, 0, 19, ERROR_INSUFFICIENT_BUFFER},
    {"language_not_installed", FORMAT_MESSAGE_FROM_SYSTEM, 5, 0x0804, 512, ERROR_RESOURCE_LANG_NOT_FOUND},
    {"module_without_messages", FORMAT_MESSAGE_FROM_HMODULE, 5, 0, 512, ERROR_RESOURCE_TYPE_NOT_FOUND},
    {"no_source", 0, 5, 0, 512, ERROR_INVALID_PARAMETER},
};

class FormatFailureTest : public FormatMessageTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(FormatFailureTest, ReturnsZero) {
  const auto& c = GetParam();
  // The buffer is prefilled, but only the return value and the error are checked.
  char buffer[512] = "untouched";
  SetLastError(kSentinel);
  EXPECT_EQ(
      FormatMessageA(c.flags | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, c.code, c.language, buffer, c.size, nullptr),
      0u);
  EXPECT_EQ(GetLastError(), c.error);
}

INSTANTIATE_TEST_SUITE_P(Failures, FormatFailureTest, ::testing::ValuesIn(kFailureCases), CaseName());

TEST_F(FormatMessageTest, ExactFitWithTerminator) {
  char buffer[20];
  // Text 5 contains no inserts, so IGNORE_INSERTS is not needed. Size 20 holds 19 characters plus
  // the terminator.
  EXPECT_EQ(FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, 5, 0, buffer, 20, nullptr), 19u);
  EXPECT_STREQ(buffer, "Access is denied.\r\n");
}

TEST_F(FormatMessageTest, IgnoredInsertsStayInTheText) {
  char buffer[256];
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_MR_MID_NOT_FOUND, 0, buffer,
                 sizeof buffer, nullptr);
  // With IGNORE_INSERTS, %1 and %2 are copied as literal text.
  EXPECT_STREQ(buffer, "The system cannot find message text for message number 0x%1 in the message file for %2.\r\n");
}

TEST_F(FormatMessageTest, MaxWidthJoinsTheTextsLines) {
  char buffer[64];
  FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_MAX_WIDTH_MASK, nullptr, 5, 0, buffer, sizeof buffer,
                 nullptr);
  // The width mask turns the text's line break into a single space.
  EXPECT_STREQ(buffer, "Access is denied. ");
}

// Inserts from an argument array and from a va_list, with formats and escapes.
struct InsertCase {
  const char* name;
  const char* source;
  const char* expected;
};

// %1 is "COM2:", %2 is 7 and %3 is 0xBEEF. An insert without !fmt! is a string; !u!, !d! and
// !08lX! are printf formats. %n becomes CRLF, %t a tab, and %%, %. and %! the character itself. %0
// ends the output.
const InsertCase kInsertCases[] = {
    {"string_default", "Port %1 is busy.", "Port COM2: is busy."},
    {"reordered", "%2!u! before %1", "7 before COM2:"},
    {"number_format", "%2!d! jobs, code %3!08lX!", "7 jobs, code 0000BEEF"},
    {"escapes", "a%nb%tc%%d%.%!", "a\r\nb\tc%d.!"},
    {"stop_at_zero", "kept%0dropped", "kept"},
};

// Variadic, so FormatMessage reads the inserts from a real va_list. The buffer starts empty, so a
// failed call yields "".
std::string format_with_va_list(const char* source, ...) {
  char buffer[256] = "";
  va_list arguments;
  va_start(arguments, source);
  FormatMessageA(FORMAT_MESSAGE_FROM_STRING, source, 0, 0, buffer, sizeof buffer, &arguments);
  va_end(arguments);
  return buffer;
}

class InsertTest : public FormatMessageTest, public ::testing::WithParamInterface<InsertCase> {};

TEST_P(InsertTest, ArgumentArray) {
  const auto& c = GetParam();
  const DWORD_PTR arguments[] = {reinterpret_cast<DWORD_PTR>("COM2:"), 7, 0xBEEF};
  char buffer[256] = "";
  const DWORD length =
      FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ARGUMENT_ARRAY, c.source, 0, 0, buffer, sizeof buffer,
                     reinterpret_cast<va_list*>(const_cast<DWORD_PTR*>(arguments)));
  EXPECT_STREQ(buffer, c.expected);
  EXPECT_EQ(length, std::string(c.expected).size());
}

TEST_P(InsertTest, VaList) {
  const auto& c = GetParam();
  // Both forms must produce the same text from the same three values.
  EXPECT_EQ(format_with_va_list(c.source, "COM2:", 7, 0xBEEF), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Inserts, InsertTest, ::testing::ValuesIn(kInsertCases), CaseName());

TEST_F(FormatMessageTest, LocalAllocFlags) {
  // LPTR must return zero-filled memory.
  auto* zeroed = static_cast<BYTE*>(LocalAlloc(LPTR, 16));
  ASSERT_NE(zeroed, nullptr);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(zeroed[i], 0);
  EXPECT_EQ(LocalFree(zeroed), nullptr);
  SetLastError(kSentinel);
  // LMEM_MOVEABLE is refused here with ERROR_INVALID_PARAMETER.
  EXPECT_EQ(LocalAlloc(LMEM_MOVEABLE, 16), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
}  // namespace vwin::testing
