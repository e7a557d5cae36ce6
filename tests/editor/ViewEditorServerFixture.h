#pragma once
// View editors against the stand-in model server: the drawing and its sheet
// of the view-rep server fixture, the editor's messages as numbered texts,
// and source queries of model files the test writes.

#include "ViewEditorFixture.h"
#include "requests/ViewRepServerFixture.h"

#include <fstream>
#include <iterator>

class ViewEditorServerTest : public ViewRepServerTest, protected EditorParts {
protected:
    void SetUp() override {
        ViewRepServerTest::SetUp();
        startEditor(database());
        info.setSourceType(KoDbViewRep::kFile);
    }
    void TearDown() override {
        stopEditor();
        ViewRepServerTest::TearDown();
    }

    // A model file of the test's own: the statements given after its header,
    // then the body of the example block.
    KoString modelFile(const std::string& name, const std::string& statements) const {
        std::ifstream example(std::filesystem::path(__FILE__).parent_path() /
                              "../../examples/models/block.kmodel");
        const std::string text((std::istreambuf_iterator<char>(example)), {});
        const std::filesystem::path path = mInstall / name;
        std::ofstream(path) << "komodel 1\n" << statements << text.substr(text.find("body 1"));
        return KoString(win::fromUtf8(path.string()));
    }

    // The editor's source query, made from a full query of the model file.
    void querySource(const KoString& model) {
        auto query = std::make_unique<KoCvViewSourceDocInfoQuery>();
        ASSERT_EQ(query->query(model, true), KoCv::eOk);
        editor->setSourceDocInfoQuery(std::move(query));
    }
};
