// vwin prnform: lists, adds and deletes the spooler's paper forms; sizes are given and shown in
// millimetres (the spooler keeps thousandths of a millimetre).
#include <cmath>
#include <cstdio>
#include <iostream>

#include "cmd_spool_support.h"
#include "command.h"
#include "errhandlingapi.h"
#include "winspool.h"

namespace vwin::cli {
namespace {

using namespace spool;

// Usage text for the three modes: list, add and delete.
constexpr const char* kUsage = "vwin prnform -l | -a -n NAME -w WIDTH_MM -h HEIGHT_MM | -d -n NAME";

// Converts thousandths of a millimetre to millimetres with three decimals. For example, 210000
// gives "210.000".
std::string millimetres(LONG thousandths) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", thousandths / 1000.0);
  return text;
}

// server is the local print server handle opened in prnform. Each form prints on one line: name,
// width x height, and whether it is built in or user-defined.
int list(HANDLE server) {
  std::vector<BYTE> storage;
  std::vector<FORM_INFO_1W> forms;
  if (!enumerate<FORM_INFO_1W>([&](LPBYTE buffer, DWORD size, LPDWORD needed,
                                   LPDWORD returned) { return EnumFormsW(server, 1, buffer, size, needed, returned); },
                               storage, forms))
    return fail("EnumForms", GetLastError());
  for (const auto& f : forms)
    std::cout << narrow(f.pName) << "\t" << millimetres(f.Size.cx) << " x " << millimetres(f.Size.cy) << " mm\t"
              << (f.Flags & FORM_BUILTIN ? "built-in" : "user") << "\n";
  std::cout << "Number of forms enumerated " << forms.size() << "\n";
  return 0;
}

int add(HANDLE server, const std::string& name, const std::string& width, const std::string& height) {
  // The upper bound, 2147483.647 mm, is the largest positive LONG when counted in thousandths of a
  // millimetre.
  constexpr const char* kRange = "a length in millimetres from 0.001 to 2147483.647";
  // The parsed values go into Size and ImageableArea unchanged, in thousandths, so 210 mm is
  // stored as 210000.
  const auto cx = parse_millimetres(width);
  if (!cx) return refuse_value("-w", width, kRange);
  const auto cy = parse_millimetres(height);
  if (!cy) return refuse_value("-h", height, kRange);
  std::u16string wide_name = wide(name);
  // A user form whose imageable area covers the whole page, from (0, 0) to (width, height), with
  // no margins.
  FORM_INFO_1W form{FORM_USER, wide_name.data(), {*cx, *cy}, {0, 0, *cx, *cy}};
  if (!AddFormW(server, 1, reinterpret_cast<LPBYTE>(&form))) return fail("AddForm " + name, GetLastError());
  std::cout << "Added form " << name << "\n";
  return 0;
}

int remove(HANDLE server, const std::string& name) {
  std::u16string wide_name = wide(name);
  if (!DeleteFormW(server, wide_name.data())) return fail("DeleteForm " + name, GetLastError());
  std::cout << "Deleted form " << name << "\n";
  return 0;
}

// -l needs nothing else. -a needs -n, -w and -h. -d needs -n. Any other combination shows the
// usage text.
int run(const Switches& s, HANDLE server) {
  if (s.has("-l")) return list(server);
  auto name = s.value("-n");
  if (s.has("-a") && name && s.value("-w") && s.value("-h")) return add(server, *name, *s.value("-w"), *s.value("-h"));
  if (s.has("-d") && name) return remove(server, *name);
  return usage(kUsage);
}

int prnform(Context& context) {
  // Here -h is the height, not a host.
  const Switches s(context.args, {"-n", "-w", "-h"});
  if (!s.ok()) return usage(kUsage);
  HANDLE server = nullptr;
  // A null printer name opens the local print server, which the form calls work on. The handle is
  // closed whatever result run returns.
  if (!OpenPrinterW(nullptr, &server, nullptr)) return fail("OpenPrinter", GetLastError());
  const int result = run(s, server);
  ClosePrinter(server);
  return result;
}

}  // namespace

VWIN_COMMAND({"prnform", "-l | -a -n NAME -w WIDTH_MM -h HEIGHT_MM | -d -n NAME  paper forms", prnform, true});

}  // namespace vwin::cli
