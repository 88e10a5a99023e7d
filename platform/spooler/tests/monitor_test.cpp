// Port monitors: adding one whose DLL is in the system folder, enumerating, the ports the packages'
// monitors describe, and deleting a monitor while a printer uses one of its ports.
#include <string>

#include "registry/registry.h"
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

using namespace std::string_literals;

// Helpers for adding monitors, writing monitor DLLs with port descriptions, and listing ports with
// their owning monitors.
class MonitorTest : public SpoolerTest {
 protected:
  // Null server name; a null environment means the machine's own environment. Level 2 is the
  // default, and tests override it to see other levels refused.
  BOOL add_monitor(const WCHAR* name, const WCHAR* dll, const WCHAR* environment = nullptr, DWORD level = 2) {
    MONITOR_INFO_2W info{const_cast<WCHAR*>(name), const_cast<WCHAR*>(environment), const_cast<WCHAR*>(dll)};
    return AddMonitorW(nullptr, level, reinterpret_cast<LPBYTE>(&info));
  }
  // A monitor DLL whose data carries the description of its ports.
  void put_monitor_dll(const std::u16string& file, const std::string& description) {
    // The file begins with the ELF magic and filler, and the description sits inside as a
    // null-terminated string. The spooler therefore has to find the description within the file's
    // data.
    put_file(system_dir() + u"\\" + file,
             "\x7f"
             "ELF\2\1\1\0code..."s +
                 description + '\0' + "more code"s);
  }
  // Two-call level-2 enumeration of ports, turned into port and monitor name pairs; a failing
  // second call gives an empty list.
  std::vector<std::pair<std::u16string, std::u16string>> ports() {
    DWORD needed = 0, returned = 0;
    EnumPortsW(nullptr, 2, nullptr, 0, &needed, &returned);
    std::vector<BYTE> buffer(needed);
    std::vector<std::pair<std::u16string, std::u16string>> list;
    if (!EnumPortsW(nullptr, 2, buffer.data(), needed, &needed, &returned)) return list;
    const auto* info = reinterpret_cast<const PORT_INFO_2W*>(buffer.data());
    for (DWORD i = 0; i < returned; ++i) list.emplace_back(info[i].pPortName, info[i].pMonitorName);
    return list;
  }
  bool has_port(const std::u16string& port, const std::u16string& monitor) {
    // Only the first port with that name decides: true just when that monitor owns it.
    for (const auto& [name, owner] : ports())
      if (name == port) return owner == monitor;
    return false;
  }
};

TEST_F(MonitorTest, AddingAMonitorWhoseDllIsInTheSystemFolder) {
  put_file(system_dir() + u"\\KVPORT.DLL");
  // Monitor names compare without case. The DLL must be present in the system folder. Only level 2
  // and this machine's environment are accepted, and a null record is refused.
  run_cases({
      {"add", [&] { return add_monitor(u"Veltran Serial Port", u"KVPORT.DLL"); }, TRUE, kSentinel},
      {"add again", [&] { return add_monitor(u"veltran serial port", u"KVPORT.DLL"); }, FALSE,
       ERROR_PRINT_MONITOR_ALREADY_INSTALLED},
      {"DLL missing", [&] { return add_monitor(u"Other", u"NOPORT.DLL"); }, FALSE, ERROR_MOD_NOT_FOUND},
      {"level 1", [&] { return add_monitor(u"Other", u"KVPORT.DLL", nullptr, 1); }, FALSE, ERROR_INVALID_LEVEL},
      {"other environment", [&] { return add_monitor(u"Other", u"KVPORT.DLL", u"Windows NT x86"); }, FALSE,
       ERROR_INVALID_ENVIRONMENT},
      {"no record", [&] { return AddMonitorW(nullptr, 2, nullptr); }, FALSE, ERROR_INVALID_PARAMETER},
  });
  // Adding a monitor records its DLL as the Driver value under the Print\Monitors key, in the
  // native registry view.
  EXPECT_EQ(registry::read_string(HKEY_LOCAL_MACHINE,
                                  u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Veltran Serial Port",
                                  u"Driver", registry::View::native),
            u"KVPORT.DLL");
}

TEST_F(MonitorTest, EnumerationAtBothLevels) {
  put_file(system_dir() + u"\\KVPORT.DLL");
  MONITOR_INFO_2A add{const_cast<char*>("Veltran Serial Port"), nullptr, const_cast<char*>("KVPORT.DLL")};
  // An empty server string is accepted like a null one.
  ASSERT_TRUE(AddMonitorA(const_cast<char*>(""), 2, reinterpret_cast<LPBYTE>(&add)));
  DWORD needed = 0, returned = 0;
  std::vector<BYTE> buffer;
  run_cases({
      {"size question", [&] { return EnumMonitorsA(nullptr, 2, nullptr, 0, &needed, &returned); }, FALSE,
       ERROR_INSUFFICIENT_BUFFER},
      {"exact",
       [&] {
         buffer.assign(needed, 0);
         return EnumMonitorsA(nullptr, 2, buffer.data(), needed, &needed, &returned);
       },
       TRUE, kSentinel},
      {"level 3", [&] { return EnumMonitorsA(nullptr, 3, buffer.data(), needed, &needed, &returned); }, FALSE,
       ERROR_INVALID_LEVEL},
  });
  const auto* monitors = reinterpret_cast<const MONITOR_INFO_2A*>(buffer.data());
  std::vector<std::string> names;
  for (DWORD i = 0; i < returned; ++i) names.emplace_back(monitors[i].pName);
  // The new monitor appears among the platform's own, which all sort by name, putting it at index
  // 3.
  EXPECT_EQ(names, (std::vector<std::string>{"Local Port", "Standard TCP/IP Port", "USB Monitor", "Veltran Serial Port",
                                             "WSD Port"}));
  EXPECT_STREQ(monitors[3].pDLLName, "KVPORT.DLL");
  // The monitor was added with a null environment and reports the machine's own.
  EXPECT_STREQ(monitors[3].pEnvironment, "Windows x64");
}

TEST_F(MonitorTest, PackageMonitorsProvideTheirDescribedPorts) {
  // Ports come from four sources: a Ports= list inside the DLL; value names under each
  // PortsFromKey key, whatever their data (0 or 1); a .ports file beside the DLL; and no ports at
  // all for a DLL without a description (KVLM.DLL).
  put_monitor_dll(u"KVPORT.DLL", "[vwin port monitor]\nPorts=KVCOM1:,KVCOM2:\nDescription=Veltran serial port\n");
  put_monitor_dll(u"KVUSBMON.DLL",
                  "[vwin port monitor]\nPortsFromKey=HKLM\\SOFTWARE\\VELTRAN\\PORTNAME\n"
                  "PortsFromKey=HKLM\\SOFTWARE\\VELTRAN\\PRINTERPORT\n");
  put_file(system_dir() + u"\\KVLM.DLL");
  put_file(system_dir() + u"\\KVBESIDE.DLL");
  put_file(system_dir() + u"\\KVBESIDE.DLL.ports", "Ports=BESIDE1:\n");
  registry::write_dword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME", u"USB_RKT-70_3", 1, registry::View::native);
  registry::write_dword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PRINTERPORT", u"USB_RKT-70X_3", 0,
                        registry::View::native);
  // The ports are not there before the monitor is added.
  ASSERT_FALSE(has_port(u"KVCOM1:", u"Veltran Serial Port"));
  ASSERT_TRUE(add_monitor(u"Veltran Serial Port", u"KVPORT.DLL"));
  ASSERT_TRUE(add_monitor(u"Veltran USB Port", u"KVUSBMON.DLL"));
  ASSERT_TRUE(add_monitor(u"Veltran Language Monitor", u"KVLM.DLL"));
  ASSERT_TRUE(add_monitor(u"Beside", u"KVBESIDE.DLL"));
  EXPECT_TRUE(has_port(u"KVCOM1:", u"Veltran Serial Port"));
  EXPECT_TRUE(has_port(u"KVCOM2:", u"Veltran Serial Port"));
  EXPECT_TRUE(has_port(u"USB_RKT-70_3", u"Veltran USB Port"));
  EXPECT_TRUE(has_port(u"USB_RKT-70X_3", u"Veltran USB Port"));
  EXPECT_TRUE(has_port(u"BESIDE1:", u"Beside"));
  // A port recorded later is there at the next enumeration.
  registry::write_dword(HKEY_LOCAL_MACHINE, u"SOFTWARE\\VELTRAN\\PORTNAME", u"USB_RKT-50_1", 0, registry::View::native);
  EXPECT_TRUE(has_port(u"USB_RKT-50_1", u"Veltran USB Port"));
}

TEST_F(MonitorTest, DeletingAMonitorInUse) {
  put_monitor_dll(u"KVPORT.DLL", "[vwin port monitor]\nPorts=KVCOM1:,KVCOM2:\n");
  ASSERT_TRUE(add_monitor(u"Veltran Serial Port", u"KVPORT.DLL"));
  add_driver(u"Receipt Driver");
  // Putting a printer on KVCOM2: makes the monitor that owns that port in use.
  ASSERT_EQ(add_printer(u"RKT-50(S)", u"Receipt Driver", u"KVCOM2:"), ERROR_SUCCESS);
  // The platform's own monitors cannot be deleted. Once the only printer on its ports is gone, the
  // monitor can be deleted, and its ports and registry key disappear.
  run_cases({
      {"in use",
       [&] { return DeleteMonitorA(const_cast<char*>(""), nullptr, const_cast<char*>("Veltran Serial Port")); }, FALSE,
       ERROR_PRINT_MONITOR_IN_USE},
      {"unknown", [&] { return DeleteMonitorW(nullptr, nullptr, const_cast<WCHAR*>(u"No Monitor")); }, FALSE,
       ERROR_UNKNOWN_PRINT_MONITOR},
      {"the platform's own", [&] { return DeleteMonitorW(nullptr, nullptr, const_cast<WCHAR*>(u"Local Port")); }, FALSE,
       ERROR_ACCESS_DENIED},
      {"printer deleted",
       [&] {
         PrinterHandleCloser printer(open(u"RKT-50(S)", PRINTER_ALL_ACCESS));
         return DeletePrinter(printer.get());
       },
       TRUE, kSentinel},
      {"no longer in use", [&] { return DeleteMonitorW(nullptr, nullptr, const_cast<WCHAR*>(u"Veltran Serial Port")); },
       TRUE, kSentinel},
  });
  EXPECT_FALSE(has_port(u"KVCOM1:", u"Veltran Serial Port"));
  EXPECT_FALSE(registry::key_exists(HKEY_LOCAL_MACHINE,
                                    u"SYSTEM\\CurrentControlSet\\Control\\Print\\Monitors\\Veltran Serial Port",
                                    registry::View::native));
}

TEST_F(MonitorTest, LanguageMonitorOfADriverIsInUse) {
  put_file(system_dir() + u"\\KVLM.DLL");
  ASSERT_TRUE(add_monitor(u"Veltran Language Monitor", u"KVLM.DLL"));
  // The driver's files must be in the driver folder before AddPrinterDriverW accepts it.
  for (const auto* file : {u"UNIDRV.DLL", u"RECEIPT.GPD", u"UNIDRVUI.DLL"}) put_file(driver_dir() + u"\\" + file);
  DRIVER_INFO_3W info{};
  info.cVersion = 3;
  info.pName = const_cast<WCHAR*>(u"USB Driver");
  info.pDriverPath = const_cast<WCHAR*>(u"UNIDRV.DLL");
  info.pDataFile = const_cast<WCHAR*>(u"RECEIPT.GPD");
  info.pConfigFile = const_cast<WCHAR*>(u"UNIDRVUI.DLL");
  // A driver naming a language monitor keeps that monitor in use, even with no printer installed.
  info.pMonitorName = const_cast<WCHAR*>(u"Veltran Language Monitor");
  ASSERT_TRUE(AddPrinterDriverW(nullptr, 3, reinterpret_cast<LPBYTE>(&info)));
  // Seeded so the check shows the refusal set ERROR_PRINT_MONITOR_IN_USE itself.
  SetLastError(kSentinel);
  EXPECT_FALSE(DeleteMonitorW(nullptr, nullptr, const_cast<WCHAR*>(u"Veltran Language Monitor")));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PRINT_MONITOR_IN_USE));
}

}  // namespace
}  // namespace vwin::spooler::testing
