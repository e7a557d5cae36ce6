#pragma once
// Brackets long work for the module that registered the host callback
// interface and for the cloud-model service host: both are told at the start
// and at the end, also when an exception leaves the scope. A missing one is
// skipped.

class KoCvLongOperationScope {
public:
    KoCvLongOperationScope();
    ~KoCvLongOperationScope();
    KoCvLongOperationScope(const KoCvLongOperationScope&) = delete;
    KoCvLongOperationScope& operator=(const KoCvLongOperationScope&) = delete;
};
