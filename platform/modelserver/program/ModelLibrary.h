#pragma once
// The model files the server's views and documents refer to, read once and
// read again when the file changed on disk (or after a refresh).

#include "geomentobj/KoModelFile.h"

#include "win/WinTypes.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>

class ModelLibrary {
public:
    // S_OK with the model; kSourceCannotOpen when the file cannot be read,
    // kInvalidInputFile when it is not a model file (ours, or a STEP or BREP
    // file) or its bodies do not close. A full document name (the file and a
    // representation, "file<representation>") names the file's model.
    HRESULT load(const std::wstring& path, const KoModelFile** model);
    bool resolves(const std::wstring& path) { return SUCCEEDED(load(path, nullptr)); }
    // Reads the file now and, when the check accepts what it holds, keeps
    // that whatever later happens to the file, until it is pinned again: a
    // body dump's manifest is loaded when the host says so, not whenever its
    // files change. The statuses of load, or the check's; a file that does
    // not read or is refused leaves what was pinned.
    HRESULT pin(const std::wstring& path, const std::function<HRESULT(const KoModelFile&)>& check);
    // The file's modification time; the epoch when it does not exist.
    static std::filesystem::file_time_type modified(const std::wstring& path);
    // The modification time of the file as it was last read; the epoch when
    // it was not read.
    std::filesystem::file_time_type modifiedWhenRead(const std::wstring& path) const;
    // The next load reads the files again, except the pinned ones.
    void forget() {
        std::erase_if(mModels, [](const auto& entry) { return !entry.second.pinned; });
    }

private:
    struct Entry {
        KoModelFile model;
        std::filesystem::file_time_type modified;
        bool pinned = false;
    };
    HRESULT read(const std::wstring& path, Entry& entry);
    std::map<std::wstring, Entry> mModels;
};
