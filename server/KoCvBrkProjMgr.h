#pragma once
// The project manager: reads and changes the active project of the model
// server. A change is allowed only while the server has no documents open, so
// a change asked for by another module is kept as a pending name and applied
// later, when a server document closes or a view command runs.

#include "kout/KoString.h"
#include "shell/KoCvErrorStatus.h"
#include "win/CStringArray.h"

class IUnknown;
class KoCvBrkAppMgr;

class KoCvBrkProjMgr {
public:
    KoCvBrkProjMgr() = default;
    explicit KoCvBrkProjMgr(KoCvBrkAppMgr* owner) : mOwner(owner) {}

    // True exactly when the server has no documents open; unchanged on failure.
    KoCv::ErrorStatus canChangeBrkActiveProject(bool& canChange);
    KoCv::ErrorStatus getBrkProjectFolder(KoString& folder);
    KoCv::ErrorStatus setBrkActiveProject(const KoString& projectName);
    KoCv::ErrorStatus getBrkActiveProjectFullName(KoString& fullName);
    // The server's failure is not reported: the array may stay as it was.
    KoCv::ErrorStatus getBrkProjectFullNameCollection(CStringArray& names);
    // Without a COM client answers 0 and leaves the pointer untouched.
    KoCv::ErrorStatus getBrkProjectCollection(IUnknown** collection);
    // Replaces any earlier pending name; nothing goes to the server.
    KoCv::ErrorStatus setBrkProjectToBeActive(const KoString& projectName);
    // Does nothing.
    KoCv::ErrorStatus setBrkProjectFolder(const KoString& folder);
    // Nothing pending answers 0 without a server call; 70 while the server
    // has documents open, the name kept for the next attempt.
    KoCv::ErrorStatus applyActiveProject();

    const KoString& pendingProject() const { return mPendingProject; }

private:
    KoCvBrkAppMgr* mOwner = nullptr;
    KoString mPendingProject;
};
