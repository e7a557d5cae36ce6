#pragma once
// The model a computation reads its bodies from: where the source's files
// are, which source it is, its units and whether it is a flat pattern.

#include "vizorra/VizorraTypes.h"

namespace VZR {

class DrawingViewModelSource {
public:
    void modelSourcePath(const WStr& folder) { mFolder = folder; }
    const WStr& modelSourcePath() const { return mFolder; }
    void sourceId(const WStr& id) { sourceIdentifier = id; }

    WStr sourceIdentifier;
    double unitFactor = 1.0;
    bool flatPattern = false;

private:
    WStr mFolder;
};

} // namespace VZR
