#pragma once
// Runs the module's entry against the stand-in host: every stand-in reset, a
// numbered resource table, the library attached; each test ends with the
// module unloaded and detached again.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "kocore/KoRxModule.h"
#include "shell/KoVelmirZmxApp.h"

extern "C" int korxEntryPoint(std::uint32_t message, void* parameter);

class ModuleEntryTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the resource library "KoVelmirRes.dll" the attach finds first.
    void writeResourceLibrary(const std::string& content);
    BOOL attach();

    int start() { return korxEntryPoint(kKoRxInitAppMsg, &mAppId); }
    // The folder the module's library lies in, with its resource library.
    const std::filesystem::path& moduleFolder() const { return mFolder; }
    int unload() { return korxEntryPoint(kKoRxUnloadAppMsg, nullptr); }

    static KoVelmirZmxApp& app() { return KoVelmirZmxApp::instance(); }

    KoRxAppId mAppId{L"KoVelmir.zmx", L""};

private:
    std::filesystem::path mFolder;
};
