#pragma once
// How the view-rep utilities reach a drawing's server document: the current
// application manager's wrapper of the database (none made or opened) and
// the current drawing manager.

#include "shell/IKoCvBackEnd.h"
#include "shell/IKoCvBdrWrapper.h"
#include "shell/IKoCvDrawingMgr.h"

#include <cstdint>
#include <optional>

class KoDbDatabase;

struct KoCvDrawingOnBackEnd {
    IKoCvDrawingMgr& drawings;
    std::uint32_t documentId;

    // None for a null database or one without wrapper.
    static std::optional<KoCvDrawingOnBackEnd> of(KoDbDatabase* database) {
        if (!database)
            return std::nullopt;
        IKoCvBrkAppMgr& manager = IKoCvBackEnd::get().appMgr();
        const IKoCvBdrWrapper* wrapper = manager.bdrWrapper(database, false, false);
        if (!wrapper)
            return std::nullopt;
        return KoCvDrawingOnBackEnd{manager.drawingMgr(), wrapper->drawingDocumentId()};
    }
};
