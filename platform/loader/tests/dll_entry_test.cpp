// The entry points of libraries (dllentry.h): DLL_PROCESS_ATTACH after the load with the module
// handle, DLL_PROCESS_DETACH before the unload, a refusing DllMain failing the load.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "errhandlingapi.h"
#include "libloaderapi.h"
#include "loader_fixture.h"
#include "winerror.h"

namespace vwin::testing {
namespace {

constexpr DWORD kSentinel = 0xDEADBEEF;

class DllEntryTest : public LoaderTest {};

TEST_F(DllEntryTest, AttachAfterLoadAndDetachBeforeUnload) {
  install(kEntryLibrary, u"C:\\App\\entry.dll");
  // This is the library's file on the host. dlopen with RTLD_NOLOAD asks whether the dynamic
  // loader still has it mapped.
  const auto host = machine_.host(u"C:\\App\\entry.dll");
  HMODULE module = LoadLibraryW(u"entry.dll");
  ASSERT_NE(module, nullptr);
  const EntryCall attach{"entry", module, DLL_PROCESS_ATTACH, false, u"C:\\App\\entry.dll"};
  // The load makes one attach call, with the loaded module as its instance and a false reserved
  // flag.
  EXPECT_EQ(entry_calls(), std::vector<EntryCall>{attach});

  // Further references call nothing.
  EXPECT_EQ(LoadLibraryW(u"C:\\App\\ENTRY.DLL"), module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(entry_calls().size(), 1u);

  // The second FreeLibrary drops the count to zero. Detach runs, then the library is unmapped.
  EXPECT_TRUE(FreeLibrary(module));
  const EntryCall detach{"entry", module, DLL_PROCESS_DETACH, false, u"C:\\App\\entry.dll"};
  EXPECT_EQ(entry_calls(), (std::vector<EntryCall>{attach, detach}));
  EXPECT_EQ(dlopen(host.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);

  // Loaded again, the library registers its entry point again.
  module = LoadLibraryW(u"entry.dll");
  ASSERT_NE(module, nullptr);
  // The record keeps growing across loads: attach, detach, and now a second attach make 3.
  EXPECT_EQ(entry_calls().size(), 3u);
  EXPECT_EQ(entry_calls().back().reason, static_cast<DWORD>(DLL_PROCESS_ATTACH));
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(DllEntryTest, ARefusedAttachFailsTheLoadAndUnloads) {
  install(kRefusingLibrary, u"C:\\App\\refuses.dll");
  const auto host = machine_.host(u"C:\\App\\refuses.dll");
  SetLastError(kSentinel);
  EXPECT_EQ(LoadLibraryW(u"refuses.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
  // A refused attach is followed by a detach with the same instance. After that the module is
  // neither registered nor mapped.
  ASSERT_EQ(entry_calls().size(), 2u);
  EXPECT_EQ(entry_calls()[0].reason, static_cast<DWORD>(DLL_PROCESS_ATTACH));
  EXPECT_EQ(entry_calls()[1].reason, static_cast<DWORD>(DLL_PROCESS_DETACH));
  EXPECT_EQ(entry_calls()[0].instance, entry_calls()[1].instance);
  EXPECT_FALSE(entry_calls()[1].reserved);
  SetLastError(kSentinel);
  EXPECT_EQ(GetModuleHandleW(u"refuses.dll"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  EXPECT_EQ(dlopen(host.c_str(), RTLD_LAZY | RTLD_NOLOAD), nullptr);
}

TEST_F(DllEntryTest, LibrariesStillLoadedAtExitSeeTheProcessDetach) {
  install(kEntryLibrary, u"C:\\App\\entry.dll");
  // EXPECT_EXIT runs the block in a child process. The child's output must contain the quoted
  // text, so the still-referenced library must see its detach while std::exit runs.
  EXPECT_EXIT(
      {
        if (LoadLibraryW(u"entry.dll")) std::exit(0);
        std::exit(1);
      },
      ::testing::ExitedWithCode(0), "entry: process detach at exit");
}

}  // namespace
}  // namespace vwin::testing
