#pragma once
// The back end's preview view of the view a place jig drags, kept in step
// with the new view's settings, and the images rendered of it, cached per
// zone so that dragging back and forth does not render again. Model files
// render on the model server, cloud designs on the cloud-model service host.
//
// Any change of the preview view makes every cached image stale: the cache
// is emptied then, not only the zone asked for. Server images live in a
// folder only this user can enter, each in a file of its own that is made
// exclusively and deleted with its entry.

#include "kodb/KoDbExtents.h"
#include "kout/KoString.h"
#include "requests/kobk/ViewData.h"
#include "velmirobj/KoDbViewRepCamera.h"
#include "velmirobj/KoDbViewRepRenderBodiesHelper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class KoDbDatabase;
class KoDbViewRepInfo;

class KoCvViewPreviewHelper {
public:
    using DocId = std::uint32_t;
    using ViewId = std::uint64_t;

    // kind: 0 or 1 base, 2 projected, 3 section, 4 detail.
    explicit KoCvViewPreviewHelper(int kind);
    ~KoCvViewPreviewHelper();
    KoCvViewPreviewHelper(const KoCvViewPreviewHelper&) = delete;
    KoCvViewPreviewHelper& operator=(const KoCvViewPreviewHelper&) = delete;

    // The image of the view in the zone: its file, the camera it was made
    // with (in: the camera wanted, for cloud designs) and its extents on the
    // sheet. False when none could be made (a projected view in the centre
    // has none).
    bool getPreviewImage(KoDbViewRepInfo* info, int zone, std::uint32_t colour, int dpi,
                         KoString& imagePath, KoDbViewRepCamera& camera, KoDbExtents& extents);
    // The model's box, for a model file only.
    bool getModelExtents(KoDbViewRepInfo* info, KoDbExtents& extents);
    void clearImageCache();

    bool createPreviewView(KoDbViewRepInfo* info);
    // Brings the preview view in step with the description; true when it changed.
    bool refreshPreviewView(KoDbViewRepInfo* info);
    bool readPreviewViewData(KoDbDatabase* database);
    void setPreviewCamera(DocId document, const KoDbViewRepCamera& camera);
    int editPreviewView(DocId document);

    // Renders the server view into a new image file of the private folder:
    // the file's name in path. False for view 0 or when no file or image
    // could be made.
    static bool createShadedImage(DocId document, ViewId view, std::uint32_t colour, int dpi,
                                  KoString& path, KoDbExtents& extents);

    // The texts that name a cloud design's image.
    static KoString zoneName(int key);
    static KoString formatPoint(const KoGePoint3d& point);
    static KoString previewKeyText(const KoDbViewRepInfo& info, const KoDbViewRepCamera& camera,
                                   int key);
    // The source key made safe as one file name: no separators or parent
    // references, and a long key shortened to a prefix with its hash.
    static KoString merrowImageFileName(const KoDbViewRepInfo& info,
                                        const KoDbViewRepCamera& camera, int key);

    ViewId previewViewId() const { return mPreviewViewId; }
    DocId documentId() const { return mDocumentId; }
    const kobk::ViewData& viewData() const { return mViewData; }
    // The place jig sets flags of the preview view before it edits it.
    kobk::ViewData& viewData() { return mViewData; }
    int kind() const { return mKind; }
    // The preview view's own camera, unturned by any zone.
    const KoDbViewRepCamera& camera() const { return mCamera; }
    // The preview view was made or changed since the last image.
    bool viewChanged() const { return mViewChanged; }
    void setViewChanged(bool changed) { mViewChanged = changed; }
    // The bodies a model-space preview renders when they live on the server.
    KoDbViewRepRenderBodiesHelper& renderBodies() { return mRenderBodies; }
    // Images rendered since the helper was made.
    int renders() const { return mRenders; }
    std::size_t cachedImages() const;

private:
    struct ImageCacheEntry;
    struct EntryDeleter {
        void operator()(ImageCacheEntry* entry) const;
    };
    using Entry = std::unique_ptr<ImageCacheEntry, EntryDeleter>;

    int previewKey(const KoDbViewRepInfo& info, int zone) const;
    bool renderInto(ImageCacheEntry& entry, KoDbViewRepInfo* info, int key, std::uint32_t colour,
                    int dpi, const KoDbViewRepCamera& camera, KoDbExtents& extents);
    bool renderServerImage(ImageCacheEntry& entry, KoDbViewRepInfo* info, int key,
                           std::uint32_t colour, int dpi, KoDbExtents& extents);
    bool renderMerrowImage(ImageCacheEntry& entry, KoDbViewRepInfo* info,
                           const KoDbViewRepCamera& camera, int key, KoDbExtents& extents);
    void deletePreviewView();
    KoDbViewRepCamera viewDataCamera() const;

    ViewId mPreviewViewId = 0;
    DocId mDocumentId = 0;
    kobk::ViewData mViewData;
    int mKind = 0;
    std::map<int, Entry> mImageCache;
    KoDbViewRepCamera mCamera{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    bool mSectionDirectionLeft = false;
    bool mViewChanged = false;
    KoDbViewRepRenderBodiesHelper mRenderBodies;
    int mRenders = 0;
};
