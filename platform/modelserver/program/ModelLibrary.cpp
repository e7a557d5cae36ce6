#include "ModelLibrary.h"

#include "ServerStatus.h"

#include "geomentobj/KoModelFileReader.h"

#include "win/Utf16.h"

std::filesystem::file_time_type ModelLibrary::modified(const std::wstring& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(win::toUtf8(path), error);
    return error ? std::filesystem::file_time_type() : time;
}

std::filesystem::file_time_type ModelLibrary::modifiedWhenRead(const std::wstring& path) const {
    const auto found = mModels.find(path);
    return found == mModels.end() ? std::filesystem::file_time_type() : found->second.modified;
}

HRESULT ModelLibrary::load(const std::wstring& path, const KoModelFile** model) {
    const auto time = modified(path);
    auto found = mModels.find(path);
    if (found == mModels.end() || found->second.modified != time) {
        Entry entry{KoModelFile(), time};
        const KoModelFileResult read = KoModelFileReader::readFile(win::toUtf8(path), entry.model);
        if (!read.ok()) {
            mModels.erase(path);
            return read.status == KoKernel::Status::kFileError ? serverstatus::kSourceCannotOpen
                                                               : serverstatus::kInvalidInputFile;
        }
        found = mModels.insert_or_assign(path, std::move(entry)).first;
    }
    if (model)
        *model = &found->second.model;
    return S_OK;
}
