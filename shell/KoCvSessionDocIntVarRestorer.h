#pragma once
// Scope object of a view command: puts a document's session variable back to
// the value it had before the command set it. It names the variable by its
// document and name and finds it through the document's state when it
// restores, so a switch between single- and multi-document mode while the
// command runs (which moves or deletes states) leaves it nothing stale.

#include <cstdint>

class KoApDocument;
class KoCvSessionDocIntVar;

class KoCvSessionDocIntVarRestorer {
public:
    KoCvSessionDocIntVarRestorer() = default;
    ~KoCvSessionDocIntVarRestorer() { restore(); }
    KoCvSessionDocIntVarRestorer(const KoCvSessionDocIntVarRestorer&) = delete;
    KoCvSessionDocIntVarRestorer& operator=(const KoCvSessionDocIntVarRestorer&) = delete;

    // Remembers the variable of the document with the value to restore, and arms.
    void arm(const KoCvSessionDocIntVar* variable, KoApDocument* document, std::int16_t savedValue);
    bool isArmed() const { return mArmed; }

    // When armed with a variable and a document: the variable of the
    // document's state gets the saved value (written to the host when the
    // document is current) and the restorer disarms. Otherwise nothing.
    void restore();

private:
    const wchar_t* mVariable = nullptr;
    KoApDocument* mDocument = nullptr;
    std::int16_t mSavedValue = 0;
    bool mArmed = false;
};
