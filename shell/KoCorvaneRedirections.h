#pragma once
// The path redirections of a host drawing, written into the server drawing
// file unpacked from it before the server opens the file. Writing them comes
// with the model-file streams; until then the call answers eGeneralError and
// writes nothing.

#include "kout/KoString.h"
#include "shell/KoCvErrorStatus.h"

class KoDbDatabase;

class KoCorvaneRedirections {
public:
    static KoCv::ErrorStatus transferRedirectionsInfoToBrk(KoDbDatabase* database,
                                                           const KoString& serverFile);
};
