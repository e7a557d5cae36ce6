#pragma once
// What the request layer reads of a source-document query: a model file's
// representations, asked of the current drawing manager, with the active
// names and the lists to match a view's against.

#include "kout/KoArray.h"
#include "kout/KoString.h"
#include "shell/KoCvErrorStatus.h"

class IKoCvViewSourceDocInfoQuery {
public:
    using Names = KoArray<KoString>;

    // Empties the query first. Full asks for the whole description, else only
    // the representations; a failure is answered as is and leaves it empty.
    virtual KoCv::ErrorStatus query(const KoString& modelFile, bool full) = 0;
    virtual KoString& activeDesignView() = 0;
    virtual KoString& activePosVar() = 0;
    virtual KoString& activeLOD() = 0;
    virtual Names& LODs() = 0;
    virtual const Names& designViews() const = 0;

protected:
    virtual ~IKoCvViewSourceDocInfoQuery() = default;
};
