#pragma once
// The module's questions about existing drawing views. The view-rep queries
// come with the request layer; until then a view cannot be examined, so each
// answers as it does for a view it cannot examine.

#include "kodb/KoDbObjectId.h"

class KoDbViewRepInfo;

namespace KoCvViewRepUtil {
// Fills the empty info so that it describes the existing view (the parent's
// info, when given, saves reading the parent again). False: not filled.
bool initialViewRepInfo(const KoDbObjectId& viewRepId, KoDbViewRepInfo* info,
                        const KoDbViewRepInfo* parentInfo);
// Whether the view no longer matches its model; false when it cannot be told.
bool isViewRepDirty(const KoDbObjectId& viewRepId);
} // namespace KoCvViewRepUtil
