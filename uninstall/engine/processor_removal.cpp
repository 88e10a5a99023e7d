/*
 * Removes one of the maker's print processors. The spooler deletion comes first; after a spooler
 * restart, its registry key under the environment's Print Processors key and its DLL in the print
 * processor folder follow. The DLL name comes from the list file, and the DLL is kept while a
 * registered processor still names it.
 */
#include "processor_removal.h"

#include "errhandlingapi.h"
#include "os_family.h"
#include "spooler_restart.h"
#include "system_records.h"
#include "uninstall_texts.h"
#include "winerror.h"
#include "winspool.h"

namespace {

// A 64-bit host gives ...\Environments\Windows x64\Print Processors; any other gives the Windows
// NT x86 key.
std::string ProcessorsKey(bool host64) {
  return std::string("SYSTEM\\CurrentControlSet\\Control\\Print\\Environments\\") +
         (host64 ? "Windows x64" : "Windows NT x86") + "\\Print Processors";
}

void DeleteProcessorDll(const std::string& name, const RemovalContext& context) {
  const std::string dll = context.ini.Read(OsSectionName(name, context.os), "ProcessorDllName");
  if (!NamesPlainFile(dll)) return;
  char folder[MAX_PATH] = {};
  DWORD needed = 0;
  // A null server and environment ask for the local machine's folder for its own environment.
  if (!::GetPrintProcessorDirectoryA(nullptr, nullptr, 1, reinterpret_cast<LPBYTE>(folder), sizeof folder, &needed)) {
    context.log("Get system Directory error.");
    return;
  }
  if (!ProcessorDllStillRegistered(ProcessorsKey(context.host64), dll)) DeleteFileIn(folder, dll, context.host64);
}

}  // namespace

bool RemoveProcessor(const std::string& name, const RemovalContext& context) {
  context.log(MessageWithName("IDS_DELETING1", name));
  // Unlike monitors, there is no retry: ERROR_CAN_NOT_COMPLETE is logged as in use, and any other
  // error as a failed uninstall.
  if (!::DeletePrintProcessorA(const_cast<LPSTR>(""), nullptr, const_cast<LPSTR>(name.c_str()))) {
    const DWORD error = ::GetLastError();
    context.log(MessageWithName(error == ERROR_CAN_NOT_COMPLETE ? "IDS_USING" : "IDS_ERR_UNINSTALL", name));
    Wait(100);
    return false;
  }
  RestartSpoolerAfterRemoval();
  Wait(500);
  DeleteMachineLeafKey(ProcessorsKey(context.host64) + "\\" + name, context.host64);
  DeleteProcessorDll(name, context);
  context.log(MessageWithName("IDS_SUCCESS", name));
  return true;
}
