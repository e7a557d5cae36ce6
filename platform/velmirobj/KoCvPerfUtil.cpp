/*
 * Appends each timing mark to one list for the process and then hands it to an observer, if one is
 * set. One mutex guards both the list and the observer.
 */
#include "velmirobj/KoCvPerfUtil.h"

#include "velmirobj/testing.h"

#include <mutex>

namespace {
std::mutex gMutex;
std::vector<kotest::TimingMark>& marks() {
    static std::vector<kotest::TimingMark> written;
    return written;
}
std::function<void(const kotest::TimingMark&)>& observer() {
    static std::function<void(const kotest::TimingMark&)> called;
    return called;
}
} // namespace

void KoCvPerfUtil::writeTimingData(const wchar_t* category, const char* label) {
    // A null argument becomes empty text, since a string must not be built from a null pointer.
    kotest::TimingMark mark{category ? category : L"", label ? label : ""};
    std::function<void(const kotest::TimingMark&)> call;
    {
        const std::lock_guard lock(gMutex);
        marks().push_back(mark);
        // Copied under the lock but called after its release, so an observer may itself write or
        // read marks without locking the mutex twice.
        call = observer();
    }
    if (call)
        call(mark);
}

void kotest::onTimingMark(std::function<void(const TimingMark&)> called) {
    const std::lock_guard lock(gMutex);
    observer() = std::move(called);
}

std::vector<kotest::TimingMark> kotest::timingMarks() {
    const std::lock_guard lock(gMutex);
    return marks();
}

void kotest::resetTimingMarks() {
    const std::lock_guard lock(gMutex);
    marks().clear();
    observer() = nullptr;
}
