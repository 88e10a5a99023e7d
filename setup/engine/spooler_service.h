// Control of the "Spooler" service through the service control manager, with the waits updates need.
#pragma once

#include <string>

#include "windef.h"

// Sends the stop control to the service; failures are not reported. No wait.
void SendSpoolerStop();
// Sends the stop control (failures not reported), then waits 100 ms.
void StopSpooler();
// Starts the service; a failure other than "already running" writes its text into `message`.
bool StartSpooler(std::string& message);
// Queries up to 10 times, 300 ms apart, until running; the last state (stopped when the service cannot
// be opened). A state other than running writes "StartSpoolService error".
DWORD WaitSpoolerRunning(std::string& message);
// Stop, 300 ms, start; nothing reported.
void RestartSpooler();
