#pragma once
// The stored drawing standard of a drawing, saved with it.

#include "kodb/KoDbObject.h"
#include "velmirobj/KoDbViewRepStandardInfo.h"

class KoDbViewRepStandard : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const KoDbViewRepStandardInfo& info() const { return mInfo; }
    // Needs the object open for write; eRefused otherwise.
    Vorn::ErrorStatus setInfo(const KoDbViewRepStandardInfo& info);

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    KoDbViewRepStandardInfo mInfo;
};
