#pragma once
// The model-file source of a drawing view: the file and the kind flags the
// server reported for it. Owned by the view rep.

#include "kodb/KoDbObject.h"
#include "kout/KoString.h"
#include "velmirobj/KoDbFiledState.h"

#include <cstdint>

struct KoDbViewRepBriskenSourceState {
    KoString path;
    std::uint32_t flags = 0;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.path);
        io(s.flags);
    }
    bool isValid() const { return true; }
};

class KoDbViewRepBriskenSource : public KoDbFiledState<KoDbViewRepBriskenSourceState> {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const KoString& path() const { return mState.path; }
    std::uint32_t briskenSourceFlags() const { return mState.flags; }
    Vorn::ErrorStatus set(const KoString& path, std::uint32_t flags);
};
