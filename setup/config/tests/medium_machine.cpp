/*
 * Builds a test machine that holds its own copy of the package medium under C:\Drivane and
 * attaches the test process to it as the 32-bit C:\Drivane\Drivane.exe. The helper methods then
 * edit that copy. package_path gives the Windows path the setup program uses, and medium_file maps
 * that path to the host file through host(). remove, rename and write act on the host file
 * directly. set_key instead goes through WritePrivateProfileStringA with the Windows path, so it
 * relies on the process attached in the constructor.
 */
#include "medium_machine.h"

#include <fstream>
#include <stdexcept>

#include "base/base.h"
#include "profileapi.h"

namespace setup_config::testing {

namespace fs = std::filesystem;

MediumMachine::MediumMachine(const vwin::testing::MachineSpec& spec) : TempMachine(spec) {
  const fs::path target = root() / "drive_c" / "Drivane";
  // The copy is recursive. Any failure throws std::filesystem::filesystem_error before the process
  // is attached.
  fs::copy(MEDIUM_DIR, target, fs::copy_options::recursive);
  vwin::ProcessOptions options;
  options.machine_root = root();
  options.bitness = vwin::Bitness::b32;
  options.image_path = u"C:\\Drivane\\Drivane.exe";
  std::string error;
  // A failed attachment becomes an exception, so a test never runs against a machine without the
  // setup process.
  if (!vwin::attach_process(options, error)) throw std::runtime_error(error);
}

std::string MediumMachine::package_path(std::string_view relative) {
  return std::string(kPackageDirectory) + "\\" + std::string(relative);
}

fs::path MediumMachine::medium_file(std::string_view relative) const {
  return host(vwin::to_utf16(package_path(relative)));
}

void MediumMachine::remove(std::string_view relative) const {
  // fs::remove returns false for a file that is not there, so removing a missing medium file fails
  // the test instead of passing silently.
  if (!fs::remove(medium_file(relative))) throw std::runtime_error("no medium file " + std::string(relative));
}

void MediumMachine::rename(std::string_view from, std::string_view to) const {
  // Only the file name of `to` is used, and the file stays in its folder: rename("W32\\A.DLL",
  // "X\\B.DLL") yields W32\B.DLL.
  fs::rename(medium_file(from), medium_file(from).parent_path() / fs::path(std::string(to)).filename());
}

void MediumMachine::write(std::string_view relative, std::string_view bytes) const {
  const fs::path file = medium_file(relative);
  // Missing folders are created so that write can add new files as well as replace existing ones;
  // trunc discards the old contents.
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void MediumMachine::set_key(std::string_view relative, const char* section, const char* key, const char* value) const {
  // A null value deletes the key (WritePrivateProfileStringA), which the tests use to make a key
  // absent.
  if (!WritePrivateProfileStringA(section, key, value, package_path(relative).c_str()))
    throw std::runtime_error("cannot write " + std::string(relative));
}

vwin::testing::MachineSpec machine_spec(std::string os, vwin::Arch arch, LANGID language) {
  vwin::testing::MachineSpec spec;
  spec.os = std::move(os);
  spec.arch = arch;
  spec.language = language;
  // Only x64 gives a 64-bit machine; every other architecture gives b32.
  spec.bitness = arch == vwin::Arch::x64 ? vwin::Bitness::b64 : vwin::Bitness::b32;
  return spec;
}

}  // namespace setup_config::testing
