/*
 * Keeps commands in the order added and runs them by name between reactor notices. Lookup is a
 * linear scan that ignores case; it serves both to refuse duplicates on adding and to find the
 * command to run. A run wraps the function in an undo group on the current document, opened after
 * commandWillStart and closed before commandEnded or commandFailed goes out.
 */
#include "kocore/KoEdCommandStack.h"

#include "kocore/HostState.h"
#include "kocore/KoApDocManager.h"
#include "kocore/KoEdUIContext.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbTransactionManager.h"
#include "kout/KoRxClass.h"
#include "win/Utf16.h"

#include <algorithm>

KORX_DEFINE_BUILTIN_CLASS(KoEdCommandStack, L"KoRxObject")
KORX_DEFINE_BUILTIN_CLASS(KoEdUIContext, L"KoRxObject")

namespace {

// A null name matches nothing, so a lookup or removal with null finds no command.
bool sameName(const std::wstring& a, const wchar_t* b) {
    return b != nullptr && win::equalsNoCase(a, b);
}

// What a command changes in its document is one undo step, however many
// transactions it ran; the group ends also when the command throws, and
// only while its document is still open.
class CommandUndoGroup {
public:
    // Begins the group on the document that is current when the command starts. Without a manager,
    // a document or a database, mOpen stays false and the destructor does nothing.
    explicit CommandUndoGroup(const std::wstring& name) {
        KoApDocManager* documents = koDocManagerPtr();
        mDocument = documents ? documents->curDocument() : nullptr;
        if (mDocument == nullptr || mDocument->database() == nullptr)
            return;
        mDocument->database()->transactionManager()->undoGroup(KoDbTransactionManager::kBeginGroup,
                                                               name);
        mOpen = true;
    }
    ~CommandUndoGroup() {
        KoApDocManager* documents = koDocManagerPtr();
        if (!mOpen || documents == nullptr)
            return;
        // The command may have closed its document, so the pointer is looked for among the open
        // ones before it is followed. If the command switched documents, the group still ends on
        // the one where it began.
        const std::vector<KoApDocument*> open = documents->documents();
        if (std::find(open.begin(), open.end(), mDocument) != open.end())
            mDocument->database()->transactionManager()->undoGroup(
                KoDbTransactionManager::kEndGroup);
    }
    // A copy would end the same group a second time.
    CommandUndoGroup(const CommandUndoGroup&) = delete;
    CommandUndoGroup& operator=(const CommandUndoGroup&) = delete;

private:
    KoApDocument* mDocument = nullptr;
    bool mOpen = false;
};
} // namespace

Vorn::ErrorStatus KoEdCommandStack::addCommand(const wchar_t* groupName, const wchar_t* globalName,
                                               const wchar_t* localName, std::uint32_t flags,
                                               KoRxFunctionPtr function, KoEdUIContext* uiContext,
                                               int functionCode,
                                               const KoRxResourceInstance& resourceInstance) {
    if (groupName == nullptr || *groupName == L'\0' || globalName == nullptr ||
        *globalName == L'\0' || function == nullptr) {
        return Vorn::eRefused;
    }
    std::wstring local = localName ? localName : L"";
    // Global names are compared with global names and local with local, across all groups. A local
    // name may therefore equal another command's global name. An empty local name is not checked,
    // so several commands can do without one.
    if (lookupGlobalCmd(globalName) != nullptr ||
        (!local.empty() && lookupLocalCmd(local.c_str()) != nullptr)) {
        return Vorn::eRefused;
    }
    // Each command has its own allocation, so pointers handed out by the lookups survive growth of
    // the vector and stay valid until that command is removed.
    auto command = std::make_unique<KoEdCommand>();
    command->groupName = groupName;
    command->globalName = globalName;
    command->localName = local;
    command->flags = flags;
    command->function = function;
    command->uiContext = uiContext;
    command->functionCode = functionCode;
    command->resourceLibrary = resourceInstance.libraryName();
    mCommands.push_back(std::move(command));
    return Vorn::eOk;
}

Vorn::ErrorStatus KoEdCommandStack::removeCmd(const wchar_t* groupName, const wchar_t* globalName) {
    auto it = std::find_if(mCommands.begin(), mCommands.end(), [&](const auto& command) {
        return sameName(command->groupName, groupName) && sameName(command->globalName, globalName);
    });
    if (it == mCommands.end()) {
        return Vorn::eInvalidId;
    }
    mCommands.erase(it);
    return Vorn::eOk;
}

Vorn::ErrorStatus KoEdCommandStack::removeGroup(const wchar_t* groupName) {
    // Removes every command of the group in one pass; a count of zero means there was no such
    // group.
    std::size_t removed = std::erase_if(
        mCommands, [&](const auto& command) { return sameName(command->groupName, groupName); });
    return removed ? Vorn::eOk : Vorn::eInvalidId;
}

const KoEdCommand* KoEdCommandStack::lookupGlobalCmd(const wchar_t* name) const {
    return lookupCmd(name, true);
}

const KoEdCommand* KoEdCommandStack::lookupLocalCmd(const wchar_t* name) const {
    return lookupCmd(name, false);
}

const KoEdCommand* KoEdCommandStack::lookupCmd(const wchar_t* name, bool globalFlag) const {
    for (const auto& command : mCommands) {
        if (sameName(globalFlag ? command->globalName : command->localName, name)) {
            return command.get();
        }
    }
    return nullptr;
}

std::vector<const KoEdCommand*> KoEdCommandStack::commands() const {
    std::vector<const KoEdCommand*> list;
    for (const auto& command : mCommands) {
        list.push_back(command.get());
    }
    return list;
}

KoEdCommandStack* koedCommandStack() {
    return &kocore::hostState().commands;
}

Vorn::ErrorStatus koedRunCommand(const wchar_t* name) {
    KoEdCommandStack* stack = koedCommandStack();
    const KoEdCommand* command = stack->lookupGlobalCmd(name);
    if (command == nullptr) {
        // The global name wins: if "LINE" is one command's global name and another's local name,
        // the first one runs.
        command = stack->lookupLocalCmd(name);
    }
    if (command == nullptr) {
        return Vorn::eInvalidId;
    }
    // The command may remove itself while it runs.
    std::wstring globalName = command->globalName;
    // Copied like the name, because removal frees the command; nothing after this line reads
    // through the pointer.
    KoRxFunctionPtr function = command->function;
    KoEditor* editor = koedEditor();
    editor->notify([&](KoEditorReactor& r) { r.commandWillStart(globalName.c_str()); });
    try {
        // Lives inside the try block, so unwinding closes the undo group before the handler
        // reports the failure.
        const CommandUndoGroup undoStep(globalName);
        function();
    } catch (...) {
        editor->notify([&](KoEditorReactor& r) { r.commandFailed(globalName.c_str()); });
        // The exception stops here and the caller learns of it through the status alone.
        return Vorn::eGeneralFailure;
    }
    editor->notify([&](KoEditorReactor& r) { r.commandEnded(globalName.c_str()); });
    return Vorn::eOk;
}
