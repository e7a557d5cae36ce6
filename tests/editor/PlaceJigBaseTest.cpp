// The place jig's base placement from scripted input: the base prompt, its
// type and option keywords, the options prompt after the placement, and the
// projected views that follow in mode 1; the parent from its viewport, the
// preview prepared against hidden layers, typed distances.

#include "FakePlaceJigOwner.h"
#include "ViewEditorFixture.h"
#include "editor/KoCvViewPlaceJig.h"
#include "editor/KoCvViewPreview.h"
#include "kocore/KoEdJigTesting.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoGiTransientTesting.h"
#include "kocore/testing.h"
#include "kodb/KoDbLayerTableRecord.h"
#include "kodb/KoDbObjectPointer.h"
#include "kodb/KoDbPoint.h"
#include "kodb/KoDbViewport.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvErrorList.h"
#include "support/ModuleResources.h"
#include "support/ViewRepFactory.h"
#include "velmirobj/KoDbViewRep.h"
#include "velmirobj/KoMerrowServiceHostScript.h"
#include "velmirobj/KoMerrowServiceHostTesting.h"
#include "velmirobj/testing.h"

#include <algorithm>
#include <functional>

namespace {

using Placements = std::vector<std::pair<int, KoGePoint3d>>;

std::wstring text(unsigned id) {
    return KoCorvaneUtil::loadResourceString(id).str();
}

// Typed input in order: "" is Enter, "^C" a cancel, anything else as typed.
void script(const std::vector<std::wstring>& inputs) {
    // The answers are queued here and used up by the prompts and drags of the run that follows, so
    // a test scripts its input before it calls run(). An answer left over would reach the next run
    // unless the prompts are reset.
    for (const std::wstring& input : inputs) {
        if (input.empty())
            kotest::answerEnter();
        else if (input == L"^C")
            kotest::answerCancel();
        else
            kotest::answer(input);
    }
}

// The owner, with a hook that runs while the options prompt waits.
class Owner : public FakePlaceJigOwner {
public:
    using FakePlaceJigOwner::FakePlaceJigOwner;
    Vorn::PromptStatus onViewOptionsCmd(bool creating, bool withMouse) override {
        if (duringOptions)
            duringOptions();
        return FakePlaceJigOwner::onViewOptionsCmd(creating, withMouse);
    }
    // The owner is a fixture member and outlives the locals of a test, so a test whose hook
    // captures them by reference empties it before returning.
    std::function<void()> duringOptions;
};

// An editor on a document of its own, with the module's texts as numbered
// strings and the view on the document's first layout.
class PlaceJigBaseTest : public PlatformTest {
protected:
    // Both global records are cleared last: an unresolved source left on the error stack by an
    // earlier test would make run() answer -4, and old library calls would be counted as layout
    // evaluations.
    void SetUp() override {
        PlatformTest::SetUp();
        mResources = std::make_unique<kotest::ModuleResources>();
        ASSERT_TRUE(mResources->attached());
        document = koDocManagerPtr()->openDocument(L"placebase.dwg");
        info.setDatabase(document->database());
        info.setLayoutId(testviews::layoutNamed(document->database()));
        editor = std::make_unique<TestEditor>();
        editor->setActiveViewRepInfo(&info);
        owner.editor = editor.get();
        KoCv::errorStack().clear();
        kotest::viewLibraryCalls().clear();
    }
    // A scripted service host is a local of its test and is already gone here, so the global
    // pointer to it is dropped first. The editor goes before the module resources, the reverse of
    // how they were made.
    void TearDown() override {
        kotest::setMerrowServiceHost(nullptr);
        KoCv::errorStack().clear();
        editor.reset();
        mResources.reset();
        PlatformTest::TearDown();
    }

    static Placements placements(const KoCvViewPlaceJig& jig) {
        std::vector<KoCvViewPlaceJig::Placement> pairs;
        jig.getProjectedViewPlacements(pairs);
        Placements out;
        for (const auto& pair : pairs)
            out.emplace_back(pair.first, pair.second);
        return out;
    }
    // Added to the document's drawing, closed.
    template <class T>
    T* add(T* object, KoDbObjectId& id) {
        EXPECT_EQ(document->database()->addKoDbObject(id, object), Vorn::eOk);
        object->close();
        return object;
    }
    static int layoutEvaluations() {
        const auto& calls = kotest::viewLibraryCalls();
        // The space that ends the searched text keeps out a library call whose name merely begins
        // the same way; rfind from position 0 tests the prefix alone.
        return int(std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind("evaluateLayoutBlockTableRecord ", 0) == 0;
        }));
    }
    // To be called once the jig is destroyed: views must have been taken off the screen before
    // their drawables were deleted, which the second counter shows even when the first list is
    // empty.
    static void expectNothingLeftOnScreen() {
        EXPECT_TRUE(kotest::shownTransients().empty());
        EXPECT_EQ(kotest::transientsDestroyedWhileShown(), 0);
        EXPECT_EQ(kotest::transientMisuses(), 0);
    }

    KoDbViewRepInfo info;
    std::unique_ptr<TestEditor> editor;
    Owner owner{nullptr, &info};
    KoApDocument* document = nullptr;
    std::unique_ptr<kotest::ModuleResources> mResources;
};

// Each row scripts one run from start to end. In the second, Enter at the point opens the type
// prompt, pROJECTED changes mode 0 to 1, the click at (30, 40) places the base view and asks the
// options, the click at (60, 40) adds a projected view in zone 1, and the last Enter ends the run.
TEST_F(PlaceJigBaseTest, BasePlacementFromScriptedInput) {
    using S = std::vector<std::string>;
    struct Case {
        const char* name;
        unsigned mode;
        std::vector<std::wstring> inputs;
        Vorn::PromptStatus optionAnswer;
        // 0 when the run ended normally, -4 when it was cancelled.
        int status;
        unsigned modeAfter;
        bool placed; // the base view at (30, 40)
        S options;
        Placements projected;
    };
    const Placements none;
    // A successful row that ends up in mode 1 closes with an Enter, which ends the projected
    // drags; in mode 0 the run ends after the options.
    const Case cases[] = {
        {"a click, then its options",
         0,
         {L"30,40"},
         Vorn::eNormal,
         0,
         0,
         true,
         {"viewOptions"},
         none},
        {"Enter, \"pROJECTED\": projected views follow the options",
         0,
         {L"", L"pROJECTED", L"30,40", L"60,40", L""},
         Vorn::eNormal,
         0,
         1,
         true,
         {"viewOptions"},
         {{1, {60, 40, 0}}}},
        {"Enter, \"BASE\": the base view only",
         1,
         {L"", L"BASE", L"30,40"},
         Vorn::eNormal,
         0,
         0,
         true,
         {"viewOptions"},
         none},
        {"ACCEPT at the type prompt asks for the point again",
         0,
         {L"", L"ACCEPT", L"30,40"},
         Vorn::eNormal,
         0,
         0,
         true,
         {"viewOptions"},
         none},
        {"Enter at the type prompt asks for the point again",
         1,
         {L"", L"", L"30,40", L""},
         Vorn::eNormal,
         0,
         1,
         true,
         {"viewOptions"},
         none},
        {"other text at the type prompt cancels",
         0,
         {L"", L"Sideways"},
         Vorn::eNormal,
         -4,
         0,
         false,
         {},
         none},
        {"a cancelled type prompt cancels", 0, {L"", L"^C"}, Vorn::eNormal, -4, 0, false, {}, none},
        {"an option keyword, then the click",
         0,
         {L"Scale", L"30,40"},
         Vorn::eNormal,
         0,
         0,
         true,
         {"scale", "viewOptions"},
         none},
        {"an option that does not answer normally cancels",
         0,
         {L"Visibility"},
         Vorn::eCancel,
         -4,
         0,
         false,
         {"visibility"},
         none},
        {"a cancelled options prompt cancels",
         1,
         {L"30,40"},
         Vorn::eCancel,
         -4,
         1,
         true,
         {"viewOptions"},
         none},
        {"cancel at the point", 1, {L"^C"}, Vorn::eNormal, -4, 1, false, {}, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetPrompts();
        kotest::resetTransients();
        kotest::viewLibraryCalls().clear();
        owner.optionsAsked.clear();
        owner.optionAnswer = c.optionAnswer;
        // Put back so that the centre left by the row before cannot satisfy the check for (30,
        // 40).
        info.setCenter({0, 0, 0});
        script(c.inputs);
        auto jig = std::make_unique<KoCvViewPlaceJig>(&owner, c.mode);
        EXPECT_EQ(jig->run(), c.status);
        EXPECT_EQ(jig->mode(), c.modeAfter);
        EXPECT_EQ((jig->state() & KoCvViewPlaceJig::kFinished) != 0, c.status == 0);
        EXPECT_EQ(owner.optionsAsked, c.options);
        EXPECT_EQ(placements(*jig), c.projected);
        ASSERT_EQ(jig->parentPosition() != nullptr, c.placed);
        if (c.placed) {
            EXPECT_TRUE(jig->parentPosition()->point.isEqualTo({30, 40, 0}));
            EXPECT_EQ(jig->parentPosition()->zone, 0);
            EXPECT_TRUE(info.center().isEqualTo({30, 40, 0}));
        }
        // An unread answer means the jig asked fewer times than the row says.
        EXPECT_TRUE(kotest::pendingAnswers().empty());
        // Every drag first brings the layout's views up to date.
        EXPECT_EQ(layoutEvaluations(), int(kotest::jigs().size()));
        // The base view and the projected ones stay on screen with the jig.
        EXPECT_EQ(kotest::shownTransients().size(), (c.placed ? 1 : 0) + c.projected.size());
        jig.reset();
        expectNothingLeftOnScreen();
    }
}

TEST_F(PlaceJigBaseTest, EachKeywordOfTheBasePromptReachesItsOption) {
    const std::pair<const wchar_t*, const char*> keywords[] = {
        {L"sElect", "selection"},
        {L"Representation", "representation"},
        {L"Orientation", "orientation"},
        {L"Hidden", "hiddenLines"},
        {L"Scale", "scale"},
        {L"Visibility", "visibility"},
    };
    for (const auto& [keyword, option] : keywords) {
        SCOPED_TRACE(option);
        kotest::resetPrompts();
        owner.optionsAsked.clear();
        script({keyword, L"30,40"});
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
        EXPECT_EQ(jig.run(), 0);
        EXPECT_EQ(owner.optionsAsked, (std::vector<std::string>{option, "viewOptions"}));
    }
}

// Enter ends the first drag, the type prompt takes Projected, the click ends the second drag and
// the last Enter ends the third, so the drag at index 2 is the first to ask for a projected view.
TEST_F(PlaceJigBaseTest, PromptsKeywordsAndTheEchoedSettings) {
    script({L"", L"Projected", L"30,40", L""});
    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
    ASSERT_EQ(jig.run(), 0);
    const auto& drags = kotest::jigs();
    ASSERT_EQ(drags.size(), 3u);
    EXPECT_EQ(drags[0].prompt, text(166));
    EXPECT_EQ(drags[0].keywords, text(167));
    EXPECT_EQ(drags[0].controls & 2, 2);
    EXPECT_EQ(drags[2].prompt, text(179));

    const auto& prompts = kotest::prompts();
    const auto type = std::find_if(prompts.begin(), prompts.end(), [](const auto& prompt) {
        return prompt.kind == kotest::PromptKind::keyword;
    });
    ASSERT_NE(type, prompts.end());
    EXPECT_EQ(type->resourceId, 170u);
    // The prompt is built around the name of the current type, so the text is searched for and not
    // compared whole; the jig is still in base mode when it asks.
    EXPECT_NE(type->prompt.find(text(172)), std::wstring::npos) << "the current type, base";
    EXPECT_EQ(type->keywords, text(171));

    // The type, style and scale once, before the first drag.
    ASSERT_FALSE(kotest::printedMessages().empty());
    const kotest::PrintedMessage& settings = kotest::printedMessages().front();
    EXPECT_EQ(settings.resourceId, 174u);
    EXPECT_EQ(settings.arguments, (std::vector<std::wstring>{text(177), editor->viewStyle().str(),
                                                             editor->scaleString().str()}));
}

// The source type decides the point prompt and its keywords. A click alone is enough here, because
// a run in base mode ends after its options.
TEST_F(PlaceJigBaseTest, SourceKindsChooseTheBasePrompt) {
    struct Case {
        KoDbViewRep::SourceType source;
        unsigned prompt, keywords; // 0: none
    };
    for (const Case c :
         {Case{KoDbViewRep::kFile, 166, 167}, Case{KoDbViewRep::kModelSpace, 209, 318},
          Case{KoDbViewRep::kMerrow, 523, 0}}) {
        SCOPED_TRACE(c.prompt);
        kotest::resetPrompts();
        info.setSourceType(c.source);
        script({L"30,40"});
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
        ASSERT_EQ(jig.run(), 0);
        ASSERT_EQ(kotest::jigs().size(), 1u);
        EXPECT_EQ(kotest::jigs()[0].prompt, text(c.prompt));
        EXPECT_EQ(kotest::jigs()[0].keywords, c.keywords ? text(c.keywords) : L"");
    }
}

// The five drags are ended by Enter, the click at (30, 40), the clicks at (60, 40) and (70, 40),
// and a last Enter. With this source an Enter at the base point starts the same drag over and does
// not open the type prompt.
TEST_F(PlaceJigBaseTest, AMerrowSourceAsksAgainOnEnterAndTellsTheServiceHost) {
    kotest::ScriptedServiceHost host;
    kotest::setMerrowServiceHost(&host);
    info.setSourceType(KoDbViewRep::kMerrow);
    script({L"", L"30,40", L"60,40", L"70,40", L""});
    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBaseProjected);
    ASSERT_EQ(jig.run(), 0);
    const auto& drags = kotest::jigs();
    ASSERT_EQ(drags.size(), 5u);
    EXPECT_EQ(drags[0].status, -1);
    EXPECT_EQ(drags[1].prompt, text(523));
    for (const auto& prompt : kotest::prompts())
        EXPECT_NE(prompt.kind, kotest::PromptKind::keyword) << "no type prompt";
    EXPECT_EQ(drags[2].prompt, text(524));
    EXPECT_EQ(drags[2].keywords, L"");
    // Both views lie to the right of the base at the same height, so both are in zone 1: a zone
    // takes more than one view.
    EXPECT_EQ(placements(jig), (Placements{{1, {60, 40, 0}}, {1, {70, 40, 0}}}));
    // Once for the base view, once for the first projected one.
    EXPECT_EQ(host.calls(), (std::vector<kotest::ScriptedServiceHost::Call>{{"onViewPlaced", ""},
                                                                            {"onViewPlaced", ""}}));
}

// After the options prompt the run looks at the errors recorded meanwhile. The first two codes end
// it with -4 although the options answered normally; the third lets it go on to the projected
// drags.
TEST_F(PlaceJigBaseTest, AnUnresolvedSourceOrMemberFileCancelsTheRun) {
    struct Case {
        KoCv::ErrorStatus code;
        int status;
    };
    for (const Case c : {Case{KoCv::eViewSourceUnresolved, -4}, Case{KoCv::eMemberFileFailed, -4},
                         Case{KoCv::eMoveViewFailed, 0}}) {
        SCOPED_TRACE(int(c.code));
        KoCv::errorStack().clear();
        kotest::resetTransients();
        // Recorded while the view is computed for its options.
        owner.duringOptions = [&] { KoCv::addError(c.code, "test", __LINE__); };
        script({L"30,40"});
        // A cancelled run never reaches the projected drag, so the Enter that ends that drag is
        // queued only for the case that goes on.
        if (c.status == 0)
            script({L""});
        auto jig = std::make_unique<KoCvViewPlaceJig>(&owner, KoCvViewPlaceJig::kBaseProjected);
        EXPECT_EQ(jig->run(), c.status);
        EXPECT_EQ(kotest::jigs().size(), c.status == 0 ? 2u : 1u) << "no projected drag";
        kotest::resetPrompts();
        jig.reset();
        expectNothingLeftOnScreen();
    }
    owner.duringOptions = nullptr;
}

// The hook sets bit 2 as an accept during the options would. In mode 1 the jig clears the bit and
// goes on to the projected drag, so (60, 40) is placed; in mode 0 the run ends with the bit still
// set.
TEST_F(PlaceJigBaseTest, ARibbonAcceptDuringTheOptionsLeadsOnToProjectedViews) {
    // In mode 0 the accept stays for the command to act on.
    for (const unsigned mode : {KoCvViewPlaceJig::kBaseProjected, KoCvViewPlaceJig::kBase}) {
        SCOPED_TRACE(mode);
        kotest::resetPrompts();
        owner.state = 0;
        owner.duringOptions = [&] { owner.state |= 2; };
        script({L"30,40", L"60,40", L""});
        KoCvViewPlaceJig jig(&owner, mode);
        EXPECT_EQ(jig.run(), 0);
        EXPECT_EQ(owner.state & 2, mode == KoCvViewPlaceJig::kBase ? 2u : 0u);
        EXPECT_EQ(placements(jig).size(), mode == KoCvViewPlaceJig::kBase ? 0u : 1u);
        // In mode 0 the second click and the Enter were never read and would otherwise stay
        // queued.
        kotest::resetPrompts();
    }
    owner.duringOptions = nullptr;
}

// What holds only while the type prompt waits cannot be seen after the run, so a prompt hook
// samples the filter count and the owner's flags at that moment. The filter and bit 32 must be
// there then and gone afterwards.
TEST_F(PlaceJigBaseTest, TheTypePromptKeepsKeysOnTheCommandLine) {
    owner.filter = [](MSG*) { return false; };
    owner.state = 0;
    // A value the count never has, so a hook that was not reached cannot pass for one that saw a
    // filter.
    int filters = -1;
    std::uint32_t state = 0;
    kotest::setPromptHook([&](const kotest::PromptRecord& prompt) {
        if (prompt.kind == kotest::PromptKind::keyword) {
            filters = kotest::winMsgFilterCount();
            state = owner.state;
        }
    });
    script({L"", L"BASE", L"30,40"});
    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
    EXPECT_EQ(jig.run(), 0);
    // The hook is global and refers to locals of this test, so it goes before they do.
    kotest::setPromptHook(nullptr);
    EXPECT_EQ(filters, 1);
    EXPECT_EQ(state & 32, 32u);
    EXPECT_EQ(kotest::winMsgFilterCount(), 0);
    EXPECT_EQ(owner.state & 32, 0u);
}

// Frames the current preview as the built preview would be.
class FramedJig : public KoCvViewPlaceJig {
public:
    using KoCvViewPlaceJig::KoCvViewPlaceJig;
    // Sets the frame flag and a paper size of 20 by 10 before the base class acts on the update,
    // so the view that gets placed carries them; the test then follows them from the placed view
    // to its highlighted copy.
    bool update() override {
        currentPreview()->displayFlags |= KoCvViewPreview::kFrame;
        currentPreview()->paperWidth = 20;
        currentPreview()->paperHeight = 10;
        entityAt.push_back(static_cast<KoDbPoint*>(entity())->position());
        return KoCvViewPlaceJig::update();
    }
    std::vector<KoGePoint3d> entityAt;
};

// The state of the options prompt is sampled inside the hook, because the highlighted copy exists
// only while that prompt is open. While it waits, the placed view trades its frame flag for the
// highlight flag and the copy carries the frame; afterwards the placed view has its frame back.
TEST_F(PlaceJigBaseTest, TheOptionsPromptShowsThePlacedViewHighlighted) {
    struct Seen {
        bool running = false;
        std::uint32_t targetFlags = 0;
        std::uint32_t copyFlags = 0;
        std::vector<int> modes;
        double copyWidth = 0, copyHeight = 0;
        KoGeVector3d copyAt;
    } seen;
    FramedJig jig(&owner, KoCvViewPlaceJig::kBase);
    owner.duringOptions = [&] {
        seen.running = (jig.state() & KoCvViewPlaceJig::kOptionsRunning) != 0;
        seen.targetFlags = jig.parentPosition()->preview->displayFlags;
        const KoCvViewPreview* copy = jig.highlightPreview();
        // A failed assertion returns from the hook alone; the fields not yet filled keep their
        // zeros and fail the checks after the run.
        ASSERT_NE(copy, nullptr);
        seen.copyFlags = copy->displayFlags;
        seen.copyWidth = copy->paperWidth;
        seen.copyHeight = copy->paperHeight;
        seen.copyAt = copy->placement.translation();
        for (const auto& shown : kotest::shownTransients())
            seen.modes.push_back(shown.mode);
    };
    script({L"30,40"});
    ASSERT_EQ(jig.run(), 0);
    owner.duringOptions = nullptr;

    EXPECT_TRUE(seen.running);
    EXPECT_EQ(seen.targetFlags & (KoCvViewPreview::kFrame | KoCvViewPreview::kHighlight),
              KoCvViewPreview::kHighlight);
    EXPECT_EQ(seen.copyFlags & KoCvViewPreview::kFrame, KoCvViewPreview::kFrame);
    EXPECT_EQ(seen.copyWidth, 20);
    EXPECT_EQ(seen.copyHeight, 10);
    EXPECT_EQ(seen.copyAt, KoGeVector3d(30, 40, 0));
    EXPECT_EQ(seen.modes, (std::vector<int>{2, 3})) << "the view, then its highlighted copy";

    // Afterwards the view is as it was placed and the copy is gone.
    EXPECT_EQ(jig.state() & KoCvViewPlaceJig::kOptionsRunning, 0u);
    EXPECT_EQ(jig.highlightPreview(), nullptr);
    EXPECT_EQ(jig.parentPosition()->preview->displayFlags &
                  (KoCvViewPreview::kFrame | KoCvViewPreview::kHighlight),
              KoCvViewPreview::kFrame);
    ASSERT_EQ(kotest::shownTransients().size(), 1u);
    EXPECT_EQ(kotest::shownTransients()[0].drawable, jig.parentPosition()->preview.get());
    EXPECT_EQ(kotest::transientMisuses(), 0);

    // The jig's entity is an invisible point that followed the pointer, and
    // it goes with the run.
    ASSERT_EQ(jig.entityAt.size(), 1u);
    EXPECT_EQ(jig.entity(), nullptr);
}

// Subclasses the jig to look at its entity after each base update, because the entity is gone once
// run() returns. A new layer is made current first, so that the entity's layer cannot match by
// being a default.
TEST_F(PlaceJigBaseTest, TheJigEntityIsAnInvisiblePointOnTheDrawingsLayer) {
    KoDbObjectId layer;
    add(new KoDbLayerTableRecord, layer);
    document->database()->setClayer(layer);
    struct Watch : KoCvViewPlaceJig {
        using KoCvViewPlaceJig::KoCvViewPlaceJig;
        bool update() override {
            const bool drawn = KoCvViewPlaceJig::update();
            const auto* point = dynamic_cast<const KoDbPoint*>(entity());
            EXPECT_NE(point, nullptr);
            // This function returns a bool, and gtest's ASSERT macros need a void one, so the null
            // case is left by hand.
            if (point == nullptr)
                return drawn;
            at.push_back(point->position());
            invisible = point->visibility() == KoDbEntity::kInvisible;
            onLayer = point->layerId();
            return drawn;
        }
        std::vector<KoGePoint3d> at;
        bool invisible = false;
        KoDbObjectId onLayer;
    } jig(&owner, KoCvViewPlaceJig::kBase);
    // The semicolon parts pointer positions within one drag: the pointer rests at (10, 20) and the
    // click is at (30, 40), which gives two updates.
    script({L"10,20;30,40"});
    ASSERT_EQ(jig.run(), 0);
    ASSERT_EQ(jig.at.size(), 2u);
    EXPECT_TRUE(jig.at[0].isEqualTo({10, 20, 0}));
    EXPECT_TRUE(jig.at[1].isEqualTo({30, 40, 0}));
    EXPECT_TRUE(jig.invisible);
    EXPECT_EQ(jig.onLayer, layer);
    EXPECT_EQ(jig.entity(), nullptr);
}

// On a visible layer the preview keeps the colour by layer. On one that is off or frozen it takes
// the layer's own colour, index 3, directly. The layer id and the transparency of 255 are the same
// either way.
TEST_F(PlaceJigBaseTest, APreviewOnAHiddenLayerTakesTheLayersColour) {
    struct Case {
        const char* name;
        bool off, frozen;
        KoCmEntityColor color;
    };
    const KoCmEntityColor byLayer;
    const KoCmEntityColor green = KoCmEntityColor::byIndex(3);
    const Case cases[] = {
        {"on", false, false, byLayer},
        {"off", true, false, green},
        {"frozen", false, true, green},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetPrompts();
        kotest::resetTransients();
        KoDbObjectId layer;
        KoDbLayerTableRecord* record = add(new KoDbLayerTableRecord, layer);
        record->setColor(green);
        record->setIsOff(c.off);
        record->setIsFrozen(c.frozen);
        document->database()->setClayer(layer);
        script({L"30,40"});
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBase);
        ASSERT_EQ(jig.run(), 0);
        const KoCvViewPreview& placed = *jig.parentPosition()->preview;
        EXPECT_EQ(placed.layerId(), layer);
        EXPECT_EQ(placed.entityColor(), c.color);
        EXPECT_EQ(placed.transparency(), 255);
    }
}

// A real view rep supplies the viewport, which is then given a known centre and size. The jig must
// take its parent from there without any prompt or run.
TEST_F(PlaceJigBaseTest, TheParentFromItsViewport) {
    const KoDbObjectId viewRep = testviews::make(document->database(), KoDbViewRep::kFile);
    ASSERT_FALSE(viewRep.isNull());
    KoDbObjectId viewportId;
    {
        // Opened in a block of its own, so that the view is closed again before the viewport is
        // opened for writing and the jig reads either.
        KoDbObjectPointer<KoDbViewRep> view(viewRep, KoDbOpenMode::kForRead);
        ASSERT_EQ(view.openStatus(), Vorn::eOk);
        viewportId = view->viewportId();
    }
    {
        KoDbObjectPointer<KoDbViewport> viewport(viewportId, KoDbOpenMode::kForWrite);
        ASSERT_EQ(viewport.openStatus(), Vorn::eOk);
        ASSERT_EQ(viewport->setCenterPoint({100, 80, 0}), Vorn::eOk);
        ASSERT_EQ(viewport->setWidth(40), Vorn::eOk);
        ASSERT_EQ(viewport->setHeight(30), Vorn::eOk);
    }

    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
    ASSERT_TRUE(jig.initFromViewport(viewportId));
    const KoCvViewPlaceJig::ViewPositionInfo& parent = *jig.parentPosition();
    EXPECT_TRUE(parent.point.isEqualTo({100, 80, 0}));
    // A parent taken from a viewport gets -1 for its zone, where a base view placed in a run has
    // 0.
    EXPECT_EQ(parent.zone, -1);
    // Half of 40 by 30 on each side of the centre: 100 - 20 = 80 and 80 - 15 = 65.
    EXPECT_TRUE(parent.extents.minPoint().isEqualTo({80, 65, 0}));
    EXPECT_TRUE(parent.extents.maxPoint().isEqualTo({120, 95, 0}));
    EXPECT_EQ(parent.preview->placement.translation(), KoGeVector3d(100, 80, 0));
    EXPECT_EQ(parent.preview->paperWidth, 40);
    EXPECT_EQ(parent.preview->paperHeight, 30);

    // A parent already set keeps its point and takes the viewport's extents.
    KoCvViewPlaceJig placed(&owner, KoCvViewPlaceJig::kProjected);
    placed.setParentPosition(
        std::make_unique<KoCvViewPlaceJig::ViewPositionInfo>(KoGePoint3d(1, 2, 0), 5));
    ASSERT_TRUE(placed.initFromViewport(viewportId));
    EXPECT_TRUE(placed.parentPosition()->point.isEqualTo({1, 2, 0}));
    EXPECT_TRUE(placed.parentPosition()->extents.maxPoint().isEqualTo({120, 95, 0}));

    // No view rep's viewport, or no viewport: refused, nothing made.
    KoDbObjectId plain;
    add(new KoDbViewport, plain);
    for (const KoDbObjectId& id : {plain, KoDbObjectId::kNull}) {
        KoCvViewPlaceJig refused(&owner, KoCvViewPlaceJig::kProjected);
        EXPECT_FALSE(refused.initFromViewport(id));
        EXPECT_EQ(refused.parentPosition(), nullptr);
    }
}

TEST_F(PlaceJigBaseTest, ATypedDistanceIsMeasuredAlongThePointerFromTheParent) {
    // Parent at (50, 50), 20 by 10. The host puts the typed point that far
    // from the last point towards the pointer; the jig keeps the distance
    // but takes the pointer's direction after the snap.
    struct Case {
        const char* name;
        std::wstring input;
        Placements placed;
    };
    // The pointer position comes first, then the distance. (90, 53) snaps to the horizontal, so 25
    // gives (75, 50) where the raw direction would end slightly higher. (60, 90) snaps to the
    // vertical and gives (50, 70). (80, 90) is off by (30, 40), of length 50, so the typed 50
    // lands exactly on the pointer.
    const Case cases[] = {
        {"right of the parent", L"90,53;25", {{1, {75, 50, 0}}}},
        {"above it", L"60,90;20", {{3, {50, 70, 0}}}},
        {"a diagonal zone", L"80,90;50", {{2, {80, 90, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        kotest::resetPrompts();
        script({c.input, L""});
        KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kProjected);
        auto parent =
            std::make_unique<KoCvViewPlaceJig::ViewPositionInfo>(KoGePoint3d(50, 50, 0), -1);
        parent->extents.set({40, 45, 0}, {60, 55, 0});
        jig.setParentPosition(std::move(parent));
        ASSERT_EQ(jig.run(), 0);
        const Placements placed = placements(jig);
        ASSERT_EQ(placed.size(), c.placed.size());
        EXPECT_EQ(placed[0].first, c.placed[0].first);
        EXPECT_NEAR(placed[0].second.x, c.placed[0].second.x, 1e-9);
        EXPECT_NEAR(placed[0].second.y, c.placed[0].second.y, 1e-9);
    }
}

// Hiding and showing must not change what is on screen in the end. While the options prompt is
// open that is two drawables, the placed view and its highlighted copy, so the counts are 0 after
// hiding and 2 after showing.
TEST_F(PlaceJigBaseTest, HiddenTransientsComeBack) {
    script({L"30,40", L"60,40", L""});
    std::vector<std::size_t> shown;
    KoCvViewPlaceJig* running = nullptr;
    owner.duringOptions = [&] {
        running->hideTransients();
        running->hideTransients(); // a second hide changes nothing
        shown.push_back(kotest::shownTransients().size());
        running->showTransients();
        shown.push_back(kotest::shownTransients().size());
    };
    KoCvViewPlaceJig jig(&owner, KoCvViewPlaceJig::kBaseProjected);
    running = &jig;
    ASSERT_EQ(jig.run(), 0);
    owner.duringOptions = nullptr;
    EXPECT_EQ(shown, (std::vector<std::size_t>{0, 2}));
    EXPECT_EQ(kotest::transientMisuses(), 0);
}

} // namespace
