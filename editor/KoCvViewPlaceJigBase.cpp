// Base placement: the base view follows the pointer, then its options prompt.

#include "editor/KoCvViewPlaceJig.h"

// Until base views can be placed, a base run is cancelled.
KoEdJig::DragStatus KoCvViewPlaceJig::runBase() { return kCancel; }

KoEdJig::DragStatus KoCvViewPlaceJig::placeBaseStep() { return kCancel; }

int KoCvViewPlaceJig::promptType() { return -5002; }

void KoCvViewPlaceJig::placeBaseView() {}

int KoCvViewPlaceJig::runViewOptions() { return kCancel; }

void KoCvViewPlaceJig::prepareTransient(KoDbEntity*) {}

bool KoCvViewPlaceJig::initFromViewport(const KoDbObjectId&) { return false; }

void KoCvViewPlaceJig::hideTransients() {}

void KoCvViewPlaceJig::showTransients() {}
