// The ribbon module calls the view editor by slot: the interface's 92
// operations keep their order. On this platform's C++ ABI a pointer to a
// virtual operation holds 1 + the operation's byte offset in the table, and
// the virtual destructor, the first operation, takes two entries.

#include "shell/KoCvViewEditor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Gives the table entry of a virtual operation from the bits of a pointer to it. It holds just for
// the ABI named above: with another encoding of member pointers the numbers would mean nothing.
template <class Pointer>
int slotOf(Pointer pointer) {
    // A member pointer is two words here, the function word and an adjustment of the object
    // pointer. A different size means a different layout, and the build stops instead of giving
    // wrong slots.
    static_assert(sizeof(Pointer) == 2 * sizeof(std::uintptr_t));
    std::uintptr_t word = 0;
    // Copies the first word alone. A member pointer cannot be cast to an integer, and memcpy reads
    // its bytes without breaking the aliasing rules.
    std::memcpy(&word, &pointer, sizeof word);
    // With pointers of 8 bytes, a word of 17 gives (17 - 1) / 8 = 2, the entry right after the
    // destructor's two.
    return static_cast<int>((word - 1) / sizeof(void*));
}

using E = KoCvViewEditor;

// The order of this list is the contract with callers that were built against the table. An
// operation moved, added or removed before the end shifts the ones after it, and each shifted one
// is reported by name.
TEST(ViewEditorSlots, EveryOperationKeepsItsPlace) {
// One argument gives both the name for the failure message and the member pointer. The two
// setScale overloads cannot use it, since their bare name is ambiguous; they are written out with
// a cast that picks the signature.
#define SLOT(op) std::pair<std::string, int>(#op, slotOf(&E::op))
    const std::vector<std::pair<std::string, int>> operations = {
        SLOT(mode),
        SLOT(sourceType),
        SLOT(setSource),
        SLOT(sourceKey),
        SLOT(isDeferUpdate),
        SLOT(setDeferUpdate),
        SLOT(close),
        SLOT(discard),
        SLOT(move),
        SLOT(select),
        SLOT(selectDepth),
        SLOT(optionsDialog),
        SLOT(returnToLayout),
        SLOT(availableDesignViews),
        SLOT(availablePositionals),
        SLOT(availableLODs),
        SLOT(availablePresentations),
        SLOT(availableMembers),
        SLOT(availableScales),
        SLOT(availableSheetMetalTypes),
        SLOT(availableViewStyleTypes),
        SLOT(availableOrientationTypes),
        SLOT(availableWeldments),
        SLOT(viewStyleType),
        SLOT(setViewStyleType),
        SLOT(viewStyle),
        SLOT(visibility),
        SLOT(setVisibility),
        SLOT(cutInheritance),
        SLOT(setCutInheritance),
        SLOT(setWeldment),
        SLOT(weldment),
        SLOT(setDesignView),
        SLOT(designView),
        SLOT(positionalName),
        SLOT(setPositionalName),
        SLOT(LOD),
        SLOT(setLOD),
        SLOT(presentation),
        SLOT(setPresentation),
        SLOT(memberName),
        SLOT(setMemberName),
        SLOT(sheetMetal),
        SLOT(setSheetMetal),
        SLOT(orientation),
        SLOT(setOrientation),
        SLOT(customOrientation),
        SLOT(setCustomOrientation),
        SLOT(isShowHatch),
        SLOT(setShowHatch),
        SLOT(availableDepthTypes),
        SLOT(depthType),
        SLOT(setDepthType),
        SLOT(depth),
        SLOT(setDepth),
        SLOT(availableProjectionTypes),
        SLOT(projectionType),
        SLOT(projectionTypeName),
        SLOT(setProjectionType),
        SLOT(availableTemplates),
        SLOT(currentTemplate),
        SLOT(setCurrentTemplate),
        SLOT(isShowViewLabel),
        SLOT(setShowViewLabel),
        SLOT(setLabelName),
        SLOT(labelName),
        SLOT(handleCutBodyEvent),
        SLOT(getEditingViewRepId),
        SLOT(setBoundaryType),
        SLOT(boundaryType),
        SLOT(boundaryTypeName),
        SLOT(setModelEdgeType),
        SLOT(modelEdgeType),
        SLOT(modelEdgeTypeName),
        SLOT(scaleListRefresh),
        SLOT(setScaleIndex),
        SLOT(scaleIndex),
        {"setScale(double)", slotOf(static_cast<bool (E::*)(double)>(&E::setScale))},
        {"setScale(text)", slotOf(static_cast<bool (E::*)(const wchar_t*)>(&E::setScale))},
        SLOT(scale),
        SLOT(parseScale),
        SLOT(scaleString),
        SLOT(isControlEnabled),
        SLOT(document),
        SLOT(repopulateRibbonRequest),
        SLOT(setRepopulateRibbonRequest),
        SLOT(documentActivated),
        SLOT(mouseHandler),
        SLOT(viewChanged),
        SLOT(getCutBodyList),
        SLOT(getIsBaseView),
    };
#undef SLOT
    // Guards the list itself: a line dropped from it by mistake stops the test here, before the
    // loop reports a run of shifted places.
    ASSERT_EQ(operations.size() + 1, 92u) << "91 operations after the destructor";
    // The destructor takes entries 0 and 1, so index 0 must sit at 2 and the last, index 90, at
    // 92.
    for (std::size_t i = 0; i < operations.size(); ++i)
        EXPECT_EQ(operations[i].second, static_cast<int>(i) + 2) << operations[i].first;
}

} // namespace
