#pragma once
// The base of the creation and edit contexts a request hands the model-space
// view manager while it computes views (the bodies selected for a new or an
// edited view).

class KoDbViewRepModelSpaceViewMgrContext {
public:
    virtual ~KoDbViewRepModelSpaceViewMgrContext() = default;
};
