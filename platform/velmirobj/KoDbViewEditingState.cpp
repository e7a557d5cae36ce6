/*
 * Counts open editing scopes in one shared counter, so closing an inner scope leaves isEditing
 * true until the outermost ends.
 */
#include "velmirobj/KoDbViewEditingState.h"

namespace {
int gDepth = 0;
} // namespace

KoDbViewEditingState::KoDbViewEditingState() {
    ++gDepth;
}

KoDbViewEditingState::~KoDbViewEditingState() {
    --gDepth;
}

bool KoDbViewEditingState::isEditing() {
    return gDepth > 0;
}
