#pragma once
// The requests that host events queue while a command runs, replayed in order
// when it ends. One per entry of a document's command stack, made when first
// asked for. It owns the requests and the contexts it holds: its destructor
// deletes every one, whatever a request's reference count.

#include <vector>

#include "requests/KoCvRequestContext.h"

class IKoCvRequest;

class KoCvEventsRequestContext : public KoCvRequestContext {
public:
    KoCvEventsRequestContext() = default;
    ~KoCvEventsRequestContext() override;
    KoCvEventsRequestContext(const KoCvEventsRequestContext&) = delete;
    KoCvEventsRequestContext& operator=(const KoCvEventsRequestContext&) = delete;

    // Nothing for null. Otherwise the request takes the context's database
    // (the queued requests keep the default setContext, which takes only the
    // database) and joins the end of the queue.
    void addRequest(IKoCvRequest* request);

    const std::vector<IKoCvRequest*>& requests() const { return mRequests; }
    // Contexts that queued requests refer to; the context owns them too.
    std::vector<KoCvRequestContext*>& contexts() { return mContexts; }

private:
    std::vector<IKoCvRequest*> mRequests;
    std::vector<KoCvRequestContext*> mContexts;
};
