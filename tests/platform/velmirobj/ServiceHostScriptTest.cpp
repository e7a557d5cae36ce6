// The scripted cloud-model service host that tests and the stand-in host
// hand to the object library: unscripted answers, scripted folders, scales,
// yes/no answers and a rendered image, and the call log.

#include "platform/kodb/ScratchFolder.h"
#include "velmirobj/KoDbViewRepUtil.h"
#include "velmirobj/KoMerrowServiceHostScript.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"
#include "win/Paths.h"
#include "win/Utf16.h"

#include <filesystem>

namespace {

using Host = kotest::ScriptedServiceHost;
using ServiceHostScriptTest = ScratchFolderTest;

// The output arguments start with recognisable values, so that an argument left alone can be told
// from one that was cleared or overwritten.
TEST_F(ServiceHostScriptTest, UnscriptedItGivesNothing) {
    Host host;
    KoString folder(L"kept");
    EXPECT_EQ(host.workingDirectory(folder), 1);
    EXPECT_EQ(folder, KoString(L"kept"));
    KoString scale(L"1:1");
    // Only a status other than 0 is asked for here. Which one it is shows in the next test, where
    // a used-up script answers 1.
    EXPECT_NE(host.getSourceScale(L"design", scale), 0);
    EXPECT_EQ(scale, KoString(L"1:1"));
    KoDbExtents extents;
    const std::string image = win::toUtf8(path("preview.png"));
    EXPECT_NE(host.renderPreviewImage(KoDbObjectId::kNull, L"design", KoDbViewRepCamera(), 0.0, 1.0,
                                      KoString::fromUtf8(image), extents),
              0);
    // The failed rendering must not leave a file behind, not even an empty one, since a caller
    // could take its existence for success.
    EXPECT_FALSE(std::filesystem::exists(image));
    EXPECT_FALSE(host.trailsOnRecompute());
    EXPECT_FALSE(host.needsViewRescan(L"MOVE"));
    // The same arguments twice give 1 and then 2, so the number comes from a counter in the host
    // and not from the request.
    EXPECT_EQ(host.createNewPersSubent(L"edge", {1, 2}, 3), 1u);
    EXPECT_EQ(host.createNewPersSubent(L"edge", {1, 2}, 3), 2u);
}

TEST_F(ServiceHostScriptTest, AnswersFromItsScriptAndLogsEveryCall) {
    Host host;
    host.setWorkingDirectory(L"/designs/");
    // The scales form a queue from which each getSourceScale call takes one entry. The first gives
    // status 0 with a text, the second status 2 with a text that must not reach the caller.
    host.pushSourceScale(0, L"1:50");
    host.pushSourceScale(2, L"ignored");
    host.setAnswer(Host::Query::needsViewRescan, true);
    // The bytes need not form a real picture because they are only copied. The zero among them
    // would expose a copy that treats them as a C string.
    const std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', 0, 1};
    KoDbExtents given;
    ASSERT_EQ(given.set({0, 0, 0}, {40, 30, 0}), Vorn::eOk);
    host.setRenderedImage(png, given);

    KoString folder;
    EXPECT_EQ(host.workingDirectory(folder), 0);
    EXPECT_EQ(folder, KoString(L"/designs/"));
    // Set before the first call because the log records the text passed in, which the expected
    // entries below rely on.
    KoString scale(L"1:1");
    EXPECT_EQ(host.getSourceScale(L"d1", scale), 0);
    EXPECT_EQ(scale, KoString(L"1:50"));
    EXPECT_EQ(host.getSourceScale(L"d1", scale), 2);
    EXPECT_EQ(scale, KoString(L"1:50")) << "a failure writes no scale";
    EXPECT_EQ(host.getSourceScale(L"d1", scale), 1) << "the script is used up";
    EXPECT_TRUE(host.needsViewRescan(L"VIEWEDIT"));
    const std::string image = win::toUtf8(path("preview.png"));
    KoDbExtents extents;
    const KoDbViewRepCamera camera({1, 2, 3}, {0, 0, 0}, {0, 0, 1});
    ASSERT_EQ(host.renderPreviewImage(KoDbObjectId::kNull, L"d1", camera, 0.5, 2.0,
                                      KoString::fromUtf8(image), extents),
              0);
    EXPECT_EQ(extents.maxPoint(), KoGePoint3d(40, 30, 0));
    std::vector<std::uint8_t> written;
    ASSERT_TRUE(win::readFileBounded(image, 1024, written));
    EXPECT_EQ(written, png);

    // The log keeps arguments as they were on entry, and failed calls count too. The scale reads
    // 1:1 in the first entry, then 1:50 twice: the first call wrote 1:50 and the two failures left
    // it alone. The null id appears as 0 and the camera as three triples. The setters that filled
    // the script are not logged.
    const std::vector<Host::Call> expected = {
        {"workingDirectory", ""},
        {"getSourceScale", "\"d1\", \"1:1\""},
        {"getSourceScale", "\"d1\", \"1:50\""},
        {"getSourceScale", "\"d1\", \"1:50\""},
        {"needsViewRescan", "\"VIEWEDIT\""},
        {"renderPreviewImage", "0, \"d1\", (1,2,3), (0,0,0), (0,0,1), 0.5, 2, \"" + image + "\""},
    };
    EXPECT_EQ(host.calls(), expected);
}

// The library is expected to hand back the very pointer it was given, so the host has to outlive
// its registration.
TEST_F(ServiceHostScriptTest, TheObjectLibraryHandsOutTheHostSetAndNoneAfterAReset) {
    Host host;
    kotest::setMerrowServiceHost(&host);
    EXPECT_EQ(KoDbViewRepUtil::getKoMerrowServiceHost(), &host);
    // Comes before the local host goes out of scope. Without it the library would keep a pointer
    // to a destroyed object and pass it to later tests.
    kotest::resetAll();
    EXPECT_EQ(KoDbViewRepUtil::getKoMerrowServiceHost(), nullptr);
}

} // namespace
