#pragma once
// The drawing-view object library's event-reactor manager.

class IKoCorvaneEventReactor;
class KoDbDatabase;

class KoCorvaneEventReactorMgr {
public:
    // The one reactor the library calls; null removes it.
    static void setCorvaneEventReactor(IKoCorvaneEventReactor* reactor);
    static IKoCorvaneEventReactor* corvaneEventReactor();
    // Registers a database with the library.
    static void initDatabase(KoDbDatabase* database);
    static bool isDatabaseRegistered(const KoDbDatabase* database);
};

class KoCorvaneObjUtil {
public:
    static void setAllowUnload(bool allow);
    static bool allowUnload();
};
