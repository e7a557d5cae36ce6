#pragma once
// Every operation of the view-computation interface, called once with
// arguments a do-nothing answer leaves as they were. Each call answers true
// when the operation answered true or changed what it was handed.

#include "kodb/KoDbDatabase.h"
#include "requests/IKoDvViewComputeImpl.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <functional>
#include <string>
#include <vector>

struct ViewComputeOperation {
    const char* name;
    // Written for this build's in-process computation (the cut-body and
    // body-override texts): its answer depends on the library.
    bool inProcess;
    std::function<bool(IKoDvViewComputeImpl&)> call;
};

// The arguments the calls use; they outlive the calls.
struct ViewComputeArguments {
    KoDbDatabase database;
    KoDbViewRepInfo info;
    KoDbObjectId viewRepId;
    // The request context is only named by the interface; the do-nothing
    // answers never look at it.
    alignas(std::max_align_t) unsigned char contextStorage[256] = {};
};

std::vector<ViewComputeOperation> viewComputeOperations(ViewComputeArguments& arguments);
