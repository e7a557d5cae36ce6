#pragma once
// A read-only view of the model server's block mapping, open while the object
// lives: what the shared-memory transfer reads each block from. Its failures
// are recorded under the transfer's source file.

#include "velmirobj/KoDbViewRepHiddenLineData.h"
#include "win/WinTypes.h"

#include <cstddef>
#include <memory>
#include <string>

class KoCvIpcMappingView {
public:
    // Opens the mapping of the name for reading and maps all of it; a mapping
    // that cannot be opened (112) or mapped (113) is recorded and leaves the
    // view closed.
    explicit KoCvIpcMappingView(const std::wstring& mappingName);
    ~KoCvIpcMappingView();
    KoCvIpcMappingView(const KoCvIpcMappingView&) = delete;
    KoCvIpcMappingView& operator=(const KoCvIpcMappingView&) = delete;

    bool isOpen() const { return mView != nullptr; }
    // A copy of the block in the mapping now; null, after a record, when the
    // view is closed or the block's count runs past the view.
    std::unique_ptr<KoDbViewRepHiddenLineData> readBlock() const;

private:
    HANDLE mMapping = nullptr;
    const void* mView = nullptr;
    std::size_t mViewBytes = 0;
};
