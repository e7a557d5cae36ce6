#pragma once
// The state behind the prompts, the command line, the message filters and
// the document graphics, in one place so that one reset reaches all of it.

#include "kocore/KoApDocGraphics.h"
#include "kocore/KoEdJigTesting.h"
#include "kocore/KoEdPromptTesting.h"
#include "kocore/KoEdSelection.h"
#include "kocore/KoEdView.h"
#include "kocore/KoEdWinMsgFilter.h"
#include "koge/KoGePoint3d.h"

#include <functional>
#include <map>
#include <optional>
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

    std::vector<kotest::JigRecord> jigs;
    std::map<std::uint32_t, class IKoEdDraggerKeyHandler*> draggerKeys;
    std::vector<kotest::CursorBadgeRecord> cursorBadges;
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
// One input of a jig's drag, taken and logged as a prompt of kind jig with
// the jig's prompt and keyword list: the command line first, then the
// script. 'interpret' turns the input (status, text) into the status to
// answer and the text to log; it answers false to refuse the input, which
// is then logged as refused and the next one taken.
int takeJigInput(const std::wstring& prompt, const std::wstring& keywords,
                 const std::function<bool(int status, const std::wstring& text, int& answer,
                                          std::wstring& logged)>& interpret);
// The number (from 1) of the keyword of the list the text names exactly
// (its global word or its local one); 0 for none.
int keywordNumber(const std::wstring& text, const std::wstring& keywords);
// "x,y" or "x,y,z" as the point prompts read it.
std::optional<KoGePoint3d> parseJigPoint(const std::wstring& text);

} // namespace kocore
