// The base of the Windows layer: UTF-16 text, code pages, the handle table, the machine clock, and
// the Linux side's file descriptors, files written whole and locks between processes.
#pragma once

#include "base/atomic_file.h"
#include "base/clock.h"
#include "base/codepage.h"
#include "base/file_lock.h"
#include "base/handles.h"
#include "base/unique_fd.h"
#include "base/wstr.h"
