/*
 * Describes a COM-style interface once, as a macro list, and expands that list twice: into the
 * pure virtual methods of the class and into a table of their positions. A position is the number
 * that travels in a request's head, and positions 0 to 2 are absent because the framing uses them
 * for querying, attaching and releasing. The table exists for the compile-time check at the end,
 * which stops the build when the list has a gap, a duplicate, a swapped pair or a different
 * length. A change to the list therefore reaches the class, the table and every other expansion
 * together.
 */
#pragma once
// The model server's drawing-manager interface, one entry per method position.
// The list is the single description of the interface: the declaration, the
// client's proxy and the server's stub are all made from it.
//
// Pointer arguments are in/out: the caller's value travels to the server and
// the server's value replaces it on return (the replaced value is freed).
// `const VARIANT*` arguments are records sent in.

#include "win/Com.h"
#include "win/OleAuto.h"

#include <cstdint>
#include <iterator>

// X(position, name, (parameters), (arguments))
// clang-format off
#define KOBK_DRAWING_MANAGER_METHODS(X)                                                            \
    X(3, reserved3, (), ())                                                                        \
    X(4, reserved4, (), ())                                                                        \
    X(5, reserved5, (), ())                                                                        \
    X(6, reserved6, (), ())                                                                        \
    X(7, setVornDWG, (ULONG doc, VARIANT_BOOL flag), (doc, flag))                                  \
    X(8, isVornDWG, (ULONG doc, VARIANT_BOOL * result), (doc, result))                             \
    X(9, addBaseView, (ULONG doc, ULONG sheet, const VARIANT* viewData, std::uint64_t* newView),   \
      (doc, sheet, viewData, newView))                                                             \
    X(10, getDrawingViewDataById,                                                                  \
      (ULONG doc, std::uint64_t view, VARIANT_BOOL flag, VARIANT* viewData),                       \
      (doc, view, flag, viewData))                                                                 \
    X(11, editView, (ULONG doc, std::uint64_t view, const VARIANT* viewData), (doc, view, viewData)) \
    X(12, addProjectedView,                                                                        \
      (ULONG doc, std::uint64_t parent, LONG zone, const VARIANT* point, std::uint64_t* newView),  \
      (doc, parent, zone, point, newView))                                                         \
    X(13, updateView, (ULONG doc, const VARIANT* ids), (doc, ids))                                 \
    X(14, moveView, (ULONG doc, std::uint64_t view, const VARIANT* point), (doc, view, point))     \
    X(15, rotateView, (ULONG doc, std::uint64_t view, double angle), (doc, view, angle))           \
    X(16, breakViewAlignment, (ULONG doc, std::uint64_t view), (doc, view))                        \
    X(17, createViewAlignment,                                                                     \
      (ULONG doc, std::uint64_t view, std::uint64_t other, VARIANT_BOOL flag),                     \
      (doc, view, other, flag))                                                                    \
    X(18, isViewDirty, (ULONG doc, std::uint64_t view, VARIANT_BOOL * result), (doc, view, result)) \
    X(19, setViewDirty, (ULONG doc, std::uint64_t view, VARIANT_BOOL dirty), (doc, view, dirty))   \
    X(20, getDocumentItemFlag, (ULONG doc, ULONG value, VARIANT_BOOL * result),                    \
      (doc, value, result))                                                                        \
    X(21, isDrawingViewResolved, (ULONG doc, std::uint64_t view, VARIANT_BOOL * result),           \
      (doc, view, result))                                                                         \
    X(22, reserved22, (), ())                                                                      \
    X(23, createViewShadedImage,                                                                   \
      (ULONG doc, std::uint64_t view, ULONG colour, LONG resolution, BSTR imageFile,               \
       VARIANT * extents, BSTR * message),                                                         \
      (doc, view, colour, resolution, imageFile, extents, message))                                \
    X(24, setModelSpaceDirty, (ULONG doc, VARIANT_BOOL dirty), (doc, dirty))                       \
    X(25, loadDWGBody, (ULONG doc, BSTR bodyFile), (doc, bodyFile))                                \
    X(26, isDWGBodyLoaded, (ULONG doc, VARIANT_BOOL * result), (doc, result))                      \
    X(27, getUnresolvedFilesCount, (ULONG doc, ULONG * count), (doc, count))                       \
    X(28, getModelRepInfos, (BSTR modelFile, VARIANT * infos), (modelFile, infos))                 \
    X(29, getOutOfDateReferences, (ULONG doc, const VARIANT* ids, SAFEARRAY** names),              \
      (doc, ids, names))                                                                           \
    X(30, getViewSourceDocInfo, (BSTR modelFile, VARIANT * info), (modelFile, info))               \
    X(31, getModelBBox, (ULONG doc, std::uint64_t view, VARIANT * extents), (doc, view, extents))  \
    X(32, setShadedViewOption, (ULONG colour, LONG resolution), (colour, resolution))              \
    X(33, setViewCameraInfo,                                                                       \
      (ULONG doc, std::uint64_t view, LONG orientation, const VARIANT* target, VARIANT* camera),   \
      (doc, view, orientation, target, camera))                                                    \
    X(34, getMemberFile, (BSTR first, BSTR second, BSTR third, BSTR * memberFile),                 \
      (first, second, third, memberFile))                                                          \
    X(35, disableGlobalStyles, (VARIANT_BOOL disable), (disable))                                  \
    X(36, openCachedDrawingDoc, (BSTR file, VARIANT_BOOL flag, ULONG * doc), (file, flag, doc))    \
    X(37, addSelSet, (ULONG doc, std::uint64_t view, const VARIANT* ids), (doc, view, ids))        \
    X(38, updateSelSet, (ULONG doc, std::uint64_t view, const VARIANT* ids), (doc, view, ids))     \
    X(39, deleteSelSet, (ULONG doc, std::uint64_t view), (doc, view))                              \
    X(40, createViewSketch,                                                                        \
      (ULONG doc, std::uint64_t view, const VARIANT* sketch, ULONG* sketchId),                     \
      (doc, view, sketch, sketchId))                                                               \
    X(41, editViewSketch,                                                                          \
      (ULONG doc, std::uint64_t view, const VARIANT* sketch, VARIANT_BOOL flag),                   \
      (doc, view, sketch, flag))                                                                   \
    X(42, isValidSketchForSectionView, (const VARIANT* curves, VARIANT_BOOL* result),              \
      (curves, result))                                                                            \
    X(43, changeSectionParticipation,                                                              \
      (ULONG doc, std::uint64_t view, const VARIANT* ids, BYTE participation, VARIANT_BOOL flag),  \
      (doc, view, ids, participation, flag))                                                       \
    X(44, addSectionView,                                                                          \
      (ULONG doc, std::uint64_t parent, ULONG sheet, const VARIANT* viewData, VARIANT_BOOL flag,   \
       std::uint64_t* newView),                                                                    \
      (doc, parent, sheet, viewData, flag, newView))                                               \
    X(45, editSectionView, (ULONG doc, std::uint64_t view, const VARIANT* viewData),               \
      (doc, view, viewData))                                                                       \
    X(46, setDrawingManualUpdate, (ULONG doc, VARIANT_BOOL manual), (doc, manual))                 \
    X(47, isDrawingManualUpdate, (ULONG doc, VARIANT_BOOL * result), (doc, result))                \
    X(48, activateSheet, (ULONG doc, ULONG sheet, const VARIANT* ids), (doc, sheet, ids))          \
    X(49, isViewBodyStateDirty, (ULONG doc, std::uint64_t view, VARIANT_BOOL * result),            \
      (doc, view, result))                                                                         \
    X(50, computeViewBodyOverrides, (ULONG doc, std::uint64_t view), (doc, view))                  \
    X(51, dumpViewBodyOverrides,                                                                   \
      (ULONG doc, std::uint64_t view, BSTR file, const VARIANT* version), (doc, view, file, version)) \
    X(52, getBrkQSKVersion, (VARIANT * version), (version))                                        \
    X(53, getBodyRevisionGuid,                                                                     \
      (ULONG doc, std::uint64_t view, std::uint64_t value, LONG index, VARIANT* guid),             \
      (doc, view, value, index, guid))                                                             \
    X(54, addCurveConstraint,                                                                      \
      (ULONG doc, std::uint64_t view, std::uint64_t value, const VARIANT* edge, LONG* constraint), \
      (doc, view, value, edge, constraint))                                                        \
    X(55, getCurve, (ULONG doc, std::uint64_t view, LONG constraint, VARIANT * curve),             \
      (doc, view, constraint, curve))                                                              \
    X(56, removeCurveConstraint, (ULONG doc, std::uint64_t view, LONG constraint),                 \
      (doc, view, constraint))                                                                     \
    X(57, getEdgeIds, (ULONG doc, std::uint64_t view, LONG constraint, VARIANT * edgeIds),         \
      (doc, view, constraint, edgeIds))                                                            \
    X(58, addDetailView,                                                                           \
      (ULONG doc, std::uint64_t parent, const VARIANT* viewData, const VARIANT* boundary,          \
       std::uint64_t* newView),                                                                    \
      (doc, parent, viewData, boundary, newView))                                                  \
    X(59, editDetailView, (ULONG doc, std::uint64_t view, const VARIANT* viewData),                \
      (doc, view, viewData))                                                                       \
    X(60, editDetailViewBoundary,                                                                  \
      (ULONG doc, std::uint64_t view, const VARIANT* boundary, double fenceType,                   \
       VARIANT_BOOL flag),                                                                         \
      (doc, view, boundary, fenceType, flag))                                                      \
    X(61, updateConfigurations, (ULONG doc), (doc))                                                \
    X(62, setBodyHiddenLines,                                                                      \
      (ULONG doc, std::uint64_t view, const VARIANT* ids, VARIANT_BOOL first,                      \
       VARIANT_BOOL second, VARIANT* style),                                                       \
      (doc, view, ids, first, second, style))                                                      \
    X(63, getCurveConstraintStatus,                                                                \
      (ULONG doc, std::uint64_t view, LONG constraint, VARIANT * status),                          \
      (doc, view, constraint, status))                                                             \
    X(64, getViewStandardSetting, (ULONG doc, VARIANT * setting), (doc, setting))                  \
    X(65, setViewStandardSetting, (ULONG doc, const VARIANT* setting), (doc, setting))             \
    X(66, setFaceId, (ULONG doc, std::uint64_t view, LONG first, LONG second),                     \
      (doc, view, first, second))                                                                  \
    X(67, reverseSectionViewCutter, (ULONG doc, std::uint64_t view, VARIANT * reversed),           \
      (doc, view, reversed))                                                                       \
    X(68, getDrawingReferences, (ULONG doc, const VARIANT* docIds, VARIANT* references),           \
      (doc, docIds, references))                                                                   \
    X(69, prepare, (), ())                                                                         \
    X(70, setDocumentDirty, (ULONG doc, VARIANT_BOOL dirty), (doc, dirty))                         \
    X(71, fixupBodyOccInfo, (ULONG doc, BSTR text), (doc, text))                                   \
    X(72, sendIdAndPoint,                                                                          \
      (ULONG doc, std::uint64_t id, const VARIANT* idRecord, const VARIANT* point,                 \
       std::uint64_t* result),                                                                     \
      (doc, id, idRecord, point, result))                                                          \
    X(73, loadBriskenServerDlls, (), ())                                                           \
    X(74, getActiveSheetId, (ULONG doc, ULONG * sheet), (doc, sheet))                              \
    X(75, getDrawingDocDatabaseRevisionId, (ULONG doc, BSTR * revision), (doc, revision))          \
    X(76, createSheet, (ULONG doc, BSTR name, VARIANT_BOOL noMappingsYet, ULONG * sheet),          \
      (doc, name, noMappingsYet, sheet))                                                           \
    X(77, deleteView, (ULONG doc, std::uint64_t view), (doc, view))                                \
    X(78, copyView, (ULONG doc, ULONG sheet, std::uint64_t view, std::uint64_t * newView),         \
      (doc, sheet, view, newView))                                                                 \
    X(79, getDrawingDocName, (ULONG doc, BSTR * name), (doc, name))                                \
    X(80, setDrawingDocName, (ULONG doc, BSTR name), (doc, name))                                  \
    X(81, getHoleFeatureData,                                                                      \
      (ULONG doc, std::uint64_t view, std::uint64_t value, const VARIANT* edge, VARIANT* data),    \
      (doc, view, value, edge, data))                                                              \
    X(82, closeDrawingDoc, (ULONG doc, VARIANT_BOOL flag), (doc, flag))                            \
    X(83, saveDrawingDoc, (ULONG doc), (doc))                                                      \
    X(84, addNewDrawingDocument, (BSTR name, VARIANT_BOOL flag, ULONG * doc), (name, flag, doc))   \
    X(85, getDrawingDocVersion, (ULONG doc, LONG * version), (doc, version))                       \
    X(86, getFilesEnumerator, (ULONG doc, SAFEARRAY * *files), (doc, files))                       \
    X(87, deleteSheet, (ULONG doc, ULONG sheet, VARIANT_BOOL flag), (doc, sheet, flag))            \
    X(88, setViewCenterPoint, (ULONG doc, std::uint64_t view, const VARIANT* point),               \
      (doc, view, point))                                                                          \
    X(89, getViewName, (ULONG doc, std::uint64_t view, BSTR * name), (doc, view, name))            \
    X(90, getSheetName, (ULONG doc, ULONG sheet, BSTR * name), (doc, sheet, name))                 \
    X(91, getViewCenterPoint, (ULONG doc, std::uint64_t view, VARIANT * point), (doc, view, point)) \
    X(92, getDrawingViews, (ULONG doc, ULONG sheet, VARIANT * ids), (doc, sheet, ids))             \
    X(93, getThreadFeatureData,                                                                    \
      (ULONG doc, std::uint64_t view, std::uint64_t value, const VARIANT* edge, VARIANT* data),    \
      (doc, view, value, edge, data))                                                              \
    X(94, startTransaction, (ULONG doc, BSTR name, ULONG * transaction), (doc, name, transaction)) \
    X(95, abortTransaction, (ULONG doc, ULONG transaction), (doc, transaction))                    \
    X(96, endTransaction, (ULONG doc, ULONG transaction), (doc, transaction))                      \
    X(97, getActiveBrkProject, (VARIANT * project), (project))                                     \
    X(98, getFullDocumentName, (BSTR model, BSTR representation, BSTR * fullName),                 \
      (model, representation, fullName))                                                           \
    X(99, refreshAllDocuments, (), ())                                                             \
    X(100, mergePreviousTransaction, (ULONG doc, ULONG transaction), (doc, transaction))           \
    X(101, getServerMode, (VARIANT_BOOL * mode), (mode))                                           \
    X(102, setServerMode, (VARIANT_BOOL mode), (mode))                                             \
    X(103, getProjectText, (BSTR * text), (text))                                                  \
    X(104, getBrkProjectFolder, (BSTR * folder), (folder))                                         \
    X(105, setBrkActiveProject, (BSTR name), (name))                                               \
    X(106, getBrkActiveProjectFullName, (BSTR * name), (name))                                     \
    X(107, canChangeBrkActiveProject, (ULONG * openDocuments), (openDocuments))                    \
    X(108, getBrkProjectFullNameCollection, (SAFEARRAY * *names), (names))                         \
    X(109, processUndoRedo, (VARIANT_BOOL undo), (undo))                                           \
    X(110, clearAllTransactions, (), ())                                                           \
    X(111, isConnectionAlive, (VARIANT_BOOL * alive), (alive))                                     \
    X(112, isViewScaleFromBase, (ULONG doc, std::uint64_t view, VARIANT_BOOL * result),            \
      (doc, view, result))                                                                         \
    X(113, getViewScale, (ULONG doc, std::uint64_t view, double* scale), (doc, view, scale))
// clang-format on

class IKoBkDrawingManager : public IUnknown {
public:
    // The server compares the id under which an object was exported with this value before it
    // casts the object to this class and dispatches a drawing-manager call. An object exported
    // under another id, such as that of IUnknown, does not get that far even if it implements this
    // interface; the client has to query for this id first and use the object id it gets back.
    // Client and server must therefore agree on the value. As a static constexpr member it is
    // implicitly inline, so the header can be included in many source files without a separate
    // definition.
    static constexpr IID kIid{
        0x4B6F426B, 0x444D, 0x6731, {0x9A, 0x41, 0x44, 0x72, 0x77, 0x4D, 0x67, 0x72}};

// The parameter list arrives with its own parentheses, which keep its commas inside one macro
// argument and let it stand directly behind the name. The entry for position 83 becomes virtual
// HRESULT saveDrawingDoc (ULONG doc) = 0, and an empty () gives a method without parameters. The
// position and the argument names are not used in this expansion, so the order of declaration
// comes from the order of the list alone. The reserved entries become pure virtual as well: a
// concrete class has to override them too, and a new entry leaves implementing classes abstract
// until they define it.
#define KOBK_DECLARE_METHOD(position, name, params, args) virtual HRESULT name params = 0;
    KOBK_DRAWING_MANAGER_METHODS(KOBK_DECLARE_METHOD)
#undef KOBK_DECLARE_METHOD

protected:
    // Protected, so deleting an object through an interface pointer does not compile; its lifetime
    // is governed by AddRef and Release. It is deliberately not virtual: a virtual destructor
    // would add entries of its own to the virtual table, next to the methods declared from the
    // list. An implementing class can still be destroyed as its own type, which is where its
    // Release has to do the deletion.
    ~IKoBkDrawingManager() = default;
};

namespace modelserver {
// The list must hold every position from 3 on, in order.
#define KOBK_METHOD_POSITION(position, name, params, args) position,
// Keeps only the first argument of each entry, which yields 3, 4, 5 and so on up to 113; the comma
// left after the last number is allowed in an initializer. Index i should hold position i + 3, so
// setVornDWG with position 7 sits at index 4. Because the numbers come from the same list as the
// methods, the table cannot fall behind it. Being inline, the array is one object for the whole
// program although many source files may include this header.
inline constexpr int kDrawingManagerPositions[] = {
    KOBK_DRAWING_MANAGER_METHODS(KOBK_METHOD_POSITION)};
#undef KOBK_METHOD_POSITION
// Compares each entry with the position its place in the list calls for. It is constexpr so that
// the assertion below can evaluate it during compilation, where a wrong list stops the build
// instead of sending a call to the wrong method. It looks only at the entries that are there: a
// list cut off after position 112 would still be in order and return true, which is why the
// assertion tests the count as well.
constexpr bool positionsInOrder() {
    // The size is cast to int so that the comparison with i stays between signed values. The first
    // pass expects 3 and the last, with i at 110, expects 113. If the entries for 46 and 47
    // changed places, i at 43 would expect 46, find 47 and return false. A repeated number fails
    // in the same way at its second occurrence, and a missing one at the entry that follows the
    // gap.
    for (int i = 0; i < static_cast<int>(std::size(kDrawingManagerPositions)); ++i)
        if (kDrawingManagerPositions[i] != i + 3)
            return false;
    // Reached only when all entries matched. The positions then form one unbroken run, so position
    // p is entry p - 3 and the last position equals the number of entries plus 2.
    return true;
}
// The count fixes the end of the list, as 111 entries starting at 3 end at 113. Adding a method at
// position 114 means raising the number here to 112; removing the last entry fails on the count,
// and removing one from the middle fails on the order. The check sees numbers only. Changing the
// parameters of an entry, or exchanging two names while the numbers stay in place, passes
// unnoticed, although both change what a position means on the wire. Client and server must then
// be rebuilt from the same list.
static_assert(positionsInOrder() && std::size(kDrawingManagerPositions) == 111);
} // namespace modelserver
