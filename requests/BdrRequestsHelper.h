#pragma once
// Server edits that several requests share.

#include "win/WinTypes.h"

#include <cstdint>

struct KoDbViewRepStandardInfo;

class BdrRequestsHelper {
public:
    // Writes the drawing standard as the server's view standard word, marked
    // current and with the present automatic-update state. E_POINTER without a
    // document or standard; E_FAIL (with its record) when the server refuses.
    static HRESULT setViewStandardSetting(std::uint32_t documentId,
                                          const KoDbViewRepStandardInfo* standard);
};
