/*
 * Works directly on the faces of a KoModelBody and their named integer lists, and touches no
 * entity or revision. The pointers that getAllFaces gives lead into the body's own face list, so
 * they hold only until that list is resized or replaced.
 */
#include "geomentobj/KoDbQsk.h"

#include <algorithm>

namespace {

bool named(const wchar_t* name) {
    return name != nullptr && *name != L'\0';
}

// The face type is a parameter so that one search serves both const and writable faces.
template <class Face>
auto findAttribute(Face& face, const wchar_t* name) {
    return std::find_if(face.attributes.begin(), face.attributes.end(),
                        [&](const KoFaceAttribute& a) { return a.name == name; });
}

} // namespace

KoKernel::Status KoDbQsk::getAllFaces(KoModelBody* body, KoArray<KoModelFace*>& faces, bool) {
    if (!body)
        return KoKernel::Status::kUnsupported;
    faces.removeAll();
    for (KoModelFace& face : body->faces)
        faces.append(&face);
    return KoKernel::Status::kOk;
}

KoKernel::Status KoDbQsk::getIntAttribsFromEntity(const KoModelFace* face, const wchar_t* name,
                                                  KoArray<std::int32_t>& values) {
    if (!face || !named(name))
        return KoKernel::Status::kUnsupported;
    values.removeAll();
    // A missing name is no error: the caller gets kOk and an empty array.
    const auto found = findAttribute(*face, name);
    if (found != face->attributes.end())
        for (const std::int32_t value : found->values)
            values.append(value);
    return KoKernel::Status::kOk;
}

KoKernel::Status KoDbQsk::attachIntAttribToEntity(KoModelFace* face, const wchar_t* name,
                                                  std::int32_t value) {
    if (!face || !named(name))
        return KoKernel::Status::kUnsupported;
    // Attaching 4 and then 9 under one name gives the list 4, 9; equal values are kept too.
    const auto found = findAttribute(*face, name);
    if (found != face->attributes.end())
        found->values.push_back(value);
    else
        face->attributes.push_back({name, {value}});
    return KoKernel::Status::kOk;
}

KoKernel::Status KoDbQsk::removeIntAttribsFromEntity(KoModelFace* face, const wchar_t* name) {
    if (!face || !named(name))
        return KoKernel::Status::kUnsupported;
    // Erases every entry of the name, also repeated ones, of which findAttribute would see only
    // the first.
    std::erase_if(face->attributes, [&](const KoFaceAttribute& a) { return a.name == name; });
    return KoKernel::Status::kOk;
}
