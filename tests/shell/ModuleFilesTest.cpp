// The module's own files, the resource library and the sibling module, are
// taken from the module's own folder by full path: a file of the same name
// that a search would find first elsewhere is never used.

#include "ModuleEntryFixture.h"

#include "kocore/testing.h"
#include "kout/testing.h"
#include "support/PlatformFixture.h"
#include "win/testing.h"

#include <fstream>

namespace {

class ModuleFilesTest : public ModuleEntryTest {
protected:
    void SetUp() override {
        ModuleEntryTest::SetUp();
        mElsewhere = moduleFolder() / "elsewhere";
        std::filesystem::create_directories(mElsewhere);
    }

    std::filesystem::path mElsewhere;
};

TEST_F(ModuleFilesTest, ResourceLibraryComesFromTheModulesFolderOnly) {
    // Found first by the resource loader's search, but not beside the module.
    kotest::setResourceFolder(mElsewhere.wstring());
    std::ofstream(mElsewhere / "KoVelmirRes.dll") << "string 164 base\n";
    std::filesystem::remove(moduleFolder() / "KoVelmirRes.dll");
    EXPECT_EQ(attach(), FALSE) << "a library of that name elsewhere is not the module's";
    EXPECT_EQ(kotest::messageBoxes().size(), 1u);
    app().onProcessDetach();

    std::ofstream(mElsewhere / "KoVelmirRes.dll", std::ios::trunc) << "not a resource line\n";
    writeResourceLibrary("string 164 base\n");
    EXPECT_EQ(attach(), TRUE) << "the one beside the module, whatever lies elsewhere";
}

TEST_F(ModuleFilesTest, SiblingModuleIsLoadedFromBesideTheModuleOnly) {
    const std::filesystem::path testModule =
        std::filesystem::path(kotest::binaryFolder()) / "KoTestModule.zmx";
    std::filesystem::copy_file(testModule, mElsewhere / "KoVelmirOE.zmx");
    kotest::setSearchFolders({mElsewhere.wstring()});
    ASSERT_EQ(attach(), TRUE);
    ASSERT_EQ(start(), 0);
    EXPECT_FALSE(korxAppIsLoaded(L"KoVelmirOE.zmx")) << "found on the search path only";
    ASSERT_EQ(unload(), 0);

    std::filesystem::copy_file(testModule, moduleFolder() / "KoVelmirOE.zmx");
    ASSERT_EQ(start(), 0);
    EXPECT_TRUE(korxAppIsLoaded(L"KoVelmirOE.zmx"));
    ASSERT_EQ(unload(), 0);
    EXPECT_FALSE(korxAppIsLoaded(L"KoVelmirOE.zmx"));
}

} // namespace
