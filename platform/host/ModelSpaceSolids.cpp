/*
 * Reads a model file and appends one solid per body to the drawing's model space. The whole file
 * is read and checked before the model space is opened for writing, so a bad file leaves the
 * drawing untouched. A failure at a later body stops the loop, but the solids before it stay in
 * the drawing with their ids in the list.
 */
#include "host/ModelSpaceSolids.h"

#include "geomentobj/KoDb3dSolid.h"
#include "geomentobj/KoModelFileReader.h"
#include "kodb/KoDbBlockTableRecord.h"
#include "kodb/KoDbDatabase.h"
#include "kodb/KoDbObjectPointer.h"

#include <memory>

namespace kohost {

std::string addModelSpaceSolids(KoDbDatabase* database, const std::filesystem::path& file,
                                std::vector<KoDbObjectId>& solids) {
    if (database == nullptr)
        return "no drawing";
    KoModelFile model;
    const KoModelFileResult read = KoModelFileReader::readFile(file, model);
    if (!read.ok())
        return file.string() + " does not read (line " + std::to_string(read.line) +
               "): " + read.message;
    if (model.bodies.empty())
        return file.string() + " holds no body";
    KoDbObjectPointer<KoDbBlockTableRecord> modelSpace(database->modelSpaceId(),
                                                       KoDbOpenMode::kForWrite);
    if (modelSpace.openStatus() != Vorn::eOk)
        return "the model space cannot be opened";
    for (const KoModelBody& body : model.bodies) {
        auto made = std::make_unique<KoDb3dSolid>();
        KoDbObjectId id;
        // If the append fails, the smart pointer still owns the solid and deletes it.
        if (modelSpace->appendKoDbEntity(id, made.get()) != Vorn::eOk)
            return "the model space refused a solid";
        // The database owns it now; it takes its body once it is in.
        KoDb3dSolid* solid = made.release();
        const bool shaped = solid->setBody(body) == Vorn::eOk;
        // A solid without its body is erased while still open, and its id is not handed out.
        if (!shaped)
            solid->erase();
        solid->close();
        if (!shaped)
            return "a body of " + file.string() + " is no solid";
        solids.push_back(id);
    }
    return std::string();
}

} // namespace kohost
