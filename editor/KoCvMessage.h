#pragma once
// The module's messages and prompt texts: numbered strings of its resource
// library. A text given to them (a file name, what the user typed) only ever
// fills the string's conversions; a string whose conversions do not take the
// texts given is shown as it stands.

#include "kout/KoString.h"

#include <initializer_list>

namespace KoCvMessage {

// The string filled with the texts.
KoString text(unsigned id, std::initializer_list<KoString> arguments = {});
// Prints the filled string on the command line.
void print(unsigned id, std::initializer_list<KoString> arguments = {});
// The same while "CMDECHO" is not 0.
void echo(unsigned id, std::initializer_list<KoString> arguments = {});
// "CMDECHO" can be read and is not 0.
bool isEchoOn();

} // namespace KoCvMessage
