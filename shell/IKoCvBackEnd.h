#pragma once
// What the layers below the back ends ask of the current back end: the
// application manager that KoCvBrkAppMgr::instance() picks for the document
// mode, the scope of the server's own mode, the project manager's pending
// project, and the model-server client's process-wide operations. Those
// layers do not name the back ends: the module's start-up wiring answers
// get() with the module's back end.

#include <cstdint>
#include <memory>

#include "kout/KoArray.h"
#include "kout/KoString.h"
#include "shell/IKoCvBrkAppMgr.h"
#include "shell/IKoCvScopeGuard.h"
#include "shell/KoCvErrorStatus.h"

class KoDbDatabase;

class IKoCvBackEnd {
public:
    static IKoCvBackEnd& get();

    // The manager of the current document mode, asked anew at each call.
    virtual IKoCvBrkAppMgr& appMgr() = 0;
    // The model server works in its own mode until the scope ends, then gets
    // back the mode it had; nothing without a model-server client.
    virtual std::unique_ptr<IKoCvScopeGuard> serverModeGuard() = 0;

    // The current manager's project manager.
    virtual KoCv::ErrorStatus getBrkActiveProjectFullName(KoString& fullName) = 0;
    // Replaces any earlier pending name; nothing goes to the server.
    virtual KoCv::ErrorStatus setBrkProjectToBeActive(const KoString& projectName) = 0;
    // 70 while the server has documents open, the name kept for later.
    virtual KoCv::ErrorStatus applyActiveProject() = 0;

    // The model server's client: 5 without a client or with the server gone.
    virtual KoCv::ErrorStatus checkServerConnection() = 0;
    // The model files of a server document.
    virtual KoCv::ErrorStatus getFilesEnumerator(std::uint32_t documentId,
                                                 KoArray<KoString>& names) = 0;
    // The drawing-view server's manifest, for its activation context.
    virtual KoCv::ErrorStatus dlKoViewServerManifestPath(KoString& path) = 0;
    // Opens the server document stored in a drawing without a wrapper, and
    // closes it again (the id then 0).
    virtual KoCv::ErrorStatus openEmbeddedDocument(KoDbDatabase* database,
                                                   std::uint32_t& documentId) = 0;
    virtual KoCv::ErrorStatus closeDocument(std::uint32_t& documentId) = 0;

protected:
    ~IKoCvBackEnd() = default;
};
