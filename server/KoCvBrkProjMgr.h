#pragma once
// The project manager: reads and changes the active project of the model
// server. A change is allowed only while the server has no documents open, so
// it is kept as a pending name and applied later. Applying a pending name
// needs the server operations, which are not built yet: until then
// applyActiveProject answers eGeneralError for a pending name.

#include "kout/KoString.h"
#include "shell/KoCvErrorStatus.h"

class KoCvBrkAppMgr;

class KoCvBrkProjMgr {
public:
    KoCvBrkProjMgr() = default;
    explicit KoCvBrkProjMgr(KoCvBrkAppMgr* owner) : mOwner(owner) {}

    // Replaces any earlier pending name; nothing goes to the server.
    KoCv::ErrorStatus setBrkProjectToBeActive(const KoString& projectName);
    // Nothing pending answers 0 without a server call.
    KoCv::ErrorStatus applyActiveProject();

private:
    [[maybe_unused]] KoCvBrkAppMgr* mOwner = nullptr;
    KoString mPendingProject;
};
