#pragma once
// What an evaluation of a view's sketch block reports about the symbol
// sketches in it (KoDbViewRepUtil::evaluateViewSketchBlockTableRecord): one
// result per section or detail sketch, whose flag is set when its definition
// could not be evaluated (its entity gone or of no kind a symbol is drawn
// with).

#include "kodb/KoDbObjectId.h"

#include <vector>

class KoRxSketchManager;

class KoDbViewSketchBlockTableRecordEvaluationCallback {
public:
    struct SymbolSketchEvaluationResult {
        KoDbObjectId sketch;
        bool flag = false;
    };

    // Mode 0 evaluates every symbol sketch of the manager whose definition
    // lies in the block. A null manager has none.
    KoDbViewSketchBlockTableRecordEvaluationCallback(const KoRxSketchManager* manager,
                                                     const KoDbObjectId& blockId, int mode);

    // The section and detail sketches the evaluation covers, in the
    // manager's order.
    const KoDbObjectIdArray& symbolSketches() const { return mSymbolSketches; }
    // Empty until the block is evaluated.
    const std::vector<SymbolSketchEvaluationResult>& evaluationResults() const { return mResults; }

private:
    friend class KoDbViewRepUtil;

    KoDbObjectId mBlockId;
    KoDbObjectIdArray mSymbolSketches;
    std::vector<SymbolSketchEvaluationResult> mResults;
};
