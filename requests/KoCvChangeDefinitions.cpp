/*
 * Builds the list of change definitions from the kKoCvRequestTypes table and looks them up by
 * request type. registerAll passes each table row to add, which makes, fills and appends one
 * definition; find then scans the list in that order.
 */
#include "requests/KoCvChangeDefinitions.h"

#include "requests/KoCvRequestType.h"
#include "shell/KoCorvaneUtil.h"
#include "shell/KoCvErrorList.h"

#include <new>

namespace {
constexpr const char* kFile = "BdrBaseRequest";
constexpr int kAllocationFailedLine = 147;
} // namespace

HRESULT KoCvChangeDefinitions::add(const wchar_t* internalName, unsigned displayNameId,
                                   std::uint32_t requestType) {
    try {
        auto definition = std::make_unique<KoCvChangeDefinition>(this);
        definition->fill(requestType, KoString(internalName),
                         KoCorvaneUtil::loadResourceString(displayNameId));
        // The push comes last and moves the pointer, so an allocation that throws leaves the list
        // as it was and frees the new definition.
        mDefinitions.push_back(std::move(definition));
        return S_OK;
    } catch (const std::bad_alloc&) {
        KoCv::addError(KoCv::eGeneralError, kFile, kAllocationFailedLine);
        return E_OUTOFMEMORY;
    }
}

HRESULT KoCvChangeDefinitions::registerAll() {
    for (const KoCvRequestTypeEntry& entry : kKoCvRequestTypes)
        add(entry.internalName, entry.displayNameId, static_cast<std::uint32_t>(entry.type));
    return S_OK;
}

void KoCvChangeDefinitions::clear() {
    mDefinitions.clear();
}

const KoCvChangeDefinition* KoCvChangeDefinitions::find(std::uint32_t requestType) const {
    // Definitions stay in place when the list grows, so a found pointer holds until clear.
    for (const auto& definition : mDefinitions)
        if (definition->requestType() == requestType)
            return definition.get();
    return nullptr;
}
