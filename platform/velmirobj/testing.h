#pragma once
// Test control of the drawing-view object library.

#include "kout/VornStatus.h"

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

class KoDbObjectId;

namespace kotest {
// The next count calls of KoCvBdrStorageUtil::unpack fail (eGeneralFailure).
void failNextUnpacks(int count);
// KoCvBdrStorageUtil::pack fails (eGeneralFailure) until reset.
void setPackFails(bool fails);
// KoDbAssocViewRepActionBodyUtil::viewRepIdsOnDatabase answers eGeneralFailure
// until reset.
void setViewRepListingFails(bool fails);

// Operations of the view reps that a test makes fail: each answers
// eGeneralFailure (and changes nothing) until the fault is cleared.
enum class ViewRepFault {
    createViewRep,
    addBdrViewIdToMappings,
    updateViewRep,
    getViewStyle,
    getShowHatch,
    getViewIdentifier,
    getViewLabel,
    getViewSymbol,
    getDetailSymbolModelEdgeType,
    loadBodyOverrides,
    updateProjectedHolders,
    evaluateViewSketch,
};
void setViewRepFault(ViewRepFault fault, bool fails);
bool hasViewRepFault(ViewRepFault fault);
void resetViewRepFaults();

// Makes parent the parent of child as a drawing file could hold it: the
// child's parent link and the parent's children list, with no check, so a
// test can link views in a cycle. Both are opened for write in turn; the
// first failing open's status is answered.
Vorn::ErrorStatus linkViewReps(const KoDbObjectId& child, const KoDbObjectId& parent);

// The calls a view compute makes of the library's per-view work, in order:
// "operation <view rep handle>" and its arguments after ", ", as
// "updateProjectedHolders 2a, pass 0, rebuild" (handle in hexadecimal).
std::vector<std::string>& viewLibraryCalls();
void recordViewLibraryCall(const char* operation, const KoDbObjectId& viewRepId,
                           std::initializer_list<std::string> arguments = {});

// Calls of KoDbViewRepBodyManagerUtil::startModeler since the last reset.
int modelerStarts();
void resetModelerStarts();

// The timing marks written (KoCvPerfUtil::writeTimingData), in order.
struct TimingMark {
    std::wstring category;
    std::string label;
};
std::vector<TimingMark> timingMarks();
// Called with each mark as it is written (none after reset), so a test can
// place the marks among other logs.
void onTimingMark(std::function<void(const TimingMark&)> observer);
void resetTimingMarks();

// Body dumps of the model-space view managers (model space and Merrow) fail
// (eGeneralFailure, nothing written) until reset.
void setBodyDumpFails(bool fails);
bool bodyDumpFails();

// The event reactor, registered databases, the unload permission, the
// storage and view-rep faults, the model-space view managers (their dumps
// removed), the timing marks, the dump fault, the modeller's start count,
// the library call log and the cloud-model service host (none).
void resetVelmirobj();
} // namespace kotest
