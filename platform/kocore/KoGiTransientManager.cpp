/*
 * Keeps the list of drawables shown as transients and a log of the add, erase and update calls,
 * refused ones included. A drawable can be added only while it is not listed, and erased or
 * updated only while it is. Everything works on one TransientState, whose first use also installs
 * the hook that unlists a drawable destroyed while shown. The kotest functions read, draw and
 * reset that same state.
 */
#include "kocore/KoGiTransientManager.h"

#include "kocore/KoGiTransientTesting.h"
#include "kodb/KoGiDrawable.h"

#include <algorithm>

namespace {

struct TransientState {
    KoGiTransientManager manager;
    bool missing = false;
    std::vector<kotest::TransientCall> calls;
    std::vector<kotest::ShownTransient> shown;
    int misuses = 0;
    int destroyedWhileShown = 0;
};

// Declared ahead because state() installs it as the hook, while its own body needs state().
void drawableDestroyed(const KoGiDrawable* drawable);

TransientState& state() {
    // Never destroyed: drawables may outlive the statics of this file.
    static TransientState* transients = [] {
        // A drawable destroyed while shown would leave the host drawing freed memory.
        KoGiDrawable::setDestroyedHook(&drawableDestroyed);
        return new TransientState();
    }();
    return *transients;
}

std::vector<int> numbers(const KoArray<int>& viewports) {
    std::vector<int> list;
    for (int i = 0; i < viewports.length(); ++i)
        list.push_back(viewports[i]);
    return list;
}

std::vector<kotest::ShownTransient>::iterator findShown(const KoGiDrawable* drawable) {
    auto& shown = state().shown;
    return std::find_if(shown.begin(), shown.end(),
                        [&](const auto& entry) { return entry.drawable == drawable; });
}

// Compares addresses only, since the drawable is already being destroyed and must not be called.
void drawableDestroyed(const KoGiDrawable* drawable) {
    auto& shown = state().shown;
    const auto found = std::find_if(shown.begin(), shown.end(),
                                    [&](const auto& entry) { return entry.drawable == drawable; });
    if (found == shown.end())
        return;
    // Counted in both totals, so transientMisuses includes these besides the refused calls.
    ++state().misuses;
    ++state().destroyedWhileShown;
    shown.erase(found);
}

bool record(kotest::TransientCall call) {
    if (!call.accepted)
        ++state().misuses;
    state().calls.push_back(std::move(call));
    // The call has been moved from, so the answer is read from the logged entry. Adding the same
    // drawable twice logs two calls, lists it once, counts one misuse and answers true, then
    // false.
    return state().calls.back().accepted;
}

} // namespace

bool KoGiTransientManager::addTransient(KoGiDrawable* drawable, KoGiTransientDrawingMode mode,
                                        int subDrawingMode, const KoArray<int>& viewportNumbers) {
    const bool accepted = drawable != nullptr && findShown(drawable) == state().shown.end();
    if (accepted)
        state().shown.push_back({drawable, mode, subDrawingMode, numbers(viewportNumbers)});
    return record({kotest::TransientCall::add, drawable, mode, subDrawingMode,
                   numbers(viewportNumbers), accepted});
}

bool KoGiTransientManager::eraseTransient(KoGiDrawable* drawable,
                                          const KoArray<int>& viewportNumbers) {
    const auto found = findShown(drawable);
    const bool accepted = drawable != nullptr && found != state().shown.end();
    // The entry goes as a whole; the viewport numbers passed in are only logged.
    if (accepted)
        state().shown.erase(found);
    return record(
        {kotest::TransientCall::erase, drawable, 0, 0, numbers(viewportNumbers), accepted});
}

void KoGiTransientManager::updateTransient(KoGiDrawable* drawable,
                                           const KoArray<int>& viewportNumbers) {
    const auto found = findShown(drawable);
    const bool accepted = drawable != nullptr && found != state().shown.end();
    // Replaces the viewports instead of merging them: an entry on 2 and 3 updated with 3 stays on
    // 3 alone. Its mode is kept, and the zeros logged below are mere fillers.
    if (accepted)
        found->viewports = numbers(viewportNumbers);
    record({kotest::TransientCall::update, drawable, 0, 0, numbers(viewportNumbers), accepted});
}

KoGiTransientManager* kogiGetTransientManager() {
    // Only this lookup heeds the flag; a manager pointer obtained earlier goes on working.
    return state().missing ? nullptr : &state().manager;
}

namespace kotest {

const std::vector<TransientCall>& transientCalls() {
    return state().calls;
}

const std::vector<ShownTransient>& shownTransients() {
    return state().shown;
}

int transientMisuses() {
    return state().misuses;
}

void setTransientManagerMissing(bool missing) {
    state().missing = missing;
}

void drawTransients(KoGiWorldDraw& draw) {
    // Iterates over a copy so that a drawable may add or erase transients while it draws.
    for (const ShownTransient& entry : std::vector(state().shown))
        entry.drawable->subWorldDraw(&draw);
}

void drawTransients(KoGiViewportDraw& draw) {
    for (const ShownTransient& entry : std::vector(state().shown))
        entry.drawable->subViewportDraw(&draw);
}

int transientsDestroyedWhileShown() {
    return state().destroyedWhileShown;
}

void resetTransients() {
    TransientState& transients = state();
    transients.missing = false;
    transients.calls.clear();
    // Forgets the drawables without touching them, so destroying one afterwards is no misuse. The
    // manager object and the hook stay in place.
    transients.shown.clear();
    transients.misuses = 0;
    transients.destroyedWhileShown = 0;
}

} // namespace kotest
