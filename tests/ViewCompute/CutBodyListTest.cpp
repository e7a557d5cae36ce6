// The cut-body list of a view as the in-process computation writes it: the
// view rep's excluded bodies and its body manager's cut bodies, with the
// source id the library gives, byte for byte as jsoncpp's FastWriter makes it.

#include "ViewCompute/CutBodyTextsFixture.h"

namespace {

using CutBodyListTest = CutBodyTextsTest;

struct ListCase {
    const char* name;
    KoDbOccurrencePathSet excluded;
    std::vector<KoDbViewRepCutBody> cut;
    VZR::WStr sourceId; // given by the library when not empty
    const char* expected;
};

TEST_F(CutBodyListTest, WrittenAsTheFastWriterWritesIt) {
    const std::uint64_t above63 = (1ull << 63) + 5;
    const ListCase cases[] = {
        {"the example: excluded wins over cut, a path cut twice counts once",
         {{1, 2}},
         {{11, {1, 2}}, {12, {1, 3}}, {13, {1, 3}}},
         u"",
         "{\"paths\":[[1,2],[1,3]],\"sourceId\":\"\",\"states\":[false,true]}\n"},
        {"no cut and no excluded bodies",
         {},
         {},
         u"",
         "{\"paths\":null,\"sourceId\":\"\",\"states\":null}\n"},
        {"elements above 2^63 stay unsigned",
         {{above63, 18446744073709551615ull}},
         {},
         u"",
         "{\"paths\":[[9223372036854775813,18446744073709551615]],\"sourceId\":\"\","
         "\"states\":[false]}\n"},
        {"an empty path is null",
         {},
         {{5, {}}},
         u"",
         "{\"paths\":[null],\"sourceId\":\"\",\"states\":[true]}\n"},
        {"paths in numeric order, a prefix first",
         {{10}},
         {{1, {9, 1}}, {2, {10, 0}}, {3, {9}}},
         u"",
         "{\"paths\":[[9],[9,1],[10],[10,0]],\"sourceId\":\"\","
         "\"states\":[true,true,false,true]}\n"},
        {"the library's source id, escaped as jsoncpp escapes",
         {},
         {{1, {4}}},
         u"\u00dc-\"7\"",
         "{\"paths\":[[4]],\"sourceId\":\"\\u00dc-\\\"7\\\"\",\"states\":[true]}\n"},
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        const KoDbObjectId view = viewWith(c.excluded, c.cut);
        if (!c.sourceId.empty()) {
            kotest::addVizorraView(*library, view.handle().value(), 0, kobk::ViewData());
            kotest::setVizorraSourceId(*library, view.handle().value(), c.sourceId);
        }
        KoString text(L"unchanged");
        ASSERT_TRUE(computation->getCutBodyList(view, text));
        EXPECT_EQ(text.toUtf8(), c.expected);
    }
}

// The library is asked for the view's source id only; what it holds as the
// view's excluded set is not what the text shows.
TEST_F(CutBodyListTest, TheViewRepsSetsWinOverTheLibrarys) {
    const KoDbObjectId view = viewWith({{3}}, {});
    const std::uint64_t key = view.handle().value();
    kotest::addVizorraView(*library, key, 0, kobk::ViewData());
    library->setExcludedCutBodies(key, {{8}, {9}});
    KoString text;
    ASSERT_TRUE(computation->getCutBodyList(view, text));
    EXPECT_EQ(text.toUtf8(), "{\"paths\":[[3]],\"sourceId\":\"\",\"states\":[false]}\n");
    EXPECT_EQ(callsOf("getExcludedCutBodies"), std::vector<std::string>{std::to_string(key)});
}

// A view not created yet has key 0: its bodies are the library's.
TEST_F(CutBodyListTest, KeyZeroIsAnsweredByTheLibrary) {
    KoString text(L"unchanged");
    EXPECT_FALSE(computation->getCutBodyList(KoDbObjectId::kNull, text));
    EXPECT_EQ(text, KoString(L"unchanged"));

    kotest::setVizorraCutBodies(*library, 0, {{{1, 2}, true}, {{1, 5}, false}});
    kotest::setVizorraSourceId(*library, 0, u"design-7");
    ASSERT_TRUE(computation->getCutBodyList(KoDbObjectId::kNull, text));
    EXPECT_EQ(text.toUtf8(),
              "{\"paths\":[[1,2],[1,5]],\"sourceId\":\"design-7\",\"states\":[true,false]}\n");
    EXPECT_EQ(callsOf("getCutBodyList"), (std::vector<std::string>{"0", "0"}));
}

TEST_F(CutBodyListTest, AViewThatCannotBeOpenedAnswersFalseAndLeavesTheText) {
    const KoDbObjectId erased = viewWith({{1}}, {});
    {
        KoDbObjectPointer<KoDbViewRep> viewRep(erased, KoDbOpenMode::kForWrite);
        ASSERT_EQ(viewRep->erase(), Vorn::eOk);
    }
    const KoDbObjectId notAView = testviews::layoutNamed(&db);
    for (const KoDbObjectId& id : {erased, notAView}) {
        KoString text(L"unchanged");
        EXPECT_FALSE(computation->getCutBodyList(id, text));
        EXPECT_EQ(text, KoString(L"unchanged"));
    }
    EXPECT_TRUE(callsOf("getExcludedCutBodies").empty());
}

} // namespace
