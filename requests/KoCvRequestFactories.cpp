// Until a request type's own class is built its factory makes a pending
// request, which fails honestly; a type's class takes its case here.

#include "requests/KoCvRequestFactories.h"

#include "requests/KoCvCreateBaseViewRequest.h"
#include "requests/KoCvCreateProjectedViewRequest.h"
#include "requests/KoCvPendingRequest.h"

#include <cstddef>
#include <utility>

namespace {

template <std::size_t... Index>
constexpr auto pendingFactories(std::index_sequence<Index...>) {
    return std::array<KoCvRequestMgr::Factory, sizeof...(Index)>{
        &KoCvPendingRequest::create<kKoCvRequestTypes[Index].type>...};
}

constexpr auto kPendingFactories =
    pendingFactories(std::make_index_sequence<kKoCvRequestTypes.size()>{});

} // namespace

KoCvRequestMgr::Factory koCvRequestFactory(KoCvRequestType type) {
    switch (type) {
    case kCreateBaseViewRequest:
        return &KoCvCreateBaseViewRequest::create;
    case kCreateProjectedViewRequest:
        return &KoCvCreateProjectedViewRequest::create;
    default:
        break;
    }
    for (std::size_t i = 0; i < kKoCvRequestTypes.size(); ++i)
        if (kKoCvRequestTypes[i].type == type)
            return kPendingFactories[i];
    return nullptr;
}
