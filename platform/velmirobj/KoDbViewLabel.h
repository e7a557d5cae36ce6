#pragma once
// The label of a drawing view ("SECTION A-A", "DETAIL B"): a text entity on
// the layout whose visibility is 0 when shown and 1 when hidden.

#include "kodb/KoDbEntity.h"
#include "kout/KoString.h"
#include "velmirobj/KoDbFiledState.h"

struct KoDbViewLabelState {
    KoString text;
    std::int32_t visibility = 0;

    template <class Self, class Io>
    static void fields(Self& s, Io& io) {
        io(s.text);
        io(s.visibility);
    }
    bool isValid() const { return visibility == 0 || visibility == 1; }
};

class KoDbViewLabel : public KoDbFiledState<KoDbViewLabelState, KoDbEntity> {
public:
    enum Visibility : std::int32_t { kVisible = 0, kInvisible = 1 };

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const KoString& text() const { return mState.text; }
    Vorn::ErrorStatus setText(const KoString& text);
    Visibility visibility() const { return static_cast<Visibility>(mState.visibility); }
    Vorn::ErrorStatus setVisibility(Visibility visibility);
};
