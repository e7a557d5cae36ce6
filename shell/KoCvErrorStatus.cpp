/*
 * Turns an error code into fixed English text and separates success from failure. IsOk is the gate
 * at both ends of a record's life: ErrorList::add refuses a record whose code passes it, and
 * formatErrorRecord gives such a record no lines. For the others formatErrorRecord calls
 * errorMessage, which copies the literal chosen by textOf into a string, and writes it as UTF-8
 * above the file and line. Nothing here holds changing state, so threads may call it without a
 * lock.
 */
#include "shell/KoCvErrorStatus.h"

namespace KoCv {

namespace {

// The texts are the system's own, spelling included: they reach the dump file
// that support reads.
const wchar_t* textOf(ErrorStatus code) {
    // Every branch returns a string literal, which lives as long as the program and needs no
    // freeing. The order of the cases carries no meaning, but two cases with equal values would
    // not compile. A code added to the enumeration without a case here still compiles and gets the
    // default text.
    switch (code) {
    case eOk:
        // Empty rather than null, since errorMessage builds a std::wstring from the pointer and
        // null is not allowed there. The dump does not reach this case, because formatErrorRecord
        // returns early for eOk.
        return L"";
    case eGeneralError:
        // The prefix is part of the literal and nothing adds it later, so a new text that should
        // carry it has to bring its own.
        return L"Corvane Error: General error.";
    case eBriskenNotAvailable:
        return L"Corvane Error: Brisken is not available.";
    case eBriskenServerNotAvailable:
        return L"Corvane Error: Brisken Server is not available.";
    case eServerHostNotAvailable:
        return L"Corvane Error: KoBkServerHost is not available.";
    case eBriskenOrServerNotAvailable:
        // Covers either program, so the record alone does not tell which one was absent. The
        // separate codes for the one and the other do.
        return L"Corvane Error: Brisken or Brisken Server is not available.";
    case eDrawingViewServerLoadFailed:
        return L"Corvane Error: Failed to load Brisken drawing view server.";
    case eDrawingManagerUnavailable:
        return L"Corvane Error: Cannot access DrawingManager interface.";
    case eSetCorvaneModeFailed:
        return L"Corvane Error: Fail to call Brisken private API to set corvane mode.";
    case eViewSourceUnresolved:
        return L"Corvane Error: The source of the view is unresolved.";
    case eOutOfDateReferencesFailed:
        return L"Corvane Error: Fail to get the out of date references.";
    case eModelBoundingBoxFailed:
        // From here to eReferencesInfoFailed the texts have no prefix. A search of the dump for
        // "Corvane Error:" therefore misses these records, while "<File>: " appears in every
        // formatted one.
        return L"Fail to get the model bounding box.";
    case eDisableGlobalStylesFailed:
        return L"Fail to disable global styles.";
    case eOpenCachedDrawingFailed:
        return L"Fail to open the cached drawing doc";
    case eSectionParticipationFailed:
        return L"Fail to change section participation.";
    case eManualUpdateFlagFailed:
        return L"Fail to access the manual update flag";
    case eActivateSheetFailed:
        return L"Fail to activate the sheet";
    case eComputeBodyOverridesFailed:
        return L"Fail to compute view body overrides";
    case eDumpBodyOverridesFailed:
        return L"Fail to dump view body overrides";
    case eQskVersionFailed:
        return L"Fail to get Brisken QSK version";
    case eBodyHiddenLineStyleFailed:
        return L"Fail to set the specified bodies' hidden line style";
    case eCurveConstraintStatusFailed:
        return L"Fail to get curve constraint status";
    case eBodyOverridesDirtyStateFailed:
        return L"Fail to access the view body overrides dirty state";
    case eSectionSketchCheckFailed:
        return L"Fail to check the sketch for section view";
    case eDrawingViewByIdFailed:
        return L"Fail to get drawing view by id";
    case eSheetIdFailed:
        return L"Fail to get sheet id";
    case eSetVornDwgFailed:
        return L"Fail to set VORN DWG";
    case eEditViewFailed:
        // A different code from eEditDrawingViewFailed, although the texts are close.
        // ErrorList::removeCode compares codes, not texts, so removing one leaves records of the
        // other in the list.
        return L"Fail to edit view";
    case eViewDirtyStateFailed:
        return L"Fail to access drawing view dirty state";
    case eMoveViewFailed:
        return L"Fail to move view";
    case eRotateViewFailed:
        return L"Fail to rotate view";
    case eViewResolvedCheckFailed:
        return L"Fail to check if the drawing view is resolved";
    case eUnresolvedFilesCountFailed:
        return L"Fail to get the unresolved files count";
    case eShadedViewOptionFailed:
        return L"Fail to set the shaded view option";
    case eMemberFileFailed:
        return L"Fail to get member file";
    case eAddSelectionSetFailed:
        return L"Fail to add the selection set";
    case eUpdateSelectionSetFailed:
        return L"Fail to update the selection set";
    case eDeleteSelectionSetFailed:
        return L"Fail to delete the selection set";
    case eSetViewDirtyFailed:
        return L"Fail to set view dirty";
    case eGetStandardSettingFailed:
        return L"Fail to get the standard setting";
    case eSetStandardSettingFailed:
        return L"Fail to set the standard setting";
    case eReferencesInfoFailed:
        return L"Fail to get references info";
    case eProjectSettingInvalid:
        return L"Corvane Error: Brisken project setting has something wrong.";
    case eOpenModelFailed:
        return L"Corvane Error: Failed to open Brisken model.";
    case eDocumentsUnavailable:
        // A collection and a single item have separate codes, here and for the sheets and views
        // below. The texts differ by little more than a plural ending, so match a dump line to its
        // code with care.
        return L"Corvane Error: Cannot access Brisken Documents.";
    case eDocumentUnavailable:
        return L"Corvane Error: Cannot access Brisken Document.";
    case eDocumentTypeUnavailable:
        return L"Corvane Error: Cannot get Brisken document type.";
    case eDrawingSheetsUnavailable:
        return L"Corvane Error: Cannot access Brisken drawing sheets.";
    case eDrawingSheetUnavailable:
        return L"Corvane Error: Cannot access Brisken drawing sheet.";
    case eDrawingViewsUnavailable:
        return L"Corvane Error: Cannot access Brisken drawing views.";
    case eDrawingViewUnavailable:
        return L"Corvane Error: Cannot access Brisken drawing view.";
    case eCreateDrawingDocumentFailed:
        return L"Corvane Error: Failed to create Brisken drawing document.";
    case eCreateDrawingSheetFailed:
        return L"Corvane Error: Failed to create Brikesn drawing sheet.";
    case eCreateBaseViewFailed:
        return L"Corvane Error: Failed to create Brisken drawing base view.";
    case eCreateProjectedViewFailed:
        return L"Corvane Error: Cannot create Brisken drawing project view.";
    case eCreateSectionViewFailed:
        return L"Corvane Error: Cannot create Brisken drawing section view.";
    case eCreateDetailViewFailed:
        return L"Corvane Error: Cannot create Brisken drawing detail view.";
    case eUpdateDrawingSheetFailed:
        return L"Corvane Error: Cannot update Brisken drawing sheet.";
    case eUpdateDrawingViewFailed:
        return L"Corvane Error: Cannot update Brisken drawing view.";
    case eEditDrawingViewFailed:
        return L"Corvane Error: Cannot edit Brisken drawing view.";
    case eEditSectionViewFailed:
        return L"Corvane Error: Cannot edit Brisken drawing section view.";
    case eBreakViewAlignmentFailed:
        return L"Corvane Error: Cannot break Brisken drawing view alignment.";
    case eCreateViewAlignmentFailed:
        return L"Corvane Error: Cannot create Brisken drawing view alignment.";
    case eCreateShadedImageFailed:
        return L"Corvane Error: Cannot create shaded image for drawing view";
    case eProjectChangeWithOpenDocuments:
        // Describes a condition that was not met rather than a call that failed: the active
        // project cannot change while documents are open.
        return L"Corvane Error: Cannot change the active brisken project with document opening";
    case eSetViewCameraFailed:
        return L"Corvane Error: fail to set the view's camera";
    case eCreateViewSketchFailed:
        return L"Corvane Error: Cannot create view sketch";
    case eEditViewSketchFailed:
        return L"Corvane Error: Cannot edit view sketch";
    case eEditDetailViewFailed:
        return L"Corvane Error: Cannot edit Brisken drawing detail view";
    case eTransientGeometryUnavailable:
        return L"Corvane Error: Cannot access Brisken transient geometry.";
    case eTransientObjectsUnavailable:
        return L"Corvane Error: Cannot retrive TransientObjects object.";
    case eNameValueMapUnavailable:
        return L"Corvane Error: Cannot access Brisken NameValueMap.";
    case eDrawingViewCenterUnavailable:
        return L"Corvane Error: Cannot access Brisken drawing view center.";
    case eChangeManagerUnavailable:
        return L"Corvane Error: Cannot get Brisken ChangeManager";
    case eTransactionManagerUnavailable:
        return L"Corvane Error: Cannot get Brisken TransactionManager";
    case eUndoRedoFailed:
        return L"Corvane Error: Fail to perform undo or redo";
    case eClearTransactionsFailed:
        return L"Corvane Error: Fail to clear all transactions";
    case eCreateChangeDefinitionFailed:
        return L"Corvane Error: Cannot create Brisken Change Definition related object.";
    case eCreateRequestFailed:
        return L"Corvane Error: Cannot create Corvane request";
    case eDrawingStandardStyleFailed:
        return L"Corvane Error: fail to access DrawingStandardStyle info.";
    case eModelRepInfosFailed:
        return L"Corvane Error: fail to get ModelRepInfos (DV, PR, LOD)";
    case eViewSourceCodeInfoFailed:
        return L"Corvane Error: fail to get view source code info";
    case eOutOfDateFactoryWithoutMembers:
        return L"Corvane Error: The document is out of date factory that has no generated members";
    case eDocumentExclusivelyOwned:
        return L"Corvane Error: The document is exclusively owned and can only be instanced once";
    case eOpenViewSourceFailed:
        return L"Corvane Error: fail to open view source document";
    case eInvalidInputFile:
        return L"Corvane Error: The input Brisken file is invalid for Corvane";
    case eEmptyDocument:
        return L"Corvane Error: The document is empty";
    case eCurveConstraintFailed:
        // The compiler joins the two adjacent literals, and the space after "from" keeps the words
        // apart. One code stands for adding, removing and reading, so only the recorded file and
        // line can tell these apart.
        return L"Corvane Error: Fail to handle the curve constraint, add, remove or get curve from "
               L"constraint";
    case eBodyRevisionGuidFailed:
        return L"Corvane Error: cannot get body revision guid";
    case eConstraintEdgeIdsFailed:
        return L"Corvane Error: cannot get edge Ids from one constraint";
    case eUpdateDrawingConfigurationsFailed:
        return L"Corvane Error: cannot update drawing configurations";
    case eSilhouetteFaceIdFailed:
        return L"Corvane Error: cannot set face id for Vorn Model Space silh edge";
    case eReverseSectionCutterFailed:
        return L"Corvane Error: Fail to reverse section view cutter.";
    case eHoleThreadFeatureFailed:
        return L"Corvane Error: Fail to get hole or thread feature object.";
    case eSetDocumentDirtyFailed:
        return L"Corvane Error: Fail to set document dirty.";
    case eFixBodyOccurrenceFailed:
        return L"Corvane Error: Fail to fix up body occurrence.";
    case eSchemaTooNew:
        // This code and the next are the two ends of one check: a schema newer than the server's,
        // or one too old. The three after them name the kind of build that created the document
        // instead.
        return L"Corvane Error: Fail to open because document has a newer schema than Brisken "
               L"Server.";
    case eSchemaTooOld:
        return L"Corvane Error: Fail to open because the schema of the document is too old.";
    case eBranchBuildDocument:
        return L"Corvane Error: Fail to open because document was created on branch build.";
    case eInternalBuildDocument:
        return L"Corvane Error: Fail to open because document was created on internal build.";
    case eBetaBuildDocument:
        return L"Corvane Error: Fail to open because document was created on beta build.";
    case eOpenEventFailed:
        return L"Corvane Error: Cannot open Brisken event object.";
    case eOpenMutexFailed:
        return L"Corvane Error: Cannot open Brisken mutex object.";
    case eReadServerDataFailed:
        return L"Corvane Error: Cannot read data from Brisken or Brisken Server.";
    case eMapServerDataFailed:
        return L"Corvane Error: Cannot map Brisken data.";
    case eMarshalInterfaceFailed:
        // This code and the next are the two halves of handing a COM interface from one thread to
        // another: it is marshalled into a stream on one side, and on the other it is taken out
        // and the stream released.
        return L"Corvane Error: Cannot marshal the com interface.";
    case eUnmarshalInterfaceFailed:
        return L"Corvane Error: Cannot get COM interface and release stream.";
    case eIpcNameExtensionFailed:
        return L"Corvane Error: Cannot add an extension to IPC name.";
    case eViewRepUnavailable:
        return L"Corvane Error: Cannot access Corvane ViewRep.";
    default:
        // Reached by any value without a case, such as a number cast to ErrorStatus. The text is
        // not empty, so the record still shows up in the dump, but it does not contain the number;
        // the file and line are then the only lead.
        return L"Corvane Error: Unknown error.";
    }
}

} // namespace

// Success is the single value eOk; there is no range of warnings or partial successes. A
// default-constructed ErrorRecord holds eOk and so counts as no failure.
bool IsOk(ErrorStatus code) {
    return code == eOk;
}

// The exact opposite of IsOk for every value, unknown ones included. A change to what counts as
// success has to be made in both.
bool IsError(ErrorStatus code) {
    return code != eOk;
}

// The caller owns the returned copy. Building it can throw when memory runs out; on the dump path
// dumpErrors catches that and the entry is lost.
std::wstring errorMessage(ErrorStatus code) {
    return textOf(code);
}

} // namespace KoCv
