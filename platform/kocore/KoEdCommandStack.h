#pragma once
// The host command stack "VORN_REGISTERED_COMMANDS": commands in groups,
// found by global or local name (without regard to case).

#include "kocore/KoRxResourceInstance.h"
#include "kout/KoRxObject.h"
#include "kout/VornStatus.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class KoEdUIContext;

using KoRxFunctionPtr = void (*)();

struct KoEdCommand {
    std::wstring groupName;
    std::wstring globalName;
    std::wstring localName;
    std::uint32_t flags = 0;
    KoRxFunctionPtr function = nullptr;
    KoEdUIContext* uiContext = nullptr;
    int functionCode = -1;
    std::wstring resourceLibrary; // the resource instance's library, empty for none
};

class KoEdCommandStack : public KoRxObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // eRefused for an empty name, no function, or a global or local name
    // already taken in another group or by this group.
    Vorn::ErrorStatus
    addCommand(const wchar_t* groupName, const wchar_t* globalName, const wchar_t* localName,
               std::uint32_t flags, KoRxFunctionPtr function, KoEdUIContext* uiContext = nullptr,
               int functionCode = -1,
               const KoRxResourceInstance& resourceInstance = KoRxResourceInstance::empty());
    // eInvalidId when the group holds no such command.
    Vorn::ErrorStatus removeCmd(const wchar_t* groupName, const wchar_t* globalName);
    Vorn::ErrorStatus removeGroup(const wchar_t* groupName);

    const KoEdCommand* lookupGlobalCmd(const wchar_t* name) const;
    const KoEdCommand* lookupLocalCmd(const wchar_t* name) const;
    // globalFlag true: by global name, else by local name.
    const KoEdCommand* lookupCmd(const wchar_t* name, bool globalFlag) const;

    // Commands in the order added.
    std::vector<const KoEdCommand*> commands() const;

    void clear() { mCommands.clear(); }

private:
    std::vector<std::unique_ptr<KoEdCommand>> mCommands;
};

KoEdCommandStack* koedCommandStack();

// Runs a command by global (or, failing that, local) name as the host does:
// commandWillStart, the command function, then commandEnded, or
// commandFailed when the function throws. What the command changed in the
// current document is one undo step (an undo group named after it).
// eInvalidId when no command has the name, eGeneralFailure when it failed.
Vorn::ErrorStatus koedRunCommand(const wchar_t* name);
