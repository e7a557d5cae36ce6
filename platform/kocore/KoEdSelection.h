#pragma once
// Selection sets of the host editor: interactive selection, the pick-first
// set, the keyword callback of a selection prompt and the filters that see
// what a selection is about to add or remove.
//
// A selection prompt takes lines of typed input, from the current
// document's command line first and then the test's answer script, until a
// line is empty (Enter). A line is a list of words:
//   #<hex handle>   the entity of that handle in the current space (a pick)
//   ALL             every entity of the current space
//   P, Previous     the last selection that ended normally
//   R, Remove       the words that follow remove instead of adding
//   A, Add          the words that follow add again
// Any other line goes whole to the keyword callback; a callback answer of a
// short -1 ends the selection with -5001, any other answer refuses the line.
// A selection that ends empty answers -5001.

#include "kodb/KoDbObjectId.h"
#include "kodb/KoRbValue.h"

#include <cstdint>

class KoApDocument;

// A selection set's name; 0 names none.
using KoEdSelectionSet = std::uint64_t;

// How an object came into a selection set, as koedSSSelectionMethod tells.
inline constexpr int KOED_SS_METHOD_NONSPECIFIC = 0; // all, previous, implied, added by code
inline constexpr int KOED_SS_METHOD_PICK = 1;

// What a filter is told of the objects about to be added.
inline constexpr int KOED_SSGET_USER = 0;     // the user picked them
inline constexpr int KOED_SSGET_IMPLIED = 1;  // the pick-first set
inline constexpr int KOED_SSGET_PREVIOUS = 2; // the previous selection
inline constexpr int KOED_SSGET_IGNORE = 32;  // the host's own bookkeeping

// Sees each selection of its document while registered. Registration does
// not own it; the destructor unregisters it.
class KoEdSSGetFilter {
public:
    virtual ~KoEdSSGetFilter();
    // The objects about to be added; remove from candidates what must not be.
    virtual void ssgetAddFilter(int flags, const KoDbObjectIdArray& selected,
                                KoDbObjectIdArray& candidates);
    // The objects about to be removed from the selection.
    virtual void ssgetRemoveFilter(int flags, const KoDbObjectIdArray& selected,
                                   const KoDbObjectIdArray& removed);
    // A selection prompt of the document starts to wait.
    virtual void beginSSGet(const wchar_t* prompt);
};

// Registers the filter for the document's selections (events: which of
// them it wants, 15 for all). False for a null filter or document, or one
// already registered there.
bool addSSgetFilterInputContextReactor(KoApDocument* document, KoEdSSGetFilter* filter,
                                       int events = 15);
// False when it was not registered there.
bool removeSSgetFilterInputContextReactor(KoApDocument* document, KoEdSSGetFilter* filter);

// The keyword callback of selection prompts: the typed line, and a new
// value the host deletes, or null.
using KoEdSSKwordCallback = KoRbValue* (*)(const wchar_t* typed);
KoEdSSKwordCallback koedGetSSKwordCallback();
void koedSetSSKwordCallback(KoEdSSKwordCallback callback);

// Modes: "_I" takes the pick-first set (-5001 when it is empty, without a
// prompt); a mode holding ":$" prompts with prompts[0] for adding and
// prompts[1] for removing, and with ":K" passes other input to the keyword
// callback (keywords names the list the prompt shows). 5100 with a new set,
// -5001 when it ended empty or through a keyword, -5002 when cancelled,
// -5001 for a mode the host does not know.
int koedSSGet(const wchar_t* mode, const wchar_t* const prompts[2], const wchar_t* keywords,
              const KoRbValue* filter, KoEdSelectionSet& set);
// Adds the object to the set (0: to a new set, named in result). 5100;
// -5001 for a null object or an unknown set.
int koedSSAdd(const KoDbObjectId& id, KoEdSelectionSet set, KoEdSelectionSet& result);
// 5100; -5001 for an unknown set.
int koedSSFree(KoEdSelectionSet set);
int koedSSLength(KoEdSelectionSet set, int& length);
// -5001 also for an index outside the set.
int koedSSName(KoEdSelectionSet set, int index, KoDbObjectId& id);
int koedSSSelectionMethod(KoEdSelectionSet set, int index, int& method);
// The pick-first set: set replaces it (0 clears it). 5100; -5001 for an
// unknown set.
int koedSSSetFirst(KoEdSelectionSet set);
// A new set of the pick-first set; -5001 when it is empty.
int koedSSGetFirst(KoEdSelectionSet& set);
