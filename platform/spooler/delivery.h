// Where a job's bytes go and sending them there, when its document has ended:
//  - the document's output file, when StartDocPrinter named one (whatever the port);
//  - a standard TCP/IP port: a raw TCP connection to the port's host and port number;
//  - FILE: without an output file: nowhere (Windows would ask the user for a file name);
//  - any other port (LPT, COM, USB, the packages' ports): the device machine.ini connects to it,
//    "file:PATH" (bytes appended) or "tcp:HOST:PORT"; a port connected to nothing is offline.
#pragma once

#include "spooler/jobs.h"
#include "spooler/printers.h"

namespace vwin::spooler {

// ERROR_SUCCESS, or why the job stays queued.
DWORD deliver_job(const JobRecord& job, const PrinterRecord& printer);

}  // namespace vwin::spooler
