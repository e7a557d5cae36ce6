/*
 * Puts one-byte entries into the host's undo history and, when the host plays one back, passes the
 * event on to the reactor. The byte itself is not read on playback: direction, entry number and
 * name come from the undo context.
 */
#include "velmirobj/KoDbCorvaneBulletin.h"

#include "kodb/KoDbDwgFile.h"
#include "kout/KoRxClass.h"
#include "velmirobj/IKoCorvaneEventReactor.h"
#include "velmirobj/KoCorvaneEventReactorMgr.h"

KORX_DEFINE_BUILTIN_CLASS(KoDbCorvaneBulletin, L"KoDbObject")

namespace {
const KoDbDwgFile::FiledClass kFiled(L"KoDbCorvaneBulletin", [] {
    return std::unique_ptr<KoDbObject>(new KoDbCorvaneBulletin);
});

enum ClientType : int { kUndo = 1, kRedo = 2 };
} // namespace

Vorn::ErrorStatus KoDbCorvaneBulletin::recordPartialUndo(int code) {
    // Only 0 gets past this test, so the narrowing to one byte below loses nothing.
    if (code != 0) {
        return Vorn::eRefused;
    }
    return addPartialUndo({static_cast<std::uint8_t>(code)});
}

void KoDbCorvaneBulletin::applyPartialUndo(const std::vector<std::uint8_t>&,
                                           const KoDbUndoContext& context) {
    IKoCorvaneEventReactor* reactor = KoCorvaneEventReactorMgr::corvaneEventReactor();
    // Playback with no reactor set, or for an unregistered database, ends quietly here.
    if (reactor == nullptr || !KoCorvaneEventReactorMgr::isDatabaseRegistered(database())) {
        return;
    }
    reactor->processUndoRedo(database(), context.undoing ? kUndo : kRedo, context.entryNumber,
                             KoString(context.entryName));
}
