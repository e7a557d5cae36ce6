/*
 * Wraps each test in a temporary directory made by SetUp and deleted by TearDown, with helpers to
 * name files in it and to read and write their raw bytes. A derived fixture that overrides either
 * method must call the one here, because path() builds on the root that SetUp stores.
 */
#pragma once
// A platform test with a fresh folder of its own, set as TMPDIR so that the
// user's private temporary folder lands inside it too.

#include "support/PlatformFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

class ScratchFolderTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        // Held as an optional, so TearDown can tell an unset variable from an empty one.
        if (const char* previous = std::getenv("TMPDIR")) {
            mPreviousTmpDir = previous;
        }
        std::string pattern = (std::filesystem::temp_directory_path() / "kodbtest-XXXXXX").string();
        // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds
        // the real folder name.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        setenv("TMPDIR", mRoot.c_str(), 1);
    }

    void TearDown() override {
        if (mPreviousTmpDir) {
            setenv("TMPDIR", mPreviousTmpDir->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        std::filesystem::remove_all(mRoot);
        PlatformTest::TearDown();
    }

    std::wstring path(const std::string& name) const { return (mRoot / name).wstring(); }

    // A file that can't be opened gives an empty vector, the same as an empty file.
    static std::vector<std::uint8_t> readFile(const std::filesystem::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& b) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }

    std::filesystem::path mRoot;

private:
    std::optional<std::string> mPreviousTmpDir;
};
