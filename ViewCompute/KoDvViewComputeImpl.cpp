/*
 * Answers the cut-body operations by joining what the library, the view rep and the service host
 * each know about a view. The library is addressed by the value of the view rep's handle, with 0
 * for a view still being created. The two operations that return a text collect a map first and
 * leave the JSON to KoDvCutBodyTexts; the others pass their arguments on to the library.
 */
#include "ViewCompute/KoDvViewComputeImpl.h"

#include "ViewCompute/KoDvCutBodyTexts.h"
#include "kodb/KoDbObjectPointer.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "win/Utf16.h"

namespace {

constexpr const char* kBodyOverrideFile = "Preview_Body.qvi";

std::string utf8(const VZR::WStr& text) {
    return win::toUtf8(win::fromUtf16(text));
}

// The file inside the folder; none for no folder, so nothing is written
// where the process happens to stand.
VZR::WStr bodyOverrideFile(const std::string& folder) {
    if (folder.empty())
        return VZR::WStr();
    std::string file = folder;
    // Either kind of slash counts as an ending, so "/tmp/a" and "/tmp/a/" both give
    // "/tmp/a/Preview_Body.qvi".
    if (file.back() != '/' && file.back() != '\\')
        file += '/';
    file += kBodyOverrideFile;
    return win::toUtf16(win::fromUtf8(file));
}

} // namespace

KoDvViewComputeImpl::KoDvViewComputeImpl() : mLibrary(std::make_shared<VZR::Vizorra>()) {}

// Members are destroyed in reverse order of declaration, so the context goes first only as long as
// it is declared after the library.
KoDvViewComputeImpl::~KoDvViewComputeImpl() = default;

bool KoDvViewComputeImpl::getCutBodyList(const KoDbObjectId& viewRepId, KoString& text) {
    const Key key = viewRepId.handle().value();
    VZR::CutBodyMap bodies;
    VZR::WStr sourceId;
    if (key == 0) {
        // A view being created: the library holds its bodies under key 0.
        if (!mLibrary->getCutBodyList(0, bodies, sourceId))
            return false;
    } else {
        KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForRead);
        // Belongs to the opened view rep, so it is used only inside this block, while viewRep is
        // in scope.
        const KoDbImpViewRep* imp =
            viewRep.openStatus() == Vorn::eOk ? viewRep->impViewRep() : nullptr;
        if (imp == nullptr)
            return false;
        // The library is asked here for the source id; the excluded paths themselves come from the
        // view rep below.
        VZR::OccPathSet unused;
        mLibrary->getExcludedCutBodies(key, unused, sourceId);
        // Goes in before the cut bodies because emplace keeps the first entry: a path found in
        // both lists stays false, left out of the cut.
        for (const KoDbOccurrencePath& path : imp->getExcludedCutBodies())
            bodies.emplace(path, false);
        if (const KoDbViewRepBodyManager* manager = imp->bodyManager()) {
            std::vector<KoDbViewRepCutBody> cut;
            manager->getCutBodies(cut);
            for (const KoDbViewRepCutBody& body : cut)
                bodies.emplace(body.path, true);
        }
    }
    text = KoString::fromUtf8(KoDvCutBodyTexts::cutBodyList(bodies, utf8(sourceId)));
    return true;
}

bool KoDvViewComputeImpl::getCutBodiesJson(Key key, KoString& text) {
    IKoMerrowServiceHost* host = KoDbViewRepUtil::getKoMerrowServiceHost();
    // Without a host there is no folder to name, and the caller's text stays unchanged.
    if (host == nullptr)
        return false;
    KoString folder;
    host->bodyOverrideFolder(folder);
    const std::string folderText = folder.toUtf8();
    const VZR::WStr file = bodyOverrideFile(folderText);
    // Whatever the library answers, the text says what it gave.
    VZR::BodyOverrideMap overrides;
    // With no folder the library gets a null file pointer, and the text is still made from the
    // overrides it returns.
    mLibrary->dumpViewBodyOverrides(key, file.empty() ? nullptr : &file, false, overrides);
    VZR::WStr sourceId;
    mLibrary->getViewSourceId(key, sourceId);
    text = KoString::fromUtf8(
        KoDvCutBodyTexts::bodyOverrides(overrides, folderText, key, utf8(sourceId)));
    return true;
}

bool KoDvViewComputeImpl::dumpViewBodyOverrides(Key key, const KoString& path) {
    const VZR::WStr file = win::toUtf16(path.str());
    VZR::BodyOverrideMap overrides;
    return mLibrary->dumpViewBodyOverrides(key, &file, true, overrides);
}

bool KoDvViewComputeImpl::computeViewBodyOverrides(Key key) {
    return mLibrary->computeViewBodyOverrides(key);
}

void KoDvViewComputeImpl::setExcludedCutBodies(const KoDbViewRepInfo* info) {
    if (info == nullptr)
        return;
    // An info with handle value 0 is stored under key 0, the key getCutBodyList reads for a view
    // being created.
    mLibrary->setExcludedCutBodies(info->viewRepId().handle().value(), info->excludedCutBodies());
}
