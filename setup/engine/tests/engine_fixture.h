// A machine of one preset with the 32-bit process view the setup program has, a package folder
// C:\Package with W32\ and W64\ files, and the engine pointed at it. IDS_ texts read as "<KEY>".
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "automation/automation.h"
#include "base/base.h"
#include "engine_environment.h"
#include "machine/machine.h"
#include "temp_machine.h"

namespace engine_test {

struct Preset {
  const char* name;
  const char* os;
  vwin::Arch arch;
  int osType;
};

inline vwin::testing::MachineSpec SpecOf(const Preset& p) {
  return {p.os, p.arch, 0x0409, vwin::Bitness::b32};
}

// The Linux file of a Windows path as the native spooler sees it (no redirection).
inline std::filesystem::path NativeHost(const std::string& windowsPath) {
  return *vwin::host_path_unredirected(std::u16string(windowsPath.begin(), windowsPath.end()));
}

inline std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

inline void PointEngineAtPackage() {
  SetEngineEnvironment(
      {"C:\\Package", vwin::machine().is_x64(), [](const char* key) { return std::string("<") + key + ">"; }});
}

// A file of the package's driver-files folder of the machine's width.
inline void AddPackageFile(const std::string& name, const std::string& text) {
  WriteFile(NativeHost(std::string("C:\\Package\\") + (vwin::machine().is_x64() ? "W64\\" : "W32\\") + name), text);
}

// The text of the last message box shown, then forgets the boxes; empty when none was shown.
inline std::string TakeLastMessageBox() {
  const auto boxes = vwin::user::shown_message_boxes();
  vwin::user::clear_message_boxes();
  return boxes.empty() ? "" : vwin::to_utf8(boxes.back().text);
}

}  // namespace engine_test
