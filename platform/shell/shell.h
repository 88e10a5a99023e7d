// What the shell offers the programs above it: the programs it started on the machine.
#pragma once

#include "shell/started_programs.h"
