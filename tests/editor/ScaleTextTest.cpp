// Typed scales: parsed, resolved against the scale list, stored as the view's
// scale and added to the drawing's scale list.

#include "ViewEditorFixture.h"

#include "editor/KoCvViewRepUtilScale.h"
#include "kocore/KoEdScaleList.h"
#include "kodb/KoDbScaleList.h"
#include "win/Utf16.h"

#include <cmath>

namespace {

using Impl = KoCvViewEditorImpl;

class ScaleText : public ViewEditorTest {
protected:
    std::vector<std::wstring> listedScales() const {
        std::vector<KoDbScaleList::Entry> entries;
        KoDbScaleList::entries(koDocManagerPtr()->curDocument()->database(), entries);
        std::vector<std::wstring> names;
        for (const auto& e : entries)
            names.push_back(e.name);
        return names;
    }
    // Built from message 218 and not spelled out, so the tests follow that text if it changes.
    KoString marker() const { return KoString(L"(") + msg(218) + KoString(L")"); }
};

TEST_F(ScaleText, ParsesRatiosFractionsAndNumbersAndRefusesTheRest) {
    struct Case {
        const wchar_t* text;
        bool parsed;
        double value;
    };
    // A side may be a fraction or a mixed number, and inch and foot marks count: 1" to 1' is 1/12.
    // Refused are negative numbers, a side under the 1e-10 threshold (1e-11 here), quotients that
    // overflow (1e308 / 1e-5) and text left after the number.
    const Case cases[] = {
        {L"1:2", true, 0.5},    {L" 1 : 2 ", true, 0.5}, {L"1=2", true, 0.5},
        {L"1/4", true, 0.25},   {L"2", true, 2.0},       {L"0.5", true, 0.5},
        {L"3:1", true, 3.0},    {L"1 1/2:1", true, 1.5}, {L"1\"=1'", true, 1.0 / 12},
        {L"1/2:1", true, 0.5},  {L"1e0:4", true, 0.25},  {L"1:0", false, 0},
        {L"1/2/3", false, 0},   {L"-2", false, 0},       {L"1:-2", false, 0},
        {L"0", false, 0},       {L"", false, 0},         {L"2abc", false, 0},
        {L"inf", false, 0},     {L"nan", false, 0},      {L"0x10", false, 0},
        {L"1:2x", false, 0},    {L"abc:2", false, 0},    {L"1e308:1e-5", false, 0},
        {L"1:1e-11", false, 0}, {L"1e-11:1", false, 0},  {L"1:2:3", false, 0},
    };
    for (const Case& c : cases) {
        // Starts at -7 so that a refused text is seen to write 0 and not just leave the value
        // alone.
        double value = -7.0;
        EXPECT_EQ(editor->parseScale(c.text, value), c.parsed) << KoString(c.text).toUtf8();
        EXPECT_DOUBLE_EQ(value, c.value) << KoString(c.text).toUtf8();
    }
    double value = -7.0;
    EXPECT_FALSE(editor->parseScale(nullptr, value));
    EXPECT_EQ(value, 0.0);
}

TEST_F(ScaleText, TheFromParentMarkerAsksAMerrowViewForItsParentsScale) {
    const KoString text = KoString(L"1:2 ") + marker();
    double value = 0.0;
    info.setSourceType(KoDbViewRep::kMerrow);
    ASSERT_TRUE(editor->parseScale(text.kwsz(), value));
    // The minus sign carries the request for the parent's scale, and 0.5 stays the typed number.
    // For a model file the marker is still read but adds no sign.
    EXPECT_EQ(value, -0.5);
    info.setSourceType(KoDbViewRep::kFile);
    ASSERT_TRUE(editor->parseScale(text.kwsz(), value));
    EXPECT_EQ(value, 0.5);
    EXPECT_FALSE(editor->parseScale(marker().kwsz(), value)) << "no number before it";
}

TEST_F(ScaleText, TheSeparateParserHasItsOwnThresholdAndNoMarker) {
    double value = 0.0;
    EXPECT_TRUE(KoCvViewRepUtil::parseScaleText(L"1:2", value));
    EXPECT_EQ(value, 0.5);
    EXPECT_FALSE(KoCvViewRepUtil::parseScaleText(L"1:1e-8", value)) << "1e-7 here, not 1e-10";
    EXPECT_TRUE(editor->parseScale(L"1:1e-8", value));
    EXPECT_FALSE(KoCvViewRepUtil::parseScaleText((KoString(L"1:2 ") + marker()).kwsz(), value));
    EXPECT_FALSE(KoCvViewRepUtil::parseScaleText(L"4junk", value));
    EXPECT_FALSE(KoCvViewRepUtil::parseScaleText(nullptr, value));
}

TEST_F(ScaleText, TypedTextsResolveAgainstTheListFirstAndKeepTheRatio) {
    Impl::setScale(info, KoDbObjectId::kNull, 0.5);
    double value = 0.0;
    KoDbObjectId scaleId;
    // Resolving stores nothing in the view: the ratio is typed over stored scale, 0.25 / 0.5 =
    // 0.5, and the next text still divides by 0.5, so 3 gives 6.
    ASSERT_TRUE(editor->updateScaleRatio(L"1:4", value, scaleId));
    EXPECT_EQ(value, 0.25);
    EXPECT_FALSE(scaleId.isNull()) << "the list's 1:4";
    EXPECT_EQ(editor->getScaleRatio(), 0.5);
    ASSERT_TRUE(editor->updateScaleRatio(L"3", value, scaleId));
    EXPECT_TRUE(scaleId.isNull());
    EXPECT_EQ(editor->getScaleRatio(), 6.0);
    EXPECT_FALSE(editor->updateScaleRatio(L"3x", value, scaleId));
    EXPECT_EQ(editor->getScaleRatio(), 6.0) << "unchanged by a refused text";

    ASSERT_TRUE(editor->setScale(L"1:4"));
    EXPECT_EQ(info.scale(), 0.25);
    EXPECT_EQ(editor->scaleString(), KoString(L"1:4"));
    ASSERT_TRUE(editor->setScaleIndex(0));
    EXPECT_EQ(editor->getScaleRatio(), 0.5) << "an index does not change the ratio";
}

TEST_F(ScaleText, AMalformedTextStoresNothing) {
    Impl::setScale(info, KoDbObjectId::kNull, 0.5);
    for (const wchar_t* text : {L"2abc", L"inf", L"nan", L"0x1p3", L"1:0", L"", L"1:2junk"}) {
        // A whole copy of the view's data, so that a change in any field by the refused text
        // shows, not just in the scale.
        const kobk::ViewData before = *info.viewData();
        EXPECT_FALSE(editor->setScale(text)) << KoString(text).toUtf8();
        EXPECT_TRUE(*info.viewData() == before);
        // Emptied so that "key" is a change of source on each pass, not only on the first.
        info.setSourceKey(L"");
        ASSERT_TRUE(editor->setSource(L"key", {0, 1, 0}, {0, 0, 1}, text));
        EXPECT_EQ(editor->notified.back() & Impl::kDirtyScale, 0u) << "the source, not the scale";
        EXPECT_EQ(info.scale(), 0.5);
        EXPECT_FALSE(info.inheritScale());
    }
    EXPECT_EQ(editor->getScaleRatio(), 1.0);
}

TEST_F(ScaleText, SettingTheScaleComparesWithinAMillionthAndTheId) {
    Impl::setScale(info, KoDbObjectId::kNull, 0.5000001);
    // 0.5000001 and 0.5 differ by 1e-7, under the 1e-6 tolerance, so nothing changes and false
    // comes back.
    EXPECT_FALSE(editor->setScale(0.5));
    KoDbObjectIdArray ids;
    KoDbScaleList::scaleIds(mDocument->database(), ids);
    // The value is equal within the tolerance, but the id goes from null to a listed scale, which
    // counts as a change.
    EXPECT_EQ(Impl::setScale(info, ids[1], 0.5), Impl::kDirtyScale) << "the named scale is new";
    EXPECT_EQ(editor->scaleIndex(), 1);
    EXPECT_EQ(Impl::setScale(info, KoDbObjectId::kNull, 2.0), Impl::kDirtyScale);
    EXPECT_EQ(editor->scaleIndex(), -1);
    EXPECT_EQ(editor->scaleString(), KoString(L"2.0000")) << "the host's format of the value";
    makeKind(KoDbViewRep::kProjectedView);
    // A negative scale on a projected view turns inheritance on. Sending it again finds that
    // already set and reports no change.
    EXPECT_EQ(Impl::setScale(info, KoDbObjectId::kNull, -1.0), Impl::kDirtyScale);
    EXPECT_TRUE(info.inheritScale());
    EXPECT_EQ(info.scale(), 1.0) << "a parent that cannot be read gives 1";
    EXPECT_EQ(Impl::setScale(info, KoDbObjectId::kNull, -1.0), 0u);
}

TEST_F(ScaleText, AnInheritingProjectedViewShowsTheFromParentEntry) {
    makeKind(KoDbViewRep::kProjectedView);
    info.setInheritScale(true);
    KoDbViewRepInfo base;
    Impl::setScale(base, KoDbObjectId::kNull, 0.25);
    editor->setBaseViewRepInfo(&base);
    // Entry 0 is the one for the parent's scale. The text shows the base view's 0.25 with four
    // decimals, followed by the marker.
    EXPECT_EQ(editor->scaleIndex(), 0);
    EXPECT_EQ(editor->scaleString(), KoString(L"0.2500 ") + marker());
}

TEST_F(ScaleText, AddedScalesAreKeptInTheDrawingAcrossSaveAndReopen) {
    const std::size_t defaults = KoDbScaleList::defaultEntries().size();
    // Two of the six stay: 1:2 is listed already, 1:0 and 2abc do not parse, and 1E0:8 repeats
    // 1e0:8 but for its case. New names go to the end, after the defaults.
    KoCvViewRepUtil::addScaleToList(L"1:3");
    KoCvViewRepUtil::addScaleToList(L"1:2");
    KoCvViewRepUtil::addScaleToList(L"1:0");
    KoCvViewRepUtil::addScaleToList(L"2abc");
    KoCvViewRepUtil::addScaleToList(L"1e0:8");
    KoCvViewRepUtil::addScaleToList(L"1E0:8");
    std::vector<std::wstring> names = listedScales();
    ASSERT_EQ(names.size(), defaults + 2);
    EXPECT_EQ(names[defaults], L"1:3");
    EXPECT_EQ(names[defaults + 1], L"1e0:8") << "names are compared without case";

    // The process id keeps test runs at the same time from writing to one file.
    const std::wstring file =
        win::fromUtf8(::testing::TempDir() + "scales-" + std::to_string(::getpid()) + ".dwg");
    KoApDocManager* documents = koDocManagerPtr();
    ASSERT_EQ(documents->saveDocument(mDocument, file.c_str()), Vorn::eOk);
    editor.reset();
    documents->closeDocument(mDocument);
    // listedScales reads the current document, so what follows comes from the saved file and not
    // from the list in memory.
    mDocument = documents->openDocument(file.c_str());
    ASSERT_NE(mDocument, nullptr);
    names = listedScales();
    ASSERT_EQ(names.size(), defaults + 2);
    EXPECT_EQ(names[defaults], L"1:3");

    KoScaleEntry* entries = nullptr;
    int count = 0;
    ASSERT_EQ(koedLoadScaleList(&entries, &count, nullptr), 5100);
    // 1:3 is kept as its quotient over 1, not as 1 and 3.
    EXPECT_EQ(entries[defaults].paperUnits, 1.0 / 3);
    EXPECT_EQ(entries[defaults].drawingUnits, 1.0);
    // koedLoadScaleList hands the array to the caller, so it is freed here, after the last read of
    // entries.
    koedFreeScaleList(entries);
    std::filesystem::remove(file);
}

} // namespace
