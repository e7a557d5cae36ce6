#pragma once
// The persistent-subentity naming data of solids, surfaces and regions: what
// keeps a face recognisable when the body is recomputed. The kernel keeps it
// on the faces as the integer attribute kNamingAttribute, valued with the
// face's number (its position + 1); a body has all its mandatory naming data
// when every face carries it.

#include "kout/VornStatus.h"

class KoDbDatabase;
class KoDbEntity;
struct KoModelBody;

class KoDbAssocPersSubentManager {
public:
    static constexpr const wchar_t* kNamingAttribute = L"KoPersSubentName";

    // Names the faces of the entity's body that lack naming data. The entity
    // is open for read or write (opened for read, it is upgraded for the
    // change and downgraded again); the provisional flag is kept by the
    // kernel's naming alone. eRefused for an entity without body or of
    // another database; the upgrade's status when the entity cannot be
    // written.
    static Vorn::ErrorStatus insureBodyHasMandatoryPersSubentNamingData(KoDbDatabase* database,
                                                                        KoDbEntity* entity,
                                                                        bool provisional);
    // False for a null body.
    static bool doesBodyHaveAllMandatoryPersSubentNamingData(const KoModelBody* body);
};
