#pragma once
// What the shell's utilities and the request layer ask of the current back
// end: the application manager that KoCvBrkAppMgr::instance() picks, with its
// drawing and project managers. Those layers sit below the back ends and do
// not name them: the model-server client implements this interface, and the
// module's start-up wiring registers it while it builds the module's objects.

#include "kout/KoString.h"
#include "shell/KoCvErrorStatus.h"

#include <cstdint>

class IKoCvBackEnd {
public:
    // The registered back end; null before one is registered.
    static IKoCvBackEnd* get();
    // Replaces the registered back end (null clears it); it is not owned.
    static void registerBackEnd(IKoCvBackEnd* backEnd);

    // The drawing manager's calls, without a thread cookie.
    virtual KoCv::ErrorStatus getActiveBrkProject(KoString& name, bool& flag) = 0;
    virtual KoCv::ErrorStatus refreshAllDocuments() = 0;
    virtual KoCv::ErrorStatus setViewStandardSetting(std::uint32_t documentId,
                                                     std::uint32_t word) = 0;
    // The project manager's pending project and its application.
    virtual KoCv::ErrorStatus setBrkProjectToBeActive(const KoString& projectName) = 0;
    virtual KoCv::ErrorStatus applyActiveProject() = 0;
    // The application manager's clearing of every transaction.
    virtual KoCv::ErrorStatus clearAllTransactions() = 0;

protected:
    ~IKoCvBackEnd() = default;
};
