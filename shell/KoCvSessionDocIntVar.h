#pragma once
// One of the seven integer host variables that describe, for the current
// document, which kind of view command runs and whether a view sketch is
// open. The host keeps one value per variable for the whole application; the
// module keeps one per document and writes a document's values into the host
// whenever that document is, or becomes, the current one.

#include <cstdint>

class KoApDocument;

class KoCvSessionDocIntVar {
public:
    // The name is one of the seven constant names; it is never freed.
    explicit KoCvSessionDocIntVar(const wchar_t* name) : mName(name) {}

    const wchar_t* name() const { return mName; }
    std::int16_t value() const { return mValue; }

    // Stores the value; writes it to the host when the document is the host's
    // current one.
    void setValue(std::int16_t value, KoApDocument* document);
    // Writes the stored value into the host variable (nothing when it already
    // holds it). False when the variable cannot be read or written.
    bool apply() const;

    // The document is the host's current one.
    static bool isCurrent(const KoApDocument* document);

private:
    const wchar_t* mName;
    std::int16_t mValue = 0;
};
