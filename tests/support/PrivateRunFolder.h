#pragma once
// A folder of the test run's own, made fresh (mode 0700, a name no one can
// guess) under the temporary folder the run was started with. While it lives
// it is the working folder, the temporary folder (TMPDIR, and gtest's
// TEST_TMPDIR) and the home folder (HOME) of the run and of every program the
// run starts, so nothing a test or the module writes reaches the user's own
// files. The old values come back and the folder goes with the object.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kotest {

class PrivateRunFolder {
public:
    PrivateRunFolder();
    ~PrivateRunFolder();
    PrivateRunFolder(const PrivateRunFolder&) = delete;
    PrivateRunFolder& operator=(const PrivateRunFolder&) = delete;

    // Empty when the folder could not be made or entered.
    const std::filesystem::path& path() const { return mPath; }

private:
    struct SavedVariable {
        std::string name;
        std::optional<std::string> value;
    };

    std::filesystem::path mPath;
    std::filesystem::path mPreviousWorkingFolder;
    std::vector<SavedVariable> mSaved;
};

} // namespace kotest
