// The spooler restart after each removal, and the computer restart offered at the end.
#pragma once

// Stop control, 2000 ms without checking that the service stopped, then start.
void RestartSpoolerAfterRemoval();

// Enables the shutdown privilege of the process token and, only when that succeeded, asks for a restart.
// False when the privilege could not be enabled or the request failed.
bool RestartComputer();
