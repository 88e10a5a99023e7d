// The uninstaller's process: a 32-bit program of the machine named by VWIN_MACHINE, run from the
// package directory (VWIN_IMAGE_PATH when the shell started it, else the folder where `vwin medium`
// puts the medium). Its files are read from the current directory (VWIN_CURRENT_DIRECTORY, else the
// program's folder).
#include <cstdio>
#include <string>

#include "machine/machine.h"
#include "pruvex_app.h"

namespace {

CPruvexApp theApp;

}  // namespace

int main(int argc, char** argv) {
  const vwin::ProcessOptions options =
      vwin::process_options_from_environment(vwin::Bitness::b32, u"C:\\Drivane\\Pruvex.exe");
  std::string error;
  if (!vwin::attach_process(options, error)) {
    std::fprintf(stderr, "Pruvex.exe: %s\n", error.c_str());
    return 100;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  return AfxWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
