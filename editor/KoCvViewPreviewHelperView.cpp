// The preview view of the preview helper: made on the back end, kept in step
// with the new view's description, read back and deleted.

#include "editor/KoCvViewPreviewHelper.h"

#include "kopal/KoPal.h"
#include "server/KoCvBdrWrapper.h"
#include "server/KoCvBrkAppMgr.h"
#include "server/KoCvDrawingMgr.h"
#include "shell/KoCvLongOperationScope.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "velmirobj/KoDbViewRepStandardInfo.h"
#include "velmirobj/KoDbViewRepStandardUtil.h"
#include "velmirobj/KoDbViewRepUtil.h"

#include <cmath>

// Needs mDocumentId to be still that of the view, so it must run before a new document is stored.
// The id is cleared whatever the server answers.
void KoCvViewPreviewHelper::deletePreviewView() {
    if (mPreviewViewId != 0 && !koIsMerrowDoc())
        KoCvBrkAppMgr::instance().drawingMgr().deleteView(mDocumentId, mPreviewViewId, nullptr);
    mPreviewViewId = 0;
}

// Replaces the current preview view with one made from the description. After a failure there is
// usually no view, and the callers test the id or the result before they render.
bool KoCvViewPreviewHelper::createPreviewView(KoDbViewRepInfo* info) {
    // The cloud design's preview views belong to the view computation, which
    // makes no preview view of its own here.
    if (info == nullptr || koIsMerrowDoc())
        return false;
    const KoCvLongOperationScope longWork;
    KoCvBdrWrapper* record = KoCvBrkAppMgr::instance().bdrWrapper(info->database(), true, true);
    if (record != nullptr)
        deletePreviewView();
    mPreviewViewId = 0;
    if (record == nullptr || record->drawingDocumentId() == 0)
        return false;
    const DocId document = record->drawingDocumentId();

    kobk::ViewData& data = *info->viewData();
    // The description's own view data is borrowed for the call. Its flags are changed for the
    // preview and put back below, with no return in between.
    const std::uint64_t savedFlags = data.flags;
    data.setFlag(kobk::ViewData::kReadBack, true);
    KoDbViewRepStandardInfo standard;
    if (KoDbViewRepStandardUtil::viewRepStandardInfo(info->database(), standard, false) ==
            Vorn::eOk &&
        standard.previewDisplay == 1) {
        // The preview is shaded when the standard asks for it. The style inheritance is turned off
        // just when shading was added here, not when the description already had it.
        data.setFlag(kobk::ViewData::kShaded, true);
        if (!(savedFlags & kobk::ViewData::kShaded))
            data.setFlag(kobk::ViewData::kInheritStyle, false);
    }
    // Starting with an error lets the kinds that are not created here, 3 and 4, pass the test
    // below as failures.
    KoCv::ErrorStatus status = KoCv::eGeneralError;
    ViewId made = 0;
    KoCvDrawingMgr& drawings = KoCvBrkAppMgr::instance().drawingMgr();
    // Section and detail previews need the cut line or boundary their
    // placement draws first; base and projected previews are the model seen
    // along the preview camera, which each zone sets.
    if (mKind != 3 && mKind != 4) {
        // A description without a sheet gets the document's active one.
        std::uint32_t sheet = info->sheetId();
        if (sheet == 0)
            drawings.getActiveSheetId(document, sheet, nullptr);
        status = drawings.addBaseView(document, sheet, data, made);
    }
    data.flags = savedFlags;
    if (status == KoCv::eOk && made != 0) {
        mPreviewViewId = made;
        // Later edits and the deletion go to this document, even if the caller has no description
        // at hand.
        mDocumentId = document;
        mSectionDirectionLeft = info->isSectionViewDirectionLeft();
        // This is the unturned camera from which the zones start; if the reading fails, the former
        // one stays.
        if (readPreviewViewData(info->database()))
            mCamera = viewDataCamera();
        mViewChanged = true;
    }
    return mPreviewViewId != 0;
}

bool KoCvViewPreviewHelper::readPreviewViewData(KoDbDatabase* database) {
    KoCvBdrWrapper* record = KoCvBrkAppMgr::instance().bdrWrapper(database, false, false);
    if (record == nullptr || mPreviewViewId == 0 ||
        KoCvBrkAppMgr::instance().drawingMgr().getDrawingViewDataById(
            record->drawingDocumentId(), mPreviewViewId, true, mViewData, nullptr) != KoCv::eOk)
        return false;
    // The read has overwritten mViewData, so the flag must be set again after it.
    mViewData.setFlag(kobk::ViewData::kReadBack, true);
    return true;
}

void KoCvViewPreviewHelper::setPreviewCamera(DocId document, const KoDbViewRepCamera& camera) {
    if (mPreviewViewId == 0)
        return;
    // The flag is on just for this edit, so that later edits of other settings do not send the
    // camera as an explicit one. The camera fields themselves stay in mViewData.
    mViewData.setFlag(kobk::ViewData::kExplicitCamera, true);
    mViewData.eye = camera.eye();
    mViewData.target = camera.target();
    mViewData.upDirection = camera.upVector();
    editPreviewView(document);
    mViewData.setFlag(kobk::ViewData::kExplicitCamera, false);
}

// The type in mViewData chooses the call, so the data must have been filled before. Zero means
// success to refreshPreviewView.
int KoCvViewPreviewHelper::editPreviewView(DocId document) {
    KoCvDrawingMgr& drawings = KoCvBrkAppMgr::instance().drawingMgr();
    switch (mViewData.viewType) {
    case kobk::ViewEnums::kSectionView:
        return drawings.editSectionView(document, mPreviewViewId, mViewData, nullptr);
    case kobk::ViewEnums::kDetailView:
        return drawings.editDetailView(document, mPreviewViewId, mViewData, nullptr);
    default:
        return drawings.editView(document, mPreviewViewId, mViewData, nullptr);
    }
}

// mViewData serves both as the record of what the server has and as the message to it. Differences
// are collected in it and sent with one edit at the end; some settings need a new view instead,
// and a new orientation is sent on its own.
bool KoCvViewPreviewHelper::refreshPreviewView(KoDbViewRepInfo* info) {
    if (info == nullptr)
        return false;
    const bool section = info->viewType() == KoDbViewRep::kSectionView;
    // A presentation view counts when it is named, is not simply the design view and differs from
    // the stored one. A switch to or from the flat pattern also needs a new view.
    bool remake =
        (!info->presentationView().empty() && info->presentationView() != info->designView() &&
         info->presentationView() != mViewData.presentationView) ||
        mViewData.hasFlag(kobk::ViewData::kFlatPattern) != info->wantFlatPattern();
    if (section && (mSectionDirectionLeft != info->isSectionViewDirectionLeft() ||
                    mViewData.sectionConstraint != info->sectionConstrainTo())) {
        mViewData.sectionConstraint = info->sectionConstrainTo();
        remake = true;
    }
    if (remake) {
        // The answer is true even if no new view could be made, because images of the former view
        // are no longer valid.
        createPreviewView(info);
        mViewChanged = true;
        return true;
    }

    bool changed = false;
    // Writes a flag and marks a change just when the value differs, so an unchanged description
    // causes no edit.
    auto copyFlag = [&](std::uint64_t bit, bool wanted) {
        if (mViewData.hasFlag(bit) != wanted) {
            mViewData.setFlag(bit, wanted);
            changed = true;
        }
    };
    if (section) {
        if (mViewData.sectionDepth != info->sectionDepth()) {
            mViewData.sectionDepth = info->sectionDepth();
            changed = true;
        }
        copyFlag(kobk::ViewData::kSectionMethodAligned, info->sectionMethodAligned());
        copyFlag(kobk::ViewData::kInheritSections, info->inheritSectionsFromParent());
    }
    if (info->viewType() == KoDbViewRep::kDetailView) {
        if (mViewData.detailFenceType != info->boundaryType()) {
            mViewData.detailFenceType = info->boundaryType();
            changed = true;
        }
        copyFlag(kobk::ViewData::kJaggedDetailBoundary, info->jagged());
    }
    // Rounding noise is ignored: 0.5 against 0.5000001 is no change, 0.5 against 0.50001 is one.
    if (std::fabs(mViewData.scale - info->scale()) >= 1e-6) {
        mViewData.scale = info->scale();
        changed = true;
    }

    // An orientation change is sent at once; it still changes every image.
    bool turned = false;
    if (KoDbViewRepUtil::getViewTypeFromVornToBrk(info->viewType()) == kobk::ViewEnums::kBaseView) {
        const kobk::ViewEnums::EViewOrientType orientation =
            KoDbViewRepUtil::getViewOrientTypeFromVornToBrk(info->viewOrientType());
        if (mViewData.viewOrientation != orientation) {
            mViewData.viewOrientation = orientation;
            // Begins as a copy of the current camera, which is used unchanged when there is no
            // preview view to ask about.
            KoDbViewRepCamera camera = mCamera;
            if (mPreviewViewId != 0)
                KoCvBrkAppMgr::instance().drawingMgr().setViewCameraInfo(
                    mDocumentId, mPreviewViewId, info->viewOrientType(), camera);
            setPreviewCamera(mDocumentId, camera);
            // Later zones turn the new camera.
            mCamera = camera;
            // The edit inside setPreviewCamera sends all of mViewData, including the scale and
            // flags collected above, so they need no second edit.
            changed = false;
            turned = true;
            mViewChanged = true;
        }
    }

    // An empty text means that the description does not say, and the stored one stays. The result
    // tells the caller whether this text changed.
    auto copyText = [&](std::wstring& stored, const std::wstring& wanted) {
        if (!wanted.empty() && wanted != stored) {
            stored = wanted;
            changed = true;
            return true;
        }
        return false;
    };
    // The presentation view is taken over together with a new design view; on its own it is
    // handled by the test for a new view above.
    if (copyText(mViewData.designView, info->designView()))
        mViewData.presentationView = info->presentationView();
    copyText(mViewData.levelOfDetail, info->LOD());
    copyText(mViewData.member, info->memberName());
    copyText(mViewData.positionalRepresentation, info->positionalName());
    copyText(mViewData.weldInstance, info->weldInstanceName());
    if (mViewData.weldmentGroup != info->weldmentGroup()) {
        mViewData.weldmentGroup = info->weldmentGroup();
        changed = true;
    }
    if (mViewData.weldmentInstanceId != info->weldmentInstanceId()) {
        mViewData.weldmentInstanceId = info->weldmentInstanceId();
        changed = true;
    }
    // With nothing left to send, the answer depends on whether the orientation was changed above.
    if (!changed)
        return turned;
    // After a turn this is a second edit, for the names and weldment settings compared since then.
    if (editPreviewView(mDocumentId) == 0) {
        mViewChanged = true;
        return true;
    }
    mViewChanged = false;
    return turned;
}

bool KoCvViewPreviewHelper::getModelExtents(KoDbViewRepInfo* info, KoDbExtents& extents) {
    if (info == nullptr || info->sourceType() != KoDbViewRep::kFile)
        return false;
    // The box belongs to the preview view, so one is updated or made first. A change found here
    // stays in mViewChanged, and the next getPreviewImage empties the cache because of it.
    if (mPreviewViewId != 0)
        refreshPreviewView(info);
    else
        createPreviewView(info);
    // The id is tested again because making the view, or replacing it during the refresh, can
    // leave none.
    return mPreviewViewId != 0 && KoCvBrkAppMgr::instance().drawingMgr().getModelBBox(
                                      mDocumentId, mPreviewViewId, extents) == KoCv::eOk;
}
