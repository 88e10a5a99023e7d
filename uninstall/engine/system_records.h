// Registry records and files the removal steps delete beside the spooler objects: leaf keys under
// HKEY_LOCAL_MACHINE (in the 64-bit view on a 64-bit host, where the setup program and the spooler keep
// them) and DLL files of the system and print processor folders.
#pragma once

#include <string>

#include "removal_context.h"

// Deletes a key without subkeys; failures are not reported.
void DeleteMachineLeafKey(const std::string& path, bool host64);

// Whether a monitor (other than the removed ones) still names this DLL as its driver.
bool MonitorDllStillRegistered(const std::string& dllName);
// Whether a print processor of the environment still names this DLL as its driver.
bool ProcessorDllStillRegistered(const std::string& environmentKey, const std::string& dllName);

// Deletes a plain file name from a folder; on a 64-bit host with file-system redirection turned off
// around the deletion. Failures are not reported.
void DeleteFileIn(const std::string& folder, const std::string& fileName, bool host64);
