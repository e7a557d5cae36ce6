#pragma once
// A scope object of a higher layer, held by a lower one: what it set up when
// it was made (the server's mode, an activation context) is put back when it
// is destroyed. A back end makes it; the caller holds it for its scope.

class IKoCvScopeGuard {
public:
    virtual ~IKoCvScopeGuard() = 0;
};

inline IKoCvScopeGuard::~IKoCvScopeGuard() = default;
