#pragma once
// Solids of a model file put into a drawing's model space, as a user would
// insert them: one solid entity per body of the file.

#include "kodb/KoDbObjectId.h"

#include <filesystem>
#include <string>
#include <vector>

class KoDbDatabase;

namespace kohost {

// Appends the new solids' ids; an empty text when every body was added, else
// what went wrong (nothing is added when the file does not read or holds no
// body).
std::string addModelSpaceSolids(KoDbDatabase* database, const std::filesystem::path& file,
                                std::vector<KoDbObjectId>& solids);

} // namespace kohost
