#pragma once
// The view editor a document's state names as current: the running view
// command, which the ribbon drives. The document state keeps this slot
// itself with the per-document state work; until then it is kept here, per
// document state, under the same two operations.

class KoCvDocInfo;
class KoCvViewEditor;

class KoCvDocViewEditorSlot {
public:
    // Nothing for a null state; a null editor clears the slot.
    static void setViewEditor(KoCvDocInfo* docInfo, KoCvViewEditor* editor);
    // Null for a null state or one that names none.
    static KoCvViewEditor* viewEditor(const KoCvDocInfo* docInfo);
};
