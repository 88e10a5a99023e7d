// Shared by the loader's tests: a machine with this process attached as a program of it, the test
// libraries built beside the tests, PE files written with pewrite's writer, and the record of the
// entry point calls that the test libraries report.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "pe_writer.h"
#include "temp_machine.h"
#include "windef.h"

namespace vwin::testing {

struct EntryCall {
  std::string library;
  HINSTANCE instance;
  DWORD reason;
  bool reserved;               // lpReserved was not NULL
  std::u16string module_path;  // GetModuleFileNameW of the instance, asked inside DllMain
  bool operator==(const EntryCall&) const = default;
};

std::vector<EntryCall>& entry_calls();

// An exported function as the type it has; the cast passes through the generic function pointer type.
template <typename Function>
Function function_cast(FARPROC address) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

// The built test libraries (see test_libraries.cmake).
inline const char* const kPlainLibrary = LOADER_TEST_LIBRARY_loader_plain;
inline const char* const kEntryLibrary = LOADER_TEST_LIBRARY_loader_entry;
inline const char* const kRefusingLibrary = LOADER_TEST_LIBRARY_loader_entry_refuses;
inline const char* const kUnresolvedLibrary = LOADER_TEST_LIBRARY_loader_unresolved;
inline const char* const kNeedsPlainLibrary = LOADER_TEST_LIBRARY_loader_needs_plain;

// A PE image with a version resource: Veltran's KVPUSB.sys 2.1.0.3 unless changed.
pewrite::ImageSpec sample_image(pewrite::ImageKind kind = pewrite::ImageKind::driver,
                                pewrite::Machine machine = pewrite::Machine::x64);

class LoaderTest : public MachineTest {
 protected:
  static constexpr const char16_t* kProgram = u"C:\\App\\setup.exe";

  explicit LoaderTest(const MachineSpec& spec = {});
  ~LoaderTest() override;

  // Attaches the process again as the program at `image_path`; the current folder is its folder.
  void run_as(std::u16string_view image_path, Bitness bitness = Bitness::b64);
  // Copies a file of the Linux disk to a Windows path of the machine, creating its folders.
  void install(const std::filesystem::path& file, std::u16string_view windows_path);
  void write_file(std::u16string_view windows_path, const std::vector<std::uint8_t>& bytes);
  void write_image(std::u16string_view windows_path, const pewrite::ImageSpec& spec);
  void make_folder(std::u16string_view windows_path);
};

}  // namespace vwin::testing
