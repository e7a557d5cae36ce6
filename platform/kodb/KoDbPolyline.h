#pragma once
// A polyline entity: straight segments through its vertices, closed or open.
// It carries the persistent ids the associative framework gave its vertices
// and its segments (edges), which sketch constraints name.

#include "kodb/KoDbCurve.h"
#include "koge/KoGePoint3d.h"

#include <cstdint>
#include <vector>

class KoDbPolyline : public KoDbCurve {
public:
    KoRxClass* isA() const override;
    static KoRxClass* desc();

    const std::vector<KoGePoint3d>& vertices() const { return mVertices; }
    bool isClosed() const { return mClosed; }
    // eRefused for fewer than two vertices or a vertex that is not finite.
    Vorn::ErrorStatus setVertices(const std::vector<KoGePoint3d>& vertices, bool closed);
    // One segment per pair of neighbours, and the closing one when closed.
    int numSegments() const;

    Vorn::ErrorStatus transformBy(const KoGeMatrix3d& matrix) override;

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    std::vector<KoGePoint3d> mVertices;
    bool mClosed = false;
};
