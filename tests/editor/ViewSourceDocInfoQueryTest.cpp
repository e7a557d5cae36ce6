// The source-document query against the stand-in model server, reached
// through the current application manager's drawing manager.

#include "editor/KoCvViewSourceDocInfoQuery.h"
#include "server/ServerDrawingFixture.h"

#include <fstream>
#include <iterator>

namespace {

// Copies the names into a standard vector, which can be compared with a literal list and is
// printed in full when a check fails.
std::vector<std::wstring> texts(const KoArray<KoString>& names) {
    std::vector<std::wstring> out;
    for (int i = 0; i < names.length(); ++i)
        out.push_back(names[i].str());
    return out;
}

using Names = std::vector<std::wstring>;

class ViewSourceDocInfoQueryTest : public ServerDrawingTest {
protected:
    void SetUp() override {
        ServerDrawingTest::SetUp();
        // The example assembly with members and presentation views of its own.
        std::ifstream source(std::filesystem::path(__FILE__).parent_path() /
                             "../../examples/models/assembly.kmodel");
        std::string text((std::istreambuf_iterator<char>(source)), {});
        // The 13 characters of the phrase are put back with the new lines after them. If the
        // example no longer held the phrase, find would give npos and replace would throw, so the
        // tests could not run on an unextended model.
        text.replace(text.find("kind assembly"), 13,
                     "kind assembly\nmember \"Short\" active\nmember \"Long\"\n"
                     "presentation-view \"Explode1\" active\npresentation-view \"Explode2\"");
        // The stream is a temporary that closes at the end of the statement, so the model is
        // complete on disk before a query opens it. The example itself is not altered.
        std::ofstream(mInstall / "factory.kmodel") << text;
        mModel = KoString(win::fromUtf8((mInstall / "factory.kmodel").string()));
    }

    // Shared by the full and the reduced query, because both have to fill these three lists and
    // their active names.
    void expectRepresentations(KoCvViewSourceDocInfoQuery& q) {
        EXPECT_EQ(texts(q.designViews()), (Names{L"Default", L"Exploded"}));
        EXPECT_EQ(q.activeDesignView().str(), L"Default");
        EXPECT_EQ(texts(q.posVars()), (Names{L"Master", L"Lifted"}));
        EXPECT_EQ(q.activePosVar().str(), L"Master");
        EXPECT_EQ(texts(q.LODs()), (Names{L"Master", L"Simplified"}));
        EXPECT_EQ(q.activeLOD().str(), L"Master");
    }

    // The loops take addresses, which works because these accessors return references to the
    // query's own members.
    static void expectEmpty(KoCvViewSourceDocInfoQuery& q) {
        EXPECT_EQ(q.briseknSourceFlags(), 0u);
        for (KoString* name : {&q.activePresentationView(), &q.activeDesignView(),
                               &q.activePosVar(), &q.activeLOD(), &q.defaultMember()})
            EXPECT_TRUE(name->isEmpty());
        EXPECT_TRUE(q.designViews().isEmpty());
        for (KoArray<KoString>* names :
             {&q.presentationViews(), &q.posVars(), &q.LODs(), &q.members()})
            EXPECT_TRUE(names->isEmpty());
    }

    KoString mModel;
};

TEST_F(ViewSourceDocInfoQueryTest, FullQueryFillsFlagsNamesAndActiveNames) {
    KoCvViewSourceDocInfoQuery q;
    ASSERT_EQ(q.query(mModel, true), KoCv::eOk);

    // The flags are compared as a whole, so an additional flag would fail here even if the single
    // questions below were right.
    EXPECT_EQ(q.briseknSourceFlags(),
              kobk::ViewSourceDocInfo::kAssembly | kobk::ViewSourceDocInfo::kMultiBody);
    EXPECT_TRUE(q.isAssembly());
    EXPECT_TRUE(q.isMultiBody());
    EXPECT_FALSE(q.isPart());
    EXPECT_FALSE(q.hasFlatPattern());
    EXPECT_EQ(texts(q.members()), (Names{L"Short", L"Long"}));
    EXPECT_EQ(q.defaultMember().str(), L"Short");
    EXPECT_EQ(texts(q.presentationViews()), (Names{L"Explode1", L"Explode2"}));
    EXPECT_EQ(q.activePresentationView().str(), L"Explode1");
    expectRepresentations(q);
}

TEST_F(ViewSourceDocInfoQueryTest, RepresentationsOnlyLeaveFlagsAndMembersEmpty) {
    KoCvViewSourceDocInfoQuery q;
    // The full query comes first on the same object. Flags and members are then filled, and
    // finding them empty later shows that the second query clears them instead of leaving old
    // values.
    ASSERT_EQ(q.query(mModel, true), KoCv::eOk);
    ASSERT_EQ(q.query(mModel, false), KoCv::eOk);

    EXPECT_EQ(q.briseknSourceFlags(), 0u) << "even though the model is an assembly";
    EXPECT_TRUE(q.members().isEmpty());
    EXPECT_TRUE(q.defaultMember().isEmpty());
    EXPECT_TRUE(q.presentationViews().isEmpty());
    expectRepresentations(q);
}

TEST_F(ViewSourceDocInfoQueryTest, FailureIsAnsweredAndLeavesTheQueryEmpty) {
    const KoString missing(win::fromUtf8((mInstall / "missing.kmodel").string()));
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "representations");
        KoCvViewSourceDocInfoQuery q;
        // Filled beforehand, so that the emptiness after the failure is the work of the failing
        // query.
        ASSERT_EQ(q.query(mModel, true), KoCv::eOk);
        KoCv::errorStack().clear();

        kobk::ViewSourceDocInfo info;
        kobk::KoDbModelRepInfos reps;
        // The expected status is obtained by making the same kind of request directly, so the test
        // does not depend on a particular error code.
        const KoCv::ErrorStatus direct = full ? drawings().getViewSourceDocInfo(missing, info)
                                              : drawings().getModelRepInfos(missing, reps);
        ASSERT_NE(direct, KoCv::eOk);
        // The direct call may have left a record of its own. Clearing it means that the one found
        // below comes from the query.
        KoCv::errorStack().clear();

        EXPECT_EQ(q.query(missing, full), direct) << "the drawing manager's status as it is";
        EXPECT_FALSE(KoCv::errorStack().records().empty()) << "the drawing manager's record";
        expectEmpty(q);

        // Filled once more, since an empty name must clear the results as well. It has a fixed
        // status of its own, the same for both kinds of query.
        ASSERT_EQ(q.query(mModel, true), KoCv::eOk);
        EXPECT_EQ(q.query(KoString(), full), KoCv::eDocumentUnavailable);
        expectEmpty(q);
    }
}

} // namespace
