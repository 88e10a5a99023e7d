// The paper path picture of the event dialog: which bitmap resource shows an event's feed and cut.
#pragma once

#include "windef.h"

// The bitmap resource number (136..149) for `event` (in the order of the Operation page's buttons:
// 0 Start of Document, 1 Start of Page, 2 End of Page, 3 End of Document), the state of "Feed to cut
// position before cut" and the cut list's selection (0 No Cut; 1 and 2 a partial or full cut; anything
// else, such as no selection, is taken as no cut). 0 for an event outside 0..3.
WORD PaperPathPictureId(int event, BOOL feedToCut, int cutSelection);
