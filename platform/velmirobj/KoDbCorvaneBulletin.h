#pragma once
// The per-drawing change bulletin. Its partial-undo entries stand for server
// transactions: when the host undoes or redoes one, the library tells the
// event reactor (processUndoRedo, client type 1 undo, 2 redo) for a database
// registered with KoCorvaneEventReactorMgr::initDatabase.

#include "kodb/KoDbObject.h"

class KoDbCorvaneBulletin : public KoDbObject {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    // One partial-undo entry in the host's undo history. eRefused for a code
    // other than 0 or a bulletin not open for write.
    Vorn::ErrorStatus recordPartialUndo(int code);

    void applyPartialUndo(const std::vector<std::uint8_t>& data,
                          const KoDbUndoContext& context) override;
};
