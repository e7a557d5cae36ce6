#pragma once
// How a detail view shows its boundary in itself and in its parent: the
// full boundary, and the line connecting the two. Owned by the detail view rep.

#include "kodb/KoDbObject.h"
#include "velmirobj/KoDbFiledState.h"

struct KoDbViewRepDetailDefinitionState {
    bool displayFullBoundary = false;
    bool displayConnectLine = false;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.displayFullBoundary);
        io(s.displayConnectLine);
    }
    bool isValid() const { return true; }
};

class KoDbViewRepDetailDefinition : public KoDbFiledState<KoDbViewRepDetailDefinitionState> {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    bool displayFullBoundary() const { return mState.displayFullBoundary; }
    bool displayConnectLine() const { return mState.displayConnectLine; }
    Vorn::ErrorStatus set(const KoDbViewRepDetailDefinitionState& values);
};
