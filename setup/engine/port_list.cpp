/*
 * Builds the port choices for a model from its port section. Parallel, serial, network and USB
 * entries are appended and then sorted without regard to case. The default is then found by
 * searching the sorted list, since sorting moves entries away from where they were added.
 * BuildPortList gathers the inputs from the series file and a USB scan before handing them to
 * ComposePortList.
 */
#include "port_list.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine_environment.h"
#include "package_paths.h"

namespace {

// Compares lower-cased characters; when one text is a prefix of the other, the shorter one sorts
// first.
int CompareNoCase(const std::string& a, const std::string& b) {
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x - y;
  }
  return static_cast<int>(a.size()) - static_cast<int>(b.size());
}

std::string UsbPortName(const std::string& model, int n) {
  return "USB_" + model + "_" + std::to_string(n);
}

int IndexOf(const std::vector<std::string>& entries, const std::string& entry) {
  const auto at = std::find(entries.begin(), entries.end(), entry);
  return at == entries.end() ? -1 : static_cast<int>(at - entries.begin());
}

}  // namespace

PortList ComposePortList(const std::string& model, const PortSection& ports, int osType, bool windows64,
                         bool typicalMode, UsbDeviceClass scan) {
  PortList list;
  if (ports.lptSupported)
    for (int n = 1; n <= 3; ++n) list.entries.push_back("LPT" + std::to_string(n) + ":");
  if (ports.comSupported) {
    // Serial ports are named COM1: to COM8: on 64-bit Windows and KVCOM1: to KVCOM8: otherwise.
    for (int n = 1; n <= 8; ++n) list.entries.push_back((windows64 ? "COM" : "KVCOM") + std::to_string(n) + ":");
  } else {
    list.unsupportedComNote = true;
  }
  if (ports.netSupported) {
    list.entries.push_back("NET:");
    list.ipFieldEnabled = true;
  }
  if (ports.usbSupported && osType != 1) {
    // One USB port is offered in typical mode or when the scan reports the printer class, and four
    // otherwise: model "RKT-70" then gives USB_RKT-70_1 up to USB_RKT-70_4.
    const int count = typicalMode || scan == UsbPrinterClass ? 1 : 4;
    for (int n = 1; n <= count; ++n) list.entries.push_back(UsbPortName(model, n));
    list.usbListed = true;
  }
  std::stable_sort(list.entries.begin(), list.entries.end(),
                   [](const std::string& a, const std::string& b) { return CompareNoCase(a, b) < 0; });
  if (list.usbListed) {
    list.selected = IndexOf(list.entries, UsbPortName(model, 1));
    list.serialFieldsEnabled = false;
    list.ipFieldEnabled = false;
  } else if (ports.lptDefault == 1 && ports.lptSupported) {
    list.selected = IndexOf(list.entries, "LPT1:");
  } else if (!list.entries.empty()) {
    list.selected = 0;
  }
  return list;
}

PortList BuildPortList(const std::string& model, int osType, SeriesIndex series, bool typicalMode) {
  const bool windows64 = Engine().windows64;
  const PortSection ports = ReadPortSection(SeriesFileRelativePath(series, windows64), model);
  ReadVendorUsbId();
  const UsbDeviceClass scan = ScanUsbDevices();
  return ComposePortList(model, ports, osType, windows64, typicalMode, scan);
}
