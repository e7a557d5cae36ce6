#pragma once
// A view editor of a test command on the current document of the stand-in
// host, with the module's resource library attached as a numbered table (a
// message reads "[id]"), so tests assert message numbers. The editor records
// every notification; its view description belongs to the test.

#include "editor/KoCvViewEditorImpl.h"
#include "kocore/KoApDocManager.h"
#include "kodb/KoDbDatabase.h"
#include "kout/testing.h"
#include "requests/KoCvAnnotationMonitorToggle.h"
#include "shell/KoVelmirZmxApp.h"
#include "support/PlatformFixture.h"
#include "velmirobj/KoDbViewRepInfo.h"
#include "win/testing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

class TestEditor : public KoCvViewEditorImpl {
public:
    Mode mode() override { return editing ? kEditing : kCreating; }
    void close() override {}
    void discard() override {}
    void move() override {}
    void select() override {}
    void selectDepth() override {}
    void returnToLayout() override {}
    bool mouseHandler(MSG*) override { return false; }
    void viewChanged() override {}
    bool isGettingInput() const override { return gettingInput; }

    using KoCvViewEditorImpl::setModelSpaceSelection;
    using KoCvViewEditorImpl::setSourceDocInfoQuery;
    using KoCvViewEditorImpl::updateScaleRatio;

    std::vector<Bits> notified;
    // Called with each notification, after it is recorded.
    std::function<void(Bits)> onNotify;
    bool editing = false;
    bool gettingInput = false;

protected:
    void notifyPropertyChanged(Bits bits) override {
        notified.push_back(bits);
        if (onNotify)
            onNotify(bits);
    }
};

// The module's resource library for the editor's messages, attached to the
// module as the host would load it.
class EditorResources {
public:
    EditorResources() {
        mFolder = std::filesystem::path(::testing::TempDir()) /
                  ("korv-editor-" + std::to_string(::getpid()));
        std::filesystem::create_directories(mFolder);
        std::ofstream file(mFolder / "KoVelmirRes.dll", std::ios::binary | std::ios::trunc);
        for (unsigned id : {107u, 108u, 109u, 110u, 111u, 112u, 113u, 114u, 115u, 116u, 186u,
                            205u, 206u, 207u, 211u, 212u, 218u, 219u, 220u, 221u, 222u, 331u,
                            332u, 333u, 334u, 372u, 513u, 646u, 647u, 648u, 649u, 650u, 651u})
            file << "string " << id << " text\n";
        // Messages that a file name fills.
        for (unsigned id : {189u, 190u, 502u})
            file << "string " << id << " text %s\n";
        file << "string 40031 text\n";
        file.close();
        kotest::useNumberedResourceTable(true);
        kotest::addInProcessLibrary((mFolder / "KoVelmir.zmx").wstring(), {});
        mAttached = KoVelmirZmxApp::instance().onProcessAttach(GetModuleHandleW(L"KoVelmir.zmx"));
    }
    ~EditorResources() {
        KoVelmirZmxApp::instance().onProcessDetach();
        std::filesystem::remove_all(mFolder);
    }
    EditorResources(const EditorResources&) = delete;
    EditorResources& operator=(const EditorResources&) = delete;

    bool attached() const { return mAttached == TRUE; }

private:
    std::filesystem::path mFolder;
    BOOL mAttached = FALSE;
};

// "[id]": the numbered table's text of a message.
inline KoString msg(unsigned id) {
    return KoString(L"[" + std::to_wstring(id) + L"]");
}

inline std::vector<std::wstring> texts(const KoArray<KoString>& names) {
    std::vector<std::wstring> out;
    for (int i = 0; i < names.length(); ++i)
        out.push_back(names[i].str());
    return out;
}

template <class T>
std::vector<T> values(const KoArray<T>& list) {
    std::vector<T> out;
    for (int i = 0; i < list.length(); ++i)
        out.push_back(list[i]);
    return out;
}

// The parts every editor test has: the resources, a description of the
// drawing's and an editor on it, the annotation monitor clear at both ends.
class EditorParts {
protected:
    void startEditor(KoDbDatabase* database) {
        KoCvAnnotationMonitorToggle::reset();
        mResources = std::make_unique<EditorResources>();
        ASSERT_TRUE(mResources->attached());
        info.setDatabase(database);
        editor = std::make_unique<TestEditor>();
        editor->setActiveViewRepInfo(&info);
    }
    void stopEditor() {
        editor.reset();
        mResources.reset();
        KoCvAnnotationMonitorToggle::reset();
    }

    KoDbViewRepInfo info;
    std::unique_ptr<TestEditor> editor;

private:
    std::unique_ptr<EditorResources> mResources;
};

// Editors on a document of their own, without a model server.
class ViewEditorTest : public PlatformTest, protected EditorParts {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        mDocument = koDocManagerPtr()->openDocument(L"editor.dwg");
        startEditor(mDocument->database());
    }
    void TearDown() override {
        stopEditor();
        PlatformTest::TearDown();
    }

    // The description as a view of that type with a parent view rep id
    // (the id of any object: no parent is read in these tests).
    void makeKind(KoDbViewRep::ViewType type) {
        info.setViewType(type);
        if (type != KoDbViewRep::kBaseView)
            info.setParentViewRepId(mDocument->database()->namedObjectsDictionaryId());
    }

    KoApDocument* mDocument = nullptr;
};
