/*
 * Gives the unnamed faces of a body their number as an attribute and checks whether every face has
 * one. Naming borrows the body from the entity's modeler geometry, changes it and gives it back,
 * all while the entity is open for write.
 */
#include "geomentobj/KoDbAssocPersSubentManager.h"

#include "geomentobj/KoDbImpModelerGeometry.h"
#include "geomentobj/KoDbQsk.h"
#include "kodb/KoDbEntity.h"

#include <algorithm>

namespace {
// Only the attribute's presence counts, not its value.
bool isNamed(const KoModelFace& face) {
    return std::any_of(face.attributes.begin(), face.attributes.end(), [](const auto& a) {
        return a.name == KoDbAssocPersSubentManager::kNamingAttribute;
    });
}
} // namespace

Vorn::ErrorStatus KoDbAssocPersSubentManager::insureBodyHasMandatoryPersSubentNamingData(
    KoDbDatabase* database, KoDbEntity* entity, bool) {
    KoDbImpModelerGeometry* geometry = KoDbImpModelerGeometry::getImpModelerGeometry(entity);
    if (!geometry || !database || entity->database() != database)
        return Vorn::eRefused;
    // Remembers who opened the entity for write, so that a caller's own write access is not
    // downgraded at the end.
    const bool upgraded = !entity->isWriteEnabled();
    if (upgraded)
        if (const Vorn::ErrorStatus status = entity->upgradeOpen(); status != Vorn::eOk)
            return status;
    Vorn::ErrorStatus status = Vorn::eRefused;
    if (KoModelBody* body = geometry->lendBody()) {
        for (std::size_t k = 0; k < body->faces.size(); ++k)
            if (!isNamed(body->faces[k]))
                KoDbQsk::attachIntAttribToEntity(&body->faces[k], kNamingAttribute,
                                                 static_cast<std::int32_t>(k + 1));
        geometry->giveBackBody(body);
        status = Vorn::eOk;
    }
    if (upgraded)
        entity->downgradeOpen();
    return status;
}

bool KoDbAssocPersSubentManager::doesBodyHaveAllMandatoryPersSubentNamingData(
    const KoModelBody* body) {
    // A body without faces passes, as all_of holds for an empty range.
    return body && std::all_of(body->faces.begin(), body->faces.end(), isNamed);
}
