// The ports offered for a model: the list in the order the sorted list control shows it, its
// pre-selection and the enabling of the serial and IP fields that goes with it.
#pragma once

#include <string>
#include <vector>

#include "setup_ini.h"
#include "setup_types.h"
#include "usb_support.h"

struct PortList {
  std::vector<std::string> entries;  // sorted without regard to case
  int selected = -1;                 // index into entries; -1 for an empty list
  bool usbListed = false;
  bool serialFieldsEnabled = true;
  bool ipFieldEnabled = false;
  bool unsupportedComNote = false;  // IDS_ERR_UNSUPPORTCOM is shown instead of serial ports
};

// The list for a model's port section, the OS type, the Windows width, the install mode and the USB
// scan's result.
PortList ComposePortList(const std::string& model, const PortSection& ports, int osType, bool windows64,
                         bool typicalMode, UsbDeviceClass scan);

// Reads the model's port section from the series file, reads the vendor USB id (for its messages) and
// scans the USB devices, then composes the list.
PortList BuildPortList(const std::string& model, int osType, SeriesIndex series, bool typicalMode);
