#pragma once
// The Merrow source of drawing views: the path (or key) of the Merrow design
// the host document holds in memory, and the kind of design (2 for a flat
// pattern). Owned by the drawing's source manager.

#include "kodb/KoDbObject.h"
#include "kout/KoString.h"
#include "velmirobj/KoDbFiledState.h"

#include <cstdint>

struct KoDbViewRepMerrowSourceState {
    KoString path;
    std::int32_t type = 1;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.path);
        io(s.type);
    }
    bool isValid() const { return true; }
};

class KoDbViewRepMerrowSource : public KoDbFiledState<KoDbViewRepMerrowSourceState> {
public:
    static constexpr std::int32_t kFlatPattern = 2;

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const KoString& path() const { return mState.path; }
    std::int32_t getMerrowSourceType() const { return mState.type; }
    Vorn::ErrorStatus set(const KoString& path, std::int32_t type);
};
