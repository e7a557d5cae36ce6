#pragma once
// Free functions of the database library.

#include "koge/KoGePoint3d.h"

class KoDbDatabase;
class KoDbLinetypeTableRecord;

// The drawing's modification state; 0 for a null database.
int kodbGetDbmod(KoDbDatabase* database);
// Sets it and answers the value it had; 0 (and nothing set) for null.
int kodbSetDbmod(KoDbDatabase* database, int value);

// A valid symbol name: not empty, none of < > / \ " : ; ? * , = |. The
// second argument (pipe allowed) is the host's; the module passes 0.
bool kodbSNValid(const wchar_t* name, int pipeAllowed);

// World to current user coordinates ("UCSORG", "UCSXDIR", "UCSYDIR"); a
// displacement is only turned. False, with the result unchanged, when the
// variables cannot be read or give no coordinate system.
bool kodbWcs2Ucs(const KoGePoint3d& world, KoGePoint3d& user, bool displacement = false);
// The way back, for a coordinate system whose axes are square to each other.
bool kodbUcs2Wcs(const KoGePoint3d& user, KoGePoint3d& world, bool displacement = false);

// Marks a record the module made for itself, so the host's checks of the
// drawing pass it over (1), or no longer (0).
void kodbSetExemptCheckFlag(KoDbLinetypeTableRecord* record, int flag);
