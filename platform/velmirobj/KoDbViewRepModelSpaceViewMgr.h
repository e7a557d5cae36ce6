#pragma once
// The model-space view manager of one host database: what the library keeps
// about the drawing views whose source is the drawing's own model space.

#include "kout/KoString.h"

class KoDbDatabase;

class KoDbViewRepModelSpaceViewMgr {
public:
    KoDbViewRepModelSpaceViewMgr(KoDbDatabase* database, KoString key)
        : mDatabase(database), mKey(std::move(key)) {}
    KoDbViewRepModelSpaceViewMgr(const KoDbViewRepModelSpaceViewMgr&) = delete;
    KoDbViewRepModelSpaceViewMgr& operator=(const KoDbViewRepModelSpaceViewMgr&) = delete;

    KoDbDatabase* database() const { return mDatabase; }
    const KoString& key() const { return mKey; }

private:
    KoDbDatabase* mDatabase;
    KoString mKey;
};
