#pragma once
// What a drawing view holds of one body it shows: the body's id and whether
// the persistent subentity ids of its projected edges are still provisional
// (named before the body's naming data was complete). Owned by the view rep.

#include "kodb/KoDbObject.h"
#include "velmirobj/KoDbFiledState.h"

#include <cstdint>

struct KoDbViewRepProjectedHolderState {
    std::uint64_t body = 0;
    bool provisionalIds = false;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.body);
        io(s.provisionalIds);
    }
    bool isValid() const { return true; }
};

class KoDbViewRepProjectedHolder : public KoDbFiledState<KoDbViewRepProjectedHolderState> {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    std::uint64_t bodyId() const { return mState.body; }
    bool hasProvisionalPersSubentIds() const { return mState.provisionalIds; }
    Vorn::ErrorStatus setHasProvisionalPersSubentIds(bool provisional);

private:
    friend class KoDbViewRepHelper;
    Vorn::ErrorStatus setBodyId(std::uint64_t body);
};
