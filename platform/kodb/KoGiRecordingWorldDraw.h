/*
 * Stands in for the host's world draw in tests. The code under test reaches the traits and the
 * geometry through the KoGiWorldDraw interface, and both append to the one vector that the draw
 * owns, which the test then reads with records(). A context has to be set before the drawing asks
 * for it, and clear() between two draws keeps their records apart.
 */
#pragma once
// Test control: a world draw that records, in order, every trait set and every
// polyline and polygon drawn, with a context whose plot-generation answer a
// test sets (or no context at all).

#include "kodb/KoGiContext.h"
#include "kodb/KoGiSubEntityTraits.h"
#include "kodb/KoGiWorldDraw.h"
#include "kodb/KoGiWorldGeometry.h"

#include <cstdint>
#include <vector>

namespace kotest {

// One recorded call; kind tells which fields were filled, and the others keep their defaults.
// After setColor(1) the record has kind color and colorIndex 1, while points is empty and marker
// is -1.
struct DrawRecord {
    enum Kind { color, lineWeight, lineType, polyline, polygon };
    Kind kind = color;
    std::uint16_t colorIndex = 0;
    KoDbLineWeight weight = kLnWtByLayer;
    KoDbObjectId linetype;
    std::vector<KoGePoint3d> points;
    bool hasNormal = false;
    std::intptr_t marker = -1;
};

class RecordingWorldDraw : public KoGiWorldDraw {
public:
    RecordingWorldDraw();

    // No context (the default), or one that answers the plot-generation query.
    void setContext(bool present, bool plotGeneration = false);
    // A live reference: later draws add to it and clear() empties it.
    const std::vector<DrawRecord>& records() const { return mRecords; }
    // Drops the records only; the current trait values and the context setting stay.
    void clear() { mRecords.clear(); }

    KoGiSubEntityTraits& subEntityTraits() const override;
    // The same object as geometry(), so calls through either one land in the same list in call
    // order.
    const KoGiWorldGeometry& rawGeometry() const override { return mGeometry; }
    const KoGiWorldGeometry& geometry() const override { return mGeometry; }
    KoGiContext* context() override { return mHasContext ? &mContext : nullptr; }

private:
    class Traits : public KoGiSubEntityTraits {
    public:
        explicit Traits(std::vector<DrawRecord>& records) : mRecords(records) {}
        void setColor(std::uint16_t colorIndex) override;
        std::uint16_t color() const override { return mColor; }
        void setLineWeight(KoDbLineWeight weight) override;
        KoDbLineWeight lineWeight() const override { return mWeight; }
        void setLineType(const KoDbObjectId& linetypeId) override;
        KoDbObjectId lineType() const override { return mLinetype; }

    private:
        std::vector<DrawRecord>& mRecords;
        std::uint16_t mColor = 256;
        KoDbLineWeight mWeight = kLnWtByLayer;
        KoDbObjectId mLinetype;
    };
    class Geometry : public KoGiWorldGeometry {
    public:
        explicit Geometry(std::vector<DrawRecord>& records) : mRecords(records) {}
        bool polyline(std::uint32_t count, const KoGePoint3d* points, const KoGeVector3d* normal,
                      std::intptr_t subEntityMarker) const override;
        bool polygon(std::uint32_t count, const KoGePoint3d* points) const override;

    private:
        // Being a reference, it lets the const drawing methods append to the vector.
        std::vector<DrawRecord>& mRecords;
    };
    class Context : public KoGiContext {
    public:
        bool isPlotGeneration() const override { return plotGeneration; }
        bool plotGeneration = false;
    };

    // Must stay declared before mTraits and mGeometry, which are built with a reference to it.
    mutable std::vector<DrawRecord> mRecords;
    // Mutable because subEntityTraits() is const yet hands out a traits object that can be
    // changed.
    mutable Traits mTraits;
    Geometry mGeometry;
    Context mContext;
    bool mHasContext = false;
};

} // namespace kotest
