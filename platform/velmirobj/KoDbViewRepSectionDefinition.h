#pragma once
// How a section view cuts its parent's model: aligned or straight, full depth
// or to a depth, how bodies take part, and to which segment of the cut line
// the view is constrained (1 first, 2 last). Owned by the section view rep.

#include "kodb/KoDbObject.h"
#include "velmirobj/KoDbFiledState.h"

#include <cmath>
#include <cstdint>

struct KoDbViewRepSectionDefinitionState {
    bool methodAligned = false;
    bool fullDepth = true;
    double depth = 0.0;
    std::uint32_t participation = 0;
    std::uint32_t constrainTo = 1;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.methodAligned);
        io(s.fullDepth);
        io(s.depth);
        io(s.participation);
        io(s.constrainTo);
    }
    bool isValid() const { return std::isfinite(depth) && depth >= 0.0; }
};

class KoDbViewRepSectionDefinition : public KoDbFiledState<KoDbViewRepSectionDefinitionState> {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    bool methodAligned() const { return mState.methodAligned; }
    bool fullDepth() const { return mState.fullDepth; }
    double depth() const { return mState.depth; }
    std::uint32_t participation() const { return mState.participation; }
    std::uint32_t constrainTo() const { return mState.constrainTo; }
    // eRefused for a negative or non-finite depth.
    Vorn::ErrorStatus set(const KoDbViewRepSectionDefinitionState& values);
};
