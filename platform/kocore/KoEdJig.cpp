/*
 * Plays a jig's drag from one input text. drag() turns the text into point samples and key
 * presses, then takes the samples in order through the point filter, sampler() and update(). The
 * acquire functions hand out mSample and mTyped, which drag() fills before the sampler runs. The
 * dragger key handlers and the record of each drag are kept in the shared prompt host state, while
 * the filter belongs to the document's input-point manager.
 */
#include "kocore/KoEdJig.h"

#include "kocore/KoApDocManager.h"
#include "kocore/KoEdDraggerKeyHandler.h"
#include "kocore/KoEdFunctions.h"
#include "kocore/KoEdInputPointManager.h"
#include "kocore/KoEdPrompts.h"
#include "kocore/PromptHostState.h"
#include "kodb/KoDbFunctions.h"
#include "kodb/KoRbValue.h"
#include "kout/VornStatus.h"

#include <cwchar>

namespace {

using kocore::promptHostState;

// Keeps empty parts: "a;;b" gives three parts and an empty text gives one. For the last part end
// is npos, and substr then takes all that remains.
std::vector<std::wstring> split(const std::wstring& text, wchar_t separator) {
    std::vector<std::wstring> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end - start));
        if (end == std::wstring::npos)
            return parts;
        start = end + 1;
    }
}

// "LASTPOINT" in world coordinates, moved by the distance towards the
// pointer; none when the pointer is on it.
std::optional<KoGePoint3d> pointAtDistance(const KoGePoint3d& pointer, double distance) {
    KoRbValue last;
    KoGePoint3d from;
    if (koedGetVar(L"LASTPOINT", &last) != Vorn::eNormal || last.type != kRbPoint3d ||
        !kodbUcs2Wcs(KoGePoint3d(last.point[0], last.point[1], last.point[2]), from))
        return std::nullopt;
    const KoGeVector3d towards = pointer - from;
    // A zero vector has no direction to normalise.
    if (towards.isZeroLength())
        return std::nullopt;
    // From (0,0,0) with the pointer at (3,4,0), a distance of 10 gives (6,8,0).
    return from + towards.normal() * distance;
}

KoApDocument* currentDocument() {
    KoApDocManager* documents = koDocManagerPtr();
    return documents ? documents->curDocument() : nullptr;
}

} // namespace

KoEdJig::DragStatus KoEdJig::drag() {
    kotest::JigRecord record{mPrompt, mKeywords, mControls};
    // Forgets the point of an earlier drag; otherwise acquirePoint could answer kNoChange for the
    // first sample and its update would be skipped.
    mHasAcquired = false;
    mTyped.clear();
    std::vector<KoGePoint3d> samples;
    std::wstring typedDistance;
    double typedValue = 0.0;
    // Dragger keys pressed before the sample of that index.
    std::vector<std::pair<std::size_t, unsigned long>> keys;
    // The callback returns true when it could read the input, with its meaning in answer, and
    // false when it could not. The status that comes back is used as the drag status.
    const int status = kocore::takeJigInput(
        mPrompt, mKeywords,
        [&](int input, const std::wstring& text, int& answer, std::wstring& logged) {
            // An empty answer means kNull; any other input that is not eNormal cancels.
            if (input == Vorn::eNone || (input == Vorn::eNormal && text.empty())) {
                answer = kNull;
                return true;
            }
            if (input != Vorn::eNormal) {
                answer = kCancel;
                return true;
            }
            // Tried before the text is split, so a keyword is never read as a point or a distance.
            // Its number becomes the answer.
            if (const int keyword = kocore::keywordNumber(text, mKeywords)) {
                answer = keyword;
                logged = text;
                mTyped = text;
                return true;
            }
            // A text refused halfway leaves samples behind; clearing keeps them out of a later
            // attempt.
            samples.clear();
            typedDistance.clear();
            keys.clear();
            const std::vector<std::wstring> parts = split(text, L';');
            for (std::size_t i = 0; i < parts.size(); ++i) {
                const std::wstring& part = parts[i];
                // Accepts "key" and one to nine digits: 12 characters at most, of which 3 are the
                // word. The largest number, 999999999, fits in 32 bits, so stoul cannot overflow.
                if (part.rfind(L"key", 0) == 0 && part.size() > 3 && part.size() < 13 &&
                    part.find_first_not_of(L"0123456789", 3) == std::wstring::npos) {
                    // Stored with the number of samples so far: in "point;key16;point" the entry
                    // is (1, 16), and key 16 is pressed before the second sample.
                    keys.emplace_back(samples.size(), std::stoul(part.substr(3)));
                    continue;
                }
                const std::optional<KoGePoint3d> point = kocore::parseJigPoint(part);
                if (point) {
                    samples.push_back(*point);
                    continue;
                }
                // A distance typed after the pointer moved ends the drag; its
                // point is found when it is sampled (see below).
                double distance = 0.0;
                // A distance is accepted only as the last part and only after a point; any other
                // unreadable part refuses the whole text.
                if (i + 1 != parts.size() || samples.empty() || !get1dist(part.c_str(), distance))
                    return false;
                // Repeats the pointer's position as a sample of its own: two points and a distance
                // make three samples, and the loop below replaces the third.
                samples.push_back(samples.back());
                typedDistance = parts[i];
                typedValue = distance;
            }
            answer = kNormal;
            logged = text;
            return true;
        });
    DragStatus result = static_cast<DragStatus>(status);
    // Keywords, cancels and empty answers skip the sampling and go straight to the record.
    if (result == kNormal) {
        KoApDocument* document = currentDocument();
        for (std::size_t i = 0; i < samples.size(); ++i) {
            // Keys come first, so whatever a handler changes already applies when this point is
            // filtered and sampled.
            for (const auto& [before, key] : keys)
                if (before == i)
                    kotest::pressDraggerKey(static_cast<std::uint32_t>(key));
            mSample = samples[i];
            if (i + 1 == samples.size() && !typedDistance.empty()) {
                // That far from the last point (as the samples before left
                // it) towards the pointer; on the pointer when it is there.
                mSample = pointAtDistance(samples[i], typedValue).value_or(samples[i]);
                // Set only for this last sample, so acquireString finds no typed text during the
                // earlier ones.
                mTyped = typedDistance;
            }
            // Looked up for each sample, because a key handler or the sampler may register or
            // revoke a filter during the drag.
            KoEdInputPointFilter* filter =
                document ? document->inputPointManager()->currentPointFilter() : nullptr;
            if (filter != nullptr) {
                KoEdInputPointFilterResult filtered;
                filter->processInputPoint(KoEdInputPoint(document, mSample), filtered);
                ++record.filterCalls;
                // Replaced before sampler() runs, so the jig sees the filter's point and not the
                // pointer's.
                if (filtered.hasNewPoint())
                    mSample = filtered.newPoint();
            }
            ++record.samples;
            const DragStatus sampled = sampler();
            // kNoChange skips the update but lets the drag go on. Each other status gets an
            // update, even one that ends the drag just below.
            if (sampled != kNoChange) {
                update();
                ++record.updates;
            }
            // A sampler that ends the drag (a cancel, a keyword) ends it now.
            if (sampled != kNormal && sampled != kNoChange) {
                result = sampled;
                break;
            }
        }
    }
    record.status = result;
    promptHostState().jigs.push_back(record);
    return result;
}

KoEdJig::DragStatus KoEdJig::acquirePoint(KoGePoint3d& point) {
    // Answers kNoChange only for a point equal to the one acquired before it in the same drag: A,
    // A, B give kNormal, kNoChange, kNormal.
    const bool same = mHasAcquired && mAcquired == mSample;
    mAcquired = mSample;
    mHasAcquired = true;
    point = mSample;
    return same ? kNoChange : kNormal;
}

KoEdJig::DragStatus KoEdJig::acquirePoint(KoGePoint3d& point, const KoGePoint3d&) {
    // The second point has no influence on the result.
    return acquirePoint(point);
}

int KoEdJig::acquireString(wchar_t* buffer, std::size_t size) {
    if (buffer == nullptr || size == 0)
        return -1;
    buffer[0] = L'\0';
    // The size must exceed the length to leave room for the terminating zero: 4 typed characters
    // need a buffer of 5. Text that does not fit is not cut; the buffer stays empty and the answer
    // is -1.
    if (mTyped.empty() || mTyped.size() >= size)
        return -1;
    std::wcsncpy(buffer, mTyped.c_str(), size);
    return 0;
}

int KoEdInputPointManager::registerPointFilter(KoEdInputPointFilter* filter) {
    // Registering the current filter again is refused too; it has to be revoked first.
    if (filter == nullptr || mFilter != nullptr)
        return Vorn::eRefused;
    mFilter = filter;
    return Vorn::eOk;
}

int KoEdInputPointManager::revokePointFilter(KoEdInputPointFilter* filter) {
    if (filter == nullptr || mFilter != filter)
        return Vorn::eRefused;
    mFilter = nullptr;
    return Vorn::eOk;
}

bool koedRegDraggerKeyHandler(std::uint32_t key, IKoEdDraggerKeyHandler* handler) {
    auto& keys = promptHostState().draggerKeys;
    if (handler == nullptr || keys.count(key) != 0)
        return false;
    // The key is unique but the handler is not: one handler may be registered under several keys.
    keys[key] = handler;
    return true;
}

bool koedUnregDraggerKeyHandler(std::uint32_t key) {
    return promptHostState().draggerKeys.erase(key) > 0;
}

bool koedUnregDraggerKeyHandler(IKoEdDraggerKeyHandler* handler) {
    // Removes the handler from all the keys it holds.
    return std::erase_if(promptHostState().draggerKeys,
                         [&](const auto& entry) { return entry.second == handler; }) > 0;
}

bool koedHasRegDraggerKeyHandler(IKoEdDraggerKeyHandler* handler) {
    for (const auto& entry : promptHostState().draggerKeys)
        if (entry.second == handler)
            return true;
    return false;
}

namespace kotest {

const std::vector<JigRecord>& jigs() {
    return promptHostState().jigs;
}

bool pressDraggerKey(std::uint32_t key) {
    const auto& keys = promptHostState().draggerKeys;
    const auto found = keys.find(key);
    // False means either that the key has no handler or that the handler's onKey answered false.
    return found != keys.end() &&
           found->second->onKey(static_cast<IKoEdDraggerKeyHandler::Key>(key));
}

std::wstring draggerKeyTooltip(std::uint32_t key) {
    const auto& keys = promptHostState().draggerKeys;
    const auto found = keys.find(key);
    // Zeroed here and closed with a zero below, so a handler that fills the buffer without ending
    // it still yields a valid string of at most 255 characters.
    wchar_t text[256] = {};
    if (found == keys.end() ||
        !found->second->keyTooltip(static_cast<IKoEdDraggerKeyHandler::Key>(key), text,
                                   std::size(text)))
        return {};
    text[std::size(text) - 1] = L'\0';
    return text;
}

int draggerKeyHandlerCount() {
    return static_cast<int>(promptHostState().draggerKeys.size());
}

} // namespace kotest
