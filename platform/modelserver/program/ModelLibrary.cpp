#include "ModelLibrary.h"

#include "ServerStatus.h"

#include "geomentobj/KoModelFileReader.h"

#include "win/Utf16.h"

std::filesystem::file_time_type ModelLibrary::modified(const std::wstring& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(win::toUtf8(path), error);
    return error ? std::filesystem::file_time_type() : time;
}

HRESULT ModelLibrary::read(const std::wstring& path, Entry& entry) {
    entry.modified = modified(path);
    const KoModelFileResult read = KoModelFileReader::readFile(win::toUtf8(path), entry.model);
    if (read.ok())
        return S_OK;
    return read.status == KoKernel::Status::kFileError ? serverstatus::kSourceCannotOpen
                                                       : serverstatus::kInvalidInputFile;
}

HRESULT ModelLibrary::load(const std::wstring& path, const KoModelFile** model) {
    auto found = mModels.find(path);
    if (found == mModels.end() ||
        (!found->second.pinned && found->second.modified != modified(path))) {
        Entry entry;
        if (const HRESULT hr = read(path, entry); FAILED(hr)) {
            mModels.erase(path);
            return hr;
        }
        found = mModels.insert_or_assign(path, std::move(entry)).first;
    }
    if (model)
        *model = &found->second.model;
    return S_OK;
}

HRESULT ModelLibrary::pin(const std::wstring& path,
                          const std::function<HRESULT(const KoModelFile&)>& check) {
    Entry entry;
    if (const HRESULT hr = read(path, entry); FAILED(hr))
        return hr;
    if (const HRESULT hr = check(entry.model); FAILED(hr))
        return hr;
    entry.pinned = true;
    mModels.insert_or_assign(path, std::move(entry));
    return S_OK;
}
