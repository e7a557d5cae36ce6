#pragma once
// Admits to a body selection only what a model-space view can show, and
// notes whether the user changed the selection. While it is disabled it
// lets everything pass and notes nothing.

#include "kocore/KoEdSelection.h"

class KoApDocument;
class KoDbViewRepModelSpaceViewMgr;

class KoCvMSModelSelectionFilter : public KoEdSSGetFilter {
public:
    // Disabled, and registered with the document's selections.
    explicit KoCvMSModelSelectionFilter(KoApDocument* document);
    ~KoCvMSModelSelectionFilter() override;
    KoCvMSModelSelectionFilter(const KoCvMSModelSelectionFilter&) = delete;
    KoCvMSModelSelectionFilter& operator=(const KoCvMSModelSelectionFilter&) = delete;

    void ssgetAddFilter(int flags, const KoDbObjectIdArray& selected,
                        KoDbObjectIdArray& candidates) override;
    void ssgetRemoveFilter(int flags, const KoDbObjectIdArray& selected,
                           const KoDbObjectIdArray& removed) override;
    // With a pre-selection pending, asks for it as the starting selection
    // (unless a script or LISP types the answers).
    void beginSSGet(const wchar_t* prompt) override;

    void setDisabled(bool disabled) { mDisabled = disabled; }
    void setPreviousSelectionPending(bool pending) { mPreviousPending = pending; }
    bool userChangedSelection() const { return mUserChanged; }

private:
    KoApDocument* mDocument;
    KoDbViewRepModelSpaceViewMgr* mManager;
    bool mDisabled = true;
    bool mPreviousPending = false;
    bool mUserChanged = false;
};
