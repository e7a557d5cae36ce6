#pragma once
// Several views computed at once, each on a thread of its own (as many at a
// time as the machine has cores), as the server's update of several views
// does. The bodies are only read, so views of one model share them.

#include "geomentobj/KoViewProjector.h"

#include <string>
#include <vector>

struct KoViewJob {
    const std::vector<KoModelBody>* bodies = nullptr;
    KoViewCamera camera;
};

struct KoViewJobResult {
    KoKernel::Status status = KoKernel::Status::kOk;
    std::vector<KoProjectedCurve> curves;
    std::string message;
};

class KoViewBatch {
public:
    // One result per job, in job order; a job without bodies is kUnsupported.
    static std::vector<KoViewJobResult> project(const std::vector<KoViewJob>& jobs);
};
