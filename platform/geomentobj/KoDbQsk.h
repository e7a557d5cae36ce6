#pragma once
// The solid kernel's operations on a body's faces that the module uses: the
// faces of a body in their fixed order (a face's position is what tags name)
// and the named integer attributes of a face. A name holds one list of
// values; attaching adds a value to the name's list.

#include "geomentobj/KoKernelStatus.h"
#include "geomentobj/KoModelBody.h"
#include "kout/KoArray.h"

#include <cstdint>

class KoDbQsk {
public:
    // Replaces 'faces' with the body's faces in order; the flag (the faces
    // of the body's lumps apart) makes no difference to the kernel's bodies,
    // which are one lump. kUnsupported for a null body.
    static KoKernel::Status getAllFaces(KoModelBody* body, KoArray<KoModelFace*>& faces,
                                        bool byLump);
    // Replaces 'values' with the values of the face's attribute of the name
    // (none when it has none). kUnsupported for a null face or an empty name.
    static KoKernel::Status getIntAttribsFromEntity(const KoModelFace* face, const wchar_t* name,
                                                    KoArray<std::int32_t>& values);
    static KoKernel::Status attachIntAttribToEntity(KoModelFace* face, const wchar_t* name,
                                                    std::int32_t value);
    // Removes the name and its values; kOk also when the face had none.
    static KoKernel::Status removeIntAttribsFromEntity(KoModelFace* face, const wchar_t* name);
};
