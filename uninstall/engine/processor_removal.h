// Removal of one of the maker's print processors: the processor, its registry key and its DLL.
#pragma once

#include <string>

#include "removal_context.h"

// True when removed (IDS_SUCCESS logged); false after IDS_USING or IDS_ERR_UNINSTALL.
bool RemoveProcessor(const std::string& name, const RemovalContext& context);
