#pragma once
// The editor's viewports by number, as "CVPORT" names the current one.

#include "kodb/KoDbObjectId.h"

// The viewport of that number on the current document's current layout
// (each viewport takes its number when it is put on the layout); null
// without current document or when no viewport there has the number.
KoDbObjectId koedViewportIdFromNumber(int number);
