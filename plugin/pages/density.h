// The host's print density option relabelled in the plug-in's language: every level-2 option item
// without a DMPubID whose first value mentions density gets the name "RC_DENSITY" and the values
// "RC_DENSITY_INDEX" followed by 0, 1, 2, ... (section "GPD"). The new texts belong to the plug-in and
// stay valid while the sheet exists; the host is told of each item through DrvUpdateUISetting.
#pragma once

#include "core/sheet_context.h"
#include "text/text_table.h"

// Section "GPD": "RC_DENSITY" and "RC_DENSITY_INDEX" (50 units each).
TextSection& DensityTexts();
void LoadDensityTexts();

// Relabels the density items of the sheet's host option items with the loaded texts. Without the host's
// interface the items are changed but the host is not told.
void RelabelDensity(DocSheetContext& sheet);
// Lets go of the texts made for a sheet context's earlier sheet (its option items are gone).
void ForgetDensityLabels(const DocSheetContext& sheet);
