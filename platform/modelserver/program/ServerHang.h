#pragma once
// A server that stops answering, as a hung one would: it never returns, and
// ends when the watched process (its client) ends, so no test leaves it behind.

#include <sys/types.h>

[[noreturn]] void hangUntilEnded(pid_t watched);
