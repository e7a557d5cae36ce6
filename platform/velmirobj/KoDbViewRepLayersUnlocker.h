#pragma once
// A scope during which the object library may write the entities of a
// database's drawing views whatever the state of their layers. The stand-in
// has no layer locks; it keeps which databases are inside such a scope, so
// that a caller's use of it can be seen. Scopes nest; main thread only.

class KoDbDatabase;

class KoDbViewRepLayersUnlocker {
public:
    explicit KoDbViewRepLayersUnlocker(KoDbDatabase* database);
    ~KoDbViewRepLayersUnlocker();
    KoDbViewRepLayersUnlocker(const KoDbViewRepLayersUnlocker&) = delete;
    KoDbViewRepLayersUnlocker& operator=(const KoDbViewRepLayersUnlocker&) = delete;

    // Some scope of the database is open.
    static bool isUnlocked(const KoDbDatabase* database);

private:
    KoDbDatabase* mDatabase;
};
