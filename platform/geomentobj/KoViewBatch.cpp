/*
 * Runs every view job through a KoViewProjector of its own. Worker threads draw job indices from
 * one shared atomic counter until it passes the end, and each writes only to the result slot of
 * the index it drew, so results keep the job order and need no lock.
 */
#include "geomentobj/KoViewBatch.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

// Nothing thrown may leave a thread of its own.
void run(const KoViewJob& job, KoViewJobResult& result) noexcept {
    if (!job.bodies) {
        result.status = KoKernel::Status::kUnsupported;
        result.message = "a view without bodies";
        return;
    }
    try {
        result.status =
            KoViewProjector(job.camera).project(*job.bodies, result.curves, &result.message);
    } catch (...) {
        result.curves.clear();
        result.status = KoKernel::Status::kComputationFailed;
        result.message = "the view could not be computed";
    }
}

} // namespace

std::vector<KoViewJobResult> KoViewBatch::project(const std::vector<KoViewJob>& jobs) {
    std::vector<KoViewJobResult> results(jobs.size());
    // hardware_concurrency may return 0 when the count is unknown; 1 then stands in, and the jobs
    // run on the caller's thread.
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t workers = std::min(jobs.size(), cores);
    if (workers <= 1) {
        for (std::size_t i = 0; i < jobs.size(); ++i)
            run(jobs[i], results[i]);
        return results;
    }
    // Each next++ hands out an index once, so a worker that finishes a quick view simply takes
    // another.
    std::atomic<std::size_t> next{0};
    {
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (std::size_t w = 0; w < workers; ++w)
            threads.emplace_back([&] {
                for (std::size_t i = next++; i < jobs.size(); i = next++)
                    run(jobs[i], results[i]);
            });
    } // every thread has ended here
    return results;
}
