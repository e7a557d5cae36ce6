#pragma once
// The in-process server-drawing wrapper of cloud-model mode: its document is
// always there (id 100) and lives in the in-process computation, so nothing
// of it is opened from, stored in or closed with the host drawing.

#include "server/KoCvBdrWrapper.h"

class KoDvFakeBdrWrapper : public KoCvBdrWrapper {
public:
    KoDvFakeBdrWrapper(KoCvBrkAppMgr& owner, KoDbDatabase* database);
    ~KoDvFakeBdrWrapper() override = default;

    KoCv::ErrorStatus open(const wchar_t* fileName, KoDbDatabase* database) override;
    KoCv::ErrorStatus close() override;
    KoCv::ErrorStatus save(const wchar_t* fileName) override;
    KoDbObjectId bulletinId(KoDbObjectId& out, bool create) override;
    bool isQviFile(const KoString& name) const override;
    KoCv::ErrorStatus syncStandardSettings() override;
    KoCv::ErrorStatus detach() override;
};
