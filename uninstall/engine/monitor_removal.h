// Removal of one of the maker's port monitors: the monitor, the setup program's USB records, its key
// under the spooler's Monitors key and its DLL files in the system folder.
#pragma once

#include <string>
#include <vector>

#include "removal_context.h"

// True when the monitor was removed (IDS_SUCCESS logged); false after IDS_USING or IDS_ERR_UNINSTALL.
bool RemoveMonitor(const std::string& name, const RemovalContext& context);
