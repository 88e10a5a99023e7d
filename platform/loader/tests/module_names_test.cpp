// GetModuleHandle, GetModuleFileName and GetProcAddress on the program and on loaded libraries.
#include <gtest/gtest.h>

#include <cstring>

#include "base/base.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "loader_fixture.h"
#include "winerror.h"

namespace vwin::testing {
namespace {

// Stored as the last error before each call, so a call that leaves the error alone can be told
// apart from one that sets it.
constexpr DWORD kSentinel = 0xDEADBEEF;
// Fill character for buffers; a slot that still holds it was never written.
constexpr WCHAR kUntouched = u'#';
int g_no_module;  // its address is no module handle

class ModuleNamesTest : public LoaderTest {};

TEST_F(ModuleNamesTest, TheProgramIsTheNullModule) {
  HMODULE program = GetModuleHandleW(nullptr);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(GetModuleHandleA(nullptr), program);
  WCHAR path[MAX_PATH];
  // 16 is the length of kProgram without its terminator, and the null handle stands for the
  // program itself.
  EXPECT_EQ(GetModuleFileNameW(nullptr, path, MAX_PATH), 16u);
  EXPECT_EQ(std::u16string(path), u"C:\\App\\setup.exe");
  EXPECT_EQ(GetModuleFileNameW(program, path, MAX_PATH), 16u);
  EXPECT_EQ(std::u16string(path), u"C:\\App\\setup.exe");
  EXPECT_TRUE(FreeLibrary(program));
  EXPECT_TRUE(DisableThreadLibraryCalls(program));
}

// One buffer size with the count and text GetModuleFileName must give for it; for example, size 5
// returns 5, holds the four characters "C:\A" plus a terminator, and sets
// ERROR_INSUFFICIENT_BUFFER.
struct TruncationCase {
  DWORD size;
  DWORD result;
  const char* text;  // what the buffer then holds before the untouched rest
  DWORD error;       // 0: last error left as it was
};

// "C:\App\setup.exe" has 16 characters.
const TruncationCase kTruncationCases[] = {
    {17, 16, "C:\\App\\setup.exe", 0},          {16, 16, "C:\\App\\setup.ex", ERROR_INSUFFICIENT_BUFFER},
    {5, 5, "C:\\A", ERROR_INSUFFICIENT_BUFFER}, {1, 1, "", ERROR_INSUFFICIENT_BUFFER},
    {0, 0, nullptr, ERROR_INSUFFICIENT_BUFFER},
};

TEST_F(ModuleNamesTest, FileNamesThatDoNotFitAreCutAndTerminated) {
  for (const auto& c : kTruncationCases) {
    SCOPED_TRACE(c.size);
    WCHAR wide[32];
    // Filling every slot lets the check on wide[c.size] prove that nothing is written past the
    // given size.
    std::fill(std::begin(wide), std::end(wide), kUntouched);
    SetLastError(kSentinel);
    EXPECT_EQ(GetModuleFileNameW(nullptr, wide, c.size), c.result);
    // An error of 0 in the case means the sentinel must survive, as for size 17, where the path
    // and its terminator fit.
    EXPECT_EQ(GetLastError(), c.error ? c.error : kSentinel);
    if (c.text) {
      EXPECT_EQ(std::u16string(wide), to_utf16(c.text));
    }
    // For size 0 this is index 0, so the check also proves that no terminator is written into an
    // empty buffer.
    EXPECT_EQ(wide[c.size], kUntouched);

    char ansi[32];
    std::memset(ansi, '#', sizeof ansi);
    SetLastError(kSentinel);
    EXPECT_EQ(GetModuleFileNameA(nullptr, ansi, c.size), c.result);
    EXPECT_EQ(GetLastError(), c.error ? c.error : kSentinel);
    if (c.text) {
      EXPECT_STREQ(ansi, c.text);
    }
    EXPECT_EQ(ansi[c.size], '#');
  }
}

TEST_F(ModuleNamesTest, LoadedLibrariesAreFoundByNameAndPath) {
  install(kPlainLibrary, u"C:\\App\\plain.dll");
  HMODULE plain = LoadLibraryW(u"C:\\App\\plain.dll");
  ASSERT_NE(plain, nullptr);
  struct Case {
    const char16_t* name;
    bool found;
  };
  // As the cases show, case is ignored and a name without an extension gains .dll. A bare trailing
  // dot means no extension, so "plain." misses, while a dot after an extension is dropped. A path
  // must name the loaded file's own folder, and the empty name matches nothing.
  const Case cases[] = {
      {u"plain.dll", true},
      {u"PLAIN", true},
      {u"C:\\APP\\PLAIN.DLL", true},
      {u"plain.", false},
      {u"other.dll", false},
      {u"C:\\Windows\\plain.dll", false},
      {u"", false},
      {u"C:\\App\\plain.dll.", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.name));
    SetLastError(kSentinel);
    EXPECT_EQ(GetModuleHandleW(c.name), c.found ? plain : nullptr);
    // Only misses are checked for ERROR_MOD_NOT_FOUND; hits may leave the error as it was.
    if (!c.found) {
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    }
  }
  EXPECT_TRUE(DisableThreadLibraryCalls(plain));
  EXPECT_TRUE(FreeLibrary(plain));
}

TEST_F(ModuleNamesTest, ExportsOfALibraryAreItsOwn) {
  install(kPlainLibrary, u"C:\\App\\plain.dll");
  install(kEntryLibrary, u"C:\\App\\entry.dll");
  HMODULE plain = LoadLibraryA("plain.dll");
  HMODULE entry = LoadLibraryA("entry.dll");
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(entry, nullptr);
  auto answer = function_cast<int (*)()>(GetProcAddress(plain, "loader_plain_answer"));
  ASSERT_NE(answer, nullptr);
  EXPECT_EQ(answer(), 42);
  EXPECT_NE(GetProcAddress(entry, "loader_entry_answer"), nullptr);
  struct Case {
    HMODULE module;
    const char* name;
    DWORD error;
  };
  // Lookup is confined to the given module: another library's export, a dependency's export and
  // the unexported entry point all fail. A name pointer of value 1 is an ordinal, and a handle
  // that is no module fails before any name is looked at.
  const Case cases[] = {
      {plain, "loader_entry_answer", ERROR_PROC_NOT_FOUND},  // another library's
      {plain, "malloc", ERROR_PROC_NOT_FOUND},               // a dependency's
      {entry, "DllMain", ERROR_PROC_NOT_FOUND},              // the entry point is not exported
      {plain, reinterpret_cast<const char*>(std::uintptr_t{1}), ERROR_INVALID_ORDINAL},
      {reinterpret_cast<HMODULE>(&g_no_module), "loader_plain_answer", ERROR_MOD_NOT_FOUND},
  };
  for (const auto& c : cases) {
    SetLastError(kSentinel);
    EXPECT_EQ(GetProcAddress(c.module, c.name), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  EXPECT_TRUE(FreeLibrary(plain));
  EXPECT_TRUE(FreeLibrary(entry));
}

TEST_F(ModuleNamesTest, HandlesThatAreNoModulesFail) {
  // A global of the test binary has a valid address but is no module handle, so each call below
  // must fail with ERROR_MOD_NOT_FOUND.
  HMODULE bogus = reinterpret_cast<HMODULE>(&g_no_module);
  // Only the first element is set to the fill value; the checks at the end show that the failing
  // calls wrote nothing there.
  WCHAR wide[8] = {kUntouched};
  char ansi[8] = {'#'};
  SetLastError(kSentinel);
  EXPECT_EQ(GetModuleFileNameW(bogus, wide, 8), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  SetLastError(kSentinel);
  EXPECT_EQ(GetModuleFileNameA(bogus, ansi, 8), 0u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  SetLastError(kSentinel);
  EXPECT_FALSE(DisableThreadLibraryCalls(bogus));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(wide[0], kUntouched);
  EXPECT_EQ(ansi[0], '#');
}

class ChineseModuleNamesTest : public LoaderTest {
 protected:
  // The machine's language 0x0804 selects the ANSI code page that the A functions convert into.
  ChineseModuleNamesTest() : LoaderTest({.language = 0x0804}) {}
};

TEST_F(ChineseModuleNamesTest, AnsiNamesUseTheCodePageAndCountBytes) {
  run_as(u"C:\\打印\\setup.exe");
  char ansi[MAX_PATH];
  // 17 bytes for 15 characters, because each of the two folder characters takes two bytes in that
  // code page.
  EXPECT_EQ(GetModuleFileNameA(nullptr, ansi, MAX_PATH), 17u);
  EXPECT_STREQ(ansi, "C:\\\xB4\xF2\xD3\xA1\\setup.exe");  // GBK
  // Six bytes of room hold "C:\" and the first character; half of the second is not written.
  std::memset(ansi, '#', sizeof ansi);
  SetLastError(kSentinel);
  // The return equals the buffer size, as in the wide truncation table, although only five text
  // bytes and a terminator are written.
  EXPECT_EQ(GetModuleFileNameA(nullptr, ansi, 7), 7u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_STREQ(ansi, "C:\\\xB4\xF2");
}

}  // namespace
}  // namespace vwin::testing
