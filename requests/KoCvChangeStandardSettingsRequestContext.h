#pragma once
// The context of the change of the drawing's view standard (type 19): the
// caller's record of the standard, not owned.

#include "requests/KoCvRequestContext.h"

class KoDbViewRepStandardInfo;

class KoCvChangeStandardSettingsRequestContext : public KoCvRequestContext {
public:
    const KoDbViewRepStandardInfo* standardInfo() const { return mStandardInfo; }
    void setStandardInfo(const KoDbViewRepStandardInfo* info) { mStandardInfo = info; }

private:
    const KoDbViewRepStandardInfo* mStandardInfo = nullptr;
};
