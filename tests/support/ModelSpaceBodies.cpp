/*
 * Builds solid bodies from model text or from the example model file, puts them into a drawing's
 * model space as entities, and reads or changes them there through their object ids. Bodies travel
 * by value: a body that was added is read back with bodyOf, and later changes go to the entity,
 * not to the caller's body. Each helper opens the entity for its own call, so a caller must not
 * hold it open in a conflicting mode. Attribute changes borrow the body from the entity's modeler
 * geometry and hand it back afterwards.
 */
#include "support/ModelSpaceBodies.h"

#include "geomentobj/KoDbImpModelerGeometry.h"
#include "geomentobj/KoDbRegion.h"
#include "geomentobj/KoDbSurface.h"
#include "geomentobj/KoModelFileReader.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

namespace testbodies {

namespace {

// Six decimals are kept, so a coordinate such as 0.0000004 is written as 0.000000 and a box
// thinner than that collapses.
std::string number(double value) {
    return std::to_string(value);
}

// A failed read is reported as a test failure but does not stop the test; the caller then gets the
// first body that was read, or an empty one.
KoModelBody readOne(const KoModelFileResult& result, KoModelFile& model) {
    EXPECT_TRUE(result.ok()) << "line " << result.line << ": " << result.message;
    return model.bodies.empty() ? KoModelBody() : model.bodies.front();
}

// The body of a write-open entity, for a change of its faces.
template <class Change>
Vorn::ErrorStatus changeBody(const KoDbObjectId& entityId, Change&& change) {
    KoDbObjectPointer<KoDbBodyEntity> entity(entityId, KoDbOpenMode::kForWrite);
    if (entity.openStatus() != Vorn::eOk)
        return entity.openStatus();
    KoDbImpModelerGeometry* geometry = entity->modelerGeometry();
    KoModelBody* body = geometry->lendBody();
    // Nothing was lent here, so there is nothing to give back.
    if (!body)
        return Vorn::eRefused;
    // The status is held until the body is back with its geometry, so a refused change also
    // returns what it borrowed. A change must therefore finish its checks before it touches the
    // body.
    const Vorn::ErrorStatus status = change(*body, *entity.object());
    geometry->giveBackBody(body);
    return status;
}

} // namespace

// Writes the box as model text and reads it like a file. The corners must be given low to high,
// because the face normals are fixed: with x0 above x1 the face marked 1 0 0 would lie on the low
// side.
KoModelBody box(double x0, double y0, double z0, double x1, double y1, double z1) {
    std::string text = "komodel 1\nkind part\nbody 1\n";
    const double xs[] = {x0, x1, x1, x0}, ys[] = {y0, y0, y1, y1};
    // Vertices 1 to 4 go round the z0 level and 5 to 8 round z1 in the same order. Level 1 with i
    // = 2 gives vertex 7 at (x1, y1, z1), straight above vertex 3.
    for (int level = 0; level < 2; ++level)
        for (int i = 0; i < 4; ++i)
            text += "vertex " + std::to_string(level * 4 + i + 1) + " " + number(xs[i]) + " " +
                    number(ys[i]) + " " + number(level ? z1 : z0) + "\n";
    text += "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nline 5 5 6\nline 6 6 7\n"
            "line 7 7 8\nline 8 8 5\nline 9 1 5\nline 10 2 6\nline 11 3 7\nline 12 4 8\n"
            "face 0 0 -1\nloop 1 2 3 4\nface 0 0 1\nloop 5 6 7 8\nface 0 -1 0\nloop 1 10 5 9\n"
            "face 1 0 0\nloop 2 11 6 10\nface 0 1 0\nloop 3 12 7 11\nface -1 0 0\n"
            "loop 4 9 8 12\nend\n";
    KoModelFile model;
    return readOne(KoModelFileReader::readText(text, model), model);
}

// The file is found from the path this source was compiled under, so the source tree must still be
// there when the test runs.
KoModelBody bracket() {
    const std::filesystem::path path =
        (std::filesystem::path(__FILE__).parent_path() / "../../examples/models/lbracket.kmodel")
            .lexically_normal();
    KoModelFile model;
    return readOne(KoModelFileReader::readFile(path, model), model);
}

// Compares whole vectors, so the normal given needs the same length as the stored one: (0, 0, 2)
// does not find a face with (0, 0, 1). The first match wins, and the position counts from 0.
int faceFacing(const KoModelBody& body, const KoGeVector3d& normal) {
    for (std::size_t k = 0; k < body.faces.size(); ++k)
        if ((body.faces[k].normal - normal).length() < 1e-9)
            return static_cast<int>(k);
    return -1;
}

template <class T>
KoDbObjectId add(KoDbDatabase* database, const KoModelBody& body, const KoCmColor& color) {
    KoDbObjectPointer<KoDbBlockTableRecord> modelSpace(database->modelSpaceId(),
                                                       KoDbOpenMode::kForWrite);
    EXPECT_EQ(modelSpace.openStatus(), Vorn::eOk);
    if (modelSpace.openStatus() != Vorn::eOk)
        return KoDbObjectId::kNull;
    auto* entity = new T;
    KoDbObjectId id;
    // Until the append succeeds the entity belongs to this function and is deleted here;
    // afterwards it belongs to the database and is closed instead.
    if (modelSpace->appendKoDbEntity(id, entity) != Vorn::eOk) {
        delete entity;
        ADD_FAILURE() << "the model space refused the body";
        return KoDbObjectId::kNull;
    }
    // A refused body or colour fails the test, yet the id is still returned because the entity is
    // already in the model space.
    EXPECT_EQ(entity->setBody(body), Vorn::eOk);
    EXPECT_EQ(entity->setColor(color), Vorn::eOk);
    entity->close();
    return id;
}

// The template's definition is in this source file, so other sources can link just the classes
// instantiated here. Another entity class needs its own line.
template KoDbObjectId add<KoDb3dSolid>(KoDbDatabase*, const KoModelBody&, const KoCmColor&);
template KoDbObjectId add<KoDbSurface>(KoDbDatabase*, const KoModelBody&, const KoCmColor&);
template KoDbObjectId add<KoDbRegion>(KoDbDatabase*, const KoModelBody&, const KoCmColor&);

KoModelBody bodyOf(const KoDbObjectId& entityId) {
    KoDbObjectPointer<KoDbBodyEntity> entity(entityId, KoDbOpenMode::kForRead);
    return entity.openStatus() == Vorn::eOk ? entity->body() : KoModelBody();
}

Vorn::ErrorStatus setFaceColor(const KoDbObjectId& entityId, int position,
                               const KoCmColor& color) {
    KoDbObjectPointer<KoDbBodyEntity> entity(entityId, KoDbOpenMode::kForWrite);
    if (entity.openStatus() != Vorn::eOk)
        return entity.openStatus();
    // Positions count from 0 but subentity indexes from 1, so position 0 is face 1.
    return entity->modelerGeometry()->setSubentColor({KoDbSubentId::kFaceSubentType, position + 1},
                                                     color);
}

Vorn::ErrorStatus setColor(const KoDbObjectId& entityId, const KoCmColor& color) {
    KoDbObjectPointer<KoDbBodyEntity> entity(entityId, KoDbOpenMode::kForWrite);
    return entity.openStatus() != Vorn::eOk ? entity.openStatus() : entity->setColor(color);
}

// An empty result can mean a failed open, a position out of range, a missing attribute or one
// without values; a test that must tell them apart has to check more.
std::vector<std::int32_t> attribute(const KoDbObjectId& entityId, int position,
                                    const wchar_t* name) {
    KoDbObjectPointer<KoDbBodyEntity> entity(entityId, KoDbOpenMode::kForRead);
    // The cast turns a negative position such as -1 into a huge number, so this one comparison
    // also turns away what faceFacing returns for no match.
    if (entity.openStatus() != Vorn::eOk ||
        static_cast<std::size_t>(position) >= entity->body().faces.size())
        return {};
    for (const KoFaceAttribute& a : entity->body().faces[static_cast<std::size_t>(position)].attributes)
        if (a.name == name)
            return a.values;
    return {};
}

Vorn::ErrorStatus setAttribute(const KoDbObjectId& entityId, int position, const wchar_t* name,
                               std::vector<std::int32_t> values) {
    return changeBody(entityId, [&](KoModelBody& body, KoDbBodyEntity&) {
        if (static_cast<std::size_t>(position) >= body.faces.size())
            return Vorn::eRefused;
        auto& attributes = body.faces[static_cast<std::size_t>(position)].attributes;
        // Erasing first keeps one attribute per name; the replacement goes to the end of the list,
        // so its place may change.
        std::erase_if(attributes, [&](const KoFaceAttribute& a) { return a.name == name; });
        attributes.push_back({name, std::move(values)});
        return Vorn::eOk;
    });
}

// Removing a name the face does not carry still answers eOk.
Vorn::ErrorStatus removeAttribute(const KoDbObjectId& entityId, int position,
                                  const wchar_t* name) {
    return changeBody(entityId, [&](KoModelBody& body, KoDbBodyEntity&) {
        if (static_cast<std::size_t>(position) >= body.faces.size())
            return Vorn::eRefused;
        std::erase_if(body.faces[static_cast<std::size_t>(position)].attributes,
                      [&](const KoFaceAttribute& a) { return a.name == name; });
        return Vorn::eOk;
    });
}

} // namespace testbodies
