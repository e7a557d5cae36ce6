#include "geomentobj/KoViewBatch.h"

#include "geomentobj/KoBodyShape.h"
#include "geomentobj/KoOcctGuard.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// The bodies with solids of their own, for one thread.
std::vector<KoModelBody> ownCopies(const std::vector<KoModelBody>& bodies) {
    std::vector<KoModelBody> copies;
    copies.reserve(bodies.size());
    for (const KoModelBody& body : bodies) {
        KoModelBody copy;
        copy.id = body.id;
        if (body.shape)
            copy.shape = std::make_shared<const KoBodyShape>(body.shape->copied());
        copies.push_back(std::move(copy));
    }
    return copies;
}

void compute(const KoViewJob& job, bool alone, KoViewJobResult& result) {
    if (!job.bodies) {
        result.status = KoKernel::Status::kUnsupported;
        result.message = "a view without bodies";
        return;
    }
    const KoViewProjector projector(job.camera);
    if (alone || !projector.isValid()) {
        result.status = projector.project(*job.bodies, result.curves, &result.message);
        return;
    }
    std::vector<KoModelBody> copies;
    result.status = koOcctGuarded(KoKernel::Status::kComputationFailed, result.message, [&] {
        copies = ownCopies(*job.bodies);
        return KoKernel::Status::kOk;
    });
    if (result.status == KoKernel::Status::kOk)
        result.status = projector.project(copies, result.curves, &result.message);
}

// Nothing thrown may leave a thread of its own.
void run(const KoViewJob& job, bool alone, KoViewJobResult& result) noexcept {
    try {
        compute(job, alone, result);
    } catch (...) {
        result.curves.clear();
        result.status = KoKernel::Status::kComputationFailed;
        result.message = "the view could not be computed";
    }
}

} // namespace

std::vector<KoViewJobResult> KoViewBatch::project(const std::vector<KoViewJob>& jobs) {
    std::vector<KoViewJobResult> results(jobs.size());
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min(jobs.size(), cores);
    if (workers <= 1) {
        for (std::size_t i = 0; i < jobs.size(); ++i)
            run(jobs[i], true, results[i]);
        return results;
    }
    std::atomic<std::size_t> next{0};
    {
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (std::size_t w = 0; w < workers; ++w)
            threads.emplace_back([&] {
                for (std::size_t i = next++; i < jobs.size(); i = next++)
                    run(jobs[i], false, results[i]);
            });
    } // every thread has ended here
    return results;
}
