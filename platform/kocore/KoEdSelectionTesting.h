#pragma once
// Test control of the selection sets (kocore/KoEdSelection.h). Reset with
// the prompts (kotest::resetPrompts).

#include "kodb/KoDbObjectId.h"

#include <string>

class KoApDocument;

namespace kotest {

// The words of a selection line that pick the objects: "#2A #2F".
std::wstring pickText(const KoDbObjectIdArray& ids);
// The pick-first set as the user left it.
void setPickFirst(const KoDbObjectIdArray& ids);
KoDbObjectIdArray pickFirst();
// Sets not freed yet.
int openSelectionSets();
// Filters registered for the document's selections.
int ssgetFilterCount(KoApDocument* document);

} // namespace kotest
