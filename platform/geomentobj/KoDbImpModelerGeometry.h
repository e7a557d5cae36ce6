#pragma once
// The modeler geometry of a solid, surface or region: it lends the entity's
// kernel body to one borrower at a time and tells the colour and material
// of the body's faces. A face is subentity type 1 (KoDbSubentId::
// kFaceSubentType) with index k + 1 for the face at position k of the body.

#include "kodb/KoCmColor.h"
#include "kodb/KoDbFullSubentPath.h"
#include "kodb/KoDbObjectId.h"
#include "kout/VornStatus.h"

#include <memory>

class KoDbBodyEntity;
class KoDbEntity;
struct KoBodyShape;
struct KoModelBody;

class KoDbImpModelerGeometry {
public:
    explicit KoDbImpModelerGeometry(KoDbBodyEntity& owner) : mOwner(owner) {}
    KoDbImpModelerGeometry(const KoDbImpModelerGeometry&) = delete;
    KoDbImpModelerGeometry& operator=(const KoDbImpModelerGeometry&) = delete;

    // The modeler geometry of a solid, surface or region; null for any other
    // entity and for null.
    static KoDbImpModelerGeometry* getImpModelerGeometry(KoDbEntity* entity);

    // The entity's body until it is given back; null when the entity has
    // none or lent it already. Lent from an entity open for write, the
    // entity's state is recorded for undo first, and the borrower may change
    // the faces' attributes; a borrower that replaces the solid gives the
    // entity a new body (renumbered, as setBody takes one) when giving back.
    KoModelBody* lendBody();
    // Only the body lent is taken back.
    void giveBackBody(KoModelBody* body);

    // False for another kind of subentity, an index out of the body's faces,
    // or an entity without body. A face without colour of its own gives the
    // none colour; without material, the null id.
    bool getSubentColor(const KoDbSubentId& subent, KoCmColor& color) const;
    bool getSubentMaterial(const KoDbSubentId& subent, KoDbObjectId& materialId) const;
    // Need the entity open for write; eRefused for a subentity that is
    // not one of the body's faces.
    Vorn::ErrorStatus setSubentColor(const KoDbSubentId& subent, const KoCmColor& color);
    Vorn::ErrorStatus setSubentMaterial(const KoDbSubentId& subent,
                                        const KoDbObjectId& materialId);

private:
    // The face's position, or -1.
    int faceOf(const KoDbSubentId& subent) const;

    KoDbBodyEntity& mOwner;
    // The solid of the body lent, to tell whether the borrower replaced it.
    std::shared_ptr<const KoBodyShape> mLentShape;
};
