// What the system module offers the modules above it and the tools: the machine's restart requests.
#pragma once

#include "system/restart.h"
