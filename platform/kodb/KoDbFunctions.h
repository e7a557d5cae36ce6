#pragma once
// Free functions of the database library.

class KoDbDatabase;

// The drawing's modification state; 0 for a null database.
int kodbGetDbmod(KoDbDatabase* database);
// Sets it and answers the value it had; 0 (and nothing set) for null.
int kodbSetDbmod(KoDbDatabase* database, int value);

// A valid symbol name: not empty, none of < > / \ " : ; ? * , = |. The
// second argument (pipe allowed) is the host's; the module passes 0.
bool kodbSNValid(const wchar_t* name, int pipeAllowed);
