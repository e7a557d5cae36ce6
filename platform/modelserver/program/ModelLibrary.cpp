#include "ModelLibrary.h"

#include "ServerStatus.h"

#include "geomentobj/KoModelFileReader.h"

#include "win/Utf16.h"

std::filesystem::file_time_type ModelLibrary::modified(const std::wstring& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(win::toUtf8(path), error);
    return error ? std::filesystem::file_time_type() : time;
}

namespace {

// The file of a full document name; a plain file name as it is.
std::wstring fileOf(const std::wstring& name) {
    const std::size_t open = name.rfind(L'<');
    return !name.empty() && name.back() == L'>' && open != std::wstring::npos && open > 0
               ? name.substr(0, open)
               : name;
}

} // namespace

HRESULT ModelLibrary::load(const std::wstring& fullName, const KoModelFile** model) {
    const std::wstring path = fileOf(fullName);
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
