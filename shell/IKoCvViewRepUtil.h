#pragma once
// The view-rep utilities of the request layer that the shell asks about its
// drawing views: whether a view is out of date or has lost its model, and the
// update of every view of a drawing. The module's start-up wiring answers
// get() with the request layer's implementation.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

class KoDbDatabase;

class IKoCvViewRepUtil {
public:
    static IKoCvViewRepUtil& get();

    // False when it cannot be told.
    virtual bool isViewRepDirty(const KoDbObjectId& viewRepId) = 0;
    // True when it cannot be told.
    virtual bool isViewRepUnresolved(const KoDbObjectId& viewRepId) = 0;
    // Each layout that has a server sheet in turn, the active one last.
    virtual Vorn::ErrorStatus updateAllViews(KoDbDatabase* database) = 0;

protected:
    ~IKoCvViewRepUtil() = default;
};
