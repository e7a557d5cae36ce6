#pragma once
// The checked call every drawing-manager operation makes: connection check,
// one call of the COM client, and a failing HRESULT turned into the
// operation's status with its error record.

#include "server/BrkDrawingManagerCOM.h"
#include "server/KoCvBrkAppMgr.h"
#include "shell/KoCvErrorList.h"
#include "shell/KoCvErrorStatus.h"

#include <cstdint>

namespace KoCvDrawingMgrCall {

inline constexpr const char* kFile = "BrkAppMgr";
// Statuses of drawing-manager failures that have no text of their own.
inline constexpr KoCv::ErrorStatus kSetViewCentreFailed{42};
inline constexpr KoCv::ErrorStatus kGetViewCentreFailed{43};
inline constexpr KoCv::ErrorStatus kViewCameraFailed{44};
inline constexpr KoCv::ErrorStatus kDeleteSheetFailed{61};
inline constexpr KoCv::ErrorStatus kDeleteViewFailed{63};
inline constexpr KoCv::ErrorStatus kCopyViewFailed{64};
inline constexpr KoCv::ErrorStatus kScaleFromBaseFailed{108};
inline constexpr KoCv::ErrorStatus kViewScaleFailed{109};
inline constexpr KoCv::ErrorStatus kShadedViewSyncFailed{118};

// The line of a failure that its callers report themselves.
inline constexpr std::int32_t kNoRecord = -1;

inline KoCv::ErrorStatus fail(KoCv::ErrorStatus status, std::int32_t line) {
    if (line != kNoRecord)
        KoCv::addError(status, kFile, line);
    return status;
}

// The server's own conditions: HRESULTs of facility 4 (the severity bit is
// not looked at) with a code of 5001 to 5007.
inline bool isServerFacility(HRESULT hr) {
    return ((static_cast<std::uint32_t>(hr) >> 16) & 0x1FFFu) == 4u;
}
inline bool isServerCode(HRESULT hr, std::uint32_t code) {
    return isServerFacility(hr) && (static_cast<std::uint32_t>(hr) & 0xFFFFu) == code;
}

// Runs call(client) after the connection check; a negative HRESULT answers
// status with the record at line.
template <class Call>
KoCv::ErrorStatus checked(KoCv::ErrorStatus status, std::int32_t line, Call call) {
    if (const KoCv::ErrorStatus connection = KoCvBrkAppMgr::checkServerConnection())
        return connection;
    return FAILED(call(*KoCvBrkAppMgr::comClient())) ? fail(status, line) : KoCv::eOk;
}

// The same for an operation that reads a value: a success that brought no
// reply (kBrkNoReply) read nothing, so it fails as a failing call would. The
// judge is whether a reply came, never what values it held.
template <class Call>
KoCv::ErrorStatus checkedRead(KoCv::ErrorStatus status, std::int32_t line, Call call) {
    return checked(status, line, [&](BrkDrawingManagerCOM& client) {
        const HRESULT hr = call(client);
        return hr == kBrkNoReply ? E_FAIL : hr;
    });
}

} // namespace KoCvDrawingMgrCall
