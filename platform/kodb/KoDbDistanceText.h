#pragma once
// Distances as the host reads and writes them in its linear unit modes. The
// stand-in knows three of the host's modes:
//   2 decimal       "12.5", "-0.25", "1e3": an optional sign, digits with an
//                   optional decimal point, an optional exponent;
//   3 engineering   feet and decimal inches, the value in inches: "1'-6.5\"",
//                   "1'6\"", "1'", "18\"", "18" (a bare number is inches); one
//                   optional sign in front;
//   5 fractional    "3/4", "1 1/2", "1-1/2" (whole, numerator and
//                   denominator are digits, the denominator not 0), or a
//                   decimal number as in mode 2; one optional sign in front.
// Blanks around the text are ignored; anything else that is left over, a
// value that is not finite, and every other mode make the call fail.
// Unit mode -1 means the drawing's current mode ("LUNITS"), precision -1 its
// current precision ("LUPREC").

#include "kout/VornStatus.h"

#include <cstddef>

// eNormal with the value, or eError with the value left as it was.
Vorn::PromptStatus kodbDisToF(const wchar_t* text, int unitMode, double* value);

// Writes the value in the unit mode with the precision (0 to 8: decimal
// places in modes 2 and 3, the denominator 2^precision in mode 5) into the
// buffer of size characters, the terminating zero included. eError, with an
// empty buffer when it has room for one, for an unknown mode or precision, a
// value that is not finite, or a buffer too small.
//   2: "0.5000"   3: "1'-6.0000\"" (feet, then inches)   5: "1 1/2", "3/4", "2"
Vorn::PromptStatus kodbRToS(double value, int unitMode, int precision, wchar_t* buffer,
                            std::size_t size);
