/*
 * Moves the process into a fresh temporary folder, points the environment there, and undoes both
 * on destruction. A non-empty mPath marks a completed move, and the destructor acts on nothing
 * else.
 */
#include "support/PrivateRunFolder.h"

#include <cstdlib>
#include <system_error>

#include <unistd.h>

namespace kotest {

namespace {

// A relative TMPDIR is passed over for /tmp, since it would change meaning once the working folder
// changes.
std::filesystem::path temporaryRoot() {
    const char* fromEnvironment = std::getenv("TMPDIR");
    return fromEnvironment && fromEnvironment[0] == '/' ? fromEnvironment : "/tmp";
}

} // namespace

PrivateRunFolder::PrivateRunFolder() {
    std::string pattern = (temporaryRoot() / "korv-tests-XXXXXX").string();
    if (!mkdtemp(pattern.data()))
        return;
    std::error_code error;
    mPreviousWorkingFolder = std::filesystem::current_path(error);
    // Success clears an error left by the line above; the old folder is then empty and the
    // destructor skips the return to it.
    std::filesystem::current_path(pattern, error);
    if (error) {
        std::filesystem::remove(pattern, error);
        return;
    }
    mPath = pattern;
    for (const char* name : {"TMPDIR", "TEST_TMPDIR", "HOME"}) {
        const char* value = std::getenv(name);
        // Keeps unset apart from empty, so an unset variable is removed again later.
        mSaved.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        setenv(name, pattern.c_str(), 1);
    }
}

PrivateRunFolder::~PrivateRunFolder() {
    if (mPath.empty())
        return;
    for (const SavedVariable& saved : mSaved) {
        if (saved.value)
            setenv(saved.name.c_str(), saved.value->c_str(), 1);
        else
            unsetenv(saved.name.c_str());
    }
    std::error_code error;
    // Steps out of the folder before it is deleted.
    if (!mPreviousWorkingFolder.empty())
        std::filesystem::current_path(mPreviousWorkingFolder, error);
    std::filesystem::remove_all(mPath, error);
}

} // namespace kotest
