// The per-document state: lookup, the command stack, the document events and
// the switch between single- and multi-document mode.

#include "shell/KoCvDocInfo.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoAxDocLock.h"
#include "kocore/KoEdFunctions.h"
#include "kodb/KoDbObjectPointer.h"
#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/IKoCvViewRepUtil.h"
#include "shell/IKoCvViewSubentSelector.h"
#include "shell/KoCvViewEditor.h"
#include "velmirobj/KoDbAssocViewRepActionBodyUtil.h"
#include "velmirobj/KoDbImpViewRep.h"
#include "velmirobj/KoDbViewBorder.h"
#include "velmirobj/KoDbViewRep.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <iterator>

namespace {

KoApDocument* currentDocument() {
    KoApDocManager* documents = koDocManagerPtr();
    return documents ? documents->curDocument() : nullptr;
}

// A to Z for a to z; the runtime's wide conversion above 127.
std::wstring upperCased(const std::wstring& name) {
    std::wstring upper = name;
    for (wchar_t& c : upper) {
        if (c >= L'a' && c <= L'z')
            c = static_cast<wchar_t>(c - L'a' + L'A');
        else if (c > 127)
            c = static_cast<wchar_t>(std::towupper(static_cast<std::wint_t>(c)));
    }
    return upper;
}

// Commands that change what the drawing shows wholesale: the glyphs drawn for
// the old state would mislead.
bool erasesViewGlyphs(const std::wstring& name) {
    static const wchar_t* const kNames[] = {L"UNDO",         L"REDO",   L"U",
                                            L"EXPORTLAYOUT", L"MSPACE", L"MREDO"};
    const std::wstring upper = upperCased(name);
    return std::any_of(std::begin(kNames), std::end(kNames),
                       [&](const wchar_t* n) { return upper == n; });
}

// Marks the drawing view unresolved and its border modified, so the host
// draws both anew. A view rep or border that does not open is skipped.
void markUnresolved(const KoDbObjectId& viewRepId) {
    KoDbObjectPointer<KoDbViewRep> viewRep(viewRepId, KoDbOpenMode::kForWrite);
    if (viewRep.openStatus() != Vorn::eOk || viewRep->impViewRep() == nullptr)
        return;
    viewRep->impViewRep()->setUnresolved(true);
    KoDbObjectPointer<KoDbViewBorder> border(viewRep->viewBorderId(), KoDbOpenMode::kForWrite);
    if (border.openStatus() == Vorn::eOk)
        border->assertWriteEnabled();
}

} // namespace

KoCvDocInfo::KoCvDocInfo()
    : mVars{
          KoCvSessionDocIntVar(L"VIEWCREATION"),        KoCvSessionDocIntVar(L"VIEWEDITOR"),
          KoCvSessionDocIntVar(L"VIEWSECTIONCREATION"), KoCvSessionDocIntVar(L"VIEWSECTIONEDITOR"),
          KoCvSessionDocIntVar(L"VIEWDETAILCREATION"),  KoCvSessionDocIntVar(L"VIEWDETAILEDITOR"),
          KoCvSessionDocIntVar(L"VIEWSKETCHMODE")} {}

KoCvDocInfo::KoCvDocInfo(KoApDocument* document) : KoCvDocInfo() {
    mDocument = document;
}

KoCvDocInfo* KoCvDocInfo::getDocInfo(KoApDocument* document) {
    if (!document)
        return nullptr;
    if (isInSDImode()) {
        msSDImodeDocInfo.setKoDoc(document);
        return &msSDImodeDocInfo;
    }
    auto& state = msDocInfoMap[document];
    if (!state)
        state = std::make_unique<KoCvDocInfo>(document);
    return state.get();
}

bool KoCvDocInfo::isInSDImode() {
    KoRbValue value;
    return koedGetVar(L"SDI", &value) == Vorn::eNormal && value.shortValue != 0;
}

const wchar_t* KoCvDocInfo::currentCommand() const {
    return mCommandStack.empty() ? nullptr : mCommandStack.back().name.c_str();
}

KoCvEventsRequestContext* KoCvDocInfo::currentReqContext(bool create) {
    if (mCommandStack.empty())
        return nullptr;
    CommandEntry& top = mCommandStack.back();
    if (!top.requestContext && create)
        top.requestContext = newEventsRequestContext();
    return top.requestContext;
}

KoCvSessionDocIntVar* KoCvDocInfo::sessionVar(const wchar_t* name) {
    if (!name)
        return nullptr;
    for (KoCvSessionDocIntVar& variable : mVars) {
        if (std::wcscmp(variable.name(), name) == 0)
            return &variable;
    }
    return nullptr;
}

bool KoCvDocInfo::validateSelectedSubentity(const KoDbFullSubentPath& path) {
    if (!mSubentSelector)
        return true;
    const std::uint32_t bits = mSubentSelector->validateSubentity(path);
    mSubentSelector->accumulateFlags(bits);
    return bits == 0;
}

void KoCvDocInfo::pushCommand(const wchar_t* name) {
    mCommandStack.push_back({name ? name : L"", nullptr});
    if (erasesViewGlyphs(mCommandStack.back().name))
        eraseAllViewGlyphs();
}

void KoCvDocInfo::popCommand(const wchar_t* name) {
    if (mCommandStack.empty() || mCommandStack.back().name != (name ? name : L""))
        return;
    deleteEventsRequestContext(mCommandStack.back().requestContext);
    mCommandStack.pop_back();
    updateViewGlyphs();
}

void KoCvDocInfo::onDestroy() {
    // The contexts are forgotten too: in single-document mode the state
    // lives on, and a later pop must find nothing to delete again.
    for (CommandEntry& entry : mCommandStack) {
        deleteEventsRequestContext(entry.requestContext);
        entry.requestContext = nullptr;
    }
    eraseAllViewGlyphs();
}

void KoCvDocInfo::onActivated() {
    for (const KoCvSessionDocIntVar& variable : mVars)
        variable.apply();
    if (mViewEditor)
        mViewEditor->documentActivated();
}

void KoCvDocInfo::onLoadModule() {
    KoApDocManager* documents = koDocManagerPtr();
    if (!documents)
        return;
    for (KoApDocument* document : documents->documents())
        onDocumentCreated(document);
}

void KoCvDocInfo::onDocumentCreated(KoApDocument* document) {
    KoDbDatabase* database = document ? document->database() : nullptr;
    if (!database)
        return;
    IKoCvBdrWrapper* wrapper = IKoCvBackEnd::get().appMgr().bdrWrapper(database, false, false);
    if (!wrapper || wrapper->drawingDocumentId() == 0)
        return;
    KoDbObjectIdArray viewRepIds;
    KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase(database, viewRepIds);
    const KoAxDocLock lock(database, KoAxDocLock::kNormal);
    if (!lock.succeeded())
        return;
    // The server answers for the views in its own mode; the scope puts the
    // mode it had back, also when an exception leaves the marking.
    const std::unique_ptr<IKoCvScopeGuard> serverMode = IKoCvBackEnd::get().serverModeGuard();
    for (int i = 0; i < viewRepIds.length(); ++i) {
        if (IKoCvViewRepUtil::get().isViewRepUnresolved(viewRepIds[i]))
            markUnresolved(viewRepIds[i]);
    }
}

void KoCvDocInfo::onDocumentActivated(KoApDocument* document) {
    if (KoCvDocInfo* state = getDocInfo(document))
        state->onActivated();
}

void KoCvDocInfo::onDocumentToBeDestroyed(KoApDocument* document) {
    if (!document)
        return;
    if (isInSDImode()) {
        msSDImodeDocInfo.setKoDoc(document);
        msSDImodeDocInfo.onDestroy();
        return;
    }
    const auto found = msDocInfoMap.find(document);
    if (found == msDocInfoMap.end())
        return;
    if (found->second)
        found->second->onDestroy();
    msDocInfoMap.erase(found);
}

void KoCvDocInfo::onSDImodeChanged() {
    if (isInSDImode()) {
        if (msDocInfoMap.size() != 1)
            return;
        // The single instance is overwritten: what it still holds goes first.
        msSDImodeDocInfo.onDestroy();
        if (const std::unique_ptr<KoCvDocInfo>& state = msDocInfoMap.begin()->second)
            msSDImodeDocInfo = *state;
        else
            msSDImodeDocInfo = KoCvDocInfo();
        // The entry's contexts and glyphs now belong to the single instance.
        msDocInfoMap.clear();
        return;
    }
    if (!msDocInfoMap.empty())
        return;
    if (KoApDocument* current = currentDocument()) {
        auto state = std::make_unique<KoCvDocInfo>(msSDImodeDocInfo);
        // The single instance may last have been pointed at another document.
        state->setKoDoc(current);
        msDocInfoMap[current] = std::move(state);
    } else {
        msSDImodeDocInfo.onDestroy();
    }
    msSDImodeDocInfo = KoCvDocInfo();
}

Vorn::ErrorStatus komdiGetCurrentDocumentCommand2(KoString& name) {
    KoApDocument* current = currentDocument();
    if (!current)
        return Vorn::eNoCurrentDocument;
    const KoCvDocInfo* state = KoCvDocInfo::getDocInfo(current);
    if (!state)
        return Vorn::eNoCurrentDocument;
    const wchar_t* command = state->currentCommand();
    name = KoString(command ? command : L"");
    return Vorn::eOk;
}
