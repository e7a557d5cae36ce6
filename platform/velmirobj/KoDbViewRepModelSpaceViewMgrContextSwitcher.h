#pragma once
// Scope object: the model-space view manager of a database works in a
// request's context while the scope lasts and gets its previous context back
// when it ends. The database's manager is made when it has none; nothing for
// a null database.

class KoDbDatabase;
class KoDbViewRepModelSpaceViewMgr;
class KoDbViewRepModelSpaceViewMgrContext;

class KoDbViewRepModelSpaceViewMgrContextSwitcher {
public:
    explicit KoDbViewRepModelSpaceViewMgrContextSwitcher(KoDbDatabase* database);
    ~KoDbViewRepModelSpaceViewMgrContextSwitcher();
    KoDbViewRepModelSpaceViewMgrContextSwitcher(
        const KoDbViewRepModelSpaceViewMgrContextSwitcher&) = delete;
    KoDbViewRepModelSpaceViewMgrContextSwitcher&
    operator=(const KoDbViewRepModelSpaceViewMgrContextSwitcher&) = delete;

    void switchTo(const KoDbViewRepModelSpaceViewMgrContext* context);

private:
    KoDbViewRepModelSpaceViewMgr* mManager = nullptr;
    const KoDbViewRepModelSpaceViewMgrContext* mPrevious = nullptr;
};
