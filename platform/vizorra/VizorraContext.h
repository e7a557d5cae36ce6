#pragma once
// What one operation of the library works on: the views to compute (the
// front one is the view being created), the model source, the keys to
// update and the bend directions of sheet-metal occurrences. The caller
// keeps one context and clears it at the start of each operation.

#include "vizorra/DrawingViewData.h"
#include "vizorra/DrawingViewModelSource.h"
#include "vizorra/VizorraTypes.h"

#include <list>
#include <map>
#include <memory>
#include <vector>

namespace VZR {

class VizorraContext {
public:
    VizorraContext();
    ~VizorraContext();
    VizorraContext(const VizorraContext&) = delete;
    VizorraContext& operator=(const VizorraContext&) = delete;

    // Empties the views, the model source, the keys and the bend data; the
    // views the library holds are not touched.
    void cleanupData();

    void dirtyViews(const std::vector<Key>& keys) { mDirty = keys; }
    const std::vector<Key>& dirtyViews() const { return mDirty; }
    // True: the occurrence bends up.
    void addBendUpDownInfo(const WStr& sourceId, const std::map<OccPath, bool>& bendUp) {
        mBendUp[sourceId] = bendUp;
    }
    const std::map<WStr, std::map<OccPath, bool>>& bendUpDownInfo() const { return mBendUp; }

    std::list<std::shared_ptr<DrawingViewData>> views;
    DrawingViewModelSource modelSource;

private:
    std::vector<Key> mDirty;
    std::map<WStr, std::map<OccPath, bool>> mBendUp;
};

} // namespace VZR
