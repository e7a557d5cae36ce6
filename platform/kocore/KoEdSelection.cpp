/*
 * Plays entity selection from typed lines and keeps the resulting sets under numbers. koedSSGet
 * either copies the pick-first objects or loops over input: Selection turns a line into steps, the
 * document's filters may cut down what is added, and Enter stores the objects as a new set. The
 * caller then reads the set by number and index and gives it back with koedSSFree. Sets, filters,
 * the keyword callback and the pick-first and previous selections all sit in promptHostState, the
 * state the other prompts use, so resetPrompts clears them too.
 */
#include "kocore/KoEdSelection.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdSelectionTesting.h"
#include "kocore/PromptHostState.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbEntity.h"
#include "kodb/KoDbHostApplicationServices.h"
#include "kodb/KoDbObjectPointer.h"
#include "kout/KoUtResource.h"
#include "kout/VornStatus.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <optional>
#include <sstream>

namespace {

using kocore::promptHostState;
using Selected = kocore::PromptHostState::SelectedObject;
using Objects = std::vector<Selected>;

KoApDocument* currentDocument() {
    KoApDocManager* documents = koDocManagerPtr();
    return documents != nullptr ? documents->curDocument() : nullptr;
}

KoDbDatabase* currentDatabase() {
    // A current document decides the matter, even when its database is null; the host's working
    // database serves only where there is no document.
    if (KoApDocument* document = currentDocument())
        return document->database();
    const KoDbHostApplicationServices* services = kodbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

// The entities of the current space, in the block's order.
KoDbObjectIdArray currentSpaceEntities() {
    KoDbDatabase* database = currentDatabase();
    // No database, or a block that does not open, gives an empty list: ALL then adds nothing and
    // pickedEntity refuses each handle.
    if (database == nullptr)
        return KoDbObjectIdArray();
    KoDbObjectPointer<KoDbBlockTableRecord> block(database->currentSpaceId(),
                                                  KoDbOpenMode::kForRead);
    return block.openStatus() == Vorn::eOk ? block->entityIds() : KoDbObjectIdArray();
}

// The entity of the hexadecimal handle, when the current space holds it.
std::optional<KoDbObjectId> pickedEntity(const std::wstring& hex) {
    // 16 hexadecimal digits fill the 64 bits wcstoull returns. The character test also keeps out
    // the blanks, signs and "0x" that wcstoull would accept.
    if (hex.empty() || hex.size() > 16 ||
        hex.find_first_not_of(L"0123456789abcdefABCDEF") != std::wstring::npos)
        return std::nullopt;
    KoDbDatabase* database = currentDatabase();
    if (database == nullptr)
        return std::nullopt;
    const KoDbObjectId id =
        database->getKoDbObjectId(KoDbHandle(std::wcstoull(hex.c_str(), nullptr, 16)));
    // Known to the database is not enough: an entity in another space than the current one is
    // refused, as picking on screen could not reach it.
    if (id.isNull() || id.isErased() || !currentSpaceEntities().contains(id))
        return std::nullopt;
    return id;
}

KoDbObjectIdArray idsOf(const Objects& objects) {
    KoDbObjectIdArray ids;
    for (const Selected& object : objects)
        ids.append(object.id);
    return ids;
}

bool holds(const Objects& objects, const KoDbObjectId& id) {
    return std::any_of(objects.begin(), objects.end(),
                       [&](const Selected& object) { return object.id == id; });
}

std::vector<KoEdSSGetFilter*> filtersOf(KoApDocument* document) {
    std::vector<KoEdSSGetFilter*> filters;
    // Keeps the order of registration, which is the order the filters are called in. A null
    // document gets none, as registration refuses null.
    for (const auto& [owner, filter] : promptHostState().ssgetFilters) {
        if (owner == document)
            filters.push_back(filter);
    }
    return filters;
}

KoEdSelectionSet newSet(Objects objects) {
    kocore::PromptHostState& state = promptHostState();
    // Counts up instead of looking for a gap, so the number of a freed set is not handed to the
    // next one. The set holds its own copy of the objects.
    const KoEdSelectionSet set = ++state.lastSelectionSet;
    state.selectionSets[set] = std::move(objects);
    return set;
}

Objects* findSet(KoEdSelectionSet set) {
    auto& sets = promptHostState().selectionSets;
    const auto found = sets.find(set);
    return found == sets.end() ? nullptr : &found->second;
}

std::wstring upper(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(std::towupper(c));
    return text;
}

std::vector<std::wstring> wordsOf(const std::wstring& line) {
    std::wistringstream in(line);
    std::vector<std::wstring> words;
    for (std::wstring word; in >> word;)
        words.push_back(word);
    return words;
}

// One interactive selection: the set so far, the filters of the document
// and whether the words add or remove.
class Selection {
public:
    explicit Selection(KoApDocument* document) : mFilters(filtersOf(document)) {}

    // False, and nothing done, when a word of the line is not one of selection.
    bool apply(const std::wstring& line) {
        // The line is read completely before anything is applied. In "ALL #ZZ" the second word is
        // no handle, so ALL has no effect either.
        std::vector<std::pair<int, Objects>> steps;
        for (const std::wstring& word : wordsOf(line)) {
            // Words are matched without regard to case; the handle after "#" is taken from the
            // word as typed, since pickedEntity accepts both cases.
            const std::wstring name = upper(word);
            if (name == L"R" || name == L"REMOVE") {
                steps.push_back({kRemoveMode, {}});
            } else if (name == L"A" || name == L"ADD") {
                steps.push_back({kAddMode, {}});
            } else if (name == L"ALL") {
                Objects all;
                // Objects found by ALL are marked nonspecific and those named by handle as picked;
                // koedSSSelectionMethod reports the difference later.
                for (const KoDbObjectId& id : currentSpaceEntities())
                    all.push_back({id, KOED_SS_METHOD_NONSPECIFIC});
                steps.push_back({KOED_SSGET_USER, std::move(all)});
            } else if (name == L"P" || name == L"PREVIOUS") {
                // Taken from the last finished selection, with the methods recorded then.
                steps.push_back({KOED_SSGET_PREVIOUS, promptHostState().previousSelection});
            } else if (word.size() > 1 && word[0] == L'#') {
                const std::optional<KoDbObjectId> id = pickedEntity(word.substr(1));
                if (!id)
                    return false;
                steps.push_back({KOED_SSGET_USER, {{*id, KOED_SS_METHOD_PICK}}});
            } else {
                return false;
            }
        }
        // Steps run in typed order, and the mode lasts beyond the line: after "ALL R #2A", a next
        // line "#2B" is removed as well, until A or ADD switches back.
        for (auto& [flags, objects] : steps) {
            if (flags == kRemoveMode || flags == kAddMode)
                mRemoving = flags == kRemoveMode;
            else if (mRemoving)
                remove(flags, objects);
            else
                add(flags, objects);
        }
        return true;
    }

    Objects& objects() { return mObjects; }

private:
    // Both travel in the same int as the KOED_SSGET flags, so their values must differ from any
    // flag used in a step.
    static constexpr int kRemoveMode = -1;
    static constexpr int kAddMode = -2;

    void add(int flags, const Objects& objects) {
        KoDbObjectIdArray candidates;
        for (const Selected& object : objects) {
            // Objects already in the set and repeats are left out, so a filter is asked about real
            // additions only.
            if (!holds(mObjects, object.id) && !candidates.contains(object.id))
                candidates.append(object.id);
        }
        const KoDbObjectIdArray selected = idsOf(mObjects);
        // Each filter gets the candidates the one before it left, while selected stays the set
        // before this step. Filters are called even when no candidate remains.
        for (KoEdSSGetFilter* filter : mFilters)
            filter->ssgetAddFilter(flags, selected, candidates);
        // Goes over the original objects to keep their order and methods. With A in the set and A,
        // B, B to add, the candidates are just B; the second B passes the candidate test but is
        // stopped by holds. An id a filter puts in by itself is not among objects and is ignored.
        for (const Selected& object : objects) {
            if (candidates.contains(object.id) && !holds(mObjects, object.id))
                mObjects.push_back(object);
        }
    }

    void remove(int flags, const Objects& objects) {
        KoDbObjectIdArray removed;
        for (const Selected& object : objects) {
            if (holds(mObjects, object.id) && !removed.contains(object.id))
                removed.append(object.id);
        }
        // Removing objects that are not in the set changes nothing, so the filters are not told.
        if (removed.isEmpty())
            return;
        const KoDbObjectIdArray selected = idsOf(mObjects);
        // The filters get both lists as const: they are informed of a removal and cannot change
        // it. They are called before the erase, with selected still holding the objects about to
        // go.
        for (KoEdSSGetFilter* filter : mFilters)
            filter->ssgetRemoveFilter(flags, selected, removed);
        std::erase_if(mObjects,
                      [&](const Selected& object) { return removed.contains(object.id); });
    }

    std::vector<KoEdSSGetFilter*> mFilters;
    Objects mObjects;
    bool mRemoving = false;
};

// The keyword callback's answer to the line: true when it ends the selection.
bool keywordEnds(const std::wstring& line) {
    const KoEdSSKwordCallback callback = promptHostState().ssKwordCallback;
    if (callback == nullptr)
        return false;
    // The unique_ptr deletes the answer, so the callback has to return a value made with new, or
    // null. Just a short of -1 ends the selection; any other answer counts the line as refused.
    const std::unique_ptr<KoRbValue> answer(callback(line.c_str()));
    return answer && answer->type == kRbShort && answer->shortValue == -1;
}

// The prompt's record in the prompt log, as the other prompts keep it.
class SelectionRecord {
public:
    SelectionRecord(const wchar_t* prompt, const wchar_t* keywords) {
        kocore::PromptHostState& state = promptHostState();
        mRecord.number = static_cast<int>(state.prompts.size()) + 1;
        mRecord.kind = kotest::PromptKind::selection;
        mRecord.prompt = prompt != nullptr ? prompt : L"";
        mRecord.resourceId =
            mRecord.prompt.empty() ? 0 : KoUtResource::findFormatId(mRecord.prompt);
        mRecord.keywords = keywords != nullptr ? keywords : L"";
        // Runs before the first input is taken, so an answer queued by the hook can serve this
        // very selection.
        if (state.hook)
            state.hook(mRecord);
    }
    // Gathers the lines of one selection: "ALL" and then "R #2A" are logged as "ALL; R #2A",
    // refused lines included. The command-line mark stays once one line came from there.
    void took(const kocore::PromptInput& input, bool accepted) {
        mRecord.fromCommandLine = mRecord.fromCommandLine || input.fromCommandLine;
        if (!mRecord.answer.empty() && !input.text.empty())
            mRecord.answer += L"; ";
        mRecord.answer += input.text;
        if (!accepted)
            ++mRecord.refused;
    }
    int answer(int status) {
        mRecord.status = status;
        // koedGetInput therefore returns the gathered lines, not just the last one.
        promptHostState().lastInput = mRecord.answer;
        promptHostState().prompts.push_back(mRecord);
        return status;
    }

private:
    kotest::PromptRecord mRecord;
};

int interactiveSelection(const wchar_t* const prompts[2], const wchar_t* keywords,
                         bool withKeywords, KoEdSelectionSet& set) {
    KoApDocument* document = currentDocument();
    const wchar_t* addPrompt = prompts != nullptr ? prompts[0] : nullptr;
    // The filters hear of the selection before the prompt hook runs and before any input is taken.
    // prompts may be null; they then get a null prompt.
    for (KoEdSSGetFilter* filter : filtersOf(document))
        filter->beginSSGet(addPrompt);
    Selection selection(document);
    SelectionRecord record(addPrompt, keywords);
    for (;;) {
        const kocore::PromptInput input = kocore::nextPromptInput();
        // A cancel or an error drops the objects gathered so far; set and the previous selection
        // stay as they were.
        if (input.status != Vorn::eNormal && input.status != Vorn::eNone) {
            record.took(input, true);
            return record.answer(input.status);
        }
        // Enter and a line of blanks both finish the selection.
        if (input.status == Vorn::eNone ||
            input.text.find_first_not_of(L" \t") == std::wstring::npos) {
            // Finishing with nothing selected is an error, and the earlier previous selection is
            // kept for a later P.
            if (selection.objects().empty())
                return record.answer(Vorn::eError);
            promptHostState().previousSelection = selection.objects();
            set = newSet(selection.objects());
            return record.answer(Vorn::eNormal);
        }
        // Selection words come before the callback, so a keyword spelled like one of them, such as
        // "A" or "ALL", is not offered to it.
        if (selection.apply(input.text)) {
            record.took(input, true);
            continue;
        }
        if (withKeywords && keywordEnds(input.text)) {
            record.took(input, true);
            // A keyword ends the selection as an error and without a set; the command learns which
            // one through its callback or koedGetInput.
            return record.answer(Vorn::eError);
        }
        record.took(input, false);
    }
}

} // namespace

// Drops the filter's registrations with all documents, because the list holds bare pointers and
// would keep one to a destroyed object.
KoEdSSGetFilter::~KoEdSSGetFilter() {
    std::erase_if(promptHostState().ssgetFilters,
                  [this](const auto& entry) { return entry.second == this; });
}

// The default leaves the candidates untouched, so a filter that does not override it lets
// everything in.
void KoEdSSGetFilter::ssgetAddFilter(int, const KoDbObjectIdArray&, KoDbObjectIdArray&) {}
void KoEdSSGetFilter::ssgetRemoveFilter(int, const KoDbObjectIdArray&, const KoDbObjectIdArray&) {}
void KoEdSSGetFilter::beginSSGet(const wchar_t*) {}

bool addSSgetFilterInputContextReactor(KoApDocument* document, KoEdSSGetFilter* filter, int) {
    auto& filters = promptHostState().ssgetFilters;
    // The pair is what must be unique: one filter can serve several documents, but registering it
    // twice with the same one would call it twice.
    if (document == nullptr || filter == nullptr ||
        std::find(filters.begin(), filters.end(), std::pair{document, filter}) != filters.end())
        return false;
    filters.emplace_back(document, filter);
    return true;
}

bool removeSSgetFilterInputContextReactor(KoApDocument* document, KoEdSSGetFilter* filter) {
    auto& filters = promptHostState().ssgetFilters;
    const auto found = std::find(filters.begin(), filters.end(), std::pair{document, filter});
    if (found == filters.end())
        return false;
    filters.erase(found);
    return true;
}

KoEdSSKwordCallback koedGetSSKwordCallback() {
    return promptHostState().ssKwordCallback;
}

void koedSetSSKwordCallback(KoEdSSKwordCallback callback) {
    promptHostState().ssKwordCallback = callback;
}

int koedSSGet(const wchar_t* mode, const wchar_t* const prompts[2], const wchar_t* keywords,
              const KoRbValue*, KoEdSelectionSet& set) {
    // Zeroed first, so the returns that fail leave the caller no set number.
    set = 0;
    const std::wstring modes = mode != nullptr ? mode : L"";
    // Must be the whole mode. This path asks nothing and leaves no entry in the prompt log.
    if (modes == L"_I") {
        Objects& implied = promptHostState().pickFirst;
        if (implied.empty())
            return Vorn::eError;
        // The implied objects also become the previous selection, so P finds them at the next
        // prompt.
        promptHostState().previousSelection = implied;
        set = newSet(implied);
        return Vorn::eNormal;
    }
    // Without ":$" no prompt is run. With "_:$" the selection is interactive, and "_:$:K" also
    // lets the keyword callback see lines that are no selection words.
    if (modes.find(L":$") == std::wstring::npos)
        return Vorn::eError;
    return interactiveSelection(prompts, keywords, modes.find(L":K") != std::wstring::npos, set);
}

int koedSSAdd(const KoDbObjectId& id, KoEdSelectionSet set, KoEdSelectionSet& result) {
    if (id.isNull())
        return Vorn::eError;
    // Zero asks for a new set holding just this object; the caller has to free it.
    if (set == 0) {
        result = newSet({{id, KOED_SS_METHOD_NONSPECIFIC}});
        return Vorn::eNormal;
    }
    Objects* objects = findSet(set);
    if (objects == nullptr)
        return Vorn::eError;
    // An id already present is not stored twice and keeps its recorded method; the call still
    // succeeds.
    if (!holds(*objects, id))
        objects->push_back({id, KOED_SS_METHOD_NONSPECIFIC});
    result = set;
    return Vorn::eNormal;
}

int koedSSFree(KoEdSelectionSet set) {
    // erase returns how many sets it removed, so an unknown number or a second free gives an
    // error.
    return promptHostState().selectionSets.erase(set) == 1 ? Vorn::eNormal : Vorn::eError;
}

int koedSSLength(KoEdSelectionSet set, int& length) {
    const Objects* objects = findSet(set);
    if (objects == nullptr)
        return Vorn::eError;
    length = static_cast<int>(objects->size());
    return Vorn::eNormal;
}

int koedSSName(KoEdSelectionSet set, int index, KoDbObjectId& id) {
    const Objects* objects = findSet(set);
    // Indexes run from 0 to the length less one; outside that range id is left unchanged.
    if (objects == nullptr || index < 0 || index >= static_cast<int>(objects->size()))
        return Vorn::eError;
    id = (*objects)[static_cast<std::size_t>(index)].id;
    return Vorn::eNormal;
}

int koedSSSelectionMethod(KoEdSelectionSet set, int index, int& method) {
    const Objects* objects = findSet(set);
    if (objects == nullptr || index < 0 || index >= static_cast<int>(objects->size()))
        return Vorn::eError;
    method = (*objects)[static_cast<std::size_t>(index)].method;
    return Vorn::eNormal;
}

int koedSSSetFirst(KoEdSelectionSet set) {
    // Zero clears the pick-first objects. A real set is copied below, so freeing it later does not
    // affect them.
    if (set == 0) {
        promptHostState().pickFirst.clear();
        return Vorn::eNormal;
    }
    const Objects* objects = findSet(set);
    if (objects == nullptr)
        return Vorn::eError;
    promptHostState().pickFirst = *objects;
    return Vorn::eNormal;
}

int koedSSGetFirst(KoEdSelectionSet& set) {
    set = 0;
    const Objects& pickFirst = promptHostState().pickFirst;
    if (pickFirst.empty())
        return Vorn::eError;
    // Each call makes another set, a copy the caller has to free.
    set = newSet(pickFirst);
    return Vorn::eNormal;
}

namespace kotest {

// Writes the form Selection::apply reads: handles 42 and 43 become "#2A #2B". An empty array gives
// an empty text, which a selection prompt takes as Enter.
std::wstring pickText(const KoDbObjectIdArray& ids) {
    std::wostringstream text;
    text << std::hex << std::uppercase;
    for (int i = 0; i < ids.length(); ++i)
        text << (i == 0 ? L"#" : L" #") << ids[i].handle().value();
    return text.str();
}

void setPickFirst(const KoDbObjectIdArray& ids) {
    Objects& pickFirst = promptHostState().pickFirst;
    pickFirst.clear();
    // Marked as picked, so sets made from them report that method.
    for (const KoDbObjectId& id : ids)
        pickFirst.push_back({id, KOED_SS_METHOD_PICK});
}

KoDbObjectIdArray pickFirst() {
    return idsOf(promptHostState().pickFirst);
}

// Sets handed out and not yet freed, so a test can tell whether a command gave back what it took.
int openSelectionSets() {
    return static_cast<int>(promptHostState().selectionSets.size());
}

int ssgetFilterCount(KoApDocument* document) {
    return static_cast<int>(filtersOf(document).size());
}

} // namespace kotest
