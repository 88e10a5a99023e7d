// The uninstaller's process: a 32-bit program of the machine named by VWIN_MACHINE, run from the
// package directory (VWIN_IMAGE_PATH when the shell started it, else the folder where `vwin medium`
// puts the medium). Its files are read from the current directory (VWIN_CURRENT_DIRECTORY, else the
// program's folder).
#include <cstdio>
#include <cstdlib>

#include "base/base.h"
#include "machine/machine.h"
#include "pruvex_app.h"

namespace {

constexpr char16_t kDefaultImagePath[] = u"C:\\Drivane\\Pruvex.exe";

CPruvexApp theApp;

const char* Environment(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? value : nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  vwin::ProcessOptions options;
  options.machine_root = Environment("VWIN_MACHINE") ? Environment("VWIN_MACHINE") : "machine";
  options.bitness = vwin::Bitness::b32;
  options.image_path =
      Environment("VWIN_IMAGE_PATH") ? vwin::to_utf16(Environment("VWIN_IMAGE_PATH")) : kDefaultImagePath;
  if (const char* directory = Environment("VWIN_CURRENT_DIRECTORY"))
    options.current_directory = vwin::to_utf16(directory);
  std::string error;
  if (!vwin::attach_process(options, error)) {
    std::fprintf(stderr, "Pruvex.exe: %s\n", error.c_str());
    return 100;
  }
  std::string commandLine;
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  return AfxWinMain(nullptr, nullptr, commandLine.data(), SW_SHOWNORMAL);
}
