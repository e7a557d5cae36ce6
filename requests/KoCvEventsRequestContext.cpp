/*
 * Queues requests under this context's database and, on destruction, deletes them before the
 * contexts that they may still point to.
 */
#include "requests/KoCvEventsRequestContext.h"

#include "requests/IKoCvRequest.h"

KoCvEventsRequestContext::~KoCvEventsRequestContext() {
    for (IKoCvRequest* request : mRequests)
        delete request;
    for (KoCvRequestContext* context : mContexts)
        delete context;
}

void KoCvEventsRequestContext::addRequest(IKoCvRequest* request) {
    if (!request)
        return;
    request->setContext(this);
    mRequests.push_back(request);
}
