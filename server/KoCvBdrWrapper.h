#pragma once
// The module's handle on the one server drawing document of a host database.
// Only what start-up, unload and the command shell use is here so far; every
// operation not built yet answers E_NOTIMPL and does nothing.

#include <cstdint>

#include "win/WinTypes.h"

class KoCvBrkAppMgr;
class KoDbDatabase;

class KoCvBdrWrapper {
public:
    KoCvBdrWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database);
    virtual ~KoCvBdrWrapper() = default;
    KoCvBdrWrapper(const KoCvBdrWrapper&) = delete;
    KoCvBdrWrapper& operator=(const KoCvBdrWrapper&) = delete;

    // A server document is set and the current manager reports the server up.
    virtual bool isDocumentOpen() const;
    // Removes every trace of the server document from the host drawing.
    virtual HRESULT detach();

    KoDbDatabase* database() const { return mDatabase; }
    std::uint32_t drawingDocumentId() const { return mDocumentId; }

protected:
    void setDrawingDocumentId(std::uint32_t id) { mDocumentId = id; }

private:
    KoCvBrkAppMgr* mOwner;
    KoDbDatabase* mDatabase;
    std::uint32_t mDocumentId = 0;
};
