#pragma once
// The drawing's view source objects. The library makes no model-space view
// source objects yet: a drawing has one only when a test gives it one.

#include "kodb/KoDbObjectId.h"

class KoDbDatabase;

class KoDbViewRepSourceMgrUtil {
public:
    // The drawing's model-space view source; null when it has none.
    static KoDbObjectId modelSpaceViewSourceId(KoDbDatabase* database);
};

namespace kotest {
// Gives the database a model-space view source id (null takes it away).
void setModelSpaceViewSourceId(KoDbDatabase* database, const KoDbObjectId& sourceId);
// No database has a model-space view source.
void resetModelSpaceViewSources();
} // namespace kotest
