// Removal of one of the maker's printers: its INF files when it is a USB printer, the queue, its driver
// and the network port it leaves unused.
#pragma once

#include <functional>
#include <string>

#include "removal_context.h"

enum class PrinterRemoval {
  Removed,     // the queue is gone (its driver and port were tried after `removed` was called)
  NotRemoved,  // the queue could not be deleted; go on with the next entry
  EndWalk,     // the printer could not be opened or read, or has jobs: the walk ends
};

// `removed` is called as soon as the queue is deleted, so that the list loses the entry before the
// spooler restart and the driver and port removal that follow.
PrinterRemoval RemovePrinter(const std::string& name, const RemovalContext& context,
                             const std::function<void()>& removed);

// Whether a port name occurs in the joined port names of all local printers (each followed by '@').
bool IsPortInUse(const std::string& port);
