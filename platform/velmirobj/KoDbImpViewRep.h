#pragma once
// The implementation object of a drawing view, reached through the view rep's
// id: the view rep is opened (for read to ask, for write to set) and closed
// again by each call. The library holds no view reps yet, so every id names
// nothing and each call answers eInvalidId (eNullObject for a null id).

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"
#include "velmirobj/KoDbViewRep.h"

class KoDbImpViewRep {
public:
    static Vorn::ErrorStatus viewType(const KoDbObjectId& viewRepId, KoDbViewRep::ViewType& type);
    // Whether the view takes its scale from its parent view.
    static Vorn::ErrorStatus inheritScale(const KoDbObjectId& viewRepId, bool& inherit);
    static Vorn::ErrorStatus setInheritScale(const KoDbObjectId& viewRepId, bool inherit);
    // Whether the view was out of date when the drawing was last saved.
    static Vorn::ErrorStatus isDirtyBeforeLastSave(const KoDbObjectId& viewRepId, bool& dirty);
    static Vorn::ErrorStatus setDirtyBeforeLastSave(const KoDbObjectId& viewRepId, bool dirty);
};
