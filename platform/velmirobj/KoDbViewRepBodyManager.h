#pragma once
// The body manager of a drawing view: the projected holder of each body the
// view shows (a KoDbViewRepProjectedHolder owned by the view rep), the bodies
// its section cuts and the body overrides last loaded for the view. Part of
// the view rep's state.

#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"
#include "velmirobj/KoDbOccurrencePath.h"

#include <cstdint>
#include <vector>

class KoDbFieldReader;
class KoDbFieldWriter;
class KoDbViewRep;
struct KoDbViewRepComputeContext;

// One body instance that the view's section cuts, and the occurrence it is
// of; several instances (the pieces of one cut body) may share an occurrence.
struct KoDbViewRepCutBody {
    std::uint64_t bodyInstanceId = 0;
    KoDbOccurrencePath path;
    bool operator==(const KoDbViewRepCutBody&) const = default;
};

class KoDbViewRepBodyManager {
public:
    explicit KoDbViewRepBodyManager(KoDbViewRep& owner) : mOwner(owner) {}
    KoDbViewRepBodyManager(const KoDbViewRepBodyManager&) = delete;
    KoDbViewRepBodyManager& operator=(const KoDbViewRepBodyManager&) = delete;

    // Null when the body has no holder in the view.
    KoDbObjectId projectedHolderId(std::uint64_t bodyInstanceId) const;

    // Replaced whenever the view's bodies are cut anew; the setter answers
    // eRefused when the view rep is not open for write.
    void getCutBodies(std::vector<KoDbViewRepCutBody>& cutBodies) const {
        cutBodies = mState.cutBodies;
    }
    Vorn::ErrorStatus setCutBodies(const std::vector<KoDbViewRepCutBody>& cutBodies);

    // Reads the overrides the back end wrote to the view's configuration path
    // (KoDbViewRepBodyManagerUtil::configurationPath) and keeps a copy.
    // eRefused when the view rep is not open for write; eOpenFailed when no
    // readable file is there, and what was loaded before stays.
    Vorn::ErrorStatus loadBodyOverrides();
    const std::vector<std::uint8_t>& bodyOverrides() const { return mState.overrides; }

    // Brings the projected holders up to date after a compute pass, rebuilt
    // when the context asks for it. eRefused when the view rep is not open
    // for write. The stand-in's holders follow the view's curves already, so
    // it only records the call (kotest::viewLibraryCalls).
    Vorn::ErrorStatus updateProjectedHolders(const KoDbViewRepComputeContext& context);

private:
    friend class KoDbViewRep;
    friend class KoDbViewRepHelper;

    struct Holder {
        std::uint64_t body = 0;
        KoDbHandle holder;
    };
    struct State {
        std::vector<Holder> holders;
        std::vector<std::uint8_t> overrides;
        std::vector<KoDbViewRepCutBody> cutBodies;
    };
    void write(KoDbFieldWriter& io) const;
    State read(KoDbFieldReader& io) const;

    KoDbViewRep& mOwner;
    State mState;
};
