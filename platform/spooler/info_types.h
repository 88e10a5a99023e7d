// The A or W variant of each spooler record, chosen by character type, so that one template fills both.
#pragma once

#include "winspool.h"

namespace vwin::spooler {

// Only the two specializations below exist, so any other Char fails to compile where InfoTypes is
// used.
template <typename Char>
struct InfoTypes;

// char selects the A records, whose strings InfoPacker<char> writes in the ANSI code page.
template <>
struct InfoTypes<char> {
  using PrinterInfo1 = PRINTER_INFO_1A;
  using PrinterInfo2 = PRINTER_INFO_2A;
  using PrinterInfo4 = PRINTER_INFO_4A;
  using PrinterInfo5 = PRINTER_INFO_5A;
  using DriverInfo1 = DRIVER_INFO_1A;
  using DriverInfo2 = DRIVER_INFO_2A;
  using DriverInfo3 = DRIVER_INFO_3A;
  using MonitorInfo1 = MONITOR_INFO_1A;
  using MonitorInfo2 = MONITOR_INFO_2A;
  using PortInfo1 = PORT_INFO_1A;
  using PortInfo2 = PORT_INFO_2A;
  using ProcessorInfo1 = PRINTPROCESSOR_INFO_1A;
  using FormInfo1 = FORM_INFO_1A;
  using JobInfo1 = JOB_INFO_1A;
};

// WCHAR selects the W records, whose UTF-16 strings InfoPacker<WCHAR> copies unchanged.
template <>
struct InfoTypes<WCHAR> {
  using PrinterInfo1 = PRINTER_INFO_1W;
  using PrinterInfo2 = PRINTER_INFO_2W;
  using PrinterInfo4 = PRINTER_INFO_4W;
  using PrinterInfo5 = PRINTER_INFO_5W;
  using DriverInfo1 = DRIVER_INFO_1W;
  using DriverInfo2 = DRIVER_INFO_2W;
  using DriverInfo3 = DRIVER_INFO_3W;
  using MonitorInfo1 = MONITOR_INFO_1W;
  using MonitorInfo2 = MONITOR_INFO_2W;
  using PortInfo1 = PORT_INFO_1W;
  using PortInfo2 = PORT_INFO_2W;
  using ProcessorInfo1 = PRINTPROCESSOR_INFO_1W;
  using FormInfo1 = FORM_INFO_1W;
  using JobInfo1 = JOB_INFO_1W;
};

}  // namespace vwin::spooler
