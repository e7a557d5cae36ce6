#pragma once
// What a request is run with: the base of every request context.

class KoCvRequestContext {
public:
    virtual ~KoCvRequestContext() = default;
};
