#pragma once
// The host's command-line prompts. koedInitGet installs the flags and the
// keyword list of the next prompt only. Each prompt then takes typed input:
// first what the current document's command line holds (strings sent with
// the document manager's send-string or koedSendMenuStringToExecute: "^C" or
// "\x03" cancels, "_WORD\n" types WORD), then the test's answer script; an
// empty script answers cancel, so no prompt that asks again can hang.
//
// A keyword list is "local words _ global words" (one list when it has no
// " _ "). Typed text that is one of the global keywords, or one of the local
// words, exactly, is that keyword: the prompt hands back the global keyword
// as the list spells it. Other text comes back as it was typed, for the
// command to compare as it must. Abbreviations are not understood.

#include "koge/KoGePoint3d.h"

#include <cstddef>

// Initget flag bits the prompts honour.
inline constexpr int KOED_INITGET_NO_NULL = 1;     // Enter is refused
inline constexpr int KOED_INITGET_NO_ZERO = 2;     // a number prompt refuses 0
inline constexpr int KOED_INITGET_NO_NEGATIVE = 4; // a number prompt refuses negatives
inline constexpr int KOED_INITGET_ARBITRARY = 128; // other text comes back as a keyword answer

// 5100, or -5001 when it fails (the next prompt then answers cancel).
int koedInitGet(int flags, const wchar_t* keywords);

// A keyword: 5100 with the keyword (or the text as typed) in result; 5000 on
// Enter or an empty line; -5008 (result empty) for input of size characters
// or more; a cancel or error as it came.
int koedGetKword(const wchar_t* prompt, wchar_t* result, std::size_t size = 256);

// A line of text; without allowSpaces it ends at the first blank. Enter gives
// 5100 with an empty text. -5008 (result empty) when the text does not fit in
// size characters with its terminating zero.
int koedGetString(int allowSpaces, const wchar_t* prompt, wchar_t* result, std::size_t size);

// A point "x,y" or "x,y,z" (the base point is the host's rubber band only).
// 5100 with the point; 5000 on Enter; -5005 for a keyword of the list, or
// with KOED_INITGET_ARBITRARY for any other text (read it back with
// koedGetInput); other text asks again.
int koedGetPoint(const KoGePoint3d* basePoint, const wchar_t* prompt, KoGePoint3d& result);

// A number, read whole. As koedGetPoint; numbers the flags refuse ask again.
int koedGetReal(const wchar_t* prompt, double* result);

// The text the last prompt took, cut to size - 1 characters. 5100; -5001
// without a buffer.
int koedGetInput(wchar_t* result, std::size_t size);

// Whether the text is a distance (a decimal number, as typed at a prompt);
// true with its value, false with the value unchanged.
bool get1dist(const wchar_t* text, double& value);

// The 1-based position of the keyword of the list that the text names (its
// global or its local word, without regard to case); 0 for none.
int koedCheckStringAgainstKwords(const wchar_t* text, const wchar_t* keywords);
