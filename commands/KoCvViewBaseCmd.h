#pragma once
// The VIEWBASE command object: places a base view of a model.

#include "commands/KoCvViewCommonCmd.h"

#include <optional>

class KoCvViewSourceChoice;
class KoDbViewRepModelSpaceViewMgr;

class KoCvViewBaseCmd : public KoCvViewCommonCmd {
public:
    // The command body comes with the placement work; until then it does
    // nothing and fails.
    Vorn::PromptStatus execute() override;
    KoCvViewRep::CreateActionType createActionType() override { return KoCvViewRep::kBase; }
    // Ends the prompting; a ribbon change that ended the prompt is done with.
    Vorn::PromptStatus onAcceptCmd(bool& keepPrompting) override;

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

private:
    // Whether file dialogs are suppressed, as the source choice found when
    // it began: asking again would use up a dialog request of LISP.
    bool fileDialogsSuppressed() const;

    // The typed path of a file that exists, made full; false when cancelled
    // (or, where allowed, when "~" asks for the dialog).
    bool promptExistingPath(unsigned prompt, unsigned refusal, bool dialogAllowed, KoString& path,
                            bool& dialogWanted);

    std::optional<bool> mDialogsSuppressed;
};
