#pragma once
// The state behind the prompts, the command line, the message filters and
// the document graphics, in one place so that one reset reaches all of it.

#include "kocore/KoApDocGraphics.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoEdSelection.h"
#include "kocore/KoEdView.h"
#include "kocore/KoEdWinMsgFilter.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kocore {

struct PromptHostState {
    // What koedInitGet installed for the next prompt.
    int initFlags = 0;
    std::wstring keywords;
    bool initFailed = false;
    int initGetCalls = 0;
    std::vector<int> failingInitGets; // call numbers counted by initGetCalls

    std::vector<kotest::PromptRecord> prompts;
    std::function<void(const kotest::PromptRecord&)> hook;
    std::wstring lastInput;

    std::vector<kotest::MenuStringRecord> menuStrings;
    std::vector<KoEdWinMsgFilterFunction> filters;
    bool keywordMenuFocus = false;
    int dataItemUpdates = 0;
    kotest::GraphicsCalls graphics;
    std::map<KoApDocument*, std::unique_ptr<KoApDocGraphics>> documentGraphics;
    bool documentWindowMissing = false;

    // Selection sets by name, with each object's selection method.
    struct SelectedObject {
        KoDbObjectId id;
        int method = 0;
    };
    std::map<KoEdSelectionSet, std::vector<SelectedObject>> selectionSets;
    KoEdSelectionSet lastSelectionSet = 0;
    std::vector<SelectedObject> pickFirst;
    std::vector<SelectedObject> previousSelection;
    std::vector<std::pair<KoApDocument*, KoEdSSGetFilter*>> ssgetFilters;
    KoEdSSKwordCallback ssKwordCallback = nullptr;

    int commandVersion = 0;
    bool dialogRequested = false;

    std::vector<kotest::SetViewRecord> setViews;
    std::map<int, KoEdGraphicsView> graphicsViews;
    int promptReposts = 0;
};

PromptHostState& promptHostState();

// One typed input: the current document's command line first, then the
// script (an empty script answers cancel).
struct PromptInput {
    int status = 5100;
    std::wstring text;
    bool fromCommandLine = false;
};
PromptInput nextPromptInput();

} // namespace kocore
