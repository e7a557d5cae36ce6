#pragma once
// A host resource-instance object: a resource library loaded by name, from
// which command local names and other strings are read.

#include "kout/KoString.h"
#include "win/WinTypes.h"

#include <string>

class KoRxResourceInstance {
public:
    KoRxResourceInstance() = default;
    // Loads the library; isLoaded() tells whether that worked.
    explicit KoRxResourceInstance(const wchar_t* libraryName);
    ~KoRxResourceInstance();
    KoRxResourceInstance(const KoRxResourceInstance&) = delete;
    KoRxResourceInstance& operator=(const KoRxResourceInstance&) = delete;

    // The host's empty resource instance.
    static const KoRxResourceInstance& empty();

    bool isLoaded() const { return mHandle != nullptr; }
    HINSTANCE handle() const { return mHandle; }
    const std::wstring& libraryName() const { return mLibraryName; }
    // Empty for a missing id or an instance without a library.
    KoString loadString(UINT id) const;

private:
    std::wstring mLibraryName;
    HINSTANCE mHandle = nullptr;
};
