// The option lists the ribbon fills its controls from, and the display texts
// of the section and detail settings.

#include "editor/KoCvViewEditorImpl.h"

#include "shell/KoCorvaneUtil.h"
#include "velmirobj/KoDbViewRepInfo.h"

#include <initializer_list>
#include <utility>

namespace {

using Prop = KoDbViewProp;
using Names = KoCvViewEditor::Names;

// Marks the weldment entries that stand for no single instance. Real entries carry an index
// counted in an int, which cannot reach this value.
constexpr unsigned kNoWeldInstance = 0xFFFFFFFF;

KoString message(unsigned id) {
    return KoCorvaneUtil::loadResourceString(id);
}

// Values with the texts of their messages, in order.
void appendNumbered(KoArray<int>& values, Names& names,
                    std::initializer_list<std::pair<int, unsigned>> entries) {
    for (const auto& [value, id] : entries) {
        values.append(value);
        names.append(message(id));
    }
}

// Replaces the caller's list instead of adding to it, so an empty source also clears what was
// there and answers false.
bool copyNames(const KoArray<KoString>& from, Names& to) {
    to = from;
    return !to.isEmpty();
}

// The text of a value from a table of {value, message}; empty for another.
KoString nameOf(int value, std::initializer_list<std::pair<int, unsigned>> table) {
    for (const auto& [known, id] : table)
        if (known == value)
            return message(id);
    return KoString();
}

} // namespace

// Without a source query the answer is false and names keeps its content; with a query that has no
// design views, names is emptied. The next three lists work the same way.
bool KoCvViewEditorImpl::availableDesignViews(Names& names) const {
    return mQuery && copyNames(mQuery->designViews(), names);
}

bool KoCvViewEditorImpl::availablePositionals(Names& names) const {
    return mQuery && copyNames(mQuery->posVars(), names);
}

bool KoCvViewEditorImpl::availableLODs(Names& names) const {
    return mQuery && copyNames(mQuery->LODs(), names);
}

bool KoCvViewEditorImpl::availablePresentations(Names& names) const {
    return mQuery && copyNames(mQuery->presentationViews(), names);
}

bool KoCvViewEditorImpl::availableMembers(Names& names) const {
    if (!mQuery)
        return false;
    // Only a file source of one of these two kinds fills the list. For others names is left as it
    // came, and the answer below tests that same list, so it must come in empty for true to mean
    // that members were found.
    if (sourceType() == KoDbViewRep::kFile && (mQuery->isVarlet() || mQuery->isMoldry()))
        names = mQuery->members();
    return !names.isEmpty();
}

bool KoCvViewEditorImpl::availableSheetMetalTypes(KoArray<int>& types, Names& names) const {
    if (!isSheetMetal())
        return false;
    // Appends to both arrays in step, as the other type lists do, so the caller passes them in
    // empty. The folded entry is always offered, the flat pattern only when the model has one.
    appendNumbered(types, names, {{Prop::kFolded, 211}});
    if (hasFlatPattern())
        appendNumbered(types, names, {{Prop::kFlatPattern, 212}});
    return true;
}

bool KoCvViewEditorImpl::availableViewStyleTypes(KoArray<int>& styles, Names& names) const {
    // Without a view info the view counts as a base view, which gets no from-parent entry.
    const KoDbViewRep::ViewType type = mViewInfo ? mViewInfo->viewType() : KoDbViewRep::kBaseView;
    const bool derived = type == KoDbViewRep::kDetailView || type == KoDbViewRep::kSectionView ||
                         type == KoDbViewRep::kProjectedView;
    // Both conditions are needed: a derived kind whose parent id is still null has no parent to
    // take a style from.
    if (mViewInfo && !mViewInfo->parentViewRepId().isNull() && derived) {
        styles.append(Prop::kStyleFromParent);
        // The base's style is resolved through its own parents, so a base that itself inherits
        // shows the style in effect, followed by message 218 in brackets. The temporary strings
        // behind the kwsz() pointers live until the whole expression ends, so keep the calls
        // inside it.
        names.append(
            mBaseViewInfo
                ? KoString::format(L"%s (%s)",
                                   viewStyleString(viewStyleType(*mBaseViewInfo, true)).kwsz(),
                                   message(218).kwsz())
                : message(218));
    }
    appendNumbered(styles, names,
                   {{Prop::kStyleHiddenLines, 220},
                    {Prop::kStyleVisibleLines, 219},
                    {Prop::kStyleShadedHiddenLines, 222},
                    {Prop::kStyleShadedVisibleLines, 221}});
    return true;
}

bool KoCvViewEditorImpl::availableOrientationTypes(KoArray<int>& types, Names& names) const {
    // The last orientation is offered for model space sources only, and then it heads the list.
    if (sourceType() == KoDbViewRep::kModelSpace)
        appendNumbered(types, names, {{KoDbViewRep::kLastOrient, 513}});
    // The first number is the ViewOrientType value and the second its message, which here is 107
    // plus the value: 4 gives 111 and 9 gives 116. The order of the pairs is the order shown, not
    // that of the values.
    appendNumbered(types, names,
                   {{1, 108},
                    {4, 111},
                    {5, 112},
                    {2, 109},
                    {0, 107},
                    {3, 110},
                    {9, 116},
                    {8, 115},
                    {6, 113},
                    {7, 114}});
    types.append(KoDbViewRep::kCustomOrient);
    names.append(KoString(L"Custom"));
    return true;
}

bool KoCvViewEditorImpl::availableWeldments(KoArray<int>& types, KoArray<unsigned>& instanceIds,
                                            Names& names) const {
    if (!isWeldment())
        return false;
    // The three arrays grow together, one element each per entry, because a row is read across all
    // of them by the same index.
    for (const auto& [type, id] :
         {std::pair{Prop::kWeldmentAll, 205u}, std::pair{Prop::kWeldmentParts, 206u},
          std::pair{Prop::kWeldmentPreparations, 207u}}) {
        types.append(type);
        instanceIds.append(kNoWeldInstance);
        names.append(message(id));
    }
    // The id is the position in mWeldInstances, not the row. With arrays that came in empty, the
    // three group entries take rows 0 to 2, so instance 0 sits in row 3.
    for (int i = 0; i < mQuery->mWeldInstances.length(); ++i) {
        types.append(Prop::kWeldmentInstance);
        instanceIds.append(static_cast<unsigned>(i));
        names.append(mQuery->mWeldInstances[i]);
    }
    return !types.isEmpty();
}

void KoCvViewEditorImpl::availableDepthTypes(KoArray<int>& types, Names& names) const {
    appendNumbered(
        types, names,
        {{Prop::kDepthFull, 331}, {Prop::kDepthSlice, 372}, {Prop::kDepthDistance, 332}});
}

void KoCvViewEditorImpl::availableProjectionTypes(KoArray<int>& types, Names& names) const {
    appendNumbered(types, names,
                   {{Prop::kProjectionAligned, 333}, {Prop::kProjectionOrthogonal, 334}});
}

// Filling the list also changes state: the current template becomes the first name, replacing one
// chosen before, and this sets no dirty bit and notifies nobody. With a list that came in empty it
// becomes Template1.
void KoCvViewEditorImpl::availableTemplates(Names& names) {
    names.append(KoString(L"Template1"));
    names.append(KoString(L"Template2"));
    mCurrentTemplate = names.first();
}

// Uses the same messages as availableProjectionTypes(), so the text equals the entry in the list;
// change the two together.
KoString KoCvViewEditorImpl::projectionTypeName() {
    return nameOf(projectionType(),
                  {{Prop::kProjectionOrthogonal, 334}, {Prop::kProjectionAligned, 333}});
}

// A type outside the table gives an empty text, not an error; the model edge names below behave
// alike.
KoString KoCvViewEditorImpl::boundaryTypeName() {
    return nameOf(boundaryType(),
                  {{Prop::kBoundaryCircular, 646}, {Prop::kBoundaryRectangular, 647}});
}

KoString KoCvViewEditorImpl::modelEdgeTypeName() {
    return nameOf(modelEdgeType(), {{KoDbDetailViewStyle::kSmooth, 648},
                                    {KoDbDetailViewStyle::kSmoothWithBorder, 649},
                                    {KoDbDetailViewStyle::kSmoothWithConnectionLine, 650},
                                    {KoDbDetailViewStyle::kJagged, 651}});
}
