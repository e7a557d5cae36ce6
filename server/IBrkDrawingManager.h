/*
 * Declares the abstract interface through which the client reaches the model server, and the list
 * macro that generates the larger part of its virtual methods. BRK_SERVER_OPERATIONS holds the
 * result, name and parameters of each server operation once, so expanding it with another macro
 * gives matching code in the same order. A caller first gets a connection, marshals the interface
 * if a worker thread will use it, then passes that thread's cookie with its operations;
 * brkcall::callServer trades the cookie for the interface pointer. Outputs travel through pointers
 * or references, and the returned status tells whether they can be read.
 */
#pragma once
// The model-server client's operations in their order: connection, process
// and marshalling first, then the server operations, each one call of a
// drawing-manager method (with the calling thread's cookie last) or of the
// application object. A thread cookie is null on the main thread and the
// stream made by addMarshalInterThreadDrawingManager on a worker thread.

#include "modelserver/IKoBkDrawingManager.h"
#include "modelserver/IKoBkServerApplication.h"

#include "koge/KoGeCurve3d.h"
#include "koge/KoGePoint2d.h"
#include "koge/KoGePoint3d.h"
#include "koge/KoGeVector3d.h"
#include "kout/KoArray.h"
#include "kout/KoString.h"
#include "requests/kobk/DrawingReference.h"
#include "requests/kobk/EdgeInfo.h"
#include "requests/kobk/HoleFeatureData.h"
#include "requests/kobk/KoDbModelRepInfos.h"
#include "requests/kobk/QSKVersion.h"
#include "requests/kobk/ThreadFeatureData.h"
#include "requests/kobk/ViewData.h"
#include "requests/kobk/ViewEnums.h"
#include "requests/kobk/ViewSketchGeometries.h"
#include "requests/kobk/ViewSourceDocInfo.h"
#include "server/kobk/ListRecords.h"
#include "shell/KoCvErrorStatus.h"
#include "win/CStringArray.h"

#include <cstdint>
#include <vector>

// A success that brought nothing to read: no reply array, or one without
// the bytes of the value. The operations whose reading rule keeps the
// success answer this code with their outputs unchanged, so that a caller
// that needs the value can tell that it never came.
inline constexpr HRESULT kBrkNoReply = MAKE_HRESULT(0, FACILITY_ITF, 0x0200);

// X(result, name, (parameters)), in slot order from the 18th operation.
// clang-format off
#define BRK_SERVER_OPERATIONS(X) \
    X(HRESULT, getActiveSheetId, (std::uint32_t doc, std::uint32_t* sheet, void* cookie)) \
    X(HRESULT, createSheet, (std::uint32_t doc, KoString name, bool noMappingsYet, std::uint32_t* sheet, void* cookie)) \
    X(HRESULT, setVornDWG, (std::uint32_t doc, bool hostDrawing, void* cookie)) \
    X(HRESULT, isVornDWG, (std::uint32_t doc, bool* hostDrawing, void* cookie)) \
    X(HRESULT, addBaseView, (std::uint32_t doc, std::uint32_t sheet, const kobk::ViewData& data, std::uint64_t* newView, void* cookie)) \
    X(HRESULT, getDrawingViewDataById, (std::uint32_t doc, std::uint64_t view, bool flag, kobk::ViewData& data, void* cookie)) \
    X(HRESULT, addProjectedView, (std::uint32_t doc, std::uint64_t parent, std::int32_t zone, const KoGePoint3d& position, std::uint64_t* newView, void* cookie)) \
    X(HRESULT, isViewDirty, (std::uint32_t doc, std::uint64_t view, bool* dirty, void* cookie)) \
    X(HRESULT, setViewDirty, (std::uint32_t doc, std::uint64_t view, bool dirty, void* cookie)) \
    X(HRESULT, updateView, (std::uint32_t doc, const kobk::IdList& views, void* cookie)) \
    X(HRESULT, isDrawingViewResolved, (std::uint32_t doc, std::uint64_t view, bool* resolved, void* cookie)) \
    X(HRESULT, unsupportedOperation, (void* cookie)) \
    X(HRESULT, editView, (std::uint32_t doc, std::uint64_t view, const kobk::ViewData& data, void* cookie)) \
    X(HRESULT, breakViewAlignment, (std::uint32_t doc, std::uint64_t view, void* cookie)) \
    X(HRESULT, createViewAlignment, (std::uint32_t doc, std::uint64_t view, std::uint64_t other, bool flag, void* cookie)) \
    X(HRESULT, getDocumentItemFlag, (std::uint32_t doc, std::uint32_t value, bool* flag, void* cookie)) \
    X(HRESULT, moveView, (std::uint32_t doc, std::uint64_t view, const KoGePoint2d* position, void* cookie)) \
    X(HRESULT, rotateView, (std::uint32_t doc, std::uint64_t view, double angle, void* cookie)) \
    X(HRESULT, createViewShadedImage, (std::uint32_t doc, std::uint64_t view, std::uint32_t colour, std::int32_t resolution, KoString imageFile, KoGePoint3d* minimum, KoGePoint3d* maximum, KoString* message, void* cookie)) \
    X(HRESULT, setModelSpaceDirty, (std::uint32_t doc, bool dirty, void* cookie)) \
    X(HRESULT, loadDWGBody, (std::uint32_t doc, KoString bodyFile, void* cookie)) \
    X(HRESULT, isDWGBodyLoaded, (std::uint32_t doc, bool* loaded, void* cookie)) \
    X(HRESULT, getUnresolvedFilesCount, (std::uint32_t doc, std::uint32_t* count, void* cookie)) \
    X(HRESULT, getModelRepInfos, (KoString modelFile, kobk::KoDbModelRepInfos& infos, void* cookie)) \
    X(HRESULT, getOutOfDateReferences, (std::uint32_t doc, const kobk::IdList& views, KoArray<KoString>& names, void* cookie)) \
    X(HRESULT, getViewSourceDocInfo, (KoString modelFile, kobk::ViewSourceDocInfo& info, void* cookie)) \
    X(HRESULT, getModelBBox, (std::uint32_t doc, std::uint64_t view, KoGePoint3d* minimum, KoGePoint3d* maximum, void* cookie)) \
    X(HRESULT, setShadedViewOption, (std::uint32_t colour, std::int32_t resolution, void* cookie)) \
    X(HRESULT, setViewCameraInfo, (std::uint32_t doc, std::uint64_t view, std::int32_t orientation, const KoGePoint3d& point, KoGePoint3d* eye, KoGePoint3d* target, KoGeVector3d* up, void* cookie)) \
    X(HRESULT, getMemberFile, (KoString modelFile, KoString member, KoString third, KoString* memberFile, void* cookie)) \
    X(HRESULT, disableGlobalStyles, (bool disable, void* cookie)) \
    X(HRESULT, openCachedDrawingDoc, (KoString file, bool flag, std::uint32_t* doc, void* cookie)) \
    X(HRESULT, addSelSet, (std::uint32_t doc, std::uint64_t view, const kobk::IdList& bodies, void* cookie)) \
    X(HRESULT, updateSelSet, (std::uint32_t doc, std::uint64_t view, const kobk::IdList& bodies, void* cookie)) \
    X(HRESULT, deleteSelSet, (std::uint32_t doc, std::uint64_t view, void* cookie)) \
    X(HRESULT, createViewSketch, (std::uint32_t doc, std::uint64_t view, const kobk::ViewSketchGeometries& sketch, std::uint32_t* sketchId, void* cookie)) \
    X(HRESULT, editViewSketch, (std::uint32_t doc, std::uint64_t view, const kobk::ViewSketchGeometries& sketch, bool flag, void* cookie)) \
    X(HRESULT, isValidSketchForSectionView, (const KoArray<KoGeCurve3d*>& curves, bool* valid, void* cookie)) \
    X(HRESULT, changeSectionParticipation, (std::uint32_t doc, std::uint64_t view, const kobk::IdList& bodies, std::uint8_t participation, bool flag, void* cookie)) \
    X(HRESULT, addSectionView, (std::uint32_t doc, std::uint64_t parent, std::uint32_t sheet, const kobk::ViewData& data, bool flag, std::uint64_t* newView, void* cookie)) \
    X(HRESULT, editSectionView, (std::uint32_t doc, std::uint64_t view, const kobk::ViewData& data, void* cookie)) \
    X(HRESULT, setDrawingManualUpdate, (std::uint32_t doc, bool manual, void* cookie)) \
    X(HRESULT, isDrawingManualUpdate, (std::uint32_t doc, bool* manual, void* cookie)) \
    X(HRESULT, activateSheet, (std::uint32_t doc, std::uint32_t sheet, const kobk::IdList& views, void* cookie)) \
    X(HRESULT, isViewBodyStateDirty, (std::uint32_t doc, std::uint64_t view, bool* dirty, void* cookie)) \
    X(HRESULT, computeViewBodyOverrides, (std::uint32_t doc, std::uint64_t view, void* cookie)) \
    X(HRESULT, dumpViewBodyOverrides, (std::uint32_t doc, std::uint64_t view, KoString file, const kobk::QSKVersion* version, void* cookie)) \
    X(HRESULT, getBrkQSKVersion, (kobk::QSKVersion& version, void* cookie)) \
    X(HRESULT, getBodyRevisionGuid, (std::uint32_t doc, std::uint64_t view, std::uint64_t body, std::int32_t index, GUID* guid, void* cookie)) \
    X(HRESULT, addCurveConstraint, (std::uint32_t doc, std::uint64_t view, std::uint64_t value, const kobk::DVO::EdgeInfo& edge, std::int32_t* constraint, void* cookie)) \
    X(HRESULT, getCurve, (std::uint32_t doc, std::uint64_t view, std::int32_t constraint, KoGeCurve3d** curve, void* cookie)) \
    X(HRESULT, removeCurveConstraint, (std::uint32_t doc, std::uint64_t view, std::int32_t constraint, void* cookie)) \
    X(HRESULT, getEdgeIds, (std::uint32_t doc, std::uint64_t view, std::int32_t constraint, std::uint64_t* value, std::vector<std::int32_t>& edgeIds, void* cookie)) \
    X(HRESULT, addDetailView, (std::uint32_t doc, std::uint64_t parent, const kobk::ViewData& data, const kobk::PointList& boundary, std::uint64_t* newView, void* cookie)) \
    X(HRESULT, editDetailView, (std::uint32_t doc, std::uint64_t view, const kobk::ViewData& data, void* cookie)) \
    X(HRESULT, editDetailViewBoundary, (std::uint32_t doc, std::uint64_t view, const kobk::PointList* boundary, std::int32_t fenceType, bool flag, void* cookie)) \
    X(HRESULT, updateConfigurations, (std::uint32_t doc, void* cookie)) \
    X(HRESULT, setBodyHiddenLines, (std::uint32_t doc, std::uint64_t view, const kobk::IdList& bodies, bool first, bool second, kobk::ViewEnums::EViewStyle& style, void* cookie)) \
    X(HRESULT, getCurveConstraintStatus, (std::uint32_t doc, std::uint64_t view, std::int32_t constraint, kobk::ViewEnums::EConstraintStatus* status, void* cookie)) \
    X(HRESULT, getViewStandardSetting, (std::uint32_t doc, std::uint32_t* setting, void* cookie)) \
    X(HRESULT, setViewStandardSetting, (std::uint32_t doc, std::uint32_t setting, void* cookie)) \
    X(HRESULT, setFaceId, (std::uint32_t doc, std::uint64_t view, std::int32_t first, std::int32_t second, void* cookie)) \
    X(HRESULT, reverseSectionViewCutter, (std::uint32_t doc, std::uint64_t view, bool* reversed, void* cookie)) \
    X(HRESULT, getDrawingReferences, (std::uint32_t doc, const kobk::DocumentIdList& docs, std::vector<kobk::DrawingReference>& references, void* cookie)) \
    X(HRESULT, setDocumentDirty, (std::uint32_t doc, bool dirty, void* cookie)) \
    X(HRESULT, fixupBodyOccInfo, (std::uint32_t doc, KoString text, void* cookie)) \
    X(HRESULT, sendIdAndPoint, (std::uint32_t doc, std::uint64_t id, std::uint64_t unsent, const KoGePoint3d* point, std::uint64_t* result, void* cookie)) \
    X(HRESULT, deleteView, (std::uint32_t doc, std::uint64_t view, void* cookie)) \
    X(HRESULT, copyView, (std::uint32_t doc, std::uint32_t sheet, std::uint64_t view, std::uint64_t* newView, void* cookie)) \
    X(HRESULT, getDrawingDocName, (std::uint32_t doc, KoString* name, void* cookie)) \
    X(HRESULT, setDrawingDocName, (std::uint32_t doc, KoString name, void* cookie)) \
    X(HRESULT, closeDrawingDoc, (std::uint32_t doc, bool flag, void* cookie)) \
    X(HRESULT, saveDrawingDoc, (std::uint32_t doc, void* cookie)) \
    X(HRESULT, addNewDrawingDocument, (KoString name, bool flag, std::uint32_t* doc, void* cookie)) \
    X(HRESULT, getDrawingDocVersion, (std::uint32_t doc, std::int32_t* version, void* cookie)) \
    X(HRESULT, getDrawingDocDatabaseRevisionId, (std::uint32_t doc, KoString* revision, void* cookie)) \
    X(HRESULT, getFilesEnumerator, (std::uint32_t doc, KoArray<KoString>& files, void* cookie)) \
    X(HRESULT, deleteSheet, (std::uint32_t doc, std::uint32_t sheet, bool flag, void* cookie)) \
    X(HRESULT, setViewCenterPoint, (std::uint32_t doc, std::uint64_t view, const KoGePoint3d& centre, void* cookie)) \
    X(HRESULT, getViewName, (std::uint32_t doc, std::uint64_t view, KoString* name, void* cookie)) \
    X(HRESULT, getSheetName, (std::uint32_t doc, std::uint32_t sheet, KoString* name, void* cookie)) \
    X(HRESULT, getViewCenterPoint, (std::uint32_t doc, std::uint64_t view, KoGePoint2d* centre, void* cookie)) \
    X(HRESULT, getDrawingViews, (std::uint32_t doc, std::uint32_t sheet, kobk::IdList& views, void* cookie)) \
    X(HRESULT, getHoleFeatureData, (std::uint32_t doc, std::uint64_t view, std::uint64_t value, const kobk::DVO::EdgeInfo& edge, kobk::HoleFeatureData& data, void* cookie)) \
    X(HRESULT, getThreadFeatureData, (std::uint32_t doc, std::uint64_t view, std::uint64_t value, const kobk::DVO::EdgeInfo& edge, kobk::ThreadFeatureData& data, void* cookie)) \
    X(HRESULT, startTransaction, (std::uint32_t doc, KoString name, std::uint32_t* transaction, void* cookie)) \
    X(HRESULT, abortTransaction, (std::uint32_t doc, std::uint32_t transaction, void* cookie)) \
    X(HRESULT, endTransaction, (std::uint32_t doc, std::uint32_t transaction, void* cookie)) \
    X(HRESULT, getActiveBrkProject, (KoString* name, bool* flag, void* cookie)) \
    X(HRESULT, getFullDocumentName, (const KoString& modelFile, const KoString& representation, KoString& fullName, void* cookie)) \
    X(HRESULT, refreshAllDocuments, (void* cookie)) \
    X(HRESULT, mergePreviousTransaction, (std::uint32_t doc, std::uint32_t transaction, void* cookie)) \
    X(HRESULT, getServerMode, (bool* mode, void* cookie)) \
    X(HRESULT, setServerMode, (bool mode, void* cookie)) \
    X(HRESULT, getProjectText, (KoString* text, void* cookie)) \
    X(HRESULT, canChangeBrkActiveProject, (std::uint32_t* openDocuments, void* cookie)) \
    X(HRESULT, getBrkProjectFolder, (KoString* folder, void* cookie)) \
    X(HRESULT, setBrkActiveProject, (const KoString& name, void* cookie)) \
    X(HRESULT, getBrkActiveProjectFullName, (KoString* name, void* cookie)) \
    X(HRESULT, getBrkProjectFullNameCollection, (CStringArray& names, void* cookie)) \
    X(HRESULT, processUndoRedo, (bool undo, void* cookie)) \
    X(HRESULT, clearAllTransactions, (void* cookie)) \
    X(HRESULT, isViewScaleFromBase, (std::uint32_t doc, std::uint64_t view, bool* fromBase, void* cookie)) \
    X(HRESULT, getViewScale, (std::uint32_t doc, std::uint64_t view, double* scale, void* cookie)) \
    X(HRESULT, getBrkProjectCollection, (IUnknown** collection)) \
    X(HRESULT, getServerInstallFolder, (KoString* folder)) \
    X(HRESULT, getExpModelList, (const KoString& name, KoArray<CString>& models)) \
    X(KoCv::ErrorStatus, launchServerApplication, ())
// clang-format on

class IBrkDrawingManager {
public:
    // Gives, through the out parameter, the value that a worker thread then passes as its cookie.
    // A COM interface pointer belongs to the apartment that obtained it, so the worker must not
    // borrow the main thread's pointer; make the stream before the worker's first call.
    virtual KoCv::ErrorStatus addMarshalInterThreadDrawingManager(void** stream) = 0;
    // Takes back a cookie made by addMarshalInterThreadDrawingManager. Call it after the worker's
    // last operation, because later calls with the same cookie would name a stream already given
    // up. It answers a KoCv::ErrorStatus although it takes a cookie.
    virtual KoCv::ErrorStatus releaseMarshalInterThreadDrawingManager(void* cookie) = 0;
    // Like the other connection steps that answer KoCv::ErrorStatus, compare the result with
    // KoCv::eOk. FAILED and SUCCEEDED read the sign of an HRESULT and do not apply to this type.
    virtual KoCv::ErrorStatus ensureServerReady(bool force) = 0;
    // The path is taken by value, so an implementation has its own copy and the caller's string
    // may change or go away. Neither flag has a default: each caller has to decide on both, and
    // since both are bool, swapped arguments still compile.
    virtual KoCv::ErrorStatus connectDrawingManager(KoString manifestPath, bool reconnect,
                                                    bool prepare) = 0;
    // Takes no argument, so it cannot reset interface pointers that callers still hold. Fetch the
    // interface anew for each call, as brkcall::callServer does, instead of keeping one across a
    // disconnect.
    virtual KoCv::ErrorStatus disconnect() = 0;
    // Needs no cookie and puts its whole answer in the status, whereas isConnectionAlive separates
    // the outcome of the call from the state it reports.
    virtual KoCv::ErrorStatus checkConnection() = 0;
    // Has the same parameters and result type as launchServerApplication at the end of the
    // operation list, so calling one in place of the other compiles. They are two methods with two
    // slots, and an implementation has to define both.
    virtual KoCv::ErrorStatus launchServer() = 0;
    // Here the answer is an HRESULT, which has more than one success value, so test it with FAILED
    // or SUCCEEDED and not against S_OK. For example kBrkNoReply is 0x00040200: the sign bit is
    // clear, so it counts as a success.
    virtual HRESULT prepareServer(void* cookie) = 0;
    virtual HRESULT loadBriskenServerDlls(void* cookie) = 0;
    // Two answers come back: the HRESULT tells whether the question could be asked, the bool what
    // the answer was. Read the bool only after a success, and give it a starting value of false so
    // that a failed call does not leave it undefined.
    virtual HRESULT isConnectionAlive(bool* alive, void* cookie) = 0;
    // A HANDLE is a plain value, and copying it does not duplicate it. Closing it through one copy
    // makes the other copies invalid too, so a caller that needs the process for longer should
    // duplicate the handle.
    virtual HANDLE serverProcessHandle() = 0;
    // The plain HANDLE parameter says nothing about ownership. Before replacing a stored handle,
    // settle who closes the former one, since overwriting the value alone does not close it.
    virtual void setServerProcessHandle(HANDLE process) = 0;
    // The pointer comes back bare, unlike the ComPtr that setDrawingManager takes, so the type
    // records no ownership. Check it for null before use.
    virtual IKoBkServerApplication* serverApplication() = 0;
    // Takes a bare pointer, so the signature does not show whether a reference is handed over;
    // caller and implementation must agree on it, or the count ends up one too high or too low.
    virtual void setServerApplication(IKoBkServerApplication* application) = 0;
    // Returns nothing, so a null pointer is the only sign of failure: callServer passes an empty
    // ComPtr and answers E_FAIL if it is still null. An implementation must therefore leave the
    // pointer null when it has no interface, and otherwise hand over a reference, since the ComPtr
    // releases it at the end of the call. The cookie must be the one of the thread that makes the
    // call.
    virtual void drawingManagerForThread(IKoBkDrawingManager** manager, void* cookie) = 0;
    // The variant without a cookie: nothing tells it which thread is asking. A worker thread
    // should use drawingManagerForThread with its own stream. The out pointer again is the only
    // result, so test it for null.
    virtual void drawingManager(IKoBkDrawingManager** manager) = 0;
    // The ComPtr comes by value, so the parameter holds a reference of its own during the call. An
    // implementation can move it into a member without a further AddRef, and a caller that is done
    // with its pointer can move it in.
    virtual void setDrawingManager(win::ComPtr<IKoBkDrawingManager> manager) = 0;

// The third argument brings its own parentheses, so it is pasted straight after the name: the
// getServerMode entry becomes virtual HRESULT getServerMode (bool* mode, void* cookie) = 0. Those
// parentheses also keep the commas between parameters from splitting the entry into more macro
// arguments. A result type has no such cover and must not contain a bare comma.
#define BRK_DECLARE_OPERATION(result, name, params) virtual result name params = 0;
    // The seventeen methods declared above come first, which makes getActiveSheetId the 18th.
    // Inserting, removing or moving an entry shifts the slots after it, so all code that uses the
    // interface must be rebuilt together. A new entry is pure virtual and needs a definition whose
    // parameters match exactly, including KoString by value in some entries and by const reference
    // in others. The last four entries take no cookie and the last one answers KoCv::ErrorStatus,
    // so another expansion of the list must not assume a trailing cookie or an HRESULT throughout.
    BRK_SERVER_OPERATIONS(BRK_DECLARE_OPERATION)
#undef BRK_DECLARE_OPERATION

protected:
    // Protected and not virtual: deleting through a pointer to this interface does not compile, so
    // the lifetime belongs to whoever holds the concrete object. An implementation that is itself
    // deleted through a base class needs a virtual destructor of its own.
    ~IBrkDrawingManager() = default;
};
