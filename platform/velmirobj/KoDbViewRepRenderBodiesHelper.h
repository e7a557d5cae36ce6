#pragma once
// The bodies a preview of a model-space view renders when the view's parent
// was computed by the server: the bodies the parent shows. The library keeps
// them as its transient bodies until they are cleared or it goes. The
// stand-in's transient bodies are the model-space bodies themselves, found
// by the ids the parent's hidden-line data names (their handles).

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

class KoDbViewRepRenderBodiesHelper {
public:
    KoDbViewRepRenderBodiesHelper() = default;
    ~KoDbViewRepRenderBodiesHelper() { clearTransientBodies(); }
    KoDbViewRepRenderBodiesHelper(const KoDbViewRepRenderBodiesHelper&) = delete;
    KoDbViewRepRenderBodiesHelper& operator=(const KoDbViewRepRenderBodiesHelper&) = delete;

    // The bodies of the view rep, or with a null id of the parent, replacing
    // the list given. Unless changed (or none are kept yet) the bodies kept
    // from the last call are answered; transient keeps the new ones.
    // eNullObject when neither id is given, the view rep's open status when
    // it does not open, eInvalidId when it shows no body that opens.
    Vorn::ErrorStatus getBodiesForRendering(const KoDbObjectId& viewRepId,
                                            const KoDbObjectId& parentViewRepId,
                                            KoDbObjectIdArray& bodies, bool transient,
                                            bool changed);
    void clearTransientBodies() { mTransientBodies.removeAll(); }
    const KoDbObjectIdArray& transientBodies() const { return mTransientBodies; }

private:
    KoDbObjectIdArray mTransientBodies;
};
