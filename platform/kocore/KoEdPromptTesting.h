#pragma once
// Test control of the prompts, the command line, the message filters, the
// ribbon's data items and the document graphics. The answers themselves are
// queued with kotest::pushAnswer (kocore/testing.h).

#include "kocore/testing.h"
#include "win/WinMessage.h"

#include <functional>
#include <string>
#include <vector>

namespace kotest {

enum class PromptKind { keyword, string, point, real, jig, selection };

struct PromptRecord {
    int number = 0; // from 1 since the reset
    PromptKind kind = PromptKind::keyword;
    std::wstring prompt;
    unsigned resourceId = 0; // the resource string the prompt shows; 0: none
    std::wstring keywords;   // as installed
    int initFlags = 0;
    int status = 0;      // what the prompt answered
    std::wstring answer; // what it handed back: keyword, text, number or point
    bool fromCommandLine = false;
    int refused = 0; // inputs it refused and asked again for
};

// Every prompt that answered, in the order they answered.
const std::vector<PromptRecord>& prompts();
// Runs when a prompt starts waiting, before it takes its input, as the
// ribbon or a window message acts while the host waits.
void setPromptHook(std::function<void(const PromptRecord&)> hook);
// The call-th koedInitGet from now (from 1) fails.
void failInitGet(int call);

// Answer helpers: typed text (a keyword, a number, "x,y,z"), Enter, cancel.
void answer(const std::wstring& text);
void answerEnter();
void answerCancel();

struct MenuStringRecord {
    std::wstring text;
    bool flag = false;
};
const std::vector<MenuStringRecord>& menuStrings();

int winMsgFilterCount();
// Hands the message to the filters; true when one consumed it.
bool deliverWinMessage(MSG message);
void setKeywordMenuFocus(bool focus);

int dataItemUpdates();
struct GraphicsCalls {
    int queued = 0;
    int enabled = 0;
    int flushed = 0;
};
const GraphicsCalls& graphicsCalls();
void setDocumentWindowMissing(bool missing);

} // namespace kotest
