// The image cache of the preview helper and the images it renders.

#include "editor/KoCvViewPreviewHelper.h"

#include "kopal/KoPal.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvDrawingMgr.h"
#include "velmirobj/IKoMerrowServiceHost.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepStandardInfo.h"
#include "velmirobj/KoDbViewRepStandardUtil.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "win/Paths.h"
#include "win/Utf16.h"

#include <filesystem>

// One rendered image, with the camera asked for, the camera it was made with and its extents.
// Destroying an entry also destroys its alternatives, and each deletes the file it owns, so
// emptying the map cleans the disk as well.
struct KoCvViewPreviewHelper::ImageCacheEntry {
    KoString sourceKey;
    KoString imagePath;
    // Server images are the helper's to delete; cloud images stay on disk.
    bool ownsFile = false;
    // matches() compares this camera with a new request; resultCamera is what a cache hit hands
    // back to the caller.
    KoDbViewRepCamera requestedCamera{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    KoDbViewRepCamera resultCamera{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    KoDbExtents extents;
    // Further images under the same key, for another source or camera. They are added to the entry
    // in the map, not to one another, so a search goes one level deep.
    std::vector<Entry> alternatives;

    ~ImageCacheEntry() { dropFile(); }

    // Both fields are reset even if the removal fails, so a second call does nothing and
    // fileExists() reports false.
    void dropFile() {
        if (ownsFile && !imagePath.isEmpty()) {
            std::error_code ignored;
            std::filesystem::remove(imagePath.toUtf8(), ignored);
        }
        imagePath = KoString();
        ownsFile = false;
    }
    // A remembered path is no proof, since the file may have been removed meanwhile;
    // getPreviewImage then renders the entry again.
    bool fileExists() const {
        std::error_code ignored;
        return !imagePath.isEmpty() &&
               std::filesystem::is_regular_file(imagePath.toUtf8(), ignored);
    }
    // The same source seen along the same line with the same target and up.
    bool matches(const KoString& key, const KoDbViewRepCamera& camera) const {
        if (sourceKey.str() != key.str())
            return false;
        // Directions are compared normalised, so eyes at (0, 0, 10) and (0, 0, 50) looking at the
        // origin match. When either direction has no length, just the target and up vector decide.
        const KoGeVector3d mine = requestedCamera.target() - requestedCamera.eye();
        const KoGeVector3d theirs = camera.target() - camera.eye();
        if (!mine.isZeroLength() && !theirs.isZeroLength() &&
            !mine.normal().isEqualTo(theirs.normal()))
            return false;
        return requestedCamera.target().isEqualTo(camera.target()) &&
               requestedCamera.upVector().isEqualTo(camera.upVector());
    }
};

namespace {

// The corner zones: 2 top right, 4 top left, 6 bottom left and 8 bottom right, as zoneName numbers
// them.
bool isDiagonal(int key) {
    return key == 2 || key == 4 || key == 6 || key == 8;
}

// Zero means there is no record, and callers treat it as no document.
KoCvViewPreviewHelper::DocId documentOf(KoDbDatabase* database, bool create) {
    KoCvBdrWrapper* record = KoCvBrkAppMgr::instance().bdrWrapper(database, create, create);
    return record ? record->drawingDocumentId() : 0;
}

// A new file of the private preview folder, made here so that no other
// entry or process can take its name; empty when none can be made.
KoString newShadedImagePath() {
    const std::string temp = win::userTempFolder();
    const std::string folder = temp.empty() ? std::string() : win::privateFolder(temp + "previews");
    if (folder.empty())
        return {};
    // The first name whose exclusive creation succeeds is taken. The file then exists, still
    // without an image, and the caller must remove it if rendering fails.
    for (int n = 0; n < 1000; ++n) {
        const std::string candidate = folder + "CorvaneShadedImage" + std::to_string(n) + ".png";
        if (win::createFileExclusive(candidate))
            return KoString(win::fromUtf8(candidate));
    }
    return {};
}

// Test programs of the cloud host read the image under a fixed name beside it.
void copyPreviewForAutomation(const KoString& path) {
    IKoMerrowServiceHost* host = KoDbViewRepUtil::getKoMerrowServiceHost();
    if (host == nullptr || path.isEmpty() ||
        !(host->automationQueryA() || host->automationQueryB()))
        return;
    // The copy goes into the image's own folder: "/a/b.png" gives "/a/preview_for_automation.png".
    // A path without a separator names no folder and is skipped, and a failed copy does not affect
    // the preview.
    const std::string source = path.toUtf8();
    const std::size_t slash = source.find_last_of("/\\");
    if (slash == std::string::npos)
        return;
    std::error_code ignored;
    std::filesystem::copy_file(source, source.substr(0, slash + 1) + "preview_for_automation.png",
                               std::filesystem::copy_options::overwrite_existing, ignored);
}

} // namespace

// The entry type is complete in this source file but not in the header, so the delete has to be
// here.
void KoCvViewPreviewHelper::EntryDeleter::operator()(ImageCacheEntry* entry) const {
    delete entry;
}

KoCvViewPreviewHelper::KoCvViewPreviewHelper(int kind) : mKind(kind) {}

KoCvViewPreviewHelper::~KoCvViewPreviewHelper() {
    deletePreviewView();
    clearImageCache();
}

void KoCvViewPreviewHelper::clearImageCache() {
    mImageCache.clear();
}

std::size_t KoCvViewPreviewHelper::cachedImages() const {
    std::size_t count = 0;
    // The entry in the map counts as one beside its alternatives: a key with two alternatives adds
    // 3.
    for (const auto& [key, entry] : mImageCache)
        count += 1 + entry->alternatives.size();
    return count;
}

// A cloud section looks the same wherever it is dragged, so its key comes from its direction and
// constraint instead of the zone: left gives 4 for first and 6 for last, right gives 2 and 8.
// Other views use the zone itself.
int KoCvViewPreviewHelper::previewKey(const KoDbViewRepInfo& info, int zone) const {
    if (info.sourceType() != KoDbViewRep::kMerrow || mKind != 3)
        return zone;
    const bool first = info.sectionConstrainTo() == kobk::ViewEnums::ESectionConstrainTo(1);
    if (info.isSectionViewDirectionLeft())
        return first ? 4 : 6;
    return first ? 2 : 8;
}

KoDbViewRepCamera KoCvViewPreviewHelper::viewDataCamera() const {
    return {mViewData.eye, mViewData.target, mViewData.upDirection};
}

// Works in a fixed order: bring the preview view up to date, empty the cache if it changed, look
// for an entry, and render if none has a usable file. On entry camera is the one wanted; on return
// it is the one the image was made with.
bool KoCvViewPreviewHelper::getPreviewImage(KoDbViewRepInfo* info, int zone, std::uint32_t colour,
                                            int dpi, KoString& imagePath, KoDbViewRepCamera& camera,
                                            KoDbExtents& extents) {
    if (info == nullptr || (mKind != 2 && info->fullFileName().empty()))
        return false;
    if (mKind == 2 && zone == 0)
        return false;
    if (mKind != 2 && mPreviewViewId != 0) {
        // A change flagged earlier is enough to empty the cache, and refreshPreviewView is then
        // not called. The flag is cleared so that the next request does not empty it again.
        const bool changed = mViewChanged || refreshPreviewView(info);
        mViewChanged = false;
        // Every zone's image shows the old view now, not only this one's.
        if (changed)
            clearImageCache();
    }

    const int key = previewKey(*info, zone);
    const bool merrow = info->sourceType() == KoDbViewRep::kMerrow;
    const auto found = mImageCache.find(key);
    ImageCacheEntry* entry = nullptr;
    Entry fresh;
    if (found != mImageCache.end()) {
        // A cloud image depends on the source and the camera wanted, so both must match. A server
        // image depends on the preview view and the zone, and a changed view has already emptied
        // the cache.
        if (merrow) {
            if (found->second->matches(info->sourceKey(), camera))
                entry = found->second.get();
            for (Entry& alternative : found->second->alternatives)
                if (entry == nullptr && alternative->matches(info->sourceKey(), camera))
                    entry = alternative.get();
        } else {
            entry = found->second.get();
        }
    }
    if (entry != nullptr) {
        imagePath = entry->imagePath;
        camera = entry->resultCamera;
        extents = entry->extents;
        // If the file is gone, control falls through and renders into this same entry.
        if (entry->fileExists()) {
            copyPreviewForAutomation(imagePath);
            return true;
        }
    } else {
        // The new entry stays outside the map until its image exists; after a failure it is freed
        // on return and leaves no trace in the cache.
        fresh.reset(new ImageCacheEntry);
        fresh->sourceKey = info->sourceKey();
        fresh->extents.reset();
        entry = fresh.get();
    }

    // Kept as a copy because camera is overwritten below, while the entry must remember what was
    // asked for.
    const KoDbViewRepCamera requested = camera;
    const bool rendered = renderInto(*entry, info, key, colour, dpi, requested, extents);
    // A preview view made for this image is what the image shows.
    mViewChanged = false;
    if (rendered)
        imagePath = entry->imagePath;
    entry->requestedCamera = requested;
    // The cloud host renders with the camera it is given. The server's camera is taken from
    // mViewData, which renderServerImage may just have turned and read back.
    entry->resultCamera = merrow ? requested : viewDataCamera();
    camera = entry->resultCamera;
    entry->extents = extents;
    // An entry already under this key did not match, so the new one joins its alternatives. The
    // iterator is still valid, because rendering does not touch the map. An entry rendered again
    // is in place already.
    if (fresh && rendered) {
        if (found != mImageCache.end())
            found->second->alternatives.push_back(std::move(fresh));
        else
            mImageCache.emplace(key, std::move(fresh));
    }
    // An empty path makes this do nothing after a failure.
    copyPreviewForAutomation(rendered ? imagePath : KoString());
    return rendered;
}

bool KoCvViewPreviewHelper::renderInto(ImageCacheEntry& entry, KoDbViewRepInfo* info, int key,
                                       std::uint32_t colour, int dpi,
                                       const KoDbViewRepCamera& camera, KoDbExtents& extents) {
    switch (info->sourceType()) {
    case KoDbViewRep::kFile:
        return renderServerImage(entry, info, key, colour, dpi, extents);
    case KoDbViewRep::kMerrow:
        // The centre, key 0, leaves the flag as it was.
        if (key != 0 && (mKind == 1 || mKind == 2))
            mViewData.setFlag(kobk::ViewData::kInheritSections, isDiagonal(key));
        return renderMerrowImage(entry, info, camera, key, extents);
    default:
        return false;
    }
}

bool KoCvViewPreviewHelper::renderServerImage(ImageCacheEntry& entry, KoDbViewRepInfo* info,
                                              int key, std::uint32_t colour, int dpi,
                                              KoDbExtents& extents) {
    if (mPreviewViewId == 0)
        createPreviewView(info);
    if (mPreviewViewId == 0)
        return false;
    const DocId document = documentOf(info->database(), false);
    // Views of other kinds are rendered as they stand, without a turn for the zone.
    if (mKind == 1 || mKind == 2) {
        // Each zone turns the helper's own camera; the centre shows it as it is.
        KoDbViewRepCamera turned = mCamera;
        // The turn is applied to a fresh copy of mCamera, so turns do not add up while the cursor
        // moves from zone to zone.
        if (key != 0) {
            KoDbViewRepStandardInfo standard;
            const bool read = KoDbViewRepStandardUtil::viewRepStandardInfo(
                                  info->database(), standard, false) == Vorn::eOk;
            // The direction of the turn is 1 for projection type 1, and -1 for other types or when
            // the standard cannot be read.
            KoDbViewRepCamera::adjustCamera(static_cast<KoCorvaneObj::ViewRepZoneType>(key),
                                            read && standard.projectionType == 1 ? 1 : -1, turned);
        }
        mViewData.setFlag(kobk::ViewData::kInheritSections, key != 0 && isDiagonal(key));
        // In the centre the server is asked to edit the view just when its camera differs, for
        // example after a corner zone turned it.
        if (key != 0 || !(viewDataCamera().eye() == turned.eye() &&
                          viewDataCamera().target() == turned.target() &&
                          viewDataCamera().upVector() == turned.upVector())) {
            // Reading back after the edit puts the server's camera into mViewData, which
            // getPreviewImage then reports as the result.
            setPreviewCamera(document, turned);
            readPreviewViewData(info->database());
        }
    }
    // A re-rendered entry gets a new file; the old one goes.
    entry.dropFile();
    KoString path;
    if (!createShadedImage(document, mPreviewViewId, colour, dpi, path, extents))
        return false;
    ++mRenders;
    entry.imagePath = path;
    entry.ownsFile = true;
    return true;
}

bool KoCvViewPreviewHelper::createShadedImage(DocId document, ViewId view, std::uint32_t colour,
                                              int dpi, KoString& path, KoDbExtents& extents) {
    if (view == 0)
        return false;
    const KoString file = newShadedImagePath();
    if (file.isEmpty())
        return false;
    KoString message;
    if (KoCvBrkAppMgr::instance().drawingMgr().createViewShadedImage(
            document, view, colour, dpi, file, extents, message, nullptr) != KoCv::eOk) {
        // The file was created before rendering, so a failure has to remove it here; path is still
        // unchanged then.
        std::error_code ignored;
        std::filesystem::remove(file.toUtf8(), ignored);
        return false;
    }
    path = file;
    return true;
}

bool KoCvViewPreviewHelper::renderMerrowImage(ImageCacheEntry& entry, KoDbViewRepInfo* info,
                                              const KoDbViewRepCamera& camera, int key,
                                              KoDbExtents& extents) {
    IKoMerrowServiceHost* host = KoDbViewRepUtil::getKoMerrowServiceHost();
    if (host == nullptr)
        return false;
    KoString folder;
    host->workingDirectory(folder);
    if (folder.isEmpty())
        return false;
    std::wstring path = folder.str();
    // The folder is not empty here, so back() is valid, and a separator is added when the host
    // gave none.
    if (path.back() != L'/' && path.back() != L'\\')
        path += L'/';
    path += merrowImageFileName(*info, camera, key).str();
    const double factor = KoDbViewRepUtil::getUnitConversionFactor(info->database());
    // A factor of zero counts as 1. With a factor of 25.4, an eye at x = 254 is sent as 10; the up
    // vector is a direction and is not divided.
    const double divisor = factor != 0.0 ? factor : 1.0;
    const KoDbViewRepCamera sent(
        {camera.eye().x / divisor, camera.eye().y / divisor, camera.eye().z / divisor},
        {camera.target().x / divisor, camera.target().y / divisor, camera.target().z / divisor},
        camera.upVector());
    ++mRenders;
    if (host->renderPreviewImage(info->viewRepId(), info->sourceKey(), sent, 0.0, info->scale(),
                                 KoString(path), extents) != 0)
        return false;
    entry.imagePath = KoString(path);
    // The file stays on disk when the entry goes.
    entry.ownsFile = false;
    return true;
}
