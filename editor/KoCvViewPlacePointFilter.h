#pragma once
// The point filter of a dragging view jig: installed for one drag in place
// of the document's current filter, which it puts back when it goes (also
// when an exception leaves the drag). Each point goes to the jig.

#include "kocore/KoEdInputPointManager.h"

class KoCvViewJig;

class KoCvViewPlacePointFilter : public KoEdInputPointFilter {
public:
    explicit KoCvViewPlacePointFilter(KoCvViewJig* jig);
    ~KoCvViewPlacePointFilter() override;
    KoCvViewPlacePointFilter(const KoCvViewPlacePointFilter&) = delete;
    KoCvViewPlacePointFilter& operator=(const KoCvViewPlacePointFilter&) = delete;

    int processInputPoint(const KoEdInputPoint& input, KoEdInputPointFilterResult& result) override;
    bool isInstalled() const { return mInstalled; }

private:
    KoCvViewJig* mJig;
    KoEdInputPointFilter* mPrevious = nullptr;
    bool mInstalled = false;
};
