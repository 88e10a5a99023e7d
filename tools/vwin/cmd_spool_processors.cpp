// vwin prnproc: lists, adds and deletes print processors ("-a -n NAME -f DLL" with the DLL in the
// processor folder), in the style of the platform's printer management scripts.
#include <iostream>

#include "cmd_spool_support.h"
#include "command.h"
#include "errhandlingapi.h"
#include "winspool.h"

namespace vwin::cli {
namespace {

using namespace spool;

constexpr const char* kUsage = "vwin prnproc -l [-e ENV] | -a -n NAME -f DLL [-e ENV] | -d -n NAME [-e ENV]";

// Gives the Win32 calls a null environment when -e was empty or absent, and otherwise a pointer
// into the caller's string. It takes a non-const reference because the calls want a mutable
// WCHAR*, which is why list, add and remove take the environment by value.
WCHAR* environment_arg(std::u16string& environment) {
  return environment.empty() ? nullptr : environment.data();
}

int list(std::u16string environment) {
  // storage holds the bytes the records were copied from, and each record's pName points into it,
  // so it must outlive the printing loop below.
  std::vector<BYTE> storage;
  std::vector<PRINTPROCESSOR_INFO_1W> processors;
  if (!enumerate<PRINTPROCESSOR_INFO_1W>(
          [&](LPBYTE buffer, DWORD size, LPDWORD needed, LPDWORD returned) {
            return EnumPrintProcessorsW(nullptr, environment_arg(environment), 1, buffer, size, needed, returned);
          },
          storage, processors))
    return fail("EnumPrintProcessors", GetLastError());
  // narrow turns a null pName into an empty name instead of failing.
  for (const auto& p : processors) std::cout << "Print processor " << narrow(p.pName) << "\n";
  std::cout << "Number of print processors enumerated " << processors.size() << "\n";
  return 0;
}

int add(const std::string& name, const std::string& dll, std::u16string environment) {
  // Kept as named locals because AddPrintProcessorW takes non-const pointers to them.
  std::u16string wide_name = wide(name), wide_dll = wide(dll);
  if (!AddPrintProcessorW(nullptr, environment_arg(environment), wide_dll.data(), wide_name.data()))
    return fail("AddPrintProcessor " + name, GetLastError());
  std::cout << "Added print processor " << name << "\n";
  return 0;
}

int remove(const std::string& name, std::u16string environment) {
  std::u16string wide_name = wide(name);
  if (!DeletePrintProcessorW(nullptr, environment_arg(environment), wide_name.data()))
    return fail("DeletePrintProcessor " + name, GetLastError());
  std::cout << "Deleted print processor " << name << "\n";
  return 0;
}

int prnproc(Context& context) {
  const Switches s(context.args, {"-n", "-f", "-e", "-s"});
  if (!s.ok()) return usage(kUsage);
  const std::u16string environment = wide(s.value("-e").value_or(""));
  // -l is checked first, so it wins when given together with -a or -d. An -a lacking -n or -f, or
  // a -d lacking -n, falls through to the usage line (exit 2).
  if (s.has("-l")) return list(environment);
  if (s.has("-a") && s.value("-n") && s.value("-f")) return add(*s.value("-n"), *s.value("-f"), environment);
  if (s.has("-d") && s.value("-n")) return remove(*s.value("-n"), environment);
  return usage(kUsage);
}

}  // namespace

VWIN_COMMAND({"prnproc", "-l | -a -n NAME -f DLL | -d -n NAME  print processors", prnproc, true});

}  // namespace vwin::cli
