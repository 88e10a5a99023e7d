// The per-event dialog (dialog 104) of the Operation page: it edits the working copy of one event block of
// the private settings record (the command, drawer or herald, buzzer, feed, cut and logo) and shows the
// paper path picture of the event's feed and cut.
#pragma once

#include "pages/event_dialog_model.h"
#include "plugin/operation_page_ids.h"
#include "text/text_table.h"
#include "windef.h"

// Section "DOCUMENT": the dialog's captions, labels and list entries (50 units, some 20) and its tooltips
// (1024), loaded each time the dialog opens.
TextSection& EventTexts();
void LoadEventTexts();

// Runs the dialog modally over `owner` on `edit`; returns IDOK when the working copy was stored, IDCANCEL
// otherwise.
INT_PTR RunEventDialog(HWND owner, EventEdit& edit);
INT_PTR CALLBACK EventDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
