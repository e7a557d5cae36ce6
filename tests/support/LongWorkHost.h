#pragma once
// The host callback interface as a test of long work holds it: it counts the
// begins and ends of long work. Registered while the object lives.

#include "shell/KoCorvaneUtil.h"
#include "support/NullVelmirHost.h"

namespace kotest {

class LongWorkHost final : public NullVelmirHost {
public:
    LongWorkHost() { KoCorvaneUtil::setKoVelmirHost(this); }
    ~LongWorkHost() { KoCorvaneUtil::setKoVelmirHost(nullptr); }
    LongWorkHost(const LongWorkHost&) = delete;
    LongWorkHost& operator=(const LongWorkHost&) = delete;

    void beginLongOperation(const KoDbViewRepInfo*) override { ++begins; }
    void endLongOperation() override { ++ends; }

    int begins = 0;
    int ends = 0;
};

} // namespace kotest
