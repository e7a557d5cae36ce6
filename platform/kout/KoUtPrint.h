#pragma once
// Printing to the host's command line.

// The format follows KoString::format. Every print is recorded with the number
// of the resource string it was given (found by its text, 0 for a literal
// format) and each argument as text; see kotest::printedMessages.
int koutPrintf(const wchar_t* format, ...);
