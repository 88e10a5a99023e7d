// The setup program's process: a 32-bit program of the machine named by VWIN_MACHINE, run from the
// package directory (VWIN_IMAGE_PATH when the shell started it, else the folder where `vwin medium`
// puts the medium).
#include <cstdio>
#include <string>

#include "drivane_app.h"
#include "machine/machine.h"

namespace {

CDrivaneApp theApp;

}  // namespace

int main(int argc, char** argv) {
  const vwin::ProcessOptions options =
      vwin::process_options_from_environment(vwin::Bitness::b32, u"C:\\Drivane\\Drivane.exe");
  std::string error;
  if (!vwin::attach_process(options, error)) {
    std::fprintf(stderr, "Drivane.exe: %s\n", error.c_str());
    return 100;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  return AfxWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
