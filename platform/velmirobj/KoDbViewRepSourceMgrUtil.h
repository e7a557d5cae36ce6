#pragma once
// The drawing's view sources: its source manager in the named objects, its
// one model-space source and its Merrow sources.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

class KoDbDatabase;
class KoDbViewRepInfo;

class KoDbViewRepSourceMgrUtil {
public:
    // The drawing's source manager; made when there is none and create is
    // set, else null.
    static KoDbObjectId viewRepSourceMgrId(KoDbDatabase* database, bool create);
    // The drawing's model-space view source; null when it has none.
    static KoDbObjectId modelSpaceViewSourceId(KoDbDatabase* database);
    // The source of a new view of the info's database: for a model-space
    // view the drawing's model-space source (made when it has none); for a
    // Merrow view the drawing's Merrow source of the info's source key (made
    // when it has none). eRefused for a model-file view (its source comes
    // with the view rep) or a source key that is empty; eNullDatabase
    // without database.
    static Vorn::ErrorStatus createViewRepSource(const KoDbViewRepInfo& info,
                                                 KoDbObjectId& sourceId);
};
