// SetupIterateCabinetA over the driver-cache cabinets a Windows XP machine carries: notifications,
// extraction to the target the callback names, skipping, aborting, and cabinets that are missing,
// not cabinets, or cut short.
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "setupapi.h"
#include "temp_machine.h"

namespace vwin::setupapi {
namespace {

constexpr DWORD kSentinel = 0xDEADBEEF;
// The driver-cache cabinet that the XP machine of this fixture carries.
constexpr const char* kDriverCab = "C:\\WINDOWS\\Driver Cache\\i386\\driver.cab";

// The callback context: events records each notification in order, and the other fields steer the
// answers.
struct Recorder {
  std::vector<std::string> events;
  std::string target_folder = "C:\\WINDOWS\\Temp\\";
  std::string extract_only;  // empty: every file
  UINT file_answer = FILEOP_DOIT;
  UINT extracted_answer = NO_ERROR;
};

UINT CALLBACK record(PVOID context, UINT notification, UINT_PTR param1, UINT_PTR param2) {
  auto& r = *static_cast<Recorder*>(context);
  switch (notification) {
    case SPFILENOTIFY_CABINETINFO: {
      const auto* info = reinterpret_cast<const CABINET_INFO_A*>(param1);
      r.events.push_back(std::string("cabinet ") + info->CabinetPath + "|" + info->CabinetFile);
      return NO_ERROR;
    }
    case SPFILENOTIFY_FILEINCABINET: {
      auto* info = reinterpret_cast<FILE_IN_CABINET_INFO_A*>(param1);
      r.events.push_back(std::string("offer ") + info->NameInCabinet + " from " +
                         reinterpret_cast<const char*>(param2));
      // Files other than extract_only are skipped before a target name is written.
      if (!r.extract_only.empty() && r.extract_only != info->NameInCabinet) return FILEOP_SKIP;
      std::snprintf(info->FullTargetName, MAX_PATH, "%s%s", r.target_folder.c_str(), info->NameInCabinet);
      return r.file_answer;
    }
    case SPFILENOTIFY_FILEEXTRACTED: {
      const auto* paths = reinterpret_cast<const FILEPATHS_A*>(param1);
      r.events.push_back(std::string("extracted ") + paths->Target + " error " + std::to_string(paths->Win32Error));
      // A non-zero answer ends the iteration with that value as the last error.
      return r.extracted_answer;
    }
    default:
      // Unexpected notifications are logged, so they break the comparison of events.
      r.events.push_back("other " + std::to_string(notification));
      return NO_ERROR;
  }
}

std::string read(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  // Reads the whole file as bytes, line ends included.
  text << in.rdbuf();
  return text.str();
}

class CabinetTest : public vwin::testing::MachineTest {
 protected:
  // A 32-bit x86 XP machine, whose driver cache holds driver.cab.
  CabinetTest() : MachineTest({"xp", Arch::x86, 0x0409, Bitness::b32}) {}
  std::filesystem::path host(const char* windows_path) {
    std::u16string wide(windows_path, windows_path + std::strlen(windows_path));
    return machine_.host(wide);
  }
};

TEST_F(CabinetTest, OffersEveryFileAndExtractsTheOnesTheCallbackAccepts) {
  Recorder r;
  r.extract_only = "unidrv.dll";
  SetLastError(kSentinel);
  ASSERT_TRUE(SetupIterateCabinetA(kDriverCab, 0, record, &r));
  const std::string from = std::string(" from ") + kDriverCab;
  // The cabinet notice comes first, with the folder, including its trailing backslash, split from
  // the file name. Only the accepted file gets an extracted event, and the skipped files are still
  // offered.
  EXPECT_EQ(r.events, (std::vector<std::string>{
                          "cabinet C:\\WINDOWS\\Driver Cache\\i386\\|driver.cab",
                          "offer unidrv.dll" + from,
                          "extracted C:\\WINDOWS\\Temp\\unidrv.dll error 0",
                          "offer unidrvui.dll" + from,
                          "offer unires.dll" + from,
                          "offer unidrv.hlp" + from,
                          "offer stdnames.gpd" + from,
                          "offer ttfsub.gpd" + from,
                          "offer pscript5.dll" + from,
                      }));
  EXPECT_EQ(read(host("C:\\WINDOWS\\Temp\\unidrv.dll")),
            "Stand-in for unidrv.dll of Windows, made by this project: driver.cab of the xp x86 driver cache.\r\n");
  // A skipped file is never written.
  EXPECT_FALSE(std::filesystem::exists(host("C:\\WINDOWS\\Temp\\unires.dll")));
}

struct FailureCase {
  const char* name;
  std::string cabinet;                                       // Windows path
  std::function<void(const std::filesystem::path&)> damage;  // applied to a copy of driver.cab
  std::function<void(Recorder&)> setup;
  DWORD last_error;
  // Checked after the call fails, to prove that no partial extraction remains.
  const char* must_not_exist;  // Windows path of a file no failure may leave behind
};

TEST_F(CabinetTest, FailuresReturnFalseWithTheDocumentedErrorAndLeaveNoHalfFile) {
  const auto copy_of_cab = [&](const std::filesystem::path& to) {
    std::filesystem::copy_file(host(kDriverCab), to, std::filesystem::copy_options::overwrite_existing);
  };
  // The cases run one after another on the same machine. A damaged cabinet is written at its own
  // path, so driver.cab stays intact for the later cases.
  const std::vector<FailureCase> cases = {
      {"missing file", "C:\\WINDOWS\\Temp\\none.cab", nullptr, nullptr, ERROR_FILE_NOT_FOUND, nullptr},
      {"missing folder", "C:\\Nowhere\\none.cab", nullptr, nullptr, ERROR_PATH_NOT_FOUND, nullptr},
      {"not a cabinet", "C:\\WINDOWS\\Temp\\text.cab",
       [](const std::filesystem::path& p) { std::ofstream(p) << "MSCF? no, just text"; }, nullptr, ERROR_INVALID_DATA,
       nullptr},
      {"cut short in the data", "C:\\WINDOWS\\Temp\\cut.cab",
       [&](const std::filesystem::path& p) {
         copy_of_cab(p);
         // Either a failed open or a failed extraction reports ERROR_INVALID_DATA, and a failed
         // extraction deletes its partial target.
         std::filesystem::resize_file(p, std::filesystem::file_size(p) - 40);
       },
       nullptr, ERROR_INVALID_DATA, "C:\\WINDOWS\\Temp\\unidrv.dll"},
      {"target folder missing", kDriverCab, nullptr, [](Recorder& r) { r.target_folder = "C:\\Missing\\"; },
       ERROR_PATH_NOT_FOUND, nullptr},
      {"callback aborts a file", kDriverCab, nullptr,
       [](Recorder& r) {
         r.file_answer = FILEOP_ABORT;
         // The callback leaves Win32Error at 0, so the iteration returns FALSE without replacing
         // the error set here. The first offer aborts, so nothing is extracted.
         SetLastError(ERROR_CANCELLED);
       },
       ERROR_CANCELLED, "C:\\WINDOWS\\Temp\\pscript5.dll"},
      {"callback refuses after extraction", kDriverCab, nullptr,
       [](Recorder& r) { r.extracted_answer = ERROR_DISK_FULL; }, ERROR_DISK_FULL, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.damage) c.damage(host(c.cabinet.c_str()));
    Recorder r;
    // The abort case sets the last error in setup, so the sentinel is written only when there is
    // no setup.
    if (c.setup)
      c.setup(r);
    else
      SetLastError(kSentinel);
    EXPECT_FALSE(SetupIterateCabinetA(c.cabinet.c_str(), 0, record, &r));
    EXPECT_EQ(GetLastError(), c.last_error);
    if (c.must_not_exist) {
      EXPECT_FALSE(std::filesystem::exists(host(c.must_not_exist)));
    }
  }
}

TEST_F(CabinetTest, BadArgumentsAreRefused) {
  Recorder r;
  SetLastError(kSentinel);
  EXPECT_FALSE(SetupIterateCabinetA(kDriverCab, 0, nullptr, &r));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(kSentinel);
  EXPECT_FALSE(SetupIterateCabinetA(nullptr, 0, record, &r));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  // Rejected arguments return before the callback is ever called.
  EXPECT_TRUE(r.events.empty());
}

}  // namespace
}  // namespace vwin::setupapi
