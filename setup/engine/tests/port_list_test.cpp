// The offered ports: entries in the list control's order, the pre-selection and the fields enabled.
#include "port_list.h"

#include <gtest/gtest.h>

namespace {

// Builds a PortSection from the USB, parallel, serial and network flags and the parallel-default
// flag, in that order.
PortSection Ports(int usb, int lpt, int com, int net, int lptDefault) {
  PortSection p;
  p.usbSupported = usb;
  p.lptSupported = lpt;
  p.comSupported = com;
  p.netSupported = net;
  p.lptDefault = lptDefault;
  return p;
}

TEST(PortList, EntriesSelectionAndFields) {
  struct Case {
    const char* name;
    PortSection ports;
    int osType;
    bool windows64, typical;
    UsbDeviceClass scan;
    std::vector<std::string> entries;
    std::string selected;
    bool serialFields, ipField, comNote;
  };
  // The eight serial entries offered on 32-bit Windows; the 64-bit case expects COM1: to COM8:
  // instead.
  const std::vector<std::string> kvcom = {
      "KVCOM1:", "KVCOM2:", "KVCOM3:", "KVCOM4:", "KVCOM5:", "KVCOM6:", "KVCOM7:", "KVCOM8:"};
  auto with = [](std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // USB entries follow the serial and parallel ones, and NET: comes first. Typical mode lists one
  // USB port; advanced mode lists four unless a printer-class device is found. osType 1 gets no
  // USB entry even when USB is supported. Across these cases the serial fields are off only when a
  // USB port is selected, the IP field is on only when NET: is selected, and the COM note appears
  // exactly when serial is unsupported.
  const std::vector<Case> cases = {
      {"USB and serial on 32-bit Windows", Ports(1, 0, 1, 0, 0), 3, false, true, UsbVendorDriver,
       with(kvcom, {"USB_RKT-50_1"}), "USB_RKT-50_1", false, false, false},
      {"parallel and serial on 64-bit Windows",
       Ports(0, 1, 1, 0, 0),
       7,
       true,
       true,
       UsbVendorDriver,
       {"COM1:", "COM2:", "COM3:", "COM4:", "COM5:", "COM6:", "COM7:", "COM8:", "LPT1:", "LPT2:", "LPT3:"},
       "COM1:",
       true,
       false,
       false},
      {"parallel default without USB", Ports(0, 1, 1, 0, 1), 3, false, true, UsbVendorDriver,
       with(kvcom, {"LPT1:", "LPT2:", "LPT3:"}), "LPT1:", true, false, false},
      {"advanced mode lists four USB ports",
       Ports(1, 0, 0, 1, 0),
       7,
       true,
       false,
       UsbVendorDriver,
       {"NET:", "USB_RKT-50_1", "USB_RKT-50_2", "USB_RKT-50_3", "USB_RKT-50_4"},
       "USB_RKT-50_1",
       false,
       false,
       true},
      {"advanced mode with a printer-class device lists one",
       Ports(1, 0, 0, 0, 0),
       7,
       true,
       false,
       UsbPrinterClass,
       {"USB_RKT-50_1"},
       "USB_RKT-50_1",
       false,
       false,
       true},
      {"network only", Ports(0, 0, 0, 1, 1), 5, false, true, UsbVendorDriver, {"NET:"}, "NET:", true, true, true},
      {"no USB on NT",
       Ports(1, 1, 0, 0, 0),
       1,
       false,
       true,
       UsbVendorDriver,
       {"LPT1:", "LPT2:", "LPT3:"},
       "LPT1:",
       true,
       false,
       true},
      {"nothing offered", Ports(0, 0, 0, 0, 0), 7, false, true, UsbVendorDriver, {}, "", true, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PortList list = ComposePortList("RKT-50", c.ports, c.osType, c.windows64, c.typical, c.scan);
    EXPECT_EQ(list.entries, c.entries);
    // A negative index means nothing is selected and compares as the empty string, as in the last
    // case.
    EXPECT_EQ(list.selected < 0 ? "" : list.entries[list.selected], c.selected);
    EXPECT_EQ(list.serialFieldsEnabled, c.serialFields);
    EXPECT_EQ(list.ipFieldEnabled, c.ipField);
    EXPECT_EQ(list.unsupportedComNote, c.comNote);
  }
}

}  // namespace
