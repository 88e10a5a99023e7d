// A standard user's rights over the file system, as the platform's default permissions give them: the
// Windows folder (its Temp folder aside) and the program folders can be read but not changed; the user's
// profile, the Windows Temp folder and folders elsewhere on the drive can.
#include <functional>

#include "files_fixture.h"
#include "machine/machine.h"

namespace vwin::files::testing {
namespace {

class UserRightsTest : public FilesTest {
 protected:
  // put_file writes the host disk directly, so these files are placed before the machine turns
  // into a standard user.
  void SetUp() override {
    put_file(u"C:\\Windows\\System32\\kernel32.dll", "MZ");
    put_file(u"C:\\Program Files\\Maker\\tool.exe", "MZ");
    put_file(u"C:\\work\\driver.dll", "MZ");
    MachineConfig config = machine().config();
    config.administrator = false;
    // The machine's config file is rewritten whole with administrator false, then reattach reloads
    // the machine as a 64-bit process.
    std::ofstream(machine_.root() / "machine.ini", std::ios::trunc) << format_machine_ini(config);
    machine_.reattach(Bitness::b64);
  }
};

// A row holds a call, its expected result, and the last error it must leave.
struct RightsCase {
  const char* name;
  std::function<BOOL()> call;
  BOOL result;
  DWORD last_error;
};

// Returns whether CreateFileW gave a valid handle, which is closed on return. Sharing every mode
// keeps sharing out of the result.
BOOL Opens(const WCHAR* path, DWORD access, DWORD disposition) {
  ScopedHandle handle(CreateFileW(path, access, kShareAll, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
  return handle.valid();
}

TEST_F(UserRightsTest, TheSystemsFoldersAreReadOnlyForAStandardUser) {
  // Denied rows cover writes in System32 (also named in other case), the print driver folder below
  // it, SysWOW64, and both Program Files folders. Allowed rows cover reading system files and
  // copying them out, the Windows Temp folder, the user's profile, and new folders at the drive
  // root. The last row shows the rule matches the whole name "Windows", not a prefix of it.
  const RightsCase cases[] = {
      {"read a system file", [] { return Opens(u"C:\\Windows\\System32\\kernel32.dll", GENERIC_READ, OPEN_EXISTING); },
       TRUE, ERROR_SUCCESS},
      {"write a system file",
       [] { return Opens(u"C:\\Windows\\System32\\kernel32.dll", GENERIC_WRITE, OPEN_EXISTING); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"create a file in System32", [] { return Opens(u"C:\\WINDOWS\\system32\\new.dll", GENERIC_READ, CREATE_NEW); },
       FALSE, ERROR_ACCESS_DENIED},
      {"copy into System32",
       [] { return CopyFileW(u"C:\\work\\driver.dll", u"C:\\Windows\\System32\\driver.dll", FALSE); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"copy into the driver folder",
       [] {
         // The driver folder lies below System32 and is denied like it.
         return CopyFileW(u"C:\\work\\driver.dll", u"C:\\Windows\\System32\\spool\\drivers\\x64\\3\\driver.dll", FALSE);
       },
       FALSE, ERROR_ACCESS_DENIED},
      {"copy into SysWOW64", [] { return CopyFileW(u"C:\\work\\driver.dll", u"C:\\Windows\\SysWOW64\\d.dll", FALSE); },
       FALSE, ERROR_ACCESS_DENIED},
      {"delete a system file", [] { return DeleteFileW(u"C:\\Windows\\System32\\kernel32.dll"); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"move a system file out",
       [] { return MoveFileW(u"C:\\Windows\\System32\\kernel32.dll", u"C:\\work\\kernel32.dll"); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"make a folder in Program Files", [] { return CreateDirectoryW(u"C:\\Program Files\\New", nullptr); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"make a folder in Program Files (x86)",
       [] { return CreateDirectoryW(u"C:\\Program Files (x86)\\New", nullptr); }, FALSE, ERROR_ACCESS_DENIED},
      {"mark a program read-only",
       [] { return SetFileAttributesW(u"C:\\Program Files\\Maker\\tool.exe", FILE_ATTRIBUTE_READONLY); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"copy out of System32",
       [] { return CopyFileW(u"C:\\Windows\\System32\\kernel32.dll", u"C:\\work\\copy.dll", FALSE); }, TRUE,
       ERROR_SUCCESS},
      {"write the Windows Temp folder", [] { return Opens(u"C:\\Windows\\Temp\\job.tmp", GENERIC_WRITE, CREATE_NEW); },
       TRUE, ERROR_SUCCESS},
      {"write the user's application data",
       [] { return Opens(u"C:\\Users\\Administrator\\AppData\\Roaming\\settings.ini", GENERIC_WRITE, CREATE_ALWAYS); },
       TRUE, ERROR_SUCCESS},
      {"make a folder at the drive's root", [] { return CreateDirectoryW(u"C:\\Drivane", nullptr); }, TRUE,
       ERROR_SUCCESS},
      {"a folder whose name starts like Windows", [] { return CreateDirectoryW(u"C:\\WindowsApps", nullptr); }, TRUE,
       ERROR_SUCCESS},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Allowed rows expect ERROR_SUCCESS, so it is set first. A row that succeeds must not leave
    // any other error.
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(c.call(), c.result);
    EXPECT_EQ(GetLastError(), c.last_error);
  }
  // The denied calls left the system file and the System32 folder unchanged.
  EXPECT_EQ(content_of(u"C:\\Windows\\System32\\kernel32.dll"), "MZ");
  EXPECT_FALSE(exists(u"C:\\Windows\\System32\\driver.dll"));
}

}  // namespace
}  // namespace vwin::files::testing
