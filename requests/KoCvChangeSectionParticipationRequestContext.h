#pragma once
// The context of the change of the bodies' section participation (type 7):
// the bodies of the view and the participation the command chose for them.

#include <cstdint>

#include "requests/KoCvEditViewBodiesRequestContext.h"

class KoCvChangeSectionParticipationRequestContext : public KoCvEditViewBodiesRequestContext {
public:
    std::int32_t participation() const { return mParticipation; }
    void setParticipation(std::int32_t participation) { mParticipation = participation; }

private:
    std::int32_t mParticipation = 0;
};
