/*
 * Keeps a process-wide record of entry point calls, which the test libraries append to through an
 * exported C function. Also builds a sample PE image spec and provides LoaderTest, which clears
 * that record on construction and destruction and attaches the current process to the test machine
 * as a program. The file helpers turn Windows paths into host files through the machine and create
 * the parent folders before they copy or write. run_as throws when attaching fails, so a fixture
 * that cannot attach fails the test before its body runs.
 */
#include "loader_fixture.h"

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "base/base.h"
#include "libloaderapi.h"

// Called by the test libraries' DllMain functions.
extern "C" __attribute__((visibility("default"))) void loader_test_record_entry(const char* library, HINSTANCE instance,
                                                                                DWORD reason, LPVOID reserved) {
  // Zero-filled so the recorded path is still terminated if the call writes nothing for this
  // instance.
  WCHAR path[MAX_PATH] = {};
  GetModuleFileNameW(instance, path, MAX_PATH);
  // The reserved pointer is kept only as whether it was non-null, so records can be compared with
  // EntryCall's defaulted equality.
  vwin::testing::entry_calls().push_back({library, instance, reason, reserved != nullptr, path});
  // On DLL_PROCESS_DETACH a non-null reserved pointer means the process is ending rather than the
  // library being freed, so this call is also printed to stderr.
  if (reason == DLL_PROCESS_DETACH && reserved) fprintf(stderr, "%s: process detach at exit\n", library);
}

namespace vwin::testing {

// A function-local static is built on first use, so entry calls from every test library land in
// one shared vector.
std::vector<EntryCall>& entry_calls() {
  static std::vector<EntryCall> calls;
  return calls;
}

pewrite::ImageSpec sample_image(pewrite::ImageKind kind, pewrite::Machine machine) {
  pewrite::VersionInfo info;
  info.file_version = {{2, 1, 0, 3}};
  info.product_version = {{2, 1, 0, 0}};
  info.strings = {{u"CompanyName", u"Veltran"},
                  {u"FileDescription", u"USB printer port driver"},
                  {u"FileVersion", u"2.1.0.3"},
                  {u"OriginalFilename", u"KVPUSB.sys"},
                  {u"ProductName", u"Veltran USB"},
                  {u"ProductVersion", u"2.1"},
                  {u"Comments", u""}};
  return {kind, machine, info};
}

LoaderTest::LoaderTest(const MachineSpec& spec) : MachineTest(spec) {
  // Clears records left by an earlier test before attaching again as kProgram with the spec's
  // bitness.
  entry_calls().clear();
  run_as(kProgram, spec.bitness);
}

LoaderTest::~LoaderTest() {
  entry_calls().clear();
}

void LoaderTest::run_as(std::u16string_view image_path, Bitness bitness) {
  ProcessOptions options;
  options.machine_root = machine_.root();
  options.bitness = bitness;
  options.image_path = std::u16string(image_path);
  std::string error;
  // A failed attach throws with the attach error text, stopping the test at construction or at its
  // own run_as call.
  if (!attach_process(options, error)) throw std::runtime_error(error);
}

void LoaderTest::make_folder(std::u16string_view windows_path) {
  std::filesystem::create_directories(machine_.host(windows_path));
}

void LoaderTest::install(const std::filesystem::path& file, std::u16string_view windows_path) {
  const auto target = machine_.host(windows_path);
  std::filesystem::create_directories(target.parent_path());
  std::filesystem::copy_file(file, target, std::filesystem::copy_options::overwrite_existing);
}

void LoaderTest::write_file(std::u16string_view windows_path, const std::vector<std::uint8_t>& bytes) {
  const auto target = machine_.host(windows_path);
  std::filesystem::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void LoaderTest::write_image(std::u16string_view windows_path, const pewrite::ImageSpec& spec) {
  write_file(windows_path, pewrite::build_image(spec));
}

}  // namespace vwin::testing
