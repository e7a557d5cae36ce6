// The drawing standard kept on the server as its view standard word: read back
// into the standard's flags, and pushed only when the host's differs, is out
// of date, or was written under the other update mode.

#include "ServerDrawingFixture.h"

#include "kocore/KoEdFunctions.h"
#include "kodb/KoRbValue.h"
#include "requests/BdrRequestsHelper.h"
#include "velmirobj/KoDbViewRepStandardInfo.h"
#include "velmirobj/KoDbViewRepStandardUtil.h"

namespace {

class BdrWrapperStandardTest : public ServerDrawingTest {
protected:
    // Asks the server directly instead of the wrapper, so the tests see what was really pushed.
    std::uint32_t serverWord(const KoCvBdrWrapper& wrapper) {
        std::uint32_t word = 0;
        EXPECT_EQ(drawings().getViewStandardSetting(wrapper.drawingDocumentId(), word), KoCv::eOk);
        return word;
    }

    static void setAutoUpdate(std::int16_t value) {
        const KoRbValue record = KoRbValue::ofShort(value);
        ASSERT_EQ(koedSetVar(L"VIEWUPDATEAUTO", &record), Vorn::eNormal);
    }
};

TEST_F(BdrWrapperStandardTest, ANewServerDocumentTakesTheHostStandard) {
    KoApDocument* document = openDrawing();
    KoCvBdrWrapper* wrapper = serverDrawing(document);
    ASSERT_NE(wrapper, nullptr);
    ASSERT_NE(wrapper->drawingDocumentId(), 0u);
    // The default standard has all three flags false, and update is automatic.
    EXPECT_EQ(serverWord(*wrapper), 0x0Fu);

    KoDbViewRepStandardInfo read;
    // Both flags start at the opposite of the expected answer, so the checks fail if the call
    // leaves them unwritten.
    bool outdated = true;
    bool updateModeDiffers = true;
    ASSERT_EQ(wrapper->getStandardSettings(read, outdated, updateModeDiffers), KoCv::eOk);
    EXPECT_EQ(read.flag1, 0u);
    EXPECT_FALSE(outdated);
    EXPECT_FALSE(updateModeDiffers);
}

TEST_F(BdrWrapperStandardTest, SyncPushesOnlyWhatDiffers) {
    KoApDocument* document = openDrawing();
    KoCvBdrWrapper* wrapper = serverDrawing(document);
    ASSERT_NE(wrapper, nullptr);
    // Counted only now, because opening the drawing makes server calls of its own.
    const std::size_t callsBefore = kotest::serverCallLog().size();
    EXPECT_EQ(wrapper->syncStandardSettings(), KoCv::eOk);
    // Only the word was read: nothing differed.
    EXPECT_EQ(kotest::serverCallLog().size(), callsBefore + 1);

    KoDbViewRepStandardInfo host;
    host.flag2 = 1;
    // This changes the host's side only. The server keeps its old word until the next sync
    // compares the two.
    ASSERT_EQ(KoDbViewRepStandardUtil::setViewRepStandardInfo(document->database(), host, true),
              Vorn::eOk);
    EXPECT_EQ(wrapper->syncStandardSettings(), KoCv::eOk);
    // In binary the word went from 01111 to 01101: flag2 is kept inverted in bit 1, so setting the
    // flag clears the bit.
    EXPECT_EQ(serverWord(*wrapper), 0x0Du);

    setAutoUpdate(0);
    KoDbViewRepStandardInfo read;
    bool outdated = false;
    bool updateModeDiffers = false;
    ASSERT_EQ(wrapper->getStandardSettings(read, outdated, updateModeDiffers), KoCv::eOk);
    EXPECT_EQ(read.flag2, 1u);
    EXPECT_TRUE(updateModeDiffers);
    EXPECT_EQ(wrapper->syncStandardSettings(), KoCv::eOk);
    // Turning automatic update off sets bit 4, which takes 01101 to 11101. The bit cleared for
    // flag2 stays cleared, as the push writes the whole word.
    EXPECT_EQ(serverWord(*wrapper), 0x1Du);
}

TEST_F(BdrWrapperStandardTest, WithoutADocumentNothingIsAskedOrPushed) {
    KoApDocument* document = openDrawing();
    // Built directly and never opened, so this wrapper has no document id to ask the server about.
    KoCvBdrWrapper wrapper(manager(), document->database());
    KoDbViewRepStandardInfo read;
    bool outdated = false;
    bool updateModeDiffers = false;
    EXPECT_EQ(wrapper.getStandardSettings(read, outdated, updateModeDiffers),
              KoCv::eDocumentUnavailable);
    const KoDbViewRepStandardInfo standard;
    // Each call has one bad argument, document id 0 or a null standard, so each check is shown to
    // refuse by itself.
    EXPECT_EQ(BdrRequestsHelper::setViewStandardSetting(0, &standard), E_POINTER);
    EXPECT_EQ(BdrRequestsHelper::setViewStandardSetting(1, nullptr), E_POINTER);
}

} // namespace
