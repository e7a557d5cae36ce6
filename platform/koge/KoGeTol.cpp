/*
 * Holds the library-wide tolerance object, which starts at 1e-6 for points and vectors.
 */
#include "koge/KoGeTol.h"

KoGeTol KoGeContext::gTol;
