// AddPrintProcessor, EnumPrintProcessors, DeletePrintProcessor and GetPrintProcessorDirectory, A and W.
#include <filesystem>

#include "base/base.h"
#include "spooler/info_packer.h"
#include "spooler/info_types.h"
#include "spooler/loaded_dlls.h"
#include "spooler/print_registry.h"
#include "spooler/printers.h"
#include "spooler/processors.h"
#include "spooler/spooler_call.h"
#include "spooler/wide_input.h"

namespace vwin::spooler {
namespace {

// The checks run in this order: local server, administrator, environment, name, duplicate, DLL
// path, file on disk. Only then is the registry written, and the DLL is loaded only for the local
// environment. processor_dll_file refuses a DLL given with any path, so the file must already lie
// in the processor folder.
DWORD add_processor(const WCHAR* server, const WCHAR* environment_name, const WCHAR* dll, const WCHAR* name) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  if (!user_is_administrator()) return ERROR_ACCESS_DENIED;
  auto environment = find_environment(environment_name);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  const ProcessorRecord processor{text_of(name), text_of(dll)};
  if (processor.name.empty() || processor.name.find(u'\\') != std::u16string::npos) return ERROR_INVALID_PARAMETER;
  if (find_processor(*environment, processor.name)) return ERROR_PRINT_PROCESSOR_ALREADY_INSTALLED;
  auto file = processor_dll_file(*environment, processor);
  if (!file) return ERROR_INVALID_PARAMETER;
  std::error_code ec;
  // With an error_code, a failing filesystem query yields false here instead of throwing, and is
  // reported as ERROR_MOD_NOT_FOUND.
  if (!std::filesystem::is_regular_file(*file, ec)) return ERROR_MOD_NOT_FOUND;
  RegistryBatch batch;
  batch.set_text(keys::processor(environment->name, processor.name), u"Driver", processor.dll);
  // The registry's LONG error is passed through as the call's error.
  if (LONG error = batch.apply(); error != ERROR_SUCCESS) return static_cast<DWORD>(error);
  if (is_local(*environment)) load_dll(*file);
  return ERROR_SUCCESS;
}

template <typename Char>
DWORD enum_processors(const WCHAR* server, const WCHAR* environment_name, DWORD level, LPBYTE buffer, DWORD size,
                      LPDWORD needed, LPDWORD returned) {
  using Info = typename InfoTypes<Char>::ProcessorInfo1;
  // The environment is checked before the level, so a bad environment with a bad level reports
  // ERROR_INVALID_ENVIRONMENT.
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  auto environment = find_environment(environment_name);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  if (level != 1) return ERROR_INVALID_LEVEL;
  const auto processors = list_processors(*environment);
  return pack_enumeration<Char>(buffer, size, needed, returned, processors.size(), [&](InfoPacker<Char>& packer) {
    Info* records = packer.template records<Info>(processors.size());
    // Level 1 records carry the name only.
    for (std::size_t i = 0; i < processors.size(); ++i) records[i].pName = packer.text(processors[i].name);
  });
}

// The match ignores case and looks at every printer's processor name. Printers are not split by
// environment, which is why the caller asks this only for the local one.
bool used_by_printer(std::u16string_view processor) {
  for (const auto& printer : list_printers())
    if (iequals(printer.print_processor, processor)) return true;
  return false;
}

DWORD delete_processor(const WCHAR* server, const WCHAR* environment_name, const WCHAR* name) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  if (!user_is_administrator()) return ERROR_ACCESS_DENIED;
  auto environment = find_environment(environment_name);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  auto processor = find_processor(*environment, wview(name));
  if (!processor) return ERROR_UNKNOWN_PRINTPROCESSOR;
  // The built-in processor cannot be deleted, even by an administrator.
  if (iequals(processor->name, kBuiltinProcessor)) return ERROR_ACCESS_DENIED;
  // A processor in use by a printer is kept. The check is made only for the local environment.
  if (is_local(*environment) && used_by_printer(processor->name)) return ERROR_CAN_NOT_COMPLETE;
  // The DLL stays loaded until the spooler restarts.
  RegistryBatch batch;
  // The key is removed under the registered spelling that find_processor returned, not the
  // caller's spelling.
  batch.remove_key(keys::processor(environment->name, processor->name));
  return static_cast<DWORD>(batch.apply());
}

template <typename Char>
DWORD processor_directory_of(const WCHAR* server, const WCHAR* environment_name, DWORD level, LPBYTE buffer, DWORD size,
                             LPDWORD needed) {
  if (DWORD error = check_server(server); error != ERROR_SUCCESS) return error;
  auto environment = find_environment(environment_name);
  if (!environment) return ERROR_INVALID_ENVIRONMENT;
  // No administrator check: any user may ask for the folder. The single record holds only the
  // directory string.
  if (level != 1) return ERROR_INVALID_LEVEL;
  const std::u16string directory = processor_directory(*environment);
  return pack_info<Char>(buffer, size, needed, [&](InfoPacker<Char>& packer) { packer.text(directory); });
}

}  // namespace
}  // namespace vwin::spooler

using namespace vwin;
using namespace vwin::spooler;

extern "C" {

BOOL WINAPI AddPrintProcessorA(LPSTR pName, LPSTR pEnvironment, LPSTR pPathName, LPSTR pPrintProcessorName) {
  // Each A string becomes wide before the call. The WideArg objects outlive the lambda, which
  // captures them by reference.
  const WideArg server(pName), environment(pEnvironment), dll(pPathName), name(pPrintProcessorName);
  return run_call([&] { return add_processor(server.get(), environment.get(), dll.get(), name.get()); });
}

BOOL WINAPI AddPrintProcessorW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pPathName, LPWSTR pPrintProcessorName) {
  return run_call([&] { return add_processor(pName, pEnvironment, pPathName, pPrintProcessorName); });
}

BOOL WINAPI EnumPrintProcessorsA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo, DWORD cbBuf,
                                 LPDWORD pcbNeeded, LPDWORD pcReturned) {
  const WideArg server(pName), environment(pEnvironment);
  return run_call([&] {
    return enum_processors<char>(server.get(), environment.get(), Level, pPrintProcessorInfo, cbBuf, pcbNeeded,
                                 pcReturned);
  });
}

BOOL WINAPI EnumPrintProcessorsW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo,
                                 DWORD cbBuf, LPDWORD pcbNeeded, LPDWORD pcReturned) {
  return run_call([&] {
    return enum_processors<WCHAR>(pName, pEnvironment, Level, pPrintProcessorInfo, cbBuf, pcbNeeded, pcReturned);
  });
}

BOOL WINAPI DeletePrintProcessorA(LPSTR pName, LPSTR pEnvironment, LPSTR pPrintProcessorName) {
  const WideArg server(pName), environment(pEnvironment), name(pPrintProcessorName);
  return run_call([&] { return delete_processor(server.get(), environment.get(), name.get()); });
}

BOOL WINAPI DeletePrintProcessorW(LPWSTR pName, LPWSTR pEnvironment, LPWSTR pPrintProcessorName) {
  return run_call([&] { return delete_processor(pName, pEnvironment, pPrintProcessorName); });
}

BOOL WINAPI GetPrintProcessorDirectoryA(LPSTR pName, LPSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo,
                                        DWORD cbBuf, LPDWORD pcbNeeded) {
  const WideArg server(pName), environment(pEnvironment);
  return run_call([&] {
    return processor_directory_of<char>(server.get(), environment.get(), Level, pPrintProcessorInfo, cbBuf, pcbNeeded);
  });
}

BOOL WINAPI GetPrintProcessorDirectoryW(LPWSTR pName, LPWSTR pEnvironment, DWORD Level, LPBYTE pPrintProcessorInfo,
                                        DWORD cbBuf, LPDWORD pcbNeeded) {
  return run_call(
      [&] { return processor_directory_of<WCHAR>(pName, pEnvironment, Level, pPrintProcessorInfo, cbBuf, pcbNeeded); });
}

}  // extern "C"
