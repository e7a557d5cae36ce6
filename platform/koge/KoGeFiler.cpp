/*
 * Compiles the filer interface as a translation unit of its own.
 */
#include "koge/KoGeFiler.h"

KoGeFiler::~KoGeFiler() = default;
