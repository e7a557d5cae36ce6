#pragma once
// The VIEWBASE command object: places a base view of a model.

#include "commands/KoCvViewCommonCmd.h"

#include <optional>

class KoCvViewSourceChoice;
class KoDbViewRepModelSpaceViewMgr;

class KoCvViewBaseCmd : public KoCvViewCommonCmd {
public:
    // The ribbon's create button (15) once a view is placed and no bodies
    // are being chosen; the jig's controls with its options prompt.
    bool isControlEnabled(ControlType control) const override;
    // Back on the document while a view is dragged: the ribbon reads again.
    void documentActivated() override;
    // The whole command: the source, the placement and, once accepted, the
    // views made in one server transaction. Fail when no view was made for
    // a reason the user is told; error and none come only from the source
    // choice; a cancelled placement is normal.
    Vorn::PromptStatus execute() override;
    // Ends the prompting; a ribbon change that ended the prompt is done with.
    Vorn::PromptStatus onAcceptCmd(bool& keepPrompting) override;
    // "VIEWCREATION" of the command's document; null without a document.
    KoCvSessionDocIntVar* getViewSystemVar() override;
    // The holder of a new base view and its drawing standard; false (494
    // when the server is not there) when the holder cannot be prepared.
    bool onInitialize() override;
    // 229 with the number of projected views, else 223; only with "CMDECHO".
    void showProcessRequestMsg() override;
    // The pointer is on the preview while the options prompt waits.
    bool isViewSelected(const KoGePoint3d& screenPoint) override;
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kBase; }

    // What the new view shows, asked of the user: normal when a source was
    // chosen, else the status of the prompt or dialog that ended the choice.
    Vorn::PromptStatus selectSource(KoCvViewSourceChoice& choice);
    // The source prompt: choice 0 model space, 1 a model file, 2 a Merrow design.
    Vorn::PromptStatus promptSourceKind(int& choice);
    // A model file (no manager given) or a Merrow design, made the source.
    bool selectExternalSource(KoCvViewSourceChoice& choice, KoDbViewRepModelSpaceViewMgr* manager);
    // A typed model file that exists; dialogWanted when "~" asks for the dialog.
    bool promptModelFile(KoCvViewSourceChoice& choice, bool& dialogWanted);
    bool promptMerrowDesign(KoCvViewSourceChoice& choice);
    Vorn::PromptStatus promptMerrowDesignKey(KoCvViewSourceChoice& choice);
    // File dialogs are not shown: a script runs, LISP asked for none, or
    // "FILEDIA" is 0.
    static bool dialogsSuppressed();
    // The new view takes the source, the active layout and the defaults of
    // the model's kind, and the command becomes its document's view editor.
    Vorn::PromptStatus initViewInfoFromSource(KoDbViewRepInfo* info,
                                              const KoCvViewSourceChoice& choice);
    bool applySourceDefaults(const KoCvViewSourceChoice& choice);

protected:
    // A property the ribbon or a prompt changed: the automatic scale, the
    // Merrow source, the previews, and the end of a waiting prompt.
    void notifyPropertyChanged(Bits bits) override;

private:
    // Execute's steps.
    // Message 771 for an assembly, else 770: a member file could not be had.
    void reportMissingMember() const;
    // The error list holds a record that ends the command (9 or 34), told.
    bool reportSourceFailure(const KoString& fileName) const;
    // The layout current when the command began, back after a cancel.
    void restoreStartLayout(const KoString& startLayout);
    // Custom and current-view orientations go into the drawing's units.
    void applyOrientation(KoDbViewRepInfo& info);
    // The new view's follow-up once its transactions will commit.
    void finishCreatedView(const KoDbViewRepInfo& info);
    void showOutOfDateReferences(const KoDbObjectId& viewRepId, std::uint64_t serverView) const;
    void releaseFromLongTransaction(const KoDbObjectId& viewRepId,
                                    const KoDbObjectId& blockReference) const;
    std::size_t placedProjectedViewCount() const;

    // Whether file dialogs are suppressed, as the source choice found when
    // it began: asking again would use up a dialog request of LISP.
    bool fileDialogsSuppressed() const;

    // The typed path of a file that exists, made full; false when cancelled
    // (or, where allowed, when "~" asks for the dialog).
    bool promptExistingPath(unsigned prompt, unsigned refusal, bool dialogAllowed, KoString& path,
                            bool& dialogWanted);

    std::optional<bool> mDialogsSuppressed;
    // The user chose the scale: property changes no longer set it.
    bool mUserScale = false;
};
