/*
 * Loads resource libraries through KoUtResource and checks what comes out: strings, keyword lists,
 * menus, cursors, and the error left when a load fails. The fixture keeps the handles it loaded
 * and frees them at the end, since loads are counted. Later tests go the other way, from a text
 * back to the resource number, which is how captured prints are tied to the string they came from.
 * Where a test needs special contents, it writes a small text library into a temporary folder and
 * points the loader there.
 */
#include "kout/KoUt.h"
#include "kout/KoUtPrint.h"
#include "kout/KoUtResource.h"
#include "kout/testing.h"
#include "support/PlatformFixture.h"
#include "win/Library.h"
#include "win/Utf16.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

class Resources : public PlatformTest {
protected:
    // Handles are freed before the platform is torn down. One that was loaded twice is in the list
    // twice and is freed twice, which matches its load count.
    void TearDown() override {
        for (HINSTANCE handle : mHandles) {
            KoUtResource::freeDll(handle);
        }
        PlatformTest::TearDown();
    }
    // A failed load is not remembered, so the teardown frees just handles that were given out.
    HINSTANCE load(const wchar_t* name) {
        HINSTANCE handle = KoUtResource::loadDll(name, 0, 0);
        if (handle) {
            mHandles.push_back(handle);
        }
        return handle;
    }
    std::vector<HINSTANCE> mHandles;
};

// The words after " _ " of a keyword list.
std::wstring globalWords(const KoString& list) {
    // Step over the three characters of the separator and pad the rest with a space on both sides,
    // so that the first and last words can also be searched as " word ". A list without the
    // separator gives an empty text, in which no word is found.
    std::size_t at = list.str().find(L" _ ");
    return at == std::wstring::npos ? L"" : L" " + list.str().substr(at + 3) + L" ";
}

} // namespace

TEST_F(Resources, LibraryBesideTheProgramHoldsNamesListsMenusAndCursor) {
    HINSTANCE res = load(L"KoVelmirRes.dll");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(KoUtResource::loadString(res, 164).str(), L"VIEWBASE");
    // An unknown number and a null library both give an empty string, not an error.
    EXPECT_TRUE(KoUtResource::loadString(res, 99999).isEmpty());
    EXPECT_TRUE(KoUtResource::loadString(nullptr, 164).isEmpty());
    const KoUtMenuResource* menu = KoUtResource::loadMenu(res, 1229);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->items.at(0).commandId, 40020u);
    EXPECT_NE(KoUtResource::loadMenu(res, 1230), nullptr);
    EXPECT_NE(KoUtResource::loadCursor(res, 1020), nullptr);
    EXPECT_EQ(KoUtResource::loadMenu(res, 1), nullptr);

    // Capitals are part of a keyword: list 226 holds both Visible and vIsible. The search below
    // therefore compares the exact spelling, and the surrounding spaces keep a word from matching
    // inside a longer one.
    const std::pair<UINT, std::vector<std::wstring>> lists[] = {
        {228, {L"Top", L"NW", L"Current", L"Custom", L"ACCEPT"}},
        {226, {L"Visible", L"vIsible", L"Shaded", L"sHaded", L"From", L"ACCEPT"}},
        {245, {L"Design", L"POsitional", L"PResentation", L"eXit", L"ACCEPT"}},
        {374, {L"Model", L"File", L"meRrow", L"ACCEPT"}},
        {585, {L"Full", L"Half", L"OFfset", L"Aligned", L"OBject", L"eXit"}},
        {131, {L"Entire", L"LAYout"}},
        {254, {L"All"}},
    };
    for (const auto& [id, words] : lists) {
        std::wstring global = globalWords(KoUtResource::loadString(res, id));
        for (const auto& word : words) {
            EXPECT_NE(global.find(L" " + word + L" "), std::wstring::npos) << id << " " << word;
        }
    }
}

TEST_F(Resources, MissingOrMalformedLibraryFailsWithItsReason) {
    EXPECT_EQ(load(L"NoSuchRes.dll"), nullptr);
    // The reason is read straight after the load, before another call can replace it.
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(KoUt::GetSystemErrorMessage().isEmpty());

    auto folder = std::filesystem::temp_directory_path() / "kout-resource-test";
    std::filesystem::create_directories(folder);
    // The first line is well formed, but the item outside a menu makes the loader refuse the whole
    // file.
    std::ofstream(folder / "Broken.dll") << "string 1 fine\nitem 2 outside a menu\n";
    kotest::setResourceFolder(win::fromUtf8(folder.string()));
    EXPECT_EQ(load(L"Broken.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_BAD_FORMAT);
    std::filesystem::remove_all(folder);
}

TEST_F(Resources, LoadsAreCountedPerFile) {
    HINSTANCE first = load(L"KoVelmirRes.dll");
    HINSTANCE second = load(L"KoVelmirRes.dll");
    EXPECT_EQ(first, second);
    EXPECT_EQ(kotest::loadedResourceLibraries(), 1);
    // This test does its own freeing, so the list is emptied to keep the teardown from freeing
    // again. Two loads need two frees: after the first the strings can still be read, and a third
    // one fails.
    mHandles.clear();
    EXPECT_TRUE(KoUtResource::freeDll(first));
    EXPECT_EQ(KoUtResource::loadString(first, 164).str(), L"VIEWBASE");
    EXPECT_TRUE(KoUtResource::freeDll(first));
    EXPECT_FALSE(KoUtResource::freeDll(first));
    EXPECT_EQ(kotest::loadedResourceLibraries(), 0);
}

TEST_F(Resources, PrintsAreCapturedByResourceNumberWithTheNumberedTable) {
    // With the numbered table a string reads as its number and its conversions: 185 becomes
    // [185:%d], and 164, which has none, becomes [164].
    kotest::useNumberedResourceTable(true);
    HINSTANCE res = load(L"KoVelmirRes.dll");
    ASSERT_NE(res, nullptr);
    KoString updated = KoUtResource::loadString(res, 185);
    EXPECT_EQ(updated.str(), L"[185:%d]");
    EXPECT_EQ(KoUtResource::loadString(res, 502).str(), L"[502:%s]");
    EXPECT_EQ(KoUtResource::loadString(res, 164).str(), L"[164]");
    // Keyword lists stay usable.
    EXPECT_NE(KoUtResource::loadString(res, 228).str().find(L" _ "), std::wstring::npos);

    // The first format came from the library, so the print is recorded under 185 with its argument
    // as text. The second is a literal in the code and gets number 0.
    koutPrintf(updated.kwsz(), 3);
    koutPrintf(L" <%s>", L"Layout1");
    const auto& printed = kotest::printedMessages();
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[0].resourceId, 185u);
    EXPECT_EQ(printed[0].arguments, std::vector<std::wstring>{L"3"});
    EXPECT_EQ(printed[0].text, L"[185:3]");
    EXPECT_EQ(printed[1].resourceId, 0u);
    EXPECT_EQ(printed[1].text, L" <Layout1>");
}

TEST_F(Resources, EveryPrintableTextOfTheLibraryIsUnique) {
    // Prints are told apart by their text, so two strings must never share one.
    HINSTANCE res = load(L"KoVelmirRes.dll");
    ASSERT_NE(res, nullptr);
    for (UINT id : {185u, 502u, 40031u, 189u, 190u, 133u, 174u, 165u, 509u}) {
        KoString text = KoUtResource::loadString(res, id);
        // A number missing from the library gives an empty text, so that is ruled out before the
        // way back from text to number is tried.
        ASSERT_FALSE(text.isEmpty()) << id;
        EXPECT_EQ(KoUtResource::findStringId(text.str()), id);
    }
}

// A printed prompt names its resource when the resource's format, with its
// conversions standing for any text, gives exactly that text.
TEST_F(Resources, FormattedTextsNameTheirResource) {
    // The process id in the name keeps test runs at the same time out of each other's folder.
    const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) /
                                         ("korv-formats-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Formats.dll") << "string 1 %s\n"
                                             "string 2 Select style <%s>: \n"
                                             "string 3 Scale <%s> or [%s]: \n"
                                             "string 4 100%% done\n"
                                             "string 5 Select style\n";
    kotest::setResourceFolder(folder.wstring());
    ASSERT_NE(load(L"Formats.dll"), nullptr);
    // String 2 starts with the same words, but its remaining literal text is missing here, so
    // string 5 is the match.
    EXPECT_EQ(KoUtResource::findFormatId(L"Select style"), 5u);
    EXPECT_EQ(KoUtResource::findFormatId(L"Select style <Visible>: "), 2u);
    // A conversion may stand for no text at all.
    EXPECT_EQ(KoUtResource::findFormatId(L"Select style <>: "), 2u);
    EXPECT_EQ(KoUtResource::findFormatId(L"Scale <1:2> or [From/Accept]: "), 3u);
    // The doubled percent sign in the format stands for one in the printed text.
    EXPECT_EQ(KoUtResource::findFormatId(L"100% done"), 4u);
    // A format of conversions alone names nothing.
    EXPECT_EQ(KoUtResource::findFormatId(L"anything"), 0u);
    // String 3 also needs its " or [" part. Without it the text fits no format but the bare %s of
    // string 1, which does not count.
    EXPECT_EQ(KoUtResource::findFormatId(L"Scale <1:2>: "), 0u);
    std::filesystem::remove_all(folder);
}
