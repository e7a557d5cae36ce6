// The cut-body list of a cloud-model view, which the ribbon shows, and the
// bodies the ribbon hands back as left out of the cut.

#include "editor/KoCvViewEditorImpl.h"

#include "kopal/KoPal.h"
#include "requests/IKoCvRequestBackEnd.h"
#include "requests/IKoDvViewComputeImpl.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <json/json.h>

#include <string_view>

namespace {

// The paths of member "EXCL": an array or object of paths, each an array or
// object of unsigned integers (anything else in a path's place is an empty
// path). A root without "EXCL", or one of another kind, gives no paths.
// False, with the paths untouched, for text that is not a JSON object or a
// path element that is not an unsigned 64-bit integer.
bool readExclusions(std::string_view text, KoDbOccurrencePathSet& paths) {
    try {
        Json::Value root;
        if (!Json::Reader().parse(text.data(), text.data() + text.size(), root, false) ||
            !root.isObject())
            return false;
        KoDbOccurrencePathSet read;
        const Json::Value& excluded = root["EXCL"];
        if (excluded.isArray() || excluded.isObject()) {
            for (const Json::Value& element : excluded) {
                KoDbOccurrencePath path;
                if (element.isArray() || element.isObject()) {
                    for (const Json::Value& number : element) {
                        if (!number.isUInt64())
                            return false;
                        path.push_back(number.asUInt64());
                    }
                }
                read.insert(std::move(path));
            }
        }
        paths = std::move(read);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

std::string KoCvViewEditorImpl::getCutBodyList() {
    if (!koIsMerrowDoc() || mViewInfo == nullptr)
        return {};
    KoString list;
    if (!IKoCvRequestBackEnd::get().viewCompute().getCutBodyList(mViewInfo->viewRepId(), list))
        return {};
    return list.toUtf8();
}

void KoCvViewEditorImpl::handleCutBodyEvent(const std::string& exclusions) {
    // The ribbon may hand back exclusions while no view is edited.
    if (mViewInfo == nullptr)
        return;
    KoDbOccurrencePathSet paths;
    if (!readExclusions(exclusions, paths))
        return;
    mViewInfo->setExcludedCutBodies(paths);
    if (!mViewInfo->viewRepId().isNull())
        mViewInfo->setExcludedCutBodiesChanged(true);
    // Reported also when the set is the same: the ribbon asked for it.
    mDirty |= kDirtyCutBodyExclusion;
    notifyPropertyChanged(kDirtyCutBodyExclusion);
}
