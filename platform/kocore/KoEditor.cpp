/*
 * Implements the editor's reactor list and the empty defaults of KoEditorReactor, so a reactor
 * overrides only what it needs. The list holds plain pointers that the editor does not own, and
 * notify goes through it by way of a copy. The editor itself and the save veto live in the shared
 * host state.
 */
#include "kocore/KoEditor.h"

#include "kocore/HostState.h"
#include "kout/KoRxClass.h"

#include <algorithm>

KORX_DEFINE_BUILTIN_CLASS(KoEditorReactor, L"KoRxObject")
KORX_DEFINE_BUILTIN_CLASS(KoEditor, L"KoRxObject")

void KoEditorReactor::dwgFileOpened(KoDbDatabase*, const wchar_t*) {}
void KoEditorReactor::databaseToBeDestroyed(KoDbDatabase*) {}
void KoEditorReactor::beginSave(KoDbDatabase*, const wchar_t*) {}
void KoEditorReactor::dxfInComplete(KoDbDatabase*) {}
void KoEditorReactor::endInsert(KoDbDatabase*) {}
void KoEditorReactor::beginDeepClone(KoDbDatabase*, KoDbIdMapping&) {}
void KoEditorReactor::abortDeepClone(KoDbIdMapping&) {}
void KoEditorReactor::endDeepClone(KoDbIdMapping&) {}
void KoEditorReactor::xrefSubcommandBindItem(KoDbDatabase*, int, const KoDbObjectId&) {}
void KoEditorReactor::xrefSubcommandDetachItem(KoDbDatabase*, int, const KoDbObjectId&) {}
void KoEditorReactor::xrefSubcommandReloadItem(KoDbDatabase*, int, const KoDbObjectId&) {}
void KoEditorReactor::xrefSubcommandUnloadItem(KoDbDatabase*, int, const KoDbObjectId&) {}
void KoEditorReactor::commandWillStart(const wchar_t*) {}
void KoEditorReactor::commandEnded(const wchar_t*) {}
void KoEditorReactor::commandCancelled(const wchar_t*) {}
void KoEditorReactor::commandFailed(const wchar_t*) {}
void KoEditorReactor::lispEnded() {}
void KoEditorReactor::lispCancelled() {}
void KoEditorReactor::sysVarChanged(const wchar_t*, bool) {}
void KoEditorReactor::layoutToBeSwitched(const wchar_t*, const wchar_t*) {}
void KoEditorReactor::modelessOperationWillStart(const wchar_t*) {}
void KoEditorReactor::modelessOperationEnded(const wchar_t*) {}
void KoEditorReactor::viewChanged() {}

void KoEditorReactor::vetoSave() {
    // The flag is shared by all reactors, so one veto is enough and a second changes only the
    // count.
    kocore::hostState().saveVetoed = true;
    ++kocore::hostState().saveVetoes;
}

void KoEditor::addReactor(KoEditorReactor* reactor) {
    if (reactor != nullptr &&
        std::find(mReactors.begin(), mReactors.end(), reactor) == mReactors.end()) {
        mReactors.push_back(reactor);
    }
}

void KoEditor::removeReactor(KoEditorReactor* reactor) {
    // A reactor that is not in the list, or null, leaves it unchanged.
    std::erase(mReactors, reactor);
}

void KoEditor::notify(const std::function<void(KoEditorReactor&)>& notification) {
    // Reactors may add or remove others while being notified, which would invalidate iterators
    // into mReactors. One added during the pass is first called by the next notify.
    std::vector<KoEditorReactor*> snapshot = mReactors;
    for (KoEditorReactor* reactor : snapshot) {
        // Only the address is compared before the call, so a reactor removed and deleted meanwhile
        // is not touched. With A, B and C listed, if A removes B, then B is skipped and C is still
        // called.
        if (std::find(mReactors.begin(), mReactors.end(), reactor) != mReactors.end()) {
            notification(*reactor);
        }
    }
}

KoEditor* koedEditor() {
    return &kocore::hostState().editor;
}
