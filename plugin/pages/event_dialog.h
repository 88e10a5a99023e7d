// The per-event dialog (dialog 104) of the Operation page: it edits the working copy of one event block of
// the private settings record (the command, drawer or herald, buzzer, feed, cut and logo) and shows the
// paper path picture of the event's feed and cut.
#pragma once

#include "core/private_settings.h"
#include "plugin/operation_page_ids.h"
#include "text/text_table.h"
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

// The working copy and the event it belongs to; one per process, used while the dialog is open.
struct EventEdit {
  int editedEvent = kStartOfDocument;
  EventSettings settings{};
};
EventEdit& CurrentEventEdit();

// Copy every member of the event's block between the record and a working copy. Reading takes all 128
// command bytes; writing zeroes the block's command bytes, then fills in the first commandLength of them.
void CopyEventFromRecord(const PrivateSettings& record, int event, EventSettings& settings);
void CopyEventToRecord(const EventSettings& settings, int event, PrivateSettings& record);

// Section "DOCUMENT": the dialog's captions, labels and list entries (50 units, some 20) and its tooltips
// (1024), loaded each time the dialog opens.
TextSection& EventTexts();
void LoadEventTexts();

// Runs the dialog modally over `owner` for CurrentEventEdit(); returns IDOK when the working copy was
// stored, IDCANCEL otherwise.
INT_PTR RunEventDialog(HWND owner);
INT_PTR CALLBACK EventDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
