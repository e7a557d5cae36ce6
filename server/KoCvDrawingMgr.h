#pragma once
// The drawing manager of the model server: each operation of IKoCvDrawingMgr
// checks that the server is reachable, makes its server call with the calling
// thread's cookie and turns a failure into a status with an error record. The
// in-process back end derives from this class and overrides every operation.

#include "shell/IKoCvDrawingMgr.h"

class KoCvBrkAppMgr;

class KoCvDrawingMgr : public IKoCvDrawingMgr {
public:
    KoCvDrawingMgr() = default;
    explicit KoCvDrawingMgr(KoCvBrkAppMgr* owner) : mOwner(owner) {}
    KoCvDrawingMgr(const KoCvDrawingMgr&) = default;
    KoCvDrawingMgr& operator=(const KoCvDrawingMgr&) = default;
    ~KoCvDrawingMgr() override;

    void setParent(KoCvBrkAppMgr* owner) { mOwner = owner; }
    KoCvBrkAppMgr* parent() const { return mOwner; }

    KOCV_DRAWING_MGR_OPERATIONS(KOCV_DRAWING_MGR_OVERRIDE)

private:
    KoCvBrkAppMgr* mOwner = nullptr;
};
