// The medium's spooler stand-ins do for the spooler what the maker's components do: registered the way
// the setup program registers them, the serial monitor provides KVCOM1: ... KVCOM8:, the USB monitor the
// USB ports recorded under PORTNAME, the language monitor no port, and the print processor is accepted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fileapi.h"
#include "medium_machine.h"
#include "sysinfoapi.h"
#include "winreg.h"
#include "winspool.h"

namespace setup_config::testing {
namespace {

std::vector<std::string> port_names() {
  DWORD needed = 0, count = 0;
  EnumPortsA(nullptr, 1, nullptr, 0, &needed, &count);
  std::vector<BYTE> buffer(needed);
  if (!EnumPortsA(nullptr, 1, buffer.data(), needed, &needed, &count)) return {};
  const auto* ports = reinterpret_cast<const PORT_INFO_1A*>(buffer.data());
  std::vector<std::string> names;
  for (DWORD i = 0; i < count; ++i) names.emplace_back(ports[i].pName);
  return names;
}

bool has_port(const std::string& name) {
  for (const auto& port : port_names())
    if (port == name) return true;
  return false;
}

class MediumStandIns : public ::testing::Test {
 protected:
  MediumStandIns() : machine_(machine_spec("xp", vwin::Arch::x86)) {}

  // Copies a file of W32\ into the system folder and registers it as a monitor, as the setup program does.
  bool add_monitor(const char* name, const char* dll) {
    char system[MAX_PATH];
    GetSystemDirectoryA(system, MAX_PATH);
    const std::string target = std::string(system) + "\\" + dll;
    if (!CopyFileA(MediumMachine::package_path(std::string("W32\\") + dll).c_str(), target.c_str(), FALSE))
      return false;
    MONITOR_INFO_2A info = {const_cast<char*>(name), nullptr, const_cast<char*>(dll)};
    return AddMonitorA(nullptr, 2, reinterpret_cast<LPBYTE>(&info));
  }

  MediumMachine machine_;
};

TEST_F(MediumStandIns, TheSerialMonitorProvidesTheEightKvcomPorts) {
  ASSERT_FALSE(has_port("KVCOM1:"));
  ASSERT_TRUE(add_monitor("KVCOM Port", "KVPORT.DLL"));
  for (int n = 1; n <= 8; ++n) EXPECT_TRUE(has_port("KVCOM" + std::to_string(n) + ":")) << n;
  EXPECT_FALSE(has_port("KVCOM9:"));
}

TEST_F(MediumStandIns, TheUsbMonitorProvidesTheRecordedUsbPorts) {
  ASSERT_TRUE(add_monitor("KVUSB Port", "KVUSBMON.DLL"));
  EXPECT_FALSE(has_port("USB_RKT-50_1"));
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\VELTRAN\\PORTNAME", 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                            &key, nullptr),
            ERROR_SUCCESS);
  const DWORD id = 0;
  RegSetValueExA(key, "USB_RKT-50_1", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&id), sizeof id);
  RegCloseKey(key);
  EXPECT_TRUE(has_port("USB_RKT-50_1"));
}

TEST_F(MediumStandIns, TheLanguageMonitorProvidesNoPortAndTheProcessorIsAccepted) {
  const std::size_t before = port_names().size();
  ASSERT_TRUE(add_monitor("KVUSB Language Monitor", "KVLMON.DLL"));
  EXPECT_EQ(port_names().size(), before);

  char folder[MAX_PATH];
  DWORD needed = 0;
  ASSERT_TRUE(GetPrintProcessorDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), MAX_PATH, &needed));
  const std::string target = std::string(folder) + "\\KVPRINT.DLL";
  ASSERT_TRUE(CopyFileA(MediumMachine::package_path("W32\\KVPRINT.DLL").c_str(), target.c_str(), FALSE));
  EXPECT_TRUE(AddPrintProcessorA(nullptr, nullptr, const_cast<char*>("KVPRINT.DLL"), const_cast<char*>("KVPrint")));
}

}  // namespace
}  // namespace setup_config::testing
