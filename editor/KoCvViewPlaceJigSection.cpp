// Section and detail placement beside the parent view.

#include "editor/KoCvViewPlaceJig.h"

// Until section and detail views can be placed, their runs are cancelled.
KoEdJig::DragStatus KoCvViewPlaceJig::placeSection() { return kCancel; }

KoEdJig::DragStatus KoCvViewPlaceJig::placeDetail() { return kCancel; }

bool KoCvViewPlaceJig::updateDepthLine() { return false; }
