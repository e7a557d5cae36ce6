#pragma once
// The runtime classes the module registers with the host, and the module's
// descriptor pointer of each (null until registered, null again once deleted).

#include <array>

class KoRxClass;

class KoVelmirRuntimeClasses {
public:
    enum Class {
        kBdrReactor,
        kLayoutManagerReactor,
        kDocManagerReactor,
        kDoubleClickEditPE,
        kSketchDBReactor,
        kConstructionOverrule,
        kClassCount
    };

    // Registers the class unless the module's descriptor is still the host's.
    // A class of that name that the host holds with another descriptor (or
    // another parent) is a mismatch: it is reported, nothing is registered and
    // the answer is false. The real host would abort here, taking unsaved
    // drawings with it; the module fails its start instead.
    static bool registerClass(Class cls);
    // Deletes a registered class and forgets its descriptor.
    static void deleteClass(Class cls);
    static KoRxClass* descriptor(Class cls) { return msDescriptors[cls]; }

private:
    static void reportMismatch(const wchar_t* className);

    static std::array<KoRxClass*, kClassCount> msDescriptors;
};
