// The host's selection sets: typed lines that pick, add, remove and take the
// previous selection; the keyword callback; the filters and what they are
// told; the pick-first set and the implied selection.

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdCommandLine.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoEdSelection.h"
#include "kocore/KoEdSelectionTesting.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbLayoutManager.h"
#include "kodb/KoDbObjectPointer.h"
#include "kout/VornStatus.h"
#include "support/PlatformFixture.h"

#include <memory>

namespace {

// The first string is what a filter's beginSSGet hears when a selection starts; the filter test
// compares against exactly this text.
const wchar_t* const kPrompts[2] = {L"Select", L"Remove"};

class Selection : public PlatformTest {
protected:
    // The base set-up runs first, then the document opens. Model is made current because a pick
    // from another space is refused, and the three entities that the tests pick stand in model
    // space.
    void SetUp() override {
        PlatformTest::SetUp();
        document = koDocManagerPtr()->openDocument(L"selection.dwg");
        ASSERT_EQ(kodbLayoutManager()->setCurrentLayout(L"Model"), Vorn::eOk);
        for (int i = 0; i < 3; ++i)
            entities.append(add(document->database()->modelSpaceId()));
    }

    // Appends a new entity to the block and returns its id. The entity is closed and not deleted,
    // because the block holds it once it is appended; the block itself closes when its pointer
    // leaves scope.
    static KoDbObjectId add(const KoDbObjectId& blockId) {
        KoDbObjectPointer<KoDbBlockTableRecord> block(blockId, KoDbOpenMode::kForWrite);
        KoDbObjectId id;
        auto* entity = new KoDbEntity;
        EXPECT_EQ(block->appendKoDbEntity(id, entity), Vorn::eOk);
        entity->close();
        return id;
    }
    static KoDbObjectIdArray ids(std::initializer_list<KoDbObjectId> list) {
        KoDbObjectIdArray out;
        for (const KoDbObjectId& id : list)
            out.append(id);
        return out;
    }
    // The objects of the set, and the set freed.
    static std::vector<std::pair<KoDbObjectId, int>> take(KoEdSelectionSet set) {
        // Each pair is an object and the method it was picked by, in the order of the set, so a
        // test can compare content, order and method at once.
        std::vector<std::pair<KoDbObjectId, int>> objects;
        int length = 0;
        EXPECT_EQ(koedSSLength(set, length), Vorn::eNormal);
        for (int i = 0; i < length; ++i) {
            KoDbObjectId id;
            // A start of -1 makes a call that leaves the method unwritten show up in the
            // comparison.
            int method = -1;
            EXPECT_EQ(koedSSName(set, i, id), Vorn::eNormal);
            EXPECT_EQ(koedSSSelectionMethod(set, i, method), Vorn::eNormal);
            objects.emplace_back(id, method);
        }
        // The handle is dead after this: a second koedSSFree answers eError. Tests that count open
        // sets rely on take having freed theirs.
        EXPECT_EQ(koedSSFree(set), Vorn::eNormal);
        return objects;
    }
    // The options hold ":K", which lets typed words reach the keyword callback. The test of a
    // selection without it calls koedSSGet directly.
    int select(KoEdSelectionSet& set, const wchar_t* keywords = L"") {
        return koedSSGet(L"_:$:C:L:P:K", kPrompts, keywords, nullptr, set);
    }

    KoApDocument* document = nullptr;
    KoDbObjectIdArray entities;
};

TEST_F(Selection, TypedLinesPickAddAndRemoveUntilEnter) {
    const KoDbObjectId a = entities[0], b = entities[1], c = entities[2];
    // Picks of another space or of no entity refuse their whole line.
    const KoDbObjectId paper = add(document->database()->paperSpaceId());
    // The set goes {a, b}, stays so through the two refused lines, becomes {b} after "R", holds a,
    // b and c after "A ALL", and ends as {a, c} after "Remove". "R" and "A" also switch what
    // follows, so "A" is needed before ALL can add. The paper space entity is not taken by ALL.
    kotest::answer(kotest::pickText(ids({a, b})));
    kotest::answer(kotest::pickText(ids({c, paper})));
    kotest::answer(L"#FFFFFF");
    kotest::answer(L"R " + kotest::pickText(ids({a})));
    kotest::answer(L"A ALL");
    kotest::answer(L"Remove " + kotest::pickText(ids({b})));
    kotest::answerEnter();
    KoEdSelectionSet set = 0;
    ASSERT_EQ(select(set), Vorn::eNormal);
    const auto objects = take(set);
    EXPECT_EQ(objects, (std::vector<std::pair<KoDbObjectId, int>>{
                           {a, KOED_SS_METHOD_NONSPECIFIC}, {c, KOED_SS_METHOD_NONSPECIFIC}}));
    // Seven answers make up a single prompt, because the selection keeps reading lines until
    // Enter.
    ASSERT_EQ(kotest::prompts().size(), 1u);
    EXPECT_EQ(kotest::prompts()[0].kind, kotest::PromptKind::selection);
    // The two refusals are the line with the paper space entity, which drops c along with it, and
    // the line that names no entity.
    EXPECT_EQ(kotest::prompts()[0].refused, 2);
    EXPECT_EQ(kotest::openSelectionSets(), 0);

    // The selection that ended normally is the previous one now.
    kotest::answer(L"P");
    // An empty line ends the selection just as answerEnter does. The previous set gives back a and
    // c, although take has already freed the handle it was returned under.
    kotest::answer(L"");
    ASSERT_EQ(select(set), Vorn::eNormal);
    EXPECT_EQ(take(set).size(), 2u);
}

TEST_F(Selection, EmptyEndsCancelsAndKeywordsAnswerError) {
    // A start other than 0 shows that a failed selection resets the handle itself.
    KoEdSelectionSet set = 7;
    kotest::answerEnter();
    EXPECT_EQ(select(set), Vorn::eError) << "ended empty";
    EXPECT_EQ(set, 0u);
    kotest::answer(L"ALL");
    // The three objects picked by ALL are dropped with the cancel, and no set stays open that a
    // caller would have to free.
    kotest::answerCancel();
    EXPECT_EQ(select(set), Vorn::eCancel);
    EXPECT_EQ(kotest::openSelectionSets(), 0);

    // A keyword ends the selection when the callback answers a short -1.
    static std::vector<std::wstring> heard;
    // The callback captures nothing, so it writes to a static vector. That vector outlives the
    // test body, and clearing it lets a repeated run in the same process start empty.
    heard.clear();
    koedSetSSKwordCallback([](const wchar_t* typed) -> KoRbValue* {
        heard.push_back(typed);
        // Null lets the selection go on reading, so "Other words" ends nothing; the short -1 for
        // "Entire" ends it with eError, even though ALL had picked objects before.
        return std::wstring(typed) == L"Entire" ? new KoRbValue(KoRbValue::ofShort(-1)) : nullptr;
    });
    kotest::answer(L"ALL");
    kotest::answer(L"Other words");
    kotest::answer(L"Entire");
    EXPECT_EQ(select(set, L"Entire LAYout"), Vorn::eError);
    // "Other words" is not in the keyword list and still reaches the callback, with its blank
    // kept.
    EXPECT_EQ(heard, (std::vector<std::wstring>{L"Other words", L"Entire"}));
    EXPECT_EQ(kotest::prompts().back().keywords, L"Entire LAYout");
    // Without ":K" no keyword reaches it.
    kotest::answer(L"Entire");
    kotest::answerEnter();
    // "Entire" adds nothing here, so the Enter after it ends an empty selection. The count of
    // words heard stays at 2.
    EXPECT_EQ(koedSSGet(L"_:$", kPrompts, nullptr, nullptr, set), Vorn::eError);
    EXPECT_EQ(heard.size(), 2u);
    // Takes the callback away again so that it hears nothing from later selections.
    koedSetSSKwordCallback(nullptr);
    EXPECT_EQ(koedSSGet(L"_:E:N:T", kPrompts, nullptr, nullptr, set), Vorn::eError);
}

// Removes the second candidate; records what it is told.
class RecordingFilter : public KoEdSSGetFilter {
public:
    void ssgetAddFilter(int flags, const KoDbObjectIdArray& selected,
                        KoDbObjectIdArray& candidates) override {
        // The counts are taken before the removal below, so the record shows what the host offered
        // and not what the filter left.
        added.push_back({flags, selected.length(), candidates.length()});
        // A single candidate has no index 1, so it passes unchanged.
        if (candidates.length() > 1)
            candidates.removeAt(1);
    }
    // The removed objects still count as selected when this is called: two selected and one
    // removed leave a set of one.
    void ssgetRemoveFilter(int flags, const KoDbObjectIdArray& selected,
                           const KoDbObjectIdArray& removed) override {
        removes.push_back({flags, selected.length(), removed.length()});
    }
    void beginSSGet(const wchar_t* prompt) override {
        begun.push_back(prompt);
        // What it queues is read by the prompt that starts.
        koDocManagerPtr()->sendStringToExecute(koDocManagerPtr()->curDocument(), L"_ALL\n", true,
                                               false, false);
    }
    // For a removal, the candidates field holds the number of removed objects. The defaulted
    // comparison is what lets EXPECT_EQ compare whole vectors of these.
    struct Told {
        int flags;
        int selected;
        int candidates;
        bool operator==(const Told&) const = default;
    };
    std::vector<Told> added;
    std::vector<Told> removes;
    std::vector<std::wstring> begun;
};

TEST_F(Selection, FiltersSeeEachAdditionAndRemovalOfTheirDocument) {
    auto filter = std::make_unique<RecordingFilter>();
    ASSERT_TRUE(addSSgetFilterInputContextReactor(document, filter.get(), 15));
    // The same filter cannot be registered twice for one document.
    EXPECT_FALSE(addSSgetFilterInputContextReactor(document, filter.get(), 15));
    // The "_ALL" that beginSSGet queues is read before this line. It offers three entities, the
    // filter drops entities[1], and "R" then takes entities[0], which leaves entities[2].
    kotest::answer(L"R " + kotest::pickText(ids({entities[0]})));
    kotest::answerEnter();
    KoEdSelectionSet set = 0;
    ASSERT_EQ(select(set), Vorn::eNormal);
    EXPECT_EQ(take(set).size(), 1u) << "the filter left one of the three";
    EXPECT_EQ(filter->begun, std::vector<std::wstring>{L"Select"});
    EXPECT_EQ(filter->added, (std::vector<RecordingFilter::Told>{{KOED_SSGET_USER, 0, 3}}));
    EXPECT_EQ(filter->removes, (std::vector<RecordingFilter::Told>{{KOED_SSGET_USER, 2, 1}}));
    EXPECT_TRUE(kotest::prompts()[0].fromCommandLine);

    // The implied selection takes the pick-first set as it is, past no filter.
    kotest::setPickFirst(ids({entities[0], entities[2]}));
    ASSERT_EQ(koedSSGet(L"_I", nullptr, nullptr, nullptr, set), Vorn::eNormal);
    EXPECT_EQ(take(set).size(), 2u);
    EXPECT_EQ(filter->added.size(), 1u);
    // The filter has to go before the next selection, or its beginSSGet would queue another "_ALL"
    // ahead of "Previous".
    filter.reset();
    EXPECT_EQ(kotest::ssgetFilterCount(document), 0) << "a filter unregisters as it goes";
    // ... and the implied selection is the previous one.
    kotest::answer(L"Previous");
    kotest::answerEnter();
    ASSERT_EQ(select(set), Vorn::eNormal);
    EXPECT_EQ(take(set).size(), 2u);
}

TEST_F(Selection, SetsMadeByCodeAndThePickFirstSet) {
    KoEdSelectionSet set = 0;
    // With no pick-first set, both ways of asking for it answer an error and not an empty set.
    EXPECT_EQ(koedSSGetFirst(set), Vorn::eError);
    EXPECT_EQ(koedSSGet(L"_I", nullptr, nullptr, nullptr, set), Vorn::eError);
    // A source set of 0 makes a new set; a live handle adds to that set and comes back unchanged.
    ASSERT_EQ(koedSSAdd(entities[1], 0, set), Vorn::eNormal);
    KoEdSelectionSet same = 0;
    ASSERT_EQ(koedSSAdd(entities[2], set, same), Vorn::eNormal);
    EXPECT_EQ(same, set);
    // Adding an object the set already holds succeeds but does not grow it: the set still counts 2
    // below.
    EXPECT_EQ(koedSSAdd(entities[2], set, same), Vorn::eNormal) << "once";
    EXPECT_EQ(koedSSAdd(KoDbObjectId::kNull, set, same), Vorn::eError);
    EXPECT_EQ(koedSSSetFirst(set), Vorn::eNormal);
    EXPECT_EQ(kotest::pickFirst().length(), 2);
    KoEdSelectionSet first = 0;
    ASSERT_EQ(koedSSGetFirst(first), Vorn::eNormal);
    // The pick-first objects come back under a new handle, so both sets have to be freed on their
    // own.
    EXPECT_NE(first, set);
    EXPECT_EQ(take(first).size(), 2u);
    EXPECT_EQ(take(set).size(), 2u);
    EXPECT_EQ(koedSSFree(set), Vorn::eError) << "already freed";
    // A freed handle is an error, while 0 is accepted and empties the pick-first set.
    EXPECT_EQ(koedSSSetFirst(set), Vorn::eError);
    EXPECT_EQ(koedSSSetFirst(0), Vorn::eNormal);
    EXPECT_TRUE(kotest::pickFirst().isEmpty());
    int length = 0;
    KoDbObjectId id;
    EXPECT_EQ(koedSSLength(set, length), Vorn::eError);
    EXPECT_EQ(koedSSName(set, 0, id), Vorn::eError);
}

} // namespace
