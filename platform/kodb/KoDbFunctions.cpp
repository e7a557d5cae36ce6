#include "kodb/KoDbFunctions.h"

#include "kodb/KoDbDatabase.h"

#include <cwchar>

int kodbGetDbmod(KoDbDatabase* database) {
    return database == nullptr ? 0 : database->dbmod();
}

int kodbSetDbmod(KoDbDatabase* database, int value) {
    if (database == nullptr) {
        return 0;
    }
    int previous = database->dbmod();
    database->setDbmod(value);
    return previous;
}

bool kodbSNValid(const wchar_t* name, int pipeAllowed) {
    if (name == nullptr || *name == L'\0') {
        return false;
    }
    for (const wchar_t* c = name; *c != L'\0'; ++c) {
        if (std::wcschr(L"<>/\\\":;?*,=", *c) != nullptr || (*c == L'|' && pipeAllowed == 0)) {
            return false;
        }
    }
    return true;
}
