/*
 * Stands in for the command behind a place jig. The option commands end in one private helper,
 * which logs the option's name and hands back the answer the test chose; queries read public
 * fields, and calls such as flushGraphics are counted. A test sets the fields before or during a
 * run and reads the log and counters afterwards. Nothing here resets them, so a test with several
 * runs clears them itself.
 */
#pragma once
// A place jig's owner for editor tests: it answers from its fields and
// records what the jig asked, so a test can script the command's side.

#include "editor/IKoCvViewPlaceJigOwner.h"
#include "kodb/KoDbExtents.h"
#include "velmirobj/KoDbViewRepCamera.h"

#include <string>
#include <vector>

class FakePlaceJigOwner : public IKoCvViewPlaceJigOwner {
public:
    FakePlaceJigOwner(KoCvViewEditorImpl* editor, KoDbViewRepInfo* info)
        : editor(editor), info(info) {}

    KoCvViewEditorImpl* viewEditor() override { return editor; }
    KoDbViewRepInfo* viewRepInfo() override { return info; }
    const KoDbViewRepInfo* baseViewInfo() override { return baseInfo; }
    KoDbViewRepInfo* parentViewRepInfo() override { return parentInfo; }
    int previewDisplayType() override { return displayType; }
    void flushGraphics() override { ++flushes; }

    std::uint32_t stateFlags() override { return state; }
    void setStateFlags(std::uint32_t mask, bool on) override {
        // Bits outside the mask keep their value: with state 34, clearing mask 2 leaves 32.
        state = on ? state | mask : state & ~mask;
    }
    MessageFilter ribbonFocusHandler() override { return filter; }
    void restoreViewEditorSysVar() override { ++restores; }

    Vorn::PromptStatus onSelectionCmd(bool) override { return option("selection"); }
    Vorn::PromptStatus onRepresentationCmd() override { return option("representation"); }
    Vorn::PromptStatus onOrientationCmd() override { return option("orientation"); }
    Vorn::PromptStatus onHiddenLinesCmd() override { return option("hiddenLines"); }
    Vorn::PromptStatus onScaleCmd() override { return option("scale"); }
    Vorn::PromptStatus onVisibilityCmd() override { return option("visibility"); }
    Vorn::PromptStatus onViewOptionsCmd(bool, bool) override { return option("viewOptions"); }
    Vorn::PromptStatus onAcceptCmd(bool& keepPrompting) override {
        // Tells the caller to stop prompting whatever optionAnswer holds.
        keepPrompting = false;
        return option("accept");
    }

    bool initSolidExtents(bool, const KoDbObjectIdArray& bodyIds) override {
        // Keeps the list for the test to compare and reports success even when it is empty. The
        // extents are not worked out from it; a test sets them itself.
        solidBodies = bodyIds;
        return true;
    }
    bool initMerrowSolidExtents() override { return true; }
    void cutBodyPrepared(KoDbObjectId&) override { ++cutBodiesPrepared; }
    void syncMerrowCamera() override {}
    const KoDbExtents& solidExtents() override { return extents; }
    const KoDbViewRepCamera& msCurrentCamera() override { return camera; }

    // Borrowed pointers, public so that a fixture can fill in the editor after the owner is built.
    KoCvViewEditorImpl* editor;
    KoDbViewRepInfo* info;
    const KoDbViewRepInfo* baseInfo = nullptr;
    KoDbViewRepInfo* parentInfo = nullptr;
    int displayType = 0;
    std::uint32_t state = 0;
    MessageFilter filter = nullptr;
    KoDbExtents extents;
    KoDbViewRepCamera camera{{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    // What each option answers, and the options asked, in order.
    Vorn::PromptStatus optionAnswer = Vorn::eNormal;
    std::vector<std::string> optionsAsked;
    int flushes = 0, restores = 0, cutBodiesPrepared = 0;
    // The bodies the last initSolidExtents was given.
    KoDbObjectIdArray solidBodies;

private:
    // The name is logged before the answer is returned, so an option that cancels still shows up
    // in the log.
    Vorn::PromptStatus option(const char* name) {
        optionsAsked.emplace_back(name);
        return optionAnswer;
    }
};
