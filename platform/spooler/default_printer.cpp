// The default printer, and SetDefaultPrinter and GetDefaultPrinter, A and W.
#include "spooler/default_printer.h"

#include "base/base.h"
#include "registry/registry.h"
#include "spooler/spooler_call.h"
#include "winspool.h"

namespace vwin::spooler {
namespace {

using registry::View;

// The per-user key whose "Device" value names the default printer; every read, write and removal
// here uses the native registry view.
constexpr std::u16string_view kWindowsKey = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\Windows";
constexpr std::u16string_view kDevice = u"Device";

std::u16string device_name() {
  auto device = registry::read_string(HKEY_CURRENT_USER, kWindowsKey, kDevice, View::native);
  if (!device) return {};
  // Keeps the text before the first comma, so "Office,winspool,LPT1:" gives "Office". A value with
  // no comma is kept whole, and a missing value gives an empty name.
  return device->substr(0, device->find(u','));
}

// A non-empty name must match an existing printer. The registry write's LONG result from
// make_default_printer becomes the call's error.
DWORD set_default(const WCHAR* name) {
  if (name && *name) {
    auto printer = find_printer(wview(name));
    return printer ? static_cast<DWORD>(make_default_printer(*printer)) : ERROR_INVALID_PRINTER_NAME;
  }
  // No name: keep the default there is, or take the first printer.
  if (default_printer()) return ERROR_SUCCESS;
  // No default resolves when the value is missing or names a printer that no longer exists. The
  // first listed printer then becomes the default; with no printers the call fails with
  // ERROR_INVALID_PRINTER_NAME.
  auto printers = list_printers();
  return printers.empty() ? ERROR_INVALID_PRINTER_NAME : static_cast<DWORD>(make_default_printer(printers.front()));
}

template <typename Char>
DWORD get_default(Char* buffer, LPDWORD size) {
  if (!size) return ERROR_INVALID_PARAMETER;
  auto printer = default_printer();
  if (!printer) return ERROR_FILE_NOT_FOUND;
  std::basic_string<Char> name;
  // The ANSI form counts the converted bytes, so its needed size can differ from the UTF-16
  // length.
  if constexpr (sizeof(Char) == 1) {
    name = wide_to_ansi(printer->name);
  } else {
    name = printer->name;
  }
  // The count includes the terminator, so "Office" needs 7.
  const DWORD needed = static_cast<DWORD>(name.size() + 1);
  // The fit test must run before *size is overwritten, because it compares against the caller's
  // capacity.
  const bool fits = buffer && *size >= needed;
  *size = needed;
  if (!fits) return ERROR_INSUFFICIENT_BUFFER;
  // Copies the terminator as well, since needed includes it.
  std::copy(name.c_str(), name.c_str() + needed, buffer);
  return ERROR_SUCCESS;
}

}  // namespace

std::optional<PrinterRecord> default_printer() {
  const std::u16string name = device_name();
  // An empty name returns nullopt without a lookup. A name whose printer is gone also yields
  // nullopt through find_printer.
  return name.empty() ? std::nullopt : find_printer(name);
}

LONG make_default_printer(const PrinterRecord& printer) {
  const auto ports = ports_of(printer);
  // Printer "Office" with ports {"LPT1:", "LPT2:"} gives "Office,winspool,LPT1:". A printer with
  // no ports gives "Office,winspool,".
  const std::u16string device = printer.name + u",winspool," + (ports.empty() ? u"" : ports.front());
  return registry::write_string(HKEY_CURRENT_USER, kWindowsKey, kDevice, device, View::native);
}

void forget_default_printer(std::u16string_view printer) {
  // The comparison ignores case, and the value is removed only when it names this printer.
  if (iequals(device_name(), printer)) registry::remove_value(HKEY_CURRENT_USER, kWindowsKey, kDevice, View::native);
}

}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

BOOL WINAPI SetDefaultPrinterA(LPCSTR pszPrinter) {
  // The A form converts the name and then shares set_default with the W form.
  const WideArg name(pszPrinter);
  return run_call([&] { return set_default(name.get()); });
}

BOOL WINAPI SetDefaultPrinterW(LPCWSTR pszPrinter) {
  return run_call([&] { return set_default(pszPrinter); });
}

BOOL WINAPI GetDefaultPrinterA(LPSTR pszBuffer, LPDWORD pcchBuffer) {
  return run_call([&] { return get_default(pszBuffer, pcchBuffer); });
}

BOOL WINAPI GetDefaultPrinterW(LPWSTR pszBuffer, LPDWORD pcchBuffer) {
  return run_call([&] { return get_default(pszBuffer, pcchBuffer); });
}

}  // extern "C"
