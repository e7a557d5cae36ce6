#pragma once
// Scope object: opens an object of a class and closes it when the scope ends.

#include "kodb/KoDbObject.h"

template <class T>
class KoDbObjectPointer {
public:
    KoDbObjectPointer(const KoDbObjectId& id, KoDbOpenMode mode, bool openErased = false)
        : mStatus(kodbOpenObject(mObject, id, mode, openErased)) {}
    ~KoDbObjectPointer() {
        if (mObject != nullptr) {
            mObject->close();
        }
    }
    KoDbObjectPointer(const KoDbObjectPointer&) = delete;
    KoDbObjectPointer& operator=(const KoDbObjectPointer&) = delete;

    Vorn::ErrorStatus openStatus() const { return mStatus; }
    T* object() const { return mObject; }
    T* operator->() const { return mObject; }

private:
    T* mObject = nullptr;
    Vorn::ErrorStatus mStatus;
};
