#pragma once
// The host's annotation scale list of a drawing, as the host hands it to
// modules: an array of entries it allocates and the module frees. The list
// is the drawing's own (KoDbScaleList), so it is saved and undone with it.

class KoDbDatabase;

struct KoScaleEntry {
    const wchar_t* name = nullptr;
    double paperUnits = 1.0;
    double drawingUnits = 1.0;
};

// The list of the database, the working database when null: 5100 with a new
// array of count entries (free it with koedFreeScaleList); -5001 with null
// and 0 when there is no drawing or its list cannot be read.
int koedLoadScaleList(KoScaleEntry** entries, int* count, KoDbDatabase* database);
// Makes the list the given count entries, in order (the names are copied).
// 5100 when stored; -5001, with the list unchanged, when there is no drawing,
// an entry has no name or units that are not finite and positive, or the
// drawing refuses the change.
int koedSaveScaleList(const KoScaleEntry* entries, int count, KoDbDatabase* database);
// Frees an array of koedLoadScaleList; null is ignored.
void koedFreeScaleList(KoScaleEntry* entries);
