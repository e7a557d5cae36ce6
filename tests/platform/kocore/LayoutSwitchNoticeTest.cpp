// The host tells its editor reactors before the working drawing's current
// layout changes, and its layout reactors after.

#include "RecordingReactors.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEditor.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbLayoutManager.h"
#include "support/PlatformFixture.h"

namespace {

// Appends the old and new layout names as one "old>new" line, so a single event shows both ends of
// the change.
class NoticeReactor : public KoEditorReactor {
public:
    explicit NoticeReactor(EventLog& log) : mLog(log) {}
    void layoutToBeSwitched(const wchar_t* oldName, const wchar_t* newName) override {
        mLog.add("toBeSwitched " + win::toUtf8(oldName) + ">" + win::toUtf8(newName));
    }

private:
    EventLog& mLog;
};

class SwitchedReactor : public KoDbLayoutManagerReactor {
public:
    explicit SwitchedReactor(EventLog& log) : mLog(log) {}
    // The object id is ignored; only the name of the layout that is now current reaches the log.
    void layoutSwitched(const wchar_t* name, const KoDbObjectId&) override {
        mLog.add("switched " + win::toUtf8(name));
    }

private:
    EventLog& mLog;
};

class LayoutSwitchNotice : public PlatformTest {};

TEST_F(LayoutSwitchNotice, EditorReactorsHearBeforeTheSwitchOfTheWorkingDrawingOnly) {
    EventLog log;
    NoticeReactor notice(log);
    SwitchedReactor switched(log);
    koedEditor()->addReactor(&notice);
    KoDbLayoutManager* layouts = kodbLayoutManager();
    layouts->addReactor(&switched);
    KoApDocument* document = koDocManagerPtr()->openDocument(L"switch.dwg");

    // The drawing opens on Layout1, so this call is a real change and gives the "toBeSwitched
    // Layout1>Model" and "switched Model" pair.
    ASSERT_EQ(layouts->setCurrentLayout(L"Model", document->database()), Vorn::eOk);
    ASSERT_EQ(layouts->setCurrentLayout(L"Model", document->database()), Vorn::eOk); // no change
    // This database belongs to no opened document, so its switch reaches the layout reactors only.
    KoDbDatabase other;
    ASSERT_EQ(layouts->setCurrentLayout(L"Model", &other), Vorn::eOk);

    // The whole sequence is compared, so a notice out of order fails as surely as a missing one:
    // two events from the first call, none from the repeat, one from the other database.
    EXPECT_EQ(log.events(), (std::vector<std::string>{"toBeSwitched Layout1>Model",
                                                      "switched Model", "switched Model"}));
    koedEditor()->removeReactor(&notice);
}

} // namespace
