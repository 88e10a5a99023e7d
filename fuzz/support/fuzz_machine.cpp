/*
 * Sets up one temporary machine for each fuzz process and writes input bytes into it as Windows
 * files. attach_fuzz_machine has to run first, from LLVMFuzzerInitialize, because
 * write_machine_file resolves its Windows path through the attached machine. Every failure prints
 * "fuzz machine: " and a reason, then aborts.
 */
#include "fuzz_machine.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "base/base.h"
#include "machine/machine.h"

namespace vwin::fuzz {
namespace {

// A function-local static, so the folder exists before any caller uses it; it stays empty until
// attach_fuzz_machine assigns it.
std::filesystem::path& machine_folder() {
  static std::filesystem::path folder;
  return folder;
}

void remove_machine_folder() {
  std::error_code ignored;
  std::filesystem::remove_all(machine_folder(), ignored);
}

[[noreturn]] void fail(const std::string& reason) {
  std::fprintf(stderr, "fuzz machine: %s\n", reason.c_str());
  std::abort();
}

}  // namespace

void attach_fuzz_machine() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vwin-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) fail("mkdtemp failed");
  machine_folder() = pattern;
  std::atexit(remove_machine_folder);

  // The instant clock is set before the machine is created and attached.
  clock::set_mode(clock::Mode::instant);
  const auto config = config_from_preset("7", Arch::x64, 0x0409);
  std::string error;
  const std::filesystem::path root = machine_folder() / "machine";
  if (!config || !Machine::create(root, *config, error)) fail(error);
  ProcessOptions options;
  options.machine_root = root;
  if (!attach_process(options, error)) fail(error);
}

// Creates any missing parent folders, then replaces the file's contents; a path the machine cannot
// map or a failed write aborts.
void write_machine_file(std::u16string_view windows_path, std::string_view bytes) {
  const auto host = host_path(windows_path, PathLimit::none);
  if (!host) fail("not a path of the machine");
  std::filesystem::create_directories(host->parent_path());
  std::ofstream out(*host, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) fail("cannot write " + host->string());
}

}  // namespace vwin::fuzz
