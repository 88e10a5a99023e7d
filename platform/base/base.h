// The base of the Windows layer: UTF-16 text, code pages, the handle table, the machine clock.
#pragma once

#include "base/clock.h"
#include "base/codepage.h"
#include "base/handles.h"
#include "base/wstr.h"
