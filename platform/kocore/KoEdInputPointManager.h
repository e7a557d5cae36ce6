#pragma once
// The document's input-point manager and its point filter: the filter sees
// every point the pointer gives while a jig drags and may put another in its
// place. The manager keeps one current filter.

#include "koge/KoGePoint3d.h"
#include "kout/KoRxObject.h"

#include <cstdint>

class KoApDocument;

// What the host computed for one pointer sample.
class KoEdInputPoint {
public:
    KoEdInputPoint(KoApDocument* document, const KoGePoint3d& computed)
        : mDocument(document), mComputed(computed) {}
    KoApDocument* document() const { return mDocument; }
    const KoGePoint3d& computedPoint() const { return mComputed; }
    bool pointComputed() const { return true; }
    int osnapMask() const { return 0; }

private:
    KoApDocument* mDocument;
    KoGePoint3d mComputed;
};

// The filter's answer: a point in place of the computed one, or a retry.
class KoEdInputPointFilterResult {
public:
    void setNewPoint(const KoGePoint3d& point) {
        mNewPoint = point;
        mHasNewPoint = true;
    }
    void setRetry(bool retry) { mRetry = retry; }
    bool hasNewPoint() const { return mHasNewPoint; }
    const KoGePoint3d& newPoint() const { return mNewPoint; }
    bool retry() const { return mRetry; }

private:
    KoGePoint3d mNewPoint;
    bool mHasNewPoint = false;
    bool mRetry = false;
};

class KoEdInputPointFilter : public KoRxObject {
public:
    virtual int processInputPoint(const KoEdInputPoint& input,
                                  KoEdInputPointFilterResult& result) = 0;
    virtual bool mouseHasMoved() const { return true; }
    // The host's two further operations.
    virtual int revokeAllowed() const { return 0; }
    virtual KoEdInputPointFilter* filter() { return this; }
};

class KoEdInputPointManager {
public:
    KoEdInputPointFilter* currentPointFilter() const { return mFilter; }
    // Refused (3) while another filter is current.
    int registerPointFilter(KoEdInputPointFilter* filter);
    // Refused (3) for a filter that is not current.
    int revokePointFilter(KoEdInputPointFilter* filter);

private:
    KoEdInputPointFilter* mFilter = nullptr;
};
