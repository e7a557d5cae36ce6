/*
 * Resets by assigning a default-constructed record, so members added later are covered too.
 */
#include "requests/kobk/KoDbModelRepInfos.h"

namespace kobk {

void KoDbModelRepInfos::clear() {
    *this = KoDbModelRepInfos();
}

} // namespace kobk
