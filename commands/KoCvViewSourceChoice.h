#pragma once
// What a new base view shows: filled by the source choice of the base view
// command, or in its place by the host's file dialog.

#include "kodb/KoDbObjectId.h"
#include "kout/KoString.h"
#include "velmirobj/KoDbViewRep.h"

class KoDbDatabase;

class KoCvViewSourceChoice {
public:
    KoDbDatabase* database = nullptr;
    // The model file, or the Merrow design's path.
    KoString fileName;
    KoDbViewRep::SourceType sourceKind = KoDbViewRep::kModelSpace;
    // Only the bodies listed of the model space.
    bool partial = false;
    KoDbObjectIdArray bodyIds;
    // Empty: the model's active one.
    KoString designView;
    KoString levelOfDetail;
    KoString positionalRepresentation;
    // Empty: the active project stays.
    KoString project;
    KoString designKey;
};
