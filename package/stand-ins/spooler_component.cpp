// Stand-ins for the maker's spooler components that the setup program installs: the serial port monitor
// KVPORT.DLL with its user-interface library KVPORTUI.DLL, the USB port monitor KVUSBMON.DLL, the USB
// language monitor KVLMON.DLL and the print processor KVPRINT.DLL. Their inner working is outside this
// system. The spooler runs none of their code: while it runs it holds their files, and it learns the
// ports a port monitor provides from the "[vwin port monitor]" text that the monitor's library carries.
// Each library is built from this file with one of the COMPONENT_ definitions.

#define STANDIN_EXPORT extern "C" __attribute__((used, visibility("default")))

#if defined(COMPONENT_SERIAL_MONITOR)
// The serial ports KVCOM1: ... KVCOM8: of 32-bit Windows.
STANDIN_EXPORT const char vwin_port_monitor[] =
    "[vwin port monitor]\n"
    "Ports=KVCOM1:,KVCOM2:,KVCOM3:,KVCOM4:,KVCOM5:,KVCOM6:,KVCOM7:,KVCOM8:\n"
    "Description=Veltran serial port\n";
#elif defined(COMPONENT_USB_MONITOR)
// The USB ports the setup program registered: the value names of its PORTNAME key.
STANDIN_EXPORT const char vwin_port_monitor[] =
    "[vwin port monitor]\n"
    "PortsFromKey=HKLM\\SOFTWARE\\VELTRAN\\PORTNAME\n"
    "Description=Veltran USB port\n";
#elif defined(COMPONENT_LANGUAGE_MONITOR)
// A language monitor provides no ports.
STANDIN_EXPORT const char vwin_stand_in[] = "Stand-in for the Veltran USB language monitor KVLMON.DLL";
#elif defined(COMPONENT_MONITOR_UI)
STANDIN_EXPORT const char vwin_stand_in[] = "Stand-in for the Veltran serial port monitor's interface KVPORTUI.DLL";
#elif defined(COMPONENT_PRINT_PROCESSOR)
// The spooler passes raw jobs through every processor itself.
STANDIN_EXPORT const char vwin_stand_in[] = "Stand-in for the Veltran print processor KVPRINT.DLL";
#else
#error "one COMPONENT_ definition is required"
#endif
