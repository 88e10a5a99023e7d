// File-system redirection: a 32-bit process on a 64-bit machine sees SysWOW64 when it names System32,
// except in the folders the platform exempts, unless it turned redirection off for its thread.
#include "files_fixture.h"

namespace vwin::files::testing {
namespace {

// The process starts 32-bit. The destructor turns redirection back on after tests that switch it
// off.
class Wow64Test : public FilesTest {
 protected:
  Wow64Test() : FilesTest({.bitness = Bitness::b32}) {}
  ~Wow64Test() override { set_fs_redirection_enabled(true); }
  // The host folder holding the machine's Windows tree, used to see where a file really landed.
  std::filesystem::path windows_on_disk() const { return machine_.root() / "drive_c" / "Windows"; }
};

struct RedirectionCase {
  const char* name;
  Bitness bitness;
  bool redirection;
  const WCHAR* path;
  const char* lands_in;  // below drive_c\Windows on the disk
};

TEST_F(Wow64Test, WhereANewFileLands) {
  // For a 32-bit process, System32 paths land in SysWOW64 in any case. Redirection off and the
  // exempt spool and drivers\etc folders are the exceptions. Naming SysWOW64 goes there directly,
  // and a 64-bit process is not redirected.
  const RedirectionCase cases[] = {
      {"32-bit", Bitness::b32, true, u"C:\\Windows\\System32\\t.dll", "SysWOW64/t.dll"},
      {"32-bit, other case", Bitness::b32, true, u"c:\\windows\\system32\\t2.dll", "SysWOW64/t2.dll"},
      {"32-bit, redirection off", Bitness::b32, false, u"C:\\Windows\\System32\\t.dll", "System32/t.dll"},
      {"32-bit, spool is exempt", Bitness::b32, true, u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\t.dll",
       "System32/spool/drivers/x64/3/t.dll"},
      {"32-bit, drivers\\etc is exempt", Bitness::b32, true, u"C:\\Windows\\System32\\drivers\\etc\\t.txt",
       "System32/drivers/etc/t.txt"},
      {"32-bit, SysWOW64 named", Bitness::b32, true, u"C:\\Windows\\SysWOW64\\w.dll", "SysWOW64/w.dll"},
      {"64-bit", Bitness::b64, true, u"C:\\Windows\\System32\\n.dll", "System32/n.dll"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each row sets its own bitness and redirection, so no row depends on the one before.
    machine_.reattach(c.bitness);
    set_fs_redirection_enabled(c.redirection);
    ScopedHandle created(open(c.path, GENERIC_WRITE, 0, CREATE_ALWAYS));
    ASSERT_TRUE(created.valid());
    EXPECT_TRUE(std::filesystem::exists(windows_on_disk() / c.lands_in));
    // The handle was opened without sharing, so it is closed before DeleteFileW. The delete must
    // reach the same place the file landed.
    created.reset();
    EXPECT_TRUE(DeleteFileW(c.path));
    EXPECT_FALSE(std::filesystem::exists(windows_on_disk() / c.lands_in));
  }
}

TEST_F(Wow64Test, EveryCallSeesTheSameViewAsCreateFile) {
  // One file is written on the host in each folder, so the file a call sees shows which folder it
  // read.
  std::ofstream(windows_on_disk() / "System32" / "native.dll") << "64";
  std::ofstream(windows_on_disk() / "SysWOW64" / "wow.dll") << "32";
  const WCHAR* native = u"C:\\Windows\\System32\\native.dll";

  SetLastError(kSentinel);
  // With redirection on, the file that exists only in the real System32 is out of view, and a
  // search there lists SysWOW64's file.
  EXPECT_EQ(GetFileAttributesW(native), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
  WIN32_FIND_DATAW data{};
  HANDLE find = FindFirstFileW(u"C:\\Windows\\System32\\*.dll", &data);
  ASSERT_NE(find, INVALID_HANDLE_VALUE);
  EXPECT_EQ(to_utf8(data.cFileName), "wow.dll");
  FindClose(find);

  set_fs_redirection_enabled(false);
  // With redirection off, System32 is the real folder, where the host-written file reports
  // FILE_ATTRIBUTE_ARCHIVE. A copy lands there, and a search no longer finds the SysWOW64 file.
  EXPECT_EQ(GetFileAttributesW(native), static_cast<DWORD>(FILE_ATTRIBUTE_ARCHIVE));
  EXPECT_TRUE(CopyFileW(u"C:\\Windows\\SysWOW64\\wow.dll", u"C:\\Windows\\System32\\copied.dll", TRUE));
  EXPECT_TRUE(std::filesystem::exists(windows_on_disk() / "System32" / "copied.dll"));
  find = FindFirstFileW(u"C:\\Windows\\System32\\w*.dll", &data);
  EXPECT_EQ(find, INVALID_HANDLE_VALUE);

  set_fs_redirection_enabled(true);
  // With redirection on again, the native file is out of view, so copying it fails. A rename
  // inside System32 then happens within SysWOW64.
  EXPECT_TRUE(CopyFileW(native, u"C:\\Windows\\System32\\x.dll", TRUE) == FALSE);
  EXPECT_TRUE(MoveFileW(u"C:\\Windows\\System32\\wow.dll", u"C:\\Windows\\System32\\wow2.dll"));
  EXPECT_TRUE(std::filesystem::exists(windows_on_disk() / "SysWOW64" / "wow2.dll"));
}

}  // namespace
}  // namespace vwin::files::testing
