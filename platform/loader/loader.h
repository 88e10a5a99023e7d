// What the loader offers the modules above it: the hook through which resources compiled into the
// build's own binaries are read.
#pragma once

#include "loader/compiled_resources.h"
