#pragma once
// Each record reader of the byte format, paired with its writer, by name.

#include "server/kobk/ByteCursor.h"

#include <string_view>

namespace korvfuzz {

// Reads one record from 'in'; when it was read whole, writes it to 'out'.
// Whatever the reader handed over (curves, thread info) is freed.
using Recode = void (*)(kobk::ByteCursor& in, kobk::ByteCursor& out);

// Null for an unknown name.
Recode recodeFor(std::string_view reader);

} // namespace korvfuzz
