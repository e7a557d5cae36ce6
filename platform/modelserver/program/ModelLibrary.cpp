/*
 * Keeps parsed model files in a map keyed by file path and decides when to read them again. load
 * compares the stored modification time with the one on disk and reads on any difference, while a
 * pinned entry is served as it is. The pointers load hands out lead into the map, so they end with
 * their entry, and a later read replaces the model behind them.
 */
#include "ModelLibrary.h"

#include "ServerStatus.h"

#include "geomentobj/KoModelFileReader.h"

#include "win/Utf16.h"

namespace {

// The file of a full document name; a plain file name as it is.
std::wstring fileOf(const std::wstring& name) {
    // "a.kmodel<Side>" gives "a.kmodel". A name that starts with its only '<' is left alone, as
    // nothing would remain.
    const std::size_t open = name.rfind(L'<');
    return !name.empty() && name.back() == L'>' && open != std::wstring::npos && open > 0
               ? name.substr(0, open)
               : name;
}

} // namespace

std::filesystem::file_time_type ModelLibrary::modified(const std::wstring& path) {
    std::error_code error;
    const auto time = std::filesystem::last_write_time(win::toUtf8(path), error);
    return error ? std::filesystem::file_time_type() : time;
}

// The model in the file, read now; the caller sets when it was written.
HRESULT ModelLibrary::read(const std::wstring& file, Entry& entry) {
    const KoModelFileResult read = KoModelFileReader::readFile(win::toUtf8(file), entry.model);
    if (read.ok())
        return S_OK;
    return read.status == KoKernel::Status::kFileError ? serverstatus::kSourceCannotOpen
                                                       : serverstatus::kInvalidInputFile;
}

// Looks only at the map, not the disk.
std::filesystem::file_time_type ModelLibrary::modifiedWhenRead(const std::wstring& path) const {
    const auto found = mModels.find(fileOf(path));
    return found == mModels.end() ? std::filesystem::file_time_type() : found->second.modified;
}

HRESULT ModelLibrary::load(const std::wstring& path, const KoModelFile** model) {
    const std::wstring file = fileOf(path);
    auto found = mModels.find(file);
    // A pinned file is not looked at again.
    const auto time =
        found != mModels.end() && found->second.pinned ? found->second.modified : modified(file);
    // Any different time counts, an older one too. The time was taken before the read, so a file
    // written during it shows a newer time at the next load and is read again.
    if (found == mModels.end() || found->second.modified != time) {
        Entry entry{KoModelFile(), time};
        if (const HRESULT hr = read(file, entry); FAILED(hr)) {
            // Drops the outdated model, so a file that has gone or broken is not answered from
            // memory.
            mModels.erase(file);
            return hr;
        }
        found = mModels.insert_or_assign(file, std::move(entry)).first;
    }
    if (model)
        *model = &found->second.model;
    return S_OK;
}

HRESULT ModelLibrary::pin(const std::wstring& path,
                          const std::function<HRESULT(const KoModelFile&)>& check) {
    // Built aside and stored only after both the read and the check succeed, which is what keeps
    // the earlier entry on failure.
    Entry entry{KoModelFile(), modified(path)};
    if (const HRESULT hr = read(path, entry); FAILED(hr))
        return hr;
    if (const HRESULT hr = check(entry.model); FAILED(hr))
        return hr;
    entry.pinned = true;
    mModels.insert_or_assign(path, std::move(entry));
    return S_OK;
}
