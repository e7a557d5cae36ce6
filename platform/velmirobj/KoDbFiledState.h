#pragma once
// A database class whose fields are one State record: the record lists its
// fields once (static fields(state, io) for KoDbFieldWriter and
// KoDbFieldReader) and says which values a file may hold (isValid). Filing
// writes the list; reading fills a fresh record and takes it only when the
// whole record read cleanly and is valid. Changes go through change(), which
// needs the object open for write and records the prior state for undo.

#include "kodb/KoDbObject.h"
#include "velmirobj/KoDbFieldIo.h"

#include <memory>
#include <vector>

// The create function a filed class registers with the drawing file.
template <class T>
std::unique_ptr<KoDbObject> kodbCreateFiled() {
    return std::unique_ptr<KoDbObject>(new T);
}

template <class State, class Base = KoDbObject>
class KoDbFiledState : public Base {
public:
    void dwgOutFields(KoDbDwgFiler& filer) const override {
        KoDbFieldWriter io(filer);
        State::fields(mState, io);
    }
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override {
        KoDbFieldReader io(filer);
        State read;
        State::fields(read, io);
        if (!io.ok() || !read.isValid())
            return Vorn::eOpenFailed;
        mState = std::move(read);
        return Vorn::eOk;
    }

protected:
    template <class Assign>
    Vorn::ErrorStatus change(Assign&& assign) {
        return this->modify([&] { assign(mState); });
    }
    // The id of a handle of this object's drawing; null for null.
    KoDbObjectId idOf(KoDbHandle handle) const {
        return handle.isNull() || this->database() == nullptr
                   ? KoDbObjectId::kNull
                   : KoDbObjectId(this->database(), handle);
    }
    KoDbObjectIdArray idsOf(const std::vector<KoDbHandle>& handles) const {
        KoDbObjectIdArray ids;
        for (KoDbHandle handle : handles)
            ids.append(idOf(handle));
        return ids;
    }

    State mState;
};
