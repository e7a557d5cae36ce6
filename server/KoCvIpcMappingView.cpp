/*
 * Opens a named mapping once and copies blocks out of the same view on each read. A failed open or
 * map leaves both pointers null, which readBlock and the destructor test before they use them.
 */
#include "server/KoCvIpcMappingView.h"

#include "server/KoCvIpcBlockReader.h"
#include "server/KoCvIpcRecords.h"
#include "shell/KoCvErrorList.h"
#include "win/Sync.h"

KoCvIpcMappingView::KoCvIpcMappingView(const std::wstring& mappingName)
    : mMapping(OpenFileMappingW(FILE_MAP_READ, FALSE, mappingName.c_str())) {
    if (!mMapping) {
        KoCv::addError(KoCv::eReadServerDataFailed, KoCvIpcRecords::kFile,
                       KoCvIpcRecords::kMappingNotOpened);
        return;
    }
    mView = MapViewOfFile(mMapping, FILE_MAP_READ, 0, 0, 0);
    // The whole mapping is mapped without its size being known, so the region's size, in whole
    // pages, becomes the reader's bound; it stays 0 when the query fails.
    MEMORY_BASIC_INFORMATION region{};
    if (mView && VirtualQuery(mView, &region, sizeof region) == sizeof region)
        mViewBytes = region.RegionSize;
    if (!mView) {
        KoCv::addError(KoCv::eMapServerDataFailed, KoCvIpcRecords::kFile,
                       KoCvIpcRecords::kMappingNotMapped);
        CloseHandle(mMapping);
        mMapping = nullptr;
    }
}

KoCvIpcMappingView::~KoCvIpcMappingView() {
    if (mView)
        UnmapViewOfFile(mView);
    if (mMapping)
        CloseHandle(mMapping);
}

std::unique_ptr<KoDbViewRepHiddenLineData> KoCvIpcMappingView::readBlock() const {
    // The constructor has already recorded why there is no view.
    if (!mView)
        return nullptr;
    auto block = KoCvIpcBlockReader::read(mView, mViewBytes);
    if (!block)
        KoCv::addError(KoCv::eReadServerDataFailed, KoCvIpcRecords::kFile,
                       KoCvIpcRecords::kBlockBeyondView);
    return block;
}
