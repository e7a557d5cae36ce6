#pragma once
// A host entity over a kernel body: the common part of solids, surfaces and
// regions. It keeps its body as the body's own file reads it back (see
// KoBodyFile.h: faces sit at the same positions in the entity, in a dump and
// in what the server reads), its colour and material, and each face's own
// colour and material (none by default). Everything is filed with the
// entity and undone with it.
//
// What a body dump shows of the entity (its solid, its colour and material,
// its faces' colours and materials) carries a revision, a number that no
// other state of any entity of the process had: it changes with each such
// change, comes back with an undo of it, and tells a snapshot whether the
// entity changed since. Attributes on the body's faces (tags, naming data)
// change no revision.

#include "geomentobj/KoDbImpModelerGeometry.h"
#include "geomentobj/KoModelBody.h"
#include "kodb/KoCmColor.h"
#include "kodb/KoDbEntity.h"

#include <cstdint>
#include <string>
#include <vector>

class KoDbBodyEntity : public KoDbEntity {
public:
    KoDbBodyEntity();
    ~KoDbBodyEntity() override;

    KoRxClass* isA() const override;
    static KoRxClass* desc();

    KoCmColor color() const override { return mColor; }
    KoDbObjectId materialId() const override;
    // Need the entity open for write.
    Vorn::ErrorStatus setColor(const KoCmColor& color);
    Vorn::ErrorStatus setMaterialId(const KoDbObjectId& materialId);

    // Takes the body (its solid must be built), renumbered as its body file
    // reads it back; the faces' attributes come along and their colours and
    // materials start as none. eRefused for a body without solid or one the
    // kernel cannot write; eRefused while the body is lent.
    Vorn::ErrorStatus setBody(const KoModelBody& body);
    bool hasBody() const { return static_cast<bool>(mBody.shape); }
    const KoModelBody& body() const { return mBody; }
    // The body's file (BREP text); empty without body.
    const std::string& bodyFileText() const { return mBodyText; }
    std::uint64_t revision() const { return mRevision; }

    KoDbImpModelerGeometry* modelerGeometry() { return &mGeometry; }
    const KoDbImpModelerGeometry* modelerGeometry() const { return &mGeometry; }

    void dwgOutFields(KoDbDwgFiler& filer) const override;
    Vorn::ErrorStatus dwgInFields(KoDbDwgFiler& filer) override;

private:
    friend class KoDbImpModelerGeometry;

    struct FaceLook {
        KoCmColor color = KoCmColor::none();
        KoDbHandle material;
    };

    // A change that a dump shows: the prior state goes to undo, then the
    // change, then a new revision.
    template <class Assign>
    Vorn::ErrorStatus changeShown(Assign&& assign) {
        return modify([&] {
            assign();
            mRevision = newRevision();
        });
    }
    static std::uint64_t newRevision();

    KoModelBody mBody;
    std::string mBodyText;
    bool mLent = false;
    KoCmColor mColor;
    KoDbHandle mMaterial;
    std::vector<FaceLook> mFaces;
    std::uint64_t mRevision;
    KoDbImpModelerGeometry mGeometry;
};
