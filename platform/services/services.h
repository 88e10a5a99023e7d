// What the service control manager offers the modules above it: the machine's services and their state.
#pragma once

#include "services/service_state.h"
