// The event dialog's logic apart from the dialog: the working copy of one event block of the private
// settings record, and its copies between the record and the working copy. The four blocks share their
// members but not their order in the record.
#pragma once

#include "core/private_settings.h"
#include "windef.h"

// The events in the order of the Operation page's buttons.
enum EventIndex : int { kStartOfDocument, kStartOfPage, kEndOfPage, kEndOfDocument, kEventCount };

// One value per member of an event block.
struct EventSettings {
  BYTE sendCommand;
  BYTE feedToCut;
  BYTE command[kCommandCapacity];
  BYTE commandLength;
  BYTE drawer;
  BYTE cutMode;
  BYTE feedMm;
  BYTE herald;
  DWORD useHerald;
  BYTE buzzerVolume;
  BYTE buzzer;
  BYTE logo;
  BYTE logoAlign;
  BYTE logoAfterCut;
};

// The working copy and the event it belongs to, made by the Operation page for one run of the dialog.
struct EventEdit {
  int editedEvent = kStartOfDocument;
  EventSettings settings{};
};

// Copy every member of the event's block between the record and a working copy. Reading takes all 128
// command bytes; writing zeroes the block's command bytes, then fills in the first commandLength of them.
void CopyEventFromRecord(const PrivateSettings& record, int event, EventSettings& settings);
void CopyEventToRecord(const EventSettings& settings, int event, PrivateSettings& record);
