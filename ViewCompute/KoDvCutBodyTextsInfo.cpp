/*
 * Carries an exclusion text into a view's info through a local set, so a malformed text returns
 * before the info is touched.
 */
#include "ViewCompute/KoDvCutBodyTexts.h"

#include "velmirobj/KoDbViewRepInfo.h"

bool KoDvCutBodyTexts::readExclusions(std::string_view text, KoDbViewRepInfo& info) {
    PathSet paths;
    if (!readExclusions(text, paths))
        return false;
    info.setExcludedCutBodies(paths);
    // A null handle means the view does not exist yet.
    if (!info.viewRepId().handle().isNull())
        info.setExcludedCutBodiesChanged(true);
    return true;
}
