// The event dialog's larger steps: opening on the working copy, the Default button, and OK storing the
// controls into the working copy.
#pragma once

#include "windef.h"

void OpenEventDialog(HWND dialog);
// Shows the event's defaults; nothing is stored until OK.
void RestoreEventDefaults(HWND dialog);
// Stores every control into the working copy; false (after the message) when the command is too long.
bool StoreEventSettings(HWND dialog);
