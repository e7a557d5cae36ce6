/*
 * Turns a request type number into one synchronous run: the factory map makes the request, which
 * gets a database, then its context, then runs its phases. Registration must come first, since a
 * type without a factory cannot run. Failures come back as HRESULTs, and those past the connection
 * check also add an error record.
 */
#include "requests/KoCvRequestMgr.h"

#include "kodb/KoDbHostApplicationServices.h"
#include "requests/KoCvAnnotationMonitorToggle.h"
#include "requests/KoCvRequest.h"
#include "requests/KoCvRequestFactories.h"
#include "requests/KoCvRequestType.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/KoCvErrorList.h"

#include <new>

namespace {

// Error records carry these fixed values, one line number per kind of failure, not the position in
// this source.
constexpr const char* kFile = "BdrBaseRequest";
constexpr int kNoRequestLine = 433;
constexpr int kContextRefusedLine = 443;
constexpr int kRunFailedLine = 474;

// Releases the request however the call ends.
class ReleaseScope {
public:
    explicit ReleaseScope(IKoCvRequest& request) : mRequest(request) {}
    // Gives up the factory's initial reference; at a count of 1 that deletes the request.
    ~ReleaseScope() { mRequest.release(); }
    ReleaseScope(const ReleaseScope&) = delete;
    ReleaseScope& operator=(const ReleaseScope&) = delete;

private:
    IKoCvRequest& mRequest;
};

// The annotations follow every representation change the sheet and view
// updates and the cut edits make at once, and an edit's every second one.
void stepAnnotationMonitor(int requestType) {
    switch (requestType) {
    case kUpdateViewsRequest:
    case kEditSectionLineRequest:
    case kUpdateSheetRequest:
    case kEditDetailViewBoundaryRequest:
        KoCvAnnotationMonitorToggle::update();
        break;
    case kEditViewRequest:
        KoCvAnnotationMonitorToggle::step();
        break;
    default:
        break;
    }
}

} // namespace

HRESULT KoCvRequestMgr::registerRequests() {
    if (mRegistered)
        return S_OK;
    for (const KoCvRequestTypeEntry& entry : kKoCvRequestTypes)
        registerRequest(entry.type, koCvRequestFactory(entry.type));
    mRegistered = true;
    return S_OK;
}

void KoCvRequestMgr::registerRequest(int requestType, Factory factory) {
    // emplace leaves an existing entry alone, so a factory registered for type 5 beforehand
    // survives registerRequests.
    if (factory)
        mFactories.emplace(requestType, factory);
}

HRESULT KoCvRequestMgr::executeRequest(std::uint32_t documentId, int requestType,
                                       KoCvRequestContext* context) {
    if (IKoCvBackEnd::get().appMgr().checkConnectBriskenStatus() ==
        KoCv::eBriskenOrServerNotAvailable)
        return E_FAIL;
    const auto found = mFactories.find(requestType);
    // An unregistered type and a factory that ran out of memory both give null here.
    KoCvRequest* request = found == mFactories.end() ? nullptr : found->second();
    if (!request) {
        KoCv::addError(KoCv::eGeneralError, kFile, kNoRequestLine);
        return E_UNEXPECTED;
    }
    ReleaseScope release(*request);
    HRESULT hr = S_OK;
    try {
        // Only a fallback: the base setContext replaces it when the context names a database.
        if (!request->database())
            request->setDatabase(kodbHostApplicationServices()->workingDatabase());
        if (!request->setContext(context)) {
            KoCv::addError(KoCv::eGeneralError, kFile, kContextRefusedLine);
            return E_FAIL;
        }
        // Comes after the context is accepted, so a refused request leaves the monitor untouched.
        stepAnnotationMonitor(requestType);
        hr = request->run(documentId, this);
    } catch (const std::bad_alloc&) {
        hr = E_OUTOFMEMORY;
    } catch (...) {
        hr = E_FAIL;
    }
    if (FAILED(hr))
        KoCv::addError(KoCv::eGeneralError, kFile, kRunFailedLine);
    return hr;
}
