// LoadLibrary and FreeLibrary on libraries of the machine: the search order for bare names, names
// without case and without extension, reference counts, and the errors of the platform.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "base/base.h"
#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "loader_fixture.h"
#include "machine/machine.h"
#include "winerror.h"

namespace vwin::testing {
namespace {

constexpr DWORD kSentinel = 0xDEADBEEF;

// GetModuleFileNameW returns the length without the terminator, which is exactly the string's
// length.
std::u16string module_file_name(HMODULE module) {
  WCHAR path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
  return std::u16string(path, length);
}

class LoadLibraryTest : public LoaderTest {};

struct SearchCase {
  const char* name;
  std::vector<std::u16string> copies;  // folders holding plain.dll
  std::u16string expected;             // the module's file name, or empty for "not found"
};

TEST_F(LoadLibraryTest, BareNamesFollowTheSearchOrder) {
  // Each case drops the first folder of the one before. Which copy loads then shows the order:
  // program folder, System32, Windows folder, current folder.
  const std::vector<SearchCase> cases = {
      {"program folder first",
       {u"C:\\App", u"C:\\Windows\\System32", u"C:\\Windows", u"C:\\Work"},
       u"C:\\App\\plain.dll"},
      {"then the system folder",
       {u"C:\\Windows\\System32", u"C:\\Windows", u"C:\\Work"},
       u"C:\\Windows\\System32\\plain.dll"},
      {"then the Windows folder", {u"C:\\Windows", u"C:\\Work"}, u"C:\\Windows\\plain.dll"},
      {"then the current folder", {u"C:\\Work"}, u"C:\\Work\\plain.dll"},
      {"no other folder", {u"C:\\Other"}, u""},
  };
  make_folder(u"C:\\Work");
  // The current folder is a search location, so it must exist and be current before the first case
  // runs.
  ASSERT_TRUE(set_current_directory(u"C:\\Work"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& folder : c.copies) install(kPlainLibrary, folder + u"\\plain.dll");
    SetLastError(kSentinel);
    HMODULE module = LoadLibraryW(u"plain.dll");
    if (c.expected.empty()) {
      EXPECT_EQ(module, nullptr);
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
    } else {
      ASSERT_NE(module, nullptr);
      EXPECT_EQ(module_file_name(module), c.expected);
      // Freeing to a zero count unloads the library. Otherwise the next case would get the module
      // already loaded instead of searching again.
      EXPECT_TRUE(FreeLibrary(module));
    }
    // Removes this case's copies so the next case sees only its own folders.
    for (const auto& folder : c.copies) std::filesystem::remove(machine_.host(folder + u"\\plain.dll"));
  }
}

TEST_F(LoadLibraryTest, NamesMatchWithoutCaseAndTakeTheDefaultExtension) {
  install(kPlainLibrary, u"C:\\App\\Plain.dll");
  install(kPlainLibrary, u"C:\\App\\noext");
  struct Case {
    const char16_t* name;
    const char16_t* file_name;
  };
  // The name keeps the caller's spelling, except that a lowercase drive letter is raised and
  // forward slashes become backslashes. A missing extension gets ".dll". A trailing dot means no
  // extension. "..\\App\\plain.dll" resolves to C:\App\plain.dll.
  const Case cases[] = {
      {u"PLAIN.DLL", u"C:\\App\\PLAIN.DLL"},          {u"plain", u"C:\\App\\plain.dll"},
      {u"c:\\app\\PLAIN", u"C:\\app\\PLAIN.dll"},     {u"C:/App/plain.dll", u"C:\\App\\plain.dll"},
      {u"..\\App\\plain.dll", u"C:\\App\\plain.dll"}, {u"noext.", u"C:\\App\\noext"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.name));
    HMODULE module = LoadLibraryW(c.name);
    ASSERT_NE(module, nullptr);
    // The first load names the module; the file name keeps the caller's spelling.
    EXPECT_EQ(module_file_name(module), c.file_name);
    EXPECT_TRUE(FreeLibrary(module));
  }
}

TEST_F(LoadLibraryTest, LoadingAgainCountsReferences) {
  install(kPlainLibrary, u"C:\\App\\plain.dll");
  const auto host = machine_.host(u"C:\\App\\plain.dll");
  // The three loads below share one module and bring its count to 3.
  HMODULE first = LoadLibraryW(u"C:\\App\\plain.dll");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(LoadLibraryW(u"plain"), first);              // by the module name already loaded
  EXPECT_EQ(LoadLibraryA("c:\\APP\\plain.DLL"), first);  // another spelling of the same file
  EXPECT_TRUE(FreeLibrary(first));
  // Two frees leave one reference, so the module stays both registered and mapped.
  EXPECT_TRUE(FreeLibrary(first));
  EXPECT_EQ(GetModuleHandleW(u"plain.dll"), first);
  void* still_mapped = dlopen(host.c_str(), RTLD_LAZY | RTLD_NOLOAD);
  ASSERT_NE(still_mapped, nullptr);
  // dlclose balances the reference that the successful dlopen took.
  dlclose(still_mapped);

  EXPECT_TRUE(FreeLibrary(first));
  SetLastError(kSentinel);
  EXPECT_EQ(GetModuleHandleW(u"plain.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(dlopen(host.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);  // unloaded at zero

  SetLastError(kSentinel);
  // Once unloaded, the handle is unknown to FreeLibrary as well.
  EXPECT_FALSE(FreeLibrary(first));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}

TEST_F(LoadLibraryTest, FailuresGiveThePlatformsErrors) {
  write_file(u"C:\\App\\notes.dll", {'h', 'e', 'l', 'l', 'o'});
  write_file(u"C:\\App\\empty.dll", {});
  write_image(u"C:\\App\\windows.dll", sample_image(pewrite::ImageKind::dll));
  install(kUnresolvedLibrary, u"C:\\App\\unresolved.dll");
  install(kPlainLibrary, u"C:\\App\\plain.dll");
  install(kNeedsPlainLibrary, u"C:\\App\\needsplain.dll");
  make_folder(u"C:\\App\\folder.dll");
  struct Case {
    const char16_t* name;
    DWORD flags;
    DWORD error;
  };
  // Missing files, missing folders, an unknown drive, a folder, and an empty name all give
  // ERROR_MOD_NOT_FOUND. Files that are not a loadable library for this platform give
  // ERROR_BAD_EXE_FORMAT. An undefined symbol gives ERROR_PROC_NOT_FOUND. A missing dependency
  // counts as not found. LOAD_LIBRARY_AS_DATAFILE is refused as a parameter error.
  const Case cases[] = {
      {u"missing.dll", 0, ERROR_MOD_NOT_FOUND},
      {u"C:\\App\\missing.dll", 0, ERROR_MOD_NOT_FOUND},
      {u"C:\\Nowhere\\plain.dll", 0, ERROR_MOD_NOT_FOUND},
      {u"D:\\plain.dll", 0, ERROR_MOD_NOT_FOUND},
      {u"folder.dll", 0, ERROR_MOD_NOT_FOUND},
      {u"", 0, ERROR_MOD_NOT_FOUND},
      {u"notes.dll", 0, ERROR_BAD_EXE_FORMAT},
      {u"empty.dll", 0, ERROR_BAD_EXE_FORMAT},
      {u"windows.dll", 0, ERROR_BAD_EXE_FORMAT},  // a PE image cannot run here
      {u"unresolved.dll", 0, ERROR_PROC_NOT_FOUND},
      {u"needsplain.dll", 0, ERROR_MOD_NOT_FOUND},  // its dependency is not found
      {u"plain.dll", LOAD_LIBRARY_AS_DATAFILE, ERROR_INVALID_PARAMETER},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(to_utf8(c.name));
    SetLastError(kSentinel);
    EXPECT_EQ(LoadLibraryExW(c.name, nullptr, c.flags), nullptr);
    EXPECT_EQ(GetLastError(), c.error);
  }
  SetLastError(kSentinel);
  EXPECT_EQ(LoadLibraryA(nullptr), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

// A library cut short (a copy interrupted, a damaged download) is refused before the dynamic loader maps
// it; mapped, its missing pages would kill the process with SIGBUS at the first touch.
TEST_F(LoadLibraryTest, ALibraryThatIsNotWholeIsRefused) {
  std::ifstream in(kPlainLibrary, std::ios::binary);
  const std::vector<std::uint8_t> whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file must be larger than one 4096-byte page, so the cut copies end at different points
  // inside the file.
  ASSERT_GT(whole.size(), 4096u);
  struct Case {
    const char* name;
    std::size_t size;
  };
  const Case cases[] = {
      {"the ELF header only", 64},
      {"a quarter", whole.size() / 4},
      {"half", whole.size() / 2},
      {"all but the last byte", whole.size() - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case overwrites cut.dll with a shorter prefix of the real library.
    write_file(u"C:\\App\\cut.dll", std::vector<std::uint8_t>(whole.begin(), whole.begin() + c.size));
    SetLastError(kSentinel);
    EXPECT_EQ(LoadLibraryW(u"C:\\App\\cut.dll"), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_BAD_EXE_FORMAT));
  }
  // The whole copy loads from another path, which shows that only the truncation made the cut
  // copies fail.
  write_file(u"C:\\App\\whole.dll", whole);
  HMODULE module = LoadLibraryW(u"C:\\App\\whole.dll");
  EXPECT_NE(module, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(LoadLibraryTest, ExFormWithAlteredSearchPathLoadsLikeThePlainForm) {
  install(kPlainLibrary, u"C:\\Lib\\plain.dll");
  HMODULE module = LoadLibraryExA("C:\\Lib\\plain.dll", nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  ASSERT_NE(module, nullptr);
  // A second load of the same path returns the same module with a second reference, so it takes
  // two frees.
  EXPECT_EQ(LoadLibraryA("C:\\Lib\\plain.dll"), module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_TRUE(FreeLibrary(module));
}

class Wow64LoadLibraryTest : public LoaderTest {
 protected:
  // The process is 32-bit, so on this machine it runs under WOW64.
  Wow64LoadLibraryTest() : LoaderTest({.bitness = Bitness::b32}) {}
};

TEST_F(Wow64LoadLibraryTest, TheSystemFolderOfA32BitProcessIsSysWow64) {
  // As a 64-bit process the installs are not redirected, so native.dll really lands in System32.
  run_as(kProgram, Bitness::b64);  // place the files without redirection
  install(kPlainLibrary, u"C:\\Windows\\System32\\native.dll");
  install(kPlainLibrary, u"C:\\Windows\\SysWOW64\\plain.dll");
  run_as(kProgram, Bitness::b32);

  HMODULE module = LoadLibraryW(u"plain.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(module_file_name(module), u"C:\\Windows\\SysWOW64\\plain.dll");
  EXPECT_TRUE(FreeLibrary(module));
  // System32 given in full is redirected to SysWOW64, unless the thread turned redirection off.
  module = LoadLibraryW(u"C:\\Windows\\System32\\plain.dll");
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
  SetLastError(kSentinel);
  // native.dll exists only in the real System32. The bare-name search looks in the redirected
  // folder, SysWOW64, and misses it.
  EXPECT_EQ(LoadLibraryW(u"native.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  set_fs_redirection_enabled(false);
  module = LoadLibraryW(u"C:\\Windows\\System32\\native.dll");
  // Redirection is turned back on right after the load, so it is on again for whatever runs next.
  set_fs_redirection_enabled(true);
  ASSERT_NE(module, nullptr);
  EXPECT_TRUE(FreeLibrary(module));
}

}  // namespace
}  // namespace vwin::testing
