/*
 * Stands in for a real viewport draw: code under test draws into it and the test then reads the
 * records. The traits and geometry objects write to the same list, which keeps trait changes and
 * shapes in the order they were made. A test sets the viewport and starting traits first, runs the
 * draw, then reads records() or recordsOf(). clear() empties the list between draws.
 */
#pragma once
// Test control: a viewport draw that records, in order, every trait set and
// every polyline, polygon and image drawn, with a viewport whose pixel size
// and viewing direction a test sets.

#include "kodb/KoGiSubEntityTraits.h"
#include "kodb/KoGiViewportDraw.h"

#include <cstdint>
#include <vector>

namespace kotest {

// One flat record serves all kinds, so check kind before reading a field: the fields of other
// kinds hold only their defaults.
struct ViewportDrawRecord {
    enum Kind { color, trueColor, lineType, fillType, polyline, polygon, image };
    Kind kind = color;
    std::uint16_t colorIndex = 0;
    KoCmEntityColor entityColor;
    KoDbObjectId linetype;
    int fill = 0;
    std::vector<KoGePoint3d> points; // polyline, polygon; an image's origin
    KoGeVector3d u, v;               // image sides
    std::uint32_t imageWidth = 0, imageHeight = 0;
    // Borrowed from the drawn image, never freed here.
    const KoGiPixelBGRA32* pixels = nullptr;
    int transparency = 0;
    bool hasNormal = false;
    std::intptr_t marker = -1;
};

class RecordingViewportDraw : public KoGiViewportDraw {
public:
    RecordingViewportDraw();

    // Pixels per drawing unit (the same along x and y); 1 by default.
    void setPixelsPerUnit(double pixels) { mViewport.pixels = pixels; }
    // Looking down -z by default.
    void setViewDir(const KoGeVector3d& direction) { mViewport.direction = direction; }
    // The traits as a draw starts with them.
    void setCurrentLineType(const KoDbObjectId& linetype) { mTraits.linetypeId = linetype; }
    // Writes the member directly instead of calling the setter, so the starting colour leaves no
    // record that a test would have to skip.
    void setCurrentTrueColor(const KoCmEntityColor& color) { mTraits.entityColor = color; }
    const KoGiSubEntityTraits& traits() const { return mTraits; }

    // This is the live list, not a copy: later drawing adds to it, and may move its elements, so
    // do not hold a reference to one across a draw.
    const std::vector<ViewportDrawRecord>& records() const { return mRecords; }
    // The records of one kind, in order.
    std::vector<ViewportDrawRecord> recordsOf(ViewportDrawRecord::Kind kind) const;
    // Traits and viewport settings survive; a following draw starts with the traits the last one
    // left.
    void clear() { mRecords.clear(); }

    // The interface hands out changeable traits from a const draw, which is why mTraits is
    // mutable.
    KoGiSubEntityTraits& subEntityTraits() const override { return mTraits; }
    const KoGiViewportGeometry& geometry() const override { return mGeometry; }
    const KoGiViewport& viewport() const override { return mViewport; }

private:
    class Traits : public KoGiSubEntityTraits {
    public:
        explicit Traits(std::vector<ViewportDrawRecord>& records) : mRecords(records) {}
        void setColor(std::uint16_t colorIndex) override;
        // Derived from the shared colour, so after setTrueColor it answers the index which that
        // colour reports.
        std::uint16_t color() const override { return entityColor.colorIndex(); }
        // The parameter hides the member, hence this->. The weight is held for lineWeight() and
        // adds no record.
        void setLineWeight(KoDbLineWeight weight) override { this->weight = weight; }
        KoDbLineWeight lineWeight() const override { return weight; }
        void setLineType(const KoDbObjectId& linetypeId) override;
        KoDbObjectId lineType() const override { return linetypeId; }
        void setTrueColor(const KoCmEntityColor& color) override;
        KoCmEntityColor trueColor() const override { return entityColor; }
        void setFillType(int type) override;
        int fillType() const override { return fill; }

        KoCmEntityColor entityColor = KoCmEntityColor::byIndex(7);
        KoDbLineWeight weight = kLnWtByLayer;
        KoDbObjectId linetypeId;
        int fill = 2;

    private:
        std::vector<ViewportDrawRecord>& mRecords;
    };
    // The drawing methods are const but can still append, because the list is reached through a
    // reference.
    class Geometry : public KoGiViewportGeometry {
    public:
        explicit Geometry(std::vector<ViewportDrawRecord>& records) : mRecords(records) {}
        bool polyline(std::uint32_t count, const KoGePoint3d* points, const KoGeVector3d* normal,
                      std::intptr_t subEntityMarker) const override;
        bool polygon(std::uint32_t count, const KoGePoint3d* points) const override;
        bool image(const KoGiImageBGRA32& image, const KoGePoint3d& origin, const KoGeVector3d& u,
                   const KoGeVector3d& v, int transparencyMode) const override;

    private:
        std::vector<ViewportDrawRecord>& mRecords;
    };
    class Viewport : public KoGiViewport {
    public:
        // The point is ignored, so the scale is the same all over the view: with pixels at 4, a
        // unit square measures 4 by 4 pixels anywhere.
        void getNumPixelsInUnitSquare(const KoGePoint3d&, KoGePoint2d& out) const override {
            out = KoGePoint2d(pixels, pixels);
        }
        KoGeVector3d viewDir() const override { return direction; }
        double pixels = 1.0;
        KoGeVector3d direction{0, 0, -1};
    };

    // Traits and geometry hold references to this vector, so it must be emptied in place and live
    // as long as they do.
    mutable std::vector<ViewportDrawRecord> mRecords;
    mutable Traits mTraits;
    Geometry mGeometry;
    Viewport mViewport;
};

} // namespace kotest
