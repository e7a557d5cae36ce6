#pragma once
// A Merrow design that the host document holds in memory, by its path or
// key: its bodies as the kernel's body files read them back (renumbered, so
// that a face keeps its position in a dump), whether it is the flat pattern
// of a sheet-metal design, and a revision that changes with every change of
// its bodies and that no other source of the process had.

#include "geomentobj/KoModelBody.h"
#include "kout/KoString.h"
#include "kout/VornStatus.h"

#include <cstdint>
#include <string>
#include <vector>

class KoMemMerrowSource {
public:
    explicit KoMemMerrowSource(KoString path);

    const KoString& path() const { return mPath; }
    bool isFlatPattern() const { return mFlatPattern; }
    void setFlatPattern(bool flatPattern) { mFlatPattern = flatPattern; }

    // Takes the bodies, each renumbered; eRefused, with the bodies as they
    // were, when one has no solid or the kernel cannot write it.
    Vorn::ErrorStatus setBodies(const std::vector<KoModelBody>& bodies);
    const std::vector<KoModelBody>& bodies() const { return mBodies; }
    // Each body's file (BREP text), in the bodies' order.
    const std::vector<std::string>& bodyFileTexts() const { return mTexts; }
    std::uint64_t revision() const { return mRevision; }

private:
    KoString mPath;
    bool mFlatPattern = false;
    std::vector<KoModelBody> mBodies;
    std::vector<std::string> mTexts;
    std::uint64_t mRevision;
};
