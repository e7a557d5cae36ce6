/*
 * Ignores both arguments and answers eGeneralError, so callers must handle failure.
 */
#include "shell/KoCorvaneRedirections.h"

KoCv::ErrorStatus KoCorvaneRedirections::transferRedirectionsInfoToBrk(KoDbDatabase*,
                                                                       const KoString&) {
    return KoCv::eGeneralError;
}
