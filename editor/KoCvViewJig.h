#pragma once
// Base of the jigs that place views: the host's jig with the command that
// runs it, the viewport its transients are drawn in (the current one when
// the jig was made), and the hooks its point filter and key handler call.

#include "kocore/KoEdJig.h"
#include "kout/KoArray.h"

class KoApDocument;
class KoCvViewEditorImpl;
class KoDbEntity;
class KoEdInputPoint;
class KoEdInputPointFilterResult;

class KoCvViewJig : public KoEdJig {
public:
    explicit KoCvViewJig(KoCvViewEditorImpl* owner);
    ~KoCvViewJig() override;
    KoCvViewJig(const KoCvViewJig&) = delete;
    KoCvViewJig& operator=(const KoCvViewJig&) = delete;

    // The jig's own hooks, in this order.
    // The point filter's question: 1 keeps the host's point.
    virtual int processInputPoint(const KoEdInputPoint& input, KoEdInputPointFilterResult& result);
    virtual bool onKey(unsigned key);
    virtual void onKeyEvent(unsigned key, bool down);
    virtual bool keyTooltip(unsigned key, wchar_t* text, std::size_t size);
    virtual void hideTransients() {}
    virtual void showTransients() {}

    // "LASTPOINT" := the point in user coordinates, so typed relative input
    // starts there.
    void setLastPoint(const KoGePoint3d& point);
    // Draws the shown transient again in the jig's viewports.
    void updateTransient(KoDbEntity* entity);

    KoCvViewEditorImpl* owner() const { return mOwner; }
    KoApDocument* document() const { return mDocument; }
    const KoArray<int>& viewportNumbers() const { return mViewportNumbers; }
    bool isFirstSample() const { return mFirstSample; }
    void setFirstSample(bool first) { mFirstSample = first; }
    const KoGePoint3d& sampledPoint() const { return mSampledPoint; }

protected:
    KoGePoint3d mSampledPoint;

private:
    KoCvViewEditorImpl* mOwner;
    KoApDocument* mDocument;
    KoArray<int> mViewportNumbers;
    bool mFirstSample = true;
};
