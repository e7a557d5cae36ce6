#pragma once
// Sample records with every field away from its default, and the table of
// every record the byte format carries: how to write the sample and how to
// tell that a read gave it back. Shared by the tests and the fuzz seed corpus.

#include "koge/KoGeCurve3d.h"
#include "requests/kobk/DrawingReference.h"
#include "requests/kobk/HoleFeatureData.h"
#include "requests/kobk/KoDbModelRepInfos.h"
#include "requests/kobk/ThreadFeatureData.h"
#include "requests/kobk/ThreadInfo.h"
#include "requests/kobk/ViewData.h"
#include "requests/kobk/ViewSourceDocInfo.h"
#include "server/kobk/ByteCursor.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace kobktest {

// A curve kind that the byte format does not carry.
class UnsupportedCurve : public KoGeCurve3d {
public:
    static constexpr int kKind = 99;
    KoGe::EntityId type() const override { return static_cast<KoGe::EntityId>(kKind); }
    KoGeCurve3d* copy() const override { return new UnsupportedCurve(*this); }
    KoGeCurve3d& transformBy(const KoGeMatrix3d&) override { return *this; }
};

using OwnedCurves = std::vector<std::unique_ptr<KoGeCurve3d>>;

// One curve of each of the six kinds that travel.
OwnedCurves everyCurveKind();
// Same kind and same fields; two nulls are the same.
bool sameCurve(const KoGeCurve3d* a, const KoGeCurve3d* b);

kobk::ViewData fullViewData();
kobk::KoDbModelRepInfos fullModelRepInfos();
kobk::ViewSourceDocInfo fullSourceDocInfo();
std::vector<kobk::DrawingReference> fullReferences();
kobk::HoleFeatureData fullHole();
kobk::ThreadFeatureData fullThread();
kobk::DVO::ThreadInfo fullThreadInfo();

struct RecordCase {
    std::string name;
    std::function<void(kobk::ByteCursor&)> write;
    // Reads one record into a default destination; true when it is the sample.
    std::function<bool(kobk::ByteCursor&)> readsBack;
    // Records with a count or a fixed layout fail on every proper prefix; a
    // whole-record list or an edge cut after its curve is a shorter valid record.
    bool everyPrefixFails = true;
};

// Names the case in test output, instead of its bytes.
inline void PrintTo(const RecordCase& recordCase, std::ostream* out) {
    *out << recordCase.name;
}

const std::vector<RecordCase>& recordCases();
std::vector<std::uint8_t> imageOf(const RecordCase& recordCase);

} // namespace kobktest
