/*
 * Replaces a source's bodies and their texts all or nothing, and stamps each new source and each
 * successful replacement with a revision from one process-wide counter.
 */
#include "velmirobj/KoMemMerrowSource.h"

#include "geomentobj/KoBodyFile.h"

#include <atomic>

namespace {
std::uint64_t newRevision() {
    // Atomic, so sources made on different threads get different numbers. The first is 1.
    static std::atomic<std::uint64_t> last{0};
    return ++last;
}
} // namespace

KoMemMerrowSource::KoMemMerrowSource(KoString path)
    : mPath(std::move(path)), mRevision(newRevision()) {}

Vorn::ErrorStatus KoMemMerrowSource::setBodies(const std::vector<KoModelBody>& bodies) {
    std::vector<KoModelBody> renumbered(bodies.size());
    std::vector<std::string> texts(bodies.size());
    for (std::size_t i = 0; i < bodies.size(); ++i)
        if (!KoBodyFile::renumbered(bodies[i], renumbered[i]).ok() ||
            !KoBodyFile::toText(renumbered[i], texts[i]).ok())
            return Vorn::eRefused;
    // Each body has passed by now. Building in locals is what leaves bodies, texts and revision
    // untouched when a later body is refused.
    mBodies = std::move(renumbered);
    mTexts = std::move(texts);
    mRevision = newRevision();
    return Vorn::eOk;
}
