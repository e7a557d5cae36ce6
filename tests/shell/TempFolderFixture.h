#pragma once
// A fresh folder per test, set as TMPDIR so that the user's temporary folder,
// and the dump file in it, land inside it.

#include "shell/KoCvDumpFile.h"
#include "shell/KoCvErrorList.h"
#include "win/Paths.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

class TempFolderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* previous = std::getenv("TMPDIR"))
            mPreviousTmpDir = previous;
        std::string pattern = (std::filesystem::temp_directory_path() / "dumptest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mRoot = pattern;
        setenv("TMPDIR", mRoot.c_str(), 1);
        KoCv::errorStack().clear();
    }

    void TearDown() override {
        if (mPreviousTmpDir)
            setenv("TMPDIR", mPreviousTmpDir->c_str(), 1);
        else
            unsetenv("TMPDIR");
        std::filesystem::remove_all(mRoot);
        KoCv::errorStack().clear();
    }

    std::filesystem::path dumpPath() const {
        return win::userTempFolder() + KoCv::DumpFile::kFileName;
    }

    // The file's bytes, or empty when it does not exist.
    static std::string readBytes(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }

    std::filesystem::path mRoot;

private:
    std::optional<std::string> mPreviousTmpDir;
};
