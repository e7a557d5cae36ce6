/*
 * Maps each document state to its current view editor in one process-wide table that holds plain
 * pointers and deletes neither side.
 */
#include "editor/KoCvDocViewEditorSlot.h"

#include <map>

namespace {

std::map<const KoCvDocInfo*, KoCvViewEditor*>& slots() {
    static std::map<const KoCvDocInfo*, KoCvViewEditor*> editors;
    return editors;
}

} // namespace

void KoCvDocViewEditorSlot::setViewEditor(KoCvDocInfo* docInfo, KoCvViewEditor* editor) {
    if (docInfo == nullptr)
        return;
    if (editor == nullptr)
        slots().erase(docInfo);
    else
        slots()[docInfo] = editor;
}

KoCvViewEditor* KoCvDocViewEditorSlot::viewEditor(const KoCvDocInfo* docInfo) {
    // Looking up with find adds no entry for an unknown state.
    const auto found = slots().find(docInfo);
    return found == slots().end() ? nullptr : found->second;
}
