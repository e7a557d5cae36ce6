// The body sources of model-space and Merrow views against the stand-in
// server: when the bodies are dumped and loaded, what the dump writes, and
// what the server shows of what it loaded.

#include "ViewRepServerFixture.h"
#include "support/ModelSpaceBodies.h"

#include "geomentobj/KoDbAssocPersSubentManager.h"
#include "geomentobj/KoDbSurface.h"
#include "geomentobj/KoHiddenLineBlock.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbViewport.h"
#include "kopal/testing.h"
#include "requests/KoCvViewRepUtil.h"
#include "shell/KoCvDocInfo.h"
#include "velmirobj/KoDbViewRepMerrowSource.h"
#include "velmirobj/testing.h"

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>

namespace {

// Passed where a call takes a list of ids: no bodies named as changed, or no views to go through.
const KoDbObjectIdArray kNone;
// Method numbers as they appear in the call log, where these calls read "dm 24 ..." and "dm 25
// ...".
constexpr int kSetModelSpaceDirty = 24;
constexpr int kLoadDWGBody = 25;

// Opened in binary so that line ends arrive unchanged; the pattern in filesOf() depends on a bare
// newline. A file that does not exist gives an empty string, which the tests use as "nothing
// dumped yet".
std::string textOf(const KoString& path) {
    std::ifstream in(win::toUtf8(path.str()), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The body files a manifest names, by body id.
std::map<std::uint64_t, std::string> filesOf(const std::string& manifest) {
    // A line such as geometry "a.sab" 42 becomes the entry 42 to a.sab. If an id came twice, the
    // later line would win.
    std::map<std::uint64_t, std::string> files;
    // A named object and not a temporary, because the regex iterators keep a pointer to it while
    // they run.
    const std::regex statement("geometry \"([^\"]+)\" ([0-9]+)\n");
    for (std::sregex_iterator it(manifest.begin(), manifest.end(), statement), end; it != end; ++it)
        files[std::stoull((*it)[2])] = (*it)[1];
    return files;
}

// Starts with two separate boxes in model space and no dump made of them, so a test decides for
// itself what is written and loaded before the call it looks at.
class BodySourcesTest : public ViewRepServerTest {
protected:
    void SetUp() override {
        ViewRepServerTest::SetUp();
        mA = testbodies::add(database(), testbodies::box(0, 0, 0, 10, 10, 10));
        mB = testbodies::add(database(), testbodies::box(20, 0, 0, 30, 10, 10));
        // Drops marks left from earlier work, so labels() reports just what the test itself
        // causes.
        kotest::resetTimingMarks();
    }
    void TearDown() override {
        // The document's entry is released first, while the document still exists; the base class
        // takes the rest down afterwards.
        KoCvDocInfo::onDocumentToBeDestroyed(mDocument);
        ViewRepServerTest::TearDown();
    }

    std::uint64_t handleOf(const KoDbObjectId& id) const { return id.handle().value(); }
    // Reads the file anew on each call, so a text taken before a dump can be compared with one
    // taken after it.
    std::string manifestText() { return textOf(modelSpaceViews().manifestFilePath()); }

    // A view of the model space from the front, of the set the design view
    // names (none: all of it).
    static kobk::ViewData frontView(const std::wstring& manifest,
                                    const std::wstring& designView = {}) {
        // Looks along +y from y = -100. The target x = 15 is midway between the left edge of A at
        // 0 and the right edge of B at 30, and z = 5 is half their height.
        kobk::ViewData data;
        data.fullFileName = manifest;
        data.designView = designView;
        data.eye = {15, -100, 5};
        data.target = {15, 0, 5};
        data.upDirection = {0, 0, 1};
        return data;
    }
    // Joins category and label with a space, as in "Merrow Begin_DumpingSAB", so a single
    // comparison covers which marks were set and in which order.
    static std::vector<std::string> labels() {
        std::vector<std::string> written;
        for (const kotest::TimingMark& mark : kotest::timingMarks())
            written.push_back(win::toUtf8(mark.category) + " " + mark.label);
        return written;
    }
    // The log line a load must produce, with the document id and the quoted manifest path, so that
    // comparing it also checks which manifest was loaded.
    std::string loadCall(const KoString& manifest) const {
        return "dm 25 " + std::to_string(doc()) + " \"" + manifest.toUtf8() + "\"";
    }

    // The tests recolour A to put the model space out of date, and name B as the changed body, so
    // the two ways of asking for a dump can be told apart by body.
    KoDbObjectId mA;
    KoDbObjectId mB;
};

// One row of the decision: what holds before the dump, and what the dump did.
struct DumpRow {
    // Names the row in the test output through PrintTo below.
    const char* why;
    bool sketchMode;
    // Together with loaded it means a body changed after the load; without loaded it means that no
    // dump was ever made.
    bool outOfDate;
    bool loaded;
    bool changedB;
    // What came of it: nothing, or a dump of every body anew (first argument
    // true) or of the changed ones only, with version 2180 or none, and the
    // server told that the bodies changed.
    bool dumps;
    // False in a dumping row means that B, if unchanged, keeps the file it already had.
    bool everyBodyAnew;
    bool version2180;
    bool modelSpaceDirty;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DumpRow.
void PrintTo(const DumpRow& row, std::ostream* out) {
    *out << row.why;
}

class DumpDecisionTest : public BodySourcesTest, public ::testing::WithParamInterface<DumpRow> {};

TEST_P(DumpDecisionTest, DumpsAndLoadsOnlyWhatTheBackEndLacks) {
    // The test first brings about the state the row describes, then makes one call and compares
    // marks, server calls and manifest with the row.
    const DumpRow& row = GetParam();
    KoDbViewRepModelSpaceViewMgr& views = modelSpaceViews();
    if (row.loaded) {
        ASSERT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), kNone), Vorn::eOk);
    } else if (!row.outOfDate) {
        // Writes the dump without going through the helper, so the files are up to date but the
        // server has not loaded them.
        ASSERT_EQ(views.dumpToSAB(true, kNone, 0), Vorn::eOk) << "dumped, never loaded";
    }
    if (row.outOfDate && row.loaded) {
        // The change has to come after the load; made earlier, it would simply have been part of
        // that dump.
        ASSERT_EQ(testbodies::setColor(mA, KoCmColor::byAci(3)), Vorn::eOk);
    }
    // Checks that the preparation really gave the state the row asks for before anything is
    // concluded from it.
    ASSERT_EQ(KoCvViewRepUtil::isDWGBodyLoaded(database()), row.loaded);
    KoDbObjectIdArray changed;
    if (row.changedB)
        changed.append(mB);
    if (row.sketchMode)
        KoCvDocInfo::getDocInfo(mDocument)->viewSketchVar()->setValue(1, mDocument);

    // Body files as they stand before the call; the map is empty if no dump was made yet.
    const std::map<std::uint64_t, std::string> before = filesOf(manifestText());
    kotest::resetTimingMarks();
    std::vector<std::size_t> logAtMarks;
    // Notes the length of the server's log at each mark, so that the calls can be placed between
    // the marks afterwards.
    kotest::onTimingMark(
        [&](const kotest::TimingMark&) { logAtMarks.push_back(kotest::serverCallLog().size()); });
    // Loads made while preparing the row lie before this index and are not counted.
    const std::size_t from = kotest::serverCallLog().size();

    EXPECT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), changed), Vorn::eOk);

    const KoString manifest = views.manifestFilePath();
    const std::vector<std::string> dirty = callsSince(from, kSetModelSpaceDirty);
    const std::vector<std::string> loads = callsSince(from, kLoadDWGBody);
    if (!row.dumps) {
        EXPECT_TRUE(labels().empty());
        EXPECT_TRUE(dirty.empty());
        EXPECT_TRUE(loads.empty());
        // The manifest still names the same files, so the skipped call has not rewritten a body
        // either.
        EXPECT_EQ(filesOf(manifestText()), before) << "nothing written";
        return;
    }
    EXPECT_EQ(labels(),
              (std::vector<std::string>{"ModeSpace Begin_DumpingSAB", "ModeSpace End_DumpingSAB"}));
    EXPECT_EQ(loads, (std::vector<std::string>{loadCall(manifest)}));
    // Whether the server is told of changed bodies follows from the model space being out of date,
    // not from the dump itself: a row can load without it.
    EXPECT_EQ(dirty, row.modelSpaceDirty
                         ? std::vector<std::string>{"dm 24 " + std::to_string(doc()) + " -1"}
                         : std::vector<std::string>{});
    // The marks bracket the calls: the load (and the news of changed
    // bodies) come after the first and before the second.
    ASSERT_EQ(logAtMarks.size(), 2u);
    const auto log = kotest::serverCallLog();
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].starts_with("dm 24 ") || log[i].starts_with("dm 25 ")) {
            // The length noted at a mark is the index of the next call. With lengths 5 and 7, the
            // calls at 5 and 6 lie between the marks.
            EXPECT_GE(i, logAtMarks[0]);
            EXPECT_LT(i, logAtMarks[1]);
        }

    const std::string text = manifestText();
    EXPECT_EQ(text.find("body-version 2180\n") != std::string::npos, row.version2180) << text;
    const std::map<std::uint64_t, std::string> after = filesOf(text);
    ASSERT_EQ(after.size(), 2u) << text;
    // A body written again gets a new file name, so a changed or missing name shows that it was
    // dumped anew.
    const bool aAnew =
        !before.contains(handleOf(mA)) || before.at(handleOf(mA)) != after.at(handleOf(mA));
    const bool bAnew =
        !before.contains(handleOf(mB)) || before.at(handleOf(mB)) != after.at(handleOf(mB));
    EXPECT_TRUE(aAnew) << "A changed or was never written";
    // In the row "out of date while loaded" just A was recoloured, so B must keep its file. In "a
    // body changed" B is named, and A is written anew with it.
    EXPECT_EQ(bAnew, row.everyBodyAnew || row.changedB);
    EXPECT_TRUE(KoCvViewRepUtil::isDWGBodyLoaded(database()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Rows, DumpDecisionTest, ::testing::Values(
    //       why                                  sketch outOfDate loaded changed  dumps  anew  2180   dirty
    DumpRow{"sketch mode: nothing, whatever holds", true,  true,     false,  true,    false, false, false, false},
    DumpRow{"sketch mode, loaded and changed",      true,  false,    true,   true,    false, false, false, false},
    DumpRow{"out of date, not loaded",              false, true,     false,  false,   true,  true,  true,  true},
    DumpRow{"out of date while loaded",             false, true,     true,   false,   true,  false, true,  true},
    DumpRow{"up to date, not loaded",               false, false,    false,  false,   true,  true,  false, false},
    DumpRow{"up to date, loaded, a body changed",   false, false,    true,   true,    true,  true,  false, false},
    DumpRow{"up to date and loaded: nothing",       false, false,    true,   false,   false, false, false, false}));
// clang-format on

TEST_F(BodySourcesTest, AFailedDumpLoadsNothingAndKeepsTheLastDump) {
    ASSERT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), kNone), Vorn::eOk);
    const std::string before = manifestText();
    // Puts the model space out of date, so that the next call has a reason to dump and reaches the
    // failure.
    ASSERT_EQ(testbodies::setColor(mA, KoCmColor::byAci(1)), Vorn::eOk);
    kotest::setBodyDumpFails(true);
    const std::size_t from = kotest::serverCallLog().size();

    EXPECT_NE(KoCvViewRepUtil::dumpModelSpaceBodies(database(), kNone), Vorn::eOk);

    EXPECT_TRUE(callsSince(from, kSetModelSpaceDirty).empty());
    EXPECT_TRUE(callsSince(from, kLoadDWGBody).empty());
    // The old manifest must stay word for word, and the files it names must still exist, or the
    // last good dump could not be loaded again.
    EXPECT_EQ(manifestText(), before);
    for (const auto& [id, file] : filesOf(before))
        EXPECT_TRUE(std::filesystem::exists(
            std::filesystem::path(win::toUtf8(modelSpaceViews().manifestFilePath().str()))
                .parent_path() /
            file));
    // The next dump that works sends the change.
    kotest::setBodyDumpFails(false);
    EXPECT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), kNone), Vorn::eOk);
    // Still counted from before the failed attempt: one call in total means that the failure sent
    // nothing and the later dump did not lose the change.
    EXPECT_EQ(callsSince(from, kSetModelSpaceDirty).size(), 1u);
    EXPECT_EQ(callsSince(from, kLoadDWGBody).size(), 1u);
}

TEST_F(BodySourcesTest, InCloudModelModeTheBodiesNeverCountAsLoaded) {
    kotest::setMerrowDoc(true);
    const std::size_t from = kotest::serverCallLog().size();
    // Nothing changes between the two calls. If the first had left the bodies marked as loaded,
    // the second would find nothing to do.
    EXPECT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), kNone), Vorn::eOk);
    EXPECT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), kNone), Vorn::eOk);
    // The switch is not part of the fixture's document, so it is put back here and does not carry
    // over into the next test.
    kotest::setMerrowDoc(false);
    // A dump sets a begin and an end mark, so two dumps make four.
    EXPECT_EQ(labels().size(), 4u) << "two dumps";
    EXPECT_TRUE(callsSince(from, kLoadDWGBody).empty()) << "the computation loads, not the server";
}

TEST_F(BodySourcesTest, StatusesWithoutDatabaseOrManager) {
    EXPECT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(nullptr, kNone), 3);
    EXPECT_EQ(KoCvViewRepUtil::dumpMerrowBodies(nullptr), 3);
    EXPECT_FALSE(KoCvViewRepUtil::isDWGBodyLoaded(nullptr));
    // A database that no wrapper was made for, so the calls below find no manager to work with.
    KoDbDatabase unwrapped;
    EXPECT_FALSE(KoCvViewRepUtil::isDWGBodyLoaded(&unwrapped));
    EXPECT_EQ(KoCvViewRepUtil::setActiveMerrowSources(&unwrapped, kNone), Vorn::eOk);
    // These two return nothing, so what can be checked is that they come back and that no load
    // reached the server.
    KoCvViewRepUtil::setModelSpaceDirty(&unwrapped);
    KoCvViewRepUtil::loadDWGBody(&unwrapped, KoString(L"x"));
    EXPECT_EQ(callsOf(kLoadDWGBody), 0);
}

// The views of a drawing's model space are computed by the server from the
// bodies it loaded; a partial view shows only its set's bodies.
TEST_F(BodySourcesTest, AModelSpaceViewShowsTheLoadedBodies) {
    const KoDbObjectId bracket = testbodies::add(database(), testbodies::bracket());
    ASSERT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), kNone), Vorn::eOk);
    const std::wstring manifest = modelSpaceViews().manifestFilePath().str();

    // Adds a view to the sheet, reads the block the server drew for it and collects the ids of the
    // bodies its curves come from. A set, since one body gives many curves.
    const auto bodiesShown = [&](const std::wstring& designView) {
        ViewId view = 0;
        EXPECT_EQ(drawings().addBaseView(doc(), mSheet, frontView(manifest, designView), view),
                  KoCv::eOk);
        std::vector<std::uint8_t> bytes;
        EXPECT_TRUE(takeBlock(bytes));
        KoHiddenLineBlock block;
        EXPECT_EQ(KoHiddenLineBlock::fromBytes(bytes.data(), bytes.size(), block),
                  KoKernel::Status::kOk);
        std::set<std::uint64_t> bodies;
        for (const KoProjectedCurve& curve : block.curves)
            bodies.insert(curve.bodyId);
        return bodies;
    };
    // An empty design view name asks for the whole model space; the ids in the curves are the
    // handles of the host's bodies.
    EXPECT_EQ(bodiesShown(L""),
              (std::set<std::uint64_t>{handleOf(mA), handleOf(mB), handleOf(bracket)}));

    KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kModelSpace);
    KoDbObjectIdArray selected;
    selected.append(mB);
    info.setPartialMSView(true, selected);
    // The set of the partial view becomes an object of its own, and its handle, written as a
    // decimal number, is the design view name given to the server. There is no second dump: the
    // bodies already loaded are enough.
    const KoDbObjectId set = KoCvViewRepUtil::createModelSpaceSource(&info, true);
    ASSERT_FALSE(set.isNull());
    EXPECT_EQ(bodiesShown(std::to_wstring(handleOf(set))), std::set<std::uint64_t>{handleOf(mB)});
}

TEST_F(BodySourcesTest, TheServerKeepsWhatItLoadedUntilTheNextLoad) {
    ASSERT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), kNone), Vorn::eOk);
    const KoString manifest = modelSpaceViews().manifestFilePath();
    // A manifest of body files newer than the server reads is refused, and
    // one that does not read too; what was loaded stays.
    const std::string good = manifestText();
    {
        // The stream is a temporary, so the file is flushed and closed at the end of the
        // statement, before the server is asked to read it.
        std::ofstream(win::toUtf8(manifest.str()), std::ios::trunc)
            << good << "body-version 2190\n";
    }
    EXPECT_NE(drawings().loadDWGBody(doc(), manifest, nullptr), KoCv::eOk);
    { std::ofstream(win::toUtf8(manifest.str()), std::ios::trunc) << "komodel 1\nkind gizmo\n"; }
    EXPECT_NE(drawings().loadDWGBody(doc(), manifest, nullptr), KoCv::eOk);
    // Clears what the two refused loads may have put on the error stack, as they were wanted here.
    KoCv::errorStack().clear();
    EXPECT_TRUE(KoCvViewRepUtil::isDWGBodyLoaded(database()));
    ViewId view = 0;
    // The path is still the right one, but the file behind it now holds the unreadable text. That
    // the view succeeds shows that the server does not go back to the file.
    EXPECT_EQ(drawings().addBaseView(doc(), mSheet, frontView(manifest.str()), view), KoCv::eOk)
        << "the view is computed from the bodies loaded, not from the file as it is now";
    std::vector<std::uint8_t> block;
    EXPECT_TRUE(takeBlock(block));
}

// Two views of one Merrow design make it active once and dump it once; the
// last design handled stays active.
TEST_F(BodySourcesTest, EachMerrowDesignOfTheViewsIsActivatedAndDumpedOnce) {
    KoDbViewRepModelSpaceViewMgr& views = modelSpaceViews();
    // Two designs kept in memory, told apart by key, with one box each so that a dump of either
    // has one body file.
    KoMemMerrowSource* first = views.addMemMerrowSource(KoString(L"mem://design-1"));
    KoMemMerrowSource* second = views.addMemMerrowSource(KoString(L"mem://design-2"));
    ASSERT_EQ(first->setBodies({testbodies::box(0, 0, 0, 1, 1, 1)}), Vorn::eOk);
    ASSERT_EQ(second->setBodies({testbodies::box(0, 0, 0, 2, 2, 2)}), Vorn::eOk);
    // Makes a view rep tied to a design through its source key; the key is all that links the two.
    const auto merrowView = [&](const wchar_t* key) {
        KoDbViewRepInfo info = testviews::info(database(), KoDbViewRep::kMerrow);
        info.setSourceKey(KoString(key));
        return testviews::make(info, testviews::blockBytes(0, {{{0, 0, 0}, {1, 0, 0}}}));
    };
    KoDbObjectIdArray oneDesign;
    oneDesign.append(merrowView(L"mem://design-1"));
    oneDesign.append(merrowView(L"mem://design-1"));
    // Not moved forward between the two passes below, so the later counts are running totals: one
    // load after the first pass, two after the second.
    const std::size_t from = kotest::serverCallLog().size();

    EXPECT_EQ(KoCvViewRepUtil::setActiveMerrowSources(database(), oneDesign), Vorn::eOk);
    EXPECT_EQ(views.activeMerrowSource(), first);
    EXPECT_EQ(labels(),
              (std::vector<std::string>{"Merrow Begin_DumpingSAB", "Merrow End_DumpingSAB"}));
    EXPECT_EQ(callsSince(from, kLoadDWGBody),
              (std::vector<std::string>{loadCall(views.merrowManifestFilePath())}));
    // One file for the one box of design-1, although two views show it.
    EXPECT_EQ(filesOf(textOf(views.merrowManifestFilePath())).size(), 1u);

    // Loaded and unchanged: nothing more; another design is dumped over it.
    KoDbObjectIdArray twoDesigns = oneDesign;
    twoDesigns.append(merrowView(L"mem://design-2"));
    kotest::resetTimingMarks();
    EXPECT_EQ(KoCvViewRepUtil::setActiveMerrowSources(database(), twoDesigns), Vorn::eOk);
    // design-2 comes last in the list, so it is the active one at the end, although design-1 was
    // handled before it in the same call.
    EXPECT_EQ(views.activeMerrowSource(), second);
    EXPECT_EQ(labels(),
              (std::vector<std::string>{"Merrow Begin_DumpingSAB", "Merrow End_DumpingSAB"}));
    EXPECT_EQ(callsSince(from, kLoadDWGBody).size(), 2u);
    EXPECT_EQ(callsSince(from, kSetModelSpaceDirty).size(), 2u)
        << "a design not dumped yet counts as changed";
}

TEST_F(BodySourcesTest, NamingDataGoesToTheBodiesThatLackIt) {
    // A surface next to the two solids shows that naming data is not for solids alone.
    const KoDbObjectId surface =
        testbodies::add<KoDbSurface>(database(), testbodies::box(0, 0, 5, 1, 1, 6));
    KoDbObjectIdArray named;
    // The second argument is filled with the bodies that got naming data in this call, in model
    // space order.
    ASSERT_EQ(KoCvViewRepUtil::insureSnapshotBodiesNamingData(database(), named), Vorn::eOk);
    EXPECT_EQ(std::vector<KoDbObjectId>(named.begin(), named.end()),
              (std::vector<KoDbObjectId>{mA, mB, surface}));
    for (const KoDbObjectId& id : {mA, mB, surface})
        EXPECT_TRUE(KoCvViewRepUtil::hasAllMandatoryPersSubentNamingData(id));
    EXPECT_EQ(testbodies::attribute(mA, 2, KoDbAssocPersSubentManager::kNamingAttribute),
              std::vector<std::int32_t>{3});

    // Named ones are left, and what is no body is passed over unreported.
    const KoDbObjectId late = testbodies::add(database(), testbodies::box(0, 5, 0, 1, 6, 1));
    KoDbObjectId viewport;
    {
        // The scope ends the life of the pointer that holds the model space open for writing
        // before the helper is asked about the new entity.
        KoDbObjectPointer<KoDbBlockTableRecord> modelSpace(database()->modelSpaceId(),
                                                           KoDbOpenMode::kForWrite);
        auto* entity = new KoDbViewport;
        ASSERT_EQ(modelSpace->appendKoDbEntity(viewport, entity), Vorn::eOk);
        entity->close();
    }
    KoDbObjectIdArray asked;
    // Four cases in one list: already named, not a body, lacking names, and a null id. Just the
    // third may come back, and the array must no longer hold the three ids from the call before.
    for (const KoDbObjectId& id : {mA, viewport, late, KoDbObjectId::kNull})
        asked.append(id);
    ASSERT_EQ(KoCvViewRepUtil::insureMandatoryPersSubentNamingData(asked, named), Vorn::eOk);
    EXPECT_EQ(std::vector<KoDbObjectId>(named.begin(), named.end()),
              std::vector<KoDbObjectId>{late});
    EXPECT_FALSE(KoCvViewRepUtil::hasAllMandatoryPersSubentNamingData(viewport));

    // A body that got naming data is dumped again though the model space is
    // up to date and loaded; the naming data travels with it.
    ASSERT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), kNone), Vorn::eOk);
    // Takes the name off one face of B after the load, so B is the one body that lacks data while
    // the dump still counts as up to date.
    ASSERT_EQ(testbodies::removeAttribute(mB, 0, KoDbAssocPersSubentManager::kNamingAttribute),
              Vorn::eOk);
    ASSERT_EQ(KoCvViewRepUtil::insureSnapshotBodiesNamingData(database(), named), Vorn::eOk);
    ASSERT_EQ(std::vector<KoDbObjectId>(named.begin(), named.end()), std::vector<KoDbObjectId>{mB});
    const std::map<std::uint64_t, std::string> before = filesOf(manifestText());
    const std::size_t from = kotest::serverCallLog().size();
    // Passing the named bodies on is what causes this dump; with an empty list, an up to date and
    // loaded model space is left alone.
    EXPECT_EQ(KoCvViewRepUtil::dumpModelSpaceBodies(database(), named), Vorn::eOk);
    // New naming data is no change of the model space, so the server gets the load without the
    // news of changed bodies, and the manifest has no version line.
    EXPECT_TRUE(callsSince(from, kSetModelSpaceDirty).empty());
    EXPECT_EQ(callsSince(from, kLoadDWGBody).size(), 1u);
    const std::string text = manifestText();
    EXPECT_EQ(text.find("body-version"), std::string::npos);
    EXPECT_NE(filesOf(text).at(handleOf(mB)), before.at(handleOf(mB)));
    // The restored name of B's first face must stand in the manifest text, which shows that it
    // went out with this dump.
    EXPECT_NE(
        text.find("face-attribute " + std::to_string(handleOf(mB)) + " 1 \"KoPersSubentName\" 1\n"),
        std::string::npos)
        << text;
}

} // namespace
