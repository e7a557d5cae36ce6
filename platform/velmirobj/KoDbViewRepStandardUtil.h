#pragma once
// The drawing standard of a drawing, kept in an object under
// "CORVANE_STANDARD" of the named-objects dictionary. A drawing that has
// none uses the default standard.

#include "kout/VornStatus.h"
#include "velmirobj/KoDbViewRepStandardInfo.h"

class KoDbDatabase;

class KoDbViewRepStandardUtil {
public:
    static constexpr const wchar_t* kDictionaryKey = L"CORVANE_STANDARD";

    // eNullDatabase for a null database. With create, a drawing without a
    // stored standard gets the default one stored.
    static Vorn::ErrorStatus viewRepStandardInfo(KoDbDatabase* database,
                                                 KoDbViewRepStandardInfo& info, bool create);
    // Stores the standard (creating its object when create is true; without
    // it a drawing that has no stored standard answers eInvalidId).
    static Vorn::ErrorStatus setViewRepStandardInfo(KoDbDatabase* database,
                                                    const KoDbViewRepStandardInfo& info,
                                                    bool create);
};
