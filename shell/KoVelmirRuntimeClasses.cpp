/*
 * Registers the module's runtime classes with the host and deletes them again. A constant table
 * gives each class its name, parent and creation function, and a parallel array keeps the
 * descriptor that registration returned. Both are indexed by the Class enumeration. A failed
 * registration leaves the descriptor null, which is what lets deleteClass be called for classes
 * that never got registered.
 */
#include "shell/KoVelmirRuntimeClasses.h"

#include "kout/KoRxClass.h"
#include "kout/KoString.h"
#include "maintenance/KoCorvaneConstructionOverrule.h"
#include "maintenance/KoCvBdrReactor.h"
#include "maintenance/KoCvDocManagerReactor.h"
#include "maintenance/KoCvLayoutManagerReactor.h"
#include "shell/KoCvDoubleClickEditPE.h"
#include "win/MessageBox.h"

namespace {

struct ClassDefinition {
    const wchar_t* name;
    const wchar_t* parentName;
    KoRxCreateFunction create;
};

// The rows have to stay in the order of the Class enumeration, since the enumerator is the index.
// A null creation function means the class is registered without one.
constexpr std::array<ClassDefinition, KoVelmirRuntimeClasses::kClassCount> kDefinitions{{
    {L"KoCvBdrReactor", L"KoEditorReactor", &KoCvBdrReactor::create},
    {L"KoCvLayoutManagerReactor", L"KoDbLayoutManagerReactor", &KoCvLayoutManagerReactor::create},
    {L"KoCvDocManagerReactor", L"KoApDocManagerReactor", &KoCvDocManagerReactor::create},
    {L"KoCvDoubleClickEditPE", L"KoDbDoubleClickEdit", &KoCvDoubleClickEditPE::create},
    {L"KoCorvaneSketchDBReactor", L"KoDbDatabaseReactor", nullptr},
    {L"KoCorvaneConstructionOverrule", L"KoGiDrawableOverrule",
     &KoCorvaneConstructionOverrule::create},
}};

} // namespace

std::array<KoRxClass*, KoVelmirRuntimeClasses::kClassCount> KoVelmirRuntimeClasses::msDescriptors{};

bool KoVelmirRuntimeClasses::registerClass(Class cls) {
    const ClassDefinition& definition = kDefinitions[cls];
    KoRxClass*& descriptor = msDescriptors[cls];
    // If the host no longer knows the name at all, neither inner test applies and the class is
    // registered afresh below.
    if (descriptor) {
        KoRxClass* found = korxFindKoRxClass(definition.name);
        if (found == descriptor)
            return true;
        if (found) {
            // Ours is stale and the host's belongs to someone else: keep neither.
            descriptor = nullptr;
            reportMismatch(definition.name);
            return false;
        }
    }
    try {
        descriptor = newKoRxClass(definition.name, definition.parentName, 0, definition.create,
                                  nullptr, nullptr);
    } catch (const KoRxAbortError&) {
        descriptor = nullptr;
    }
    // Reached with null both when the host threw and when it returned no descriptor, so the two
    // failures are reported alike.
    if (!descriptor) {
        reportMismatch(definition.name);
        return false;
    }
    return true;
}

void KoVelmirRuntimeClasses::deleteClass(Class cls) {
    // Does nothing for a class that is not registered, so cleanup may run after a partial start or
    // twice.
    if (msDescriptors[cls])
        deleteKoRxClass(msDescriptors[cls]);
    msDescriptors[cls] = nullptr;
}

void KoVelmirRuntimeClasses::reportMismatch(const wchar_t* className) {
    KoString text = KoString::format(
        L"Class mismatch: the runtime class '%s' is registered by another module.\n"
        L"The module is not started.",
        className);
    MessageBoxW(nullptr, text.kwsz(), nullptr, MB_ICONSTOP);
}
