/*
 * Plays command-line prompts from queued text: a Prompt object takes over what koedInitGet
 * installed, nextPromptInput hands it one line at a time from the document's command queue or else
 * from the answer script, and the koedGet functions interpret the line until Prompt::answer logs
 * the outcome. All of it shares the single PromptHostState, so koedInitGet has to come right
 * before its prompt and koedGetInput right after it. Jigs run through the same Prompt by way of
 * takeJigInput, which leaves the meaning of each input to a callback. The parsers return an empty
 * optional for text they reject, and the prompt loops then try the next reading or ask again.
 */
#include "kocore/KoEdPrompts.h"

#include "kocore/HostState.h"
#include "kocore/PromptHostState.h"
#include "kout/KoUtResource.h"
#include "kout/VornStatus.h"

#include <algorithm>
#include <cmath>
#include <cwchar>
#include <cwctype>
#include <optional>
#include <sstream>

namespace kocore {

// Built on first use, so it is ready whichever source file asks first. resetPrompts assigns over
// this same object, so a reference to the state itself outlives a reset while its contents do not.
PromptHostState& promptHostState() {
    static PromptHostState state;
    return state;
}

namespace {

// Cancel has two spellings, the two characters ^C and the single control character 3. rfind with
// position 0 can match at the start alone, which makes it a prefix test.
bool startsWithCancel(const std::wstring& text) {
    return text.rfind(L"^C", 0) == 0 || text.rfind(L"\x03", 0) == 0;
}

} // namespace

PromptInput nextPromptInput() {
    KoApDocManager* documents = koDocManagerPtr();
    KoApDocument* document = documents ? documents->curDocument() : nullptr;
    // Looks at the front entry alone: a command waiting there keeps later entries from being
    // typed, and the prompt turns to the script instead.
    if (document != nullptr && !document->commandQueue().empty()) {
        auto& queue = document->commandQueue();
        std::wstring& text = queue.front().text;
        if (startsWithCancel(text)) {
            // A run of cancels counts as one: "^C^C_LINE\n" gives a single cancel and leaves
            // "_LINE\n" at the front for a later prompt. text refers into the queue, so the erase
            // shortens the queued entry itself.
            while (startsWithCancel(text))
                text.erase(0, text[0] == L'^' ? 2 : 1);
            // An entry with no text left must go, since an empty front matches neither form and
            // would hold up the entries behind it.
            if (text.empty())
                queue.pop_front();
            return PromptInput{Vorn::eCancel, L"", true};
        }
        // The underscore and the newline are both required and both stripped: "_ALL\n" types
        // "ALL", and "_\n" is an empty line. The input is built before pop_front because that
        // destroys the string text refers to.
        if (text.size() >= 2 && text.front() == L'_' && text.back() == L'\n') {
            PromptInput input{Vorn::eNormal, text.substr(1, text.size() - 2), true};
            queue.pop_front();
            return input;
        }
        // Anything else (a command to start) waits for the command's end.
    }
    auto& answers = kocore::hostState().answers;
    if (answers.empty())
        return PromptInput{Vorn::eCancel, L"", false};
    PromptInput input{answers.front().status, answers.front().text, false};
    answers.erase(answers.begin());
    return input;
}

} // namespace kocore

namespace {

using kocore::promptHostState;

using Input = kocore::PromptInput;

// Splits at white space; a run of blanks yields no empty word, so positions in a keyword list do
// not depend on its spacing.
std::vector<std::wstring> words(const std::wstring& text) {
    std::wistringstream in(text);
    std::vector<std::wstring> out;
    for (std::wstring word; in >> word;)
        out.push_back(word);
    return out;
}

struct KeywordList {
    std::vector<std::wstring> local;
    std::vector<std::wstring> global;
};

// Local and global words are paired by position: "Ja Nein _ Yes No" gives {Ja, Nein} and {Yes,
// No}. Without the separator the same words fill both lists, so callers can index them alike.
KeywordList parseKeywords(const std::wstring& list) {
    const std::size_t split = list.find(L" _ ");
    if (split == std::wstring::npos)
        return {words(list), words(list)};
    return {words(list.substr(0, split)), words(list.substr(split + 3))};
}

// The sizes are compared first because this form of std::equal reads as many characters from b as
// a has.
bool equalNoCase(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return std::towlower(x) == std::towlower(y); });
}

// The global keyword the text names exactly (itself, or its local word), as
// the list spells it.
std::optional<std::wstring> matchKeyword(const std::wstring& text, const std::wstring& list) {
    const KeywordList keywords = parseKeywords(list);
    // Runs over the global words, so a local word beyond their number matches nothing; the size
    // test on local covers a list with fewer local words than global ones.
    for (std::size_t i = 0; i < keywords.global.size(); ++i) {
        if (keywords.global[i] == text || (i < keywords.local.size() && keywords.local[i] == text))
            return keywords.global[i];
    }
    return std::nullopt;
}

std::wstring trimmed(const std::wstring& text) {
    const std::size_t first = text.find_first_not_of(L" \t");
    if (first == std::wstring::npos)
        return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

// Accepts a text only when the whole of it is a number. It is trimmed first because wcstod skips
// leading blanks but stops at trailing ones, which would make "30 " look unfinished.
std::optional<double> parseNumber(const std::wstring& text) {
    const std::wstring number = trimmed(text);
    if (number.empty())
        return std::nullopt;
    wchar_t* end = nullptr;
    const double value = std::wcstod(number.c_str(), &end);
    // "12abc" leaves end short of the last character, and "1e999" overflows to infinity; both are
    // refused.
    if (end != number.c_str() + number.size() || !std::isfinite(value))
        return std::nullopt;
    // Decimal syntax only: no hexadecimal, infinity or NaN spellings.
    if (number.find_first_not_of(L"+-0123456789.eE") != std::wstring::npos)
        return std::nullopt;
    return value;
}

std::optional<KoGePoint3d> parsePoint(const std::wstring& text) {
    std::vector<double> values;
    std::size_t start = 0;
    // Each round parses the piece up to the next comma. On the last piece comma is npos, and the
    // length npos - start still reaches the end of the text. An empty piece, as in "1,,2" or after
    // a trailing comma, fails parseNumber and with it the whole point.
    for (;;) {
        const std::size_t comma = text.find(L',', start);
        std::optional<double> value = parseNumber(text.substr(start, comma - start));
        if (!value)
            return std::nullopt;
        values.push_back(*value);
        if (comma == std::wstring::npos)
            break;
        start = comma + 1;
    }
    // A lone number is no point, so at a point prompt "30" goes on to the keyword check. With two
    // values z is 0.
    if (values.size() != 2 && values.size() != 3)
        return std::nullopt;
    return KoGePoint3d(values[0], values[1], values.size() == 3 ? values[2] : 0.0);
}

// 17 significant digits are enough to read the same double back; the price is that 0.1 is logged
// as 0.10000000000000001.
std::wstring describe(double value) {
    std::wostringstream out;
    out.precision(17);
    out << value;
    return out.str();
}

// One prompt from start to answer: the record, the initget it takes over, the
// hook and the inputs.
class Prompt {
public:
    Prompt(kotest::PromptKind kind, const wchar_t* text) {
        kocore::PromptHostState& state = promptHostState();
        mRecord.number = static_cast<int>(state.prompts.size()) + 1;
        mRecord.kind = kind;
        mRecord.prompt = text ? text : L"";
        mRecord.resourceId =
            mRecord.prompt.empty() ? 0 : KoUtResource::findFormatId(mRecord.prompt);
        mRecord.keywords = state.keywords;
        mRecord.initFlags = state.initFlags;
        mInitFailed = state.initFailed;
        // Initget settings hold for one prompt.
        state.keywords.clear();
        state.initFlags = 0;
        state.initFailed = false;
        // The hook runs after the settings have moved into the record, so a koedInitGet called
        // from it counts for the following prompt, while an answer it queues can still be taken by
        // this one.
        if (state.hook)
            state.hook(mRecord);
    }

    const std::wstring& keywords() const { return mRecord.keywords; }
    int flags() const { return mRecord.initFlags; }

    // The next input; cancel after a failed initget.
    Input take() {
        // Nothing is taken from the queue or the script here, so the waiting answers stay for
        // later prompts.
        if (mInitFailed)
            return {Vorn::eCancel, L"", false};
        Input input = kocore::nextPromptInput();
        // Overwritten at each input, so the log shows where the last one came from, the one that
        // settled the prompt.
        mRecord.fromCommandLine = input.fromCommandLine;
        return input;
    }
    void refuse() { ++mRecord.refused; }

    // The one way out of a prompt, which keeps the log, lastInput and the returned status in step.
    // A call without text, as for a cancel, also empties what koedGetInput hands back.
    int answer(int status, const std::wstring& text = {}) {
        mRecord.status = status;
        mRecord.answer = text;
        promptHostState().lastInput = text;
        promptHostState().prompts.push_back(mRecord);
        return status;
    }

private:
    kotest::PromptRecord mRecord;
    bool mInitFailed = false;
};

bool copyOut(const std::wstring& text, wchar_t* result, std::size_t size) {
    // The terminating zero needs its own place: four characters fit from size 5 on. Text that does
    // not fit leaves an empty string, not a cut one.
    if (result == nullptr || size == 0 || text.size() >= size) {
        if (result != nullptr && size > 0)
            result[0] = L'\0';
        return false;
    }
    std::copy(text.begin(), text.end(), result);
    result[text.size()] = L'\0';
    return true;
}

// The answer of a point or number prompt to text that is no point or number:
// a keyword of the list, any text where arbitrary input is allowed, else
// nothing (the prompt asks again).
std::optional<std::wstring> keywordAnswer(const Prompt& prompt, const std::wstring& text) {
    // The list is tried before the arbitrary-input flag, so a typed local word comes back as its
    // global keyword even where any text is allowed.
    if (std::optional<std::wstring> keyword = matchKeyword(text, prompt.keywords()))
        return keyword;
    if (prompt.flags() & KOED_INITGET_ARBITRARY)
        return text;
    return std::nullopt;
}

// The next typed value of a point or number prompt: the prompt's answer when
// it ended (a cancel or a permitted Enter), otherwise the text in `input`;
// an Enter that initget forbids is refused and asked again.
std::optional<int> takeValue(Prompt& asked, Input& input) {
    for (;;) {
        input = asked.take();
        if (input.status != Vorn::eNormal)
            return asked.answer(input.status);
        if (!input.text.empty())
            return std::nullopt;
        if (!(asked.flags() & KOED_INITGET_NO_NULL))
            return asked.answer(Vorn::eNone);
        asked.refuse();
    }
}

// Text that is no value: a keyword's answer, or refused (nullopt) so that
// the prompt asks again.
std::optional<int> keywordOrRefuse(Prompt& asked, const std::wstring& text) {
    if (std::optional<std::wstring> keyword = keywordAnswer(asked, text))
        return asked.answer(Vorn::eKeyword, *keyword);
    asked.refuse();
    return std::nullopt;
}

} // namespace

namespace kocore {

int takeJigInput(
    const std::wstring& prompt, const std::wstring& keywords,
    const std::function<bool(int, const std::wstring&, int&, std::wstring&)>& interpret) {
    // The jig's own list, not an initget's.
    promptHostState().keywords = keywords;
    // The constructor moves the list just stored into the record. It also uses up flags and a
    // failure left by an earlier koedInitGet; after such a failure take() gives cancel.
    Prompt asked(kotest::PromptKind::jig, prompt.c_str());
    for (;;) {
        const Input input = asked.take();
        int status = 0;
        std::wstring logged;
        // status and logged start afresh each round, so a refused input leaves nothing behind.
        // interpret has to accept a cancel: an empty script gives nothing else, and refusing it
        // would loop for ever.
        if (interpret(input.status, input.text, status, logged))
            return asked.answer(status, logged);
        asked.refuse();
    }
}

// Counts from 1 and minds the case: in "Ja Nein _ Yes No" both "Nein" and "No" give 2, while "no"
// gives 0.
int keywordNumber(const std::wstring& text, const std::wstring& keywords) {
    const KeywordList list = parseKeywords(keywords);
    for (std::size_t i = 0; i < list.global.size(); ++i) {
        if (list.global[i] == text || (i < list.local.size() && list.local[i] == text))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

std::optional<KoGePoint3d> parseJigPoint(const std::wstring& text) {
    return parsePoint(text);
}

} // namespace kocore

int koedInitGet(int flags, const wchar_t* keywords) {
    kocore::PromptHostState& state = promptHostState();
    // Counted before the test, so failing calls count too and the numbers failInitGet stored stay
    // aligned.
    const int call = ++state.initGetCalls;
    if (std::find(state.failingInitGets.begin(), state.failingInitGets.end(), call) !=
        state.failingInitGets.end()) {
        state.initFailed = true;
        return Vorn::eError;
    }
    state.initFlags = flags;
    state.keywords = keywords ? keywords : L"";
    return Vorn::eNormal;
}

int koedGetKword(const wchar_t* prompt, wchar_t* result, std::size_t size) {
    Prompt asked(kotest::PromptKind::keyword, prompt);
    // Empties the buffer first, so the early returns below leave no old text in it.
    copyOut(L"", result, size);
    const Input input = asked.take();
    if (input.status != Vorn::eNormal)
        return asked.answer(input.status);
    if (input.text.empty())
        return asked.answer(Vorn::eNone);
    // size includes the terminating zero, so a buffer of 4 takes three typed characters at most.
    // The typed text is measured, before any keyword replaces it.
    if (input.text.size() >= size)
        return asked.answer(Vorn::eTruncated);
    const std::wstring keyword = matchKeyword(input.text, asked.keywords()).value_or(input.text);
    copyOut(keyword, result, size);
    return asked.answer(Vorn::eNormal, keyword);
}

int koedGetString(int allowSpaces, const wchar_t* prompt, wchar_t* result, std::size_t size) {
    Prompt asked(kotest::PromptKind::string, prompt);
    copyOut(L"", result, size);
    const Input input = asked.take();
    // A scripted Enter is a valid empty string here, so it turns into eNormal where koedGetKword
    // answers eNone.
    if (input.status == Vorn::eNone)
        return asked.answer(Vorn::eNormal);
    if (input.status != Vorn::eNormal)
        return asked.answer(input.status);
    std::wstring text = input.text;
    // "north wall" becomes "north", and a leading blank leaves an empty text. Without a blank,
    // find_first_of gives npos and substr keeps everything.
    if (!allowSpaces)
        text = text.substr(0, text.find_first_of(L" \t"));
    if (!copyOut(text, result, size))
        return asked.answer(Vorn::eTruncated);
    return asked.answer(Vorn::eNormal, text);
}

int koedGetPoint(const KoGePoint3d*, const wchar_t* prompt, KoGePoint3d& result) {
    Prompt asked(kotest::PromptKind::point, prompt);
    for (;;) {
        Input input;
        if (std::optional<int> ended = takeValue(asked, input))
            return *ended;
        // A point is tried before the keywords, and result is written on this path alone; a cancel
        // or a keyword leaves the caller's point as it was.
        if (std::optional<KoGePoint3d> point = parsePoint(input.text)) {
            result = *point;
            // The log holds the parsed point, not the typed text: "80,52" is read back through
            // koedGetInput as "80,52,0".
            return asked.answer(Vorn::eNormal, describe(point->x) + L"," + describe(point->y) +
                                                   L"," + describe(point->z));
        }
        if (std::optional<int> keyword = keywordOrRefuse(asked, input.text))
            return *keyword;
    }
}

int koedGetReal(const wchar_t* prompt, double* result) {
    Prompt asked(kotest::PromptKind::real, prompt);
    for (;;) {
        Input input;
        if (std::optional<int> ended = takeValue(asked, input))
            return *ended;
        if (std::optional<double> value = parseNumber(input.text)) {
            if ((*value == 0.0 && (asked.flags() & KOED_INITGET_NO_ZERO)) ||
                (*value < 0.0 && (asked.flags() & KOED_INITGET_NO_NEGATIVE))) {
                // The refused number must skip the keyword step below, which would accept it as
                // arbitrary text when KOED_INITGET_ARBITRARY is set.
                asked.refuse();
                continue;
            }
            if (result != nullptr)
                *result = *value;
            return asked.answer(Vorn::eNormal, describe(*value));
        }
        if (std::optional<int> keyword = keywordOrRefuse(asked, input.text))
            return *keyword;
    }
}

int koedGetInput(wchar_t* result, std::size_t size) {
    if (result == nullptr || size == 0)
        return Vorn::eError;
    const std::wstring& text = promptHostState().lastInput;
    // size is at least 1 by now, so size - 1 cannot wrap. Unlike copyOut this cuts the text: "ARC"
    // with size 3 gives "AR".
    const std::size_t length = std::min(text.size(), size - 1);
    std::copy(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length), result);
    result[length] = L'\0';
    return Vorn::eNormal;
}

bool get1dist(const wchar_t* text, double& value) {
    if (text == nullptr)
        return false;
    // Read by the number prompts' own rules, so blanks around the number are ignored and "30 mm"
    // is no distance.
    const std::optional<double> distance = parseNumber(text);
    if (!distance)
        return false;
    value = *distance;
    return true;
}

int koedCheckStringAgainstKwords(const wchar_t* text, const wchar_t* keywords) {
    if (text == nullptr || keywords == nullptr)
        return 0;
    const KeywordList list = parseKeywords(keywords);
    // Same numbering as keywordNumber, but through equalNoCase: "no" is 2 in "Ja Nein _ Yes No".
    // The first match wins when two words differ in case alone.
    for (std::size_t i = 0; i < list.global.size(); ++i) {
        if (equalNoCase(list.global[i], text) ||
            (i < list.local.size() && equalNoCase(list.local[i], text)))
            return static_cast<int>(i) + 1;
    }
    return 0;
}

namespace kotest {

const std::vector<PromptRecord>& prompts() {
    return promptHostState().prompts;
}

// An empty function removes the hook, since it is tested before each call.
void setPromptHook(std::function<void(const PromptRecord&)> hook) {
    promptHostState().hook = std::move(hook);
}

void failInitGet(int call) {
    kocore::PromptHostState& state = promptHostState();
    // Stored as an absolute call number: after 4 calls, failInitGet(2) makes the 6th fail.
    state.failingInitGets.push_back(state.initGetCalls + call);
}

void answer(const std::wstring& text) {
    pushAnswer({Vorn::eNormal, text});
}

void answerEnter() {
    pushAnswer({Vorn::eNone, L""});
}

void answerCancel() {
    pushAnswer({Vorn::eCancel, L""});
}

// Selection sets, selection filters and the pick-first objects live in the same state and go with
// the prompts; the queued answers are held in hostState and stay.
void resetPrompts() {
    promptHostState() = kocore::PromptHostState();
}

} // namespace kotest
