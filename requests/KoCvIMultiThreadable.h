#pragma once
// A job of a streamed server call, run by the shared-memory transfer: prepare
// on the main thread before any thread starts, run on the transfer's worker
// thread (the server call, which writes hidden-line blocks as it goes), and
// consume on the main thread for every block, in the order the server wrote
// them. The transfer destroys each block after consume.

#include "win/WinTypes.h"

class KoDbViewRepHiddenLineData;

class KoCvIMultiThreadable {
public:
    // A failure stops the transfer before it starts.
    virtual HRESULT prepare() = 0;
    // With COM initialised on the worker thread; the result is the transfer's.
    virtual HRESULT run() = 0;
    // The result is not read.
    virtual HRESULT consume(KoDbViewRepHiddenLineData* block) = 0;
    virtual ~KoCvIMultiThreadable() = default;
};
