#pragma once
// The model files the server's views and documents refer to, read once and
// read again when the file changed on disk (or after a refresh).

#include "geomentobj/KoModelFile.h"

#include "win/WinTypes.h"

#include <filesystem>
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
    // The file's modification time; the epoch when it does not exist.
    static std::filesystem::file_time_type modified(const std::wstring& path);
    // The modification time of the file as it was last read; the epoch when
    // it was not read.
    std::filesystem::file_time_type modifiedWhenRead(const std::wstring& path) const;
    void forget() { mModels.clear(); }

private:
    struct Entry {
        KoModelFile model;
        std::filesystem::file_time_type modified;
    };
    std::map<std::wstring, Entry> mModels;
};
